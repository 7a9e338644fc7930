#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QComboBox;
class QTextEdit;
class QToolBar;

namespace gvia {

// A button of a rich-text editor's toolbar, known by its tag; an empty tag is a separator.
struct RichTextButton {
  QString tag;
  QIcon icon;
  QString toolTip;
};

// The formatting toolbar that the office's rich-text editors share (the letterhead and the
// document templates): after the editor's own file buttons come Cut, Copy and Paste, the three
// alignments, Bold, Italic and Underline, Colour, and the font and size boxes. The editing
// buttons act on the text box; the file buttons are the editor's own (fileCommand). After
// every command, click and key release in the text the buttons and boxes show the selection's
// state: a style or an alignment pressed only when the whole selection has it, the font and
// the size when the selection has a single one.
class RichTextBar : public QObject {
  Q_OBJECT

 public:
  RichTextBar(QTextEdit* edit, QToolBar* bar, const QList<RichTextButton>& fileButtons);

  // The button of a tag; its objectName is "ToolbarText_" + tag.
  QAction* button(const QString& tag) const;
  QComboBox* comboFont() const { return comboFont_; }
  QComboBox* comboSize() const { return comboSize_; }

  // Runs an editing command by its tag (Cut, Copy, Paste, Left, Center, Right, Bold, Italic,
  // Under, Color), as its button does.
  void command(const QString& tag);

  // Bold, italic or underline: on for the whole selection when no part of it has it, off
  // otherwise.
  void toggleBold();
  void toggleItalic();
  void toggleUnderline();
  // The size in the size box, applied to the selection (nothing for 0 or an empty box).
  void applySize();
  void reflectSelection();

 signals:
  void fileCommand(const QString& tag);

 private:
  QTextEdit* edit_;
  QToolBar* bar_;
  QComboBox* comboFont_;
  QComboBox* comboSize_;
};

}  // namespace gvia
