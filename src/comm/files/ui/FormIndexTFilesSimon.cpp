/*
 * Shows the files that carry one mark, kept in TikSimon, and lets the user restore, choose or
 * print them. Open() stores the mark and the caption and only then sets the sort key, because the
 * query is built from both mark and key. LoadTikim() keeps that query in query_, and RestoreTik()
 * runs it again after the mark is cleared.
 */
#include "comm/files/ui/FormIndexTFilesSimon.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "comm/files/KontIndexReports.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// The main debtor's and creditor's names, each under a caption of its own.
const QList<ListColumn> kColumns{{u"HAIAV.F_NAME"_s, u"פרטי (חייב)"_s, {}},
                                 {u"HAIAV.L_NAME"_s, u"חייב עיקרי"_s, {}},
                                 {u"ZOCI.F_NAME"_s, u"פרטי (זוכה)"_s, {}},
                                 {u"ZOCI.L_NAME"_s, u"זוכה עיקרי"_s, {}},
                                 {u"TIK_SHOW"_s, u"מס' תיק"_s, {}}};

}  // namespace

// No sort key is set here, as TikSimon is still empty. Code that constructs the window itself must
// set TikSimon before the key.
FormIndexTFilesSimon::FormIndexTFilesSimon(QWidget* parent) : KontFileList(parent) {
  setObjectName(u"FormIndexTFilesSimon"_s);
  setWindowTitle(u"אינדקס תיקי הוצל\"פ  - בארכיב"_s);
  // The window is created without a parent and deletes itself on closing, so a pointer returned by
  // Open() must not be used after that.
  setAttribute(Qt::WA_DeleteOnClose);

  ToolbarIndex = new QToolBar(this);
  ToolbarIndex->setObjectName(u"ToolbarIndex"_s);
  connect(tool(ToolbarIndex, u"בחר"_s, u"Choose"_s), &QAction::triggered, this, [this] { Choose(); });
  connect(tool(ToolbarIndex, u"הדפס"_s, u"Print"_s), &QAction::triggered, this, &FormIndexTFilesSimon::printList);
  connect(tool(ToolbarIndex, u"F6-  שחזר תיק"_s, u"NotArchive"_s), &QAction::triggered, this,
          &FormIndexTFilesSimon::RestoreTik);
  connect(tool(ToolbarIndex, u"סיום"_s, u"End"_s), &QAction::triggered, this, &QWidget::close);
  mainLayout()->addWidget(ToolbarIndex);

  buildSearch({u"תיק הוצל\"פ"_s, u"זוכה עיקרי"_s, u"חייב עיקרי"_s});
  buildGrid(u"DBGridTikim"_s, kColumns, false);
  GridCaption->setText(u"אינדקס תיקים בארכיב"_s);
  finishBuild();
}

// Any mark other than "L" or "Z", "A" and an empty one included, gets the archive caption.
QString FormIndexTFilesSimon::CaptionOf(const QString& simon) {
  if (simon == u"L"_s) return u"רשימת תיקים שהלשכה לא בתוך לשכות נבחרות - סימון L"_s;
  if (simon == u"Z"_s) return u"רשימת תיקים שה ת.ז. לא בתוך ת.ז. נבחרות - סימון Z"_s;
  return u"רשימת תיקים בארכיב"_s;
}

FormIndexTFilesSimon* FormIndexTFilesSimon::Open(const QString& simon, QWidget* opener) {
  auto* list = new FormIndexTFilesSimon();
  list->TikSimon = simon;
  list->setWindowTitle(CaptionOf(simon));
  list->PvsForm = opener;
  list->show();
  // This must follow the assignment of TikSimon, or the list would be asked for with an empty
  // mark.
  list->setKey(0);
  list->raise();
  list->activateWindow();
  return list;
}

QString FormIndexTFilesSimon::countCaption() const {
  return u" אינדקס תיקים בארכיב , סה'כ = "_s + QString::number(rowCount());
}

void FormIndexTFilesSimon::LoadTikim() {
  query_ = TikimBySimonQuery(TikSimon, key_);
  showList(OpenKontList(query_));
}

// F6 counts as used even when the user answers no or the list is empty.
bool FormIndexTFilesSimon::gridKey(QKeyEvent* key) {
  if (key->key() != Qt::Key_F6) return false;
  RestoreTik();
  return true;
}

void FormIndexTFilesSimon::RestoreTik() {
  if (rowCount() == 0) return;
  if (MsgBox(u"האם את/ה בטוח/ה שברצונך לשחזר תיק זה ?"_s, msg::YesNo | msg::Question | msg::Rtl, u"שחזור תיק"_s) !=
      MsgYes)
    return;
  // The restored file drops out of this list, so the position is kept and the file that followed
  // it becomes current.
  const int position = currentRow();
  const QString tikNum = currentText(u"TIK.NUM"_s);
  runReported([&] {
    // The prefix selects the function of the same name that takes a file number and a mark, not
    // this method.
    gvia::RestoreTik(tikNum, TikSimon);
    showList(OpenKontList(query_), position);
  });
  Grid->setFocus(Qt::OtherFocusReason);
}

// The report is always in number order, whatever the sort on screen, and its title is the window's
// caption, which names the mark.
void FormIndexTFilesSimon::printList() {
  runReported([&] {
    showReport(report::DataReportTIndexZociHiav(), OpenKontList(TikimBySimonQuery(TikSimon, TikByNum)),
               {{u"LabelTitle"_s, windowTitle()}});
  });
}

}  // namespace gvia
