#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "core/context/AppContext.h"
#include "core/ui/PictureDoc.h"
#include "forms/requests/RequestFormData.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QProgressBar;
class QPushButton;
class QTimer;
class QScrollArea;
class QScrollBar;
class QToolBar;

namespace gvia {

// What makes one request form different from the others: its window, its caption (also the
// description of its archived PDF and the start of its actions' descriptions) and its page,
// described as data (PageLayout) in a resource file.
struct RequestFormSpec {
  QString name;        // the window's object name ("FormTofisZoci2")
  QString caption;     // "בקשת זוכה - 2"
  QString layoutPath;  // ":/forms/requests/layouts/FormTofisZoci2.layout"
  // Twips by which the page is printed lower than it stands on the screen, for the forms
  // that print with a margin of their own; TopMargin is back as it was after every click.
  int topMarginRaise = 0;
};

// The frame of the Execution Office's one-page request forms: the page (PictureDoc) in a
// scrolling view, the toolbar with "הדפס" and "סיים", the header of the file and debtor put
// into the page by the page's own description, boxes fitted to their text, paper through the
// print dialog and the page walker, PDF through the document archive, the batch list, and
// the offer of the ticked requests as actions of the file after one printed document. A pair of
// the list whose document cannot be made is passed over and named when the list ends; only a
// database another workstation holds locked stops the list.
//
// A page holds the values of one file and debtor: opened again for the same pair it keeps
// what the user typed and ticked; opened for another pair it starts again from its design,
// so nothing of one file stands on another file's document.
class RequestForm : public QWidget {
  Q_OBJECT
 public:
  ~RequestForm() override;

  const RequestFormSpec& spec() const { return spec_; }

  // Sets the page up: at the top of the view, the scroll bar's steps from the page height.
  void Initpicture();
  // Puts the header of a file and debtor into the page: each control whose description
  // names a header value takes it by its rule. A page filled before for another file and
  // debtor is first put back to its design.
  void Fill_Madbika(const Madbika& header);
  // The debt of the file on the page ("יתרת החוב להיום"): the debt boxes take the text.
  bool HasDebtBox() const;
  void PlaceScomToday(const QString& sum);
  // Before the form is made for a file: a page that prints the lawyer's bar licence refuses a
  // file whose lawyer has none (RequireRequestLawyerLicence, thrown); a page signed by the lawyer
  // or naming him refuses a file whose lawyer the lawyers list lacks (RequireRequestLawyer); a
  // page that names no lawyer passes.
  void RequireLawyerFor(const QString& tikNum) const;

  // The form shown for a list: a page that holds one file's values (what was typed for it, the
  // requests accepted for it) starts again from its design, so that what the office types now
  // serves every pair of the list and nothing of that file reaches the others.
  void StartForList();

  // The file and debtor whose header the page holds (empty before the first fill).
  const QString& pageTikNum() const { return pageTik_; }
  const QString& pageHiavNum() const { return pageHiav_; }

  // The toolbar's commands by tag: "Print", "End".
  void ToolbarClick(const QString& tag);
  // The button of the page that loads the last printed text into its rich-text box.
  void ToolbarLoadRtfClick();

  QLineEdit* MyText(int index) const;
  QCheckBox* MyCheck(int index) const;
  RichTextBox* richText(const QString& name) const;

  QToolBar* Toolbar1 = nullptr;
  QScrollArea* PictureBack = nullptr;
  QScrollBar* VScroll1 = nullptr;
  PictureDoc* Page = nullptr;  // object name "PictureDoc"
  QLabel* LabelTmp = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  // Stops the production of a list after the pair being produced; shown while a list runs.
  QPushButton* CmdStopList = nullptr;

  // Whether the form is producing a list now, and how many documents the last list produced.
  bool listRunning() const { return listRunning_; }
  int listProduced() const { return listProduced_; }
  void StopList();

  // The printer dialog of the paper road: true to print. Tests put their own. It is the one
  // the warning letters print by (core/ui/PrinterDialog.h).
  using PrintDialog = std::function<bool(QPrinter& printer, QWidget* parent)>;
  static PrintDialog& printDialog();

 protected:
  RequestForm(const RequestFormSpec& spec, QWidget* parent);
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // What a form puts into its page for one file and debtor besides the header's own keys
  // (a list fills each pair with it). The frame puts the debt where the page has a debt box.
  virtual void fillForPair();
  // Called each time the page is made from its design, for what a form adds to its page.
  virtual void pageBuilt() {}

 private:
  void buildPage();
  void fillControl(QWidget* control, const QString& value, const QString& rule);
  void fitBox(QLineEdit* box, const QString& text);
  // The leftmost a box that grows with its text may reach on the form.
  int leftmostOf(const QWidget* box) const;
  int lineRoomOf(const QWidget* box) const;
  int followersWidth(const QWidget* leader) const;
  void moveFollowers(const QWidget* leader);
  void print();
  bool printPaper();
  void startList();
  void listStep();
  void scheduleListStep();
  enum class ListEnd { Done, Stopped, Failed };
  void endList(ListEnd how, const QString& failure = {});
  void takeTemplate();
  void restoreTemplate();

  RequestFormSpec spec_;
  QString pageTik_;
  QString pageHiav_;
  bool filled_ = false;

  // The list being produced: its rows, the next one, the documents made, and the page as the
  // user prepared it, put back before each pair so that nothing of one pair reaches the next.
  struct ControlState {
    QPointer<QWidget> control;
    QString text;
    QRect twips;
    Qt::CheckState check = Qt::Unchecked;
  };
  QList<BatchRow> listRows_;
  QList<ControlState> template_;
  QTimer* listTimer_ = nullptr;
  int listIndex_ = 0;
  int listProduced_ = 0;
  QStringList listLeftOut_;  // each pair the list passed over, with its reason
  bool listRunning_ = false;
};

}  // namespace gvia
