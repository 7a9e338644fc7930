#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include "forms/documents/DocumentFiles.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolBar;

namespace gvia {

// The fields of the document windows turn light yellow with the focus.
inline const QColor kDocumentFieldColour(0xFF, 0xFF, 0xC0);

// "הוספה/עדכון פרטי מסמך": a new blank Word document or Excel workbook in the file's documents
// folder, registered in DOCS and opened with its program; or, for a registered document, a
// new subject. The card that opened it refreshes its list on `saved`.
class FormDoc : public QWidget {
  Q_OBJECT

 public:
  explicit FormDoc(QWidget* parent = nullptr);

  // Presets the window for a new document of the file: the next number, the Word kind and the
  // documents folder.
  void OpenNew(const DocsOwner& owner);
  // Presets it for the document of that stored name; false (and nothing shown) when the file
  // has no such document.
  bool OpenEdit(const DocsOwner& owner, const QString& fileName);

  // The name box takes the number unless a document of the file already has that name (false,
  // said, and the focus back on the number box).
  bool SetFileName();
  // The checks of leaving the number box: four digits, then SetFileName. False when refused.
  bool NumberLeft();
  void Save();

  QString MyAction;  // "New" or "Edit"
  QLabel* LabelCard;
  QLabel* LabelTikNum;
  QLineEdit* TextYes[4];  // number, name, subject, folder
  QComboBox* ImageCombo1;
  QLabel* LabelFileType;
  QToolBar* Toolbar1;

 signals:
  void saved();

 private:
  NewDocKind kind() const;
  DocsOwner owner_;
  QString editedFile_;
};

}  // namespace gvia
