#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "FormTest.h"
#include "KontIndexFixture.h"
#include "comm/files/ui/FormIndexTHiavim.h"
#include "comm/files/ui/FormIndexTZocim.h"
#include "comm/files/ui/FormPickTik.h"
#include "comm/mail/MailEvents.h"
#include "core/context/AppContext.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/ReportPreview.h"
#include "core/ui/WindowRegistry.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// Four files came in by mail; the creditor "גל" (ID 333) has two of them, one archived.
template <class Form>
class PartyIndexTest : public test::FormTest<test::OfficeTest, Form> {
 protected:
  using Base = test::FormTest<test::OfficeTest, Form>;
  void SetUp() override {
    Base::SetUp();
    test::TakeInKontFiles(this->context(), this->path(u"mailin"_s),
                          {{u"0112345145"_s, "2", u"בר"_s, u"222"_s, u"לוי"_s, u"902"_s},
                           {u"0200077150"_s, "1", u"גל"_s, u"333"_s, u"אורן"_s, u"903"_s},
                           {u"0112345138"_s, "1", u"אבן"_s, u"111"_s, u"כהן"_s, u"901"_s},
                           {u"0300001140"_s, "1", u"גל"_s, u"333"_s, u"מור"_s, u"904"_s}});
    this->kontSql(u"UPDATE TIK SET SIMON = 'A' WHERE NUM = '0300001140'"_s);
    mainWindow_.setObjectName(u"MDIFormMain"_s);
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != &mainWindow_ && w != this->form_) w->close();
    delete loadedForm<FormPickTik>();
    WindowRegistry::remove(u"FormTQuery2"_s);
    this->deleteClosed();
    Base::TearDown();
  }
  QString value(const QString& sql) { return Database::open(this->context().paths.KontMdbPath).scalar(sql).toString(); }
  QString at(const QString& field) const {
    const Recordset& l = this->form_->list();
    return l.rows().at(this->form_->currentRow()).at(l.fieldIndex(field)).toString();
  }
  void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(w, k, m);
    QApplication::processEvents();
  }
  void row(int r) { this->form_->Grid->setCurrentIndex(this->form_->Grid->model()->index(r, 0)); }
  ReportPreview* preview() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<ReportPreview*>(w); p && p->isVisible()) return p;
    return nullptr;
  }
  QStringList previewTexts() {
    QStringList texts;
    if (ReportPreview* p = preview())
      for (const auto& t : p->document().page(0).texts) texts << t.text;
    return texts;
  }

  QWidget mainWindow_;
};

using FormIndexTZocimTest = PartyIndexTest<FormIndexTZocim>;
using FormIndexTHiavimTest = PartyIndexTest<FormIndexTHiavim>;

TEST_F(FormIndexTZocimTest, OpensByNameMarksTheRowsShownAndArchivesTheFile) {
  form_ = FormIndexTZocim::OpenFor(&mainWindow_, ZociByName);
  ASSERT_EQ(form_->rowCount(), 3);  // the archived file's creditor is not listed
  EXPECT_EQ(form_->key(), ZociByName);
  EXPECT_TRUE(form_->MyFrame[1]->isVisible());
  EXPECT_EQ(at(u"L_NAME"_s), u"אבן"_s);

  // The name search: last name, then Enter in the first-name box.
  form_->TextLName->setText(u"ג"_s);
  key(form_->TextFName, Qt::Key_Return);
  EXPECT_EQ(at(u"NUM_TIK"_s), u"0200077150"_s);

  // F9 marks and moves on; on the last row it stays there.
  form_->Grid->setFocus();
  key(form_->Grid, Qt::Key_F9);
  EXPECT_EQ(value(u"SELECT SIMON FROM ZOCI WHERE NUM_TIK = '0200077150'"_s), u"X"_s);
  EXPECT_EQ(form_->currentRow(), 2);

  // Marking every row of the list leaves the creditor of the archived file as it was.
  form_->CheckSimonAll->click();
  EXPECT_EQ(value(u"SELECT count(*) FROM ZOCI WHERE SIMON = 'X'"_s), u"3"_s);
  EXPECT_TRUE(value(u"SELECT SIMON FROM ZOCI WHERE NUM_TIK = '0300001140'"_s).isEmpty());

  // The printed marked list reads the table; the archive takes the file out of the list.
  form_->print(PartyPrint::Marked);
  EXPECT_TRUE(previewTexts().contains(u"02-00077-15-0"_s));
  row(0);
  answer_ = MsgYes;
  form_->archiveCurrent();
  EXPECT_EQ(value(u"SELECT SIMON FROM TIK WHERE NUM = '0112345138'"_s), u"A"_s);
  EXPECT_EQ(form_->rowCount(), 2);
  EXPECT_EQ(form_->currentRow(), 0);

  // A choice from the main window shows the picker with the file.
  form_->Choose();
  ASSERT_NE(loadedForm<FormPickTik>(), nullptr);
  EXPECT_TRUE(loadedForm<FormPickTik>()->FoundTik);
  EXPECT_EQ(currentKontFile().CurTikHozlp, at(u"NUM_TIK"_s));
}

// File 0112345145 is the office's own by the "X" of its creditor 01 alone (the identity list
// holds only 111, of file 0112345138). Ticking and then clearing the select-all box to print
// asks before that mark goes: "לא" keeps it, and the next intake keeps the file; F9 on it asks
// again, and "כן" lets the file go at the next intake.
TEST_F(FormIndexTZocimTest, AFileKeptByItsCreditorsMarkStaysThroughAClearedSelectAll) {
  context().office.ByIdList = true;
  kontSql(u"INSERT INTO IDLIST (ID) VALUES ('111')"_s);
  kontSql(u"UPDATE ZOCI SET SIMON = 'X' WHERE NUM_TIK = '0112345145'"_s);
  MarkTikimNotInIdList();
  // The marks of the two files of office 01 and of their creditors.
  const auto marks = [&](const QString& table) {
    const QString file = table == u"TIK"_s ? u"NUM"_s : u"NUM_TIK"_s;
    return value(u"SELECT group_concat(%1 || '=' || ifnull(SIMON, ''), ' ') "
                 "FROM (SELECT * FROM %2 WHERE %1 LIKE '01%' ORDER BY %1)"_s.arg(file, table));
  };
  ASSERT_EQ(marks(u"TIK"_s), u"0112345138= 0112345145="_s);

  form_ = FormIndexTZocim::OpenFor(&mainWindow_, ZociByName);
  ASSERT_EQ(form_->rowCount(), 2);
  answer_ = MsgNo;
  QTest::mouseClick(form_->CheckSimonAll, Qt::LeftButton);
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(marks(u"ZOCI"_s), u"0112345138=X 0112345145=X"_s);
  QTest::mouseClick(form_->CheckSimonAll, Qt::LeftButton);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_[0].prompt.contains(u"01-12345-14-5"_s)) << shown_[0].prompt.toStdString();
  EXPECT_FALSE(shown_[0].prompt.contains(u"01-12345-13-8"_s)) << shown_[0].prompt.toStdString();
  EXPECT_EQ(marks(u"ZOCI"_s), u"0112345138= 0112345145=X"_s);
  MarkTikimNotInIdList();
  EXPECT_EQ(marks(u"TIK"_s), u"0112345138= 0112345145="_s);

  // F9 on the creditor that keeps its file asks too; "כן" takes the mark off.
  for (row(0); at(u"NUM_TIK"_s) != u"0112345145"_s; row(form_->currentRow() + 1)) {}
  answer_ = MsgYes;
  form_->Grid->setFocus();
  key(form_->Grid, Qt::Key_F9);
  EXPECT_EQ(shown_.size(), 2u);
  EXPECT_EQ(marks(u"ZOCI"_s), u"0112345138= 0112345145="_s);
  MarkTikimNotInIdList();
  EXPECT_EQ(marks(u"TIK"_s), u"0112345138= 0112345145=Z"_s);
}

TEST_F(FormIndexTZocimTest, FilesToCreditorPrintsTheCreditorsFilesUntilAnotherOpening) {
  currentKontFile().CurTikHozlp = u"0200077150"_s;
  form_ = FormIndexTZocim::OpenTikimToZoci(&mainWindow_);
  EXPECT_EQ(form_->key(), ZociByTik);
  EXPECT_EQ(at(u"NUM_TIK"_s), u"0200077150"_s);
  form_->Choose();
  // By the identity number, the archived file too; no picker.
  const QStringList texts = previewTexts();
  EXPECT_TRUE(texts.contains(u"02-00077-15-0"_s));
  EXPECT_TRUE(texts.contains(u"03-00001-14-0"_s));
  EXPECT_TRUE(texts.join(u"|"_s).contains(u"333"_s));
  EXPECT_EQ(loadedForm<FormPickTik>(), nullptr);

  // The creditor index from the menu leaves the mode: the choice goes to the picker.
  preview()->close();
  FormIndexTZocim::OpenFor(&mainWindow_, ZociByName);
  EXPECT_TRUE(form_->ReportZoci.isEmpty());
  form_->Choose();
  EXPECT_NE(loadedForm<FormPickTik>(), nullptr);
}

// Two creditors whose IDs came blank: the files of the one chosen are picked by its name, and
// the other's file is not listed with them.
TEST_F(FormIndexTZocimTest, FilesToCreditorWithABlankIdPicksByTheCreditorsName) {
  kontSql(u"UPDATE ZOCI SET ID = '' WHERE NUM_TIK IN ('0112345145', '0112345138')"_s);
  currentKontFile().CurTikHozlp = u"0112345145"_s;
  form_ = FormIndexTZocim::OpenTikimToZoci(&mainWindow_);
  ASSERT_EQ(at(u"L_NAME"_s), u"בר"_s);
  form_->Grid->setFocus();
  key(form_->Grid, Qt::Key_Return);
  const QStringList texts = previewTexts();
  EXPECT_TRUE(texts.contains(u"01-12345-14-5"_s)) << texts.join(u'|').toStdString();
  EXPECT_FALSE(texts.contains(u"01-12345-13-8"_s)) << texts.join(u'|').toStdString();
}

TEST_F(FormIndexTZocimTest, FromTheCardAChoiceSwitchesTheCardAndHidesTheIndex) {
  QWidget card;
  card.setObjectName(u"FormTQuery2"_s);
  QString opened;
  QWidget* caller = nullptr;
  WindowRegistry::add(u"FormTQuery2"_s, [&](const WindowRequest& r) {
    opened = r.text;
    caller = r.caller;
    return nullptr;
  });
  form_ = FormIndexTZocim::OpenFor(&card, -1);
  EXPECT_EQ(form_->key(), ZociByName);  // a fresh index comes up by name
  row(1);
  form_->Choose();
  EXPECT_EQ(opened, u"0112345145"_s);
  EXPECT_EQ(caller, form_);
  EXPECT_FALSE(form_->isVisible());
}

TEST_F(FormIndexTHiavimTest, StateMarksSelectionAndTheStatusFilter) {
  form_ = FormIndexTHiavim::OpenFor(&mainWindow_, HaiavByName);
  ASSERT_EQ(form_->rowCount(), 3);
  EXPECT_EQ(form_->GridCaption->text(), u"אינדקס חייבים : 3"_s);
  EXPECT_EQ(at(u"L_NAME"_s), u"אורן"_s);
  form_->Grid->setFocus();

  // Shift+G marks a stay of proceedings and moves on; Shift+X closes the next one.
  key(form_->Grid, Qt::Key_G, Qt::ShiftModifier);
  EXPECT_EQ(value(u"SELECT SIMON FROM HAIAV WHERE NUM_TIK = '0200077150'"_s), u"ע"_s);
  EXPECT_EQ(form_->currentRow(), 1);
  key(form_->Grid, Qt::Key_X, Qt::ShiftModifier);
  EXPECT_EQ(value(u"SELECT SIMON FROM HAIAV WHERE NUM_TIK = '0112345138'"_s), u"ס"_s);

  // F9 selects; again on the same debtor clears it to an empty text.
  row(0);
  key(form_->Grid, Qt::Key_F9);
  EXPECT_EQ(value(u"SELECT SIMON2 FROM HAIAV WHERE NUM_TIK = '0200077150'"_s), u"X"_s);
  row(0);
  key(form_->Grid, Qt::Key_F9, Qt::ShiftModifier);
  EXPECT_EQ(value(u"SELECT quote(SIMON2) FROM HAIAV WHERE NUM_TIK = '0200077150'"_s), u"''"_s);
  EXPECT_EQ(form_->currentRow(), 0);  // with Shift it stays

  // The filter with its opening boxes shows every debtor but the closed one, archived too.
  form_->CheckView[0]->click();
  EXPECT_TRUE(form_->CheckView[2]->isEnabled());
  EXPECT_EQ(form_->rowCount(), 3);
  for (int r = 0; r < form_->rowCount(); ++r) {
    row(r);
    EXPECT_NE(at(u"SIMON"_s), u"ס"_s);
  }
  // Shift+Space on the debtor in stay clears the mark.
  for (int r = 0; r < form_->rowCount(); ++r) {
    row(r);
    if (at(u"SIMON"_s) == u"ע"_s) break;
  }
  key(form_->Grid, Qt::Key_Space, Qt::ShiftModifier);
  EXPECT_TRUE(value(u"SELECT SIMON FROM HAIAV WHERE NUM_TIK = '0200077150'"_s).isEmpty());
  form_->CheckView[0]->click();
  EXPECT_FALSE(form_->CheckView[2]->isEnabled());
  EXPECT_EQ(form_->rowCount(), 3);
}

// The "X" of a file's first debtor keeps the file in the identity list: a state mark typed over
// it asks first, and "לא" leaves it.
TEST_F(FormIndexTHiavimTest, AStateMarkAsksBeforeItTakesTheDebtorsKeepingMark) {
  kontSql(u"INSERT INTO IDLIST (ID) VALUES ('111')"_s);
  kontSql(u"UPDATE HAIAV SET SIMON = 'X' WHERE NUM_TIK = '0112345145'"_s);
  form_ = FormIndexTHiavim::OpenFor(&mainWindow_, HaiavByName);
  for (row(0); at(u"NUM_TIK"_s) != u"0112345145"_s; row(form_->currentRow() + 1)) {}
  answer_ = MsgNo;
  form_->Grid->setFocus();
  key(form_->Grid, Qt::Key_G, Qt::ShiftModifier);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_[0].prompt.contains(u"01-12345-14-5"_s)) << shown_[0].prompt.toStdString();
  EXPECT_EQ(value(u"SELECT SIMON FROM HAIAV WHERE NUM_TIK = '0112345145'"_s), u"X"_s);
}

TEST_F(FormIndexTHiavimTest, TheLawyerKeyPadsTheNumberAndTheAttachmentWindowTakesTheFile) {
  this->kontSql(u"UPDATE HAIAV SET OD_NUM = '00345' WHERE NUM_TIK = '0112345145'"_s);
  QWidget aicol;
  aicol.setObjectName(u"FormAicol"_s);
  QLineEdit* boxes[4];
  for (int i = 0; i < 4; ++i) {
    boxes[i] = new QLineEdit(&aicol);
    boxes[i]->setObjectName(u"MyMaskEdBox(%1)"_s.arg(i + 4));
  }
  form_ = FormIndexTHiavim::OpenFor(&aicol, HaiavByName);
  form_->setKey(HaiavByOdNum);
  form_->TextOdNum->setText(u"345"_s);
  key(form_->TextOdNum, Qt::Key_Return);
  EXPECT_EQ(form_->TextOdNum->text(), u"00345"_s);
  EXPECT_EQ(at(u"NUM_TIK"_s), u"0112345145"_s);

  form_->Choose();
  EXPECT_EQ(boxes[0]->text() + boxes[1]->text() + boxes[2]->text() + boxes[3]->text(), u"0112345145"_s);
  // The window holds the file only as its own look-up finds it (this stand-in has none).
  EXPECT_TRUE(aicol.property("MyTikHozlp").toString().isEmpty());
  EXPECT_FALSE(form_->isVisible());
}

}  // namespace
}  // namespace gvia
