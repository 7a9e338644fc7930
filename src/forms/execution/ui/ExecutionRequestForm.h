#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "core/ui/PictureDoc.h"
#include "forms/execution/ExecutionRequests.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class QToolBar;

namespace gvia {

// What makes one execution request different from the others.
struct ExecutionRequestSpec {
  QString name;        // "FormTofis_BT_PSKDIN_KSPI"
  QString caption;     // the window's caption, the archived PDF's description and the action's text
  QString layoutPath;  // ":/forms/execution/layouts/FormTofis_BT_PSKDIN_KSPI.layout"
  ExecutionRequestKind kind = ExecutionRequestKind::PskdinKspi;
  bool actionDefaultNo = false;  // the action question has No as its default button
  bool caretToEnd = false;       // after every character typed into a box the caret goes to its end
};

// The frame of the Execution Office's multi-page execution requests: the landscape page
// (PictureDoc) in a scrolling view, the page spinner, the size list, paper through the print
// dialog and PDF as one archived document, and the offer of action 019 after the request was
// produced.
//
// The request is loaded for one file (LoadFor) and holds that file's values only; what the
// user corrects on the page stays on every page and is printed as shown, on paper and in the
// PDF alike. Only the rows of the page (parties, bills, assets) and the page line change from
// page to page. The size list zooms the view; the output is always at the page's real size.
class ExecutionRequestForm : public QWidget {
  Q_OBJECT
 public:
  ~ExecutionRequestForm() override;

  const ExecutionRequestSpec& spec() const { return spec_; }

  // Reads the request for the file and shows its page 1. Throws GviaError when the request
  // cannot be computed; the page is then left as designed.
  void LoadFor(const QString& tikNum, const CollectionAccount& account);
  // Writes the parameters window's answers on the page (kept on every page).
  void ApplyParameters(const RequestParameters& answers);

  const ExecutionRequestData& data() const { return data_; }
  int MaxPages() const { return data_.pageCount; }
  // Shows page p: its rows and its page line.
  void ShowPage(int page);
  int currentPage() const { return page_; }

  // The toolbar's commands by tag: "Print", "End".
  void ToolbarClick(const QString& tag);
  // The size list: the view's zoom in percent (100 or 50).
  void SetZoom(int percent);

  // The page's controls by name ("MyText(16)", "LabelZocim(3)").
  QWidget* control(const QString& name) const { return controls_.value(name); }
  QLineEdit* MyText(int index) const;
  QCheckBox* MyCheck(int index) const;
  QLabel* label(const QString& name) const;
  // Names that a fill wrote and the page does not hold (none on a correct page).
  const QStringList& missingControls() const { return missing_; }

  QToolBar* Toolbar1 = nullptr;
  QLineEdit* TextPages = nullptr;
  QSpinBox* UpDownPages = nullptr;
  QComboBox* ComboSize = nullptr;
  QScrollArea* PictureBack = nullptr;
  PictureDoc* Page = nullptr;  // object name "PictureDoc"
  QLabel* LabelTmp = nullptr;

 protected:
  ExecutionRequestForm(const ExecutionRequestSpec& spec, QWidget* parent);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void apply(const RequestPageFill& fill);
  void fitBox(QLineEdit* box);
  // Refuses (GviaError) a request with a page whose text does not fit its place on the sheet.
  void requirePagesFit();
  void print();
  bool printPaper();
  void printPdf();
  // The box the action's sum is typed in (the bills' total of the bill request), or none; the
  // sum its text reads as by the one rule of typed numbers (an empty box is 0), or the deed's
  // balance as the page shows it.
  QLineEdit* actionSumBox() const;
  double actionSum() const;

  ExecutionRequestSpec spec_;
  ExecutionRequestData data_;
  QHash<QString, QWidget*> controls_;
  QStringList missing_;
  int page_ = 1;
  // What each page's boxes were filled with, and what the office typed over them: a page shown
  // again, printed or archived, is filled from the file and then takes back what was typed.
  QHash<QString, QString> pageFilled_;
  QHash<int, QHash<QString, QString>> pageTyped_;
  void keepPageTyping();
};

// The five requests, each the frame with its own page.
class FormTofis_BT_SHTR : public ExecutionRequestForm {
  Q_OBJECT
 public:
  explicit FormTofis_BT_SHTR(QWidget* parent = nullptr);
};
class FormTofis_BT_PSKDIN : public ExecutionRequestForm {
  Q_OBJECT
 public:
  explicit FormTofis_BT_PSKDIN(QWidget* parent = nullptr);
};
class FormTofis_BT_PSKDIN_KSPI : public ExecutionRequestForm {
  Q_OBJECT
 public:
  explicit FormTofis_BT_PSKDIN_KSPI(QWidget* parent = nullptr);
};
class FormTofis_BT_KATZOV : public ExecutionRequestForm {
  Q_OBJECT
 public:
  explicit FormTofis_BT_KATZOV(QWidget* parent = nullptr);
};
class FormTofis_BT_MISHKON : public ExecutionRequestForm {
  Q_OBJECT
 public:
  explicit FormTofis_BT_MISHKON(QWidget* parent = nullptr);
};

// A fresh window of the request of that chooser number (an open one is closed first), or
// nullptr for a number that is not an execution request.
ExecutionRequestForm* NewExecutionRequestWindow(int tofis);

}  // namespace gvia
