/*
 * Shows the form that prepares a data file for the bank, collects what the send needs and starts
 * it. The constructor builds the widgets, connects them and loads the stored details through
 * GetAdvInfo, which also sets the starting point for the DELTA mail list. That list or the
 * hand-picked one supplies the mail files, depending on the chosen mode, and CmdSend_Click gathers
 * them with the boxes into one request. The recorded end of the last DELTA (a moment and an intake
 * row) is shared between loading, listing and sending, so GetAdvInfo has to run before
 * GetDeltaFiles. After a send the details are read again, so the form proposes the next running
 * number.
 */
#include "bank/hapoalim/ui/FormBankHapoalem.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "bank/hapoalim/BplDatabase.h"
#include "bank/hapoalim/HapoalimSend.h"
#include "clients/ui/FormIndexLakoh.h"
#include "comm/mail/MailFile.h"
#include "comm/mail/MailIntake.h"
#include "core/context/AppContext.h"
#include "core/data/RecordHelpers.h"
#include "core/errors/GviaError.h"
#include "core/results/SharedLookups.h"
#include "core/secrets/SecretStore.h"
#include "core/text/TextHelpers.h"
#include "core/ui/DesktopFiles.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"
#include "core/ui/WindowPlacement.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// Indexed like TextAdvBnk. Each entry is both the box's initial text and the pattern checkBox
// hands to CheckNumberField, so the order here must follow the order of the boxes.
const char* const kFormats[5] = {"00000", "00000", "000000000", "000", "00"};

QLabel* label(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

template <class W>
W* named(W* widget, const QString& name) {
  // Returning the widget with its own type lets creation, naming and assignment to a member stand
  // in one expression.
  widget->setObjectName(name);
  return widget;
}

QProgressBar* progressBar(const QString& name, QWidget* parent) {
  auto* bar = named(new QProgressBar(parent), name);
  // Bars start hidden; the progress callbacks set up in CmdSend_Click show a bar while work
  // remains.
  bar->setVisible(false);
  return bar;
}

// Pads to at least three digits: 7 gives "007". The width is a minimum, so a number above 999
// would come out longer; the caller that proposes the next number caps it first.
QString number3(int n) { return u"%1"_s.arg(n, 3, 10, QLatin1Char('0')); }

}  // namespace

// The order is widgets, then connections, then loading. Widgets belong to their Qt parents, so
// nothing here is deleted by hand. The loading steps at the end depend on one another and on the
// boxes already existing.
FormBankHapoalem::FormBankHapoalem(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormBankHapoalem"_s);
  setWindowTitle(u"שידור נתונים לבנק הפועלים"_s);

  // Office details.
  auto* office = named(new QGroupBox(u"פרטי עו\"ד"_s, this), u"FrameAdv"_s);
  auto* officeGrid = new QGridLayout(office);
  const QString captions[5] = {u"מספר משרד עו\"ד :"_s, u"מספר עו\"ד :"_s, u"מספר סודי למשרד :"_s,
                               u"מספר רץ לשליחה :"_s, u"קוד תוכנה :"_s};
  const int lengths[5] = {5, 5, 9, 7, 2};
  for (int i = 0; i < 5; ++i) {
    TextAdvBnk[i] = named(new QLineEdit(QString::fromLatin1(kFormats[i]), office), u"TextAdvBnk(%1)"_s.arg(i));
    TextAdvBnk[i]->setMaxLength(lengths[i]);
    TextAdvBnk[i]->setLayoutDirection(Qt::LeftToRight);
    officeGrid->addWidget(label(captions[i], office), i, 0);
    officeGrid->addWidget(TextAdvBnk[i], i, 1);
  }
  // The secret is typed, never shown; an empty box keeps the stored one.
  TextAdvBnk[2]->clear();
  TextAdvBnk[2]->setEchoMode(QLineEdit::Password);
  CmdLakoh = named(new QPushButton(u"בחר לקוח"_s, office), u"CmdLakoh"_s);
  LabelLakoh = named(new QLabel(u"000000"_s, office), u"LabelLakoh"_s);
  LabelLakohName = named(new QLabel(office), u"LabelLakohName"_s);
  officeGrid->addWidget(CmdLakoh, 0, 2);
  officeGrid->addWidget(label(u"קוד לקוח של הבנק :"_s, office), 1, 2);
  officeGrid->addWidget(LabelLakoh, 1, 3);
  officeGrid->addWidget(LabelLakohName, 2, 2, 1, 2);

  // The last send.
  auto* last = named(new QGroupBox(u"פרטי שידור אחרון"_s, this), u"FrameLast"_s);
  auto* lastGrid = new QGridLayout(last);
  LabelLastSendDate = named(new QLabel(last), u"LabelLastSendDate"_s);
  LabelLastSendTime = named(new QLabel(last), u"LabelLastSendTime"_s);
  LabelLastFile = named(new QLabel(u"000"_s, last), u"LabelLastFile"_s);
  LabelShita = named(new QLabel(last), u"LabelShita"_s);
  lastGrid->addWidget(label(u"תאריך שידור אחרון לבנק :"_s, last), 0, 0);
  lastGrid->addWidget(LabelLastSendDate, 0, 1);
  lastGrid->addWidget(label(u"בשעה :"_s, last), 1, 0);
  lastGrid->addWidget(LabelLastSendTime, 1, 1);
  lastGrid->addWidget(label(u"מס' קובץ אחרון :"_s, last), 2, 0);
  lastGrid->addWidget(LabelLastFile, 2, 1);
  lastGrid->addWidget(label(u"שודר בשיטת :"_s, last), 3, 0);
  lastGrid->addWidget(LabelShita, 3, 1);

  auto* files = named(new QGroupBox(u"נתונים התיקים הפנימיים"_s, this), u"FrameTikim"_s);
  auto* filesRow = new QHBoxLayout(files);
  ProgressBar1 = progressBar(u"ProgressBar1"_s, files);
  filesRow->addWidget(label(u"התקדמות"_s, files));
  filesRow->addWidget(ProgressBar1, 1);

  OptionDelta = named(new QRadioButton(u"1= איסוף מתווסף - DELTA"_s, this), u"OptionDelta"_s);
  OptionFull = named(new QRadioButton(u"2= איסוף מלא"_s, this), u"OptionFull"_s);
  OptionDelta->setChecked(true);

  // DELTA: the mail files received in a date range.
  FrameDelta = named(new QGroupBox(u"1) שיטת איסוף מתווסף - DELTA"_s, this), u"FrameDelta"_s);
  auto* deltaGrid = new QGridLayout(FrameDelta);
  DTPicker1 = named(new QDateEdit(FrameDelta), u"DTPicker1"_s);
  DTPicker2 = named(new QDateEdit(FrameDelta), u"DTPicker2"_s);
  for (QDateEdit* picker : {DTPicker1, DTPicker2}) {
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(u"dd/MM/yyyy"_s);
  }
  LabelHakFileFolder = named(new QLabel(FrameDelta), u"LabelHakFileFolder"_s);
  LabelHakFileFolder->setToolTip(u"פתח תיקייה זו"_s);
  LabelHakFileFolder->setCursor(Qt::PointingHandCursor);
  // A QLabel has no clicked signal, so the form watches the label's events and eventFilter turns a
  // mouse release into opening the folder.
  LabelHakFileFolder->installEventFilter(this);
  CmdGetDeltaFiles = named(new QPushButton(u"סנן קבצים"_s, FrameDelta), u"CmdGetDeltaFiles"_s);
  ListDeltaFiles = named(new QListWidget(FrameDelta), u"ListDeltaFiles"_s);
  ListDeltaFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListDeltaFiles->setLayoutDirection(Qt::LeftToRight);
  ProgressBar2 = progressBar(u"ProgressBar2"_s, FrameDelta);
  deltaGrid->addWidget(label(u"לשלוח נתונים החל מתאריך :"_s, FrameDelta), 0, 0);
  deltaGrid->addWidget(DTPicker1, 0, 1);
  deltaGrid->addWidget(label(u"עד תאריך :"_s, FrameDelta), 0, 2);
  deltaGrid->addWidget(DTPicker2, 0, 3);
  deltaGrid->addWidget(label(u" * תאריך תחילת השידור צריך להיות     אחרי תאריך השידור האחרון."_s, FrameDelta), 1, 0,
                       1, 4);
  deltaGrid->addWidget(label(u"תיקיית קבצי הדואר :"_s, FrameDelta), 2, 0);
  deltaGrid->addWidget(LabelHakFileFolder, 2, 1, 1, 2);
  deltaGrid->addWidget(CmdGetDeltaFiles, 2, 3);
  deltaGrid->addWidget(label(u"קבצים בטווח התאריכים"_s, FrameDelta), 3, 0, 1, 4);
  deltaGrid->addWidget(ListDeltaFiles, 4, 0, 1, 4);
  deltaGrid->addWidget(ProgressBar2, 5, 0, 1, 4);

  // Full: mail files chosen by hand.
  FrameFull = named(new QGroupBox(u"2) שיטת איסוף מלא"_s, this), u"FrameFull"_s);
  auto* fullGrid = new QGridLayout(FrameFull);
  Drive1 = named(new QComboBox(FrameFull), u"Drive1"_s);
  for (const QFileInfo& drive : QDir::drives()) Drive1->addItem(drive.absoluteFilePath());
  dirModel_ = new QFileSystemModel(this);
  dirModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  dirModel_->setRootPath(QString());
  Dir1 = named(new QTreeView(FrameFull), u"Dir1"_s);
  Dir1->setModel(dirModel_);
  // Column 0 holds the folder name; the remaining columns are hidden so the tree reads as a plain
  // folder list.
  for (int c = 1; c < dirModel_->columnCount(); ++c) Dir1->hideColumn(c);
  Dir1->setHeaderHidden(true);
  Dir1->setLayoutDirection(Qt::LeftToRight);
  File1 = named(new QListWidget(FrameFull), u"File1"_s);
  File1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  File1->setLayoutDirection(Qt::LeftToRight);
  CmdInsert = named(new QPushButton(u"הוסף >"_s, FrameFull), u"CmdInsert"_s);
  CmdInsertAll = named(new QPushButton(u"הוסף הכל >>"_s, FrameFull), u"CmdInsertAll"_s);
  CmdDel = named(new QPushButton(u"< הוצא"_s, FrameFull), u"CmdDel"_s);
  CmdDellAll = named(new QPushButton(u"<< הוצא הכל"_s, FrameFull), u"CmdDellAll"_s);
  ListComFiles = named(new QListWidget(FrameFull), u"ListComFiles"_s);
  ListComFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListComFiles->setLayoutDirection(Qt::LeftToRight);
  ProgressBar3 = progressBar(u"ProgressBar3"_s, FrameFull);
  ProgressBar4 = progressBar(u"ProgressBar4"_s, FrameFull);
  LabelFileWorking = named(new QLabel(FrameFull), u"LabelFileWorking"_s);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {CmdInsert, CmdInsertAll, CmdDel, CmdDellAll}) buttons->addWidget(b);
  buttons->addStretch();
  fullGrid->addWidget(Drive1, 0, 0);
  fullGrid->addWidget(Dir1, 1, 0);
  fullGrid->addWidget(label(u"קבצים"_s, FrameFull), 0, 1);
  fullGrid->addWidget(File1, 1, 1);
  fullGrid->addLayout(buttons, 1, 2);
  fullGrid->addWidget(label(u"קבצים מוכנים להקמה"_s, FrameFull), 0, 3);
  fullGrid->addWidget(ListComFiles, 1, 3);
  fullGrid->addWidget(label(u"התקדמות בכל הקבצים "_s, FrameFull), 2, 0);
  fullGrid->addWidget(ProgressBar4, 2, 1, 1, 3);
  fullGrid->addWidget(label(u"התקדמות בקובץ "_s, FrameFull), 3, 0);
  fullGrid->addWidget(ProgressBar3, 3, 1, 1, 3);
  fullGrid->addWidget(label(u"שם קובץ :"_s, FrameFull), 4, 0);
  fullGrid->addWidget(LabelFileWorking, 4, 1, 1, 3);

  // Destination and send.
  TextSenToFolder = named(new QLineEdit(this), u"TextSenToFolder"_s);
  TextSenToFolder->setLayoutDirection(Qt::LeftToRight);
  BrowseSendTo = named(new QPushButton(u"עיון"_s, this), u"BrowseSendTo"_s);
  LabelFileToSend = named(new QLabel(this), u"LabelFileToSend"_s);
  LabelFileToSend->setToolTip(u"פתח תיקייה זו"_s);
  LabelFileToSend->setCursor(Qt::PointingHandCursor);
  LabelFileToSend->installEventFilter(this);
  CmdSend = named(new QPushButton(u"שדר נתונים"_s, this), u"CmdSend"_s);
  auto* dest = new QGridLayout;
  dest->addWidget(label(u"תיקיית יעד :"_s, this), 0, 0);
  dest->addWidget(TextSenToFolder, 0, 1);
  dest->addWidget(BrowseSendTo, 0, 2);
  dest->addWidget(label(u"קובץ יעד :"_s, this), 1, 0);
  dest->addWidget(LabelFileToSend, 1, 1, 1, 2);
  dest->addWidget(CmdSend, 0, 3, 2, 1);

  auto* top = new QHBoxLayout;
  top->addWidget(office, 2);
  top->addWidget(last, 1);
  auto* modes = new QHBoxLayout;
  modes->addWidget(label(u"בחר/י את שיטת איסוף הנתונים :"_s, this));
  modes->addWidget(OptionDelta);
  modes->addWidget(OptionFull);
  modes->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(files);
  layout->addLayout(modes);
  layout->addWidget(FrameDelta, 1);
  layout->addWidget(FrameFull, 1);
  layout->addLayout(dest);

  auto* navigation = FieldNavigation::Install(this);
  connect(navigation, &FieldNavigation::lostFocus, this, &FormBankHapoalem::checkBox);
  // The two radio buttons share a parent and so exclude each other: choosing OptionFull unchecks
  // OptionDelta and fires this signal too. One connection covers both directions.
  connect(OptionDelta, &QRadioButton::toggled, this, &FormBankHapoalem::showMode);
  // Changing a date does not refresh the list by itself; this button does. Until it is pressed,
  // deltaFrom_, deltaUntil_ and deltaRow_ go on describing the list on screen.
  connect(CmdGetDeltaFiles, &QPushButton::clicked, this,
          [this] { GetDeltaFiles(LabelHakFileFolder->text(), DTPicker1->date(), DTPicker2->date()); });
  // Connected after the drives were added, so filling the combo box does not trigger a folder
  // listing.
  connect(Drive1, &QComboBox::currentTextChanged, this, [this](const QString& drive) { setFileFolder(drive); });
  // Listens to clicked rather than to a change of the current row: setFileFolder itself moves the
  // tree's current row, and that must not call it again.
  connect(Dir1, &QTreeView::clicked, this,
          [this](const QModelIndex& index) { setFileFolder(dirModel_->filePath(index)); });
  connect(CmdInsert, &QPushButton::clicked, this, &FormBankHapoalem::InsertFile);
  connect(File1, &QListWidget::itemDoubleClicked, this, &FormBankHapoalem::InsertFile);
  connect(CmdInsertAll, &QPushButton::clicked, this, &FormBankHapoalem::CmdInsertAll_Click);
  connect(CmdDel, &QPushButton::clicked, this, &FormBankHapoalem::CmdDel_Click);
  connect(CmdDellAll, &QPushButton::clicked, this, &FormBankHapoalem::CmdDellAll_Click);
  connect(CmdLakoh, &QPushButton::clicked, this, &FormBankHapoalem::CmdLakoh_Click);
  connect(CmdSend, &QPushButton::clicked, this, &FormBankHapoalem::CmdSend_Click);
  connect(BrowseSendTo, &QPushButton::clicked, this, [this] {
    const QString folder = QFileDialog::getExistingDirectory(this, windowTitle(), TextSenToFolder->text());
    if (!folder.isEmpty()) TextSenToFolder->setText(QDir::toNativeSeparators(folder));
  });

  // Loading: both dates the working date, the side database opened and the last send shown,
  // the mail folder of the intake listed.
  const QDate workDate = ctx().login.WorkDate.isValid() ? ctx().login.WorkDate : QDate::currentDate();
  // The dates are set before GetAdvInfo, which takes DTPicker2 as the upper limit when it moves
  // DTPicker1 to the next start.
  DTPicker1->setDate(workDate);
  DTPicker2->setDate(workDate);
  BplMdbPath = bplMdbPath();
  BnkHapFolder = bnkHapFolder();
  // Both steps share one reported action: if opening the database throws, the details are not read
  // and the boxes keep their initial values.
  runReported([this] {
    OpenBplDatabase(BplMdbPath);
    GetAdvInfo();
  });
  const QString mailFolder = QDir(ctx().paths.DataRootPath).filePath(u"Kont/Rcv/Old"_s);
  LabelHakFileFolder->setText(QDir::toNativeSeparators(mailFolder));
  // Comes after GetAdvInfo because the listing is filtered by the lawyer number that GetAdvInfo
  // may have put in TextAdvBnk[1].
  setFileFolder(mailFolder);
  // OptionDelta was checked before its signal was connected, so the frames have to be set once by
  // hand.
  showMode();
  // Runs after GetAdvInfo so that the range uses the start date and the last DELTA's end that were
  // just loaded.
  GetDeltaFiles(mailFolder, DTPicker1->date(), DTPicker2->date());
  resize(900, 760);
}

// Fills the form from the stored details of the last send. It runs at loading and again after a
// send, when it moves the running number and the DELTA start forward. Empty stored values leave
// the matching box as it was, so the initial zeros or an earlier entry stay.
void FormBankHapoalem::GetAdvInfo() {
  // The gvia:: prefix is needed: inside the class the bare name finds this method, not the free
  // function that reads the record.
  const AdvInfo info = gvia::GetAdvInfo(BplMdbPath);
  if (!info.exists) {
    // The office's own lawyer sends; the current lawyer is that of whatever file the office
    // chose last.
    const QString lisence = GetFirstRecordField(ctx().paths.MainMdbPath, u"INFORM"_s, u"Lisence"_s).trimmed();
    // Pads the number to five digits, so "123" becomes "00123". Text that is not a number converts
    // to 0 and shows as "00000".
    if (!lisence.isEmpty()) TextAdvBnk[1]->setText(u"%1"_s.arg(lisence.toInt(), 5, 10, QLatin1Char('0')));
    TextAdvBnk[3]->setText(u"001"_s);
    return;
  }
  // Same padding for the office and lawyer numbers: "42" gives "00042", and text that is not a
  // number gives "00000".
  auto five = [](const QString& v) { return u"%1"_s.arg(v.toInt(), 5, 10, QLatin1Char('0')); };
  if (!info.advMisrad.isEmpty()) TextAdvBnk[0]->setText(five(info.advMisrad));
  if (!info.advNum.isEmpty()) TextAdvBnk[1]->setText(five(info.advNum));
  if (!info.betTokhnaNum.isEmpty()) TextAdvBnk[4]->setText(info.betTokhnaNum);
  if (!info.lakohBank.isEmpty()) {
    LabelLakoh->setText(info.lakohBank);
    LabelLakohName->setText(GetLakohName(info.lakohBank));
    // A client merged away or deleted since the last send is named at once, not at the send.
    if (const QString missing = hapMissingClient(ctx().paths.MainMdbPath, info.lakohBank); !missing.isEmpty())
      LabelLakohName->setText(u"הלקוח אינו קיים עוד - יש לבחור לקוח"_s);
  }
  // The secret is never loaded into the box; the box says whether one is stored.
  TextAdvBnk[2]->clear();
  TextAdvBnk[2]->setPlaceholderText(info.sealedPass.isEmpty() ? QString() : u"שמור"_s);
  // The running number: the last one sent, and the next one proposed.
  const int stored = storedSeduri(info);
  LabelLastFile->setText(number3(stored));
  // With 41 stored, the last file shows "041" and the box proposes "042". At the maximum the
  // proposal stays at the maximum instead of growing a fourth digit; EposSeduri then deals with
  // the restart when the user sends.
  TextAdvBnk[3]->setText(number3(qMin(stored + 1, kMaxSeduri)));
  // Kept for later: GetDeltaFiles uses the pair to continue where the last DELTA stopped, and
  // CmdSend_Click uses the moment to notice a range that reaches back before it.
  lastDeltaUntil_ = info.deltaUntil;
  lastDeltaRow_ = info.deltaRow;
  // The stored date must be eight digits, year first. Anything else, or eight digits that form no
  // real date, leaves the date label and the start date alone.
  if (info.shedurDate.size() == 8) {
    const QDate last = QDate::fromString(info.shedurDate, u"yyyyMMdd"_s);
    if (last.isValid()) {
      // CmdSend_Click parses this label back with the same dd/MM/yyyy pattern, so the two formats
      // have to change together.
      LabelLastSendDate->setText(last.toString(u"dd/MM/yyyy"_s));
      // The next DELTA starts where the last one's mail ended: on that very day, from that moment
      // on (GetDeltaFiles), so the mail of the rest of the day and of any days the last range left
      // out comes too. A send that recorded no such moment is followed from the next day.
      const QDate workDate = DTPicker2->date();
      const QDate start = lastDeltaUntil_.isValid() ? lastDeltaUntil_.date() : last.addDays(1);
      // The start never passes the end date shown in DTPicker2. For example, with no recorded
      // moment, a last send on the 10th and an end date of the 10th, the start would be the 11th,
      // so it is pulled back to the 10th.
      DTPicker1->setDate(start > workDate ? workDate : start);
    }
  }
  if (!info.shedurTime.isEmpty()) {
    // Restores a lost leading zero before the colon goes in: "930" becomes "0930" and shows as
    // "09:30". Characters past the fourth are ignored.
    const QString t = info.shedurTime.rightJustified(4, u'0');
    LabelLastSendTime->setText(t.left(2) + u':' + t.mid(2, 2));
  }
  if (info.shetatIsof == u"1"_s) LabelShita->setText(u"1 = איסוף מתווסף DELTA"_s);
  else if (info.shetatIsof == u"2"_s) LabelShita->setText(u"2 = איסוף מלא"_s);
  if (!info.folderToSend.isEmpty()) TextSenToFolder->setText(info.folderToSend);
}

// Lists the mail of a date range and remembers what that list covers. The free function of the
// same name does the search; this method turns two dates into exact moments, shows the result, and
// keeps the end moment and row for the send request.
void FormBankHapoalem::GetDeltaFiles(const QString& folder, const QDate& from, const QDate& to) {
  // Cleared before the search, so a failed one leaves an empty list rather than the files of an
  // earlier range.
  ListDeltaFiles->clear();
  // The day the last DELTA ended on starts at the moment it ended; any other day at its start.
  // The end date's mail comes whole, up to the present moment.
  deltaFrom_ = lastDeltaUntil_.isValid() && from == lastDeltaUntil_.date() ? lastDeltaUntil_
                                                                           : QDateTime(from, QTime(0, 0));
  // The upper bound is midnight after the end date: an end date of the 10th gives the 11th at
  // 00:00, which takes in the whole 10th.
  HapDeltaRange range{QDir::fromNativeSeparators(folder), mailFolders().rcv, ctx().paths.KontMdbPath, deltaFrom_,
                      QDateTime(to.addDays(1), QTime(0, 0))};
  // Going on from the last DELTA: the mail taken in after the intake row it reached, whatever
  // the clock of the station that took it in.
  if (deltaFrom_ == lastDeltaUntil_ && lastDeltaUntil_.isValid()) range.fromRow = lastDeltaRow_;
  HapDeltaFiles listed;
  if (!runReported([&] { listed = gvia::GetDeltaFiles(range); })) {
    // The end moment and row are reset together, so a later send cannot carry the coverage of a
    // list that is no longer shown.
    deltaUntil_ = QDateTime();
    deltaRow_ = -1;
    return;
  }
  deltaUntil_ = listed.until;
  deltaRow_ = listed.untilRow;
  for (const QString& file : listed.files) ListDeltaFiles->addItem(QDir::toNativeSeparators(file));
  // The send takes the selected rows, so selecting everything makes the whole range the default
  // choice.
  ListDeltaFiles->selectAll();
}

// Lists one folder's mail files in File1. The drive box, the folder tree, loading and a change of
// the lawyer number all come through here, which keeps the tree, the list and fileFolder_ in step.
void FormBankHapoalem::setFileFolder(const QString& folder) {
  // File1 holds bare names, so InsertFile and CmdInsertAll_Click need this folder to build full
  // paths.
  fileFolder_ = folder;
  const QModelIndex index = dirModel_->index(folder);
  // A folder the model cannot find gives an invalid index; the tree then keeps its current row
  // while the listing goes on.
  if (index.isValid()) Dir1->setCurrentIndex(index);
  File1->clear();
  // The mail files of the lawyer: *<lawyer number>*.H*, mail data files only.
  const QString lawyer = TextAdvBnk[1]->text();
  // With lawyer "00123" the pattern is *00123*.H*. It is a loose first pass, since the digits may
  // stand anywhere in the name; parseMailFileName then drops names that are not mail files.
  const QStringList names = QDir(folder).entryList({u"*"_s + lawyer + u"*.H*"_s}, QDir::Files, QDir::Name | QDir::IgnoreCase);
  for (const QString& name : names)
    if (parseMailFileName(name)) File1->addItem(name);
}

// Adds one path to the files to send, refusing one already there. The comparison is on the row's
// text, so callers must pass paths with native separators, as both of them do. The flag chooses
// the message: adding in bulk names the file, since the user did not pick it individually.
void FormBankHapoalem::addToComFiles(const QString& path, bool all) {
  if (!ListComFiles->findItems(path, Qt::MatchExactly).isEmpty()) {
    if (all)
      MsgRtl(u"הקובץ: "_s + path + u" קיים כבר ברשימה ."_s, u"הקמה"_s, msg::Exclamation);
    else
      MsgRtl(u"קובץ כבר קיים!!"_s, u"קליטה"_s, msg::Exclamation);
    return;
  }
  // Giving the list to the constructor appends the item. It is selected at once because
  // selectedEntries passes on selected rows and skips the others.
  auto* item = new QListWidgetItem(path, ListComFiles);
  item->setSelected(true);
}

void FormBankHapoalem::InsertFile() {
  // Each selected name is added separately, so a duplicate brings its own message and the loop
  // goes on with the rest.
  for (int i = 0; i < File1->count(); ++i)
    if (File1->item(i)->isSelected())
      addToComFiles(QDir::toNativeSeparators(QDir(fileFolder_).filePath(File1->item(i)->text())), false);
}

void FormBankHapoalem::CmdInsertAll_Click() {
  for (int i = 0; i < File1->count(); ++i)
    addToComFiles(QDir::toNativeSeparators(QDir(fileFolder_).filePath(File1->item(i)->text())), true);
}

void FormBankHapoalem::CmdDel_Click() {
  // Deleting a QListWidgetItem also takes it out of its list. This removes the current row, not
  // the whole selection, and does nothing when there is no current row.
  if (QListWidgetItem* item = ListComFiles->currentItem()) delete item;
}

void FormBankHapoalem::CmdDellAll_Click() { ListComFiles->clear(); }

// Opens the client picker without waiting for it: show() returns at once, and this method does not
// set LabelLakoh itself.
void FormBankHapoalem::CmdLakoh_Click() {
  FormIndexLakoh* picker = formInstance<FormIndexLakoh>();
  picker->show();
  picker->raise();
  // The picker is told which form asked and which function and table apply. These are set before
  // control returns to the event loop, so they are in place when the user chooses.
  picker->PvsForm = this;
  picker->LakohFunction = u"ReportTikim"_s;
  ctx().pick.LakohTableName = u"LAKOH"_s;
}

void FormBankHapoalem::showMode() {
  FrameDelta->setVisible(OptionDelta->isChecked());
  FrameFull->setVisible(!OptionDelta->isChecked());
}

// Runs when a field loses focus. A widget that is not one of the five boxes falls through the loop
// untouched; one that is gets checked against its pattern in kFormats.
void FormBankHapoalem::checkBox(QWidget* field) {
  for (int i = 0; i < 5; ++i) {
    if (field != TextAdvBnk[i]) continue;
    // An empty secret box keeps the stored secret: it is not turned into zeros.
    if (i == 2 && TextAdvBnk[i]->text().isEmpty()) return;
    CheckNumberField(TextAdvBnk[i], QString::fromLatin1(kFormats[i]));
    // The lawyer number is part of the File1 filter, so the folder is listed again with the
    // checked value.
    if (i == 1) setFileFolder(fileFolder_);
  }
}

void FormBankHapoalem::showEvent(QShowEvent* event) {
  // At the top of the main window, centred across it.
  if (!placed_) {
    // Positions the form at its first showing; later showings leave it where the user moved it.
    placed_ = true;
    placeAtTopOfMainWindow(this);
  }
  QWidget::showEvent(event);
}

// Handles clicks on the two folder labels. Returning true ends the event here; everything else
// goes on to QWidget.
bool FormBankHapoalem::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == LabelHakFileFolder) {
      OpenFolderInExplorer(QDir::fromNativeSeparators(LabelHakFileFolder->text()));
      return true;
    }
    if (watched == LabelFileToSend && !LabelFileToSend->text().isEmpty() &&
        QFileInfo::exists(QDir::fromNativeSeparators(LabelFileToSend->text()))) {
      // The label holds a file's path, so its containing folder is opened. With no file made yet,
      // or one that has since gone, the click is passed on instead.
      OpenFolderInExplorer(QFileInfo(QDir::fromNativeSeparators(LabelFileToSend->text())).absolutePath());
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Settles the running number before a send. It reads the stored number afresh instead of trusting
// the boxes: below the maximum it returns true without asking, and at the maximum the user must
// agree to a restart. Declining, or an error while reading or restarting, returns false.
bool FormBankHapoalem::EposSeduri() {
  AdvInfo info;
  try {
    info = gvia::GetAdvInfo(BplMdbPath);
  } catch (const GviaError& e) {
    ReportError(e);
    return false;
  }
  if (storedSeduri(info) < kMaxSeduri) return true;
  const int answer = MsgBox(
      u"מס' הקובץ לשליחה הגיע ל- 999 וזה המספר המקסימלי לשליחה! האם ברצונך לאפס מס' רץ שיתחיל מ- 001 ?\r"
      "(הקבצים שנשלחו בעבר יועברו לתיקיית משנה ב-BNK_HAP ויישמרו, וכך גם יומן השידורים)."_s,
      msg::YesNo | msg::Question | msg::Rtl, u"מס' רץ מקסימלי"_s);
  if (answer != MsgYes) {
    MsgBox(u"מס' הקבצים חייב להתחיל מ- 001 ! יש לאפס מס' קבצים."_s);
    return false;
  }
  try {
    RestartSeduri(BplMdbPath, BnkHapFolder, QDateTime::currentDateTime());
  } catch (const GviaError& e) {
    ReportError(e);
    return false;
  }
  // Both displays follow the restart. CmdSend_Click takes the number from this box, so the send
  // about to start uses 001.
  TextAdvBnk[3]->setText(u"001"_s);
  LabelLastFile->setText(u"000"_s);
  return true;
}

// Returns the selected rows in list order, converted back from the native separators used for
// display.
QStringList FormBankHapoalem::selectedEntries(QListWidget* list) const {
  QStringList paths;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) paths << QDir::fromNativeSeparators(list->item(i)->text());
  return paths;
}

// Checks, asks, builds the request, sends and reports. Each refusal returns before
// SendBankHapoalem is called. The number comes first, so a restart agreed to there stays in force
// even if the user stops at a later question.
void FormBankHapoalem::CmdSend_Click() {
  if (!EposSeduri()) return;
  // The initial "000000" and text that is not a number both convert to 0, so either counts as no
  // client chosen.
  if (LabelLakoh->text().trimmed().toLongLong() == 0) {
    MsgRtl(u"עוד לא קבעתם לקוח של הבנק!"_s, u"חסר לקוח"_s, msg::Exclamation);
    CmdLakoh->setFocus();
    return;
  }
  const bool delta = OptionDelta->isChecked();
  const QString noMail =
      u"אין קבצי דואר מוכנים לשליחה מהתקשורת!\rהאם ברצונך לשרד רק נתונים מהתיקים הפנימיים בלבד?"_s;
  // The mode decides which list feeds the send; the other list is ignored even if it has rows.
  QListWidget* list = delta ? ListDeltaFiles : ListComFiles;
  if (list->count() == 0 &&
      MsgBox(noMail, msg::YesNo | msg::Question | msg::Rtl, u"אין קבצים לשידור"_s) != MsgYes)
    return;
  if (delta) {
    // A list that starts before what the last DELTA covered sends some mail again.
    const QDate last = QDate::fromString(LabelLastSendDate->text(), u"dd/MM/yyyy"_s);
    // With a recorded moment the comparison is exact: if the last DELTA ended on the 10th at
    // 14:00, a list from the 10th starts at that moment and raises no question, while one from the
    // 9th does. Without it whole days are compared, so a start on the last send's own day already
    // asks.
    const bool again = lastDeltaUntil_.isValid() ? deltaFrom_ < lastDeltaUntil_
                                                 : last.isValid() && DTPicker1->date() <= last;
    if (again &&
        MsgBox(u"התאריך התחילתי לשידור הקבצים קטן או שווה לתאריך אחרון ששודרו קבצים לבנק!\r"
               "האם ברצונך להמשיך בשידור בכל זאת?"_s,
               msg::YesNo | msg::Question | msg::Rtl, u"תאריך שידור"_s) != MsgYes)
      return;
  }

  HapSendRequest r;
  r.mainPath = ctx().paths.MainMdbPath;
  r.bplPath = BplMdbPath;
  r.archiveFolder = BnkHapFolder;
  // The boxes are passed in the order office, lawyer, secret, software code. Box 3, the running
  // number, is left out here and goes in seduri.
  r.sender = {TextAdvBnk[0]->text(), TextAdvBnk[1]->text(), TextAdvBnk[2]->text(), TextAdvBnk[4]->text()};
  r.seduri = TextAdvBnk[3]->text();
  r.lakohNum = LabelLakoh->text().trimmed();
  r.delta = delta;
  r.rangeEnd = DTPicker2->date();
  // These describe the list as it was last built by GetDeltaFiles, not the dates now standing in
  // the pickers.
  r.deltaUntil = deltaUntil_;
  r.deltaRow = deltaRow_;
  r.mailFiles = selectedEntries(list);
  r.destFolder = QDir::fromNativeSeparators(TextSenToFolder->text().trimmed());
  r.workDate = ctx().login.WorkDate.isValid() ? ctx().login.WorkDate : QDate::currentDate();
  r.now = QDateTime::currentDateTime();
  r.switches = RevaluationSwitches::FromContext();
  // The bar is visible while done is below total, so the last step hides it, and a total of 0
  // never shows it.
  r.fileProgress = [this](int done, int total) {
    ProgressBar1->setMaximum(total);
    ProgressBar1->setValue(done);
    ProgressBar1->setVisible(done < total);
  };
  QProgressBar* mailBar = delta ? ProgressBar2 : ProgressBar4;
  // The pointer is captured by value because it is a local variable; the bar itself belongs to its
  // frame.
  r.mailProgress = [mailBar](int done, int total) {
    mailBar->setMaximum(total);
    mailBar->setValue(done);
    mailBar->setVisible(done < total);
  };
  r.mailFileShown = [this](const QString& path) { LabelFileWorking->setText(QDir::toNativeSeparators(path)); };

  try {
    // The stored details are read again here so the request is checked against the record as it
    // stands now. Any text returned by hapSendProblem is shown and ends the attempt before a file
    // is made.
    const AdvInfo stored = gvia::GetAdvInfo(BplMdbPath);
    if (const QString problem = hapSendProblem(r, stored); !problem.isEmpty()) {
      MsgBox(problem);
      return;
    }
    r.rates = RateBook::Current();
    const HapSendResult result = SendBankHapoalem(r, SecretStore::OfOffice());
    LabelFileToSend->setText(QDir::toNativeSeparators(result.archivePath));
    LabelFileWorking->clear();
    // Emptying both lists keeps a second click from sending the same mail files again.
    ListDeltaFiles->clear();
    ListComFiles->clear();
    // Files left out for what the data file cannot carry make the send no plain success: the one
    // message says the file was made without them, and names them.
    if (result.refused.isEmpty())
      MsgBox(u"הכנת קובץ הנתונים הסתיימה בהצלחה!"_s);
    else
      MsgRtl(
          u"קובץ הנתונים הוכן בלי התיקים הבאים, כי יש בהם מה שקובץ הנתונים אינו יכול לשאת; יש לתקן "
          u"אותם ולשלוח שוב:\n"_s +
              FirstLines(result.refused, 30, u"ועוד %1 תיקים."_s),
          u"תיקים שלא נשלחו"_s, msg::Exclamation);
    if (!result.leftOut.isEmpty())
      MsgRtl(u"התיקים הבאים של הלקוח לא נשלחו לבנק, כי סוג התיק שלהם אינו מסוגי התיקים שהבנק מקבל:\n"_s +
                 FirstLines(result.leftOut, 30, u"ועוד %1 תיקים."_s),
             u"תיקים שלא נשלחו"_s, msg::Exclamation);
    if (!result.revaluationWarnings.isEmpty())
      MsgRtl(FirstLines(result.revaluationWarnings, 30, u"ועוד %1 אזהרות."_s), u"מדדים שגויים"_s,
             msg::Exclamation);
    // Reloads the stored details, which brings up the next running number, the new last-send data
    // and the start of the next DELTA, and empties the secret box.
    GetAdvInfo();
  } catch (const GviaError& e) {
    // An error can arrive halfway, before the callbacks reach the total that hides the bars, so
    // they are hidden here.
    ProgressBar1->setVisible(false);
    mailBar->setVisible(false);
    LabelFileWorking->clear();
    MsgRtl(e.description(), u"שידור לבנק"_s, msg::Critical);
  }
}

}  // namespace gvia
