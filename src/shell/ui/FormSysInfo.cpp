/*
 * Shows a fixed table of program details, some of them links, read from the application context
 * once when the window is built. A link label carries its address as a property; a click passes
 * the label's object name to followLink, which finds the label again, opens the address and may
 * end the program, depending on the check box.
 */
#include "shell/ui/FormSysInfo.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "core/context/AppContext.h"
#include "core/ui/DesktopFiles.h"
#include "shell/ui/ShellRoad.h"

namespace gvia {

using namespace Qt::StringLiterals;

FormSysInfo::FormSysInfo(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormSysInfo"_s);
  setWindowTitle(u"מידע על המערכת"_s);
  setLayoutDirection(Qt::RightToLeft);
  const AppContext& c = ctx();
  auto* grid = new QGridLayout(this);
  // An empty link marks a plain row; any other value makes the row clickable.
  struct Row {
    QString caption;
    QString name;
    QString value;
    QString link;
  };
  const QList<Row> rows{
      {u" שם תוכנה        :"_s, u"LabelProgram"_s, u"גביה"_s, {}},
      {u"גירסת תוכנה    :"_s, u"LabelVersion"_s, c.login.VersionText, {}},
      {u"ספרית תוכנה    :"_s,
       u"LabelDirProg"_s,
       QDir::toNativeSeparators(QCoreApplication::applicationDirPath()),
       {}},
      {u"ספרית נתונים   :"_s, u"LabelDirData"_s, QDir::toNativeSeparators(c.paths.DataRootPath), {}},
      {u"אתר הבית :"_s, u"LabelHomePage"_s, c.web.HomePageUrl, c.web.HomePageUrl},
      {u"אתר FTP :"_s, u"LabelFtpSite"_s, c.web.FtpSiteUrl, c.web.FtpSiteUrl},
      {u"שליטה מרחוק :"_s, u"LabelRemote"_s, u"לחץ/י כאן לביצוע שליטה מרחוק"_s, c.web.RemoteSupportUrl},
  };
  for (int i = 0; i < rows.size(); ++i) {
    const Row& r = rows.at(i);
    grid->addWidget(new QLabel(r.caption, this), i, 0);
    auto* value = new QLabel(this);
    value->setObjectName(r.name);
    if (r.link.isEmpty()) {
      value->setText(r.value);
      // Plain text keeps characters such as & or < in a folder name from being read as markup.
      value->setTextFormat(Qt::PlainText);
    } else {
      // Both values go into one arg call, which substitutes them in a single pass. With chained
      // calls, a %20 inside the address could be taken for a place marker.
      value->setText(u"<a href=\"%1\">%2</a>"_s.arg(r.link.toHtmlEscaped(), r.value.toHtmlEscaped()));
      value->setTextFormat(Qt::RichText);
      // Kept unescaped, since the escaped form is only for the markup.
      value->setProperty("link", r.link);
      const QString name = r.name;
      connect(value, &QLabel::linkActivated, this, [this, name] { followLink(name); });
    }
    grid->addWidget(value, i, 1);
  }
  checkEndProg_ = new QCheckBox(u"סגור תוכנה בפעולות אינטרנט"_s, this);
  checkEndProg_->setObjectName(u"CheckEndProg"_s);
  checkEndProg_->setChecked(true);
  // The rows above fill grid rows 0 to 6, so the check box lands in row 7 and the button in row 8,
  // and both move down if a row is added.
  grid->addWidget(checkEndProg_, int(rows.size()), 0, 1, 2);
  auto* cancel = new QPushButton(u"סיום"_s, this);
  cancel->setObjectName(u"CmdCancel"_s);
  grid->addWidget(cancel, int(rows.size()) + 1, 1);
  connect(cancel, &QPushButton::clicked, this, &QWidget::close);
}

void FormSysInfo::followLink(const QString& label) {
  const QLabel* value = findChild<QLabel*>(label);
  // A name that matches no label is ignored.
  if (!value) return;
  // The program ends for the browser only when the address was handed to one.
  if (OpenWebAddress(value->property("link").toString(), windowTitle()) && checkEndProg_->isChecked())
    EndProgram();
}

}  // namespace gvia
