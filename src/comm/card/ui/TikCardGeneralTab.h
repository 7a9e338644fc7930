#pragma once

#include <QWidget>
#include <optional>

#include "core/data/Database.h"
#include "core/ui/TypedWork.h"

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QToolBar;

namespace gvia {

class FormTQuery2;
struct TikCardData;

// The general tab of the execution-office card: the file's record, its closing and
// withholding, today's balance and the file's free remark with its save and clear. The remark is
// saved only over the remark as read: changed meanwhile at another workstation, it is taken in
// as it stands now with what was typed kept; deleted there, the typed remark stays to be added.
class TikCardGeneralTab : public QWidget {
  Q_OBJECT
 public:
  explicit TikCardGeneralTab(FormTQuery2& card);

  void clear();
  void load(const TikCardData& d);
  // The file's free remark holds text typed since the card showed it, not yet saved.
  bool hasTypedEdit() const;

  QLabel* LabelTik[16];
  QLabel* LabelItra_Lyom;
  QGroupBox* FrameClose;
  QLabel* LabelCL_DT;
  QLabel* LabelCL_K;
  QLabel* LabelCL_Schom;
  QGroupBox* FrameIkuv;
  QLabel* LabelIkuv_Ksf_A;
  QLabel* LabelIkuv_Ksf_S;
  QLabel* LabelIkuv_DT;
  QPlainTextEdit* TextRemarks;
  QToolBar* ToolbarRemarks[2];

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void saveRemark();
  // Shows the remark as stored now, holding its row.
  void showRemark();
  void keepTypedRemark();

  FormTQuery2& card_;
  // The remark as the tab read it (none when the file had none), and what the box showed.
  std::optional<HeldRow> held_;
  TypedWork typed_;
};

}  // namespace gvia
