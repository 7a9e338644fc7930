#pragma once

#include "comm/files/ui/KontIndexBase.h"

class QPlainTextEdit;

namespace gvia {

// What the creditor and debtor indexes of execution-office files share over the list base:
// the keys file number, name, identity number, town and office-year (the debtors add their
// lawyer), their panels, the search, the details of the current party's file, the selection
// mark (F9 and every row shown), the archive of the current party's file, the printed lists
// (all, marked, by the search panel) and the choice that opens the file card or the picker.
class KontPartyIndex : public KontIndexBase {
  Q_OBJECT
 public:
  void LoadTikim() override;
  void FindTik() override;
  void Choose() override;
  // Changes the key (-1 none): reloads in its order and shows its panel.
  void setKey(int key);
  int key() const { return key_; }
  // Selects or clears every party of the list.
  void CheckAllRecs(bool mark);
  void archiveCurrent();
  void print(PartyPrint what);
  // Stands the list on the first party of the file.
  void goToFile(const QString& tikNum);

  QGroupBox* MyFrame[6] = {};
  QLineEdit* TextLName = nullptr;
  QLineEdit* TextFName = nullptr;
  QComboBox* ComboCity = nullptr;
  QLineEdit* TextOdNum = nullptr;  // the debtors' lawyer
  QLabel* LabelSogTik = nullptr;
  QLabel* LabelStatus = nullptr;
  QLabel* LabelClose_DT = nullptr;
  QLabel* LabelGniza_DT = nullptr;
  QLabel* LabelParty = nullptr;  // LabelHiav of the creditors, LabelZoci of the debtors
  QLabel* LabelAdv = nullptr;
  QLabel* LabelAdvRep = nullptr;
  QPlainTextEdit* TextRem = nullptr;

 protected:
  struct Kind {
    bool debtors;
    QString objectName, caption, grid, otherParty, otherPartyLabel;
    QStringList keys;
    QList<ListColumn> columns;
  };
  KontPartyIndex(const Kind& kind, QWidget* parent);

  QString countCaption() const override;
  void fillDetails() override;
  bool gridKey(QKeyEvent* key) override;
  void markAll(bool mark) override;
  void boxLeft(QWidget* box) override;
  // The list of the key, the printed rows, the toggle of the selection.
  virtual ListQuery listQuery(int key) const = 0;
  virtual Recordset printRows(PartyPrint what, const PartySearch& search) const = 0;
  virtual void toggleSelection(const PartyKey& party) = 0;
  virtual void setSelection(const QList<PartyKey>& parties, bool mark) = 0;
  // The choice for an opener other than the main window and the card.
  virtual void chooseForOther(const QString& opener, const QString& tikNum) {}
  // The choice from the main window (the creditors' files-to-creditor mode prints instead).
  virtual void chooseFromMain(const QString& tikNum);

  // The parties whose marks may be changed: those whose "X" keeps their file as the office's
  // own (PartiesKeepingFiles of `table`) stay out unless the office, asked by file, lets them go.
  QList<PartyKey> keepingMarksAsked(const QString& table, const QList<PartyKey>& parties);

  PartyKey currentParty() const;
  // Shows the list again (its query as loaded) standing on the row after the party.
  void stepPast(const PartyKey& party);
  void reopenAt(int position);

  bool debtors_;
  int key_ = -1;
};

}  // namespace gvia
