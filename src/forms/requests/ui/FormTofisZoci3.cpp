/*
 * Runs a request page with fifteen rows, each holding a code box and an arrow, and one shared
 * picker that fills those boxes. An arrow press loads the row's group into the picker, a search or
 * a change of order works on that loaded list, and a double-click writes the chosen code into the
 * row's box and hides the picker. The group, the receiving row and the loaded list are remembered
 * between these steps. The picker is a child of the page, so it is built again for each new page.
 */
#include "forms/requests/ui/FormTofisZoci3.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolBar>

#include "core/input/KeyboardLayout.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/ReportError.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// Rows run from 0 to 14 and stand for groups 1 to 15.
constexpr int kGroups = 15;

// The last value is added to the print settings' top margin while a toolbar click or a list step
// runs, and is taken back afterwards.
RequestFormSpec zoci3Spec() {
  return {u"FormTofisZoci3"_s, u"בקשת זוכה - 3"_s, u":/forms/requests/layouts/FormTofisZoci3.layout"_s, 500};
}

}  // namespace

// The base constructor builds the page while this class does not yet exist, so its virtual call
// cannot reach the override below; hence the direct call here. Pages built later reach it through
// the base.
FormTofisZoci3::FormTofisZoci3(QWidget* parent) : RequestForm(zoci3Spec(), parent) { pageBuilt(); }

QLineEdit* FormTofisZoci3::TextGorim(int row) const {
  return Page->findChild<QLineEdit*>(u"TextGorim(%1)"_s.arg(row), Qt::FindDirectChildrenOnly);
}

void FormTofisZoci3::pageBuilt() {
  // A page that already has its picker is left alone, so a second call neither adds another picker
  // nor connects the arrows twice.
  if (!Page || Page->findChild<QFrame*>(u"FrameGormim"_s)) return;
  if (QLabel* note = Page->findChild<QLabel*>(u"LabelGormimNote"_s)) note->setStyleSheet(u"color: red"_s);
  for (int row = 0; row < kGroups; ++row) {
    // The code boxes take at most four characters, centred, and are neither fitted nor
    // moved through by Enter.
    if (QLineEdit* box = TextGorim(row)) {
      box->removeEventFilter(this);
      // Drops the base's textEdited and textChanged connections, which would resize the box to its
      // text and move its followers.
      disconnect(box, nullptr, this, nullptr);
      box->setMaxLength(4);
      box->setAlignment(Qt::AlignCenter);
    }
    if (auto* arrow = Page->findChild<QToolBar*>(u"CmdGormim(%1)"_s.arg(row), Qt::FindDirectChildrenOnly))
      if (!arrow->actions().isEmpty())
        connect(arrow->actions().first(), &QAction::triggered, this, [this, row] { CmdGormim_Click(row); });
  }

  // The picker: on the page, never printed, hidden until an arrow opens it.
  FrameGormim = new QFrame(Page);
  FrameGormim->setObjectName(u"FrameGormim"_s);
  FrameGormim->setFrameShape(QFrame::Box);
  FrameGormim->setAutoFillBackground(true);
  auto* grid = new QGridLayout(FrameGormim);
  auto* title = new QLabel(QString(23, u' ') + u"טבלת גורמים לקבלת מידע"_s, FrameGormim);
  CmdClose = new QPushButton(u"X"_s, FrameGormim);
  CmdClose->setObjectName(u"CmdClose"_s);
  grid->addWidget(title, 0, 0, 1, 3);
  grid->addWidget(CmdClose, 0, 3);
  grid->addWidget(new QLabel(u"מיון לפי :"_s, FrameGormim), 1, 0);
  const QString sorts[2] = {u"קוד"_s, u"תאור גורם"_s};
  for (int i = 0; i < 2; ++i) {
    OptionSort[i] = new QRadioButton(sorts[i], FrameGormim);
    OptionSort[i]->setObjectName(u"OptionSort(%1)"_s.arg(i));
    grid->addWidget(OptionSort[i], 1, 1 + i);
    // The signal is clicked, not toggled, so setting the default order from code does not read the
    // list. The group is read at the moment of the click.
    connect(OptionSort[i], &QRadioButton::clicked, this, [this] { runReported([this] { FillGormim(group_); }); });
  }
  OptionSort[0]->setChecked(true);
  grid->addWidget(new QLabel(u"חפש תאור :"_s, FrameGormim), 2, 0);
  TextFindGorim = new QLineEdit(FrameGormim);
  TextFindGorim->setObjectName(u"TextFindGorim"_s);
  TextFindGorim->installEventFilter(this);
  CmdFind = new QPushButton(u"חפש"_s, FrameGormim);
  CmdFind->setObjectName(u"CmdFind"_s);
  grid->addWidget(TextFindGorim, 2, 1, 1, 2);
  grid->addWidget(CmdFind, 2, 3);
  LabelGridCaption = new QLabel(FrameGormim);
  LabelGridCaption->setObjectName(u"LabelGridCaption"_s);
  grid->addWidget(LabelGridCaption, 3, 0, 1, 4);
  DBGridGormim = new QTableWidget(0, 2, FrameGormim);
  DBGridGormim->setObjectName(u"DBGridGormim"_s);
  DBGridGormim->setHorizontalHeaderLabels({u"תאור גורם"_s, u"קוד"_s});
  SetUpReadOnlyGrid(DBGridGormim);
  DBGridGormim->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  DBGridGormim->verticalHeader()->hide();
  grid->addWidget(DBGridGormim, 4, 0, 1, 4);
  auto* hint = new QLabel(u"* לחץ/י פעמיים על הגורם לבחירה ."_s, FrameGormim);
  hint->setStyleSheet(u"color: red"_s);
  grid->addWidget(hint, 5, 0, 1, 4);
  FrameGormim->resize(360, 300);
  FrameGormim->hide();

  connect(CmdClose, &QPushButton::clicked, FrameGormim, &QWidget::hide);
  connect(CmdFind, &QPushButton::clicked, this, &FormTofisZoci3::CmdFind_Click);
  connect(DBGridGormim, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { chooseGorem(r); });
}

// Grid row i always shows bodies_[i]; searching and choosing rely on that, so the grid must not be
// sorted on its own.
void FormTofisZoci3::FillGormim(int groupCode) {
  bodies_ = ReadGormim(groupCode, OptionSort[1]->isChecked());
  DBGridGormim->setRowCount(int(bodies_.size()));
  for (int i = 0; i < bodies_.size(); ++i) {
    const GormimRow& body = bodies_[i];
    DBGridGormim->setItem(i, 0, new QTableWidgetItem(body.name));
    DBGridGormim->setItem(i, 1, new QTableWidgetItem(body.hasNum ? QString::number(body.numInGroup) : QString()));
  }
  if (!bodies_.isEmpty()) DBGridGormim->setCurrentCell(0, 0);
}

void FormTofisZoci3::CmdGormim_Click(int row) {
  // A press on any arrow while the picker is open only closes it.
  if (FrameGormim->isVisible()) {
    FrameGormim->hide();
    return;
  }
  // Groups count from 1 and rows from 0: the arrow of row 4 opens group 5.
  group_ = row + 1;
  OptionSort[0]->setChecked(true);
  TextFindGorim->clear();
  // If the list cannot be read, the picker stays hidden.
  if (!runReported([&] { FillGormim(group_); })) return;
  // The picker opens with its corner on the corner of the pressed arrow.
  if (auto* arrow = Page->findChild<QToolBar*>(u"CmdGormim(%1)"_s.arg(row), Qt::FindDirectChildrenOnly)) {
    const QRect a = arrow->geometry();
    // The left edge is held back so the picker fits the page's width: 360 wide on a page of 800,
    // it starts at 440 at most, even for an arrow ending at 600.
    FrameGormim->move(std::min(a.right() + 1, std::max(0, Page->width() - FrameGormim->width())), a.bottom() + 1);
  }
  FrameGormim->show();
  FrameGormim->raise();
  QLabel* name = Page->findChild<QLabel*>(u"LabelGroupName(%1)"_s.arg(row), Qt::FindDirectChildrenOnly);
  LabelGridCaption->setText(u"קבוצה: "_s + QString::number(group_) + u" - "_s + (name ? name->text() : QString()));
  row_ = row;
  TextFindGorim->setFocus();
}

void FormTofisZoci3::CmdFind_Click() {
  if (bodies_.isEmpty()) return;
  // The search starts from the first body in the order shown, every time.
  const QString text = TextFindGorim->text();
  for (int i = 0; i < bodies_.size(); ++i) {
    // Matches the text anywhere in the name, with case respected.
    if (bodies_[i].name.contains(text)) {
      DBGridGormim->setCurrentCell(i, 0);
      DBGridGormim->setFocus();
      return;
    }
  }
  MsgBox(u"אין תוצאה לחיפוש!"_s);
}

void FormTofisZoci3::chooseGorem(int listRow) {
  // A body without a number shows an empty code and cannot be chosen; the picker then stays open.
  if (listRow < 0 || listRow >= bodies_.size() || !bodies_[listRow].hasNum) return;
  if (QLineEdit* box = TextGorim(row_)) box->setText(QString::number(bodies_[listRow].numInGroup));
  FrameGormim->hide();
}

bool FormTofisZoci3::eventFilter(QObject* watched, QEvent* event) {
  if (watched == TextFindGorim) {
    if (event->type() == QEvent::FocusIn) LoadKeyboardLayout(kHebrewLayout);
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        CmdFind_Click();
        // Enter is consumed here, and the search box's other events skip the base filter, which
        // would take Enter as a move to the next field.
        return true;
      }
    }
    return false;
  }
  return RequestForm::eventFilter(watched, event);
}

}  // namespace gvia
