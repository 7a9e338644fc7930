#include "filecard/ui/FileCardRemarks.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/context/AppContext.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "filecard/FileRemarks.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

QString remarkText(RecordsetModel* model, int row) {
  if (row < 0) return {};
  Recordset& rs = model->recordsetAt(row);
  return rs.fieldIndex(u"REM"_s) < 0 ? QString() : rs.text(u"REM"_s);
}

}  // namespace

FileCardRemarks::FileCardRemarks(QWidget* parent, std::function<QString()> shownFile)
    : QGroupBox(parent), shownFile_(std::move(shownFile)) {
  setObjectName(u"Frame7"_s);
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(u"הערות"_s, this));
  DataRem =
      new RecordsetModel({{u"REM_NUM"_s, u"מס."_s, {}}, {u"REM_TAR"_s, u"תאריך"_s, u"dd/MM/yyyy"_s}}, this);
  DataRem->setObjectName(u"DataRem"_s);
  DBGridRem = new QTableView(this);
  DBGridRem->setObjectName(u"DBGridRem"_s);
  DBGridRem->setModel(DataRem);
  SetUpReadOnlyGrid(DBGridRem);
  DBGridRem->horizontalHeader()->setStretchLastSection(true);
  DBGridRem->setStyleSheet(u"color: blue;"_s);
  left->addWidget(DBGridRem);
  layout->addLayout(left);
  auto* right = new QVBoxLayout;
  ToolbarRem = new QToolBar(this);
  ToolbarRem->setObjectName(u"ToolbarRem"_s);
  const QList<std::pair<QString, QString>> buttons{
      {u"מחק"_s, u"Del"_s}, {u"שמור"_s, u"Save"_s}, {u"עדכן"_s, u"Update"_s}, {u"חדש"_s, u"New"_s}};
  for (int i = 0; i < buttons.size(); ++i) {
    if (i > 0) ToolbarRem->addSeparator();
    QAction* action = ToolbarRem->addAction(buttons[i].first);
    action->setObjectName(buttons[i].second);
    action->setData(buttons[i].second);
    connect(action, &QAction::triggered, this, [this, tag = buttons[i].second] { button(tag); });
  }
  right->addWidget(ToolbarRem);
  TextRem = new QPlainTextEdit(this);
  TextRem->setObjectName(u"TextRem"_s);
  TextRem->setReadOnly(true);
  right->addWidget(TextRem);
  layout->addLayout(right, 1);
  TimerRem = new QTimer(this);
  TimerRem->setInterval(1);
  TimerRem->setSingleShot(true);
  // The box follows the current remark, except while a remark is being written in it.
  connect(TimerRem, &QTimer::timeout, this, [this] {
    if (RemMode.isEmpty()) TextRem->setPlainText(remarkText(DataRem, GridRow(DBGridRem)));
  });
  connect(DBGridRem->selectionModel(), &QItemSelectionModel::currentRowChanged, TimerRem,
          qOverload<>(&QTimer::start));
  connect(DataRem, &QAbstractItemModel::modelReset, TimerRem, qOverload<>(&QTimer::start));
  setButtons(true, false, true, true);
}

void FileCardRemarks::setButtons(bool del, bool save, bool update, bool add) {
  for (QAction* action : ToolbarRem->actions()) {
    const QString tag = action->data().toString();
    if (tag == u"Del"_s) action->setEnabled(del);
    if (tag == u"Save"_s) action->setEnabled(save);
    if (tag == u"Update"_s) action->setEnabled(update);
    if (tag == u"New"_s) action->setEnabled(add);
  }
}

void FileCardRemarks::load(const QString& MyTik) {
  DataRem->setRecordset(FileRemarks(ctx().paths.MainMdbPath, MyTik));
  // A remark being written is never overwritten by a load: it stays in the box as typed and
  // is saved to the file it was begun for, also when the card has moved to another file since.
  if (!RemMode.isEmpty()) {
    if (remTik_ == MyTik && heldRemark_) {
      // The remark being updated stays the current row.
      const qint64 held = heldRemark_->value(u"REM_NUM"_s).toLongLong();
      for (int r = 0; r < DataRem->rowCount(); ++r)
        if (DataRem->recordsetAt(r).value(u"REM_NUM"_s).toLongLong() == held) GoToGridRow(DBGridRem, r);
    }
    return;
  }
  GoToGridRow(DBGridRem, DataRem->rowCount() - 1);
  TextRem->setPlainText(remarkText(DataRem, GridRow(DBGridRem)));
}

bool FileCardRemarks::hasTypedEdit() const {
  if (RemMode == u"Add"_s) return !TextRem->toPlainText().trimmed().isEmpty();
  if (RemMode == u"Update"_s) return typed_.typed(TextRem);
  return false;
}

void FileCardRemarks::endEdit() {
  TextRem->setReadOnly(true);
  DBGridRem->setEnabled(true);
  RemMode.clear();
  heldRemark_.reset();
}

void FileCardRemarks::button(const QString& tag) {
  const int row = GridRow(DBGridRem);
  const QString shown = shownFile_();
  if (tag == u"New"_s) {
    // The new remark is of the file the card shows, whatever file another window made current.
    if (shown.isEmpty()) return;
    TextRem->setReadOnly(false);
    TextRem->clear();
    TextRem->setFocus(Qt::OtherFocusReason);
    RemMode = u"Add"_s;
    remTik_ = shown;
    setButtons(false, true, false, true);
    DBGridRem->setEnabled(false);
  } else if (tag == u"Update"_s) {
    if (row < 0) return;
    TextRem->setReadOnly(false);
    TextRem->setFocus(Qt::OtherFocusReason);
    RemMode = u"Update"_s;
    remTik_ = shown;
    heldRemark_ = DataRem->recordsetAt(row);
    typed_.shown(QList<QWidget*>{TextRem});
    DBGridRem->setEnabled(false);
    setButtons(false, true, true, false);
  } else if (tag == u"Del"_s) {
    if (row < 0) return;
    if (MsgBox(u"האם ברצונך למחוק הערה זו ?"_s, msg::YesNo | msg::Question, u"מחיקה"_s) != MsgYes) return;
    TextRem->clear();
    // A remark another workstation changed meanwhile is not deleted unseen: it stays, shown as
    // it now stands.
    if (runHeldSave([&] { DeleteRemark(DataRem->recordsetAt(row)); }) == SaveRun::RecordChanged)
      MsgBox(u"ההערה נמחקה או שונתה בינתיים בתחנה אחרת, ולכן לא נמחקה כאן."_s, msg::OkOnly | msg::Exclamation,
             u"מחיקה"_s);
    runReported([&] { load(shown); });
  } else if (tag == u"Save"_s) {
    if (!RemMode.isEmpty() && !TextBoxHolds(TextRem, u"הערה"_s, u"הערות"_s)) return;
    const QString text = TextRem->toPlainText();
    bool saved = false;
    if (RemMode == u"Add"_s) {
      saved = runReported([&] {
        const qint64 number = AddRemark(ctx().paths.MainMdbPath, remTik_, text, ctx().login.WorkDate);
        if (remTik_ != shown) return;
        load(remTik_);
        for (int r = 0; r < DataRem->rowCount(); ++r)
          if (DataRem->recordsetAt(r).value(u"REM_NUM"_s).toLongLong() == number)
            DBGridRem->setCurrentIndex(DataRem->index(r, 0));
      });
    } else if (RemMode == u"Update"_s && heldRemark_) {
      const SaveRun run = runHeldSave([&] { UpdateRemark(*heldRemark_, text); });
      if (run == SaveRun::RecordChanged) keepTypedRemark();
      saved = run == SaveRun::Saved;
      if (saved && remTik_ == shown) {
        const int current = GridRow(DBGridRem);
        load(remTik_);
        GoToGridRow(DBGridRem, current);
      }
    }
    if (!RemMode.isEmpty() && !saved) return;  // the edit stays open after a failed save
    if (!RemMode.isEmpty()) setButtons(true, false, true, true);
    endEdit();
    // Saved to a file the card no longer shows: the box shows the card's remark again.
    if (remTik_ != shown) TextRem->setPlainText(remarkText(DataRem, GridRow(DBGridRem)));
  }
}

// The update was refused: another workstation changed the remark meanwhile, or deleted it. A
// remark still there is taken in as it stands now, the typed text stays over it, and the next
// save writes it; a remark gone leaves the typed text to be saved as a new remark of the file.
void FileCardRemarks::keepTypedRemark() {
  std::optional<Recordset> now;
  // A row of that id under another file or number is another remark, that took the id.
  if (!runReported([&] { now = heldRemark_->currentNow({u"TIKNUM"_s, u"REM_NUM"_s}); })) return;
  if (!now) {
    heldRemark_.reset();
    RemMode = u"Add"_s;
    setButtons(false, true, false, true);
    MsgBox(GoneElsewhereText(u"שמירה תוסיף אותו כהערה חדשה."_s), msg::Exclamation | msg::Rtl, u"עדכון"_s);
    return;
  }
  QStringList changed;
  for (const QString& column : heldRemark_->held().changedIn(now->currentAsRead()))
    changed << (column.compare(u"REM"_s, Qt::CaseInsensitive) == 0       ? u"הערה"_s
                : column.compare(u"REM_TAR"_s, Qt::CaseInsensitive) == 0 ? u"תאריך"_s
                                                                         : u"שדות שאינם מוצגים"_s);
  changed.removeDuplicates();
  const QList<QWidget*> kept = typed_.takeIn([&] {
    heldRemark_ = *now;
    TextRem->setPlainText(now->text(u"REM"_s));
  });
  MsgBox(ChangedElsewhereText(changed, kept.isEmpty() ? QStringList() : QStringList{u"הערה"_s}),
         msg::Exclamation | msg::Rtl, u"עדכון"_s);
}

}  // namespace gvia
