/*
 * Takes four files into the office's communication database, opens the file index on them, and
 * checks its rows, captions and double click. SetUp fills the table before the form exists, so the
 * test opens the window after the data and the marks are in place. The check then goes from the
 * grid's model to real mouse events, and from there to the current file and the card those events
 * open.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include "FormTest.h"
#include "KontIndexFixture.h"
#include "comm/card/ui/FormTQuery2.h"
#include "comm/files/ui/FormTikIndex.h"
#include "core/ui/WindowRegistry.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class FormTikIndexTest : public test::FormTest<test::OfficeTest, FormTikIndex> {
 protected:
  // The base SetUp comes first because the mail path and the SQL below need its office. The two
  // marks are set after the intake, as they update rows the intake has written.
  void SetUp() override {
    FormTest::SetUp();
    // Came in unsorted; one file archived and one marked "L": the bare index lists them all.
    test::TakeInKontFiles(context(), path(u"mailin"_s),
                          {{u"0200077150"_s, "1", u"גל"_s, u"333"_s, u"אורן"_s, u"903"_s},
                           {u"0112345145"_s, "2", u"בר"_s, u"222"_s, u"לוי"_s, u"902"_s},
                           {u"0300001140"_s, "1", u"דן"_s, u"444"_s, u"מור"_s, u"904"_s},
                           {u"0112345138"_s, "1", u"אבן"_s, u"111"_s, u"כהן"_s, u"901"_s}});
    kontSql(u"UPDATE TIK SET SIMON = 'A' WHERE NUM = '0300001140'"_s);
    kontSql(u"UPDATE TIK SET SIMON = 'L' WHERE NUM = '0112345145'"_s);
    ConnectTikCard();
  }
  // The card opened by the double click is a window of its own beside form_, so it is deleted
  // here. Without a card the pointer is null and delete does nothing.
  void TearDown() override {
    delete loadedForm<FormTQuery2>();
    WindowRegistry::remove(u"FormTQuery2"_s);
    FormTest::TearDown();
  }
  QString cell(int row, int column) const { return form_->DBGridTik->model()->index(row, column).data().toString(); }
  QString heading(int column) const {
    return form_->DBGridTik->model()->headerData(column, Qt::Horizontal).toString();
  }
};

TEST_F(FormTikIndexTest, ListsEveryFileInNumberOrderAndOpensTheCardOnDoubleClick) {
  open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_));
  EXPECT_EQ(form_->windowTitle(), u"אינדקס"_s);
  QAbstractItemModel* model = form_->DBGridTik->model();
  ASSERT_EQ(model->rowCount(), 4);
  const QStringList expected{u"01-12345-13-8"_s, u"01-12345-14-5"_s, u"02-00077-15-0"_s, u"03-00001-14-0"_s};
  // Rows must follow the number as digits: 0112345138 was taken in last but comes first, written
  // 01-12345-13-8.
  for (int r = 0; r < 4; ++r) EXPECT_EQ(cell(r, 0), expected.at(r)) << r;
  // Every column of the table, captioned in Hebrew; the mark shows as stored.
  const int columns = Database::open(context().paths.KontMdbPath).query(u"SELECT * FROM TIK LIMIT 0"_s).fieldNames().size();
  ASSERT_EQ(model->columnCount(), columns);
  EXPECT_EQ(heading(0), u"מס' תיק"_s);
  EXPECT_EQ(heading(1), u"סוג"_s);
  // The mark's column is found by its caption, so its place in the table may change. -1 means it
  // was not found and stops the test before cell() is asked for it.
  int simon = -1;
  for (int c = 0; c < columns; ++c)
    if (heading(c) == u"סימון") simon = c;
  ASSERT_GE(simon, 0);
  // Row 1 is 0112345145 and row 3 is 0300001140, the two files marked in SetUp.
  EXPECT_EQ(cell(1, simon), u"L"_s);
  EXPECT_EQ(cell(3, simon), u"A"_s);

  // A double click on the second row: it becomes the current file and the card shows it,
  // coming back to this index.
  const QRect rect = form_->DBGridTik->visualRect(model->index(1, 0));
  QTest::mouseClick(form_->DBGridTik->viewport(), Qt::LeftButton, {}, rect.center());
  QTest::mouseDClick(form_->DBGridTik->viewport(), Qt::LeftButton, {}, rect.center());
  QApplication::processEvents();
  EXPECT_EQ(currentKontFile().CurTikHozlp, u"0112345145"_s);
  // The mail gave this file's kind as 2; the current file holds it in two digits.
  EXPECT_EQ(currentKontFile().CurTikHozlpK, u"02"_s);
  FormTQuery2* card = loadedForm<FormTQuery2>();
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->isVisible());
  EXPECT_EQ(card->PvsForm.data(), form_);
}

}  // namespace
}  // namespace gvia
