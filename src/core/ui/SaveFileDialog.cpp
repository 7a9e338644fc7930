#include "core/ui/SaveFileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

#include "core/errors/GviaError.h"
#include "core/files/FileSystem.h"
#include "core/ui/MsgBox.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// The quote of a name typed or pasted into the box becomes the gershayim where it stands, the
// cursor kept in its place.
void keepQuotesInName(QLineEdit* box) {
  QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
    if (!text.contains(u'"')) return;
    const int cursor = box->cursorPosition();
    QString kept = text;
    kept.replace(u'"', kGershayim);
    box->setText(kept);
    box->setCursorPosition(cursor);
  });
}

}  // namespace

QString AskSaveFileName(QWidget* parent, const QString& title, const QString& suggested,
                        const QString& filter, bool confirmOverwrite) {
  QFileDialog dialog(parent, title);
  // The dialog of our own everywhere, so that its name box is the one this function watches.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !confirmOverwrite);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  if (!filter.isEmpty()) dialog.setNameFilters(filter.split(u";;"_s));
  const QFileInfo start(suggested);
  const QString name = QString(start.fileName()).replace(u'"', kGershayim);
  if (!suggested.isEmpty() && suggested.contains(u'/')) dialog.setDirectory(start.absolutePath());
  if (!name.isEmpty()) dialog.selectFile(name);
  if (auto* box = dialog.findChild<QLineEdit*>(u"fileNameEdit"_s)) keepQuotesInName(box);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles().value(0);
}

void TellSavedAt(const QString& path, const QString& title) {
  if (!QFileInfo(path).isFile())
    throw GviaError(err::General,
                    u"הקובץ לא נשמר: לא ניתן לכתוב אל %1"_s.arg(QDir::toNativeSeparators(path)));
  MsgBox(u"הקובץ נשמר ב:"_s + u'\n' + QDir::toNativeSeparators(path), msg::Information | msg::Rtl, title);
}

}  // namespace gvia
