/*
 * Builds the about box in code on a two-column grid: a title, a description, a group with the home
 * page link, and two buttons. The link opens through OpenWebAddress, one button closes the widget,
 * and the other shows the facts that systemInformationText gathers from QSysInfo. The widgets are
 * children of the form, so Qt deletes them with it and the form needs no fields for them.
 */
#include "shell/ui/FormAbout.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>

#include "core/context/AppContext.h"
#include "core/ui/DesktopFiles.h"
#include "core/ui/MsgBox.h"

namespace gvia {

using namespace Qt::StringLiterals;

FormAbout::FormAbout(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormAbout"_s);
  setWindowTitle(u"אודות"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* grid = new QGridLayout(this);
  auto* title = new QLabel(u"גביה"_s, this);
  title->setObjectName(u"lblTitle"_s);
  // The title's font starts from the label's own, so it keeps the family and grows with the base
  // size: 10 points becomes 16.
  QFont big = title->font();
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  title->setFont(big);
  grid->addWidget(title, 0, 0, 1, 2);
  auto* description = new QLabel(
      u"תוכנה לניהול  משרד ותיקי הוצל\"פ  במשרד עורכי דין , וחיבור  לבית המשפט , שמאפשר לעו\"ד לצפות בתיקי "
      "ההוצל\"פ שלו  מהמשרד ."_s,
      this);
  description->setObjectName(u"lblDescription"_s);
  description->setWordWrap(true);
  grid->addWidget(description, 1, 0, 1, 2);

  auto* address = new QGroupBox(u"כתובת החברה"_s, this);
  auto* inner = new QGridLayout(address);
  inner->addWidget(new QLabel(u"אתר הבית : "_s, address), 0, 0);
  // The address goes into rich text, so it is escaped; a quote or an ampersand in it would
  // otherwise upset the markup. Both %1 marks are filled by the one arg call, as link target and
  // as visible text.
  const QString home = ctx().web.HomePageUrl;
  auto* homePage = new QLabel(u"<a href=\"%1\">%1</a>"_s.arg(home.toHtmlEscaped()), address);
  homePage->setObjectName(u"LabelHomePage"_s);
  homePage->setTextFormat(Qt::RichText);
  // QLabel emits linkActivated only while openExternalLinks is off, which is its default.
  // Switching that on would bypass OpenWebAddress.
  connect(homePage, &QLabel::linkActivated, this,
          [this](const QString& link) { OpenWebAddress(link, windowTitle()); });
  inner->addWidget(homePage, 0, 1);
  auto* maker = new QLabel(u"גביה - תוכנה למשרדי עורכי דין"_s, address);
  maker->setObjectName(u"LabelMaker"_s);
  inner->addWidget(maker, 1, 0, 1, 2);
  grid->addWidget(address, 2, 0, 1, 2);

  auto* ok = new QPushButton(u"אישור"_s, this);
  ok->setObjectName(u"cmdOK"_s);
  auto* sysInfo = new QPushButton(u"&מידע המערכת"_s, this);
  sysInfo->setObjectName(u"cmdSysInfo"_s);
  grid->addWidget(ok, 3, 0);
  grid->addWidget(sysInfo, 3, 1);
  connect(ok, &QPushButton::clicked, this, &QWidget::close);
  connect(sysInfo, &QPushButton::clicked, this, &FormAbout::StartSysInfo);
}

// Being static and free of widgets, the text can be had without opening the form.
QString FormAbout::systemInformationText() {
  return QStringList{u"מערכת הפעלה: "_s + QSysInfo::prettyProductName(),
                     u"ליבה: "_s + QSysInfo::kernelType() + u' ' + QSysInfo::kernelVersion(),
                     u"מעבד: "_s + QSysInfo::currentCpuArchitecture(),
                     u"שם המחשב: "_s + QSysInfo::machineHostName()}
      .join(u'\n');
}

void FormAbout::StartSysInfo() { MsgRtl(systemInformationText(), u"מידע המערכת"_s, msg::Information); }

}  // namespace gvia
