/*
 * Builds the window that lists execution-office files and runs the actions on them. TikimListQuery
 * turns the sort key and the group choice into a query, OpenKontList runs it and showList puts the
 * rows on screen. The same rows, held in list_, then feed the details, the marking of all rows and
 * the archiving of marked files, so those bulk actions reach just the files shown. Actions on one
 * file read its TIK.NUM before they reload, because the current row may be another file
 * afterwards.
 */
#include "comm/files/ui/FormIndexTFiles.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "comm/files/KontIndexReports.h"
#include "comm/mail/MailEvents.h"
#include "core/context/AppContext.h"
#include "core/results/SharedLookups.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// The main debtor's and creditor's names, each under a caption of its own (the party numbers
// are always "01", and are not shown).
const QList<ListColumn> kColumns{{u"SIMON2"_s, u"סמון"_s, {}},
                                 {u"HAIAV.F_NAME"_s, u"פרטי (חייב)"_s, {}},
                                 {u"HAIAV.L_NAME"_s, u"חייב עיקרי"_s, {}},
                                 {u"ZOCI.F_NAME"_s, u"פרטי (זוכה)"_s, {}},
                                 {u"ZOCI.L_NAME"_s, u"זוכה עיקרי"_s, {}},
                                 {u"TIK_SHOW"_s, u"מס' תיק"_s, {}}};

}  // namespace

// Child widgets are created before the signals that use them are connected, and the sort key is
// set last, when the controls that groupFilter() and fillDetails() read exist.
FormIndexTFiles::FormIndexTFiles(QWidget* parent) : KontFileList(parent) {
  setObjectName(u"FormIndexTFiles"_s);
  setWindowTitle(u"אינדקס תיקי הוצל\"פ"_s);

  ToolbarIndex = new QToolBar(this);
  ToolbarIndex->setObjectName(u"ToolbarIndex"_s);
  connect(tool(ToolbarIndex, u"בחר"_s, u"Choose"_s), &QAction::triggered, this, [this] { Choose(); });
  QAction* print = nullptr;
  QMenu* printMenu = toolWithMenu(ToolbarIndex, u"הדפס"_s, u"Print"_s, &print);
  // The lambda is needed because triggered carries the action's checked state as a bool; connected
  // directly, that value would arrive as markedOnly.
  connect(print, &QAction::triggered, this, [this] { printList(false); });
  QAction* printMarked = printMenu->addAction(u"הדפס מסומנים"_s);
  printMarked->setObjectName(u"PrintMisoman"_s);
  connect(printMarked, &QAction::triggered, this, [this] { printList(true); });
  QAction* archive = nullptr;
  QMenu* archiveMenu = toolWithMenu(ToolbarIndex, u"לארכיב"_s, u"ToArchive"_s, &archive);
  connect(archive, &QAction::triggered, this, &FormIndexTFiles::archiveCurrent);
  QAction* archiveMarkedItem = archiveMenu->addAction(u"העבר תיקים מסומנים לארכיב"_s);
  archiveMarkedItem->setObjectName(u"MoveMarkedToArchive"_s);
  connect(archiveMarkedItem, &QAction::triggered, this, &FormIndexTFiles::archiveMarked);
  connect(tool(ToolbarIndex, u"תיקון שדות ריקים"_s, u"FixNull"_s), &QAction::triggered, this,
          &FormIndexTFiles::FixNullForTik);
  connect(tool(ToolbarIndex, u"סיום"_s, u"End"_s), &QAction::triggered, this, &QWidget::close);
  mainLayout()->addWidget(ToolbarIndex);

  buildSearch({u"תיק הוצל\"פ"_s, u"זוכה עיקרי"_s, u"חייב עיקרי"_s, u"לשכה | שנה | מספר תיק"_s});

  // Groups: the filter and the move of the current file.
  auto* groupsRow = new QHBoxLayout;
  auto* filter = new QGroupBox(u"סנן תיקים לפי שייכות לקבוצה"_s, this);
  filter->setObjectName(u"FrameKvutsa"_s);
  auto* filterLayout = new QGridLayout(filter);
  // Both radio buttons have the filter box as their parent, which is what makes them exclude each
  // other without a QButtonGroup.
  OptionKvutsa[0] = new QRadioButton(u"הצג כל התיקים ."_s, filter);
  OptionKvutsa[1] = new QRadioButton(u"הצג תיקים בתוך קבוצה נבחרת ."_s, filter);
  for (int i = 0; i < 2; ++i) {
    OptionKvutsa[i]->setObjectName(u"OptionKvutsa(%1)"_s.arg(i));
    filterLayout->addWidget(OptionKvutsa[i], i, 0, 1, 2);
  }
  OptionKvutsa[0]->setChecked(true);
  filterLayout->addWidget(new QLabel(u"בחר/י קבוצה :"_s, filter), 2, 0);
  ComboKvutsot = new QComboBox(filter);
  ComboKvutsot->setObjectName(u"ComboKvutsot"_s);
  // Disabled to match option 0, which is ticked above; the click handler below changes it from
  // then on.
  ComboKvutsot->setEnabled(false);
  filterLayout->addWidget(ComboKvutsot, 2, 1);
  groupsRow->addWidget(filter);

  auto* move = new QGroupBox(u"העברת תיק לקבוצה"_s, this);
  move->setObjectName(u"FrameMoveTo"_s);
  auto* moveLayout = new QGridLayout(move);
  moveLayout->addWidget(new QLabel(u"התיק קיים בקבוצת :"_s, move), 0, 0);
  LabelTikKvutsa = new QLabel(move);
  LabelTikKvutsa->setObjectName(u"LabelTikKvutsa"_s);
  moveLayout->addWidget(LabelTikKvutsa, 0, 1);
  moveLayout->addWidget(new QLabel(u"בחר/י קבוצה אחרת להעברה :"_s, move), 1, 0);
  ComboKvutsotMoveTo = new QComboBox(move);
  ComboKvutsotMoveTo->setObjectName(u"ComboKvutsotMoveTo"_s);
  moveLayout->addWidget(ComboKvutsotMoveTo, 1, 1);
  CmdMoveTikToKvutsa = new QPushButton(u"העבר תיק לקבוצה זו (F5)"_s, move);
  CmdMoveTikToKvutsa->setObjectName(u"CmdMoveTikToKvutsa"_s);
  moveLayout->addWidget(CmdMoveTikToKvutsa, 2, 0);
  LabelTikMoveOk = new QLabel(u"התיק עבר בהצלחה לקבוצה !"_s, move);
  LabelTikMoveOk->setObjectName(u"LabelTikMoveOk"_s);
  LabelTikMoveOk->hide();
  moveLayout->addWidget(LabelTikMoveOk, 2, 1);
  groupsRow->addWidget(move);
  mainLayout()->addLayout(groupsRow);
  TimerTikMoveOk = new QTimer(this);
  TimerTikMoveOk->setObjectName(u"TimerTikMoveOk"_s);
  TimerTikMoveOk->setSingleShot(true);
  TimerTikMoveOk->setInterval(1000);
  connect(TimerTikMoveOk, &QTimer::timeout, LabelTikMoveOk, &QWidget::hide);

  buildGrid(u"DBGridTikim"_s, kColumns, true);
  GridCaption->setText(u"אינדקס תיקים"_s);

  auto* details = new QGroupBox(u"פרטים נוספים"_s, this);
  details->setObjectName(u"FrameDetails"_s);
  auto* detailsLayout = new QGridLayout(details);
  detailsLayout->addWidget(new QLabel(u"סטטוס תיק :"_s, details), 0, 0);
  LabelStatus = new QLabel(details);
  LabelStatus->setObjectName(u"LabelStatus"_s);
  detailsLayout->addWidget(LabelStatus, 0, 1);
  LabelAdv = new QLabel(u"עו\"ד"_s, details);
  LabelAdv->setObjectName(u"LabelAdv"_s);
  detailsLayout->addWidget(LabelAdv, 1, 0);
  // This text and the one of LabelAdv are starting values that fillDetails() replaces.
  LabelAdvRep = new QLabel(u"זוכה"_s, details);
  LabelAdvRep->setObjectName(u"LabelAdvRep"_s);
  detailsLayout->addWidget(LabelAdvRep, 1, 1);
  mainLayout()->addWidget(details);

  // The signal is clicked, which setChecked() in code does not raise, so ticking option 0 during
  // building loads nothing. A click on the option already chosen still reloads the list.
  for (int i = 0; i < 2; ++i)
    connect(OptionKvutsa[i], &QRadioButton::clicked, this, [this, i] {
      ComboKvutsot->setEnabled(i == 1);
      runReported([this] { LoadTikim(); });
    });
  // The signal is activated, which comes from the user's choice alone. With currentIndexChanged,
  // the addItems() call below would already start a load when it moves the index from -1 to 0.
  connect(ComboKvutsot, &QComboBox::activated, this, [this] { runReported([this] { LoadTikim(); }); });
  connect(CmdMoveTikToKvutsa, &QPushButton::clicked, this, &FormIndexTFiles::moveToGroup);
  finishBuild();

  // Both combos get the same lines. Each line must begin with the two-character group code,
  // because groupFilter() and moveToGroup() cut it off with left(2).
  runReported([this] {
    const QStringList groups = KvutsotItems();
    ComboKvutsot->addItems(groups);
    ComboKvutsotMoveTo->addItems(groups);
  });
  setKey(0);
}

// An index that is already open is brought to the front as it stands: its sort key, group choice
// and rows are not reset here.
FormIndexTFiles* FormIndexTFiles::OpenFromMain(QWidget* mainWindow) {
  FormIndexTFiles* index = formInstance<FormIndexTFiles>();
  index->PvsForm = mainWindow;
  index->show();
  index->raise();
  index->activateWindow();
  return index;
}

// Having no value means that no group was asked for, which differs from an empty string. With
// option 1 on, a combo line such as "03 Banks" gives "03".
std::optional<QString> FormIndexTFiles::groupFilter() const {
  if (!OptionKvutsa[1]->isChecked()) return std::nullopt;
  return ComboKvutsot->currentText().left(2);
}

QString FormIndexTFiles::countCaption() const {
  return u" אינדקס תיקי הוצל'פ , סה'כ = "_s + QString::number(rowCount());
}

// The key and the group are read afresh at each load, so a caller changes the control or the key
// first and then calls this.
void FormIndexTFiles::LoadTikim() {
  query_ = TikimListQuery(key_, groupFilter());
  showList(OpenKontList(query_));
}

// The group and status labels are cleared first, so an empty list does not keep the details of the
// file shown before.
void FormIndexTFiles::fillDetails() {
  LabelTikKvutsa->clear();
  LabelStatus->clear();
  if (rowCount() > 0) {
    const KontTikDetails d = ReadKontTikDetails(currentText(u"TIK.NUM"_s));
    LabelTikKvutsa->setText(d.groupLine);
    // Every file shows its status, whether or not it belongs to a group.
    LabelStatus->setText(d.status);
  }
  LabelAdv->setText(OfficeRepresentsLine());
  // The move to the current row is made on a separate Recordset object, not on list_ itself. An
  // empty list has no current row, so position 0 is used and the line about the parties is still
  // written.
  Recordset row = list_;
  row.moveTo(rowCount() > 0 ? currentRow() : 0);
  LabelAdvRep->setText(GetTZociHiavText(ctx().office.KontOdNum, row));
}

// True says the key was used here, even when the list was empty and nothing was done; other keys
// return false.
bool FormIndexTFiles::gridKey(QKeyEvent* key) {
  if (key->key() == Qt::Key_F9) {
    toggleMark();
    return true;
  }
  if (key->key() == Qt::Key_F5) {
    moveToGroup();
    return true;
  }
  return false;
}

// The file is found again by its number, not by its row, since the reload may have moved or
// dropped that row. The focus returns to the grid so that the next F9 or F5 works there, also
// after a click on the move button.
void FormIndexTFiles::stepAfter(const QString& tikNum) {
  reloadAndStepPast({{u"TIK.NUM"_s, tikNum, SearchCondition::Equal}});
  Grid->setFocus(Qt::OtherFocusReason);
}

// There are three outcomes: an error ends the method, a file that no longer exists brings a
// message, and a real move shows the success label. The last two reload the list and step past the
// file.
void FormIndexTFiles::moveToGroup() {
  if (rowCount() == 0) return;
  const QString tikNum = currentText(u"TIK.NUM"_s);
  const QString group = ComboKvutsotMoveTo->currentText().left(2);
  bool moved = false;
  // A failed call must end here: moved would still be false, and the user would be told that the
  // file was deleted.
  if (!runReported([&] { moved = MoveTikToKvutsa(tikNum, group); })) return;
  // The success label of a move made within the last second may still be showing, so it is hidden
  // before the message appears.
  if (!moved) {
    // Deleted meanwhile at another workstation: nothing moved, and the list shows what is left.
    LabelTikMoveOk->hide();
    MsgBox(u"התיק %1 נמחק בינתיים, ולכן לא הועבר לקבוצה."_s.arg(formatTikHozlp(tikNum)),
           msg::OkOnly | msg::Exclamation | msg::Rtl, u"העברה לקבוצה"_s);
    runReported([&] { stepAfter(tikNum); });
    return;
  }
  LabelTikMoveOk->show();
  // Starting a running timer begins its interval again, so after two quick moves the label stays
  // for a full 1000 ms from the second one.
  TimerTikMoveOk->start();
  runReported([&] { stepAfter(tikNum); });
}

void FormIndexTFiles::toggleMark() {
  if (rowCount() == 0) return;
  const QString tikNum = currentText(u"TIK.NUM"_s);
  // Mark and step share one call, so an error in marking leaves the list where it is. After a
  // success the list steps on, and pressing F9 repeatedly marks one file after another.
  runReported([&] {
    ToggleTikSimon2(tikNum);
    stepAfter(tikNum);
  });
}

QStringList FormIndexTFiles::shownFiles() const {
  QStringList files;
  // TIK.NUM is not among the grid's columns but is a field of the query, so it is looked up in the
  // recordset, once for all the rows.
  const int column = list_.fieldIndex(u"TIK.NUM"_s);
  for (const QVariantList& row : list_.rows()) files << row.at(column).toString();
  return files;
}

void FormIndexTFiles::markAll(bool mark) {
  // Only the files the list shows: a file hidden by the group filter, the archive or the work
  // mode keeps its mark as it was.
  SetTikimSimon2(shownFiles(), mark);
  LoadTikim();
}

// The empty list is tested before askArchive(), so no question appears when there is nothing to
// archive.
void FormIndexTFiles::archiveCurrent() {
  if (rowCount() == 0 || !askArchive()) return;
  // The row position is kept instead of the number, because the archived file leaves the list. If
  // row 4 is archived, the old row 5 moves up to position 4 and becomes the current one.
  const int position = currentRow();
  const QString tikNum = currentText(u"TIK.NUM"_s);
  runReported([&] {
    ArchiveTik(tikNum);
    query_ = TikimListQuery(key_, groupFilter());
    showList(OpenKontList(query_), position);
  });
}

// The question comes first, then the archiving, then a message with the count.
void FormIndexTFiles::archiveMarked() {
  if (!askArchive(true)) return;
  int count = 0;
  // The marked files of the list shown, all or none: a file of another group or one marked
  // by the work mode is never archived from here.
  if (!runReported([&] { count = ArchiveMarkedTikim(shownFiles()); })) return;
  // Zero means that the call worked but found no marked file among those shown; an error has
  // already returned above. The list is reloaded here too, so the marks on screen agree with the
  // stored ones.
  if (count == 0) {
    MsgRtl(u"לא הועבר אף תיק לארכיב: אין ברשימה תיקים מסומנים."_s, u"העברה לארכיב"_s, msg::Exclamation);
    runReported([this] { LoadTikim(); });
    return;
  }
  MsgRtl(QString::number(count) + u"  תיקים עברו לארכיב בהצלחה ."_s, u"העברה לארכיב"_s, msg::Information);
  runReported([this] { LoadTikim(); });
}

// The rows come from a new query with the same key and group, not from list_, so the report holds
// the files as they are stored at that moment. With a group chosen and markedOnly true the title
// has three lines: the group, the marked-files line and the sort.
void FormIndexTFiles::printList(bool markedOnly) {
  QString title;
  if (OptionKvutsa[1]->isChecked()) title = u"בתוך קבוצת : "_s + ComboKvutsot->currentText() + u"\n"_s;
  if (markedOnly) title += u"תיקים מסומנים ב X \n"_s;
  title += u"ממוין לפי : "_s + ComboFind->currentText();
  runReported([&] {
    showReport(report::DataReportTIndexZociHiav(), OpenKontList(TikimListQuery(key_, groupFilter(), markedOnly)),
               {{u"LabelTitle"_s, title}});
  });
}

void FormIndexTFiles::FixNullForTik() {
  if (rowCount() == 0) return;
  const QString tikNum = currentText(u"TIK.NUM"_s);
  if (tikNum.isEmpty()) return;
  qint64 count = 0;
  // The gvia:: prefix is needed, since the plain name would find this method, which takes no
  // argument. An error returns before the message, while a count of zero is still reported through
  // FixNullMessage().
  if (!runReported([&] { count = gvia::FixNullForTik(tikNum); })) return;
  MsgBox(FixNullMessage(count), msg::OkOnly | msg::Information | msg::Rtl, u"תיקון שדות ריקים בתיק"_s);
}

}  // namespace gvia
