#pragma once

#include <QGroupBox>
#include <QString>
#include <functional>
#include <optional>

#include "core/data/Recordset.h"
#include "core/ui/TypedWork.h"

class QPlainTextEdit;
class QTableView;
class QTimer;
class QToolBar;

namespace gvia {

class RecordsetModel;

// The remarks tab of the file card: the remarks of the card's file, the last one current, and
// their add, update, delete and save. It loads its own rows; `shownFile` gives the file the
// card shows now (DocsTik).
class FileCardRemarks : public QGroupBox {
  Q_OBJECT
 public:
  FileCardRemarks(QWidget* parent, std::function<QString()> shownFile);

  // Binds the remarks of the file; the last one becomes current.
  void load(const QString& MyTik);
  void button(const QString& tag);
  // A remark being written holds typed text: a new one any text, an update text other than the
  // remark's. Empty when nothing is being written.
  bool hasTypedEdit() const;
  // The file of the remark being written (empty when none is).
  QString editFile() const { return RemMode.isEmpty() ? QString() : remTik_; }

  RecordsetModel* DataRem;
  QTableView* DBGridRem;
  QPlainTextEdit* TextRem;
  QToolBar* ToolbarRem;
  QTimer* TimerRem;
  QString RemMode;

 private:
  void setButtons(bool del, bool save, bool update, bool add);
  void keepTypedRemark();
  // Ends an add or update: the box read-only, the list enabled again.
  void endEdit();

  std::function<QString()> shownFile_;
  // The file and remark an edit under way belongs to, so that a save never writes one file's
  // text into another file's remark when the card has moved meanwhile.
  QString remTik_;
  // The remark being updated, as read, and what was typed over it: the save writes only over
  // that, and one refused because another workstation changed the remark meanwhile takes the
  // stored remark in and keeps the typed text.
  std::optional<Recordset> heldRemark_;
  TypedWork typed_;
};

}  // namespace gvia
