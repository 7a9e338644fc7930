#include "core/ui/SaveFileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>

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

// The path with the extension of the dialog's chosen kind when its name ends in none of that
// kind's: the rest of the name stays as typed, a full stop in it too.
QString withSavedExtension(const QString& path, const QString& nameFilter) {
  // The kinds of a filter stand in its brackets, "PDF (*.pdf)", "HTML (*.html *.htm)"; a
  // filter of any file ("*") adds nothing.
  static const QRegularExpression kind(uR"(\*\.([^\s*?;()]+))"_s);
  const int open = int(nameFilter.lastIndexOf(u'('));
  QStringList extensions;
  for (auto m = kind.globalMatch(open < 0 ? nameFilter : nameFilter.mid(open)); m.hasNext();)
    extensions << m.next().captured(1);
  if (extensions.isEmpty()) return path;
  const QString name = QFileInfo(path).fileName();
  for (const QString& extension : extensions)
    if (name.endsWith(u'.' + extension, Qt::CaseInsensitive) && name.size() > extension.size() + 1) return path;
  return path + u'.' + extensions.first();
}

// The save dialog of the program. Accepting a name first gives it the extension of the kind
// chosen in the dialog when it has none of that kind's, so the desktop knows the file; then an
// existing file of that name is asked about once, in the program's own box, before it is
// overwritten. "No" leaves the dialog open for another name.
class SaveDialog : public QFileDialog {
 public:
  SaveDialog(QWidget* parent, const QString& title, bool confirmOverwrite)
      : QFileDialog(parent, title), confirmOverwrite_(confirmOverwrite) {
    // The dialog of our own everywhere, so that its name box is the one this dialog watches.
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::DontConfirmOverwrite);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
  }

  void accept() override {
    const QString typed = selectedFiles().value(0);
    // A folder typed in the box is opened, as the dialog does.
    if (typed.isEmpty() || QFileInfo(typed).isDir()) return QFileDialog::accept();
    const QString path = withSavedExtension(typed, selectedNameFilter());
    // The extension goes on the end of the name box, where the dialog reads the name from.
    if (path != typed)
      if (auto* box = findChild<QLineEdit*>(u"fileNameEdit"_s)) box->setText(box->text() + path.mid(typed.size()));
    if (confirmOverwrite_ && QFileInfo::exists(path) &&
        MsgBox(u"הקובץ כבר קיים:\n%1\nהאם להחליף אותו?"_s.arg(QDir::toNativeSeparators(path)),
               msg::Question | msg::YesNo | msg::DefaultButton2 | msg::Rtl, windowTitle()) != MsgYes)
      return;
    QFileDialog::accept();
  }

 private:
  bool confirmOverwrite_;
};

}  // namespace

QString AskSaveFileName(QWidget* parent, const QString& title, const QString& suggested,
                        const QString& filter, bool confirmOverwrite) {
  SaveDialog dialog(parent, title, confirmOverwrite);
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
