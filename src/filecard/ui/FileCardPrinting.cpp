/*
 * Prints what the file card's current tab shows. Most tabs become a report, built from a query or
 * from the card's labels, captioned and handed to the preview. The combined account fills a page
 * of its own and goes to a printer, while the internal account is written as an HTML page and
 * shown in a viewer. The same code also fills the window that divides a payment between expenses,
 * fees and principal. Much of the content is read from the card's labels and models, so the card
 * must be loaded first.
 */
#include "filecard/ui/FileCardPrinting.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "actions/ui/FormPeolot.h"
#include "core/data/DataAccess.h"
#include "core/data/RecordHelpers.h"
#include "core/input/CodeLookup.h"
#include "core/input/NumberText.h"
#include "core/ui/DesktopFiles.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/HtmlViewer.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickerButton.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "core/ui/ReportPreview.h"
#include "core/ui/WindowRegistry.h"
#include "diary/Diary.h"
#include "diary/DiaryReports.h"
#include "diary/ui/DiaryWindows.h"
#include "diary/ui/FormDiary.h"
#include "filecard/AccountStatement.h"
#include "filecard/CardLists.h"
#include "filecard/CardReports.h"
#include "filecard/FileDocuments.h"
#include "filecard/FileRemarks.h"
#include "filecard/ui/FileCardGrids.h"
#include "filecard/ui/FormDafhishPrint.h"
#include "filecard/ui/FormHalukaAuto.h"
#include "filecard/ui/FormQuery2.h"
#include "filecard/ui/PerutDafFrame.h"
#include "files/TikRecord.h"
#include "files/ui/FileLinks.h"
#include "files/ui/FormFiles.h"
#include "files/ui/FormIndexFiles.h"
#include "finance/Kranot.h"
#include "finance/ui/FinanceWindows.h"
#include "finance/ui/FormChecks.h"
#include "finance/ui/FormKranot.h"
#include "finance/ui/FormKranotKlali.h"
#include "finance/ui/FormPskDin.h"
#include "parties/PartyRecords.h"
#include "parties/PartySearch.h"
#include "parties/ui/FormHiavim.h"
#include "parties/ui/FormZocim.h"
#include "parties/ui/PartyWindows.h"
#include "revaluation/RevaluationCore.h"
#include "revaluation/ui/RevaluationNotices.h"

namespace gvia {

using namespace Qt::StringLiterals;
using namespace filecard;

// The card is also the QObject parent, so this object is deleted with it and must not be deleted
// separately.
FileCardPrinting::FileCardPrinting(FormQuery2& card) : QObject(&card), card_(card) {}

// The type is the one the card loaded, or the current file's when the card shows none. On tab 5,
// type "01" gives false and "02" gives true.
bool FileCardPrinting::tabPrintable(int tab) const {
  // A bills file has no judgment to print; the remarks and files tabs print nothing.
  if (tab == 5) return (card_.shownTik_.isEmpty() ? ctx().file.CurSogTik : card_.shownSogTik_) != u"01"_s;
  return tab != 8 && tab != 11;
}

// Each tab either fills r with one report, which is captioned and shown at the end, or prints by
// its own route and returns. File number and type are taken from the current file, so that must be
// the file the card shows when this is called.
void FileCardPrinting::printTab() {
  const int tab = card_.SSTabQuery->currentIndex();
  if (!tabPrintable(tab)) return;
  const QString path = ctx().paths.MainMdbPath;
  const QString tikNum = ctx().file.CurTikNum;
  const QString sogTik = ctx().file.CurSogTik;
  runReported([&] {
    std::optional<report::Report> r;
    auto list = [&](report::ReportDecl decl, CardList which) {
      const ListQuery q = CardListQuery(which, tikNum, sogTik);
      r.emplace(std::move(decl), OpenQuery(path, q.sql, q.params));
    };
    const QString fileLine = u"מספר תיק : "_s + tikNum;
    // This route makes no report, so it must leave before the captions below, which need r filled.
    if (tab == 10) {
      printCombinedAccount();
      return;
    }
    if (tab == 0) r.emplace(report::DataReportTik(), report::FileReportRows(path, tikNum));
    if (tab == 5) {
      // Joins a code and its name as the tab shows them: "12" and "ABC" print as "12 - ABC".
      auto pair = [](const QLabel* code, const QLabel* name) {
        return code->text() + u" - "_s + name->text();
      };
      // The judgment is printed from the tab's labels, not read again from the database. Each line
      // holds four texts, two pairs of heading and value, and empty strings keep the places that
      // have nothing to print.
      r.emplace(report::DataReportPskdin(),
                report::FormReportLines(
                    {{u"קוד בימ\"ש:"_s, pair(card_.LabelPsk[0], card_.LabelPskMishName), u"קוד פס\"ד :"_s,
                      pair(card_.LabelSogPskCode, card_.LabelSogPskName)},
                     {u"מס' תיק בימ\"ש :"_s, card_.LabelPsk[3]->text() + u"/"_s + card_.LabelPsk[2]->text(),
                      u"מס' קישור(ביד\"ע) :"_s, card_.LabelPsk[4]->text()},
                     {QString(), u"שנה      מספר "_s, QString(), QString()},
                     {u"תאריך מתן פס\"ד :"_s, card_.LabelPsk[5]->text(), QString(), QString()},
                     {u"האם קיים עיקול זמני :"_s, card_.LabelIkulZmani->text(), u"סוג תיק בימ\"ש:"_s,
                      pair(card_.LabelPsk[1], card_.LabelSogTikBitMishName)}}));
      r->setCaption(u"Section2"_s, u"LabelTik"_s, fileLine);
    }
    if (tab == 6) {
      PrintDafHeshPneme();
      return;
    }
    if (tab == 1) list(report::DataReportZocim(), CardList::Zocim);
    if (tab == 2) list(report::DataReportHiavim(), CardList::Hiavim);
    if (tab == 3) list(report::DataReportPeolot(), CardList::Actions);
    // A bills file lists its cheques here, and other types print their principal. The comparison
    // is with the exact text "01", so "1" would take the principal's route.
    if (tab == 4 && sogTik == u"01"_s) list(report::DataReportChecks(), CardList::Cheques);
    if (tab == 4 && sogTik != u"01"_s) {
      const ListQuery q = PrincipalReportQuery(tikNum, sogTik);
      r.emplace(report::DataReportKranot(), OpenQuery(path, q.sql, q.params));
    }
    // These four reports carry the file number in Section4, while the judgment report has it in
    // Section2.
    if (tab >= 1 && tab <= 4) r->setCaption(u"Section4"_s, u"LabelTik"_s, fileLine);
    if (tab == 7) {
      const DiaryQuery q = FileDiaryReportQuery(tikNum);
      r.emplace(report::DataReportDiary(), RunDiaryQuery(path, q));
      r->setCaption(u"Section2"_s, u"LabelOrder"_s, q.caption);
    }
    if (tab == 9) {
      list(report::DataReportHeshbon_AL(), CardList::LawyerClient);
      r->setCaption(u"Section4"_s, u"LabelTik"_s, u"דף חשבון עבור תיק מס': "_s + tikNum);
      // Each total goes to the report field that has the same name as the label's object name, so
      // renaming a label here means renaming the field in the report too.
      for (QLabel* label : {card_.LabelSumSct, card_.LabelSumHozaot, card_.LabelSumPkdon, card_.LabelHitkabil,
                            card_.LabelSumAllPikadon, card_.LabelHohzar, card_.LabelPikadonYetra})
        r->setCaption(u"Section5"_s, label->objectName(), label->text());
    }
    // Tabs 6, 8, 10 and 11 have left by now and the others up to 9 have filled r. A new printable
    // tab must fill it too before reaching this line.
    r->setCaption(u"Section4"_s, u"LabelDate"_s, ctx().login.WorkDate.toString(u"dd/MM/yyyy"_s));
    ShowReport(std::move(*r));
  });
}

// The figures come from the tab's labels. Fill_Query sets those back to 0.00 and has them made
// again at once only when that tab is open, so they must be made before this is called from
// elsewhere.
void FileCardPrinting::printCombinedAccount(QPagedPaintDevice* device) {
  // The page is filled from what the tab shows, printed, and gone; it is never shown.
  FormDafhishPrint page;
  // Cells are matched by index, so both arrays must keep the same order and hold at least 40
  // labels.
  for (int i = 0; i < 40; ++i) page.LabelPerutDaf[i]->setText(card_.LabelPerutDaf[i]->text());
  page.LabelPnemi->setText(ctx().file.CurTikNum);
  page.LabelTikHozlp->setText(card_.LabelTik[7]->text());
  page.LabelLakohNum->setText(card_.LabelTik[3]->text());
  page.LabelLakohName->setText(card_.LabelTik[4]->text());
  // A device passed in stays the caller's. Without one, the page goes straight to the default
  // printer.
  if (device) {
    page.PrintPage(*device);
    return;
  }
  QPrinter printer(QPrinter::HighResolution);
  page.PrintPage(printer);
}

// Copies five of the card's sums, divides today's payments among the three debts, and works out
// what remains of each. With 1,000.00, 200.00 and 300.00 in cells 0, 3 and 6, and a division of
// 100 principal, 200 expenses and 300 fees, the balances are 900.00, 0.00 and 0.00, the divided
// total is 600.00 and the remaining total 900.00.
void FileCardPrinting::HalukaAuto() {
  FormHalukaAuto* form = formInstance<FormHalukaAuto>();
  for (int cell : {0, 3, 6, 12, 9}) form->LabelPerutDaf[cell]->setText(card_.LabelPerutDaf[cell]->text());
  const PaymentDivision d =
      DividePayments(card_.Account.Tshlom.Today, card_.Account.Agra.Today + card_.Account.Hozaot.Today,
                     card_.Account.Sct1.Today + card_.Account.Sct2.Today, card_.Account.Keren.Today);
  // Every cell in the one money format; the balances are read back from the cells as they
  // show, thousands separators and all.
  auto write = [form](int i, double value) {
    form->LabelPerutDaf[i]->setText(formatNumber(value, u"#,##0.00"_s));
  };
  write(17, d.expenses);
  write(16, d.fees);
  write(18, d.principal);
  // A cell whose text is not a number counts as zero. Reading the shown text keeps totals equal to
  // the sum of the visible parts: three parts of 33.333 show as 33.33 and add up to 99.99.
  auto cell = [form](int i) { return numericValue(form->LabelPerutDaf[i]->text()).value_or(0.0); };
  // The order matters from here: the balances need cells 16 to 18 written, and the last total
  // needs all three balances.
  write(23, cell(0) - cell(18));
  write(22, cell(3) - cell(17));
  write(21, cell(6) - cell(16));
  write(19, cell(17) + cell(16) + cell(18));
  write(24, cell(22) + cell(21) + cell(23));
}

// Gathers the heading and lists from the loaded card, and reads only the principal rows again from
// the database.
void FileCardPrinting::PrintDafHeshPneme() {
  AccountStatementInput in;
  in.tikNum = ctx().file.CurTikNum;
  in.sogTik = ctx().file.CurSogTik;
  in.typeName = card_.LabelTik[2]->text();
  in.status = card_.LabelStatus->text();
  in.kishor = card_.LabelTik[6]->text();
  in.hozlp = card_.LabelTik[7]->text();
  in.lakohNum = card_.LabelTik[3]->text();
  in.lakohName = card_.LabelTik[4]->text();
  in.lawyerName = card_.LabelTik[12]->text();
  in.zocim = card_.DataZocim->recordset();
  in.hiavim = card_.DataHiavim->recordset();
  in.actions = card_.DataPeolotH->recordset();
  in.checks = card_.DataChecks->recordset();
  QString path;
  // Made before the principal is read and the statement written, so that both work under the
  // account tab's two check boxes. It must outlive them, as its warnings are read afterwards.
  RevaluationRun run(card_.CheckHtsmda->isChecked(), card_.CheckRibit->isChecked());
  // On failure path may still be empty, so neither the warnings nor the page is shown.
  if (!runReported([&] {
        in.principal = CardPrincipalRows(ctx().paths.MainMdbPath, in.tikNum, in.sogTik);
        path = WriteAccountStatement(in);
      }))
    return;
  ShowRevaluationWarnings(run.warnings());
  ShowHtmlPage(formInstance<FormDafHeshPneme>(), path);
}

}  // namespace gvia
