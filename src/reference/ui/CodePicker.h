#pragma once

#include <QVariant>

#include "core/data/ListColumn.h"
#include "core/data/Recordset.h"
#include "core/ui/Pickers.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace gvia {

class MaskEdBox;
class RecordsetModel;

// What tells the code pickers apart.
struct CodePickerSpec {
  QString objectName;
  QString table;  // empty for a list filled by its opener
  QString listTable;  // the table an empty list is filled in, when not `table`
  QString windowCaption;
  QString listCaption;
  bool padKey = true;        // the code key padded "00" (the file-type picker takes it as typed)
  bool readsHatakh = false;  // a choice also hands over the row's class (principal types)
  QString codeMask = QStringLiteral("##");
  QString codeFormat = QStringLiteral("00");
  QList<ListColumn> columns;
};

// The code picker: a list of one code table that the user searches by code or by name (F5
// switches) and chooses from; a choice writes the code into the calling window's field and
// the name into its label, and closing gives that field the focus back.
class CodePicker : public PickerForm {
  Q_OBJECT
 public:
  explicit CodePicker(const CodePickerSpec& spec, QWidget* parent = nullptr);

  QTableView* DBGridList;
  RecordsetModel* DataList;
  QLabel* LabelEmpty;  // shown while the list is empty: where it is filled
  QGroupBox* Frame1;
  QRadioButton* OptionSort[2];
  QGroupBox* FrameCode;
  QGroupBox* FrameName;
  MaskEdBox* MyMaskEdBox;
  QLineEdit* MyText;
  QPushButton* CmdFind;
  QPushButton* CmdOk;
  QPushButton* CmdCancel;

  bool sortsByCode() const override;
  QLineEdit* codeSearchBox() const override;
  QLineEdit* nameSearchBox() const override;

  void FindCode();
  void ChooseCode();
  // Sets the mode (true: code), re-reads the list and focuses the mode's search box.
  void setMode(bool byCode);
  int currentRow() const;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

  // The list re-read in the order of the mode.
  virtual Recordset readList(bool byCode);
  // The row found for the search boxes' text, or -1.
  virtual int findRow(bool byCode);
  // Writes the current row's choice into the caller.
  virtual void writeChoice(Recordset& row);
  // The picker becomes the active window.
  virtual void activated();

  void showList(Recordset rows);
  void makeCurrent(int row);

  CodePickerSpec spec_;
  QVariant startRowId_;
};

// The six code pickers of the code tables.
class FormSogTik : public CodePicker {
  Q_OBJECT
 public:
  explicit FormSogTik(QWidget* parent = nullptr);
};
class FormSogHoz : public CodePicker {
  Q_OBJECT
 public:
  explicit FormSogHoz(QWidget* parent = nullptr);
};
class FormSogMish : public CodePicker {
  Q_OBJECT
 public:
  explicit FormSogMish(QWidget* parent = nullptr);
};
class FormSogTikMish : public CodePicker {
  Q_OBJECT
 public:
  explicit FormSogTikMish(QWidget* parent = nullptr);
};
class FormSogBank : public CodePicker {
  Q_OBJECT
 public:
  explicit FormSogBank(QWidget* parent = nullptr);
};
class FormSogKeren : public CodePicker {
  Q_OBJECT
 public:
  explicit FormSogKeren(QWidget* parent = nullptr);
};

// The bank interest tables (TAVLATBANK). A choice writes the table's code and name into the
// calling field and its label; closed without a choice (Esc, "ביטול", the close box) it leaves
// them as they were.
class FormSogTvltBnk : public CodePicker {
  Q_OBJECT
 public:
  explicit FormSogTvltBnk(QWidget* parent = nullptr);
};

// The action codes of a file type's list, filled by its opener (OpenListOnQuery); a choice
// also fills the action form's sum and debit-or-credit label.
class FormSogPeola : public CodePicker {
  Q_OBJECT
 public:
  explicit FormSogPeola(QWidget* parent = nullptr);

  void setListQuery(const QString& path, const QString& sql, const QVariantList& params) override;
  void setGridCaption(const QString& caption) override;

 protected:
  Recordset readList(bool byCode) override;
  int findRow(bool byCode) override;
  void writeChoice(Recordset& row) override;
  void activated() override {}

 private:
  QString path_;
  QVariantList params_;
};

}  // namespace gvia
