// The repair boxes that rewrite rows the office typed, each run as the system-repair form runs
// it (its look-up, then the repair over what the look-up found) with the model predicting what it
// must change; a mortgage file's deed details as its window saves them; and, for every file a
// step changed, the figures printed over it: the account statement's page, the general files
// report's row and the judgment files report's rows.

#include "RepairOperations.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "core/data/Database.h"
#include "core/data/SchemaHelpers.h"
#include "core/errors/GviaError.h"
#include "core/input/NumberText.h"
#include "core/results/Rounding.h"
#include "core/results/SettingsLoaders.h"
#include "filecard/AccountStatement.h"
#include "filecard/CardLists.h"
#include "filecard/FileAccount.h"
#include "finance/Kranot.h"
#include "finance/Meshknt.h"
#include "parties/PartyRecords.h"
#include "reference/RateTables.h"
#include "reports/internal/GeneralFilesReport.h"
#include "reports/internal/JudgmentFilesReport.h"
#include "revaluation/FileDebt.h"
#include "revaluation/RevaluationCore.h"
#include "revaluation/SherokhCalculator.h"
#include "schema/builders/PrincipalTables.h"
#include "schema/repair/Repairs.h"

namespace gvia::sim {

using namespace Qt::StringLiterals;

namespace {

QString pad(int n, int width) { return QString::number(n).rightJustified(width, u'0'); }
bool bankType(const QString& type) { return type == u"77"_s; }
bool hebrew(const QString& text) {
  static const QRegularExpression letter(u"[\u05D0-\u05EA]"_s);
  return text.contains(letter);
}

#define REPAIR_EXPECT(cond, text)                                            \
  do {                                                                       \
    if (!(cond)) RC_FAIL((u"" text ""_s + u" (" #cond ")"_s).toStdString()); \
  } while (false)

// A whole database as text, to tell that a step wrote nothing there.
QString databaseText(const QString& path) {
  const Database db = Database::open(path);
  QString all;
  for (const QVariantList& t :
       db.query(u"SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name"_s).rows()) {
    all += t.first().toString() + u'\n';
    for (const QVariantList& r : db.query(u"SELECT * FROM \"%1\" ORDER BY rowid"_s.arg(t.first().toString())).rows()) {
      QStringList cells;
      for (const QVariant& v : r) cells << (v.isNull() ? u"<null>"_s : v.toString());
      all += cells.join(u'|') + u'\n';
    }
  }
  return all;
}

struct QuietProgress : RepairProgress {};

// The rows box (16) deletes in a file never opened at the Execution Office: its actions 034, 083
// and 086, and the execution-office fee an opening of an ordinary list brought (083). Numbers.
QStringList noHozlpRows(const SimFile& f) {
  static const QStringList codes{u"034"_s, u"083"_s, u"086"_s};
  QStringList rows;
  // A file transferred from the Execution Office, or given its execution office for a request
  // to open, has a number there.
  if (!f.tikHozlp.isEmpty() || f.bank.officeGiven) return rows;
  for (auto it = f.actions.begin(); it != f.actions.end(); ++it) {
    if (codes.contains(it->code)) rows << it.key();
    if (it->kind == ActionKind::Opening && !bankType(f.type) && !it->hozlpFeeRow().isEmpty())
      rows << it->hozlpFeeRow();
  }
  return rows;
}

// The date box (7) gives a file: that of its opening action 021, if it has one.
QDate openingDate(const SimFile& f) {
  QDate date;
  int highest = -1;
  for (auto it = f.actions.begin(); it != f.actions.end(); ++it)
    if (it->code == u"021"_s && it.key().toInt() > highest) {
      highest = it.key().toInt();
      date = it->date;
    }
  return date;
}

QMap<QString, QDate> receiptDates() {
  QMap<QString, QDate> dates;
  for (const QVariantList& r : Database::open(ctx().paths.MainMdbPath).query(u"SELECT TikNum, TARKAB FROM TIKIM"_s).rows())
    dates.insert(r.at(0).toString(), dateFromStorage(r.at(1)));
  return dates;
}

// Every step here: the look-up and the checks its window makes, the engine call, then the model
// moved on and the whole office checked against it.
class RepairStep : public Step {
 public:
  void run(const Model& m, Office&) const override {
    performAndCheck(m, [&] { perform(m); }, [&](Model& next) { apply(next); });
  }
  void apply(Model&) const override {}

 protected:
  virtual void perform(const Model& m) const = 0;
};

// Box (7): the receipt date of every file takes the date of its opening action 021; a file
// without one keeps its date. While a laptop copy is out too: the copy back still knows a file
// dated from an opening the laptop holds (laptopKnowsFile).
class ReceiptDates : public RepairStep {
 public:
  void checkPreconditions(const Model&) const override {}
  void apply(Model& m) const override {
    for (SimFile& f : m.files)
      if (const QDate opened = openingDate(f); opened.isValid()) f.received = opened;
  }
  void perform(const Model& m) const override {
    const QMap<QString, QDate> before = receiptDates();
    int toChange = 0;
    for (auto it = m.files.begin(); it != m.files.end(); ++it) {
      const QDate opened = openingDate(*it);
      if (opened.isValid() && before.value(it.key()) != opened) ++toChange;
    }
    REPAIR_EXPECT(ReceiptDatesToChange() == toChange, "the receipt dates the look-up counts");
    REPAIR_EXPECT(SetOpenen_21_To_TarKab() == toChange, "the receipt dates changed");
    REPAIR_EXPECT(ReceiptDatesToChange() == 0, "a second run finds nothing");
    const QMap<QString, QDate> after = receiptDates();
    for (auto it = m.files.begin(); it != m.files.end(); ++it) {
      const QDate opened = openingDate(*it);
      const QDate expected = opened.isValid() ? opened : before.value(it.key());
      if (after.value(it.key()) != expected)
        RC_FAIL(u"file %1: received on %2, the model's %3"_s
                    .arg(it.key(), after.value(it.key()).toString(Qt::ISODate), expected.toString(Qt::ISODate))
                    .toStdString());
    }
  }
  void show(std::ostream& os) const override {
    os << "run repair box (7): each file's receipt date from its opening action 021";
  }
};

// Box (16): actions 034, 083 and 086 deleted in the files never opened at the Execution Office,
// after the office is told how many and their sum.
class NoHozlpDeletion : public RepairStep {
 public:
  void checkPreconditions(const Model& m) const override { RC_PRE(!m.laptop); }
  void apply(Model& m) const override {
    for (SimFile& f : m.files) {
      const QStringList rows = noHozlpRows(f);
      for (const QString& n : rows) f.actions.remove(n);
      for (SimAction& a : f.actions)
        if (a.kind == ActionKind::Opening && !a.hozlpFeeRow().isEmpty() && rows.contains(a.hozlpFeeRow())) {
          a.broughtNumbers.removeFirst();
          a.hozlpFee = 0;
          a.withoutHozlpFee = true;
        }
    }
  }
  void perform(const Model& m) const override {
    int rows = 0, files = 0;
    qint64 cents = 0;
    for (const SimFile& f : m.files) {
      const QStringList these = noHozlpRows(f);
      rows += int(these.size());
      files += these.isEmpty() ? 0 : 1;
      for (auto it = f.actions.begin(); it != f.actions.end(); ++it) {
        if (these.contains(it.key())) cents += it->cents;
        if (it->kind == ActionKind::Opening && !it->hozlpFeeRow().isEmpty() && these.contains(it->hozlpFeeRow()))
          cents += it->hozlpFee;
      }
    }
    const NoHozlpActions found = FindPeolot_34_83_86_WhenNoHozlp();
    REPAIR_EXPECT(found.rowids.size() == rows, "the actions the look-up finds");
    REPAIR_EXPECT(found.files == files, "the files the look-up names");
    REPAIR_EXPECT(std::abs(found.sum - double(cents) / 100.0) < 0.005, "the sum the office is told");
    QuietProgress progress;
    REPAIR_EXPECT(DelPeolot_34_83_86_WhenNoHozlp(found, progress) == rows, "the actions deleted");
  }
  void show(std::ostream& os) const override {
    os << "run repair box (16): delete actions 034, 083, 086 of files never opened at the Execution Office";
  }
};

// Box (9): the opening fee an older edition kept on the opening action moves to an action 028,
// in the files the DOS conversion recorded. The conversion moves them itself, and the office's
// own openings keep the sum to pay: the box finds nothing and changes nothing.
class OpeningFeeMove : public RepairStep {
 public:
  void checkPreconditions(const Model& m) const override { RC_PRE(!m.laptop); }
  void perform(const Model&) const override {
    const QString before = officeSnapshot();
    const OpeningFeePlan plan = PlanPeola28FromHamara();
    REPAIR_EXPECT(plan.files.isEmpty() && plan.openings == 0, "no opening fee left to move");
    QuietProgress progress;
    REPAIR_EXPECT(AddPeola28FromHamara(plan.files, progress) == 0, "no action 028 added");
    REPAIR_EXPECT(officeSnapshot() == before, "the box changes nothing");
  }
  void show(std::ostream& os) const override {
    os << "run repair box (9): move the opening fees of converted files to actions 028";
  }
};

// Box (12): the proceedings the DOS conversion brought take their number with its last character
// first. The Execution Office's mail brings proceedings of its own numbering, never touched;
// an office with none from the conversion is told so in Hebrew and nothing changes.
class ProceedingSwitch : public RepairStep {
 public:
  void checkPreconditions(const Model& m) const override { RC_PRE(!m.laptop); }
  void perform(const Model&) const override {
    const QString kont = ctx().paths.KontMdbPath;
    const bool recorded = TableExists(kont, u"HAMARA_ALICH"_s);
    const QString before = databaseText(kont);
    QuietProgress progress;
    const AlichSwitch done = SwitchAlichNum(progress);
    if (recorded) return;  // proceedings of a conversion: what they become is the conversion's model
    REPAIR_EXPECT(hebrew(done.refused), "an office without converted proceedings is told so");
    REPAIR_EXPECT(done.switched == 0 && done.detailRows == 0 && done.notices == 0, "nothing switched");
    REPAIR_EXPECT(databaseText(kont) == before, "the communication database is as it was");
  }
  void show(std::ostream& os) const override {
    os << "run repair box (12): switch the numbers of converted proceedings";
  }
};

// The deed window of a mortgage file: the deed's kind, number, date and sum, and its method
// with the months (methods 2 to 4), the bank table (method 2) and the annual percent (3 and 4).
// The window refuses a deed without a kind and a method of months without them.
class SetDeed : public RepairStep {
 public:
  QString tik, number;
  int kind = 1, method = 0, months = 3, day = 0;
  qint64 sum = 0;
  double percent = 0;

  QDate date() const { return QDate(2021, 1, 1).addDays(day); }
  bool refused() const { return !JoinMonthsRefusal(method, pad(months, 2)).isEmpty(); }

  void checkPreconditions(const Model& m) const override {
    RC_PRE((m.files.contains(tik) && m.files.find(tik)->type == u"08"_s));
  }
  void apply(Model& m) const override {
    if (refused()) return;
    SimPrincipal p{u"01"_s, typedCents(sum), date(), method};
    p.deedKind = kind;
    p.deedNumber = number.left(10);
    p.months = months;
    p.percent = percent;
    m.files[tik].principals.insert(u"01"_s, p);
  }
  void perform(const Model& m) const override {
    const QString monthsText = pad(months, 2);
    if (refused()) {
      const QString before = officeSnapshot();
      REPAIR_EXPECT(hebrew(JoinMonthsRefusal(method, monthsText)), "the window says why in Hebrew");
      REPAIR_EXPECT(officeSnapshot() == before, "nothing is saved");
      return;
    }
    REPAIR_EXPECT(BankTableRefusal(method, method == 2 ? bankTableItem() : QString()).isEmpty(), "the table chosen");
    const std::optional<Recordset> row = FindMeshknt(tik);
    REPAIR_EXPECT(row.has_value() == m.files.find(tik)->principals.contains(u"01"_s),
                  "the window opens on the file's deed");
    MeshkntDeed deed;
    deed.tikNum = tik;
    deed.kind = kind;
    deed.number = number;
    deed.date = date();
    deed.sum = typedMoney(moneyText(sum, 0));
    deed.method = method;
    deed.percent = typedValue(QString::number(percent, 'f', 2));
    deed.joinMonths = monthsText;
    deed.bankTable = method == 2 ? CodeOfListItem(bankTableItem()) : QString();
    REPAIR_EXPECT(SaveMeshkntDeed(deed, row ? std::optional<HeldRow>(HeldDeed(*row)) : std::nullopt),
                  "the deed is saved");
  }
  void show(std::ostream& os) const override {
    os << "enter the deed of file " << tik.toStdString() << ": kind " << kind << ", number \""
       << number.toStdString() << "\", of " << date().toString(Qt::ISODate).toStdString() << ", sum "
       << moneyText(sum, 0).toStdString() << ", method " << method << " every " << months << " months at "
       << percent << "%";
  }
};

// --- The figures printed over a file ---------------------------------------------------------

// What the model holds of a file, to tell the files a step changed.
QString fingerprint(const SimFile& f) {
  QStringList parts{f.type, f.client, f.tikHozlp, f.bank.officeGiven ? u"office given"_s : QString(),
                    f.received.toString(Qt::ISODate)};
  for (auto it = f.debtors.begin(); it != f.debtors.end(); ++it) parts << it.key() + it.value();
  for (auto it = f.creditors.begin(); it != f.creditors.end(); ++it) parts << it.key() + it.value();
  if (f.judgment) parts << f.judgment->date.toString(Qt::ISODate) << QString::number(f.judgment->courtFile);
  for (auto it = f.principals.begin(); it != f.principals.end(); ++it)
    parts << u"%1 %2 %3 %4 %5 %6 %7 %8 %9"_s.arg(it.key(), it->kind)
                 .arg(it->cents)
                 .arg(it->date.toString(Qt::ISODate))
                 .arg(it->method)
                 .arg(it->deedKind)
                 .arg(it->months)
                 .arg(it->deedNumber)
                 .arg(it->percent);
  for (auto it = f.actions.begin(); it != f.actions.end(); ++it)
    parts << u"%1 %2 %3 %4 %5 %6 %7 %8 %9"_s.arg(it.key(), it->code, it->debtor, it->date.toString(Qt::ISODate))
                 .arg(it->cents)
                 .arg(it->deposit + it->expenses * 7 + it->fee * 13)
                 .arg(it->attorneyFee)
                 .arg(it->hozlpFee)
                 .arg(it->broughtNumbers.join(u','));
  return parts.join(u'\n');
}

QString lname(const QString& name) { return name.section(u'|', 0, 0); }
QString fname(const QString& name) { return name.section(u'|', 1, 1); }
// A cell's text as the page escapes stored text: the name as typed.
QString unescaped(QString text) {
  return text.replace(u"&quot;"_s, u"\""_s).replace(u"&lt;"_s, u"<"_s).replace(u"&gt;"_s, u">"_s).replace(u"&amp;"_s, u"&"_s);
}

double moneyOf(const QString& cell) { return QString(cell).remove(u',').toDouble(); }

// The statement's tables by the title above each: every row's cells as text (tags taken off).
QMap<QString, QList<QStringList>> statementTables(const QStringList& lines) {
  static const QRegularExpression tag(u"<[^>]*>"_s);
  QMap<QString, QList<QStringList>> tables;
  QString title;
  QList<QStringList>* table = nullptr;
  for (const QString& line : lines) {
    if (line.startsWith(u"<p"_s)) {
      title = QString(line).remove(tag).replace(u"&#39;"_s, u"'"_s).trimmed();
      table = nullptr;
    } else if (line.startsWith(u"<table"_s)) {
      table = &tables[title];
    } else if (line.startsWith(u"<tr>"_s) && table) {
      table->append(QStringList());
    } else if (line.startsWith(u"<td"_s) && table && !table->isEmpty()) {
      table->last().append(QString(line).remove(tag).replace(u"&#39;"_s, u"'"_s).trimmed());
    } else if (line == u"</table>"_s) {
      table = nullptr;
    }
  }
  return tables;
}

// The rows of a file's account in each table of the statement, as the model holds them: the
// number of the row that carries each sum (an opening's fees on the rows it brought).
struct ClassRow {
  QString number;
  qint64 cents;
};
QMap<QString, QList<ClassRow>> modelClasses(const SimFile& f) {
  QMap<QString, QList<ClassRow>> classes;
  for (auto it = f.actions.begin(); it != f.actions.end(); ++it) {
    const SimAction& a = *it;
    switch (a.kind) {
      case ActionKind::Opening:
        if (!a.hozlpFeeRow().isEmpty()) classes[u"אגרות בתיק"_s] << ClassRow{a.hozlpFeeRow(), a.hozlpFee};
        if (!a.attorneyFeeRow().isEmpty()) classes[u"שכ''ט בתיק (2+1)"_s] << ClassRow{a.attorneyFeeRow(), a.attorneyFee};
        break;
      case ActionKind::Fee: classes[u"שכ''ט בתיק (2+1)"_s] << ClassRow{it.key(), a.cents}; break;
      case ActionKind::Expense: classes[u"הוצאות בתיק"_s] << ClassRow{it.key(), a.cents}; break;
      case ActionKind::Payment: classes[u"תשלומים בתיק"_s] << ClassRow{it.key(), a.cents}; break;
      default: break;
    }
  }
  for (QList<ClassRow>& rows : classes)
    std::sort(rows.begin(), rows.end(), [](const ClassRow& a, const ClassRow& b) { return a.number < b.number; });
  return classes;
}

QString differ(double program, double model) {
  return std::abs(program - model) < 0.005 ? QString() : u"%1 / %2"_s.arg(program, 0, 'f', 2).arg(model, 0, 'f', 2);
}
// A printed figure against the card's, to the agora as the page prints it.
QString differPrinted(double printed, double card) {
  return differ(printed, RoundCents(card, RoundMode::HalfAwayFromZero));
}

// A table's data rows: those between its heading row and its total row.
QList<QStringList> dataRows(const QList<QStringList>& table) {
  return table.size() < 2 ? QList<QStringList>() : table.mid(1, table.size() - 2);
}

QString statementDiffers(const QString& tik, const SimFile& f, const Expected& e, const FileDebt& today) {
  const QString path = ctx().paths.MainMdbPath;
  AccountStatementInput in;
  in.tikNum = tik;
  in.sogTik = f.type;
  in.zocim = PartiesOfFile(PartyKind::Zoci, tik);
  in.hiavim = PartiesOfFile(PartyKind::Hiav, tik);
  in.principal = CardPrincipalRows(path, tik, f.type);
  in.checks = CardCheques(path, tik);
  in.actions = AccountActions(path, tik, f.type);
  const QMap<QString, QList<QStringList>> tables = statementTables(AccountStatementLines(in));

  // The creditors and the debtors, by number and name, as typed.
  const struct {
    QString title;
    const QMap<QString, QString>& parties;
  } parties[] = {{u"הזוכים בתיק"_s, f.creditors}, {u"החייבים בתיק"_s, f.debtors}};
  for (const auto& p : parties) {
    QStringList printed, expected;
    // A party with one name, or none (a list's second debtor with only a phone), shows what it has.
    for (const QStringList& r : tables.value(p.title).mid(1))
      printed << (r.value(1) + u' ' + unescaped(r.value(2)).trimmed()).trimmed();
    for (auto it = p.parties.begin(); it != p.parties.end(); ++it)
      expected << (it.key() + u' ' + (lname(it.value()) + u' ' + fname(it.value())).trimmed()).trimmed();
    if (printed != expected)
      return u"the statement's "_s + p.title + u" ["_s + printed.join(u", "_s) + u"], the model's ["_s +
             expected.join(u", "_s) + u']';
  }

  // Each class's rows, by number and sum; their sums add up to the total under them, nominal and
  // revalued, and the totals are the model's and the card's.
  const QMap<QString, QList<ClassRow>> classes = modelClasses(f);
  const struct {
    QString title;
    double model;
    double card;
  } categories[] = {{u"אגרות בתיק"_s, e.hozlpFees, today.Agra.Today},
                    {u"שכ''ט בתיק (2+1)"_s, e.attorneyFees + e.moreFees, today.Sct1.Today + today.Sct2.Today},
                    {u"הוצאות בתיק"_s, e.expenses, today.Hozaot.Today},
                    {u"תשלומים בתיק"_s, e.payments, today.Tshlom.Today}};
  for (const auto& c : categories) {
    const QList<QStringList> table = tables.value(c.title);
    if (table.size() < 2) return u"the statement has no table "_s + c.title;
    const QList<QStringList> rows = dataRows(table);
    QStringList printed, expected;
    double nominal = 0, revalued = 0;
    for (const QStringList& r : rows) {
      printed << r.value(1) + u' ' + r.value(4);
      nominal += moneyOf(r.value(4));
      revalued += moneyOf(r.value(5));
    }
    for (const ClassRow& r : classes.value(c.title)) expected << r.number + u' ' + formatNumber(double(r.cents) / 100.0, u"#,##0.00"_s);
    printed.sort();
    if (printed != expected)
      return u"the statement's rows of "_s + c.title + u" ["_s + printed.join(u", "_s) + u"], the model's ["_s +
             expected.join(u", "_s) + u']';
    const QStringList& total = table.last();
    if (const QString d = differ(moneyOf(total.value(4)), c.model); !d.isEmpty())
      return u"the statement's total of "_s + c.title + u" (printed / model) "_s + d;
    if (const QString d = differ(nominal, c.model); !d.isEmpty())
      return u"the statement's rows of "_s + c.title + u" add up (rows / model) "_s + d;
    if (const QString d = differPrinted(moneyOf(total.value(5)), c.card); !d.isEmpty())
      return u"the statement's total of "_s + c.title + u" at the working date (printed / card) "_s + d;
    // Each row is printed to the agora: their sum may stand half an agora a row from the total.
    if (std::abs(revalued - moneyOf(total.value(5))) > 0.005 * double(rows.size()) + 0.005)
      return u"the statement's rows of %1 at the working date add up to %2, its total %3"_s.arg(c.title)
          .arg(revalued, 0, 'f', 2)
          .arg(total.value(5));
  }

  // The principal rows (the cheques of a bills file) with their total.
  const bool cheques = f.type == u"01"_s;
  const QList<QStringList> principal = tables.value(cheques ? u"שטרות/שיקים"_s : u"קרנות"_s);
  const double principalModel = e.principal + e.costs + e.principalFees;
  if (f.principals.isEmpty() != principal.isEmpty())
    return u"the statement's principal table has %1 rows, the model %2 principals"_s.arg(dataRows(principal).size())
        .arg(f.principals.size());
  if (!principal.isEmpty()) {
    QStringList printed, expected;
    double nominal = 0;
    for (const QStringList& r : dataRows(principal)) {
      printed << r.value(1);
      nominal += moneyOf(r.value(4));
    }
    for (auto it = f.principals.begin(); it != f.principals.end(); ++it) expected << it.key();
    if (printed != expected)
      return u"the statement's principal rows ["_s + printed.join(u", "_s) + u"], the model's ["_s +
             expected.join(u", "_s) + u']';
    if (const QString d = differ(nominal, principalModel); std::abs(nominal - principalModel) > 0.005 * expected.size() + 0.005)
      return u"the statement's principal rows add up (rows / model) "_s + d;
    if (const QString d = differPrinted(moneyOf(principal.last().value(5)), today.principal.All.Today); !d.isEmpty())
      return u"the statement's principal total at the working date (printed / card) "_s + d;
  }

  // The totals at the foot of the page.
  const QList<QStringList> totals = tables.value(u"סה''כ סכומים"_s);
  const struct {
    double model, card;
  } foot[] = {{principalModel, today.principal.All.Today},
              {e.hozlpFees, today.Agra.Today},
              {e.attorneyFees + e.moreFees, today.Sct1.Today + today.Sct2.Today},
              {e.expenses, today.Hozaot.Today},
              {e.payments, today.Tshlom.Today},
              {e.balance(), today.YetraToday()}};
  if (totals.size() != 7) return u"the statement's totals have %1 rows"_s.arg(totals.size());
  for (int i = 0; i < 6; ++i) {
    const QStringList& r = totals.at(i + 1);
    if (const QString d = differ(moneyOf(r.value(1)), foot[i].model); !d.isEmpty())
      return u"the statement's "_s + r.value(0) + u" (printed / model) "_s + d;
    if (const QString d = differPrinted(moneyOf(r.value(2)), foot[i].card); !d.isEmpty())
      return u"the statement's "_s + r.value(0) + u" at the working date (printed / card) "_s + d;
  }
  return {};
}

// The general files report's row for the file, nominal against the model and revalued against
// the card; a judgment file's legal costs and fee go to expenses and fees.
QString generalReportDiffers(const QString& tik, const SimFile& f, const Expected& e, const FileDebt& today) {
  for (const bool revalued : {false, true}) {
    GeneralFilesChoice choice;
    choice.lakohNum = f.client;
    choice.revalued = revalued;
    // The report's two ways with a judgment file's legal costs and fee, each file taking one of
    // them nominal and the other revalued.
    choice.split = revalued == (tik.toInt() % 2 == 0);
    const bool split = choice.split;
    BuildGeneralFilesTable(ctx().paths.MainMdbPath, ctx().paths.LocalMdbPath, choice);
    const Recordset row =
        Database::open(ctx().paths.LocalMdbPath)
            .query(u"SELECT KRANOT, HOZAOT, SCT, TSHLOMIM, YETRA, SOGTIK_K, LAKOH_K, HAIAV_N, TARKAB FROM DOH_TIKIMPNEME "
                   "WHERE TIKNUM = ?"_s,
                   {tik});
    if (row.recordCount() != 1) return u"the general files report has %1 rows for the file"_s.arg(row.recordCount());
    // The file's type and client, its lowest-numbered debtor (cut to the column's size), and the
    // receipt date the register holds.
    const QString debtor = f.debtors.isEmpty() ? QString()
                                               : lname(f.debtors.first()) + u' ' + fname(f.debtors.first());
    const QString shown = row.text(u"HAIAV_N"_s);
    if (row.text(u"SOGTIK_K"_s) != f.type || row.text(u"LAKOH_K"_s) != f.client || shown.isEmpty() != debtor.isEmpty() ||
        !debtor.startsWith(shown))
      return u"the general files report's file: type %1, client %2, debtor %3; the model's %4, %5, %6"_s.arg(
          row.text(u"SOGTIK_K"_s), row.text(u"LAKOH_K"_s), shown, f.type, f.client, debtor);
    const QVariant received = Database::open(ctx().paths.MainMdbPath).scalar(u"SELECT TARKAB FROM TIKIM WHERE TikNum = ?"_s, {tik});
    if (dateFromStorage(row.value(u"TARKAB"_s)) != dateFromStorage(received))
      return u"the general files report's receipt date "_s + row.text(u"TARKAB"_s) + u", the register's "_s +
             received.toString();
    const PrincipalDebt& p = today.principal;
    const struct {
      const char* name;
      double model, card;
    } columns[] = {
        {"principal", e.principal + (split ? 0.0 : e.costs + e.principalFees), split ? p.Debt.Today : p.All.Today},
        {"expenses", e.expenses + e.hozlpFees + (split ? e.costs : 0.0),
         today.Hozaot.Today + today.Agra.Today + (split ? p.Kind02.Today : 0.0)},
        {"attorney fees", e.attorneyFees + e.moreFees + (split ? e.principalFees : 0.0),
         today.Sct1.Today + today.Sct2.Today + (split ? p.Kind03.Today : 0.0)},
        {"payments", e.payments, today.Tshlom.Today},
        {"balance", e.balance(), today.YetraToday()},
    };
    for (int i = 0; i < 5; ++i) {
      const double stored = row.rows().first().at(i).toDouble();
      if (const QString d = differ(stored, revalued ? columns[i].card : columns[i].model); !d.isEmpty())
        return u"the general files report's %1%2 (report / %3) "_s.arg(QString::fromLatin1(columns[i].name),
                                                                       revalued ? u" at the working date"_s : QString(),
                                                                       revalued ? u"card"_s : u"model"_s) +
               d;
    }
  }
  return {};
}

// The judgment files report: a row for each debtor of a file with a judgment, its balance the
// card's at the working date.
QString judgmentReportDiffers(const QString& tik, const SimFile& f, const FileDebt& today) {
  JudgmentFilesChoice choice;
  choice.lakohNum = f.client;
  const Recordset rows = JudgmentFilesRows(ctx().paths.MainMdbPath, choice);
  QStringList debtors;
  QList<double> balances;
  for (const QVariantList& r : rows.rows())
    if (r.at(rows.fieldIndex(u"TikNum"_s)).toString() == tik) {
      debtors << r.at(rows.fieldIndex(u"NUMINTIK"_s)).toString();
      balances << r.at(rows.fieldIndex(u"YETRA"_s)).toDouble();
    }
  const QStringList expected = f.judgment ? f.debtors.keys() : QStringList();
  if (debtors != expected)
    return u"the judgment files report's debtors ["_s + debtors.join(u", "_s) + u"], the model's ["_s +
           expected.join(u", "_s) + u']';
  for (const double b : balances)
    if (const QString d = differPrinted(b, today.YetraToday()); !d.isEmpty())
      return u"the judgment files report's balance (report / card at the working date) "_s + d;
  return {};
}

// The revaluation screen's calculator, given a principal's sum, date and method terms as the
// office typed them, revalues it to the working date as the card does.
QString calculatorDiffers(const SimFile& f, const FileDebt& today) {
  const QString table = DebtTableOf(f.type);
  if (table == u"KRANOT_TVEA"_s) return {};  // a bank file's column is the bank's calculation kind
  const bool ordinary = table == u"KRANOT"_s;
  const double vat = 1.0 + StoredMaam() / 100.0;
  for (auto it = f.principals.begin(); it != f.principals.end(); ++it) {
    const SimPrincipal& p = *it;
    if (!p.date.isValid() || p.date >= workDate()) continue;
    // The method the principal's window stored: the fixed-sum and general windows offer 0 to 2
    // here, the deed step writes method 0, the cheques grow by court interest.
    int method = p.method;
    if (table == u"CHECKS"_s || (f.type == u"08"_s && p.deedKind == 0)) method = 0;
    if ((table == u"KRANOT_KATZOV"_s || table == u"KRANOT_KLALI"_s) && method > 2) method = 0;
    SherokhRunInput in;
    in.sumText = QString::number(double(p.cents) / 100.0 * (ordinary && p.kind == u"03"_s ? vat : 1.0), 'f', 6);
    in.startText = p.date.toString(u"dd/MM/yyyy"_s);
    in.endText = workDate().toString(u"dd/MM/yyyy"_s);
    in.method = method;
    in.linkage = ctx().sherokh.DoHatsmada;
    in.interest = ctx().sherokh.DoRibit;
    if (method == 0 && f.judgment && ordinary) {
      // The judgment splits an ordinary principal's court interest, when it falls within its span
      // (the other tables' principals grow by court interest without a split).
      if (f.judgment->date < p.date || f.judgment->date > workDate()) continue;
      in.useJudgment = true;
      in.judgmentText = f.judgment->date.toString(u"dd/MM/yyyy"_s);
    }
    in.bankTableText = bankTableItem();
    in.bankMonthsText = QString::number(p.months);
    in.compoundMonthsText = QString::number(p.months);
    in.rateText = f.type == u"08"_s ? QString::number(p.percent, 'f', 2) : u"4.5"_s;
    const SherokhRunOutcome out = RunSherokhCalculation(in);
    DeleteAllCalculations();
    if (out.result != SherokhRunResult::Calculated)
      return u"the calculator refuses principal %1: %2"_s.arg(it.key(), out.refusal);
    const auto row = std::find_if(today.principal.rows.begin(), today.principal.rows.end(),
                                  [&](const DebtRow& r) { return r.numInTik == it.key(); });
    if (row == today.principal.rows.end()) return u"the card has no principal "_s + it.key();
    if (const QString d = differ(RoundCents(out.value, RoundMode::HalfAwayFromZero),
                                 RoundCents(row->today, RoundMode::HalfAwayFromZero));
        !d.isEmpty())
      return u"principal %1 (method %2) at the working date, the revaluation screen's calculator / the card "_s.arg(
                 it.key())
                 .arg(method) +
             d;
  }
  return {};
}

// A deed as its window stored it.
QString deedDiffers(const QString& tik, const SimFile& f) {
  if (f.type != u"08"_s || !f.principals.contains(u"01"_s) || f.principals.value(u"01"_s).deedKind == 0) return {};
  const SimPrincipal& p = f.principals.find(u"01"_s).value();
  const std::optional<Recordset> row = FindMeshknt(tik);
  if (!row) return u"the deed is gone"_s;
  const QString stored = u"%1|%2|%3|%4|%5|%6|%7"_s.arg(row->text(u"SHTAR_K"_s), row->text(u"SHTAR_NUM"_s),
                                                   dateFromStorage(row->value(u"SHTAR_DT"_s)).toString(Qt::ISODate),
                                                   row->text(u"SHITATHISHOV"_s), row->text(u"TAVLARIB"_s),
                                                   row->text(u"JOINMONTHS"_s),
                                                   QString::number(row->value(u"AHOZRIBIT"_s).toDouble(), 'f', 2));
  const QString expected = u"%1|%2|%3|%4|%5|%6|%7"_s.arg(p.deedKind)
                               .arg(p.deedNumber, p.date.toString(Qt::ISODate))
                               .arg(p.method)
                               .arg(p.method == 2 ? CodeOfListItem(bankTableItem()) : QString(), pad(p.months, 2))
                               .arg(p.percent, 0, 'f', 2);
  if (stored != expected) return u"the deed "_s + stored + u", the model's "_s + expected;
  return {};
}

// The warnings the card's revaluation gives: none for a principal's terms (the windows save
// none without them), and the month the bank table has no rate for (January 2024) told once for
// the principals of method 2 that grow over it, from the first day of it they grow.
QString revaluationWarningsDiffer(const SimFile& f, const QList<RevaluationWarning>& warnings) {
  using Kind = RevaluationWarning::Kind;
  const QDate gapFrom(2024, 1, 1), gapTo(2024, 1, 31);
  QDate from;
  for (const SimPrincipal& p : f.principals)
    if (p.method == 2 && p.date <= gapTo && (f.type != u"08"_s || p.deedKind != 0) && f.type != u"77"_s &&
        f.type != u"01"_s)
      if (const QDate d = std::max(p.date, gapFrom); !from.isValid() || d < from) from = d;
  QStringList told;
  bool gapTold = false;
  for (const RevaluationWarning& w : warnings) {
    if (w.kind == Kind::NoJoinMonths || w.kind == Kind::NoMethodTerms) told << w.text(QString());
    if (w.kind != Kind::UncoveredBankSpan) continue;
    if (w.table == u"01"_s && w.from == from && w.to == gapTo && !gapTold)
      gapTold = true;
    else
      told << u"no rate in table %1 from %2 to %3"_s.arg(w.table, w.from.toString(Qt::ISODate), w.to.toString(Qt::ISODate));
  }
  if (from.isValid() && !gapTold)
    told << u"(expected, not told) no rate in table 01 from %1 to 2024-01-31"_s.arg(from.toString(Qt::ISODate));
  return told.isEmpty() ? QString() : u"the revaluation's warnings: "_s + told.join(u"; "_s);
}

}  // namespace

QString bankTableItem() { return u"01-בנק לאומי"_s; }

bool laptopKnowsFile(const SimFile& office, const SimFile& laptop) {
  if (office.received == laptop.received) return true;
  for (auto it = office.actions.begin(); it != office.actions.end(); ++it) {
    if (it->code != u"021"_s || it->date != office.received) continue;
    const auto there = laptop.actions.find(it.key());
    if (there != laptop.actions.end() && there->code == u"021"_s && there->date == it->date) return true;
  }
  return false;
}

void setUpBankTable(const QString& mainPath) {
  // The bank tables' window: the table with its number at the Execution Office (a request to open
  // a file names a principal's table by it), then its rates period by period as the rates window
  // takes them, a month left without a rate between two periods.
  const TableSave table = SaveBankTable(mainPath, std::nullopt, u"1"_s, u"בנק לאומי"_s, u"127"_s);
  if (!table.ok()) throw std::runtime_error(table.refusal.toStdString());
  const struct {
    const char *from, *to, *rate;
  } periods[] = {{"01/01/2015", "31/12/2021", "5.5"},
                 {"01/01/2022", "30/06/2023", "7.25"},
                 {"01/07/2023", "31/12/2023", "9"},
                 {"01/02/2024", "31/12/2030", "8.4"}};
  for (const auto& p : periods) {
    const TableSave saved = SaveRatePeriod(
        mainPath, std::nullopt,
        {u"01"_s, QString::fromLatin1(p.from), QString::fromLatin1(p.to), QString::fromLatin1(p.rate)});
    if (!saved.ok()) throw std::runtime_error(saved.refusal.toStdString());
  }
}

QString touchedFilesDiffer(const Model& before, const Model& after) {
  const QString path = ctx().paths.MainMdbPath;
  for (auto it = after.files.begin(); it != after.files.end(); ++it) {
    const auto was = before.files.find(it.key());
    if (was != before.files.end() && fingerprint(*was) == fingerprint(*it)) continue;
    const QString at = u"file "_s + it.key() + u" (type "_s + it->type + u"): "_s;
    const Expected e = expectedOf(*it);
    std::optional<FileDebt> read;
    {
      RevaluationRun run;
      read = ReadFileDebt(path, it.key(), it->type, true);
      if (const QString d = revaluationWarningsDiffer(*it, run.warnings()); !d.isEmpty()) return at + d;
    }
    const FileDebt& today = *read;
    for (const QString& d : {deedDiffers(it.key(), *it), statementDiffers(it.key(), *it, e, today),
                             generalReportDiffers(it.key(), *it, e, today), judgmentReportDiffers(it.key(), *it, today),
                             calculatorDiffers(*it, today)})
      if (!d.isEmpty()) return at + d;
  }
  return {};
}

namespace {
template <typename T>
std::shared_ptr<T> step() {
  return std::make_shared<T>();
}
}  // namespace

rc::Gen<StepPtr> anyRepairStep(const Model& m) {
  return rc::gen::exec([m]() -> StepPtr {
    const int draw = *rc::gen::inRange(0, 10);
    QStringList mortgages;
    for (auto it = m.files.begin(); it != m.files.end(); ++it)
      if (it->type == u"08"_s) mortgages << it.key();
    if (draw < 4 && !mortgages.isEmpty()) {
      auto d = step<SetDeed>();
      d->tik = mortgages.at(*rc::gen::inRange<qsizetype>(0, mortgages.size()));
      d->kind = *rc::gen::inRange(1, 4);
      d->number = *rc::gen::element(u""_s, u"12345"_s, u"שטר-2024/17"_s, u"000123456789"_s);
      d->day = *rc::gen::element(0, 364, 1154, 1520, *rc::gen::inRange(0, 1550));
      d->sum = qint64(*rc::gen::inRange(1, 900000)) * 10 + *rc::gen::inRange(0, 10);
      d->method = *rc::gen::inRange(0, 5);
      d->months = d->method >= 2 ? *rc::gen::element(0, 1, 3, 12) : 3;
      d->percent = d->method >= 3 ? *rc::gen::element(0.0, 4.5, 12.75) : 0.0;
      return d;
    }
    switch (draw % 5) {
      case 0: return step<ReceiptDates>();
      case 1:
      case 2: return step<NoHozlpDeletion>();
      case 3: return step<OpeningFeeMove>();
      default: return step<ProceedingSwitch>();
    }
  });
}

StepPtr runReceiptDates() { return step<ReceiptDates>(); }
StepPtr runNoHozlpDeletion() { return step<NoHozlpDeletion>(); }
StepPtr runOpeningFeeMove() { return step<OpeningFeeMove>(); }
StepPtr runProceedingSwitch() { return step<ProceedingSwitch>(); }
StepPtr setDeed(const QString& tik, int kind, const QString& number, qint64 thousandths, const QDate& date,
                int method, int months, double percent) {
  auto d = step<SetDeed>();
  d->tik = tik;
  d->kind = kind;
  d->number = number;
  d->sum = thousandths;
  d->day = int(QDate(2021, 1, 1).daysTo(date));
  d->method = method;
  d->months = months;
  d->percent = percent;
  return d;
}

}  // namespace gvia::sim
