// A grid that only shows rows to pick from lets Tab go on to the window's next box once it has
// rows: the office clicks a row, presses Tab and types on in the box after the grid. Each row
// of the table opens a window as the office does, fills its grid through the window's own run,
// clicks a cell of the grid and presses Tab.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>

#include "../../conversion/ConversionFixtures.h"
#include "FormTest.h"
#include "TestSupport.h"
#include "comm/files/ui/FormTCompareTikim.h"
#include "conversion/ui/FormImportRashotShedor.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MsgBox.h"
#include "core/ui/WindowRegistry.h"
#include "finance/ui/FinanceWindows.h"
#include "finance/ui/FormKranotKatzov.h"
#include "shell/ui/WindowLinks.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

void settle() {
  for (int i = 0; i < 4; ++i) QApplication::processEvents();
}

// The box a widget belongs to: the line edit inside a combo box is that box.
QWidget* boxOf(QWidget* w) {
  if (w && qobject_cast<QComboBox*>(w->parentWidget())) return w->parentWidget();
  return w;
}

// A short list of the broadcasting body's debtors, as its workbook comes: titles, then rows.
const char* kWorkbook = R"PY(
import sys, xlwt
wb = xlwt.Workbook(encoding='utf-8')
ws = wb.add_sheet('debts')
for c, title in enumerate(['num', 'id', 'first', 'last']):
    ws.write(0, c, title)
for r, row in enumerate([[1, 'K1', 'משה', 'כהן'], [2, 'K2', 'דן', 'לוי']], start=1):
    for c, v in enumerate(row):
        ws.write(r, c, v)
wb.save(sys.argv[1])
)PY";

// One office holding the rows every window of the table reads.
class ReadOnlyGridTabTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    test::OfficeTest::SetUp();
    context().login.WorkDate = QDate(2026, 12, 14);
    setMsgInterceptor([this](const MsgRequest& r) {
      messages_ << r.prompt;
      return MsgOk;
    });
    ConnectWindowLinks();
    // Garnishee attachments sent to two garnishees of the execution office's table.
    test::makeDatabase(context().paths.KontTvMdbPath,
                       {u"CREATE TABLE IF NOT EXISTS GORMIM (TABLE_NUM TEXT, KOD_TO_DO TEXT, NAME_TO_DO TEXT, PAEIL TEXT,"
                        " TADEROT TEXT, KOD_TASHLUM TEXT, FILLER TEXT, SIMON TEXT)"_s,
                        u"INSERT INTO GORMIM (TABLE_NUM, KOD_TO_DO, NAME_TO_DO) VALUES ('0030', '0100', 'א'), "
                        "('0030', '0200', 'ב')"_s});
    kontSql(u"INSERT INTO AICOL (TIK_NUM, H_NUM, KOD_TO_DO, LISHKA, MIS, SIDURI_NUM, SEND_DATE, SIMON) VALUES"
            " ('0312345671', '01', '0200', '03', '005', 1, '2026-05-01', '*'),"
            " ('0312345671', '02', '0100', '03', '005', 2, '2026-05-01', '*')"_s);
    // The office's files in communication, and another office's database that holds one.
    kontSql(u"INSERT INTO TIK (NUM, OPEN_DT) VALUES ('0100001011', '2014-01-02'), ('0100002011', '2013-05-01'),"
            " ('0100003011', '2013-06-01')"_s);
    kontSql(u"INSERT INTO ZOCI (NUM_TIK, NUM, L_NAME) VALUES ('0100001011', '01', 'בנק'), ('0100002011', '01', 'בנק'),"
            " ('0100003011', '01', 'בנק')"_s);
    kontSql(u"INSERT INTO HAIAV (NUM_TIK, NUM, L_NAME) VALUES ('0100001011', '01', 'כהן'), ('0100002011', '01', 'לוי'),"
            " ('0100003011', '01', 'דוד')"_s);
    otherKont_ = path(u"other/Kont.db"_s);
    QDir().mkpath(path(u"other"_s));
    test::makeDatabase(otherKont_, {u"CREATE TABLE TIK (NUM TEXT)"_s,
                                    u"INSERT INTO TIK (NUM) VALUES ('0100001011'), ('0100003011')"_s});
    FormTCompareTikim::chooseDatabase() = [this](QWidget*) { return otherKont_; };
    // The broadcasting body's workbook of debtors.
    workbook_ = test::writeXls(kWorkbook, path(u"debts.xls"_s));
    // A fixed-sum file (type 07) with two principal sums, and the kinds of such sums.
    context().file.CurTikNum = u"000007"_s;
    context().file.CurSogTik = u"07"_s;
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000007', '07')"_s);
    mainSql(u"INSERT INTO SOGKERENKATZOV (CODE, NAME) VALUES ('01', 'קרן'), ('05', 'ריבית')"_s);
    mainSql(u"INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, SOGKRN, SCHOM, KERENDATE, SHITAHISH) VALUES"
            " ('000007', '01', '01', 100, '2024-03-15', '0'), ('000007', '02', '05', 250, '2024-04-01', '0')"_s);
  }
  void TearDown() override {
    closeAll();
    FormTCompareTikim::chooseDatabase() = {};
    setMsgInterceptor({});
    test::OfficeTest::TearDown();
  }
  static void closeAll() { test::closeAllWindows(); }
  static void click(QWidget* window, const QString& button) {
    if (auto* b = window ? window->findChild<QPushButton*>(button) : nullptr) QTest::mouseClick(b, Qt::LeftButton);
    settle();
  }

  QStringList messages_;
  QString otherKont_, workbook_;
};

// A window with rows in one of its grids: the window, opened as the office opens it with the
// grid's rows brought in, the grid's name and the box Tab goes to from the grid in the window's
// order.
struct GridCase {
  QString name;
  std::function<QWidget*()> open;
  QString grid;
  QString next;
};

TEST_F(ReadOnlyGridTabTest, TabFromAGridWithRowsGoesOnToTheNextBox) {
  // The attachments sent, listed once the filter runs; the grid is the last of the window's
  // boxes, so Tab goes round to the first.
  const auto aicolSend = [] {
    QWidget* window = WindowRegistry::open(u"FormAicolSend"_s);
    click(window, u"CmdSortAicol"_s);
    return window;
  };
  const auto importRashot = [this]() -> QWidget* {
    QWidget* window = WindowRegistry::open(u"FormImportRashotShedor"_s);
    if (auto* form = qobject_cast<FormImportRashotShedor*>(window)) form->loadWorkbook(workbook_);
    return window;
  };
  // The files shown as the window opens, and the result of comparing them with the other
  // office's database.
  const auto compare = [] {
    QWidget* window = WindowRegistry::open(u"FormTCompareTikim"_s);
    click(window, u"CmdBrowse"_s);
    click(window, u"CmdCompare"_s);
    return window;
  };
  const auto katzov = []() -> QWidget* {
    OpenKranotKatzov(nullptr);
    settle();
    return formInstance<FormKranotKatzov>();
  };
  // The kinds' list, opened by F2 in the kind box of a sum being added.
  const auto katzovKinds = [katzov]() -> QWidget* {
    auto* form = static_cast<FormKranotKatzov*>(katzov());
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form));
    QTest::mouseClick(form->CmdNew, Qt::LeftButton);
    settle();
    QTest::keyClick(form->TextSogKrn, Qt::Key_F2);
    settle();
    return form;
  };
  const QList<GridCase> cases{
      {u"sent attachments"_s, aicolSend, u"DBGrid1"_s, u"ComboLishka0"_s},
      {u"broadcasting body's workbook"_s, importRashot, u"DBGridXLS"_s, u"CmdLakoh"_s},
      {u"files to compare"_s, compare, u"DBGridTikim"_s, u"DBGridResult"_s},
      {u"comparison's result"_s, compare, u"DBGridResult"_s, u"CmdTOExcel"_s},
      {u"fixed-sum principal sums"_s, katzov, u"DBGridIndex"_s, u"CmdNew"_s},
      {u"fixed-sum principal kinds"_s, katzovKinds, u"DBGridSogKrn"_s, u"MaskEdBoxKranot(0)"_s},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    QWidget* window = c.open();
    ASSERT_NE(window, nullptr);
    settle();
    auto* grid = window->findChild<QTableView*>(c.grid);
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->isVisible());
    ASSERT_GE(grid->model()->rowCount(), 2) << "the grid has its rows";
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const QRect cell = grid->visualRect(grid->model()->index(0, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    settle();
    ASSERT_EQ(QApplication::focusWidget(), grid) << "a click on a cell gives the grid the focus";
    QTest::keyClick(grid, Qt::Key_Tab);
    settle();
    QWidget* focused = boxOf(QApplication::focusWidget());
    EXPECT_EQ((focused ? focused->objectName() : u"nothing"_s).toStdString(), c.next.toStdString())
        << "Tab from " << c.grid.toStdString();
    closeAll();
  }
}

}  // namespace
}  // namespace gvia
