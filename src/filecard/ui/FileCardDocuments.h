#pragma once

#include <QGroupBox>
#include <QString>
#include <QStringList>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class QTreeWidget;

namespace gvia {

// The documents tab of the file card: the documents of the card's file in its folder, with
// their search by subject, and the new, attach, edit, open and delete buttons. It loads its own
// rows for the card and file that `owner` gives (DocsCard, DocsTik).
class FileCardDocuments : public QGroupBox {
  Q_OBJECT
 public:
  struct Owner {
    qint64 card = 0;
    QString tik;
  };
  FileCardDocuments(QWidget* parent, std::function<Owner()> owner);

  // Refills the list of the owner's documents, keeping the current row and the marks of the
  // documents still listed.
  void fill();
  // Selects the first row whose name (without extension) is MyFile.
  void gotoFile(const QString& MyFile);
  void button(const QString& tag);

  QLabel* LabelFilesFolder;
  QTreeWidget* ListViewDocuments;
  QLabel* LabelCountFiles;
  QLineEdit* TextFind;
  QPushButton* CmdFind;
  QCheckBox* CheckMarkAllFiles;
  QToolBar* ToolbarDocs;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The list is read again whenever it comes into view: when its tab is chosen and when the
  // card comes back to the front, so a document printed and archived from another window
  // (the forms the card opened) is listed without reopening the card.
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QString folder() const;
  void findDocument();

  std::function<Owner()> owner_;
  Owner shown_;              // the card and file whose documents the list shows
  QStringList findMatches_;  // the subject search under way, in document-number order
  int findNext_ = 0;
};

}  // namespace gvia
