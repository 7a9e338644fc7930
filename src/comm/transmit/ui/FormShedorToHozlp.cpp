/*
 * Takes internal files from a list of candidates, through staging, into request files for the
 * Execution Office. The upper grid shows the candidates, whose X marks are kept in TIKIM.Simon2;
 * adding stages the marked files for the lower grid, and locking passes the staged files to
 * LockFileOpenings. The models files_ and staged_ are copies of query results, so the methods that
 * change the data call LoadTikim, LoadStaged or ShowCounts afterwards. ToolbarFinish reaches the
 * sender number, the list number check and the lock through callbacks set in the constructor.
 */
#include "comm/transmit/ui/FormShedorToHozlp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSet>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "comm/transmit/FileOpening.h"
#include "comm/transmit/ui/SendToolbar.h"
#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/input/KeyboardLayout.h"
#include "core/input/NumberText.h"
#include "core/text/TextHelpers.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// Makes a read-only grid on the given model; both lists use it, so they behave alike and have the
// same row height.
QTableView* grid(QWidget* parent, const QString& name, RecordsetModel* model) {
  auto* view = new QTableView(parent);
  view->setObjectName(name);
  view->setModel(model);
  SetUpReadOnlyGrid(view);
  view->verticalHeader()->setDefaultSectionSize(20);
  return view;
}

const QString kTitle = u"פתיחת תיקים"_s;

}  // namespace

FormShedorToHozlp::FormShedorToHozlp(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormShedorToHozlp"_s);
  setWindowTitle(u"פתיחת תיקים בהוצל\"פ"_s);
  setLayoutDirection(Qt::RightToLeft);
  resize(1000, 720);

  ComboSort = new QComboBox(this);
  ComboSort->setObjectName(u"ComboSort"_s);
  ComboSort->addItems({u"מס' תיק פנימי"_s, u"סוג תיק"_s, u"ת. קבלה"_s, u"מס' קישור"_s, u"שם זוכה (משפחה)"_s,
                       u"שם חייב (משפחה)"_s});
  TextFind = new QLineEdit(this);
  TextFind->setObjectName(u"TextFind"_s);
  CmdFind = new QPushButton(u"חפש"_s, this);
  CmdFind->setObjectName(u"CmdFind"_s);
  CmdFindNext = new QPushButton(u"חפש הבא"_s, this);
  CmdFindNext->setObjectName(u"CmdFindNext"_s);
  CheckTikimOpen = new QCheckBox(u"הצג תיקים פתוחים כבר בהוצל\"פ"_s, this);
  CheckTikimOpen->setObjectName(u"CheckTikimOpen"_s);
  CheckMarkAll = new QCheckBox(u"סמן/בטל הכל"_s, this);
  CheckMarkAll->setObjectName(u"CheckMarkAll"_s);

  // A file can fill several rows here, so code that acts on a file goes by TIKNUM and not by the
  // row number. TIKNUM must stay in the query for that reason.
  files_ = new RecordsetModel({{u"SIMON2"_s, u"סמון"_s, {}},
                               {u"H_FNAME"_s, u"חייב - פרטי"_s, {}},
                               {u"H_LNAME"_s, u"חייב - משפחה"_s, {}},
                               {u"H_NUM"_s, u"חייב"_s, {}},
                               {u"Z_FNAME"_s, u"זוכה - פרטי"_s, {}},
                               {u"Z_LNAME"_s, u"זוכה - משפחה"_s, {}},
                               {u"Z_NUM"_s, u"זוכה"_s, {}},
                               {u"AODNUM"_s, u"עו\"ד"_s, {}},
                               {u"KISHOR"_s, u"מס' קישור"_s, {}},
                               {u"TIKHOZLP"_s, u"תיק הוצל\"פ"_s, u"00-00000-00-0"_s},
                               {u"TARKAB"_s, u"ת. קבלה"_s, u"dd/MM/yyyy"_s},
                               {u"NAME"_s, u"שם סוג"_s, {}},
                               {u"CODE"_s, u"סוג"_s, {}},
                               {u"TIKNUM"_s, u"מס. פנימי"_s, {}}},
                              this);
  DBGridFiles = grid(this, u"DBGridFiles"_s, files_);
  LabelFilesCaption = new QLabel(u"אינדקס תיקים"_s, this);
  LabelFilesCaption->setObjectName(u"LabelFilesCaption"_s);
  DBGridFiles->installEventFilter(this);
  LabelMisomanim = new QLabel(u"0"_s, this);
  LabelMisomanim->setObjectName(u"LabelMisomanim"_s);
  TextRshima = new QLineEdit(u"00"_s, this);
  TextRshima->setObjectName(u"TextRshima"_s);
  TextRshima->setMaxLength(2);
  TextRshima->setLayoutDirection(Qt::LeftToRight);
  ToolbarAddTikim = new QToolBar(this);
  ToolbarAddTikim->setObjectName(u"ToolbarAddTikim"_s);
  QAction* add = ToolbarAddTikim->addAction(u"  הוסף תיקים מסומנים"_s);
  add->setObjectName(u"AddTikim"_s);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(u"ProgressBar1"_s);
  ProgressBar1->hide();

  staged_ = new RecordsetModel({{u"NAME_F_H"_s, u"פרטי (חייב 01)"_s, {}},
                                {u"NAME_L_H"_s, u"חייב עיקרי"_s, {}},
                                {u"NAME_F_Z"_s, u"פרטי (זוכה 01)"_s, {}},
                                {u"NAME_L_Z"_s, u"זוכה עיקרי"_s, {}},
                                {u"AODNUM"_s, u"עו\"ד"_s, {}},
                                {u"KISHOR"_s, u"מס' קישור"_s, {}},
                                {u"TARKAB"_s, u"ת. קבלה"_s, u"dd/MM/yyyy"_s},
                                {u"NAME"_s, u"שם סוג"_s, {}},
                                {u"SOG_TIK"_s, u"סוג"_s, {}},
                                {u"TIKNUM"_s, u"מס' תיק"_s, {}},
                                {u"LISHKA"_s, u"לשכה"_s, {}},
                                {u"REC_NO"_s, u"שורה"_s, {}}},
                               this);
  DBGrid2 = grid(this, u"DBGrid2"_s, staged_);
  LabelTikimCount = new QLabel(u"0"_s, this);
  LabelTikimCount->setObjectName(u"LabelTikimCount"_s);
  ToolbarAicol = new QToolBar(this);
  ToolbarAicol->setObjectName(u"ToolbarAicol"_s);
  QAction* delTik = ToolbarAicol->addAction(u"מחק תיק"_s);
  delTik->setObjectName(u"DelTik"_s);
  QAction* delAll = ToolbarAicol->addAction(u"מחק הכל"_s);
  delAll->setObjectName(u"DelAll"_s);
  ToolbarFinish = new SendToolbar(this, true);
  // The number is read when the toolbar asks for it, so it does not matter that SenderNum is still
  // empty at this point and is filled further down.
  ToolbarFinish->sender = [this] { return SenderNum; };
  ToolbarFinish->beforeButton = [this] { return CheckReshima(); };
  ToolbarFinish->lock = [this] { Lock_Click(); };

  // Layout.
  auto* search = new QHBoxLayout;
  search->addWidget(new QLabel(u"מיין/חפש לפי :"_s, this));
  search->addWidget(ComboSort);
  search->addWidget(new QLabel(u"ערך חיפוש :"_s, this));
  search->addWidget(TextFind);
  search->addWidget(CmdFind);
  search->addWidget(CmdFindNext);
  search->addStretch();
  search->addWidget(CheckTikimOpen);
  search->addWidget(CheckMarkAll);
  auto* marks = new QHBoxLayout;
  marks->addWidget(new QLabel(u"F9 = סימון ב X"_s, this));
  marks->addWidget(new QLabel(u"רק תיקים המסומנים ב X יעברו לפתיחה"_s, this));
  marks->addWidget(new QLabel(u"מספר תיקים מסומנים:"_s, this));
  marks->addWidget(LabelMisomanim);
  marks->addStretch();
  marks->addWidget(new QLabel(u"מס' ברשימת תיקים לתשלום של עו\"ד :"_s, this));
  marks->addWidget(TextRshima);
  marks->addWidget(ToolbarAddTikim);
  auto* stagedBar = new QHBoxLayout;
  stagedBar->addWidget(new QLabel(u"תיקים מוכנים לפתיחה"_s, this));
  stagedBar->addWidget(new QLabel(u"סה\"כ תיקים לפתיחה :"_s, this));
  stagedBar->addWidget(LabelTikimCount);
  stagedBar->addStretch();
  stagedBar->addWidget(ToolbarAicol);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(search);
  layout->addWidget(LabelFilesCaption);
  layout->addWidget(DBGridFiles, 3);
  layout->addLayout(marks);
  layout->addWidget(ProgressBar1);
  layout->addLayout(stagedBar);
  layout->addWidget(DBGrid2, 2);
  auto* note = new QLabel(
      u"*** פתיחת תיקים בהוצל\"פ במדיה מתאפשרת רק לתיקים מסוג (01-שטר/שיק , 02-06 פסקי דין ,07 - סכום קצוב , 08-משכנתא)"_s,
      this);
  note->setWordWrap(true);
  layout->addWidget(note);
  layout->addWidget(ToolbarFinish);

  // Connected after the items were added, so filling the box started no load. The search text is
  // cleared because it belonged to the former sort field, and the focus moves only once the window
  // is visible.
  connect(ComboSort, &QComboBox::currentIndexChanged, this, [this] {
    LoadTikim();
    TextFind->clear();
    if (isVisible()) TextFind->setFocus();
  });
  // The search box takes Hebrew and has its text selected when entered; Enter stays in it.
  auto* navigation = new FieldNavigation(this);
  navigation->add(TextFind);
  FieldNavigation::keepEnter(TextFind);
  connect(navigation, &FieldNavigation::gotFocus, this, [] { LoadKeyboardLayout(kHebrewLayout); });
  connect(CheckTikimOpen, &QCheckBox::toggled, this, [this] { LoadTikim(); });
  // clicked, not toggled: Lock_Click unticks the box with setChecked, which must not run the
  // handler and clear the marks in the database.
  connect(CheckMarkAll, &QCheckBox::clicked, this, [this] { CheckMarkAll_Click(); });
  connect(CmdFind, &QPushButton::clicked, this, [this] { Find(false); });
  connect(CmdFindNext, &QPushButton::clicked, this, [this] { Find(true); });
  connect(TextRshima, &QLineEdit::editingFinished, this, [this] {
    // isModified is true after typing and false after setText, so leaving an untouched box does
    // not start the check.
    if (TextRshima->isModified()) CheckNumberField(TextRshima, u"00"_s);
  });
  connect(add, &QAction::triggered, this, [this] { ToolbarAddTikim_Click(); });
  connect(delTik, &QAction::triggered, this, [this] { DelTik_Click(); });
  connect(delAll, &QAction::triggered, this, [this] { DelAll_Click(); });

  runReported([this] {
    // The sender is taken from the first INFORM row. A null there leaves SenderNum empty, and
    // Lock_Click then refuses to run.
    const QVariant lisence = Database::open(ctx().paths.MainMdbPath).scalar(u"SELECT Lisence FROM INFORM ORDER BY rowid LIMIT 1"_s);
    SenderNum = lisence.isNull() ? QString() : lisence.toString().trimmed();
    const QString reshima = GetReshima();
    if (!reshima.isEmpty()) TextRshima->setText(reshima);
  });
  LoadTikim();
  LoadStaged();
  ShowCounts();
  // Comes after SenderNum was read, since the toolbar gets the sender through its callback.
  ToolbarFinish->FillFiles();
}

// Reads the candidates again in the chosen order, with or without the files already open. The rows
// are replaced, so callers that want to keep the cursor set it again afterwards. If the query
// fails, the former rows and their count stay.
void FormShedorToHozlp::LoadTikim() {
  runReported([this] {
    files_->setRecordset(
        Database::open(ctx().paths.MainMdbPath).query(candidateQuery(ComboSort->currentIndex(), CheckTikimOpen->isChecked())));
  });
  LabelFilesCaption->setText(u"אינדקס תיקים : סה'כ - "_s + QString::number(files_->rowCount()));
}

void FormShedorToHozlp::LoadStaged() {
  runReported([this] { staged_->setRecordset(Database::open(ctx().paths.MainMdbPath).query(stagedFilesQuery())); });
}

// Both numbers are asked for separately and not taken from the grids, where a file may fill
// several rows. ToolbarAddTikim_Click tests the text of LabelMisomanim, so this has to run after a
// change of the marks.
void FormShedorToHozlp::ShowCounts() {
  runReported([this] {
    LabelTikimCount->setText(QString::number(GetTikimCount()));
    LabelMisomanim->setText(QString::number(GetCountMisoman()));
  });
}

// Gives the internal number of the file under the cursor, or an empty string when no row is
// current, as an invalid index has row -1.
QString FormShedorToHozlp::currentTik() const {
  const int row = DBGridFiles->currentIndex().row();
  if (row < 0 || row >= files_->rowCount()) return {};
  return files_->recordset().rows()[row][files_->recordset().fieldIndex(u"TIKNUM"_s)].toString();
}

// Flips the X of the file under the cursor, reloads the list and moves on, so repeated F9 walks
// from file to file.
void FormShedorToHozlp::ToggleMarkOfCurrent() {
  const QString tik = currentTik();
  if (!tik.isEmpty()) {
    runReported([&] {
      // The flip is done in SQL on the stored value, NULL to X and anything else to NULL, so a
      // grid that is out of date cannot write back an old mark. The update goes by file number, so
      // all rows of the file change together.
      Database::open(ctx().paths.MainMdbPath)
          .exec(u"UPDATE TIKIM SET Simon2 = CASE WHEN Simon2 IS NULL THEN 'X' ELSE NULL END WHERE TikNum = ?"_s, {tik});
    });
    LoadTikim();
    // The cursor goes to the row after the last row of the file just marked.
    const Recordset& rows = files_->recordset();
    const int col = rows.fieldIndex(u"TIKNUM"_s);
    int last = -1;
    for (int i = 0; i < rows.recordCount(); ++i)
      if (rows.rows()[i][col].toString() == tik) last = i;
    if (rows.recordCount() > 0) {
      // If the file fills rows 3 and 4 of ten, last is 4 and the cursor goes to row 5. If it ends
      // at row 9, min(10, 9) keeps it there. A file that is no longer listed leaves last at -1,
      // and the cursor goes to the top.
      const int target = last < 0 ? 0 : std::min(last + 1, rows.recordCount() - 1);
      DBGridFiles->setCurrentIndex(files_->index(target, 0));
    }
  }
  ShowCounts();
}

// Sets or clears the X of the files now in the list, according to the box. Files that the current
// query leaves out keep their marks.
void FormShedorToHozlp::CheckMarkAll_Click() {
  const bool mark = CheckMarkAll->isChecked();
  runReported([&] {
    const Database db = Database::open(ctx().paths.MainMdbPath);
    // The updates share one transaction and are committed after the loop, so the marks go in
    // together and not one by one.
    Transaction tx(db, Transaction::Mode::Immediate);
    const Recordset& rows = files_->recordset();
    const int col = rows.fieldIndex(u"TIKNUM"_s);
    // A file with several rows is updated several times with the same value, which changes
    // nothing. An empty QVariant is stored as NULL, the unmarked state that ToggleMarkOfCurrent
    // tests for.
    for (const QVariantList& row : rows.rows())
      db.exec(u"UPDATE TIKIM SET Simon2 = ? WHERE TikNum = ?"_s, {mark ? QVariant(u"X"_s) : QVariant(), row[col]});
    tx.commit();
  });
  LoadTikim();
  ShowCounts();
}

// Moves to the first row whose sort field is equal to or greater than the typed text. This relies
// on the list being sorted by that same field: with B and D listed, a search for C lands on D. The
// message appears when all the rows searched are smaller.
void FormShedorToHozlp::Find(bool next) {
  const QString typed = TextFind->text();
  const Recordset& rows = files_->recordset();
  if (typed.isEmpty() || rows.recordCount() == 0) return;
  const int sort = ComboSort->currentIndex();
  // The date order has no text search; the focus just goes to the grid.
  if (sort == 2) {
    DBGridFiles->setFocus();
    return;
  }
  QString field;
  QString key = typed;
  switch (sort) {
    case 0: {
      field = u"TIKNUM"_s;
      // The comparison goes character by character, in which "9" comes after "10", so a number
      // that readCode accepts is replaced by its code form. Other text is compared as typed.
      if (const std::optional<QString> tik = readCode(typed, 6)) key = *tik;
      break;
    }
    case 1: field = u"NAME"_s; break;
    case 3: field = u"KISHOR"_s; break;
    case 4: field = u"Z_LNAME"_s; break;
    case 5: field = u"H_LNAME"_s; break;
    default: return;
  }
  const int col = rows.fieldIndex(field);
  // With no current row the index is -1, so a search for the next match starts at row 0 as well.
  // With row 4 current it starts at row 5, past the present match.
  const int from = next ? DBGridFiles->currentIndex().row() + 1 : 0;
  for (int i = std::max(0, from); i < rows.recordCount(); ++i) {
    if (rows.rows()[i][col].toString().compare(key) >= 0) {
      DBGridFiles->setCurrentIndex(files_->index(i, 0));
      DBGridFiles->setFocus();
      return;
    }
  }
  MsgBox(u"אין תוצאות לחיפוש!"_s);
  TextFind->setFocus();
}

// Stages the marked files. It asks first about those already sent, then lets StageMarkedFiles do
// the work with callbacks for questions and progress, reloads the staged list and at the end names
// what was left out.
void FormShedorToHozlp::ToolbarAddTikim_Click() {
  if (LabelMisomanim->text().toInt() == 0) {
    MsgBox(u"לא סימנתם אף תיק!"_s);
    return;
  }
  // Marked files that a request already carried and the Execution Office has not opened yet are
  // named, with the request file and its date, and go again only when the office says so: a
  // second request opens the file twice, with a second fee.
  QList<SentNotOpened> sent;
  if (!runReported([&] { sent = MarkedFilesSentBefore(); })) return;
  QSet<QString> sendAgain;
  if (!sent.isEmpty()) {
    QStringList lines;
    for (const SentNotOpened& one : sent) lines << one.line();
    const bool again =
        MsgBox(u"התיקים המסומנים הבאים כבר נשלחו לפתיחה בהוצל\"פ ועדיין לא נפתחו:\n"_s +
                   FirstLines(lines, 20, u"ועוד %1 תיקים."_s) +
                   u"\nשליחה נוספת תפתח כל תיק כזה פעם שנייה, באגרה נוספת.\n"
                   u"האם לשלוח אותם שוב? (\"לא\" מצרף את שאר התיקים המסומנים בלבד)"_s,
               msg::YesNo | msg::Question | msg::DefaultButton2 | msg::Rtl, u"צירוף תיקים"_s) == MsgYes;
    // Answering No leaves sendAgain empty, so the files already sent are not released for a second
    // request while the other marked files still go on.
    if (again)
      for (const SentNotOpened& one : sent) sendAgain.insert(one.tikNum);
  }
  ProgressBar1->setValue(0);
  ProgressBar1->show();
  StagingRun run;
  // The result is not tested: after a failure run is still empty, so the messages below are
  // skipped, while the reload shows what was in fact staged.
  runReported([&] {
    run = StageMarkedFiles(
        ComboSort->currentIndex(), TextRshima->text(),
        [](const QString& tik) {
          // Called for a file whose office is 00. Yes answers true and goes on to the next file;
          // No answers false.
          return MsgBox(u"בתיק פנימי :"_s + tik +
                            u" הלשכה שווה 00 ! נא לשנות לקוד לשכה מתאים. התיק לא יצורץ לרשימה.\n"
                            u"קוד הלשכה הוא שתי הספרות הראשונות של \"תיק הוצל\"פ\" בחלון התיק הפנימי (תיק ← עדכון תיק "
                            u"קיים); רשימת הלשכות ממולאת בתפריט מערכת ← טבלאות ← \"בתי הוצל\"פ\".\n"
                            u"האם ברצונך להמשיך לתיק הבא ?"_s,
                        msg::YesNo | msg::Question | msg::Rtl) == MsgYes;
        },
        [this](int done, int total) {
          ProgressBar1->setMaximum(total);
          ProgressBar1->setValue(done);
        },
        sendAgain);
  });
  ProgressBar1->hide();
  LoadStaged();
  ShowCounts();
  // A file sent meanwhile from another workstation, which the question above did not name, is
  // named now: it was not staged.
  QStringList sentMeanwhile;
  // If files 5 and 7 were named in the question and the run reports 5, 7 and 9, only 9 is named
  // here; the user has already decided about the other two.
  for (const SentNotOpened& one : run.sentBefore)
    if (std::none_of(sent.begin(), sent.end(), [&](const SentNotOpened& asked) { return asked.tikNum == one.tikNum; }))
      sentMeanwhile << one.line();
  if (!sentMeanwhile.isEmpty())
    MsgBox(u"התיקים הבאים נשלחו לפתיחה בהוצל\"פ בינתיים (מעמדה אחרת) ועדיין לא נפתחו, ולכן לא צורפו שוב:\n"_s +
               FirstLines(sentMeanwhile, 20, u"ועוד %1 תיקים."_s),
           msg::Exclamation | msg::Rtl, u"צירוף תיקים"_s);
  // The files left out are named, each with its reason; the others were staged.
  if (!run.refused.isEmpty()) {
    QStringList lines{u"%1 תיקים לא צורפו לרשימה:"_s.arg(run.refused.size())};
    for (const StagingRun::Refused& r : run.refused) lines << r.reason;
    MsgBox(lines.join(u'\n'), msg::Exclamation | msg::Rtl, u"צירוף תיקים"_s);
  }
}

// Removes the file of the selected row from staging by its number, not by its row. The reload also
// runs when nothing is selected, which brings the list up to date.
void FormShedorToHozlp::DelTik_Click() {
  const int row = DBGrid2->currentIndex().row();
  if (row >= 0 && row < staged_->rowCount()) {
    const QString tik = staged_->recordset().rows()[row][staged_->recordset().fieldIndex(u"TIKNUM"_s)].toString();
    runReported([&] { DelTikFromStaging(tik); });
  }
  LoadStaged();
  ShowCounts();
}

void FormShedorToHozlp::DelAll_Click() {
  runReported([] { DelAllStaging(); });
  LoadStaged();
  ShowCounts();
}

// Checks the list number before a toolbar button acts. An empty box is set to 00 and the answer is
// still false, so the user gets to see the number that was filled in.
bool FormShedorToHozlp::CheckReshima() {
  if (TextRshima->text().trimmed().isEmpty()) {
    TextRshima->setText(u"00"_s);
    return false;
  }
  return CheckNumberField(TextRshima, u"00"_s);
}

// Writes the staged files into request files and reports the outcome. The order of the messages
// matters: files sent by an earlier lock come first, then the outcomes that end the method, then
// the files left out, and success last.
void FormShedorToHozlp::Lock_Click() {
  if (SenderNum.isEmpty()) {
    MsgBox(u"עורך דין לא מוגדר במערכת"_s, msg::Critical | msg::Rtl, kTitle);
    return;
  }
  FileOpeningLock lock;
  const bool ran = runReported([&] { lock = LockFileOpenings(SenderNum, TextRshima->text(), ctx().login.WorkDate); });
  // The reload comes before the test of ran, because a lock that failed part way may already have
  // changed the staged rows and the request files.
  LoadStaged();
  ShowCounts();
  ToolbarFinish->FillFiles();
  if (!ran) return;
  if (!lock.sentBefore.isEmpty()) {
    // A lock cut short may leave thousands: the first ones by name, the rest counted.
    constexpr int kShown = 20;
    QStringList lines;
    for (const FileOpeningLock::SentBefore& sent : lock.sentBefore) lines << sent.tikNum + u" - "_s + sent.requestFile;
    MsgBox(u"התיקים הבאים כבר נכתבו לקובץ לשליחה בנעילה קודמת שלא הסתיימה. הם לא נשלחו שוב והוסרו מרשימת התיקים לפתיחה:\n"_s +
               FirstLines(lines, kShown, u"ועוד %1 תיקים."_s),
           msg::Exclamation | msg::Rtl, u"נעילה"_s);
  }
  if (lock.outcome == FileOpeningLock::Outcome::NoRows) {
    // When the staged rows were all dropped as already sent, the message above has explained it,
    // and saying that nothing was ready would confuse.
    if (lock.sentBefore.isEmpty()) MsgBox(u"אין תיקים מוכנים לפתיחת תיקים!"_s, msg::Critical | msg::Rtl, kTitle);
    ToolbarFinish->showIncomplete(lock.incomplete);
    if (CheckMarkAll->isChecked()) CheckMarkAll->setChecked(false);
    LoadTikim();
    ShowCounts();
    return;
  }
  // Nothing is unticked or unmarked here, so the user can delete some staged rows and lock again.
  if (lock.outcome == FileOpeningLock::Outcome::TooManyRows) {
    MsgBox(u"מס' השורות גדול מדי (יותר מ-29000) ,נסה למחוק כמה שורות"_s, msg::Critical | msg::Rtl, kTitle);
    return;
  }
  if (CheckMarkAll->isChecked()) CheckMarkAll->setChecked(false);
  LoadTikim();
  ShowCounts();
  // Every file the lock left out is named with why: the files holding a value their records
  // cannot carry, and those without an office, stay in the list.
  QString refused, unplaced;
  // The texts for refused and unplaced files are built before they are shown, because they go
  // either into the one message about the stopped office or into messages of their own.
  if (!lock.refused.isEmpty()) {
    QStringList lines;
    for (const StagingRun::Refused& r : lock.refused) lines << r.reason;
    refused = u"התיקים הבאים לא ננעלו כי יש בהם נתון שאינו ניתן לכתיבה בקובץ הבקשות:\r"_s +
              FirstLines(lines, 20, u"ועוד %1 תיקים."_s);
  }
  if (!lock.unplaced.isEmpty())
    unplaced = u"התיקים הבאים לא ננעלו כי אין להם קוד לשכה (מס' תיק הוצל\"פ), והם נשארו ברשימה: "_s +
               lock.unplaced.join(u", "_s);
  if (!lock.files.stoppedAtOffice.isEmpty()) {
    // The stop says which office to reset, and with it every file that did not go: those of the
    // offices not written and those left out for their own reason.
    QStringList parts{LimitStopMessage(lock.files)};
    if (!lock.unwritten.isEmpty())
      parts << u"התיקים הבאים לא ננעלו כי הלשכה שלהם לא נכתבה, והם נשארו ברשימה לנעילה הבאה:\r"_s +
                   FirstLines(lock.unwritten, 20, u"ועוד %1 תיקים."_s);
    // Empty texts are skipped, so the joined message has no blank sections.
    for (const QString& part : {ToolbarFinish->incompleteText(lock.incomplete), refused, unplaced})
      if (!part.isEmpty()) parts << part;
    MsgBox(parts.join(u"\r\r"_s), msg::Critical | msg::Rtl, u"נעילה"_s);
    return;
  }
  ToolbarFinish->showIncomplete(lock.incomplete);
  if (!refused.isEmpty()) {
    // Added when no request file came out of the lock, so the user does not go on to prepare a
    // shipment that has nothing in it.
    if (lock.files.files.isEmpty()) refused += u"\rלא נכתב אף קובץ לשליחה."_s;
    MsgBox(refused, msg::Exclamation | msg::Rtl, u"נעילה"_s);
  }
  if (!unplaced.isEmpty()) {
    if (lock.files.files.isEmpty()) unplaced += u"\rלא נכתב אף קובץ לשליחה."_s;
    MsgBox(unplaced, msg::Exclamation | msg::Rtl, u"נעילה"_s);
  }
  // The success message needs at least one written file. It can still follow the warnings above
  // when some files were left out and others were written.
  if (lock.files.files.isEmpty()) return;
  MsgBox(u"הנעילה הסתיימה בהצלחה . נא לחץ/י על 'הכנה למשלוח' כדי להמשיך בתהליך."_s, msg::Information | msg::Rtl, u"נעילה"_s);
}

// Reloads the candidates when the window becomes active. The file number is kept rather than the
// row number, since rows may have been added, removed or reordered in the meantime.
bool FormShedorToHozlp::event(QEvent* event) {
  // Coming back to the window shows the files as they are now (a file updated meanwhile, its
  // office or its parties), on the same file as before.
  if (event->type() == QEvent::WindowActivate) {
    const QString current = currentTik();
    LoadTikim();
    const Recordset& rows = files_->recordset();
    const int col = rows.fieldIndex(u"TIKNUM"_s);
    // A negative col means the recordset has no such field, as before a first successful load, and
    // the loop is then skipped. The cursor goes to the first row of the file; if the file has left
    // the list, no row is chosen.
    for (int i = 0; col >= 0 && i < rows.recordCount(); ++i)
      if (rows.rows()[i][col].toString() == current) {
        DBGridFiles->setCurrentIndex(files_->index(i, 0));
        break;
      }
    ShowCounts();
  }
  // The base class still gets the event, so the reload is added to the normal handling of
  // activation.
  return QWidget::event(event);
}

// F9 on the candidate grid flips the mark, and returning true keeps the key from the grid. The
// staged grid has no such filter, so F9 does nothing here for it.
bool FormShedorToHozlp::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DBGridFiles && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_F9) {
    ToggleMarkOfCurrent();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace gvia
