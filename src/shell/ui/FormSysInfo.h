#pragma once

#include <QWidget>

class QCheckBox;

namespace gvia {

// What is installed where: the program's name, version and folder, the data folder, and the
// links to the maker's home page, FTP site and remote support. With "סגור תוכנה בפעולות
// אינטרנט" checked, following a link ends the program once a browser took the address; a
// workstation without one is told so and the program goes on.
class FormSysInfo : public QWidget {
  Q_OBJECT

 public:
  explicit FormSysInfo(QWidget* parent = nullptr);

  // Opens the link of LabelHomePage, LabelFtpSite or LabelRemote.
  void followLink(const QString& label);

 private:
  QCheckBox* checkEndProg_;
};

}  // namespace gvia
