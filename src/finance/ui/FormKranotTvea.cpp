/*
 * Builds the window for the debts of a bank file and carries each one from its grid row to the
 * boxes through GetFields and back to stored values through columns(). The kinds are read once, at
 * construction, and cannot be edited here. The kind list's signal keeps SogKerenCode up to date
 * for typeRefused. Leaving a box runs its check in fieldLeft, unless an earlier value is still
 * marked as refused.
 */
#include "finance/ui/FormKranotTvea.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QVBoxLayout>

#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/input/KeyboardLayout.h"
#include "core/input/NumberText.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/Pickers.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "finance/Kranot.h"
#include "finance/ui/KranotFields.h"

namespace gvia {

using namespace Qt::StringLiterals;

// The kind signal is connected before the kinds are loaded, and the focus handlers come last, when
// the fields exist and hold their starting values.
FormKranotTvea::FormKranotTvea(QWidget* parent)
    : GridEditorForm(kranotTveaRows(),
                     {{u"SHTARNUM"_s, u"מס שטר"_s, {}},
                      {u"SNIF"_s, u"סניף"_s, {}},
                      {u"BANK"_s, u"בנק"_s, {}},
                      {u"SCHOM"_s, u"סכום קרן"_s, {}},
                      {u"NAME"_s, u"תאור קרן"_s, {}},
                      {u"SOGHOV"_s, u"סוג"_s, {}},
                      {u"TARKEREN"_s, u"ת. קרן"_s, u"dd/MM/yyyy"_s},
                      {u"NUMINTIK"_s, u"מס\"ד"_s, {}}},
                     parent) {
  setObjectName(u"FormKranot_Tvea"_s);
  setWindowTitle(u"קרן חוב לתיק מסוג '77' - תיק מהבנק"_s);
  grid->setObjectName(u"DBGridKranotTvea"_s);
  gridData->setObjectName(u"DataKranot"_s);

  auto* details = new QWidget;
  auto* column = new QVBoxLayout(details);
  auto* form = new QGridLayout;
  // A new debt takes the serial proposed; it is never typed over.
  KranotFields fields;
  // No toolbar is passed for the kinds. The row returned is where the method line goes, below the
  // shared fields.
  const int row = addKranotFields(form, 0, dateBox, boxes_, nullptr, 2, fields);
  ComboSogKeren = fields.sogKeren;
  ComboMatbea = fields.matbea;
  TextSipor = fields.sipor;
  ComboHeshov = new QComboBox;
  ComboHeshov->setObjectName(u"ComboHeshov"_s);
  // The captions number the methods from 1 while list indexes start at 0, so item 0 reads "1 =
  // ...". GetFields subtracts one and columns() adds it back.
  for (int i = 0; i < BankCalculationKinds().size(); ++i)
    ComboHeshov->addItem(u"%1 = %2"_s.arg(i + 1).arg(BankCalculationKinds().at(i)));
  form->addWidget(new QLabel(u"שיטת חישוב לפי :"_s), row, 0);
  form->addWidget(ComboHeshov, row, 1, 1, 2);
  column->addLayout(form);

  // Connected before fillTypes on purpose: the first item added to the empty list becomes current,
  // and that signal gives SogKerenCode its first value.
  connect(ComboSogKeren, &QComboBox::currentIndexChanged, this,
          [this] { SogKerenCode = CodeOfListItem(ComboSogKeren->currentText()); });
  fillTypes();
  buildFrame(u"קרנות חוב"_s, details);
  dateBox->setBoxText(ctx().login.WorkDate.toString(u"dd/MM/yyyy"_s));

  FieldNavigation* navigation = FieldNavigation::Install(this);
  navigation->setFocusColour(QColor(Qt::white));
  connect(navigation, &FieldNavigation::gotFocus, this, [this](QWidget* field) {
    // Entering a field lifts the mark of a refused value; while it is set, fieldLeft checks
    // nothing.
    ctx().input.BadSchom = false;
    // The remark is typed with the Hebrew keyboard layout, the other fields with the English one.
    LoadKeyboardLayout(field == TextSipor ? kHebrewLayout : kEnglishLayout);
  });
  connect(navigation, &FieldNavigation::lostFocus, this, [this](QWidget* field) { fieldLeft(field); });
}

void FormKranotTvea::fillTypes() {
  runReported([this] {
    const Recordset kinds =
        OpenQuery(ctx().paths.MainMdbPath, u"SELECT * FROM SOGKEREN_TVEA ORDER BY CODE ASC"_s, {});
    // With no kinds stored the list is left as it is, and ClearFields tests the count before
    // choosing the first item.
    if (kinds.recordCount() == 0) return;
    ComboSogKeren->clear();
    for (Recordset rows = kinds; !rows.eof(); rows.moveNext())
      ComboSogKeren->addItem(rows.text(u"CODE"_s) + u"-"_s + rows.text(u"NAME"_s));
  });
}

// The left join keeps a debt whose code is not in SOGKEREN_TVEA; its NAME is then null. An inner
// join would drop it from the grid.
QString FormKranotTvea::gridSql() const {
  // Every debt of the file, whatever its type code.
  return u"SELECT KRANOT_TVEA.*, SOGKEREN_TVEA.NAME AS NAME FROM KRANOT_TVEA LEFT JOIN SOGKEREN_TVEA"
         " ON KRANOT_TVEA.SOGHOV = SOGKEREN_TVEA.CODE WHERE KRANOT_TVEA.TIKNUM = ? ORDER BY NUMINTIK ASC"_s;
}

QString FormKranotTvea::serial() const { return Text_Box(0)->text(); }
void FormKranotTvea::setSerial(const QString& serial) { Text_Box(0)->setText(serial); }
bool FormKranotTvea::typeRefused() const { return SogKerenCode == u"0"_s; }
QString FormKranotTvea::typeRefusedText() const { return u"סוג קרן חייב להיות שונה מ- 0 "_s; }
void FormKranotTvea::focusTypeControl() { ComboSogKeren->setFocus(); }

// The line edits come from boxes_, so a box added there is included without a change here.
QList<QWidget*> FormKranotTvea::detailFields() const {
  QList<QWidget*> fields{dateBox, ComboMatbea, ComboHeshov, ComboSogKeren, TextSipor};
  for (QLineEdit* b : boxes_) fields << b;
  return fields;
}

// Sets the starting values: the first kind, the working date, zero sums, the first currency and
// the first method. GetFields leaves a box alone when its column is null, so these values show
// through when it runs afterwards.
void FormKranotTvea::ClearFields() {
  LabelAction->setText(u"הצגה"_s);
  SelectStoredKind(ComboSogKeren, QString());
  if (ComboSogKeren->count() > 0) ComboSogKeren->setCurrentIndex(0);
  dateBox->setBoxText(ctx().login.WorkDate.toString(u"dd/MM/yyyy"_s));
  for (QLineEdit* b : boxes_) b->clear();
  // The two sums are set after the loop above, which would empty them again.
  for (int i : {1, 6}) Text_Box(i)->setText(u"0.00"_s);
  TextSipor->clear();
  ComboMatbea->setCurrentIndex(0);
  ComboHeshov->setCurrentIndex(0);
}

void FormKranotTvea::GetFields() {
  if (rowCount() == 0) return;
  const Recordset& row = currentRow();
  auto put = [&](int index, const QString& field) {
    if (!row.isNull(field)) Text_Box(index)->setText(row.text(field));
  };
  put(0, u"NUMINTIK"_s);
  // A kind the list lacks is shown and kept as stored, never the kind of the row shown before.
  SelectStoredKind(ComboSogKeren, row.text(u"SOGHOV"_s));
  if (!row.isNull(u"SCHOM"_s))
    Text_Box(1)->setText(formatNumber(row.value(u"SCHOM"_s).toDouble(), u"0.00"_s));
  // A principal without a date shows none: the working date is for a new one.
  ShowStoredDate(dateBox, row.value(u"TARKEREN"_s));
  put(2, u"BANK"_s);
  put(3, u"SNIF"_s);
  put(4, u"HISHBON"_s);
  put(5, u"SHTARNUM"_s);
  put(6, u"SCHOM_MATBEA"_s);
  if (!row.isNull(u"MATBEA"_s)) {
    // The bank exchange may leave a currency name here: that shows as the first currency.
    bool ok = false;
    const int currency = row.text(u"MATBEA"_s).trimmed().toInt(&ok);
    ComboMatbea->setCurrentIndex(ok && currency >= 0 && currency <= 3 ? currency : 0);
  }
  if (!row.isNull(u"SIPOR"_s)) TextSipor->setPlainText(row.text(u"SIPOR"_s));
  if (!row.isNull(u"SHITATHISHOV"_s)) {
    bool ok = false;
    const int kind = row.text(u"SHITATHISHOV"_s).trimmed().toInt(&ok);
    // Stored methods run from 1 to 7 and list indexes from 0 to 6, so a stored 3 selects item 2.
    // Any other value clears the selection instead of showing a method the row does not have.
    ComboHeshov->setCurrentIndex(ok && kind >= 1 && kind <= 7 ? kind - 1 : -1);
  }
}

QList<QLineEdit*> FormKranotTvea::numberBoxes() const { return {Text_Box(1), Text_Box(6)}; }

QList<ShownColumn> FormKranotTvea::shownColumns() const {
  QList<ShownColumn> shown = KranotShownColumns(boxes_, dateBox, {ComboSogKeren, ComboMatbea, TextSipor});
  // The method is the one column added to the shared ones; its name is the key columns() uses.
  shown.append({u"SHITATHISHOV"_s, ComboHeshov, u"שיטת חישוב"_s});
  return shown;
}

QVariantMap FormKranotTvea::columns() const {
  QVariantMap values;
  values.insert(u"TIKNUM"_s, tik_);
  values.insert(u"NUMINTIK"_s, Text_Box(0)->text());
  // Taken from the list's text, the same source the signal fills SogKerenCode from.
  values.insert(u"SOGHOV"_s, CodeOfListItem(ComboSogKeren->currentText()));
  const QDate date = QDate::fromString(dateBox->displayText().trimmed(), u"dd/MM/yyyy"_s);
  // A blank or impossible date does not parse and is stored as null, not as the working date.
  values.insert(u"TARKEREN"_s, date.isValid() ? QVariant(date) : QVariant());
  values.insert(u"SCHOM"_s, typedMoney(Text_Box(1)->text()));
  const QStringList fields{u"BANK"_s, u"SNIF"_s, u"HISHBON"_s, u"SHTARNUM"_s};
  // An emptied bank, branch, account or bill box is stored empty.
  for (int i = 0; i < 4; ++i) {
    // Boxes 2 to 5 line up with the names above, so BANK comes from box 2 and SHTARNUM from box 5.
    const QString text = Text_Box(2 + i)->text();
    values.insert(fields[i], text.isEmpty() ? QVariant() : QVariant(text));
  }
  values.insert(u"SCHOM_MATBEA"_s, typedMoney(Text_Box(6)->text()));
  // No selection gives index -1, which is stored as currency "0".
  values.insert(u"MATBEA"_s, QString::number(std::max(0, ComboMatbea->currentIndex())));
  // An emptied remark is emptied in the row too.
  const QString remark = TextSipor->toPlainText();
  values.insert(u"SIPOR"_s, remark.isEmpty() ? QVariant() : QVariant(remark));
  // Item 2 is stored as "3". With no method selected, -1 becomes "0", which GetFields again shows
  // as no selection.
  values.insert(u"SHITATHISHOV"_s, QString::number(ComboHeshov->currentIndex() + 1));
  return values;
}

void FormKranotTvea::fieldLeft(QWidget* field) {
  // After a refused value nothing more is checked until a field is entered, so one mistake does
  // not set off a second check.
  if (ctx().input.BadSchom) return;
  if (field == dateBox) CheckDateValue(dateBox);
  // The serial box is locked and never checked: rewriting "01" as "1" would save a serial out
  // of the file's numbering.
  // Bank, branch and bill numbers are optional: an empty box may be left. A stored one left as the
  // row showed it stays as stored ("04", "000000123", "12-345" as the bank exchange gave it).
  for (int i : {2, 3, 5})
    if (field == Text_Box(i) && !Text_Box(i)->text().isEmpty() && (EditMode != u"Up"_s || typedOver(field)))
      CheckSumField(Text_Box(i), false);
  // The two sums are checked on every leave, whether or not they were typed over, unlike the bank
  // numbers above.
  for (int i : {1, 6})
    if (field == Text_Box(i)) CheckSumField(Text_Box(i), true);
}

}  // namespace gvia
