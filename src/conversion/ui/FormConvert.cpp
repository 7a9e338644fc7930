/*
 * Shows the records of a HAHLATA.DBF table in a grid and converts DOS Hebrew text, one line or a
 * whole text at a time. Loading a folder opens the table and fills the grid, with grid row r
 * holding record r; CmdGet copies one field of the current record into Text1, and the line buttons
 * convert Text1 into Text3. The whole-text buttons convert RTB in place. Table bytes reach the
 * boxes as 1255 characters, and the conversions turn those characters back into bytes first.
 */
#include "conversion/ui/FormConvert.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "conversion/DosFolder.h"
#include "core/data/ListColumn.h"
#include "core/errors/GviaError.h"
#include "core/text/CodePage1255.h"
#include "core/text/HebrewText.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/WindowPlacement.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// The boxes show DOS bytes the way a Windows box showed them: each byte as its 1255
// character. The conversions take the bytes back from that text.
QByteArray boxBytes(const QString& text) { return encodeCp1255(text); }

// The order here is the column order of the grid: the constructor takes the captions from it and
// loadFolder the cells, so TAMTZIT, at index 6, is column 6 in both.
const QStringList& gridColumns() {
  static const QStringList columns{u"TIK_NUM"_s,   u"BAK_NUMR"_s, u"HAHLATA_DT"_s, u"HAH_NOSI"_s, u"RASHAM_NM"_s,
                                   u"SIDUREI"_s,   u"TAMTZIT"_s,  u"FILLER"_s,     u"SIMON"_s};
  return columns;
}

// A short DOS sample ("שלום עולם (1)" in visual order) for the whole-text conversions.
QByteArray sampleDosText() {
  // A hex escape runs on through every hex digit after it, so a digit or a letter a to f must not
  // directly follow one in this literal.
  return QByteArray("(1) \x8e\x8c\x85\x92 \x8d\x85\x8c\x99\r\n\x89\x8c\x99 \x84\x9a\x89\x81 [2]");
}

// Null gives an empty text. Bytes are decoded as 1255 so that boxBytes can recover them, and dates
// are caught before toString, which would write them year first.
QString gridText(const QVariant& v) {
  if (v.isNull()) return {};
  if (v.typeId() == QMetaType::QByteArray) return decodeCp1255(v.toByteArray());
  if (v.typeId() == QMetaType::QDate) return v.toDate().toString(u"dd/MM/yyyy"_s);
  return v.toString();
}

}  // namespace

FormConvert::FormConvert(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormConvert"_s);
  setWindowTitle(u"קליטת נתונים"_s);
  Text1 = new QLineEdit(this);
  Text1->setObjectName(u"Text1"_s);
  // The filter sees a key before Text1 handles it.
  Text1->installEventFilter(this);
  Label1 = new QLabel(this);
  Label1->setObjectName(u"Label1"_s);
  Text3 = new QLineEdit(this);
  Text3->setObjectName(u"Text3"_s);
  RTB = new QTextEdit(this);
  RTB->setObjectName(u"RTB"_s);
  RTB->setAcceptRichText(false);
  // The text is converted in place, never typed with tabs: Tab leaves it as it leaves a line.
  RTB->setTabChangesFocus(true);
  RTB->setPlainText(decodeCp1255(sampleDosText()));
  LabelFolder = new QLabel(this);
  LabelFolder->setObjectName(u"LabelFolder"_s);
  DBGrid1 = new QTableWidget(0, int(gridColumns().size()), this);
  DBGrid1->setObjectName(u"DBGrid1"_s);
  QStringList captions;
  for (const QString& field : gridColumns()) captions << FieldCaption(field);
  DBGrid1->setHorizontalHeaderLabels(captions);
  SetUpReadOnlyGrid(DBGrid1);

  auto button = [this](const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    return b;
  };
  CmdFolder = button(u"CmdFolder"_s, u"תיקיית HAHLATA.DBF"_s);
  CmdGet = button(u"CmdGet"_s, u"קרא מהטבלה"_s);
  Command2 = button(u"Command2"_s, u"תקן סדר שורה"_s);
  Command3 = button(u"Command3"_s, u"המר שורה מ-DOS"_s);
  Command4 = button(u"Command4"_s, u"המר קובץ מ-DOS"_s);
  Command5 = button(u"Command5"_s, u"תקן סדר קובץ"_s);
  connect(CmdFolder, &QPushButton::clicked, this, [this] {
    const QString folder = QFileDialog::getExistingDirectory(this, windowTitle());
    // A cancelled dialog returns an empty path, and the table already loaded stays.
    if (!folder.isEmpty()) loadFolder(folder);
  });
  connect(CmdGet, &QPushButton::clicked, this, &FormConvert::CmdGet_Click);
  connect(Command2, &QPushButton::clicked, this, &FormConvert::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &FormConvert::Command3_Click);
  connect(Command4, &QPushButton::clicked, this, &FormConvert::Command4_Click);
  connect(Command5, &QPushButton::clicked, this, &FormConvert::Command5_Click);

  auto* lines = new QGridLayout;
  lines->addWidget(Text1, 0, 0);
  lines->addWidget(Label1, 0, 1);
  lines->addWidget(Text3, 1, 0);
  lines->addWidget(CmdGet, 0, 2);
  lines->addWidget(Command2, 0, 3);
  lines->addWidget(Command3, 1, 3);
  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(CmdFolder);
  folderRow->addWidget(LabelFolder, 1);
  auto* textButtons = new QHBoxLayout;
  textButtons->addWidget(Command4);
  textButtons->addWidget(Command5);
  textButtons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(lines);
  layout->addLayout(folderRow);
  layout->addWidget(DBGrid1, 1);
  layout->addWidget(RTB, 1);
  layout->addLayout(textButtons);
  resize(760, 560);
}

void FormConvert::showEvent(QShowEvent* event) {
  placeAtTopOfMainWindow(this);
  QWidget::showEvent(event);
}

bool FormConvert::loadFolder(const QString& folder) {
  const QString file = findDosFile(folder, u"HAHLATA.DBF"_s);
  if (file.isEmpty()) {
    MsgBox(u"בתיקייה %1 אין קובץ HAHLATA.DBF"_s.arg(QDir::toNativeSeparators(folder)));
    return false;
  }
  try {
    // When open throws, the assignment does not happen, so an earlier table and the grid filled
    // from it still belong together.
    table_ = DbfTable::open(file);
  } catch (const GviaError& e) {
    MsgBox(e.description());
    return false;
  }
  LabelFolder->setText(QDir::toNativeSeparators(file));
  DBGrid1->setRowCount(table_->recordCount());
  for (int c = 0; c < gridColumns().size(); ++c) {
    // A negative index means that the table lacks this field; its column is then filled with blank
    // cells.
    const int field = table_->fieldIndex(gridColumns().at(c));
    for (int r = 0; r < table_->recordCount(); ++r)
      DBGrid1->setItem(r, c, new QTableWidgetItem(field < 0 ? QString() : gridText(table_->value(r, field))));
  }
  // Selecting the first record lets CmdGet work without a click in the grid.
  if (table_->recordCount() > 0) DBGrid1->setCurrentCell(0, 0);
  return true;
}

void FormConvert::CmdGet_Click() {
  // The current row is -1 when no cell is current; otherwise it serves directly as the record
  // number, so the grid's rows must keep the table's order.
  if (!table_ || DBGrid1->currentRow() < 0) return;
  const int field = table_->fieldIndex(u"TAMTZIT"_s);
  if (field < 0) return;
  const QVariant v = table_->value(DBGrid1->currentRow(), field);
  // A null field leaves the text already in Text1.
  if (v.isNull()) return;
  Text1->setText(gridText(v).trimmed());
}

// Text1 is only read, so both line conversions can be tried on the same input; each overwrites
// Text3.
void FormConvert::Command2_Click() { Text3->setText(DosVisualToWinLogical(boxBytes(Text1->text()))); }

void FormConvert::Command3_Click() { Text3->setText(DosToWinHeb(boxBytes(Text1->text()))); }

// The result becomes the input of the next press, of this button or of Command5, so a second press
// converts text that is already converted.
void FormConvert::Command4_Click() { RTB->setPlainText(DosToWinHeb(boxBytes(RTB->toPlainText()))); }

void FormConvert::Command5_Click() { RTB->setPlainText(DosVisualToWinLogical(boxBytes(RTB->toPlainText()))); }

bool FormConvert::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Text1 && event->type() == QEvent::KeyPress) {
    const QString typed = static_cast<QKeyEvent*>(event)->text();
    // Keys such as Shift or the arrows give no text and leave the label as it was. The number is
    // the Unicode value, not the 1255 byte: alef shows 1488, not 224.
    if (!typed.isEmpty()) Label1->setText(QString::number(typed.at(0).unicode()));
  }
  // The base class returns false, so the key still reaches Text1 and is typed.
  return QWidget::eventFilter(watched, event);
}

}  // namespace gvia
