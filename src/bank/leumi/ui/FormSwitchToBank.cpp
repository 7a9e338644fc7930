/*
 * Lists the files that can be converted to bank files, lets the user mark them and converts the
 * marked ones in one run. FillTikimList reads the candidates into the tree, and the check box in
 * column 0 is the only record of what is marked: the two bulk boxes set it, showMarkedCount counts
 * it and Command1_Click gathers the file numbers from it. ConvertFilesToBank does the conversion,
 * calling back for progress and for consent when a balance would change. The list is read again
 * after a run, whether it ended well or not, which clears the marks.
 */
#include "bank/leumi/ui/FormSwitchToBank.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "bank/leumi/SwitchToBank.h"
#include "core/context/AppContext.h"
#include "core/input/CodeLookup.h"
#include "core/report/Report.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReportError.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {
// Zero-based positions in the header labels set by the constructor. Moving a column there means
// changing these too, since the conversion takes its file numbers from the cell text.
constexpr int kTikNumColumn = 6;
constexpr int kMaftehColumn = 7;

// Groups ten characters as 2-5-2-1: "1234567890" becomes "12-34567-89-0". Text of another length
// is returned unchanged, and the characters are not checked to be digits.
QString formatHozlp(const QString& digits) {
  if (digits.size() != 10) return digits;
  return digits.left(2) + u'-' + digits.mid(2, 5) + u'-' + digits.mid(7, 2) + u'-' + digits.mid(9);
}
}  // namespace

FormSwitchToBank::FormSwitchToBank(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormSwitchToBank"_s);
  setWindowTitle(u"המרת תיקים לסוג תיק בנק"_s);
  auto* layout = new QVBoxLayout(this);
  auto* label1 = new QLabel(u"המרת תיקים לתיקי הבנק לסוג 77"_s, this);
  label1->setObjectName(u"Label1"_s);
  label1->setStyleSheet(u"color: red"_s);
  layout->addWidget(label1);
  ListViewTikim = new QTreeWidget(this);
  ListViewTikim->setObjectName(u"ListViewTikim"_s);
  ListViewTikim->setRootIsDecorated(false);
  ListViewTikim->setHeaderLabels({u"סמן"_s, u"חייב עיקרי - 01"_s, u"זוכה עיקרי - 01"_s, u"תיק"_s, u"סוג"_s,
                                  u"תיק הוצל\"פ"_s, u"מס' פנימי"_s, u"מילת מפתח"_s});
  // One width per header label. For columns 4 to 7 they also serve as the minimum that
  // fitNumberColumns keeps.
  const int widths[] = {40, 133, 133, 100, 27, 100, 67, 96};  // twips / 15
  for (int i = 0; i < 8; ++i) ListViewTikim->setColumnWidth(i, widths[i]);
  layout->addWidget(ListViewTikim);

  auto* grid = new QGridLayout;
  LabelTikimCount = new QLabel(u"0"_s, this);
  LabelTikimCount->setObjectName(u"LabelTikimCount"_s);
  LabelMisomanin = new QLabel(u"0"_s, this);
  LabelMisomanin->setObjectName(u"LabelMisomanin"_s);
  for (QLabel* l : {LabelTikimCount, LabelMisomanin}) l->setStyleSheet(u"color: red"_s);
  CheckIfMafteh = new QCheckBox(u"סמן/בטל עם מילת מפתח קיים"_s, this);
  CheckIfMafteh->setObjectName(u"CheckIfMafteh"_s);
  CheckMarkAll = new QCheckBox(u"סמן/בטל הכל"_s, this);
  CheckMarkAll->setObjectName(u"CheckMarkAll"_s);
  Command1 = new QPushButton(u"התחל המרה"_s, this);
  Command1->setObjectName(u"Command1"_s);
  Command2 = new QPushButton(u"יציאה"_s, this);
  Command2->setObjectName(u"Command2"_s);
  for (QPushButton* b : {Command1, Command2}) b->setAutoDefault(false);
  grid->addWidget(new QLabel(u"סה\"כ תיקים להמרה :"_s, this), 0, 0);
  grid->addWidget(LabelTikimCount, 0, 1);
  grid->addWidget(new QLabel(u"סה\"כ תיקים מסומנים :"_s, this), 1, 0);
  grid->addWidget(LabelMisomanin, 1, 1);
  grid->addWidget(CheckIfMafteh, 2, 0);
  grid->addWidget(CheckMarkAll, 2, 1);
  grid->addWidget(Command1, 3, 0);
  grid->addWidget(Command2, 3, 1);
  layout->addLayout(grid);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(u"ProgressBar1"_s);
  ProgressBar1->hide();
  layout->addWidget(ProgressBar1);

  // The count follows every mark, one row ticked by hand as much as a whole list by a box.
  connect(ListViewTikim, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int column) {
    // The marks live in column 0; a change in another column cannot alter the count.
    if (column == 0) showMarkedCount();
  });
  // The clicked signal answers the user's own click, so setting either box from code would not
  // mark or clear the list.
  connect(CheckMarkAll, &QCheckBox::clicked, this, &FormSwitchToBank::CheckMarkAll_Click);
  connect(CheckIfMafteh, &QCheckBox::clicked, this, &FormSwitchToBank::CheckIfMafteh_Click);
  connect(Command1, &QPushButton::clicked, this, &FormSwitchToBank::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &QWidget::close);
  PlaceAtTopCentre(this);
  // Comes last because it writes to the tree and to both count labels, which must exist by then.
  FillTikimList();
}

// Counts afresh from the check states instead of adding and subtracting, so the figure is right
// even after changes made while the tree's signals were blocked.
void FormSwitchToBank::showMarkedCount() {
  int marked = 0;
  for (int i = 0; i < ListViewTikim->topLevelItemCount(); ++i)
    if (ListViewTikim->topLevelItem(i)->checkState(0) == Qt::Checked) ++marked;
  LabelMisomanin->setText(QString::number(marked));
}

void FormSwitchToBank::fitNumberColumns() {
  // The columns of numbers show them whole in whatever font the program runs with: never
  // narrower than their design, wider when the font needs it.
  for (int column = 4; column <= kMaftehColumn; ++column) {
    // The width is read before the resize, as it is the lower bound. On a refill it is whatever
    // the last fill left: a column widened from 67 to 80 then has 80 as its minimum and does not
    // shrink back.
    const int design = ListViewTikim->columnWidth(column);
    ListViewTikim->resizeColumnToContents(column);
    if (ListViewTikim->columnWidth(column) < design) ListViewTikim->setColumnWidth(column, design);
  }
}

void FormSwitchToBank::FillTikimList() {
  // Filled and marked in bulk without a count per row; counted once at the end.
  const QSignalBlocker quiet(ListViewTikim);
  ListViewTikim->clear();
  Recordset rs;
  // When the query fails, rs stays as constructed, so the list is left empty.
  runReported([&] { rs = SwitchCandidates(ctx().paths.MainMdbPath); });
  LabelTikimCount->setText(QString::number(rs.recordCount()));
  const QString main = ctx().paths.MainMdbPath;
  for (; !rs.eof(); rs.moveNext()) {
    auto* item = new QTreeWidgetItem(ListViewTikim);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Giving the item a state is what makes its check box appear; an item without one shows none.
    item->setCheckState(0, Qt::Unchecked);
    item->setText(1, (rs.text(u"HLNAME"_s) + u' ' + rs.text(u"HFNAME"_s)).trimmed());
    item->setText(2, (rs.text(u"ZLNAME"_s) + u' ' + rs.text(u"ZFNAME"_s)).trimmed());
    const QString sog = rs.text(u"Sog_Tik"_s);
    QString name;
    // Reported row by row, so a failed name lookup leaves that one cell empty; the file is still
    // listed, with its code in the next column.
    runReported([&] { name = GetCodeName(main, u"SOGTIK"_s, sog); });
    item->setText(3, name);
    item->setText(4, sog);
    item->setText(5, formatHozlp(rs.text(u"TIKHOZLP"_s)));
    // Kept exactly as read, because this text is handed to the conversion as the file's number.
    item->setText(kTikNumColumn, rs.text(u"TikNum"_s));
    if (!rs.isNull(u"MAFTEH"_s)) item->setText(kMaftehColumn, rs.text(u"MAFTEH"_s));
  }
  fitNumberColumns();
  showMarkedCount();
}

void FormSwitchToBank::CheckMarkAll_Click() {
  const bool on = CheckMarkAll->isChecked();
  {
    // Without the blocker each changed row would recount the whole list: marking 500 rows would
    // mean 500 passes over 500 items. The inner block ends the blocking before the single count
    // below.
    const QSignalBlocker quiet(ListViewTikim);
    for (int i = 0; i < ListViewTikim->topLevelItemCount(); ++i)
      ListViewTikim->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
  }
  showMarkedCount();
}

// The two directions are not mirror images. Ticking adds the rows that have a keyword and leaves
// other marks alone; unticking clears every row, including one without a keyword that was marked
// by hand.
void FormSwitchToBank::CheckIfMafteh_Click() {
  const bool on = CheckIfMafteh->isChecked();
  {
    const QSignalBlocker quiet(ListViewTikim);
    for (int i = 0; i < ListViewTikim->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = ListViewTikim->topLevelItem(i);
      if (!on)
        item->setCheckState(0, Qt::Unchecked);
      else if (!item->text(kMaftehColumn).trimmed().isEmpty())
        item->setCheckState(0, Qt::Checked);
    }
  }
  showMarkedCount();
}

void FormSwitchToBank::Command1_Click() {
  QStringList files;
  for (int i = 0; i < ListViewTikim->topLevelItemCount(); ++i)
    if (ListViewTikim->topLevelItem(i)->checkState(0) == Qt::Checked)
      files << ListViewTikim->topLevelItem(i)->text(kTikNumColumn);
  if (files.isEmpty()) {
    MsgBox(u"לא סימנתם אף תיק!"_s);
    return;
  }
  ProgressBar1->setRange(0, int(files.size()));
  ProgressBar1->setValue(0);
  ProgressBar1->show();
  SwitchResult result;
  try {
    // A bank file's principal stands at its nominal: a file whose balance to today would change
    // is named with both figures and converted only when the office agrees.
    const auto accept = [](const SwitchDebtChange& c) {
      const auto money = [](double v) { return report::formatValue(v, u"#,##0.00"_s); };
      // DefaultButton2 makes No the default, so a bare Enter declines the file. The difference is
      // after minus before: a balance going from 1,000.00 to 900.00 gives a difference of minus
      // 100.
      return MsgBox(u"בתיק פנימי מספר: %1 יתרת החוב להיום תשתנה בהמרה מ-%2 ל-%3 (הפרש של %4).\n"
                    u"בתיק בנק הקרן נשמרת בסכומה ואינה משוערכת: מה שהקרן צברה עד היום לפי שיטת החישוב "
                    u"שלה לא ייספר עוד.\nהאם להמיר את התיק בכל זאת?"_s.arg(c.tikNum, money(c.before),
                                                                         money(c.after), money(c.after - c.before)),
                    msg::YesNo | msg::Question | msg::DefaultButton2 | msg::Rtl, u"המרת תיקים"_s) == MsgYes;
    };
    result = ConvertFilesToBank(
        ctx().paths.MainMdbPath, files, [this](int n) { ProgressBar1->setValue(n); }, accept);
  } catch (const GviaError& e) {
    ProgressBar1->hide();
    MsgBox(e.description(), msg::OkOnly | msg::Critical | msg::Rtl);
    // Read again after a failure too, so the list shows the candidates as the database now has
    // them.
    FillTikimList();
    return;
  }
  ProgressBar1->hide();
  // Declined files are named first, whatever else happened. A stopped run then gives its reason
  // and how far it came, such as 2 of 5, and no success message. If all marked files were
  // declined, nothing was converted and the list of declined files is the only message.
  if (!result.declined.isEmpty())
    MsgBox(u"התיקים הבאים לא הומרו, לבקשתך: "_s + result.declined.join(u", "_s), msg::OkOnly | msg::Rtl);
  if (result.stopped()) {
    // The run stopped at a file whose keyword is no bank number, or a bank number another
    // internal file holds: say so, and how far it came.
    MsgBox(result.stopMessage, msg::OkOnly | msg::Exclamation | msg::Rtl, u"מילת מפתח"_s);
    MsgBox(u"ההמרה נעצרה: הומרו %1 מתוך %2 התיקים המסומנים."_s.arg(result.converted).arg(files.size()),
           msg::OkOnly | msg::Rtl);
  } else if (result.converted > 0 || result.declined.isEmpty()) {
    MsgBox(u"ההמרה התבצעה בהצלחה!"_s);
  }
  FillTikimList();
}

}  // namespace gvia
