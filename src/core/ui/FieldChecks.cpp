/*
 * Ties the text checks of core/input to the line edits of a form. A box's text is read through
 * BoxText and judged as a plain string; the file's apply step then writes the result back, shows a
 * refusal and queues the return of focus. Other functions load stored values into a box, keeping
 * what they must remember in dynamic properties on the box itself. The checks made before a save
 * return false when the save must stop.
 */
#include "core/ui/FieldChecks.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <utility>

#include "core/context/AppContext.h"
#include "core/data/Recordset.h"
#include "core/input/CodeLookup.h"
#include "core/input/InputChecks.h"
#include "core/input/NumberText.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"

namespace gvia {

namespace {

QString boxText(QLineEdit* box) { return BoxText(box); }

// Equal text is left alone, so a check that changes nothing does not disturb the cursor, the
// selection or the undo history.
void writeText(QLineEdit* box, const QString& text) {
  if (text == boxText(box)) return;
  if (auto* masked = qobject_cast<MaskEdBox*>(box))
    masked->setBoxText(text);
  else
    box->setText(text);
}

// Writes the checked text back, shows the refusal and sends the focus back.
bool apply(QLineEdit* box, const FieldCheck& check) {
  writeText(box, check.text);
  // A check can decline without a refusal: nothing is shown, the focus stays where it went, and
  // the caller learns of it from the false returned.
  if (check.refusal) {
    const InputRefusal& r = *check.refusal;
    if (r.style & msg::Rtl)
      StageAndShowMsg(r.prompt, r.style, r.title);
    else
      MsgBox(r.prompt, r.style, r.title);
    FocusBackSelected(box);
  }
  return check.accepted;
}

void colourLabel(QLabel* label, const QColor& colour) {
  if (!label) return;
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
}

}  // namespace

void FocusBackSelected(QLineEdit* box) {
  // Runs when control is back in the event loop; a setFocus made inside a lostFocus handler could
  // be overridden by the focus change still under way. If the box is destroyed first, nothing
  // runs.
  QTimer::singleShot(0, box, [b = QPointer<QLineEdit>(box)] {
    if (!b) return;
    b->setFocus(Qt::OtherFocusReason);
    SelectAllText(b);
  });
}

void ShowStoredText(QLineEdit* box, const QString& text) {
  // The box's own length, kept the first time a value widens it.
  const char* const kOwnLength = "gviaOwnMaxLength";
  if (!box->property(kOwnLength).isValid()) box->setProperty(kOwnLength, box->maxLength());
  const int own = box->property(kOwnLength).toInt();
  // Widened before setText, which cuts the text to the maximum length. A box of 20 given 35
  // characters grows to 35; given 10 next, it returns to max(20, 10) = 20.
  box->setMaxLength(std::max<int>(own, int(text.size())));
  box->setText(text);
}

namespace {
const char* const kStoredValue = "gviaStoredValue";
const char* const kShownAtLoad = "gviaShownAtLoad";
}  // namespace

void ShowStoredInMask(QLineEdit* box, const QString& stored) {
  if (auto* masked = qobject_cast<MaskEdBox*>(box)) {
    masked->setBoxText(stored);
    // The box shows it in its own format at once, as entering or leaving it would write it: a
    // box the office only passes through still shows what it showed on loading.
    masked->leaveFormat();
  } else {
    box->setText(stored);
  }
  box->setProperty(kStoredValue, stored);
  // Read back only after the box has formatted the value, since TextOrStored compares with the
  // text as displayed, not as stored.
  box->setProperty(kShownAtLoad, BoxText(box));
}

QString TextOrStored(const QLineEdit* box) {
  const QVariant stored = box->property(kStoredValue);
  // The comparison is by text, not by whether the box was edited. If 1234567 was stored and the
  // box showed 12345, the result is 1234567 until the text differs, and again if 12345 is typed
  // back.
  if (stored.isValid() && BoxText(box) == box->property(kShownAtLoad).toString()) return stored.toString();
  return BoxText(box);
}

void ForgetStored(QLineEdit* box) {
  // Setting an invalid QVariant removes a dynamic property, so TextOrStored falls back to the
  // box's text.
  box->setProperty(kStoredValue, QVariant());
  box->setProperty(kShownAtLoad, QVariant());
}

bool NumberBoxNamesShownRow(QLineEdit* box, const QString& shownNumber, const QString& noun,
                            const std::function<bool(const QString& number)>& taken, const QString& pattern) {
  using namespace Qt::StringLiterals;
  const QString typed = codeKey(BoxText(box).trimmed(), pattern);
  const QString shown = codeKey(shownNumber.trimmed(), pattern);
  if (typed == shown) return true;
  bool held = false;
  // When the lookup fails, held says nothing about the number, so the save stops here before the
  // number could be called free.
  if (!runReported([&] { held = taken(typed); })) return false;
  const QString keeps = u"עדכון שומר את הרשומה המוצגת במספרה, %1: יש להחזיר לתיבה את המספר %1 ולאשר, או לצאת "
                        u"מתיבת המספר כדי "_s.arg(shown);
  // The shared middle part ends in an open clause that each branch completes: go to the row that
  // holds the number, or add a new row under it. Each arg call fills its own literal only, before
  // the pieces are joined.
  MsgRtl((held ? u"המספר %1 שייך לרשומה אחרת בתיק (%2 %1). "_s.arg(typed, noun) + keeps + u"לעבור ל%1 %2."_s.arg(noun, typed)
               : u"המספר %1 פנוי בתיק. "_s.arg(typed) + keeps + u"להוסיף רשומה חדשה במספר %1."_s.arg(typed)) +
             u" לא נשמר דבר."_s,
         u"עדכון"_s, msg::Exclamation);
  FocusBackSelected(box);
  return false;
}

void NameFollowsCode(QLineEdit* box, std::function<void()> show) {
  // A key typed in the box is told by textEdited just before its textChanged.
  auto typed = std::make_shared<bool>(false);
  QObject::connect(box, &QLineEdit::textEdited, box, [typed] { *typed = true; });
  QObject::connect(box, &QLineEdit::textChanged, box, [typed, show = std::move(show)] {
    // The flag is cleared as it is read, so a later write by the program, which sends textChanged
    // without textEdited, calls show again.
    if (!std::exchange(*typed, false)) show();
  });
}

bool CheckDateField(QLineEdit* box) { return apply(box, CheckDateField(boxText(box))); }

std::optional<QDate> RequiredDate(QLineEdit* box) {
  FieldCheck check = CheckDateField(boxText(box));
  // A date check that declines silently is given words here, so that apply shows a message and
  // brings the focus back.
  if (!check.accepted && !check.refusal)
    check.refusal = InputRefusal{QStringLiteral("התאריך שהכנסת לא חוקי, נסה שוב !!!"),
                                 msg::Critical | msg::Rtl, QStringLiteral("תאריך שגוי")};
  if (!apply(box, check)) return std::nullopt;
  // Read from the box after apply has rewritten it, so the date returned is the one displayed.
  return readTypedDate(boxText(box));
}

void ShowStoredDate(QLineEdit* box, const QVariant& stored) {
  const QDate date = dateFromStorage(stored);
  writeText(box, date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

void CheckDateValue(QLineEdit* box) { apply(box, CheckDateValue(boxText(box))); }

void OfferDefaultSum(QLineEdit* box, std::optional<double> defaultSum) {
  if (!box || !defaultSum || *defaultSum == 0 || typedValue(box->text()) != 0) return;
  box->setText(formatNumber(*defaultSum, QStringLiteral("#,##0.00")));
}

void CheckSumField(QLineEdit* box, bool formatTwoDecimals) {
  // One flag shared through the context: each call overwrites it, so it tells of the last sum
  // checked this way.
  ctx().input.BadSchom = !apply(box, CheckSumField(boxText(box), formatTwoDecimals));
}

bool CheckSumAboveZero(QLineEdit* box) { return apply(box, CheckSumAboveZero(boxText(box))); }

void ShowSumToAgora(QLineEdit* box, const QString& pattern) {
  const std::optional<double> typed = readBoxNumber(boxText(box)).value;
  // 1234.567 differs from its money value 1234.57 and is rewritten; 12.5 equals its own and is not
  // padded to 12.50.
  if (typed && *typed != typedMoney(boxText(box)))
    writeText(box, formatNumber(typedMoney(boxText(box)), pattern));
}

bool CheckNumberField(QLineEdit* box, const QString& pattern) {
  return apply(box, CheckNumberField(boxText(box), pattern));
}

bool CheckCodeNotZero(QLineEdit* box, QLabel* nameLabel) {
  // 32767 is QLineEdit's default maximum, meaning no length was set; the length of the typed text
  // then serves instead.
  const int length = box->maxLength() < 32767 ? box->maxLength() : int(boxText(box).size());
  const bool accepted = apply(box, CheckCodeNotZero(boxText(box), length));
  colourLabel(nameLabel, accepted ? QColor(Qt::black) : QColor(Qt::red));
  return accepted;
}

bool CheckCodeExists(QLineEdit* box, const QString& keyPrefix, const QString& table, const QString& indexName,
                     std::optional<IndexedTable>* record) {
  const auto* masked = qobject_cast<MaskEdBox*>(box);
  CodeRecordCheck result =
      CheckCodeExists(boxText(box), keyPrefix, table, indexName, masked ? masked->format() : QString());
  const bool found = apply(box, result.check);
  // Overwritten whether or not the code was found, so a caller must go by the returned value
  // before using the record.
  if (record) *record = std::move(result.record);
  return found;
}

bool CodeBoxHolds(QLineEdit* box, const PickTable& data, const QString& asRead, const QString& caption) {
  const QString typed = boxText(box).trimmed();
  // toInt gives 0 for text that is no number too, hence the isNumericText test beside it. An
  // unchanged code passes without a lookup, even if its table no longer has it.
  const QString code = codeKey(typed);
  // Empty or zeros is no code; a text that is no number is no code either, and is refused.
  if (typed.isEmpty() || (isNumericText(typed) && code.toInt() == 0) || code == codeKey(asRead.trimmed()))
    return true;
  bool found = false;
  if (!runReported([&] { found = FindCodeName(data.path, data.table, QStringLiteral("CODE"), code).has_value(); })) return false;
  if (found) return true;
  StageAndShowMsg(QStringLiteral("קוד %1 אינו קיים בטבלת %2. יש לבחור קוד קיים או לפתוח אותו לפני השמירה.").arg(code, caption),
                  msg::Critical | msg::Rtl, QStringLiteral("לא חוקי"));
  FocusBackSelected(box);
  return false;
}

bool TypedBoxesHold(const QList<QLineEdit*>& numberBoxes, const QList<QLineEdit*>& dateBoxes) {
  QStringList numbers, dates;
  for (QLineEdit* box : numberBoxes) numbers << boxText(box);
  for (QLineEdit* box : dateBoxes) dates << boxText(box);
  const std::optional<TypedBoxRefusal> refused = CheckTypedBoxes(numbers, dates);
  if (!refused) return true;
  // The refused index counts the number boxes first, then the date boxes: with three number boxes,
  // index 4 is dateBoxes.at(1).
  QLineEdit* box = refused->box < numberBoxes.size() ? numberBoxes.at(refused->box)
                                                     : dateBoxes.at(refused->box - numberBoxes.size());
  // Passing the box's own text back means nothing is rewritten; only the message and the focus
  // follow.
  apply(box, FieldCheck{false, boxText(box), refused->refusal});
  return false;
}

bool TextBoxHolds(QPlainTextEdit* box, const QString& what, const QString& title) {
  if (!box->toPlainText().trimmed().isEmpty()) return true;
  MsgBox(QStringLiteral("לא נכתב דבר ב%1, ולכן אין מה לשמור.").arg(what), msg::OkOnly | msg::Exclamation | msg::Rtl,
         title);
  box->setFocus(Qt::OtherFocusReason);
  return false;
}

bool AmountDecimalKey(int keyCode, MaskEdBox* box) {
  const int length = box->mask().isEmpty() ? box->maxLength() : int(box->mask().size());
  const std::optional<AmountEdit> edit = AmountDecimalKey(keyCode, box->boxText(), box->format(), length);
  // False leaves the key to the caller, and FieldNavigation then handles it as an ordinary key.
  if (!edit) return false;
  box->setBoxText(edit->text);
  // Set after the text, because the positions refer to the edited text.
  box->setSelection(edit->selectionStart, edit->selectionLength);
  return true;
}

}  // namespace gvia
