/*
 * Collects four optional filters, reads the matching judgment files with their balances and sends
 * the rows to one of three outputs. Each output button goes through PrepReport(), which reads
 * choice(), shows progress and returns either rows or nothing. When it returns nothing the user
 * has already been told, so the callers simply stop. Printing, the workbook and the external table
 * differ only in what they do with the rows, except that the table is also emptied before the
 * reading starts.
 */
#include "reports/internal/ui/FormReportTikiPskdin.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/context/AppContext.h"
#include "core/ui/DesktopFiles.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReportError.h"
#include "core/ui/ReportPreview.h"
#include "reports/internal/ui/ReportFilters.h"
#include "revaluation/RevaluationCore.h"
#include "revaluation/ui/RevaluationNotices.h"

namespace gvia {

using namespace Qt::StringLiterals;

FormReportTikiPskdin::FormReportTikiPskdin(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormReportTikiPskdin"_s);
  setWindowTitle(u"דו\"ח תיקי פסקי דין"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);

  FrameLakoh = new FilterPair(u"בחר/י לקוח מסוים"_s, u"OptionLakoh"_s, u"כל הלקוחות"_s, u"לקוח מסוים :"_s, this);
  CmdLakoh = new QPushButton(u"בחר לקוח"_s, FrameLakoh);
  CmdLakoh->setObjectName(u"CmdLakoh"_s);
  FrameLakoh->addValue(CmdLakoh);
  // Relies on FilterPair creating a QHBoxLayout as its layout. Widgets added directly land after
  // the stretch at its end, and as they do not pass through addValue() the option does not enable
  // or disable them. Call addValue() before adding them, since it inserts just ahead of the last
  // item.
  auto* lakohRow = static_cast<QHBoxLayout*>(FrameLakoh->layout());
  LabelLakoh = new QLabel(u"000000"_s, FrameLakoh);
  LabelLakoh->setObjectName(u"LabelLakoh"_s);
  LabelLakohName = new QLabel(FrameLakoh);
  LabelLakohName->setObjectName(u"LabelLakohName"_s);
  lakohRow->addWidget(LabelLakoh);
  lakohRow->addWidget(new QLabel(u"-"_s, FrameLakoh));
  lakohRow->addWidget(LabelLakohName, 1);
  layout->addWidget(FrameLakoh);
  // The index writes the client picked there into LabelLakoh and LabelLakohName; choice() and the
  // report heading read those labels.
  connect(CmdLakoh, &QPushButton::clicked, this, [this] { ChooseClientFor(this); });

  FrameStatus = new FilterPair(u"בחר/י מצב תיק"_s, u"OptionStatus"_s, u"כל המצבים"_s, u"מצב נבחר :"_s, this);
  ComboStatus = new QComboBox(FrameStatus);
  ComboStatus->setObjectName(u"ComboStatus"_s);
  FrameStatus->addValue(ComboStatus, 1);
  layout->addWidget(FrameStatus);
  FrameLishka = new FilterPair(u"בחר לשכת הוצל\"פ"_s, u"OptionLishka"_s, u"כל הלשכות"_s, u"לשכה נבחרת"_s, this);
  ComboLishka = new QComboBox(FrameLishka);
  ComboLishka->setObjectName(u"ComboLishka"_s);
  FrameLishka->addValue(ComboLishka, 1);
  layout->addWidget(FrameLishka);
  FrameKishor =
      new FilterPair(u"תן/י מס' קישור מדויק"_s, u"OptionKishor"_s, u"הקישור לא משנה"_s, u"מס' הקישור :"_s, this);
  TextKishor = new QLineEdit(FrameKishor);
  TextKishor->setObjectName(u"TextKishor"_s);
  FrameKishor->addValue(TextKishor, 1);
  layout->addWidget(FrameKishor);

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(u"ProgressBar1"_s);
  ProgressBar1->hide();
  layout->addWidget(ProgressBar1);

  auto* buttons = new QHBoxLayout;
  CmdMakeReport = new QPushButton(u"הפק דו\"ח"_s, this);
  CmdMakeReport->setObjectName(u"CmdMakeReport"_s);
  CmdExport2Excel = new QPushButton(u"ייבוא ל Excel"_s, this);
  CmdExport2Excel->setObjectName(u"CmdExport2Excel"_s);
  CmdExport2Table = new QPushButton(u"ייצא לטבלה חיצונית"_s, this);
  CmdExport2Table->setObjectName(u"CmdExport2Table"_s);
  for (QPushButton* b : {CmdMakeReport, CmdExport2Excel, CmdExport2Table}) buttons->addWidget(b);
  layout->addLayout(buttons);
  connect(CmdMakeReport, &QPushButton::clicked, this, &FormReportTikiPskdin::CmdMakeReportClick);
  connect(CmdExport2Excel, &QPushButton::clicked, this, &FormReportTikiPskdin::CmdExport2ExcelClick);
  connect(CmdExport2Table, &QPushButton::clicked, this, &FormReportTikiPskdin::CmdExport2TableClick);

  PlaceAtTopCentre(this);
  FillStatusCombo(ComboStatus);
  // The office list comes from the database, so its reading is wrapped in runReported(). A failure
  // leaves the window usable with an empty office combo.
  runReported([this] { FillCodeCombo(ComboLishka, ctx().paths.MainMdbPath, u"SOGBITHZLP"_s, u"-"_s); });
}

// A filter left on its first option leaves its field as JudgmentFilesChoice initialises it. Number
// and link are passed as text, the status as its index in the combo.
JudgmentFilesChoice FormReportTikiPskdin::choice() const {
  JudgmentFilesChoice c;
  if (FrameLakoh->chosen()) c.lakohNum = LabelLakoh->text();
  if (FrameStatus->chosen()) c.status = ComboStatus->currentIndex();
  // The constructor lists offices as code, hyphen and name, so "05-name" gives 05. The cut relies
  // on codes of two characters.
  if (FrameLishka->chosen()) c.lishka = ComboLishka->currentText().left(2);
  if (FrameKishor->chosen()) c.kishor = TextKishor->text();
  return c;
}

// The rows are read while run is alive, and its warnings are collected afterwards, so run must be
// declared before the reading and outlive it.
std::optional<Recordset> FormReportTikiPskdin::PrepReport() {
  std::optional<Recordset> rows;
  RevaluationRun run;  // one reading of the rate tables; its notices told once
  const bool ran = runReported([&] {
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    rows = JudgmentFilesRows(ctx().paths.MainMdbPath, choice(), [this](int done, int total) {
      // The maximum has to be set first: QProgressBar ignores a value above its current maximum,
      // so 150 of 200 would be lost while the maximum was still 100.
      ProgressBar1->setMaximum(total);
      ProgressBar1->setValue(done);
    });
  });
  // Hidden before the result is examined, so the bar also disappears after a failed reading. The
  // check that follows guards the uses of rows, which stays unset if the reading failed.
  ProgressBar1->hide();
  if (!ran) return std::nullopt;
  // Comes before the test for no rows, so warnings are shown even when the selection turns out
  // empty.
  ShowRevaluationWarnings(run.warnings());
  if (rows->recordCount() == 0) {
    MsgRtl(u"אין רשומות להצגה עבור המידע הנתבקש!"_s, u"הפקת דו'ח"_s, msg::Critical);
    return std::nullopt;
  }
  return rows;
}

void FormReportTikiPskdin::CmdMakeReportClick() {
  std::optional<Recordset> rows = PrepReport();
  if (!rows) return;
  // Stays unset for all clients; for one client it holds number and name, as in "000123 - name".
  std::optional<QString> client;
  if (FrameLakoh->chosen()) client = LabelLakoh->text() + u" - "_s + LabelLakohName->text();
  runReported([&] { ShowReport(JudgmentFilesReport(std::move(*rows), client, ctx().login.WorkDate)); });
}

void FormReportTikiPskdin::CmdExport2ExcelClick() {
  const std::optional<Recordset> rows = PrepReport();
  if (rows) ExportRowsToExcel(1, *rows);
}

// Writes the table twice, first empty and then with the rows. If the reading fails or finds
// nothing, the earlier contents are already gone; if the first write fails, nothing is read.
// Success is announced only after the second write.
void FormReportTikiPskdin::CmdExport2TableClick() {
  // The table is made anew first, so an empty selection leaves it empty.
  if (!runReported([] { WriteJudgmentFilesTable(ctx().paths.LocalMdbPath, Recordset()); })) return;
  const std::optional<Recordset> rows = PrepReport();
  if (!rows) return;
  if (runReported([&] { WriteJudgmentFilesTable(ctx().paths.LocalMdbPath, *rows); }))
    MsgRtl(u"הטבלה נשמרה בהצלחה בשם (TIKIM_PSKDIN) בקובץ Local.Mdb בתיקיית Gvia"_s, u"שמירה בטבלה חיצונית"_s,
           msg::Information);
}

}  // namespace gvia
