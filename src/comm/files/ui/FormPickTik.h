#pragma once

#include <QString>
#include <QWidget>

class QPushButton;
class QRadioButton;

namespace gvia {

class HozlpNumberBoxes;
class MaskEdBox;

// The small window that opens one execution-office file by its number (caption "כניסה לתיק
// הוצל"פ (על פי מספר)"): office, serial, year and check digit in four boxes, looked up among
// the files in use of the communication database, then opened on the file card. One instance;
// the entry button hides it with its boxes and choice kept, "ביטול" closes it.
class FormPickTik : public QWidget {
  Q_OBJECT
 public:
  explicit FormPickTik(QWidget* parent = nullptr);

  // Shows the picker (made if it is not loaded) with the focus in the office box. When it
  // already holds a found file, its boxes show CurTikHozlp, the file the entry button opens.
  static FormPickTik* ShowPicker();
  // For a list that chose a file: it becomes the current file, found, and the picker shows it,
  // so that the user only picks the view and enters.
  static FormPickTik* ShowFile(const QString& tikNum, const QString& kind);

  // Looks up the number in the four boxes among the files without a mark: found, it becomes
  // CurTikHozlp (with its kind as stored); not found, says "תיק לא נמצא" and returns the focus
  // to the office box, the current file kept.
  void FindTik();
  // The ten digits the boxes hold, joined.
  QString typedNumber() const;

  // The boxes show a file found (the one the entry button opens). Editing any box clears it, so
  // that the entry never opens a file other than the number shown.
  bool FoundTik = false;

  MaskEdBox* MyMaskEdBox[8] = {};  // 4 office, 5 serial, 6 year, 7 check digit
  QRadioButton* OptionQuery[2] = {};
  QPushButton* CmdEnter = nullptr;
  QPushButton* CmdCancel = nullptr;

 private:
  HozlpNumberBoxes* boxes_ = nullptr;
  // The file found and its kind: the entry opens it and makes it current again, whatever file
  // another window made current since.
  QString foundTik_, foundKind_;
  void holdFound();
  void fillBoxes(const QString& tikNum);
  void boxLeft(QWidget* box);
  void CmdEnter_Click();
  void notFound();
};

}  // namespace gvia
