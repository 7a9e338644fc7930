#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QMenu;
class QPrinter;
class QTextEdit;
class QToolBar;

namespace gvia {

class RichTextBar;

// "עריכת טפסים - גביה": the editor of the office's document templates. It loads and saves RTF
// files (the templates folder is where its dialogs start), formats text, prints, hands the
// current file to the desktop's word processor and inserts the placeholders that the documents
// form fills. The changed flag is the enabled state of the Save button.
class FormRichTextMake : public QWidget {
  Q_OBJECT

 public:
  explicit FormRichTextMake(QWidget* parent = nullptr);

  void New();
  void Load();
  // Writes the text; true when it was written (a cancelled dialog or a failed write: false, and
  // the text stays marked as changed).
  bool Save();
  void SaveAs();
  void OpenInWord();
  void Print();
  void Find();
  // Replaces the selection (or inserts at the caret) with a placeholder's text.
  void InsertPlaceholder(const QString& text);

  bool changed() const;
  const QString& currentFile() const { return currentFile_; }

  // The file dialogs: an empty result is a cancelled dialog. Tests put their own.
  using FileDialog = std::function<QString(QWidget* parent, bool save, const QString& folder, const QString& name)>;
  static FileDialog& fileDialog();
  using PrintDialog = std::function<bool(QPrinter& printer, QWidget* parent, bool hasSelection)>;
  static PrintDialog& printDialog();

  QTextEdit* RichTextBox1;
  QLabel* LabelFileName;
  QToolBar* ToolbarText;
  QLineEdit* TextFind;
  QToolBar* ToolbarFind;
  QMenu* AutoText;
  RichTextBar* Bar;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // Asks whether to save the changes and saves on Yes.
  enum class Offer { Discard, Saved, NotSaved };
  Offer offerSave();
  bool writeTo(const QString& path);
  QString askSavePath();
  // Makes a file just written the current file, its name on the label.
  void takeAsCurrent(const QString& path);

  QString currentFile_;
  QString startFolder_;
  QString lastDialogName_;  // the file name the last file dialog chose
};

}  // namespace gvia
