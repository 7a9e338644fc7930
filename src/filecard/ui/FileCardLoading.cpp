// The file card's road to the file it shows: the full load, read by the file's own TIKIM row
// (its type with it, whatever type an opener or an earlier load left current), the file's
// labels, the switch to another file by the number box, the file index and the linked-file
// label, the reload that the windows the card opened ask for as they close, and the openers.
#include "filecard/ui/FormQuery2.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include "actions/ui/FormPeolot.h"
#include "core/files/FileSystem.h"
#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "core/data/RecordHelpers.h"
#include "core/input/CodeLookup.h"
#include "core/input/NumberText.h"
#include "core/results/SharedLookups.h"
#include "core/ui/DesktopFiles.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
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
#include "filecard/ui/FileCardDocuments.h"
#include "filecard/ui/FileCardEditing.h"
#include "filecard/ui/FileCardGrids.h"
#include "filecard/ui/FileCardPrinting.h"
#include "filecard/ui/FileCardSums.h"
#include "filecard/ui/FileCardRemarks.h"
#include "filecard/ui/FormDafhishPrint.h"
#include "filecard/ui/FormHalukaAuto.h"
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
#include "core/ui/HtmlViewer.h"
#include "revaluation/RevaluationCore.h"
#include "revaluation/ui/RevaluationNotices.h"

namespace gvia {

using namespace Qt::StringLiterals;
using namespace filecard;

void FormQuery2::Fill_Query(bool IFSherokh) {
  // The switches hold the account tab's check boxes for this load only; one reading of the rate
  // tables serves every revalued figure of it.
  RevaluationRun run(CheckHtsmda->isChecked(), CheckRibit->isChecked());
  FrameWait->show();
  FrameWait->raise();
  TimerWait->start();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The load does not yield to the event loop; paint the waiting frame before it starts.
  if (isVisible()) FrameWait->repaint();
  lastLoadOk_ = false;
  // The combined summary is of the load it was made with: any other load leaves it to be made
  // again, at once when it is the tab shown.
  if (!inDafHesh_) {
    for (QLabel* label : LabelPerutDaf) label->setText(u"0.00"_s);
    LastDafHeshTik = u"0"_s;
  }
  QString goneTik;
  runReported([&] {
    const QString asked = ctx().file.CurTikNum;
    // The whole load reads the file in one read transaction: one consistent state of it, and
    // the database's lock taken once instead of for every list.
    Transaction reading(Database::open(ctx().paths.MainMdbPath));
    // The file's own row, read once, also tells whether the file is there to load.
    const Recordset tik = OpenQuery(ctx().paths.MainMdbPath, u"SELECT * FROM TIKIM WHERE TikNum = ?"_s, {asked});
    heldTik_ = {};
    shownTik_.clear();
    shownSogTik_.clear();
    // A file not there (deleted, from this card's window or another) is shown as no file: every
    // list and figure of the card is emptied, never left showing the file that was, nor read
    // from rows that may remain under its number; nothing that writes is offered.
    const bool found = !tik.eof();
    if (!found) goneTik = asked;
    const QString tikNum = found ? asked : QString();
    shownTik_ = tikNum;
    // The file is worked by the type its row holds now, never by the type an opener or an
    // earlier load left in CurSogTik: a type changed meanwhile (in the file window opened from
    // here, or elsewhere) moves its principal list, its actions list and its figures along.
    shownSogTik_ = found ? tik.text(u"Sog_Tik"_s).trimmed() : QString();
    if (found) ctx().file.CurSogTik = shownSogTik_;
    // The columns the office edits in the file window, as read: what a delete of the file holds to.
    if (found) {
      if (const std::optional<TikRecord> file = ReadTik(ctx().paths.MainMdbPath, tikNum)) heldTik_ = file->held;
      GetTik(tikNum, tik);
    } else {
      clearFileLabels(asked);
    }
    Get_Zocim();
    Get_Hiavim();
    Get_Peolot();
    const QString path = ctx().paths.MainMdbPath;
    Checks = ChecksTotal(path, tikNum, IFSherokh);
    Get_PskDin();
    const QString sogTik = shownSogTik_;
    Kranot = PrincipalTotal(path, tikNum, sogTik, IFSherokh, TarPskDin);
    loadSumsTab(IFSherokh);
    Get_Diary();
    GetRemarks(tikNum);
    // Both accounts take their classes from the actions list read above, their principal from
    // the totals above.
    const CardAccounts accounts = CardAccountFigures(DataPeolot->recordset(), IFSherokh, Kranot);
    CardAccountLists lists = AccountListsOf(DataPeolot->recordset());
    Get_Heshbon2(accounts.account, std::move(lists.account));
    Get_Heshbon_AL_2(accounts.client, std::move(lists.client));
    FindCourt();
    LabelSumKranot->setText(LabelScomToday[0]->text());
    enableEditButtons();
    reading.commit();
    lastLoadOk_ = found;
  });
  setWritable(lastLoadOk_);
  FrameWait->hide();
  TimerWait->stop();
  QApplication::restoreOverrideCursor();
  if (!goneTik.isEmpty() && isVisible())
    MsgBox(u"התיק %1 אינו קיים (נמחק). הכרטיס אינו מציג אותו ואינו מאפשר לשנות בו דבר; אפשר לבחור תיק אחר."_s.arg(
               goneTik),
           msg::OkOnly | msg::Exclamation | msg::Rtl, u"כרטיס תיק"_s);
  if (IFSherokh && lastLoadOk_ && isVisible()) ShowRevaluationWarnings(run.warnings());
  if (!inDafHesh_ && lastLoadOk_ && SSTabQuery->currentIndex() == 10) TotalDafHesh();
}

void FormQuery2::clearFileLabels(const QString& tikNum) {
  for (QLabel* label : LabelTik)
    if (label) label->clear();
  LabelTik[2]->setText(u"התיק אינו קיים"_s);
  MaskEdBoxTik->setBoxText(tikNum);
  CardTikHozlp.clear();
  LabelStatus->clear();
  LabelFilesFolder->clear();
  ListViewDocuments->clear();
  LabelCountFiles->clear();
  DocsCard = 0;
  DocsTik.clear();
}

void FormQuery2::setWritable(bool on) {
  // The file number box, its picker and "סיים" stay: the office chooses another file or leaves.
  for (QAction* action : Toolbar1->actions())
    if (action->data().toString() != u"End"_s) action->setEnabled(on);
  if (on) enableEditButtons();
  for (QWidget* w : std::initializer_list<QWidget*>{ToolbarActions, CmdDel, ComboStatus, CmdSherokh, ToolbarRem,
                                                    ToolbarDocs, ToolbarOpen})
    w->setEnabled(on);
}

void FormQuery2::GetTik(const QString& tikNum, const Recordset& rs) {
  const QString path = ctx().paths.MainMdbPath;
  for (QLabel* label : LabelTik)
    if (label) label->clear();
  auto show = [&](int index, const QString& field) {
    if (!rs.isNull(field)) LabelTik[index]->setText(rs.text(field));
  };
  show(0, u"TikNum"_s);
  show(1, u"Sog_Tik"_s);
  if (!rs.isNull(u"TARKAB"_s)) LabelTik[5]->setText(rs.date(u"TARKAB"_s).toString(u"dd/MM/yyyy"_s));
  show(3, u"LAKOHNUM"_s);
  show(11, u"AodNum"_s);
  show(6, u"KISHOR"_s);
  show(8, u"MAFTEH"_s);
  show(14, u"REM"_s);
  show(13, u"TikMikoshar"_s);
  CardTikHozlp = rs.isNull(u"TikHozlp"_s) ? QString() : rs.text(u"TikHozlp"_s);
  LabelTik[7]->setText(hozlpText(CardTikHozlp));

  const PickTable sogTik{path, u"SOGTIK"_s};
  if (!rs.isNull(u"Sog_Tik"_s)) ShowCodeName(sogTik, rs.text(u"Sog_Tik"_s), u"CODE"_s, LabelTik[2]);
  if (!rs.isNull(u"LAKOHNUM"_s))
    ShowPersonName({path, u"LAKOH"_s}, rs.text(u"LAKOHNUM"_s), u"PrimaryKey"_s, LabelTik[4]);
  // The file's lawyer as its papers find him (FileLawyerRow): by value, and the office's lawyer
  // for a file given the office's licence.
  if (!NamesNoLawyer(rs.text(u"AodNum"_s)))
    if (const QString lawyer = FileLawyerRow(Database::open(path), rs.text(u"AodNum"_s)); !lawyer.isEmpty()) {
      LabelTik[11]->setText(lawyer);
      LabelTik[12]->setText(FindPersonName(path, u"ADVOCATE"_s, u"PrimaryKey"_s, lawyer).value_or(QString()));
    }
  MaskEdBoxTik->setBoxText(tikNum);

  const QString type = rs.text(u"Sog_Tik"_s).trimmed();
  const bool bills = type.toInt() == 1;
  FramePskDin->setVisible(!bills);
  DBGridChecksH->setVisible(bills);
  DBGridKranotH->setVisible(!bills);

  const int position = rs.isNull(u"SIMON1"_s) ? 0 : rs.text(u"SIMON1"_s).toInt();
  ComboStatus->setCurrentIndex(position);
  LabelStatus->setText(StatusTextOf(rs.value(u"SIMON1"_s)));

  const QString folder = ctx().paths.DocumentsPath + u"/"_s + tikNum;
  LabelFilesFolder->setText(QDir::toNativeSeparators(folder));
  MakeFolderPath(folder);

  const QString frame = PrincipalFrameOf(type);
  for (QGroupBox* f : {FrameChecks, FrameKranot, FrameKranotKazov, FrameKranotTvea})
    f->setVisible(f->objectName() == frame);
  DocsCard = LabelTik[3]->text().toLongLong();
  DocsTik = tikNum;
  FillDocsList();
}

void FormQuery2::numberBoxLeft() {
  const QString typed = digitsText(MaskEdBoxTik->boxText(), 6);
  if (typed == u"000000"_s || typed == DocsTik) return;
  runReported([&] {
    const std::optional<TikRecord> file = ReadTik(ctx().paths.MainMdbPath, typed);
    if (!file) {
      MsgBox(u"מספר תיק לא קיים,לא חוקי !!"_s, msg::Critical, u"לא חוקי"_s);
      MaskEdBoxTik->setBoxText(typed);
      MaskEdBoxTik->setFocus(Qt::OtherFocusReason);
      SelectAllText(MaskEdBoxTik);
      return;
    }
    ctx().file.CurTikNum = file->TikNum;
    ctx().file.CurSogTik = file->Sog_Tik;
    LastDafHeshTik = u"0"_s;
    SSTabQuery->setCurrentIndex(0);
    Fill_Query(false);
  });
}

void FormQuery2::openFilePicker() { FormIndexFiles::OpenToPick(this, MaskEdBoxTik, pickLabel()); }

void FormQuery2::openLinkedFile() {
  const QString linked = LabelTik[13]->text().trimmed();
  if (linked.isEmpty()) return;
  runReported([&] {
    const std::optional<TikRecord> file = ReadTik(ctx().paths.MainMdbPath, linked);
    if (!file) return;
    ctx().file.CurTikNum = file->TikNum;
    ctx().file.CurSogTik = file->Sog_Tik;
    Fill_Query(false);
  });
}

void FormQuery2::reloadShownFile() {
  // A card that shows no file (it was not there at the last load) has nothing to load again.
  if (shownTik_.isEmpty()) return;
  CurrentFile& file = ctx().file;
  const QString current = file.CurTikNum, currentSog = file.CurSogTik;
  makeShownCurrent();
  Fill_Query(false);
  // The file another window made current stays the current one; when that is the file shown,
  // with the type the load has just read.
  file.CurTikNum = current;
  file.CurSogTik = current == shownTik_ ? shownSogTik_ : currentSog;
}

bool FormQuery2::makeShownCurrent() {
  if (shownTik_.isEmpty()) return false;
  ctx().file.CurTikNum = shownTik_;
  ctx().file.CurSogTik = shownSogTik_;
  return true;
}

bool FormQuery2::numberBoxSettled() {
  const QString typed = digitsText(MaskEdBoxTik->boxText(), 6);
  if (typed == u"000000"_s || typed == DocsTik) return true;
  // The toolbars' buttons take no focus, so the box was never left: the number is taken now, and
  // the command waits for the office to see the file the card moved to (or the refusal).
  numberBoxLeft();
  return false;
}

void ConnectFileCard() {
  auto show = [](QWidget* opener) {
    FormQuery2* card = formInstance<FormQuery2>();
    card->PvsForm = opener;
    card->Fill_Query(false);
    card->show();
    card->raise();
    card->activateWindow();
  };
  fileLinks().showFileCard = show;
  partyWindows().showFileCard = show;
  fileLinks().reloadFileCard = [](QWidget* card) {
    if (auto* form = qobject_cast<FormQuery2*>(card)) form->reloadShownFile();
  };
  fileLinks().moveFileCard = [](QWidget* card) {
    if (auto* form = qobject_cast<FormQuery2*>(card)) form->Fill_Query(false);
  };
}

MainCardOpen OpenFileCardFromMain(QWidget* mainWindow) {
  MainCardOpen result = MainCardOpen::Opened;
  runReported([&] {
    const QString path = ctx().paths.MainMdbPath;
    const QString current = ctx().file.CurTikNum;
    std::optional<TikRecord> file;
    if (current.trimmed().toInt() != 0) file = ReadTik(path, current);
    if (!file) {
      const Recordset last = OpenQuery(path, u"SELECT TikNum FROM TIKIM ORDER BY TikNum DESC LIMIT 1"_s);
      if (last.eof()) {
        MsgBox(u"אין תיקים במערכת"_s, msg::OkOnly, u"תיקים"_s);
        result = MainCardOpen::NoFiles;
        return;
      }
      file = ReadTik(path, last.text(u"TikNum"_s));
    }
    ctx().file.CurTikNum = file->TikNum;
    ctx().file.CurSogTik = file->Sog_Tik.isEmpty() ? u"00"_s : file->Sog_Tik;
    if (ctx().file.CurSogTik == u"00"_s) {
      result = MainCardOpen::TypeZero;
      return;
    }
    FormQuery2* card = formInstance<FormQuery2>();
    card->show();
    card->PvsForm = mainWindow;
    card->Fill_Query(false);
    card->activateWindow();
    card->MaskEdBoxTik->setFocus(Qt::OtherFocusReason);
    SelectAllText(card->MaskEdBoxTik);
  });
  return result;
}

}  // namespace gvia
