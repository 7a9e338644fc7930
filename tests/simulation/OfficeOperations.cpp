/*
 * Plays an office's work against the real program and against a plain in-memory Model, and fails
 * when the two part. A step is an Operation: `perform` carries it out through the program's own
 * functions on the current data folder, `apply` makes the same change to the Model, and
 * `performAndCheck` compares the databases with the changed Model. Steps are drawn from the Model
 * by `anyStep`, or built by name through functions such as `openFile` for sequences that `runKept`
 * plays. Preconditions come first, then `run` with the Model as it stood before the step, and the
 * caller's own `apply` last. A step the program must refuse leaves the Model as it was.
 */
#include "OfficeOperations.h"

#include <QRegularExpression>
#include <algorithm>
#include <type_traits>
#include <sstream>

#include "BankOperations.h"
#include "ImportOperations.h"
#include "RepairOperations.h"
#include "actions/ActionRecord.h"
#include "clients/PersonRecords.h"
#include "core/data/ActionMeanings.h"
#include "core/data/BroughtRows.h"
#include "core/data/Database.h"
#include "core/data/RecordHelpers.h"
#include "core/errors/GviaError.h"
#include "core/input/NumberText.h"
#include "schema/builders/LocalTables.h"
#include "conversion/CopyPeolot.h"
#include "diary/Diary.h"
#include "files/FileMoves.h"
#include "files/TikRecord.h"
#include "finance/Checks.h"
#include "finance/Kranot.h"
#include "finance/Meshknt.h"
#include "finance/PskDin.h"
#include "revaluation/FileDebt.h"
#include "parties/PartyRecords.h"
#include "schema/fixes/FixRunner.h"
#include "schema/repair/Repairs.h"
#include "shell/ExternalBackup.h"
#include "shell/OfficeDatabases.h"

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace gvia::sim {

using namespace Qt::StringLiterals;

namespace {

// A new kind of step needs its effect in `apply`, its work in `perform` and its words in `show`.
// `checkPreconditions` takes a kind it does not list apart as one that works in an existing file,
// so a kind without a file must be added to `fileOp` there.
enum class Op {
  OpenFile,
  AddDebtor,
  UpdateDebtor,
  DeleteDebtor,
  AddPrincipal,
  UpdatePrincipal,
  DeletePrincipal,
  AddAction,
  UpdateAction,
  DeleteAction,
  DeleteFile,
  DeleteClient,
  ChangeType,
  MoveFile,
  MergeClients,
  AddReminder,
  DeleteReminder,
  SnoozeReminder,
  Repairs,
  BackupRestored,
  TakeLaptopCopy,
  LaptopPayment,
  CopyBackFromLaptop,
  AddCreditor, UpdateCreditor, DeleteCreditor, SetJudgment, PayInFull,
};

// The laptop's folder stands beside the data folder, not inside it, so that a copy of the data
// folder does not take an earlier laptop copy along. The slash at the end matters: `laptopMain`
// appends its path straight to it.
QString laptopRoot() { return QDir(ctx().paths.DataRootPath).absoluteFilePath(u"../laptop/"_s); }
QString laptopMain() { return laptopRoot() + u"Main/Main.db"_s; }

// Whether the office holds an action as the copy of actions tells one: the same code, debtor,
// date and sum in the file.
bool officeHolds(const SimFile& f, const SimAction& a) {
  // The text and the split are left out of the comparison. A laptop payment of 100.00 with a
  // deposit part counts as held when the office has one of 100.00 with the same code, debtor and
  // day and no split at all.
  return std::any_of(f.actions.begin(), f.actions.end(), [&](const SimAction& o) {
    return o.code == a.code && o.debtor == a.debtor && o.date == a.date && o.cents == a.cents;
  });
}

// Of these types 77 alone is a bank's (see `bankType`), with action codes of its own; the types
// from 02 to 06 share the KRANOT table.
const QStringList kTypes{u"01"_s, u"02"_s, u"03"_s, u"04"_s, u"05"_s, u"06"_s, u"07"_s, u"08"_s, u"09"_s, u"77"_s};

// Names as the office types them: plain, long, with typographic punctuation and quotes.
const QStringList kNames{u"כהן|דוד"_s,
                         u"לוי|שרה"_s,
                         u"בן־חיים|אברהם"_s,
                         u"אבו ח׳ליל|מוחמד"_s,
                         u"ש״ס – שירותים בע\"מ|"_s,
                         u"O’Brien|Kate"_s,
                         u"חברת הבנייה והשיכון המאוחדת של מרכז הארץ והשפלה|בע״מ"_s,
                         u"דה-לה-קרוז|חוסה מריה"_s};

// Names travel as "LNAME|FNAME". A name with nothing after the bar, as a company's may be, gives
// an empty first name.
QString lname(const QString& name) { return name.section(u'|', 0, 0); }
QString fname(const QString& name) { return name.section(u'|', 1, 1); }

// Which table a type keeps its principal in, as the office knows its types.
QString tableOf(const QString& type) {
  // Types with no line of their own, 02 to 06, fall through to KRANOT. Two types with the same
  // table can be exchanged while principals stand in the file; see `typeChangeAllowed`.
  if (type == u"01"_s) return u"CHECKS"_s;
  if (type == u"07"_s) return u"KRANOT_KATZOV"_s;
  if (type == u"08"_s) return u"MESHKNT"_s;
  if (type == u"77"_s) return u"KRANOT_TVEA"_s;
  if (type == u"09"_s) return u"KRANOT_KLALI"_s;
  return u"KRANOT"_s;
}
bool bankType(const QString& type) { return type == u"77"_s; }

// The codes an office picks for an action of the kind in a file of the type.
QStringList codesOf(ActionKind kind, const QString& type) {
  // The order inside each list matters: a step that gives no code takes the first, as do the
  // laptop's payment and the payment of a whole debt. For a payment that is 080 in an ordinary
  // file and 275 in a bank's.
  const bool bank = bankType(type);
  switch (kind) {
    case ActionKind::Opening: return {bank ? u"202"_s : u"021"_s};
    case ActionKind::Payment:
      return bank ? QStringList{u"275"_s, u"276"_s, u"190"_s, u"080"_s}
                  : QStringList{u"080"_s, u"085"_s, u"087"_s, u"088"_s, u"089"_s, u"090"_s, u"091"_s};
    case ActionKind::Expense: return bank ? QStringList{u"313"_s, u"086"_s} : QStringList{u"086"_s};
    case ActionKind::Fee: return {bank ? u"290"_s : u"029"_s};
    case ActionKind::Closing: return {bank ? u"271"_s : u"042"_s};
    case ActionKind::FromClient: return {bank ? u"319"_s : u"093"_s};
    case ActionKind::ToClient: return {bank ? u"320"_s : u"099"_s};
  }
  return {};
}
// Whether the code of an action stands in the list of the type.
bool listHolds(const QString& type, const QString& code) {
  // Wider than `codesOf`: the lists also hold the codes of the rows an action brings, as
  // `partCode` names them. 080 and 086 stand in both lists, so a payment of code 080 without parts
  // does not stop a change from type 02 to 77, while one of code 085 does.
  static const QStringList bankList{u"202"_s, u"275"_s, u"276"_s, u"190"_s, u"080"_s, u"313"_s, u"086"_s,
                                    u"290"_s, u"271"_s, u"315"_s, u"289"_s, u"316"_s, u"317"_s, u"318"_s,
                                    u"319"_s, u"320"_s};
  static const QStringList ordinary{u"021"_s, u"080"_s, u"085"_s, u"087"_s, u"088"_s, u"089"_s, u"090"_s,
                                    u"091"_s, u"086"_s, u"029"_s, u"042"_s, u"083"_s, u"028"_s, u"084"_s,
                                    u"092"_s, u"082"_s, u"093"_s, u"099"_s};
  return (bankType(type) ? bankList : ordinary).contains(code);
}
// The code of a row that an action brings with it. A part name not tested here is taken as the
// attorney fee, so a misspelt name gives 289 or 028 and no error.
QString partCode(const QString& part, const QString& type) {
  const bool bank = bankType(type);
  if (part == u"deposit"_s) return bank ? u"316"_s : u"084"_s;
  if (part == u"expenses"_s) return bank ? u"318"_s : u"092"_s;
  if (part == u"fee"_s) return bank ? u"317"_s : u"082"_s;
  if (part == u"hozlpFee"_s) return bank ? u"315"_s : u"083"_s;
  return bank ? u"289"_s : u"028"_s;  // attorneyFee
}

// Fills with zeros on the left and cuts nothing: 7 in width 2 is "07", while 100 in width 2 stays
// "100".
QString pad(int n, int width) { return QString::number(n).rightJustified(width, u'0'); }

// Compares the keys as numbers and gives 0 for an empty list, so that highest plus one numbers the
// first row 1.
int highestKey(const QStringList& keys) {
  int h = 0;
  for (const QString& k : keys) h = std::max(h, k.toInt());
  return h;
}

// The numbers an action and the rows it brought take in its file.
QStringList numbersOf(const SimAction& a) { return a.broughtNumbers; }

// The rows an action brought use up numbers as the action does. An opening numbered 00001 brings
// 00002 and 00003, so the highest is 3 and the next action is 00004. It is reckoned from what the
// file holds now: once the last action is deleted, its number is given again.
int highestActionNumber(const SimFile& f) {
  int h = 0;
  for (auto it = f.actions.begin(); it != f.actions.end(); ++it) {
    h = std::max(h, it.key().toInt());
    for (const QString& n : numbersOf(it.value())) h = std::max(h, n.toInt());
  }
  return h;
}

// Debtors that actions still name count beside those in the file. With debtors 01 and 02, a
// payment naming 02, and 02 then deleted, the next is 03; counting the debtors alone would give 02
// again and hang the old payment on a new person.
QString nextDebtor(const SimFile& f) {
  int h = highestKey(f.debtors.keys());
  for (const SimAction& a : f.actions) h = std::max(h, a.debtor.toInt());
  return pad(h + 1, 2);
}

// A file takes one opening. `apply` and `perform` both ask here, so that the Model leaves a second
// one out exactly where the program is expected to refuse it.
bool hasOpening(const SimFile& f) {
  return std::any_of(f.actions.begin(), f.actions.end(), [](const SimAction& a) { return a.kind == ActionKind::Opening; });
}

// What the type-change guards of the file window let through.
bool typeChangeAllowed(const SimFile& f, const QString& type) {
  // Principals hold a file to its table: 02 to 03 passes, both being KRANOT, while 02 to 07 is
  // refused as soon as one principal is recorded. With no principals the table does not matter.
  if (!f.principals.isEmpty() && (tableOf(type) != tableOf(f.type) || type != f.type) &&
      (tableOf(type) != tableOf(f.type) || tableOf(type) == u"KRANOT_KLALI"_s))
    return false;
  // Both types use one list of actions, so every code in the file stays known and the actions need
  // no look.
  if (ActionListType(type) == ActionListType(f.type)) return true;
  // Across two lists each action must be known in the new one, and so must the rows it brought. A
  // payment of code 080 with a deposit part brought a row of code 084, which the bank's list
  // lacks, so the file cannot turn from 02 to 77.
  for (const SimAction& a : f.actions) {
    if (!listHolds(type, a.code)) return false;
    for (const QString& part : {u"deposit"_s, u"expenses"_s, u"fee"_s})
      if ((part == u"deposit"_s ? a.deposit : part == u"expenses"_s ? a.expenses : a.fee) != 0 &&
          !listHolds(type, partCode(part, f.type)))
        return false;
    // An opening's fee codes are tested whatever their sums, since an opening recorded here takes
    // row numbers for both fees even at 0.
    if (a.kind == ActionKind::Opening &&
        (!listHolds(type, partCode(u"hozlpFee"_s, f.type)) || !listHolds(type, partCode(u"attorneyFee"_s, f.type))))
      return false;
  }
  return true;
}

QDate dateOf(int dayIndex) {
  // Days from 2021 to the working date, month and year ends among them.
  static const QDate ends[] = {QDate(2021, 12, 31), QDate(2022, 2, 28), QDate(2023, 1, 31), QDate(2024, 2, 29),
                               QDate(2024, 12, 31), QDate(2025, 3, 31)};
  // A negative index picks a month or year end: -1 gives 2022-02-28, -5 gives 2025-03-31, and -6
  // comes round to the first, 2021-12-31. From 0 up the index counts days: 0 is 2021-01-01, 1549
  // is 2025-03-30, and 1550 wraps to the first day again.
  if (dayIndex < 0) return ends[(-dayIndex) % 6];
  return QDate(2021, 1, 1).addDays(dayIndex % 1550);
}

const char* kindName(ActionKind k) {
  switch (k) {
    case ActionKind::Opening: return "opening at the Execution Office";
    case ActionKind::Payment: return "payment";
    case ActionKind::Expense: return "expenses";
    case ActionKind::Fee: return "attorney fee";
    case ActionKind::Closing: return "closing of the file";
    case ActionKind::FromClient: return "money received from the client";
    case ActionKind::ToClient: return "money handed over to the client";
  }
  return "?";
}

// The actions the repair of repeated actions takes out: of the actions of a file equal in
// every stored value but their numbers (the rows they brought with them alike), all but the
// lowest-numbered. Their numbers, file by file.
QMap<QString, QStringList> repeatedActions(const Model& m) {
  // The map walks a file's actions by number, the numbers being padded to one width, so the first
  // of each equal group is the lowest and is the one kept. Of three equal payments 00001, 00003
  // and 00005 the last two are listed.
  QMap<QString, QStringList> repeats;
  for (auto f = m.files.begin(); f != m.files.end(); ++f) {
    QSet<QString> seen;
    for (auto a = f->actions.begin(); a != f->actions.end(); ++a) {
      const SimAction& x = a.value();
      // The numbers of the brought rows stay out of the key, for they differ between two repeats
      // by nature. Their sums are in it: two payments of 90.00 split differently are not repeats.
      const QString key = QStringList{x.code, x.debtor, x.date.toString(Qt::ISODate), QString::number(x.cents), x.sipor,
                                      QString::number(x.deposit), QString::number(x.expenses), QString::number(x.fee),
                                      QString::number(x.attorneyFee), QString::number(x.hozlpFee)}
                              .join(u'|');
      if (seen.contains(key))
        repeats[f.key()] << a.key();
      else
        seen.insert(key);
    }
  }
  return repeats;
}

// Handed to the search for repeated actions, which wants someone to report to; no form is watching
// here.
struct QuietProgress : RepairProgress {};

// Whether the renumbering of action numbers changed nothing, by the count it returns or by the
// numbers it names.
template <typename Fixed>
bool nothingRenumbered(const Fixed& fixed) {
  // The branch must be `if constexpr` in a template: a plain number has no `padded` member, so the
  // branch not taken must not be compiled for it.
  if constexpr (std::is_arithmetic_v<Fixed>)
    return fixed == 0;
  else
    return fixed.padded == 0 && fixed.renumbered.isEmpty();
}

// The clock of the office's computer when a reminder is snoozed: late on the working day, so
// that a snooze of hours runs into the next day.
QDateTime snoozeClock() { return QDateTime(workDate(), QTime(22, 30)); }
// The day a reminder snoozed by the choice (1 a minute .. 7 twelve hours, 8 a day .. 11 a month)
// reminds on.
QDate snoozedTo(int choice) {
  // The choice must lie from 1 to 11, as it indexes the two tables. The clock stands at 22:30:
  // choice 4, an hour, ends at 23:30 on the same day, choice 5, two hours, at 00:30 on the next.
  // Choices from 8 up add whole days to the date, a month being 30 of them.
  static const int minutes[] = {1, 5, 30, 60, 120, 300, 720};
  static const int days[] = {1, 2, 7, 30};
  const QDateTime now = snoozeClock();
  return choice <= 7 ? now.addSecs(qint64(minutes[choice - 1]) * 60).date() : now.date().addDays(days[choice - 8]);
}

// A correction of a payment in which the office also types a part the payment did not bring
// (drawn in style 2): the ledger refuses it, since no row of that part follows the payment.
bool typesAMissingPart(const SimAction& a, int style, qint64 deposit, qint64 expenses, qint64 fee) {
  // Style 2 marks the step as one that types into the boxes of missing parts too. In the other
  // styles `perform` leaves those boxes at 0, so the same drawn sums make an ordinary correction.
  // A payment without a deposit, corrected in style 2 with 50000 for the deposit, must be refused.
  if (a.kind != ActionKind::Payment || style != 2) return false;
  return (a.deposit == 0 && typedCents(deposit) != 0) || (a.expenses == 0 && typedCents(expenses) != 0) ||
         (a.fee == 0 && typedCents(fee) != 0);
}

// A correction of an opening an older edition brought without one of its fee rows that types a
// sum in that fee: the ledger refuses it, since no row of that fee follows the opening.
bool typesAFeeNotBrought(const SimAction& a, qint64 hozlpFee, qint64 attorneyFee) {
  // Here `hozlpFee` and `attorneyFee` are the step's `expenses` and `fee`. A sum that rounds to 0
  // in the missing fee is no refusal, since nothing is then typed into it.
  return a.kind == ActionKind::Opening &&
         ((a.withoutHozlpFee && typedCents(hozlpFee) != 0) || (a.withoutAttorneyFee && typedCents(attorneyFee) != 0));
}

// One class serves every kind of step, and its fields change their meaning with `op`. The object
// holds just what the office typed or picked; whatever follows from the state of the office, such
// as the next number, is worked out from the Model in both `apply` and `perform`.
class Operation : public Step {
 public:
  Op op = Op::OpenFile;
  // `tik` is the file's padded number. `number` is the row worked on, be it debtor, creditor,
  // principal, action or reminder; in an opening of a file it is the file number as typed, and in
  // a merge it is the client that disappears. `name` also serves as an action's text and a
  // reminder's memo.
  QString tik, type, client, name, number;
  ActionKind kind = ActionKind::Payment;
  // `code` is an action's code, or a principal's kind ("01" to "03"). Debtor "00" names no single
  // debtor and is accepted though the file has no such row.
  QString code, debtor = u"00"_s;
  // Thousandths of a shekel as typed; the Model keeps what `typedCents` makes of them. An opening
  // uses `expenses` for the execution office's fee and `fee` for the attorney's.
  qint64 sum = 0, deposit = 0, expenses = 0, fee = 0;
  // How the sum is spelt when typed. It does other work too: 2 asks for a missing part in a
  // correction, it is half of a snooze's choice, and it moves the later date of a whole-debt
  // payment.
  int style = 0;
  // An index for `dateOf`, not a day of the month. A snooze uses it as the other half of its
  // choice.
  int day = 0;
  bool newClient = false;
  QString courtText, month, year; int method = 0, months = 0;  // a judgment's boxes; a principal's method

  void checkPreconditions(const Model& m) const override;
  void apply(Model& m) const override;
  void run(const Model& m, Office& office) const override;
  void show(std::ostream& os) const override;

 private:
  void perform(const Model& m) const;
  // Looked up by `find` so that the reference points into the Model itself; `value(tik)` would
  // return a copy. The file must exist, which the preconditions see to, and the reference lasts
  // while the Model's files are not changed.
  const SimFile& file(const Model& m) const { return m.files.find(tik).value(); }
  // The code of an action; a kept step that gives none takes its kind's first code in the file's list.
  QString actionCode(const Model& m) const { return code.isEmpty() ? codesOf(kind, file(m).type).first() : code; }
};

QString typed(qint64 thousandths, int style) { return moneyText(thousandths, style); }

// The creditors, the judgment and the payment of a file's whole debt (below).
void creditorOrJudgmentHolds(const Operation& o, const Model& m);
void applyCreditorOrJudgment(const Operation& o, Model& m);
void performCreditorOrJudgment(const Operation& o, const Model& m);
void showCreditorOrJudgment(const Operation& o, std::ostream& os);

// While a laptop copy is out, the office corrects and deletes the actions the copy took as it
// likes: the copy back sets those aside and names them (CopyOfActionsBringsBackNoCorrectedAction).
// What the model does not follow yet is left alone: a file the copy took deleted, retyped,
// moved or merged, whose actions the copy back sets aside by its own rules.
bool touchesLaptopCopy(const Model& m, Op op, const QString& tik, const QString& number) {
  // A correction or deletion of a single action is allowed whichever action it is, so the number
  // plays no part in the answer.
  Q_UNUSED(number);
  if (!m.laptop) return false;
  const auto f = m.laptopFiles.find(tik);
  switch (op) {
    case Op::DeleteFile:
    case Op::ChangeType:
    case Op::MergeClients:
    // A merge is held back whatever `tik` says, since it touches the files of a whole client and
    // names none of them.
    case Op::MoveFile: return f != m.laptopFiles.end() || op == Op::MergeClients;
    case Op::Repairs: return true;
    default: return false;
  }
}

// A kept sequence runs every step it names.
bool keptSequence = false;

// A condition that fails drops a drawn step. In a kept sequence the same failure reaches
// `runKeptCase` and fails the test, so a kept step must be possible where it stands.
void Operation::checkPreconditions(const Model& m) const {
  if (!keptSequence) RC_PRE(!touchesLaptopCopy(m, op, tik, number));
  // Reminder steps count as file steps although the reminder's own number finds them: their `tik`
  // must name some file the office holds.
  const bool fileOp = op != Op::OpenFile && op != Op::DeleteClient && op != Op::MergeClients && op != Op::Repairs &&
                      op != Op::BackupRestored && op != Op::TakeLaptopCopy && op != Op::LaptopPayment &&
                      op != Op::CopyBackFromLaptop;
  if (fileOp) RC_PRE(m.files.contains(tik));
  switch (op) {
    case Op::OpenFile:
      // The number must be free, and the client known unless the step enters a new one.
      RC_PRE(!m.files.contains(tik));
      RC_PRE((newClient || m.clients.contains(client)));
      break;
    case Op::UpdateDebtor:
    case Op::DeleteDebtor: RC_PRE(file(m).debtors.contains(number)); break;
    case Op::UpdatePrincipal:
    case Op::DeletePrincipal: RC_PRE(file(m).principals.contains(number)); break;
    case Op::AddPrincipal:
      // A file of type 08 keeps one deed, so a second principal has no place to go.
      RC_PRE(!(file(m).type == u"08"_s && !file(m).principals.isEmpty()));
      break;
    case Op::AddAction:
      RC_PRE((debtor == u"00"_s || file(m).debtors.contains(debtor)));
      // Tested against the file's type as it is now: a code fit for an ordinary file does not fit
      // once the file is a bank's.
      RC_PRE(codesOf(kind, file(m).type).contains(actionCode(m)));
      break;
    case Op::UpdateAction:
    case Op::DeleteAction: RC_PRE(file(m).actions.contains(number)); break;
    case Op::MoveFile:
      // A move to the client the file already has would move nothing, while `perform` expects one
      // file moved.
      RC_PRE((m.clients.contains(client) && client != file(m).client));
      break;
    // A client who still has files passes on purpose, since the refusal to delete him is checked
    // as well.
    case Op::DeleteClient: RC_PRE(m.clients.contains(client)); break;
    case Op::MergeClients:
      // A client merged into himself is left out: `apply` would hand him his own files and then
      // remove him.
      RC_PRE((m.clients.contains(client) && m.clients.contains(number) && client != number));
      break;
    case Op::DeleteReminder:
    case Op::SnoozeReminder: RC_PRE(m.reminders.contains(number.toInt())); break;
    case Op::TakeLaptopCopy: RC_PRE(!m.laptop); break;
    case Op::LaptopPayment:
      RC_PRE((m.laptop && m.laptopFiles.contains(tik)));
      break;
    case Op::CopyBackFromLaptop: RC_PRE(m.laptop); break;
    case Op::AddCreditor: case Op::UpdateCreditor: case Op::DeleteCreditor: case Op::SetJudgment: case Op::PayInFull: creditorOrJudgmentHolds(*this, m); break;
    default: break;
  }
}

// Changes the Model alone and reads no database, so it can run on a copy for the comparison and
// again on the Model itself. Whatever it reckons, above all numbers, must come out as the program
// reckons it in `perform`.
void Operation::apply(Model& m) const {
  switch (op) {
    case Op::OpenFile: {
      QString c = client;
      if (newClient) {
        // Six digits, one past the highest client held; `perform` expects the program to propose
        // the same number.
        c = pad(highestKey(m.clients.keys()) + 1, 6);
        m.clients.insert(c, name);
      }
      SimFile f;
      f.type = type;
      f.client = c;
      m.files.insert(tik, f);
      // A freed number used again is no longer free, and must not be offered to a later opening.
      m.freedFileNumbers.removeAll(tik);
      break;
    }
    case Op::AddDebtor: {
      SimFile& f = m.files[tik];
      f.debtors.insert(nextDebtor(f), name);
      break;
    }
    case Op::UpdateDebtor: m.files[tik].debtors[number] = name; break;
    // Actions that name the debtor keep his number; `nextDebtor` counts on that.
    case Op::DeleteDebtor: m.files[tik].debtors.remove(number); break;
    case Op::AddPrincipal: {
      SimFile& f = m.files[tik];
      // The single deed of type 08 is always 01. Elsewhere the number is one past the highest, so
      // the number of a deleted last principal comes back.
      const QString n = f.type == u"08"_s ? u"01"_s : pad(highestKey(f.principals.keys()) + 1, 2);
      // Just the KRANOT table keeps the kind that was picked; in the others the Model holds each
      // principal as kind 01.
      f.principals.insert(n, SimPrincipal{tableOf(f.type) == u"KRANOT"_s ? code : u"01"_s, typedCents(sum), dateOf(day), method});
      f.principals[n].months = months;
      break;
    }
    case Op::UpdatePrincipal: m.files[tik].principals[number].cents = typedCents(sum); break;
    case Op::DeletePrincipal: m.files[tik].principals.remove(number); break;
    case Op::AddAction: {
      SimFile& f = m.files[tik];
      // The break comes before any number is taken: a refused opening leaves the file's numbering
      // as it was.
      if (kind == ActionKind::Opening && hasOpening(f)) break;  // refused
      int next = highestActionNumber(f) + 1;
      SimAction a;
      a.kind = kind;
      a.code = actionCode(m);
      a.debtor = debtor;
      a.date = dateOf(day);
      a.sipor = name;
      // The action takes its own number first and the rows it brings follow. In a file whose
      // highest is 00003, a payment with a deposit and a fee becomes 00004, with 00005 and 00006
      // brought.
      const QString own = pad(next++, 5);
      if (kind == ActionKind::Opening) {
        a.cents = typedCents(sum);
        a.hozlpFee = typedCents(expenses);
        a.attorneyFee = typedCents(fee);
        // Both fee rows get numbers even when a fee is 0, unlike the parts of a payment, which get
        // one only when they are not 0.
        a.broughtNumbers << pad(next, 5) << pad(next + 1, 5);
      } else {
        a.cents = typedCents(sum);
        if (kind == ActionKind::Payment) {
          a.deposit = typedCents(deposit);
          a.expenses = typedCents(expenses);
          a.fee = typedCents(fee);
          // The order of deposit, expenses, fee is kept by `broughtNumbers`, and a later
          // correction relies on it to tell which number belongs to which part.
          for (qint64 part : {a.deposit, a.expenses, a.fee})
            if (part != 0) a.broughtNumbers << pad(next++, 5);
        }
      }
      if (kind == ActionKind::Closing) f.reminders += 0;
      f.actions.insert(own, a);
      break;
    }
    case Op::UpdateAction: {
      SimAction& a = m.files[tik].actions[number];
      // Asked before anything is changed, for a refused correction must leave the old sum in place
      // as well.
      if (typesAMissingPart(a, style, deposit, expenses, fee) || typesAFeeNotBrought(a, expenses, fee)) break;  // refused
      a.cents = typedCents(sum);
      if (a.kind == ActionKind::Payment) {
        // The parts the payment brought take the new sums; one of 0 is deleted.
        QStringList numbers;
        int i = 0;
        // `broughtNumbers` has entries only for the parts that were not 0, so `i` moves on only at
        // those. A payment with deposit 00005 and fee 00006, corrected to a deposit of 0, passes
        // the deposit without keeping its number, skips the expenses without moving `i`, and keeps
        // 00006 for the fee.
        for (qint64* part : {&a.deposit, &a.expenses, &a.fee}) {
          const qint64 given = part == &a.deposit ? deposit : part == &a.expenses ? expenses : fee;
          if (*part != 0) {
            *part = typedCents(given);
            if (*part != 0) numbers << a.broughtNumbers.at(i);
            ++i;
          }
        }
        // A part corrected to 0 loses its number here, and can no longer be corrected back: the
        // payment then counts as one that did not bring it.
        a.broughtNumbers = numbers;
      } else if (a.kind == ActionKind::Opening) {
        // The fees change but `broughtNumbers` stays as it is: an opening's fee rows remain even
        // at 0.
        a.hozlpFee = typedCents(expenses);
        a.attorneyFee = typedCents(fee);
      }
      break;
    }
    // The brought rows live inside the action, so their sums and numbers go with it.
    case Op::DeleteAction: m.files[tik].actions.remove(number); break;
    case Op::DeleteFile: {
      m.files.remove(tik);
      // Remembered so that a later opening can take the number again, which shows whether anything
      // of the old file was left behind under it.
      m.freedFileNumbers << tik;
      for (auto it = m.reminders.begin(); it != m.reminders.end();) {
        // The date goes first, while the iterator still gives the reminder's number; after `erase`
        // it stands on the next one.
        if (it.value() == tik) m.reminderDates.remove(it.key());
        it = it.value() == tik ? m.reminders.erase(it) : std::next(it);
      }
      break;
    }
    case Op::DeleteClient: {
      const bool hasFiles =
          std::any_of(m.files.begin(), m.files.end(), [&](const SimFile& f) { return f.client == client; });
      // A client with files is refused, and the Model keeps him without a word; `perform` checks
      // the refusal itself.
      if (!hasFiles) m.clients.remove(client);
      break;
    }
    case Op::ChangeType: {
      SimFile& f = m.files[tik];
      // A change the guards stop leaves the type alone, and `perform` expects the program's guards
      // to say the same.
      if (typeChangeAllowed(f, type)) f.type = type;
      break;
    }
    case Op::MoveFile: m.files[tik].client = client; break;
    case Op::MergeClients: {
      // `number` is merged into `client`.
      for (SimFile& f : m.files) {
        // Files change hands before the client is removed, so none is left with a client who is
        // gone. In `listRow`, which begins with the client's number and a bar, just the number is
        // exchanged: "000001|" at its head becomes "000002|" and the rest stays.
        if (f.client == number) f.client = client;
        // The list rows the merged client's imports took are the client's it is merged into.
        if (f.listRow.startsWith(number + u'|')) f.listRow.replace(0, number.size(), client);
      }
      m.clients.remove(number);
      break;
    }
    case Op::AddReminder: {
      // The numbers run over the whole office, not file by file. The map is sorted, so its last
      // key is the highest; an empty map has none, hence the test.
      const int n = (m.reminders.isEmpty() ? 0 : m.reminders.lastKey()) + 1;
      m.reminders.insert(n, tik);
      m.reminderDates.insert(n, dateOf(day));
      m.files[tik].reminders++;
      break;
    }
    case Op::DeleteReminder: {
      const QString of = m.reminders.take(number.toInt());
      m.reminderDates.remove(number.toInt());
      // The test is needed because `m.files[of]` on a file that is gone would create an empty one
      // in the Model.
      if (m.files.contains(of)) m.files[of].reminders--;
      break;
    }
    // Style and day make the choice together: style 1 and day 2 give 4 + 2 + 1 = 7, twelve hours.
    // `perform` and `show` use the same sum, and the three must change together.
    case Op::SnoozeReminder: m.reminderDates[number.toInt()] = snoozedTo(style * 4 + day % 4 + 1); break;
    case Op::Repairs: {
      // The whole list is drawn up before anything is removed, so that every action is compared
      // with the file as the repair finds it.
      const QMap<QString, QStringList> repeats = repeatedActions(m);
      for (auto it = repeats.begin(); it != repeats.end(); ++it)
        for (const QString& n : it.value()) m.files[it.key()].actions.remove(n);
      break;
    }
    // The restore happens in other folders, so the office itself must come out unchanged.
    case Op::BackupRestored: break;
    case Op::TakeLaptopCopy:
      m.laptop = true;
      // A copy of the files as they are now. Later office steps change `m.files` alone, and the
      // laptop's payments change `laptopFiles` alone, until the copy back.
      m.laptopFiles = m.files;
      m.laptopNew.clear();
      break;
    case Op::LaptopPayment: {
      SimFile& f = m.laptopFiles[tik];
      SimAction a;
      a.kind = ActionKind::Payment;
      // The type is the one the file had when the laptop left, which settles the code.
      a.code = codesOf(ActionKind::Payment, f.type).first();
      a.date = dateOf(day);
      a.sipor = name;
      a.cents = typedCents(sum);
      a.deposit = typedCents(deposit);
      // Numbered on from the laptop's own rows. The office may give the same number to another
      // action meanwhile, so the copy back numbers the payment anew.
      int next = highestActionNumber(f) + 1;
      const QString own = pad(next++, 5);
      if (a.deposit != 0) a.broughtNumbers << pad(next, 5);
      f.actions.insert(own, a);
      // Kept a second time apart from `laptopFiles`, so that the copy back knows which actions are
      // new since the laptop was taken.
      m.laptopNew[tik] << a;
      break;
    }
    case Op::AddCreditor: case Op::UpdateCreditor: case Op::DeleteCreditor: case Op::SetJudgment: case Op::PayInFull: applyCreditorOrJudgment(*this, m); break;
    case Op::CopyBackFromLaptop: {
      // The actions recorded on the laptop since it was taken, dated from the day asked, come
      // into the files the office still holds (and the laptop knows), numbered on after each file's last action; none
      // that the office holds already, and none the laptop took with it.
      for (auto it = m.laptopNew.begin(); it != m.laptopNew.end(); ++it) {
        // Payments recorded for a file the office has since deleted are left behind, since there
        // is nothing to hang them on.
        if (!m.files.contains(it.key()) || !laptopKnowsFile(*m.files.find(it.key()), m.laptopFiles.value(it.key())))
          continue;
        SimFile& f = m.files[it.key()];
        // Taken by value, because its brought numbers are rewritten for the office while the
        // laptop's list is being walked.
        for (SimAction a : it.value()) {
          // The file grows as the loop goes, so of two laptop payments alike in code, debtor, day
          // and sum the second finds the first already there and is passed over.
          if (a.date < dateOf(day) || officeHolds(f, a)) continue;
          // Reckoned again for each action. When the office's file ends at 00004, a laptop payment
          // with a deposit comes in as 00005 with 00006, whatever numbers it had on the laptop,
          // and the next one starts at 00007.
          int next = highestActionNumber(f) + 1;
          const QString own = pad(next++, 5);
          QStringList brought;
          for (int i = 0; i < a.broughtNumbers.size(); ++i) brought << pad(next++, 5);
          a.broughtNumbers = brought;
          f.actions.insert(own, a);
        }
      }
      // The copy is spent: the laptop's state is dropped, and a new one may be taken.
      m.laptop = false;
      m.laptopFiles.clear();
      m.laptopNew.clear();
      break;
    }
  }
}

// Runs a step the program must refuse. Three things are asked: that it throws a GviaError, that
// the message holds at least one Hebrew letter, and that the snapshots before and after are equal.
// Any other exception passes through, and a step that simply returns falls to the last line and
// fails.
void expectRefusal(const std::function<void()>& step, const QString& what) {
  const QString before = officeSnapshot();
  try {
    step();
  } catch (const GviaError& e) {
    static const QRegularExpression hebrew(u"[\u05D0-\u05EA]"_s);
    if (!e.description().contains(hebrew)) RC_FAIL((what + u": refused without a Hebrew word: "_s + e.description()).toStdString());
    if (officeSnapshot() != before) RC_FAIL((what + u": refused, yet the office's data changed"_s).toStdString());
    return;
  }
  RC_FAIL((what + u": not refused"_s).toStdString());
}

// Builds the row the principal window would save, table by table. CHECKS and KRANOT go through the
// program's own column builders; the other tables are filled here by column name. `kind` is used
// by KRANOT alone, and a check takes no method at all.
QVariantMap principalColumns(const QString& type, const QString& tik, const QString& num, const QString& kind,
                             qint64 thousandths, int style, const QDate& date, int method = 0, int months = 0) {
  const QString sumText = typed(thousandths, style);
  const QString dateText = date.toString(u"dd/MM/yyyy"_s);
  const QString table = tableOf(type);
  if (table == u"CHECKS"_s) return CheckColumns({tik, num, u"1234567"_s, dateText, sumText, {}, {}, {}, {}, {}});
  if (table == u"KRANOT"_s)
    return KerenColumns({tik, num,
                         kind == u"02"_s   ? u"02-הוצאות משפט"_s
                         : kind == u"03"_s ? u"03-שכר טרחה"_s
                                           : u"01-קרן חוב"_s,
                         dateText, sumText, method, method >= 3 ? u"4.5"_s : QString(),
                         months > 0 ? QString::number(months) : QString(),
                         method == 2 ? bankTableItem() : QString(), {}, u"A"_s});
  // These three tables share the number columns and the sum, and each names its kind, date and
  // method columns in its own way.
  QVariantMap v{{u"TIKNUM"_s, tik}, {u"NUMINTIK"_s, num}, {u"SCHOM"_s, typedMoney(sumText)}};
  if (table == u"KRANOT_KATZOV"_s) {
    v.insert(u"SOGKRN"_s, u"01"_s);
    v.insert(u"KERENDATE"_s, date);
    // A drawn method may be as high as 4, but the methods above 2 are written to this table as 0.
    // The same is done for KRANOT_KLALI below.
    v.insert(u"SHITAHISH"_s, QString::number(method <= 2 ? method : 0));
    if (method == 2) {  // the fixed-sum window keeps the bank table in TAVLAMAT
      v.insert(u"TAVLAMAT"_s, CodeOfListItem(bankTableItem()));
      v.insert(u"JOINMONTHS"_s, QString::number(months));
    }
  } else if (table == u"KRANOT_KLALI"_s) {
    v.insert(u"SOGHOV"_s, u"01"_s);
    v.insert(u"TARKEREN"_s, date);
    v.insert(u"SHITATHISHOV"_s, QString::number(method <= 2 ? method : 0));
    if (method == 2) {
      v.insert(u"TAVLARIB"_s, CodeOfListItem(bankTableItem()));
      v.insert(u"JOINMONTHS"_s, QString::number(months));
    }
    v.insert(u"MATBEA"_s, u"0"_s);
  } else {  // KRANOT_TVEA
    v.insert(u"SOGHOV"_s, u"1"_s);
    v.insert(u"TARKEREN"_s, date);
    v.insert(u"SHITATHISHOV"_s, u"1"_s);
    v.insert(u"MATBEA"_s, u"0"_s);
    v.insert(u"SCHOM_MATBEA"_s, 0.0);
  }
  return v;
}

// MESHKNT is not among these: a file of type 08 would get the KRANOT rows here, so callers must
// deal with its deed before they ask.
const NumberedRows& rowsOf(const QString& type) {
  const QString t = tableOf(type);
  if (t == u"CHECKS"_s) return checksRows();
  if (t == u"KRANOT_KATZOV"_s) return kranotKatzovRows();
  if (t == u"KRANOT_KLALI"_s) return kranotKlaliRows();
  if (t == u"KRANOT_TVEA"_s) return kranotTveaRows();
  return kranotRows();
}

// Gives an empty record set when the file has no such action; callers check for exactly one row
// before they use it.
Recordset actionRow(const QString& path, const QString& tik, const QString& num) {
  return Database::open(path).query(u"SELECT * FROM PEOLOT WHERE TikNum = ? AND NUMINTIK = ?"_s, {tik, num});
}

// A macro, so that the condition's own words stand in the failure. `text` must be a plain literal,
// for it is glued to its neighbours, and the do-while lets the macro stand as one statement under
// an `else` without braces, as it does in the judgment step.
#define SIM_EXPECT(cond, text)                                              \
  do {                                                                       \
    if (!(cond)) RC_FAIL((u"" text ""_s + u" (" #cond ")"_s).toStdString()); \
  } while (false)

// Does what the window does, in the window's order: ask for the proposed number, read the row,
// then write. `m` is the office before this step, and the numbers expected of the program are
// reckoned from it. The checks here cover what the program answers; what it wrote is compared
// afterwards in `performAndCheck`.
void Operation::perform(const Model& m) const {
  const QString path = ctx().paths.MainMdbPath;
  switch (op) {
    case Op::OpenFile: {
      // The window: the number must be free; a new client is entered first under the number the
      // clients window proposes.
      SIM_EXPECT(!TikExists(path, tik), "the number is free");
      QString c = client;
      if (newClient) {
        // The number proposed is compared with the Model before it is used, so that a wrong
        // proposal is named as such and does not show up later as a strange client.
        c = NextLakohNum(path);
        SIM_EXPECT(c == pad(highestKey(m.clients.keys()) + 1, 6), "the client number proposed");
        SIM_EXPECT(SavePerson(path, kLakohTable, true, c, {{u"NUM"_s, c}, {u"LNAME"_s, lname(name)}, {u"FNAME"_s, fname(name)}}) ==
                       PersonSave::Added,
                   "the client is added");
      }
      TikRecord r;
      // The number goes in as typed and is padded here: "7" becomes "000007", the same as the
      // step's `tik`.
      r.TikNum = digitsText(number, 6);
      r.Sog_Tik = type;
      r.LAKOHNUM = c;
      r.TikHozlp = u"0000000000"_s;
      r.SOGBITMISH = u"00"_s;
      r.AodNum = u"000000"_s;
      r.TikMikoshar = u"000000"_s;
      r.SIMON1 = u"0"_s;
      SIM_EXPECT(AddTik(path, r) == TikSave::Saved, "the file is opened");
      break;
    }
    case Op::AddDebtor: {
      // The optional is tested before it is read; no number at all fails the check and is not
      // dereferenced.
      const std::optional<QString> next = NextPartyNumber(PartyKind::Hiav, tik);
      SIM_EXPECT(next && *next == nextDebtor(file(m)), "the debtor number proposed");
      SIM_EXPECT(AddParty(PartyKind::Hiav, {{u"TIKNUM"_s, tik}, {u"NUMINTIK"_s, *next}, {u"LNAME"_s, lname(name)},
                                            {u"FNAME"_s, fname(name)}}),
                 "the debtor is added");
      break;
    }
    case Op::UpdateDebtor: {
      // The row is read first and handed back with the change, as a window does that was opened on
      // it.
      const std::optional<Recordset> row = FindParty(PartyKind::Hiav, tik, number);
      SIM_EXPECT(row.has_value(), "the debtor is found");
      UpdateParty(PartyKind::Hiav, row->held(), {{u"LNAME"_s, lname(name)}, {u"FNAME"_s, fname(name)}});
      break;
    }
    case Op::DeleteDebtor: {
      const std::optional<Recordset> row = FindParty(PartyKind::Hiav, tik, number);
      SIM_EXPECT(row.has_value(), "the debtor is found");
      SIM_EXPECT(DeleteParty(PartyKind::Hiav, tik, number, row->currentAsRead()), "the debtor is deleted");
      break;
    }
    case Op::AddPrincipal: {
      const SimFile& f = file(m);
      // Type 08 keeps its principal as a deed with a save function of its own, which also serves
      // corrections; `nullopt` says that no earlier deed is being replaced.
      if (f.type == u"08"_s) {
        MeshkntDeed deed;
        deed.tikNum = tik;
        deed.kind = 1;
        deed.date = dateOf(day);
        deed.sum = typedMoney(typed(sum, style));
        deed.joinMonths = u"00"_s;
        SIM_EXPECT(SaveMeshkntDeed(deed, std::nullopt), "the deed is saved");
        break;
      }
      const NumberedRows& rows = rowsOf(f.type);
      const std::optional<QString> next = rows.nextNumber(tik);
      SIM_EXPECT(next && *next == pad(highestKey(f.principals.keys()) + 1, 2), "the principal number proposed");
      SIM_EXPECT(rows.add(principalColumns(f.type, tik, *next, code, sum, style, dateOf(day), method, months)), "the principal is added");
      break;
    }
    case Op::UpdatePrincipal: {
      const SimFile& f = file(m);
      if (f.type == u"08"_s) {
        const std::optional<Recordset> row = FindMeshknt(tik);
        SIM_EXPECT(row.has_value(), "the deed is found");
        // The window shows the deed as stored; the office corrects its sum.
        const SimPrincipal& p = f.principals.value(number);
        MeshkntDeed deed;
        deed.tikNum = tik;
        // The save writes the whole deed, so everything but the sum must be given again as it was.
        // A `deedKind` of 0 in the Model means a deed that `AddPrincipal` entered, which was saved
        // as kind 1.
        deed.kind = p.deedKind ? p.deedKind : 1;
        deed.number = p.deedNumber;
        deed.date = p.date;
        deed.sum = typedMoney(typed(sum, style));
        // For a deed entered by these steps the method in the Model is merely what was drawn,
        // while the deed was saved without it. It counts only when `deedKind` is set; the bank
        // table and the months below follow the same rule.
        deed.method = p.deedKind ? p.method : 0;
        deed.percent = p.percent;
        deed.bankTable = p.deedKind && p.method == 2 ? CodeOfListItem(bankTableItem()) : QString();
        deed.joinMonths = p.deedKind ? pad(p.months, 2) : u"00"_s;
        SIM_EXPECT(SaveMeshkntDeed(deed, HeldDeed(*row)), "the deed is saved");
        break;
      }
      const NumberedRows& rows = rowsOf(f.type);
      const std::optional<Recordset> row = rows.find(tik, number);
      SIM_EXPECT(row.has_value(), "the principal is found");
      // Only the sum is written; the date, kind and method stay as they were stored.
      rows.update(rows.held(*row), {{u"SCHOM"_s, typedMoney(typed(sum, style))}});
      break;
    }
    case Op::DeletePrincipal: {
      const SimFile& f = file(m);
      if (f.type == u"08"_s) {
        // The deed window keeps one deed; its sum cleared stands for none.
        const std::optional<Recordset> row = FindMeshknt(tik);
        SIM_EXPECT(row.has_value(), "the deed is found");
        Database::open(path).deleteRow(u"MESHKNT"_s, row->held().rowid, row->currentAsRead());
        break;
      }
      const NumberedRows& rows = rowsOf(f.type);
      const std::optional<Recordset> row = rows.find(tik, number);
      SIM_EXPECT(row.has_value(), "the principal is found");
      rows.removeShown(rows.held(*row));
      break;
    }
    case Op::AddAction: {
      const SimFile& f = file(m);
      ActionEntry e;
      e.code = actionCode(m);
      e.hiavNum = debtor;
      e.date = dateOf(day);
      e.scom = typedMoney(typed(sum, style));
      e.sipor = name;
      const std::optional<int> status = FileStatus(path, tik);
      // A closing sets the file's status to 1 and any other action hands back the status the file
      // has, 0 when it has none. The status read from the file goes along as the one the window
      // showed.
      e.status = kind == ActionKind::Closing ? 1 : status.value_or(0);
      e.statusAsShown = status;
      if (kind == ActionKind::Payment) {
        // The parts are typed in style 0 whatever the style of the sum, so `style` varies the
        // spelling of the main sum only.
        e.deposit = typedMoney(typed(deposit, 0));
        e.expenses = typedMoney(typed(expenses, 0));
        e.fee = typedMoney(typed(fee, 0));
      } else if (kind == ActionKind::Opening) {
        e.hozlpFee = typedMoney(typed(expenses, 0));
        e.attorneyFee = typedMoney(typed(fee, 0));
        e.tikHozlp = u"0000000000"_s;
        e.tikHozlpShown = u"0000000000"_s;
      }
      // The counterpart of the early break in `apply`: the program must refuse, and the file stays
      // as it was.
      if (kind == ActionKind::Opening && hasOpening(f)) {
        expectRefusal([&] { AddAction(path, tik, e); }, u"a second opening"_s);
        break;
      }
      // Asked twice over: the number offered before recording, and the number the action really
      // got, must both be one past the highest number in the file.
      SIM_EXPECT(NextActionNumber(path, tik) == pad(highestActionNumber(f) + 1, 5), "the action number proposed");
      SIM_EXPECT(AddAction(path, tik, e) == pad(highestActionNumber(f) + 1, 5), "the action's number");
      break;
    }
    case Op::UpdateAction: {
      const SimAction& a = file(m).actions.value(number);
      const Recordset row = actionRow(path, tik, number);
      SIM_EXPECT(row.recordCount() == 1, "the action is found");
      ActionEntry e;
      e.numInTik = number;
      // Code, debtor and date come from the Model, the text and attached file from the stored row.
      // What is sent thus equals what is stored, except for the sums being corrected.
      e.code = a.code;
      e.hiavNum = a.debtor;
      e.date = a.date;
      e.scom = typedMoney(typed(sum, style));
      e.sipor = row.text(u"SIPOR"_s);
      e.file = row.text(u"File"_s);
      const std::optional<int> status = FileStatus(path, tik);
      e.status = status.value_or(0);
      e.statusAsShown = status;
      e.asRead = ActionAsRead(row);
      if (a.kind == ActionKind::Payment) {
        // The window shows the parts the payment brought; the office corrects those.
        e.split = true;
        // A part the payment did not bring stays 0 whatever was drawn for it, just as `apply`
        // passes over parts that are 0. Sending the drawn sum would turn an ordinary correction
        // into one that must be refused.
        e.deposit = a.deposit != 0 ? typedMoney(typed(deposit, 0)) : 0;
        e.expenses = a.expenses != 0 ? typedMoney(typed(expenses, 0)) : 0;
        e.fee = a.fee != 0 ? typedMoney(typed(fee, 0)) : 0;
      } else if (a.kind == ActionKind::Opening) {
        e.hozlpFee = typedMoney(typed(expenses, 0));
        e.attorneyFee = typedMoney(typed(fee, 0));
        e.tikHozlp = u"0000000000"_s;
        e.tikHozlpShown = u"0000000000"_s;
      }
      // Here the office does type into the empty boxes: the three parts go in as drawn, over the
      // zeros set above, and the program has to refuse.
      if (typesAMissingPart(a, style, deposit, expenses, fee)) {
        e.deposit = typedMoney(typed(deposit, 0));
        e.expenses = typedMoney(typed(expenses, 0));
        e.fee = typedMoney(typed(fee, 0));
        expectRefusal([&] { UpdateAction(path, tik, e); }, u"a payment's part it did not bring"_s);
        break;
      }
      if (typesAFeeNotBrought(a, expenses, fee)) {
        expectRefusal([&] { UpdateAction(path, tik, e); }, u"an opening's fee it did not bring"_s);
        break;
      }
      SIM_EXPECT(UpdateAction(path, tik, e), "the action is updated");
      break;
    }
    case Op::DeleteAction: {
      const Recordset row = actionRow(path, tik, number);
      SIM_EXPECT(row.recordCount() == 1, "the action is found");
      SIM_EXPECT(DeleteAction(path, tik, number, file(m).actions.value(number).code, ActionAsRead(row)),
                 "the action is deleted");
      break;
    }
    case Op::DeleteFile: {
      const std::optional<TikRecord> r = ReadTik(path, tik);
      SIM_EXPECT(r.has_value(), "the file is found");
      DeleteTikAllData(tik, r->held);
      break;
    }
    case Op::DeleteClient: {
      const bool hasFiles =
          std::any_of(m.files.begin(), m.files.end(), [&](const SimFile& f) { return f.client == client; });
      const QString before = officeSnapshot();
      const PersonDelete d = DeletePerson(path, kLakohTable, client);
      // This refusal comes back as a result and not as an exception, so `expectRefusal` does not
      // fit, and the snapshots are compared here by hand.
      if (hasFiles) {
        SIM_EXPECT(d == PersonDelete::HasFiles, "a client with files is not deleted");
        SIM_EXPECT(officeSnapshot() == before, "a refused deletion leaves the office as it was");
      } else {
        SIM_EXPECT(d == PersonDelete::Deleted, "the client is deleted");
      }
      break;
    }
    case Op::ChangeType: {
      const SimFile& f = file(m);
      std::optional<TikRecord> r = ReadTik(path, tik);
      SIM_EXPECT(r.has_value(), "the file is found");
      const QString before = officeSnapshot();
      // The window changes a type only when no principals and no actions would be stranded. Both
      // guards together are held against the Model's answer, so a guard too strict fails as surely
      // as one too lax.
      const bool allowed = !FoundKranot(path, tik, f.type, type) && ActionsLeftByTypeChange(path, tik, f.type, type).isEmpty();
      SIM_EXPECT(allowed == typeChangeAllowed(f, type), "the type-change guards");
      if (!allowed) {
        // A refused change ends after the questions; this shows that merely asking them wrote
        // nothing.
        SIM_EXPECT(officeSnapshot() == before, "a refused type change leaves the office as it was");
        break;
      }
      r->Sog_Tik = type;
      SIM_EXPECT(UpdateTik(path, *r) == TikSave::Saved, "the file is updated");
      break;
    }
    case Op::MoveFile: {
      const MoveRun run = MoveFilesToLakoh(path, {MoveEntry{tik, true}}, client, false);
      SIM_EXPECT(run.moved == 1, "the file is moved");
      break;
    }
    case Op::MergeClients: {
      // The merge works on marked clients. All marks are cleared first, so that `number` is the
      // only one marked and exactly one client is merged away.
      SetAllLakohMarks(path, false);
      ToggleLakohMark(path, number);
      const MergeResult r = MergeLakohs(path, client, false, true);
      SIM_EXPECT(r.clientsDeleted == 1, "the merged client is deleted");
      break;
    }
    case Op::AddReminder: {
      DiaryEntry e;
      e.tikNum = tik;
      e.tar = dateOf(day);
      e.remTar = dateOf(day);
      e.memo = name;
      const int n = AddDiaryEntry(path, e);
      SIM_EXPECT(n == (m.reminders.isEmpty() ? 0 : m.reminders.lastKey()) + 1, "the reminder's number");
      break;
    }
    case Op::Repairs: {
      // The repairs of the system-repair form that find nothing to mend in an office that
      // worked only through the windows, and the repair of repeated actions, which takes out
      // what the model says repeats.
      SIM_EXPECT(nothingRenumbered(FixPeolot()), "no action number to rewrite");
      SIM_EXPECT(FixZociID() == 0, "no identity number to trim");
      SIM_EXPECT(FilesToClose() == 0, "no file with a closing action left open");
      SIM_EXPECT(SetCloseStatus() == 0, "no file to close");
      QuietProgress progress;
      const QList<RepeatedAction> found = FindDoublePeolot(progress);
      const QMap<QString, QStringList> repeats = repeatedActions(m);
      int rows = 0, actions = 0;
      for (auto it = repeats.begin(); it != repeats.end(); ++it)
        for (const QString& n : it.value()) {
          ++actions;
          // One row for the action and one for each row it brought: a repeated payment with a
          // deposit and a fee is one action but three rows. The search counts actions and the
          // deletion counts rows, hence the two sums.
          rows += 1 + int(m.files.find(it.key())->actions.value(n).broughtNumbers.size());
        }
      SIM_EXPECT(found.size() == actions, "the repeated actions found");
      SIM_EXPECT(DellDoublePeolot(found) == rows, "the rows of repeated actions deleted");
      break;
    }
    case Op::BackupRestored: {
      // A backup of the data folder, put back into another folder and opened there as the
      // program opens an office at its start: it holds what the model holds.
      QTemporaryDir place;
      // Copied out and back, so that both the backup and the restoring are tried. The temporary
      // folder vanishes at the end of the case.
      const QString backup = place.filePath(u"backup"_s), restored = place.filePath(u"restored"_s);
      CopyDataFolder(ctx().paths.DataRootPath, backup);
      CopyDataFolder(backup, restored);
      // Declared outside the block so that a difference is reported after the restored office's
      // context has ended.
      QString differs;
      {
        ScopedContext there;
        there->paths.SetDataPaths(restored + u'/');
        // The restored office gets a workstation folder and a local database of its own, apart
        // from those of the office under test. The folder must exist before the local tables are
        // built in it.
        there->paths.WorkstationFolder = place.filePath(u"ws"_s);
        there->paths.LocalMdbPath = place.filePath(u"ws/LOCAL.db"_s);
        there->login.WorkDate = workDate();
        QDir().mkpath(there->paths.WorkstationFolder);
        BuildLocalTables();
        SilentFixNotices notices;
        // Comes before the comparison because the program upgrades an office's databases when it
        // opens one; a restored copy must come through that without a complaint and still match.
        const QStringList problems = UpgradeOfficeDatabases(notices);
        SIM_EXPECT(problems.isEmpty(), "the restored office opens");
        Model next = m;
        differs = officeDiffers(next);
        // Closed before `place` is removed: on Windows a file that is still open keeps its folder
        // from being deleted.
        for (const QString& db : {there->paths.MainMdbPath, there->paths.KontMdbPath, there->paths.LocalMdbPath,
                                  there->paths.MadadMdbPath, there->paths.AdvBankMdbPath, there->paths.ArbBnkMdbPath})
          Database::close(db);
        Database::closeAll();
      }
      if (!differs.isEmpty()) RC_FAIL((u"the restored backup: "_s + differs).toStdString());
      break;
    }
    case Op::TakeLaptopCopy: {
      // Clears whatever an earlier copy left, so that the laptop holds the office as it is now and
      // nothing older.
      QDir(laptopRoot()).removeRecursively();
      CopyDataFolder(ctx().paths.DataRootPath, laptopRoot());
      break;
    }
    case Op::LaptopPayment: {
      // The action window on the laptop's own database.
      const SimFile& f = m.laptopFiles.find(tik).value();
      // The same entry as in the office, but made in the laptop's database and numbered from the
      // laptop's files. No code or debtor is drawn: it takes the first payment code and debtor
      // "00".
      ActionEntry e;
      e.code = codesOf(ActionKind::Payment, f.type).first();
      e.hiavNum = u"00"_s;
      e.date = dateOf(day);
      e.scom = typedMoney(typed(sum, style));
      e.sipor = name;
      e.deposit = typedMoney(typed(deposit, 0));
      const std::optional<int> status = FileStatus(laptopMain(), tik);
      e.status = status.value_or(0);
      e.statusAsShown = status;
      SIM_EXPECT(AddAction(laptopMain(), tik, e) == pad(highestActionNumber(f) + 1, 5), "the laptop's action number");
      // Each step on the laptop closes its database again, so that the folder can later be copied
      // over or removed.
      Database::close(laptopMain());
      break;
    }
    case Op::CopyBackFromLaptop: {
      // The program picks what to bring by the date alone; which actions should then have arrived
      // is reckoned in `apply` and compared. The database is closed before its folder is deleted.
      CopyPeolotFromDatabase(laptopMain(), path, dateOf(day));
      Database::close(laptopMain());
      QDir(laptopRoot()).removeRecursively();
      break;
    }
    case Op::AddCreditor: case Op::UpdateCreditor: case Op::DeleteCreditor: case Op::SetJudgment: case Op::PayInFull: performCreditorOrJudgment(*this, m); break;
    case Op::SnoozeReminder: {
      // In SQLite a `*` does not bring the rowid, so it is asked for by name; the deletion of a
      // reminder reads its row the same way.
      const Recordset row =
          Database::open(path).query(u"SELECT rowid AS rowid, * FROM DIARY WHERE NUM = ?"_s, {number.toInt()});
      SIM_EXPECT(row.recordCount() == 1, "the reminder is found");
      SnoozeReminder(path, HeldReminder(path, row), style * 4 + day % 4 + 1, snoozeClock());
      break;
    }
    case Op::DeleteReminder: {
      const Recordset row =
          Database::open(path).query(u"SELECT rowid AS rowid, * FROM DIARY WHERE NUM = ?"_s, {number.toInt()});
      SIM_EXPECT(row.recordCount() == 1, "the reminder is found");
      DeleteReminder(path, HeldReminder(path, row));
      break;
    }
  }
}

// The office object is not used: the steps reach its databases through `ctx()`. `m` stays
// untouched, and the change is made to the copy that `performAndCheck` takes.
void Operation::run(const Model& m, Office&) const {
  performAndCheck(m, [&] { perform(m); }, [&](Model& next) { apply(next); });
}

// Words for the report of a failed sequence. Dates and sums are shown as the step typed them, so
// that the sequence can be repeated by hand or written down as a kept one.
void Operation::show(std::ostream& os) const {
  const auto s = [](const QString& t) { return t.toStdString(); };
  switch (op) {
    case Op::OpenFile:
      os << "open file " << s(number) << " of type " << s(type) << " for "
         << (newClient ? "a new client " + s(name) : "client " + s(client));
      break;
    case Op::AddDebtor: os << "add debtor " << s(name) << " to file " << s(tik); break;
    case Op::UpdateDebtor: os << "rename debtor " << s(number) << " of file " << s(tik) << " to " << s(name); break;
    case Op::DeleteDebtor: os << "delete debtor " << s(number) << " of file " << s(tik); break;
    case Op::AddPrincipal:
      os << "add principal (kind " << s(code) << ", method " << method << ", every " << months << " months) "
         << s(typed(sum, style)) << " of " << s(dateOf(day).toString(Qt::ISODate)) << " to file " << s(tik);
      break;
    case Op::UpdatePrincipal:
      os << "correct principal " << s(number) << " of file " << s(tik) << " to " << s(typed(sum, style));
      break;
    case Op::DeletePrincipal: os << "delete principal " << s(number) << " of file " << s(tik); break;
    case Op::AddAction:
      os << "record " << kindName(kind) << " (code " << s(code) << ") " << s(typed(sum, style)) << " on "
         << s(dateOf(day).toString(Qt::ISODate)) << " in file " << s(tik) << ", debtor " << s(debtor);
      if (kind == ActionKind::Payment)
        os << ", split deposit " << s(typed(deposit, 0)) << " expenses " << s(typed(expenses, 0)) << " fee "
           << s(typed(fee, 0));
      if (kind == ActionKind::Opening)
        os << ", fees execution office " << s(typed(expenses, 0)) << " attorney " << s(typed(fee, 0));
      break;
    case Op::UpdateAction:
      os << "correct action " << s(number) << " of file " << s(tik) << " to " << s(typed(sum, style)) << " (parts "
         << s(typed(deposit, 0)) << ", " << s(typed(expenses, 0)) << ", " << s(typed(fee, 0)) << ")";
      break;
    case Op::DeleteAction: os << "delete action " << s(number) << " of file " << s(tik); break;
    case Op::DeleteFile: os << "delete file " << s(tik); break;
    case Op::DeleteClient: os << "delete client " << s(client); break;
    case Op::ChangeType: os << "change the type of file " << s(tik) << " to " << s(type); break;
    case Op::MoveFile: os << "move file " << s(tik) << " to client " << s(client); break;
    case Op::MergeClients: os << "merge client " << s(number) << " into client " << s(client); break;
    case Op::AddReminder: os << "add a reminder to file " << s(tik); break;
    case Op::DeleteReminder: os << "delete reminder " << s(number); break;
    case Op::SnoozeReminder:
      os << "snooze reminder " << s(number) << " by " << s(SnoozeCaption(style * 4 + day % 4 + 1)) << " at "
         << s(snoozeClock().toString(Qt::ISODate));
      break;
    case Op::Repairs: os << "run the repairs (action numbers, identity numbers, closed files, repeated actions)"; break;
    case Op::BackupRestored: os << "back up the office, restore it into another folder and open it there"; break;
    case Op::TakeLaptopCopy: os << "take a copy of the office database to a laptop"; break;
    case Op::LaptopPayment:
      os << "on the laptop, record a payment " << s(typed(sum, style)) << " on " << s(dateOf(day).toString(Qt::ISODate))
         << " in file " << s(tik) << ", deposit part " << s(typed(deposit, 0));
      break;
    case Op::AddCreditor: case Op::UpdateCreditor: case Op::DeleteCreditor: case Op::SetJudgment: case Op::PayInFull: showCreditorOrJudgment(*this, os); break;
    case Op::CopyBackFromLaptop:
      os << "copy the laptop's actions dated from " << s(dateOf(day).toString(Qt::ISODate)) << " back into the office";
      break;
  }
}

// Draws from a list, or gives the fallback when the list is empty (the step is then dropped
// by its precondition).
QString anyOf(const QStringList& list, const QString& fallback = u"000000"_s) {
  // In RapidCheck `inRange` widens with the size of the test case, and a small case would draw
  // from the head of the list only. Size 100 opens the whole range at once, so that every entry
  // has its chance from the start.
  if (list.isEmpty()) return fallback;
  return list.at(*rc::gen::resize(100, rc::gen::inRange<int>(0, int(list.size()))));
}

qint64 anySum(bool mayBeNegative) {
  // Thousandths of a shekel: ordinary sums, three decimals, zero and negative corrections.
  const int shape = *rc::gen::inRange(0, 10);
  // Stays 0 when the shape drawn is 9. Shapes 0 to 4 give whole shekels, 5 to 7 any thousandth
  // below 20,000 shekels, and 8 a sum ending in 5 thousandths, such as 12345 for 12.345, which
  // puts the rounding to the test.
  qint64 v = 0;
  if (shape < 5)
    v = qint64(*rc::gen::inRange(1, 5000)) * 1000;
  else if (shape < 8)
    v = *rc::gen::inRange<qint64>(1, 20000000);
  else if (shape == 8)
    v = 5 + 10 * qint64(*rc::gen::inRange(0, 100000));  // a half agora
  // Where negative sums are allowed, the sign is turned at a draw of 0 out of six values; a sum of
  // 0 stays 0.
  return (mayBeNegative && *rc::gen::inRange(0, 6) == 0) ? -v : v;
}


// --- Creditors, the judgment, and a file's whole debt paid ---------------------------------

QString nextCreditor(const SimFile& f) { return pad(highestKey(f.creditors.keys()) + 1, 2); }

// The latest day the file's principal or actions name: a payment of the whole debt on it
// leaves no debt that grows after it.
QDate lastDayOf(const SimFile& f, const QDate& from) {
  // Starts from the day asked, so the result is never earlier than that even in a file with
  // nothing in it.
  QDate last = from;
  for (const SimPrincipal& p : f.principals)
    if (p.date > last) last = p.date;
  for (const SimAction& a : f.actions)
    if (a.date > last) last = a.date;
  return last;
}

// The four digits a year typed in the judgment's year box is stored with: two digits take the
// century nearest the working year.
QString yearOf(const QString& typed) {
  // For a working year of 2025, "99" may mean 2099, 1999 or 2199; 1999 is 26 years off and the
  // nearest, so it is taken, while "12" stays 2012. Four digits are kept as typed. On a tie the
  // working year's own century wins, the comparison being strict.
  const int y = typed.toInt();
  if (typed.size() == 4) return typed;
  const int base = workDate().year() / 100 * 100;
  int best = base + y;
  for (int c : {base - 100 + y, base + 100 + y})
    if (std::abs(c - workDate().year()) < std::abs(best - workDate().year())) best = c;
  return QString::number(best);
}

// Whether every charge the file corrected down (a negative expense or fee) corrects charges of its
// kind recorded by then, each growing by court interest as the correction does: a correction
// with nothing of its kind before it stands as a debt of its own below zero, and the whole debt
// paid over it is not the figure this step checks.
bool correctionsCovered(const SimFile& f) {
  // Pointers into the file's own actions, good only because the file does not change while they
  // are used.
  QList<const SimAction*> byDate;
  for (const SimAction& a : f.actions) byDate << &a;
  std::stable_sort(byDate.begin(), byDate.end(), [](const SimAction* a, const SimAction* b) { return a->date < b->date; });
  // Expenses (with the execution office's fees) and attorney fees, as the payments pay them.
  qint64 open[2] = {0, 0};
  bool corrected[2] = {false, false};
  // The outer loop has no step of its own: the inner one moves `i` past all the actions of one
  // day, and so always forward.
  for (qsizetype i = 0; i < byDate.size();) {
    const QDate day = byDate[i]->date;
    // Corrections are summed for the whole day and set against the charges afterwards, so the
    // order within a day does not matter: -100.00 recorded before +100.00 on the same date is
    // covered.
    qint64 lowered[2] = {0, 0};
    for (; i < byDate.size() && byDate[i]->date == day; ++i) {
      const SimAction& a = *byDate[i];
      // Index 0 is expenses and 1 the attorney fee, as in `open`. An opening has no rank but adds
      // to both through its fees, and payments are left out: they lower nothing here.
      const int rank = a.kind == ActionKind::Expense ? 0 : a.kind == ActionKind::Fee ? 1 : -1;
      if (a.kind == ActionKind::Opening) {
        open[0] += a.hozlpFee;
        open[1] += a.attorneyFee;
      }
      if (rank < 0) continue;
      if (a.cents >= 0) open[rank] += a.cents;
      else {
        lowered[rank] -= a.cents;
        corrected[rank] = true;
      }
    }
    for (int r : {0, 1}) {
      // With an expense of 100.00 on 1 March and a correction of -150.00 on 5 March, 150.00 is
      // more than the 100.00 open, and the file is passed over. What a correction uses up is taken
      // off, so that a second one cannot lean on the same charge.
      if (lowered[r] > open[r]) return false;
      open[r] -= lowered[r];
    }
  }
  // An ordinary file's costs and attorney-fee principals grow by their own methods.
  if (tableOf(f.type) == u"KRANOT"_s)
    for (const SimPrincipal& p : f.principals)
      if ((corrected[0] && p.kind == u"02"_s) || (corrected[1] && p.kind == u"03"_s)) return false;
  return true;
}

void creditorOrJudgmentHolds(const Operation& o, const Model& m) {
  const SimFile& f = m.files.find(o.tik).value();
  switch (o.op) {
    // A creditor's number has two digits, hence the bound of 99.
    case Op::AddCreditor: RC_PRE(f.creditors.size() < 99); break;
    case Op::PayInFull: RC_PRE(correctionsCovered(f)); break;
    case Op::UpdateCreditor:
    case Op::DeleteCreditor: RC_PRE(f.creditors.contains(o.number)); break;
    default: break;
  }
}

void applyCreditorOrJudgment(const Operation& o, Model& m) {
  SimFile& f = m.files[o.tik];
  switch (o.op) {
    case Op::AddCreditor: f.creditors.insert(nextCreditor(f), o.name); break;
    case Op::UpdateCreditor: f.creditors[o.number] = o.name; break;
    case Op::DeleteCreditor: f.creditors.remove(o.number); break;
    case Op::SetJudgment:
      // The text before the first dash is read as a number, so "1234", "0001234", "1234-" and
      // "1234-06-2019" all give court file 1234. Month "1" is kept as "01", and the year goes
      // through `yearOf`.
      f.judgment = SimJudgment{dateOf(o.day), o.courtText.section(u'-', 0, 0).toLongLong(),
                               pad(o.month.toInt(), 2), yearOf(o.year)};
      break;
    default: break;  // a payment of the whole debt is taken out again: the model keeps the file as it was
  }
}

// A payment of the whole debt as the card shows it on a day, the working date set to that day:
// on a later working date the card's balance is 0.00. The office then deletes the payment, so
// that the file is left as it was.
void payWholeDebt(const Operation& o, const Model& m) {
  const QString path = ctx().paths.MainMdbPath;
  const SimFile& f = m.files.find(o.tik).value();
  // The payment must not come before any principal or action of the file: a charge dated after it
  // would leave a debt that the payment could not have covered.
  const QDate day = lastDayOf(f, dateOf(o.day));
  // The day on which the balance is read again. If the payment day is before the working date,
  // that date will do; otherwise the look is taken one to three months past the working date, by
  // the style.
  const QDate later = day < workDate() ? workDate() : workDate().addMonths(1 + o.style);
  const QDate working = ctx().login.WorkDate;
  // Puts the working date back even when a check below throws, for the date is shared by all that
  // runs after this step.
  const auto back = qScopeGuard([&] { ctx().login.WorkDate = working; });
  ctx().login.WorkDate = day;
  const double owed = ReadFileDebt(path, o.tik, f.type, true).YetraToday();
  // Nothing owed, or a balance in the debtor's favour, leaves nothing to pay, and the step ends
  // without a check.
  if (owed < 0.01) return;
  ActionEntry e;
  e.code = codesOf(ActionKind::Payment, f.type).first();
  e.hiavNum = u"00"_s;
  e.date = day;
  // Paid to the agora as the card shows it: a debt of 1234.567 is paid with 1234.57. What rounding
  // leaves is at most half an agora, which is why the balance is judged against 0.005.
  e.scom = typedMoney(QString::number(owed, 'f', 2));
  e.sipor = o.name;
  const std::optional<int> status = FileStatus(path, o.tik);
  e.status = status.value_or(0);
  e.statusAsShown = status;
  const QString number = AddAction(path, o.tik, e);
  ctx().login.WorkDate = later;
  const double left = ReadFileDebt(path, o.tik, f.type, true).YetraToday();
  // The working date returns before the payment is deleted, so that the deletion runs on the
  // office's normal day.
  ctx().login.WorkDate = working;
  const Recordset row = actionRow(path, o.tik, number);
  SIM_EXPECT(row.recordCount() == 1, "the payment is found");
  // The payment has to go: the Model records nothing for this step, and a row left behind would
  // show as a difference in `performAndCheck`.
  SIM_EXPECT(DeleteAction(path, o.tik, number, e.code, ActionAsRead(row)), "the payment is deleted");
  if (std::abs(left) >= 0.005)
    RC_FAIL(u"file %1 (type %2): %3 paid on %4, the whole debt the card showed, leaves %5 on %6"_s
                .arg(o.tik, f.type, QString::number(owed, 'f', 2), day.toString(Qt::ISODate),
                     QString::number(left, 'f', 2), later.toString(Qt::ISODate))
                .toStdString());
}

void performCreditorOrJudgment(const Operation& o, const Model& m) {
  const SimFile& f = m.files.find(o.tik).value();
  switch (o.op) {
    case Op::AddCreditor: {
      const std::optional<QString> next = NextPartyNumber(PartyKind::Zoci, o.tik);
      // Creditors are numbered from those in the file alone; no look is taken at the actions, as
      // there is for debtors.
      SIM_EXPECT(next && *next == nextCreditor(f), "the creditor number proposed");
      SIM_EXPECT(AddParty(PartyKind::Zoci, {{u"TIKNUM"_s, o.tik}, {u"NUMINTIK"_s, *next}, {u"LNAME"_s, lname(o.name)},
                                            {u"FNAME"_s, fname(o.name)}}),
                 "the creditor is added");
      break;
    }
    case Op::UpdateCreditor: {
      const std::optional<Recordset> row = FindParty(PartyKind::Zoci, o.tik, o.number);
      SIM_EXPECT(row.has_value(), "the creditor is found");
      UpdateParty(PartyKind::Zoci, row->held(), {{u"LNAME"_s, lname(o.name)}, {u"FNAME"_s, fname(o.name)}});
      break;
    }
    case Op::DeleteCreditor: {
      const std::optional<Recordset> row = FindParty(PartyKind::Zoci, o.tik, o.number);
      SIM_EXPECT(row.has_value(), "the creditor is found");
      SIM_EXPECT(DeleteParty(PartyKind::Zoci, o.tik, o.number, row->currentAsRead()), "the creditor is deleted");
      break;
    }
    case Op::SetJudgment: {
      // The judgment window: the court-file number with its month and year boxes, the date.
      const PskDinEntry entry{o.tik, {}, o.courtText, o.month, o.year, dateOf(o.day).toString(u"dd/MM/yyyy"_s),
                              1, false, {}, {}};
      const std::optional<Recordset> row = FindPskDin(o.tik);
      // Shows that the program and the Model agree on whether a judgment is there, which settles
      // whether the row is added or updated.
      SIM_EXPECT(row.has_value() == f.judgment.has_value(), "the window opens on the file's judgment");
      if (row)
        UpdatePskDin(row->held(), PskDinColumns(entry));
      else
        SIM_EXPECT(AddPskDin(PskDinColumns(entry)), "the judgment is added");
      break;
    }
    case Op::PayInFull: payWholeDebt(o, m); break;
    default: break;
  }
}

void showCreditorOrJudgment(const Operation& o, std::ostream& os) {
  const auto s = [](const QString& t) { return t.toStdString(); };
  switch (o.op) {
    case Op::AddCreditor: os << "add creditor " << s(o.name) << " to file " << s(o.tik); break;
    case Op::UpdateCreditor: os << "rename creditor " << s(o.number) << " of file " << s(o.tik) << " to " << s(o.name); break;
    case Op::DeleteCreditor: os << "delete creditor " << s(o.number) << " of file " << s(o.tik); break;
    case Op::SetJudgment:
      os << "enter the judgment of file " << s(o.tik) << ": given " << s(dateOf(o.day).toString(Qt::ISODate))
         << ", court file " << s(o.courtText) << " month " << s(o.month) << " year " << s(o.year);
      break;
    case Op::PayInFull:
      os << "pay the whole debt of file " << s(o.tik) << " as the card shows it on the file's last day from "
         << s(dateOf(o.day).toString(Qt::ISODate)) << ", then delete that payment";
      break;
    default: break;
  }
}

// A principal's revaluation method as the principal window offers it: court interest mostly,
// delayed wage, and compound interest every so many months (a bank's table needs tables the
// new office lacks).
void drawMethod(Operation& o) {
  o.method = anyOf({u"0"_s, u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s}).toInt();
  // From method 2 up a number of months from 1 to 12 is drawn, the upper bound of `inRange` being
  // left out; the others take 0.
  o.months = o.method >= 2 ? *rc::gen::inRange(1, 13) : 0;
}

void drawCreditorOrJudgment(Operation& o, const Model& m) {
  // Null when the step's file does not exist. The lists drawn from are then empty, the fallback
  // number is given, and the precondition drops the step.
  const SimFile* f = m.files.contains(o.tik) ? &m.files.find(o.tik).value() : nullptr;
  switch (o.op) {
    case Op::UpdateCreditor:
    case Op::DeleteCreditor: o.number = anyOf(f ? f->creditors.keys() : QStringList(), u"01"_s); break;
    case Op::SetJudgment: {
      // A court-file number plain, padded, with the dash an older edition kept, or written
      // whole with its month and year; years of two digits and of four.
      const QString n = anyOf({u"7"_s, u"1234"_s, u"56789"_s});
      o.month = anyOf({u"1"_s, u"06"_s, u"12"_s});
      o.year = anyOf({u"12"_s, u"09"_s, u"99"_s, u"2019"_s, u"25"_s});
      const int how = *rc::gen::inRange(0, 4);
      // Four ways of writing one number, all of which the Model must read alike: for 1234 with
      // month 06 and year 2019 they are "1234", "0001234", "1234-" and "1234-06-2019".
      o.courtText = how == 0   ? n
                    : how == 1 ? n.rightJustified(7, u'0')
                    : how == 2 ? n + u'-'
                               : n + u'-' + o.month + u'-' + o.year;
      break;
    }
    default: break;
  }
}

}  // namespace

rc::Gen<StepPtr> anyStep(const Model& m) {
  // The Model is captured by value because the generator runs after this function has returned.
  return rc::gen::exec([m]() -> StepPtr {
    // Drawn at size 100 so that the share of these steps is the same in small cases as in large.
    // Each line is reached only when those before it passed: one step in eight goes to the
    // Execution Office, then one in sixteen of the rest to the bank.
    if (*rc::gen::resize(100, rc::gen::inRange(0, 8)) == 0) return *anyExecutionOfficeStep(m);
    if (*rc::gen::resize(100, rc::gen::inRange(0, 16)) == 0) return *anyBankStep(m);
    if (*rc::gen::resize(100, rc::gen::inRange(0, 14)) == 0) return *anyRepairStep(m);
    if (*rc::gen::resize(100, rc::gen::inRange(0, 20)) == 0) return *anyImportStep(m);
    auto o = std::make_shared<Operation>();
    const QStringList files = m.files.keys();
    const QStringList clients = m.clients.keys();
    // Files are opened more often while there are few.
    const int draw = *rc::gen::inRange(0, files.size() < 3 ? 6 : 40);
    static const Op ops[] = {Op::AddDebtor,      Op::AddDebtor,      Op::UpdateDebtor, Op::DeleteDebtor,
                             Op::AddCreditor, Op::AddCreditor, Op::UpdateCreditor, Op::DeleteCreditor, Op::SetJudgment, Op::SetJudgment, Op::PayInFull, Op::PayInFull,
                             Op::AddPrincipal,   Op::AddPrincipal,   Op::AddPrincipal, Op::UpdatePrincipal,
                             Op::DeletePrincipal, Op::AddAction,     Op::AddAction,    Op::AddAction,
                             Op::AddAction,      Op::AddAction,      Op::AddAction,    Op::UpdateAction,
                             Op::UpdateAction,   Op::DeleteAction,   Op::DeleteFile,   Op::DeleteClient,
                             Op::ChangeType,     Op::ChangeType,     Op::MoveFile,     Op::MergeClients,
                             Op::AddReminder,    Op::DeleteReminder, Op::OpenFile,     Op::OpenFile,
                             Op::AddAction,      Op::AddAction,      Op::AddPrincipal, Op::AddDebtor,
                             Op::Repairs,        Op::BackupRestored, Op::TakeLaptopCopy, Op::LaptopPayment,
                             Op::LaptopPayment,  Op::CopyBackFromLaptop, Op::SnoozeReminder};
    o->op = draw < 6 ? Op::OpenFile : ops[(draw - 6) % std::size(ops)];
    // An empty office gives "000000", and the precondition drops a step that needs a file. Steps
    // that choose a file for themselves replace this value below.
    o->tik = anyOf(files);
    o->name = anyOf(kNames);
    // The negative values pick the six month and year ends of `dateOf`, which would otherwise come
    // up seldom among 1550 days.
    o->day = *rc::gen::inRange(-6, 1550);
    o->style = *rc::gen::inRange(0, 3);
    const SimFile* f = m.files.contains(o->tik) ? &m.files.find(o->tik).value() : nullptr;
    switch (o->op) {
      case Op::OpenFile: {
        const int how = *rc::gen::inRange(0, 3);
        // Freed numbers count too: with 000004 held and 000006 freed the fresh number is 000007,
        // so that a freed number comes back by choice only, when `how` is 1.
        const int fresh = std::max(highestKey(files), highestKey(m.freedFileNumbers)) + 1;
        QString n = pad(fresh, 6);
        if (how == 1 && !m.freedFileNumbers.isEmpty()) n = anyOf(m.freedFileNumbers);
        o->tik = n;
        // As typed: padded, or the digits alone.
        o->number = how == 2 ? QString::number(n.toInt()) : n;
        o->type = anyOf(kTypes);
        // An office without clients must enter one; otherwise a draw of 0 out of three values
        // does.
        o->newClient = clients.isEmpty() || *rc::gen::inRange(0, 3) == 0;
        o->client = anyOf(clients);
        break;
      }
      case Op::UpdateDebtor:
      case Op::DeleteDebtor: o->number = anyOf(f ? f->debtors.keys() : QStringList(), u"01"_s); break;
      case Op::AddPrincipal:
        // The ten thousandths added are one agora, so that a principal is never 0 even when the
        // sum drawn is.
        o->sum = std::abs(anySum(false)) + 10;
        o->code = anyOf({u"01"_s, u"01"_s, u"01"_s, u"02"_s, u"03"_s});
        drawMethod(*o);
        break;
      case Op::UpdatePrincipal:
        o->sum = std::abs(anySum(false)) + 10;
        o->number = anyOf(f ? f->principals.keys() : QStringList(), u"01"_s);
        break;
      case Op::DeletePrincipal: o->number = anyOf(f ? f->principals.keys() : QStringList(), u"01"_s); break;
      case Op::AddAction: {
        static const ActionKind kinds[] = {ActionKind::Payment, ActionKind::Payment, ActionKind::Expense,
                                           ActionKind::Fee,     ActionKind::Opening, ActionKind::Closing,
                                           ActionKind::FromClient, ActionKind::ToClient};
        o->kind = kinds[*rc::gen::inRange(0, int(std::size(kinds)))];
        // Without a file the codes of type 01 are drawn; the step is dropped by its precondition
        // anyway.
        o->code = anyOf(codesOf(o->kind, f ? f->type : u"01"_s));
        // Openings and closings take no negative sum, and a closing is then set to 0.
        o->sum = anySum(o->kind != ActionKind::Opening && o->kind != ActionKind::Closing);
        if (o->kind == ActionKind::Closing) o->sum = 0;
        if (f && !f->debtors.isEmpty() && *rc::gen::inRange(0, 2) == 0) o->debtor = anyOf(f->debtors.keys());
        if (o->kind == ActionKind::Payment && *rc::gen::inRange(0, 2) == 0) {
          // A split: the parts as the office divides the payment, or not quite.
          o->deposit = *rc::gen::inRange<qint64>(0, 3) * (o->sum / 3);
          o->expenses = (o->sum - o->deposit) / 2;
          o->fee = o->sum - o->deposit - o->expenses + (*rc::gen::inRange(0, 5) == 0 ? 1000 : 0);
        }
        if (o->kind == ActionKind::Opening) {
          o->expenses = anySum(false);
          o->fee = anySum(false);
        }
        break;
      }
      case Op::UpdateAction: {
        o->number = anyOf(f ? f->actions.keys() : QStringList(), u"00001"_s);
        o->sum = anySum(true);
        o->deposit = anySum(false);
        // Now and then 0, which deletes the expenses part of a payment that had one.
        o->expenses = *rc::gen::inRange(0, 4) == 0 ? 0 : anySum(false);
        o->fee = anySum(false);
        break;
      }
      case Op::DeleteAction: o->number = anyOf(f ? f->actions.keys() : QStringList(), u"00001"_s); break;
      case Op::DeleteClient: o->client = anyOf(clients); break;
      case Op::LaptopPayment:
        o->tik = anyOf(m.laptopFiles.keys());
        o->sum = std::abs(anySum(false)) + 10;
        // The deposit is either nothing or the whole payment, so that both a payment alone and one
        // with a brought row are recorded on the laptop.
        o->deposit = *rc::gen::inRange(0, 2) == 0 ? 0 : o->sum;
        break;
      case Op::CopyBackFromLaptop: o->day = *rc::gen::inRange(0, 3) == 0 ? *rc::gen::inRange(0, 1550) : 0; break;
      case Op::ChangeType: o->type = anyOf(kTypes); break;
      case Op::MoveFile: o->client = anyOf(clients); break;
      case Op::MergeClients:
        // The two may come out the same client; the precondition drops such a merge.
        o->client = anyOf(clients);
        o->number = anyOf(clients);
        break;
      case Op::SnoozeReminder:
        o->day = *rc::gen::inRange(0, 4);
        o->style = o->day == 3 ? *rc::gen::inRange(0, 2) : *rc::gen::inRange(0, 3);  // choices 1 to 11
        [[fallthrough]];
      case Op::AddCreditor: case Op::UpdateCreditor: case Op::DeleteCreditor: case Op::SetJudgment: case Op::PayInFull: drawCreditorOrJudgment(*o, m); break;
      case Op::DeleteReminder: o->number = QString::number(m.reminders.isEmpty() ? 1 : *rc::gen::elementOf(std::vector<int>(m.reminders.keyBegin(), m.reminders.keyEnd()))); break;
      default: break;
    }
    return o;
  });
}

namespace {
// The bare step that the functions below fill in. Day 400 is 2022-02-05. What they leave alone
// keeps its default: style 0, debtor "00" and no code, for which an action takes the first code of
// its kind.
std::shared_ptr<Operation> made(Op op, const QString& tik) {
  auto o = std::make_shared<Operation>();
  o->op = op;
  o->tik = tik;
  o->day = 400;
  return o;
}
}  // namespace

// An empty `client` means that a new one is entered under `name`; otherwise `name` is not used to
// open the file. The number may be given as typed: "1" makes file 000001.
StepPtr openFile(const QString& number, const QString& type, const QString& client, const QString& name) {
  auto o = made(Op::OpenFile, digitsText(number, 6));
  o->number = number;
  o->type = type;
  o->newClient = client.isEmpty();
  o->client = client;
  o->name = name;
  return o;
}
StepPtr addDebtor(const QString& tik, const QString& name) {
  auto o = made(Op::AddDebtor, tik);
  o->name = name;
  return o;
}
StepPtr deleteDebtor(const QString& tik, const QString& number) {
  auto o = made(Op::DeleteDebtor, tik);
  o->number = number;
  return o;
}
StepPtr addPrincipal(const QString& tik, qint64 thousandths, const QString& kind) {
  auto o = made(Op::AddPrincipal, tik);
  o->sum = thousandths;
  o->code = kind;
  return o;
}
// The parts are thousandths as the sum is, and nothing here makes them add up to it. A part of 0
// brings no row.
StepPtr addPayment(const QString& tik, qint64 thousandths, qint64 deposit, qint64 expenses, qint64 fee,
                   const QString& debtor) {
  auto o = made(Op::AddAction, tik);
  o->kind = ActionKind::Payment;
  o->sum = thousandths;
  o->deposit = deposit;
  o->expenses = expenses;
  o->fee = fee;
  o->debtor = debtor;
  return o;
}
// The attorney's fee goes into `fee` and the execution office's into `expenses`, the places where
// `apply` and `perform` look for them in an opening. The sum stays 0.
StepPtr addOpening(const QString& tik, qint64 attorneyFee, qint64 hozlpFee) {
  auto o = made(Op::AddAction, tik);
  o->kind = ActionKind::Opening;
  o->fee = attorneyFee;
  o->expenses = hozlpFee;
  return o;
}
StepPtr addExpense(const QString& tik, qint64 thousandths, const QString& debtor) {
  auto o = made(Op::AddAction, tik);
  o->kind = ActionKind::Expense;
  o->sum = thousandths;
  o->debtor = debtor;
  return o;
}
// For an opening, `expenses` is the execution office's fee and `fee` the attorney's. The style
// stays 0, so for a payment the sums given for parts it did not bring are passed over, not
// refused.
StepPtr updateAction(const QString& tik, const QString& number, qint64 thousandths, qint64 deposit, qint64 expenses,
                     qint64 fee) {
  auto o = made(Op::UpdateAction, tik);
  o->number = number;
  o->sum = thousandths;
  o->deposit = deposit;
  o->expenses = expenses;
  o->fee = fee;
  return o;
}
// Style 2 is what makes this a refusal: the deposit is typed although the payment has none. If the
// payment did bring a deposit, this is an ordinary correction.
StepPtr correctWithAPartNotBrought(const QString& tik, const QString& number, qint64 thousandths, qint64 deposit) {
  auto o = made(Op::UpdateAction, tik);
  o->number = number;
  o->sum = thousandths;
  o->deposit = deposit;
  o->style = 2;
  return o;
}
StepPtr deleteAction(const QString& tik, const QString& number) {
  auto o = made(Op::DeleteAction, tik);
  o->number = number;
  return o;
}
StepPtr deleteFile(const QString& tik) { return made(Op::DeleteFile, tik); }
StepPtr changeType(const QString& tik, const QString& type) {
  auto o = made(Op::ChangeType, tik);
  o->type = type;
  return o;
}
StepPtr runRepairs() { return made(Op::Repairs, {}); }
StepPtr takeLaptopCopy() { return made(Op::TakeLaptopCopy, {}); }
StepPtr laptopPayment(const QString& tik, qint64 thousandths) {
  auto o = made(Op::LaptopPayment, tik);
  o->sum = thousandths;
  return o;
}
// Day 0 is 2021-01-01, the earliest date `dateOf` gives, so no laptop payment is left out for its
// date.
StepPtr copyBackFromLaptop() {
  auto o = made(Op::CopyBackFromLaptop, {});
  o->day = 0;
  return o;
}
StepPtr addCreditor(const QString& tik, const QString& name) {
  auto o = made(Op::AddCreditor, tik);
  o->name = name;
  return o;
}
StepPtr deleteCreditor(const QString& tik, const QString& number) {
  auto o = made(Op::DeleteCreditor, tik);
  o->number = number;
  return o;
}
StepPtr addPrincipalByMethod(const QString& tik, qint64 thousandths, const QString& kind, int method, int months,
                             const QDate& date) {
  auto o = made(Op::AddPrincipal, tik);
  o->sum = thousandths;
  o->code = kind;
  o->method = method;
  o->months = months;
  // The date is turned into the index that `dateOf` turns back, which holds from 2021-01-01 to
  // 2025-03-30. A later date wraps round to 2021, and an earlier one gives a negative index and so
  // a month end: 2020-12-31 is -1 and comes back as 2022-02-28.
  o->day = int(QDate(2021, 1, 1).daysTo(date));
  return o;
}
StepPtr setJudgment(const QString& tik, const QString& courtText, const QString& month, const QString& year,
                    const QDate& date) {
  auto o = made(Op::SetJudgment, tik);
  o->courtText = courtText;
  o->month = month;
  o->year = year;
  // Within the same range of dates as in `addPrincipalByMethod`.
  o->day = int(QDate(2021, 1, 1).daysTo(date));
  return o;
}
// `from` is the earliest day for the payment; a later principal or action moves it on, as
// `lastDayOf` reckons.
StepPtr payInFull(const QString& tik, const QDate& from) {
  auto o = made(Op::PayInFull, tik);
  o->day = int(QDate(2021, 1, 1).daysTo(from));
  return o;
}
// The first argument disappears and the second stays. In the step the one that goes is `number`
// and the one that stays `client`.
StepPtr mergeClients(const QString& merged, const QString& into) {
  auto o = made(Op::MergeClients, {});
  o->number = merged;
  o->client = into;
  return o;
}
StepPtr addReminder(const QString& tik) {
  auto o = made(Op::AddReminder, tik);
  o->name = u"לבדוק תיק"_s;
  return o;
}

// Plays a kept sequence on an empty office and an empty Model. The flag lifts the laptop
// restriction for its steps, and the guard takes it back even when a step throws, so that drawn
// sequences run later are still held to it.
void runKept(const Sequence& steps) {
  keptSequence = true;
  const auto after = qScopeGuard([] { keptSequence = false; });
  Office office;
  Model model;
  for (const StepPtr& step : steps) {
    std::ostringstream shown;
    // The text is thrown away, but writing it runs each step's `show`, which is otherwise needed
    // only once something fails.
    step->show(shown);
    step->checkPreconditions(model);
    // `run` compares the databases with a changed copy and leaves `model` as it was; only the
    // `apply` after it moves the Model on. With the two exchanged, the step would be made twice in
    // the comparison.
    step->run(model, office);
    step->apply(model);
  }
}

// The check common to the steps: do the work, make the same change to a copy of the Model,
// compare. Refusals that a step expects are caught inside it, so a GviaError arriving here is the
// program refusing something it should have done.
void performAndCheck(const Model& m, const std::function<void()>& perform, const std::function<void(Model&)>& apply) {
  try {
    perform();
  } catch (const GviaError& e) {
    RC_FAIL((u"the program refused: "_s + e.description()).toStdString());
  }
  Model next = m;
  apply(next);
  ++runCounts().steps;
  QString differs = officeDiffers(next);
  // The touched files are looked at only when the first comparison found nothing, so that the
  // report gives the first difference and not a later one that may follow from it.
  if (differs.isEmpty()) differs = touchedFilesDiffer(m, next);
  if (!differs.isEmpty()) RC_FAIL(differs.toStdString());
}

}  // namespace gvia::sim
