#pragma once

#include <QWidget>

#include "conversion/DosConversion.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace gvia {

// "המרת נתונים מקבצי DBF תחת DOS לקבצי MDB של ACCESS": the two conversions of the DOS
// edition's data, each from a folder of its own: the office register into the office database
// (upper frame) and the communication data into the communication database (lower frame).
// Each run reports, table by table, what it took and what it could not.
class FormFixDb : public QWidget {
  Q_OBJECT
 public:
  explicit FormFixDb(QWidget* parent = nullptr);

  QPushButton* DirHozlp;
  QLabel* LabelHozlpDir;
  QListWidget* FileHoz;
  QPushButton* Command2;
  QProgressBar* ProgressBar2;
  QLabel* LabelHozFile;

  QPushButton* DirKont;
  QLabel* LabelKontDir;
  QListWidget* FileKont;
  QPushButton* Command1;
  QProgressBar* ProgressBar1;
  QLabel* LabelKontFile;

  // Points a frame at a folder and lists its DBF files.
  void setHozlpFolder(const QString& folder);
  void setKontFolder(const QString& folder);

  void Command1_Click();
  void Command2_Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void showResult(const DosRunResult& result);
  // Runs one conversion of the chosen folder into the database, its progress on the label
  // and the bar; an unchosen folder gets `noFolder` and nothing runs.
  using Conversion = DosRunResult (*)(const QString&, const QString&, const DosProgress&);
  void convert(Conversion conversion, const QString& folder, const QString& database, const QString& noFolder,
               QLabel* fileLabel, QProgressBar* bar);

  QString hozlpFolder_;
  QString kontFolder_;
};

}  // namespace gvia
