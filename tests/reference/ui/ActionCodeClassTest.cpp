#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "../CodeTablesOfficeTest.h"
#include "FormTest.h"
#include "TestSupport.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "reference/ActionCodes.h"
#include "reference/ui/FormCodePeola.h"
#include "reference/ui/FormSogim.h"
#include "revaluation/FileBalance.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class ActionCodeClassTest : public test::FormTest<test::CodeTablesOfficeTest, FormSogim> {
 protected:
  void TearDown() override {
    delete loadedForm<FormCodePeola>();
    FormTest::TearDown();
  }
  static void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
};

// The class typed into the action-code dialog is stored as the list holds it, blanks and case
// aside, or refused: a class the list lacks would count the code's actions in no total, and a
// file's payments under it would not lower its debt.
TEST_F(ActionCodeClassTest, ATypedClassIsStoredAsTheListHoldsItOrRefused) {
  codes(u"SOGTIK"_s, {{u"01"_s, u"שטרות"_s}});
  FormSogim* editor = ShowCodeTablesEditor(nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
  editor->ComboTablesClick(5);
  settle();
  const struct {
    const char* name;
    QString code, typed;
    bool refused;  // the typed class is refused; the class is then chosen again as "ts"
  } cases[] = {
      {"capitals", u"101"_s, u"TS"_s, false},
      {"a blank after it", u"102"_s, u"ts "_s, false},
      {"a class the list lacks", u"103"_s, u"ts1"_s, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    shown_.clear();
    editor->ActionAdd->trigger();
    settle();
    QPointer<FormCodePeola> dialog = loadedForm<FormCodePeola>();
    ASSERT_TRUE(dialog && dialog->isVisible());
    test::typeOver(dialog->MyMaskEdBox[0], u"01"_s);
    test::typeOver(dialog->MyMaskEdBox[1], c.code);
    test::typeOver(dialog->MyText[0], u"תשלום"_s);
    test::typeOver(dialog->ComboHatakh->lineEdit(), c.typed);
    QTest::mouseClick(dialog->CmdOk, Qt::LeftButton);
    settle();
    if (c.refused) {
      ASSERT_FALSE(shown_.empty());
      EXPECT_EQ(shown_.back().prompt, kUnknownActionClass);
      ASSERT_TRUE(dialog && dialog->isVisible()) << "the dialog stays for another class";
      EXPECT_EQ(column(u"SELECT COUNT(*) FROM SOGPEOLA WHERE CODE = '%1'"_s.arg(c.code)), QStringList{u"0"_s});
      test::typeOver(dialog->ComboHatakh->lineEdit(), u"ts"_s);
      QTest::mouseClick(dialog->CmdOk, Qt::LeftButton);
      settle();
    }
    EXPECT_TRUE(!dialog || !dialog->isVisible());
  }
  EXPECT_EQ(column(u"SELECT CODE, Hatakh FROM SOGPEOLA ORDER BY CODE"_s),
            (QStringList{u"101|ts"_s, u"102|ts"_s, u"103|ts"_s}));

  // A file of 5,000.00 with a payment of 1,000.00 under each code owes 2,000.00.
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000001', '05')"_s);
  mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN) VALUES ('000001', '01', '01', 5000, "
          "'2024-01-01')"_s);
  for (const QString& code : {u"101"_s, u"102"_s, u"103"_s})
    mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, Scom, TARPEOLA) VALUES ('000001', ?, ?, 1000, "
            "'2024-02-01')"_s,
            {u"00"_s + code, code});
  EXPECT_EQ(Get_YetraTik(u"000001"_s, u"05"_s, false), u"2000.00"_s);
}

}  // namespace
}  // namespace gvia
