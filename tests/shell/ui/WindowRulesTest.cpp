// One walk over every window of the program (the main window, maximized, is walked with its
// menus in MainMenusTest), checking the rules each must keep: it fits a
// 1280×800 screen, opens on the screen, its number, date and time boxes read left to right, and
// every small button shows its text or icon (a picker's "..." with a tool tip).
#include <QAbstractSpinBox>
#include <QDateTimeEdit>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "TestSupport.h"
#include "core/ui/MsgBox.h"
#include "core/ui/WindowRules.h"
#include "forms/documents/ui/FormAttachFiles.h"
#include "forms/documents/ui/FormDoc.h"
#include "forms/documents/ui/FormFormsRTF.h"
#include "forms/documents/ui/FormRichTextMake.h"
#include "forms/requests/ui/FormTfasim.h"
#include "comm/mail/ui/FormAiroa.h"
#include "comm/mail/ui/FormHakama.h"
#include "comm/mail/ui/FormLishkaZeroMail.h"
#include "comm/mail/ui/FormMail.h"
#include "comm/mail/ui/FormOldMail.h"
#include "conversion/ui/FormConvert.h"
#include "conversion/ui/FormCopyMdbData.h"
#include "conversion/ui/FormFixDb.h"
#include "conversion/ui/FormImportRashotShedor.h"
#include "conversion/ui/FormZimrak.h"
#include "conversion/ui/FormZimrakBadPeolot.h"
#include "shell/ui/ShellRoad.h"
#include "actions/ui/FormPeolot.h"
#include "actions/ui/FormPeolotInTik.h"
#include "clients/ui/FormAdv.h"
#include "clients/ui/FormIndexAdv.h"
#include "clients/ui/FormIndexLakoh.h"
#include "clients/ui/FormLakoh.h"
#include "clients/ui/FormLakohot.h"
#include "clients/ui/FormPreTikToLakoh.h"
#include "comm/files/ui/FormIndexTFiles.h"
#include "comm/files/ui/FormIndexTFilesSimon.h"
#include "comm/files/ui/FormIndexTHiavim.h"
#include "comm/files/ui/FormTikIndex.h"
#include "comm/files/ui/FormIndexTZocim.h"
#include "comm/files/ui/FormPickTik.h"
#include "comm/files/ui/FormTransfare.h"
#include "comm/files/ui/FormUpTablesKontTV.h"
#include "diary/ui/DiaryWindows.h"
#include "diary/ui/FormDiary.h"
#include "filecard/ui/FormHalukaAuto.h"
#include "filecard/ui/FormQuery2.h"
#include "files/ui/FormChangeData.h"
#include "files/ui/FormDelTikimPnemi.h"
#include "files/ui/FormFiles.h"
#include "files/ui/FormIndexFiles.h"
#include "files/ui/FormReplaceTikimLakoh.h"
#include "files/ui/FormTikimToLakoh.h"
#include "finance/ui/FileRowList.h"
#include "finance/ui/FormChecks.h"
#include "finance/ui/FormKranot.h"
#include "finance/ui/FormKranotKatzov.h"
#include "finance/ui/FormKranotKlali.h"
#include "finance/ui/FormMeshkntaNekhes.h"
#include "finance/ui/FormMeshkntaShtar.h"
#include "finance/ui/FormPskDin.h"
#include "parties/ui/FormHiavim.h"
#include "parties/ui/FormMikudList.h"
#include "parties/ui/FormZocim.h"
#include "parties/ui/PartiesInTik.h"
#include "parties/ui/PartySearchForm.h"
#include "reference/ui/CodePicker.h"
#include "reference/ui/FeeScaleForm.h"
#include "reference/ui/FormAhozRebit.h"
#include "reference/ui/FormCode.h"
#include "reference/ui/FormCodePeola.h"
#include "reference/ui/FormKvoiem.h"
#include "reference/ui/FormMadadim.h"
#include "reference/ui/FormSogKerenKlali.h"
#include "reference/ui/FormSogim.h"
#include "reference/ui/FormTAB_DAT.h"
#include "reference/ui/FormTables.h"
#include "reference/ui/FormTavlatBank.h"
#include "revaluation/ui/FormDohByTnhsh.h"
#include "revaluation/ui/FormSherokh.h"
#include "revaluation/ui/FormSherokh_Index.h"
#include "revaluation/ui/FormSherokh_Save.h"
#include "core/ui/HtmlViewer.h"
#include "revaluation/ui/FormSherokhHtml.h"
#include "schema/ui/FormBuildProg.h"
#include "schema/ui/FormFixProg.h"
#include "schema/ui/FormFixes.h"
#include "shell/ui/FormAbout.h"
#include "shell/ui/FormAdminCode.h"
#include "shell/ui/FormAdminPass.h"
#include "shell/ui/FormAimdaAddUp.h"
#include "shell/ui/FormAimdot.h"
#include "shell/ui/FormBackup.h"
#include "shell/ui/FormBaloon.h"
#include "shell/ui/FormCalander.h"
#include "shell/ui/FormFolders.h"
#include "shell/ui/FormLogo.h"
#include "shell/ui/FormPrinterSet.h"
#include "shell/ui/FormSetFolders.h"
#include "shell/ui/FormSplash.h"
#include "shell/ui/FormSysInfo.h"
#include "shell/ui/FormTUserSetup.h"
#include "shell/ui/FormUser.h"
#include "shell/ui/MDIFormMain.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

const QSize kSmallScreen(1280, 800);

class WindowRulesTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    test::OfficeTest::SetUp();
    context().login.WorkDate = QDate(2026, 12, 13);
    setMsgInterceptor([](const MsgRequest&) { return MsgCancel; });
    setEndProgramHook([] {});
  }
  void TearDown() override {
    closeAll();
    setMsgInterceptor({});
    setEndProgramHook({});
    test::OfficeTest::TearDown();
  }
  static void closeAll() {
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) windows << w;
    for (const QPointer<QWidget>& w : windows)
      if (w) w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<QWidget>& w : windows) delete w.data();
  }

  // What a window breaks of the rules, one line each.
  static QStringList problems(QWidget* w) {
    QStringList found;
    const QString name = QString::fromLatin1(w->metaObject()->className());
    // It fits the small screen, title bar and frame included, and so does the least it can shrink to.
    const QSize least = w->minimumSizeHint().expandedTo(w->minimumSize());
    const QSize room = kSmallScreen - QSize(16, 40);
    if (!w->isMaximized() && (w->width() > room.width() || w->height() > room.height()))
      found << u"%1 is %2×%3"_s.arg(name).arg(w->width()).arg(w->height());
    if (least.width() > room.width() || least.height() > room.height())
      found << u"%1 cannot shrink below %2×%3"_s.arg(name).arg(least.width()).arg(least.height());
    // It opens on the screen, its title bar inside the free area.
    const QRect area = WindowArea(w);
    if (!area.contains(w->frameGeometry().topLeft()))
      found << u"%1 opens at %2,%3 outside the screen"_s.arg(name).arg(w->x()).arg(w->y());
    for (QWidget* c : w->findChildren<QWidget*>()) {
      const QString child = name + u"."_s + c->objectName();
      if ((HoldsLeftToRightText(c) || ShowsNumbers(c)) && c->layoutDirection() != Qt::LeftToRight)
        found << child + u" holds numbers but reads right to left"_s;
      // A date or time box shows its sections in order: days or hours first, as the program's
      // formats are written, never the reversed order of a right-to-left box.
      if (auto* dateTime = qobject_cast<QDateTimeEdit*>(c);
          dateTime && (dateTime->displayFormat().startsWith(u"mm"_s) || dateTime->displayFormat().startsWith(u"yy"_s) ||
                       dateTime->text() != dateTime->dateTime().toString(dateTime->displayFormat())))
        found << child + u" shows "_s + dateTime->text() + u" in the format "_s + dateTime->displayFormat();
      if (auto* button = qobject_cast<QToolButton*>(c)) {
        if (!button->isVisibleTo(w) || button->objectName().startsWith(u"qt_"_s)) continue;
        if (button->text().trimmed().isEmpty() && button->icon().isNull() && button->arrowType() == Qt::NoArrow)
          found << child + u" is a button with neither text nor icon"_s;
        else if (button->text() == u"..."_s && button->toolTip().isEmpty())
          found << child + u" is a picker button without a tool tip"_s;
      }
    }
    return found;
  }

  template <class Form>
  void visit(QStringList& found) {
    QPointer<Form> form = new Form();
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    QApplication::processEvents();
    if (form) found << problems(form);
    closeAll();
  }
  template <class... Forms>
  QStringList walk() {
    QStringList found;
    (visit<Forms>(found), ...);
    return found;
  }
};

TEST_F(WindowRulesTest, EveryWindowFitsOpensOnScreenReadsNumbersLeftToRightAndShowsItsButtons) {
  const QStringList found = walk<
    FormTfasim,
    FormAttachFiles,
    FormDoc,
    FormFormsRTF,
    FormRichTextMake,
    FormAiroa,
    FormConvert,
    FormCopyMdbData,
    FormFixDb,
    FormHakama,
    FormImportRashotShedor,
    FormLishkaZeroMail,
    FormMail,
    FormOldMail,
    FormZimrak,
    FormZimrakBadPeolot,
    FormAbout,
    FormAdminCode,
    FormAdminPass,
    FormAdv,
    FormAhozRebit,
    FormAhozimInTavla,
    FormAimdaAddUp,
    FormAimdot,
    FormBackup,
    FormBaloon,
    FormBuildProg,
    FormCalander,
    FormChangeData,
    FormChecks,
    FormChecksInTik,
    FormCode,
    FormCodePeola,
    FormDafHeshPneme,
    FormDelTikimPnemi,
    FormDiary,
    FormDiaryList,
    FormDohByTnhsh,
    FormFiles,
    FormFixProg,
    FormFixes,
    FormFolders,
    FormHalukaAuto,
    FormHiavim,
    FormHiavimInTik,
    FormIndexAdv,
    FormIndexDiary,
    FormIndexFiles,
    FormIndexHiavim,
    FormIndexLakoh,
    FormIndexZocim,
    FormKranot,
    FormKranotInTik,
    FormKranotKatzov,
    FormKranotKlali,
    FormKvoiem,
    FormLakoh,
    FormLakohot,
    FormLogo,
    FormMadadim,
    FormMeshkntaNekhes,
    FormMeshkntaShtar,
    FormMikudList,
    FormPeolot,
    FormPeolotInTik,
    FormPhoneBook,
    FormPreTikToLakoh,
    FormPrinterSet,
    FormPskDin,
    FormQuery2,
    FormRemind,
    FormReplaceTikimLakoh,
    FormSctPsk,
    FormSctShr,
    FormSetFolders,
    FormSherokh,
    FormSherokhHtml,
    FormSherokh_Index,
    FormSherokh_Save,
    FormSogBank,
    FormSogHoz,
    FormSogKeren,
    FormSogKerenKlali,
    FormSogMish,
    FormSogPeola,
    FormSogTik,
    FormSogTikMish,
    FormSogTvltBnk,
    FormSogim,
    FormSplash,
    FormSysInfo,
    FormTAB_DAT,
    FormTReminds,
    FormTReportTikim,
    FormTUserSetup,
    FormTables,
    FormTavlatBank,
    FormTikimToLakoh,
    FormPickTik,
    FormTransfare,
    FormIndexTFiles,
    FormIndexTFilesSimon,
    FormIndexTZocim,
    FormIndexTHiavim,
    FormTikIndex,
    FormUpTablesKontTV,
    FormUser,
    FormZocim,
    FormZocimInTik>();
  EXPECT_TRUE(found.isEmpty()) << found.join(u"\n"_s).toStdString();
}

TEST_F(WindowRulesTest, ATallWindowScrollsInsideAndAWindowComesBackWhereItWasLeft) {
  // A window whose controls cannot shrink to the screen keeps them all, scrolling inside.
  auto* tall = new QWidget;
  tall->setObjectName(u"TallWindow"_s);
  auto* layout = new QVBoxLayout(tall);
  auto* last = new QLineEdit(tall);
  for (int i = 0; i < 60; ++i) layout->addWidget(new QLineEdit(tall));
  layout->addWidget(last);
  tall->move(-500, -300);  // left above and beside the screen
  tall->show();
  QApplication::processEvents();
  const QRect area = WindowArea(tall);
  EXPECT_LE(tall->height(), area.height());
  EXPECT_TRUE(area.contains(tall->frameGeometry().topLeft()));
  EXPECT_TRUE(tall->isAncestorOf(last));
  EXPECT_NE(tall->findChild<QWidget*>(u"WindowScroll"_s), nullptr);
  tall->resize(300, 200);
  tall->move(area.topLeft() + QPoint(40, 30));
  const QRect left(tall->pos(), tall->size());
  tall->close();
  delete tall;

  // The next one of the same window opens with the size and place it was left with.
  auto* again = new QWidget;
  again->setObjectName(u"TallWindow"_s);
  again->show();
  QApplication::processEvents();
  EXPECT_EQ(again->size(), left.size());
  EXPECT_EQ(again->pos(), left.topLeft());
  delete again;
}

}  // namespace
}  // namespace gvia
