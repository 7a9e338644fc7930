#pragma once

#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace gvia::test {

// While it lives, takes the desktop's requests to open a file instead of starting programs:
// `paths` holds each file asked for, in order.
class DesktopOpens : public QObject {
  Q_OBJECT
 public:
  DesktopOpens() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
  ~DesktopOpens() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

  QStringList paths;

 public slots:
  void open(const QUrl& url) { paths << url.toLocalFile(); }
};

}  // namespace gvia::test
