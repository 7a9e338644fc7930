#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTextEdit>
#include <QWidget>

#include "core/data/Recordset.h"
#include "core/print/GridColumn.h"

namespace gvia {

// The smallest size a page's text is written in to fit its place, on the sheet and on the
// screen alike.
inline constexpr int kSmallestPagePoints = 5;
// A text box's text is written 255 twips inside its left edge on the sheet: its text has the
// box's width less this.
inline constexpr int kBoxTextIndent = 255;

// A form's printed page (its PictureDoc): a white sheet whose child controls stand where they
// stand on the official paper form. Each control carries its tag word in the dynamic property
// "Tag" and its place in twips in the property "Twips" (left, top, width, height from the
// page's top-left corner); the page shows them at their real size. The print walkers visit the
// controls in the order they were added.
class PictureDoc : public QWidget {
  Q_OBJECT
 public:
  explicit PictureDoc(QWidget* parent = nullptr);

  void setSizeTwips(int width, int height);
  int widthTwips() const { return widthTwips_; }
  int heightTwips() const { return heightTwips_; }

  // Puts the control on the page with its name, tag and place; the page owns it.
  template <class Control>
  Control* add(Control* control, const QString& name, const QString& tag, const QRect& twips) {
    addControl(control, name, tag, twips);
    return control;
  }
  void addControl(QWidget* control, const QString& name, const QString& tag, const QRect& twips);
  // The controls in the order they were added (controls deleted since are left out).
  QList<QWidget*> controls() const;

  // Screen pixels per twip: the page shows at its real size times the view's zoom.
  double pixelsPerTwip() const;
  // The view's zoom (1 is the real size). It changes only what the screen shows: places stay
  // in twips, and the caller scales the controls' fonts for the screen.
  void setZoom(double zoom);
  double zoom() const { return zoom_; }
  // Moves every control to its place in twips (after a change of scale).
  void relayout();
  // How far below its place, in twips, each control but the letterhead (tag "RTF") is drawn on
  // the sheet: a letterhead taller than the room the page keeps for it pushes the page down.
  void setPrintShift(int twips) { printShift_ = twips; }
  int printShift() const { return printShift_; }

  // Shorthands for the kinds of controls the pages hold.
  QLabel* addLabel(const QString& name, const QString& tag, const QRect& twips, const QString& caption,
                   const QFont& font);
  QLineEdit* addTextBox(const QString& name, const QString& tag, const QRect& twips, const QString& text,
                        const QFont& font);
  QPlainTextEdit* addRemTextBox(const QString& name, const QString& tag, const QRect& twips,
                                const QString& text, const QFont& font);
  QCheckBox* addCheckBox(const QString& name, const QString& tag, const QRect& twips, const QString& caption,
                         const QFont& font);

 protected:
  // A label whose text is wider than its place shows it a point smaller at a time, down to
  // kSmallestPagePoints, as the sheet writes it: whole, never cut or over its neighbours.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int widthTwips_ = 11906;
  int heightTwips_ = 16838;
  double zoom_ = 1.0;
  int printShift_ = 0;
  QList<QPointer<QWidget>> controls_;
};

// A straight line of the page between two points in twips.
class PageLine : public QWidget {
  Q_OBJECT
 public:
  PageLine(int x1, int y1, int x2, int y2, int borderWidth = 1, QWidget* parent = nullptr);
  int x1() const { return x1_; }
  int y1() const { return y1_; }
  int x2() const { return x2_; }
  int y2() const { return y2_; }
  int borderWidth() const { return borderWidth_; }
  // The rectangle the line spans, in twips.
  QRect spanTwips() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int x1_, y1_, x2_, y2_, borderWidth_;
};

// An outline rectangle of the page.
class PageShape : public QWidget {
  Q_OBJECT
 public:
  explicit PageShape(QWidget* parent = nullptr) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A rich-text box: right to left, loaded from and saved to RTF files. FileName names the RTF
// file it shows (the letterhead).
class RichTextBox : public QTextEdit {
  Q_OBJECT
  Q_PROPERTY(QString FileName READ fileName WRITE setFileName)
 public:
  explicit RichTextBox(QWidget* parent = nullptr);
  const QString& fileName() const { return fileName_; }
  void setFileName(const QString& path) { fileName_ = path; }
  // The file's rich text replaces the box's content.
  void LoadFile(const QString& path);
  void SaveFile(const QString& path) const;

 private:
  QString fileName_;
};

// Fills the box from its rich-text file in the workstation folder (the box's name, ".rtf"),
// the text it last printed; without that file the box stays as it is.
void LoadRtfByName(RichTextBox* box);

// The data grid of a page (the sums table of a letter).
class PageGrid : public QTableWidget {
  Q_OBJECT
 public:
  explicit PageGrid(QWidget* parent = nullptr);
  void setColumns(const QList<GridColumn>& columns);
  const QList<GridColumn>& columns() const { return columns_; }
  // Shows the rows on screen, each value as the printed page writes it.
  void showRows(const Recordset& rows);

 private:
  QList<GridColumn> columns_;
};

// The control's tag word and place in twips.
QString tagOf(const QWidget* control);
QRect twipsOf(const QWidget* control);
// Moves the control to a new place in twips (and on screen, when it stands on a page).
void setTwipsOf(QWidget* control, const QRect& twips);

// A control's own Visible setting, whether or not its window is shown.
inline bool isVisibleSetting(const QWidget* control) { return !control->isHidden(); }

}  // namespace gvia
