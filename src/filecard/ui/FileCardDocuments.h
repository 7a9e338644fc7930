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

  // Refills the list of the owner's documents.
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

 private:
  QString folder() const;
  void findDocument();

  std::function<Owner()> owner_;
  QStringList findMatches_;  // the subject search under way, in document-number order
  int findNext_ = 0;
};

}  // namespace gvia
