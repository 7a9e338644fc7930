/*
 * Runs the window in which the creditors or the debtors of files are listed, searched, marked,
 * archived, printed and chosen, with debtors_ selecting the variant. The constructor builds the
 * widgets and loads no list; setKey then stores the key, and LoadTikim turns it into query_ and
 * fills the grid through showList. Marking and archiving rerun that stored query_ rather than
 * building a new one, so the order stays while the rows are read afresh. What differs between the
 * two lists in queries, marks and printed rows is left to virtual methods, and a choice is routed
 * by the name of the window that opened the list.
 */
#include "comm/files/ui/KontPartyIndex.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "comm/files/CurrentKontFile.h"
#include "comm/files/KontIndexReports.h"
#include "comm/files/ui/FormPickTik.h"
#include "comm/mail/MailEvents.h"
#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/input/NumberText.h"
#include "core/results/SharedLookups.h"
#include "core/text/TextHelpers.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "core/ui/WindowRegistry.h"

namespace gvia {

using namespace Qt::StringLiterals;

// Builds from top to bottom, and the order matters: the label and combo box of the key row are
// null until buildKeyRow has run, and GridCaption is set right after buildGrid. The pure virtual
// listQuery cannot be reached from a base constructor, so no list is loaded here and key_ stays -1
// until setKey is called on the finished object.
KontPartyIndex::KontPartyIndex(const Kind& kind, QWidget* parent) : KontIndexBase(parent), debtors_(kind.debtors) {
  setObjectName(kind.objectName);
  setWindowTitle(kind.caption);

  ToolbarIndex = new QToolBar(this);
  ToolbarIndex->setObjectName(u"ToolbarIndex"_s);
  connect(tool(ToolbarIndex, u"בחר"_s, u"Choose"_s), &QAction::triggered, this, [this] { Choose(); });
  QAction* printButton = nullptr;
  QMenu* printMenu = toolWithMenu(ToolbarIndex, u"הדפס"_s, u"Print"_s, &printButton);
  // The debtors' button prints every debtor; the creditors' only opens its menu.
  if (debtors_) connect(printButton, &QAction::triggered, this, [this] { print(PartyPrint::All); });
  const struct {
    const char16_t* caption;
    const char16_t* tag;
    PartyPrint what;
  } items[] = {{u"הכל", u"PrintAll", PartyPrint::All},
               {u"מסומנים", u"PrintMark", PartyPrint::Marked},
               {u"שדה חיפוש", u"PrintFind", PartyPrint::Search}};
  for (const auto& item : items) {
    QAction* a = printMenu->addAction(QString::fromUtf16(item.caption));
    a->setObjectName(QString::fromUtf16(item.tag));
    // Copied to a local and captured by value, because the action fires long after the loop and
    // its items array are gone.
    const PartyPrint what = item.what;
    connect(a, &QAction::triggered, this, [this, what] { print(what); });
  }
  QAction* archive = tool(ToolbarIndex, u"לארכיב"_s, u"ToArchive"_s);
  archive->setToolTip(u"העברת תיק לארכיב(כדי לכנס אח\"כ לתיק זה יש כנס ל'תיקים בארכיב')"_s);
  connect(archive, &QAction::triggered, this, &KontPartyIndex::archiveCurrent);
  connect(tool(ToolbarIndex, u"סיום"_s, u"End"_s), &QAction::triggered, this, &QWidget::close);
  mainLayout()->addWidget(ToolbarIndex);

  buildKeyRow(kind.keys);
  LabelFind->setText(u"חפש/מיין לפי"_s);
  // The index of a panel is the key that shows it. Slot 4 stays null because key 4 borrows this
  // number panel, and slot 5 is filled for the debtors alone.
  MyFrame[0] = numberPanel(u"MyFrame(0)"_s, QString(), u"תיק הוצל\"פ :"_s);

  MyFrame[1] = panel(u"MyFrame(1)"_s, u"שם"_s);
  MyFrame[1]->layout()->addWidget(new QLabel(u"משפחה :"_s, MyFrame[1]));
  TextLName = new QLineEdit(MyFrame[1]);
  TextLName->setObjectName(u"TextLName"_s);
  MyFrame[1]->layout()->addWidget(TextLName);
  MyFrame[1]->layout()->addWidget(new QLabel(u"פרטי :"_s, MyFrame[1]));
  TextFName = new QLineEdit(MyFrame[1]);
  TextFName->setObjectName(u"TextFName"_s);
  MyFrame[1]->layout()->addWidget(TextFName);

  MyFrame[2] = panel(u"MyFrame(2)"_s, u"ת.ז."_s);
  MyFrame[2]->layout()->addWidget(new QLabel(u"ת.ז. :"_s, MyFrame[2]));
  MyMaskEdBox[9] = new MaskEdBox(MyFrame[2]);
  MyMaskEdBox[9]->setObjectName(u"MyMaskEdBox(9)"_s);
  MyMaskEdBox[9]->setMask(u"#########"_s);
  MyMaskEdBox[9]->setLayoutDirection(Qt::LeftToRight);
  MyFrame[2]->layout()->addWidget(MyMaskEdBox[9]);

  MyFrame[3] = panel(u"MyFrame(3)"_s, u"עיר/ישוב"_s);
  MyFrame[3]->layout()->addWidget(new QLabel(u"שם עיר/ישוב :"_s, MyFrame[3]));
  ComboCity = new QComboBox(MyFrame[3]);
  ComboCity->setObjectName(u"ComboCity"_s);
  ComboCity->setEditable(true);
  MyFrame[3]->layout()->addWidget(ComboCity);
  // The editable combo box and its inner line edit are separate widgets, so both are listed.
  searchOnEnter_ << TextFName << MyMaskEdBox[9] << ComboCity << ComboCity->lineEdit();

  if (debtors_) {
    MyFrame[5] = panel(u"MyFrame(5)"_s, u"מספר רשיון לעו\"ד מייצג החייב"_s);
    MyFrame[5]->layout()->addWidget(new QLabel(u"מספר רשיון :"_s, MyFrame[5]));
    TextOdNum = new QLineEdit(u"00000"_s, MyFrame[5]);
    TextOdNum->setObjectName(u"TextOdNum"_s);
    TextOdNum->setLayoutDirection(Qt::LeftToRight);
    MyFrame[5]->layout()->addWidget(TextOdNum);
    searchOnEnter_ << TextOdNum;
  }

  buildGrid(kind.grid, kind.columns, true);
  GridCaption->setText(kind.caption);

  auto* details = new QGroupBox(this);
  details->setObjectName(u"FrameDetails"_s);
  auto* grid = new QGridLayout(details);
  // Puts the caption at col and the value label at col + 1, so columns 0 and 2 give two pairs side
  // by side in one row. An empty caption leaves its cell free, and the value keeps its column.
  const auto detail = [&](int row, int col, const QString& caption, const QString& name) {
    if (!caption.isEmpty()) grid->addWidget(new QLabel(caption, details), row, col);
    auto* label = new QLabel(details);
    label->setObjectName(name);
    grid->addWidget(label, row, col + 1);
    return label;
  };
  LabelSogTik = detail(0, 0, u"סוג תיק :"_s, u"LabelSogTik"_s);
  LabelStatus = detail(0, 2, u"מצב :"_s, u"LabelStatus"_s);
  LabelParty = detail(1, 0, kind.otherParty, kind.otherPartyLabel);
  LabelClose_DT = detail(1, 2, u"ת. סגירה :"_s, u"LabelClose_DT"_s);
  LabelGniza_DT = detail(2, 2, u"ת. גניזה :"_s, u"LabelGniza_DT"_s);
  if (debtors_) {
    grid->addWidget(new QLabel(u"הערות :"_s, details), 3, 0);
    TextRem = new QPlainTextEdit(details);
    TextRem->setObjectName(u"TextRem"_s);
    TextRem->setReadOnly(true);
    // Room for about three lines of text, with 12 pixels over.
    TextRem->setMaximumHeight(fontMetrics().height() * 3 + 12);
    grid->addWidget(TextRem, 3, 1, 1, 3);
  } else {
    auto* adv = new QGroupBox(u"עו\"ד מייצג"_s, details);
    auto* advLayout = new QVBoxLayout(adv);
    LabelAdv = new QLabel(adv);
    LabelAdv->setObjectName(u"LabelAdv"_s);
    LabelAdvRep = new QLabel(adv);
    LabelAdvRep->setObjectName(u"LabelAdvRep"_s);
    advLayout->addWidget(LabelAdv);
    advLayout->addWidget(LabelAdvRep);
    grid->addWidget(adv, 3, 0, 1, 4);
  }
  mainLayout()->addWidget(details);

  // The activated signal comes from a user's choice and not from setCurrentIndex, so setKey can
  // set the combo box itself without being called again.
  connect(ComboFind, &QComboBox::activated, this, &KontPartyIndex::setKey);
  runReported([this] {
    const Recordset cities = OpenQuery(ctx().paths.MainMdbPath, u"SELECT CITY FROM CITY ORDER BY CITY"_s);
    for (const QVariantList& row : cities.rows()) ComboCity->addItem(row.at(0).toString());
  });
  // Set after the towns are loaded: the first item added to an empty combo box becomes the current
  // one, and its text would replace this prompt.
  ComboCity->setEditText(u"בחר מתוך רשימה"_s);
}

QString KontPartyIndex::countCaption() const {
  return debtors_ ? u"אינדקס חייבים : "_s + QString::number(rowCount()) : windowTitle();
}

// Keeps the query in query_, because markAll and reopenAt open the same list again from it.
void KontPartyIndex::LoadTikim() {
  query_ = listQuery(key_);
  showList(OpenKontList(query_));
}

// Accepts -1 up to the last entry of ComboFind and ignores anything else. With -1 the combo box
// shows no choice and the list is still loaded, but the panels and the focus are left as they
// were.
void KontPartyIndex::setKey(int key) {
  if (key < -1 || key >= ComboFind->count()) return;
  key_ = key;
  ComboFind->setCurrentIndex(key);
  runReported([this] { LoadTikim(); });
  if (key < 0) return;
  // Key 4 uses the number panel of key 0; the debtors' lawyer (5) has a panel of its own.
  const int shown = key == 4 ? 0 : key;
  for (int i = 0; i < 6; ++i)
    if (MyFrame[i]) MyFrame[i]->setVisible(i == shown);
  // The last branch takes TextOdNum, which is null for creditors. The creditors' key list must
  // therefore hold at most five entries, so that the range check above turns key 5 away.
  QWidget* first = shown == 0   ? static_cast<QWidget*>(MyMaskEdBox[4])
                   : shown == 1 ? static_cast<QWidget*>(TextLName)
                   : shown == 2 ? static_cast<QWidget*>(MyMaskEdBox[9])
                   : shown == 3 ? static_cast<QWidget*>(ComboCity)
                                : static_cast<QWidget*>(TextOdNum);
  first->setFocus(Qt::OtherFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(first)) SelectAllText(edit);
}

// Searches by the boxes of the current key alone; text left in another panel has no effect. The
// grid's rows stay the same, and a search that finds nothing leaves the current row where it was.
void KontPartyIndex::FindTik() {
  if (rowCount() == 0) return;
  const QString file = u"NUM_TIK"_s;
  switch (key_) {
    case 0:
      positionAt({{file, typedTikNum()}});
      break;
    case 1: {
      // An empty first-name box asks nothing of the first name (a company has none).
      QList<SearchCondition> name{{u"L_NAME"_s, TextLName->text()}};
      if (!TextFName->text().isEmpty()) name.append({u"F_NAME"_s, TextFName->text()});
      positionAt(name);
      break;
    }
    case 2:
      positionAt({{u"ID"_s, MyMaskEdBox[9]->boxText().trimmed(), SearchCondition::Identity}});
      break;
    case 3:
      positionAt({{u"ISHUV"_s, ComboCity->currentText()}});
      break;
    case 4:
      // Sorted by office and year, the list has no search of its own.
      if (!debtors_) {
        Grid->setFocus(Qt::OtherFocusReason);
        break;
      }
      // Office, then year, then serial, as the list is sorted, so a typed number finds its file.
      positionAt({{file, typedTikNum(), SearchCondition::OfficeYearAtOrAfter}});
      break;
    case 5: {
      // A readable number is first rewritten in its five-digit form, so the box shows what is
      // searched. Unreadable text is searched as typed, without a message; the message belongs to
      // boxLeft.
      if (const std::optional<QString> od = readCode(TextOdNum->text(), 5)) TextOdNum->setText(*od);
      positionAt({{u"OD_NUM"_s, TextOdNum->text(), SearchCondition::Equal}});
      break;
    }
    default:
      break;
  }
}

// For creditors TextOdNum is null, so their boxes go on to the base class, which handles the file
// number and its check digit.
void KontPartyIndex::boxLeft(QWidget* box) {
  if (box != TextOdNum) {
    KontIndexBase::boxLeft(box);
    return;
  }
  // The lawyer's number: up to five digits, written with five; anything else ("12.7", "1e3") is
  // refused with the focus back in the box.
  const std::optional<QString> od = readCode(TextOdNum->text(), 5);
  // Written on both outcomes, so a valid number also clears the flag left by an earlier bad one.
  ctx().input.BadSchom = !od;
  if (!od) {
    MsgRtl(u"מספר עו\"ד לא חוקי ! הכנס מספר בן עד חמש ספרות."_s, u"מספר עו\"ד"_s, msg::Critical);
    FocusBackSelected(TextOdNum);
    return;
  }
  TextOdNum->setText(*od);
}

// A file can have several parties, so the file number identifies a party only together with NUM.
PartyKey KontPartyIndex::currentParty() const { return {currentText(u"NUM_TIK"_s), currentText(u"NUM"_s)}; }

// A file that is not in the loaded list leaves the grid on its present row.
void KontPartyIndex::goToFile(const QString& tikNum) {
  if (const std::optional<int> row = FindFirstRow(list_, {{u"NUM_TIK"_s, tikNum, SearchCondition::Equal}}))
    Grid->setCurrentIndex(model_->index(*row, 0));
}

// Makes the row's file current first, then takes one of three roads: the main window or no opener,
// the card, or any other opener, which is left to the subclass. The false given to chooseFile
// turns off the base's own routing to the picker, since chooseFromMain opens it here.
void KontPartyIndex::Choose() {
  if (rowCount() == 0) return;
  const QString tikNum = currentText(u"NUM_TIK"_s);
  const QString opener = chooseFile(tikNum, false);
  // An opener that has closed meanwhile (the attachment window) leaves the main window's road.
  if (opener.isEmpty() || opener == QStringView(kMainWindowName)) {
    chooseFromMain(tikNum);
  } else if (opener == u"FormTQuery2"_s) {
    // The card switches to the file and comes back to this list.
    if (WindowRegistry::has(u"FormTQuery2"_s)) WindowRegistry::open(u"FormTQuery2"_s, WindowRequest{this, {}, tikNum});
    if (!debtors_) hide();
  } else {
    chooseForOther(opener, tikNum);
  }
}

// Takes the file's kind from the current file, so chooseFile must have run before it, as it does
// in Choose.
void KontPartyIndex::chooseFromMain(const QString& tikNum) {
  FormPickTik::ShowFile(tikNum, currentKontFile().CurTikHozlpK);
}

// Clears the labels before reading, so an empty list or a file that is not found shows blanks
// instead of the previous file's details. The party shown is the opposite side: the main creditor
// in the debtors' list, the main debtor in the creditors'.
void KontPartyIndex::fillDetails() {
  for (QLabel* l : {LabelSogTik, LabelStatus, LabelClose_DT, LabelGniza_DT, LabelParty}) l->clear();
  if (TextRem) TextRem->clear();
  if (rowCount() > 0) {
    const KontTikDetails d = ReadKontTikDetails(currentText(u"NUM_TIK"_s));
    if (d.found) {
      LabelSogTik->setText(d.kind);
      LabelStatus->setText(d.status);
      LabelClose_DT->setText(d.closeDate);
      LabelGniza_DT->setText(d.gnizaDate);
      LabelParty->setText(debtors_ ? d.mainZoci : d.mainHaiav);
      if (TextRem) TextRem->setPlainText(d.remark);
    }
  }
  if (LabelAdv) {
    LabelAdv->setText(OfficeRepresentsLine());
    Recordset row = list_;
    // Moves the position of a local copy, leaving list_ as it was. For an empty list currentRow()
    // is -1, so 0 is passed instead.
    row.moveTo(rowCount() > 0 ? currentRow() : 0);
    LabelAdvRep->setText(GetTZociHiavText(ctx().office.KontOdNum, row));
  }
  GridCaption->setText(countCaption());
}

void KontPartyIndex::stepPast(const PartyKey& party) {
  reloadAndStepPast({{u"NUM_TIK"_s, party.tikNum, SearchCondition::Equal}, {u"NUM"_s, party.num, SearchCondition::Equal}});
  Grid->setFocus(Qt::OtherFocusReason);
}

// The party is read before the toggle, because the reload in stepPast needs its key to find the
// row again. If the toggle throws, the step is skipped and the grid stays put. F9 counts as
// handled either way.
bool KontPartyIndex::gridKey(QKeyEvent* key) {
  if (key->key() != Qt::Key_F9) return false;
  const PartyKey party = currentParty();
  runReported([&] {
    toggleSelection(party);
    stepPast(party);
  });
  return true;
}

// Returns the parties whose marks may change. If 2 of 5 parties keep their files, Yes returns all
// 5 and any other answer returns the other 3; when none does, the 5 come back without a question.
QList<PartyKey> KontPartyIndex::keepingMarksAsked(const QString& table, const QList<PartyKey>& parties) {
  const QList<PartyKey> keeping = PartiesKeepingFiles(table, parties);
  if (keeping.isEmpty()) return parties;
  QStringList files;
  for (const PartyKey& p : keeping) files << formatTikHozlp(p.tikNum);
  const QString party = table == u"HAIAV"_s ? u"החייב הראשון"_s : u"הזוכה הראשון"_s;
  // The second button, No, is the default, so pressing Enter by habit keeps the marks. At most ten
  // files are named, and a closing line gives the number of the rest.
  const int answer = MsgBox(
      u"הסימון X של %1 בתיקים הבאים הוא ששומר אותם כתיקי המשרד ברשימת מספרי הזהות:\n%2\n"
      "בלי הסימון, קליטת הדואר הבאה תסמן אותם Z והם ייצאו מכל אינדקס, דוח ורשימת העברה.\n"
      "להסיר את הסימון גם מהם?"_s.arg(party, FirstLines(files, 10, u"ועוד %1 תיקים."_s)),
      msg::YesNo | msg::Question | msg::DefaultButton2 | msg::Rtl, u"סימון תיקי המשרד"_s);
  if (answer == MsgYes) return parties;
  QList<PartyKey> rest;
  for (const PartyKey& p : parties) {
    // Both file and party number are compared; by file alone, the other parties of the same file
    // would be left out too.
    const bool kept = std::any_of(keeping.cbegin(), keeping.cend(),
                                  [&](const PartyKey& k) { return k.tikNum == p.tikNum && k.num == p.num; });
    if (!kept) rest << p;
  }
  return rest;
}

// Works from the rows already loaded, so parties outside the present list are not touched. It does
// not refresh the grid; markAll does that.
void KontPartyIndex::CheckAllRecs(bool mark) {
  QList<PartyKey> parties;
  const int file = list_.fieldIndex(u"NUM_TIK"_s), num = list_.fieldIndex(u"NUM"_s);
  for (const QVariantList& row : list_.rows()) parties.append({row.at(file).toString(), row.at(num).toString()});
  setSelection(parties, mark);
}

void KontPartyIndex::markAll(bool mark) {
  CheckAllRecs(mark);
  // currentRow() is evaluated before showList replaces the rows, so the grid returns to the same
  // position.
  showList(OpenKontList(query_), currentRow());
}

// Takes a position and not a party, so it also works when the party's row has gone. showList
// clamps a position past the end.
void KontPartyIndex::reopenAt(int position) { showList(OpenKontList(query_), position); }

void KontPartyIndex::archiveCurrent() {
  if (rowCount() == 0 || !askArchive()) return;
  // Remembered before the archive. If the archived file leaves the list, the same position holds
  // the row that followed it; in a list of 8 rows, position 7 is clamped to 6 once a single row is
  // gone.
  const int position = currentRow();
  const QString tikNum = currentText(u"NUM_TIK"_s);
  runReported([&] {
    ArchiveTik(tikNum);
    reopenAt(position);
  });
}

// Collects every search box whatever the current key is, and printRows decides which of them count
// for the kind of print asked. For creditors the lawyer's number keeps its default, as they have
// no such box.
void KontPartyIndex::print(PartyPrint what) {
  PartySearch search;
  search.tikNum = typedTikNum();
  search.lName = TextLName->text();
  search.fName = TextFName->text();
  search.id = MyMaskEdBox[9]->boxText().trimmed();
  search.city = ComboCity->currentText();
  if (TextOdNum) {
    const std::optional<QString> od = readCode(TextOdNum->text(), 5);
    search.odNum = od.value_or(TextOdNum->text());
  }
  runReported([&] {
    showReport(debtors_ ? report::DataReportTHiavim() : report::DataReportTZocim(), printRows(what, search));
  });
}

}  // namespace gvia
