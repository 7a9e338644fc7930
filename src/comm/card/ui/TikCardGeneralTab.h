#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QToolBar;

namespace gvia {

class FormTQuery2;
struct TikCardData;

// The general tab of the execution-office card: the file's record, its closing and
// withholding, today's balance and the file's free remark with its save and clear.
class TikCardGeneralTab : public QWidget {
  Q_OBJECT
 public:
  explicit TikCardGeneralTab(FormTQuery2& card);

  void clear();
  void load(const TikCardData& d);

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
  FormTQuery2& card_;
};

}  // namespace gvia
