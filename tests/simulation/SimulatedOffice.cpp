/*
 * Builds the throwaway office that a simulated sequence runs on, and compares what is stored and
 * computed there with the model. A template folder is built once per process; each Office copies
 * it, points its own context at the copy and sets the fixed working date. After a step,
 * officeDiffers checks the data rules, the register and then file after file, and returns the
 * first difference as text. Nominal figures are held against expectedOf, which adds them up from
 * the model's principals and actions, while figures at the working date are held against each
 * other. The checks find the databases through ctx(), so an Office has to be alive while they run.
 */
#include "SimulatedOffice.h"

#include "RepairOperations.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "BankOperations.h"
#include "TestSupport.h"
#include "clients/FileBalance.h"
#include "clients/PersonRecords.h"
#include "core/data/Database.h"
#include "diary/Diary.h"
#include "core/input/NumberText.h"
#include "core/results/Rounding.h"
#include "core/results/SettingsLoaders.h"
#include "filecard/FileAccount.h"
#include "finance/PskDin.h"
#include "forms/requests/RequestFormData.h"
#include "letters/WarningLetters.h"
#include "files/TikRecord.h"
#include "parties/PartyRecords.h"
#include "reference/ActionCodes.h"
#include "reference/CodeTables.h"
#include "revaluation/FileBalance.h"
#include "revaluation/FileDebt.h"
#include "schema/builders/BankTables.h"
#include "schema/builders/PrincipalTables.h"
#include "schema/builders/LocalTables.h"
#include "schema/fixes/FixRunner.h"
#include "shell/OfficeDatabases.h"
#include "shell/BankSetup.h"

namespace gvia::sim {

using namespace Qt::StringLiterals;

namespace {

// The template and its copies share this layout, so a copied tree lies exactly where the new paths
// look for it. A path added here must stay under root, or sequences would share one file.
void pointAt(Paths& paths, const QString& root) {
  paths.SetDataPaths(root + u"/data/"_s);
  paths.WorkstationFolder = root + u"/ws"_s;
  paths.LocalMdbPath = root + u"/ws/LOCAL.db"_s;
}

// The office's own general type 09 and its list, where the office lacks them: the codes of the
// ordinary list with their marks and classes, as an office types them in the codes window.
void addGeneralType(const QString& mainPath) {
  // Both halves add only what is absent, so running this on an office that already has type 09
  // leaves its rows as they are. A refusal throws, since a template lacking these codes would make
  // later sequences fail far from the cause.
  if (!SogTikName(mainPath, u"09"_s)) {
    const CodeSave type = SaveCodeRow(PickTable{mainPath, u"SOGTIK"_s}, std::nullopt, u"09"_s, u"כללי"_s);
    if (!type.ok()) throw std::runtime_error(type.refusal.toStdString());
  }
  const Database db = Database::open(mainPath);
  // The list of type 01 is the source, so the office tables must already be filled when this runs.
  for (const QVariantList& r :
       db.query(u"SELECT CODE, Name, HOVA_ZCOT, Hatakh FROM SOGPEOLA WHERE SOG_TIK = '01' ORDER BY CODE"_s).rows()) {
    if (ActionCodeExists(mainPath, u"09"_s, r.at(0).toString())) continue;
    const ActionCodeSave saved = SaveActionCode(
        mainPath, true,
        ActionCodeRow{u"09"_s, r.at(0).toString(), r.at(1).toString(), {}, r.at(2).toString(), r.at(3).toString()});
    if (!saved.ok()) throw std::runtime_error(saved.refusal.toStdString());
  }
}

// Expects from without a trailing slash: with from "/tmp/a", the source "/tmp/a/data/x.db" leaves
// "/data/x.db" to append to the target. The target should start empty, because QFile::copy does
// not overwrite.
void copyFolder(const QString& from, const QString& to) {
  QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString source = it.next();
    const QString target = to + source.mid(from.size());
    // The iterator gives a folder before its contents, so the target folder exists by the time its
    // files are copied.
    if (it.fileInfo().isDir())
      QDir().mkpath(target);
    else
      QFile::copy(source, target);
  }
}

// A new office as a new office is made, with the bank's file type set up and the office's own
// general type 09, made once and copied for each sequence.
QString templateOffice() {
  // Static, so the folder lasts until the process ends and serves every later Office.
  static QTemporaryDir dir;
  static bool made = false;
  if (!made) {
    // The build runs in a context of its own that ends with this block; the caller's paths are set
    // only afterwards, by the Office constructor.
    ScopedContext context;
    Paths& paths = context->paths;
    pointAt(paths, dir.path());
    QDir().mkpath(paths.DocumentsPath);
    QDir().mkpath(paths.KontDirPath);
    QDir().mkpath(paths.WorkstationFolder);
    BuildLocalTables();
    // As a new office is made in an empty data folder, and then started.
    CreateEmptyOffice(paths.DataRootPath);
    SilentFixNotices notices;
    const QStringList problems = UpgradeOfficeDatabases(notices);
    if (!problems.isEmpty()) throw std::runtime_error(problems.join(u"; "_s).toStdString());
    BuildBankNewTables(paths.MainMdbPath);
    BuildSogTik_Bank_WithKranot(paths.MainMdbPath);
    Fill_SogPeolot_ForSogTikBank(paths.MainMdbPath);
    addGeneralType(paths.MainMdbPath);
    setUpBankTable(paths.MainMdbPath);
    // An index that moves and court interest, so that the dated figures grow.
    test::fillRisingIndex(paths.MadadMdbPath, 2019, 2025, 12, 5);
    // Connections are closed before the first copy is taken, so that copyFolder reads database
    // files nobody is still writing to. The flag is set last, so a build that threw is not taken
    // for a finished template.
    Database::closeAll();
    made = true;
  }
  return dir.path();
}

QString tableOf(const QString& type) { return DebtTableOf(type); }

// A figure as the texts print it: to the agora, half away from zero.
QString agorot(double value, const QString& pattern) {
  // Rounding comes before formatting, so the result does not hang on how the formatter treats a
  // half: 5006.875 becomes 5006.88, and -5006.875 becomes -5006.88.
  return formatNumber(RoundCents(value, RoundMode::HalfAwayFromZero), pattern);
}

// Empty means agreement, and callers test for that. The tolerance is half an agora: 10.004 and
// 10.00 agree, while 10.01 and 10.00 give "10.01 / 10.00". A NaN on either side fails the
// comparison and so is reported as a difference.
QString near(double a, double b) {
  return std::fabs(a - b) < 0.005 ? QString() : u"%1 / %2"_s.arg(a, 0, 'f', 2).arg(b, 0, 'f', 2);
}

}  // namespace

// A fixed day rather than today's date, so that a kept sequence gives the same interest and index
// whenever it is run. The letters are computed for this same day.
QDate workDate() { return QDate(2025, 3, 31); }

RunCounts& runCounts() {
  static RunCounts counts;
  return counts;
}

// By the time the folder is copied the template is complete and its databases closed. The paths
// are switched after the copy, so nothing done through this context reaches the template.
Office::Office() {
  const QString from = templateOffice();
  copyFolder(from, dir_.path());
  pointAt(context_->paths, dir_.path());
  context_->login.WorkDate = workDate();
}

// The body runs before the members are destroyed, so the databases are closed before dir_ removes
// its folder; an open file could keep the folder from being deleted. closeAll is not limited to
// one office, so two should not be alive together.
Office::~Office() { Database::closeAll(); }

QString Office::mainPath() const { return ctx().paths.MainMdbPath; }

// Style 1 groups the thousands, style 2 keeps three decimals, and other styles drop a last zero.
// Thus 1234500 gives "1,234.50" in style 1, "1234.500" in style 2 and "1234.50" in style 0, while
// 5006875 keeps its third decimal as "5006.875".
QString moneyText(qint64 thousandths, int style) {
  const bool negative = thousandths < 0;
  const qint64 a = negative ? -thousandths : thousandths;
  QString whole = QString::number(a / 1000);
  // Working from the right keeps the remaining positions valid after each insertion: 1234567
  // becomes 1234,567 and then 1,234,567.
  if (style == 1)  // with thousands separators
    for (int i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, u',');
  // The padding keeps small fractions in place: 45 thousandths must read .045, not .45.
  QString frac = QString::number(a % 1000).rightJustified(3, u'0');
  if (style != 2) {
    // Two decimals unless the third is typed.
    if (frac.endsWith(u'0')) frac.chop(1);
  }
  return (negative ? u"-"_s : QString()) + whole + u'.' + frac;
}

// The sign is set aside first because integer division cuts toward zero; adding 5 to a negative
// number would round it the wrong way. 5006875 gives 500688, -5 gives -1 and 4 gives 0.
qint64 typedCents(qint64 thousandths) {
  const qint64 a = thousandths < 0 ? -thousandths : thousandths;
  const qint64 cents = (a + 5) / 10;  // half away from zero
  return thousandths < 0 ? -cents : cents;
}

QString centsText(qint64 cents) { return QString::number(double(cents) / 100.0, 'f', 2); }

// Two snapshots are meant to be compared as strings, so tables go by name and rows by rowid to
// keep the order steady. Only the main database is read; a write to the index or the local
// database does not show here.
QString officeSnapshot() {
  const Database db = Database::open(ctx().paths.MainMdbPath);
  QString all;
  for (const QVariantList& t :
       db.query(u"SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name"_s).rows()) {
    const QString table = t.first().toString();
    all += table + u'\n';
    for (const QVariantList& r : db.query(u"SELECT * FROM \"%1\" ORDER BY rowid"_s.arg(table)).rows()) {
      QStringList cells;
      // A null gets its own mark, so that a change between null and empty text still shows.
      for (const QVariant& v : r) cells << (v.isNull() ? u"<null>"_s : v.toString());
      all += cells.join(u'|') + u'\n';
    }
  }
  return all;
}

Expected expectedOf(const SimFile& f) {
  Expected e;
  // An ordinary file's attorney fee (kind 03) is typed without its VAT and owed with it, at the
  // rate the office keeps in its constants.
  const double vat = 1.0 + StoredMaam() / 100.0;
  // At a stored rate of 18, a kind 03 principal of 10000 agorot counts as 118.00. Kind 02 goes to
  // the costs, and every other kind to the principal. The VAT product is left unrounded, which the
  // half-agora tolerance of near allows for.
  for (const SimPrincipal& p : f.principals) {
    if (p.kind == u"03"_s)
      e.principalFees += double(p.cents) / 100.0 * vat;
    else
      (p.kind == u"02"_s ? e.costs : e.principal) += double(p.cents) / 100.0;
  }
  // Only a payment's whole sum lowers the balance; its three parts say where the money went and
  // enter the separate deposit, expenses and fee balances. Money from or to the client also stays
  // out of the balance.
  for (const SimAction& a : f.actions) {
    const double sum = double(a.cents) / 100.0;
    switch (a.kind) {
      case ActionKind::Payment:
        e.payments += sum;
        e.deposit += double(a.deposit) / 100.0;
        e.toExpenses += double(a.expenses) / 100.0;
        e.toFee += double(a.fee) / 100.0;
        break;
      case ActionKind::Expense: e.expenses += sum; break;
      case ActionKind::Fee: e.moreFees += sum; break;
      // The fees are added whatever withoutHozlpFee and withoutAttorneyFee say, so a step that
      // takes such a row out of the model must also set its amount to zero.
      case ActionKind::Opening:
        e.hozlpFees += double(a.hozlpFee) / 100.0;
        e.attorneyFees += double(a.attorneyFee) / 100.0;
        break;
      case ActionKind::Closing: break;
      case ActionKind::FromClient: e.fromClient += sum; break;
      case ActionKind::ToClient: e.toClient += sum; break;
    }
  }
  return e;
}

namespace {

// The file's creditors, by number and name, and its judgment as the judgment window stored it.
QString partiesDiffer(const QString& tik, const SimFile& f) {
  // The lists are compared in order. QMap gives its numbers in text order, so the rows must come
  // back in that order too, with their numbers padded the same way.
  QStringList creditors, model;
  const Recordset zocim = PartiesOfFile(PartyKind::Zoci, tik);
  for (const QVariantList& r : zocim.rows())
    creditors << r.at(zocim.fieldIndex(u"NUMINTIK"_s)).toString() + u' ' + r.at(zocim.fieldIndex(u"LNAME"_s)).toString() +
                     u'|' + r.at(zocim.fieldIndex(u"FNAME"_s)).toString();
  for (auto it = f.creditors.begin(); it != f.creditors.end(); ++it) model << it.key() + u' ' + it.value();
  if (creditors != model)
    return u"creditors ["_s + creditors.join(u", "_s) + u"], the model's ["_s + model.join(u", "_s) + u']';
  const std::optional<Recordset> judgment = FindPskDin(tik);
  // Past this test both sides have a judgment or neither has one, which is what makes reading
  // *f.judgment below valid.
  if (judgment.has_value() != f.judgment.has_value())
    return judgment ? u"a judgment the model does not hold"_s : u"the judgment is gone"_s;
  if (!judgment) return {};
  const SimJudgment& j = *f.judgment;
  // Both sides become one text such as "2024-06-30 1234-06-2024". The model holds the court file
  // as a number, so a stored one with leading zeros would count as different.
  const QString stored = u"%1 %2-%3-%4"_s.arg(judgment->value(u"TARPSK"_s).toDate().toString(Qt::ISODate),
                                               judgment->text(u"TIKBITMISH"_s), judgment->text(u"Month"_s),
                                               judgment->text(u"Year"_s));
  const QString expected = u"%1 %2-%3-%4"_s.arg(j.date.toString(Qt::ISODate)).arg(j.courtFile).arg(j.month, j.year);
  if (stored != expected) return u"judgment "_s + stored + u", the model's "_s + expected;
  return {};
}

// At the working date the other roads to the revalued debt agree with the card's: the account
// statement's payment rows add up to its payments, and an execution request's debt box prints
// the card's balance.
QString datedRoadsDiffer(const QString& tik, const FileDebt& today) {
  // The rows are added up unrounded and only the total is compared, so many small roundings cannot
  // pile up into a false difference.
  double rows = 0;
  for (const double part : today.PaymentsToday) rows += part;
  if (const QString d = near(rows, today.Tshlom.Today); !d.isEmpty())
    return u"the payments' rows at the working date / their total "_s + d;
  // This box is text with thousands separators, unlike the balance text of the lists, hence the
  // other pattern: "5,006.88" here, "5006.88" there.
  const QString box = RequestDebtToday(tik);
  if (box != agorot(today.YetraToday(), u"#,##0.00"_s))
    return u"an execution request's debt "_s + box + u", the card's "_s + agorot(today.YetraToday(), u"#,##0.00"_s);
  return {};
}

// Stops at the first difference, with the cheap register and party checks ahead of the figures.
// The file's type must match before any debt is read, because every calculation below is given the
// model's type.
QString fileDiffers(const QString& tik, const SimFile& f) {
  const QString path = ctx().paths.MainMdbPath;
  const QString at = u"file "_s + tik + u" (type "_s + f.type + u"): "_s;
  const std::optional<TikRecord> stored = ReadTik(path, tik);
  if (!stored) return at + u"the register does not hold it"_s;
  if (stored->Sog_Tik != f.type) return at + u"type "_s + stored->Sog_Tik;
  if (stored->LAKOHNUM != f.client) return at + u"client "_s + stored->LAKOHNUM + u", the model's "_s + f.client;

  // The debtors, by number and name.
  QStringList debtors, modelDebtors;
  const Recordset hiavim = PartiesOfFile(PartyKind::Hiav, tik);
  for (const QVariantList& r : hiavim.rows())
    debtors << r.at(hiavim.fieldIndex(u"NUMINTIK"_s)).toString() + u' ' + r.at(hiavim.fieldIndex(u"LNAME"_s)).toString() +
                   u'|' + r.at(hiavim.fieldIndex(u"FNAME"_s)).toString();
  for (auto it = f.debtors.begin(); it != f.debtors.end(); ++it) modelDebtors << it.key() + u' ' + it.value();
  if (debtors != modelDebtors)
    return at + u"debtors ["_s + debtors.join(u", "_s) + u"], the model's ["_s + modelDebtors.join(u", "_s) + u']';
  if (const QString d = partiesDiffer(tik, f); !d.isEmpty()) return at + d;

  // The card's nominal figures, as the one reading of a file's debt gives them.
  const Expected e = expectedOf(f);
  // The last argument chooses nominal figures (false) or figures at the working date (true), here
  // and in the other calls that take it.
  const FileDebt debt = ReadFileDebt(path, tik, f.type, false);
  const struct {
    const char* name;
    double program, model;
  } figures[] = {
      {"principal", debt.principal.Debt.Nominal, e.principal},
      {"legal costs", debt.principal.Kind02.Nominal, e.costs},
      {"attorney fee principal with VAT", debt.principal.Kind03.Nominal, e.principalFees},
      {"payments", debt.Tshlom.Nominal, e.payments},
      {"execution-office fees", debt.Agra.Nominal, e.hozlpFees},
      {"opening attorney fee", debt.Sct1.Nominal, e.attorneyFees},
      {"further attorney fees", debt.Sct2.Nominal, e.moreFees},
      {"expenses", debt.Hozaot.Nominal, e.expenses},
      {"moved to the deposit", debt.HoavarPikadon.Nominal, e.deposit},
      {"moved to expenses", debt.HoavarHozaot.Nominal, e.toExpenses},
      {"moved to the attorney fee", debt.HoavarSct.Nominal, e.toFee},
      {"received from the client", debt.Hitkabil.Nominal, e.fromClient},
      {"handed over to the client", debt.Hohzar.Nominal, e.toClient},
      {"balance", debt.YetraNominal(), e.balance()},
  };
  for (const auto& fig : figures)
    if (const QString d = near(fig.program, fig.model); !d.isEmpty())
      return at + QString::fromLatin1(fig.name) + u" (program / model) "_s + d;

  // The other roads to the nominal balance: the card's account, the files-of-client report's
  // balance, the balance text the lists show.
  const FileAccountFigures card = FileAccount(path, tik, f.type, false, 0.0);
  if (const QString d = near(card.YetraNominal, e.balance()); !d.isEmpty()) return at + u"card balance "_s + d;
  const FileBalance report = CalcHeshbon(path, tik, f.type, false);
  // The report groups the figures differently from the card: legal costs and execution-office fees
  // count as expenses. Costs of 100, expenses of 30 and a fee of 45 make 175, and a payment part
  // of 50 moved to expenses leaves 125.
  const struct {
    const char* name;
    double program, model;
  } reported[] = {
      {"balance", report.YETRAT_TIK(), e.balance()},
      {"principal", report.KEREN(), e.principal},
      {"expenses", report.HOZAOT(), e.costs + e.expenses + e.hozlpFees},
      {"attorney fees", report.SCT(), e.principalFees + e.attorneyFees + e.moreFees},
      {"deposit balance", report.YETRAT_PKDON(), e.principal - e.deposit + e.fromClient - e.toClient},
      {"expenses balance", report.YETRAT_HOZAOT(), e.costs + e.expenses + e.hozlpFees - e.toExpenses},
      {"attorney fee balance", report.YETRAT_SCT(), e.principalFees + e.attorneyFees + e.moreFees - e.toFee},
  };
  for (const auto& fig : reported)
    if (const QString d = near(fig.program, fig.model); !d.isEmpty())
      return at + u"files-of-client report's "_s + QString::fromLatin1(fig.name) + u" (program / model) "_s + d;
  // Text is compared exactly, so this also catches a rounding or format slip that near would let
  // pass.
  if (const QString text = Get_YetraTik(tik, f.type, false); text != agorot(e.balance(), u"0.00"_s))
    return at + u"balance text "_s + text + u", the model's "_s + agorot(e.balance(), u"0.00"_s);

  // At the working date, with index and interest: the roads agree among themselves.
  const FileDebt today = ReadFileDebt(path, tik, f.type, true);
  // The model holds no revalued figures, so the card's reading serves as the yardstick from here
  // on.
  const FileBalance reportToday = CalcHeshbon(path, tik, f.type, true);
  if (const QString d = near(reportToday.YETRAT_TIK(), today.YetraToday()); !d.isEmpty())
    return at + u"balance at the working date, files-of-client / card "_s + d;
  if (const QString text = Get_YetraTik(tik, f.type, true); text != agorot(today.YetraToday(), u"0.00"_s))
    return at + u"balance text at the working date "_s + text + u", the card's "_s + agorot(today.YetraToday(), u"0.00"_s);
  // The card account is handed the principal's value at the day instead of working it out, so the
  // principal is revalued first, from the file's judgment date.
  const PrincipalTotals revalued = PrincipalTotal(path, tik, f.type, true, JudgmentDateOf(path, tik));
  const FileAccountFigures cardToday = FileAccount(path, tik, f.type, true, revalued.Debt.Today);
  if (const QString d = near(cardToday.Tshlom.Today, today.Tshlom.Today); !d.isEmpty())
    return at + u"payments at the working date, card account / card "_s + d;

  // What a warning letter claims as paid: the card's payments at the working date; its whole
  // claim, less its own fee, the card's balance then. A fixed-sum debt as the letters read it,
  // nominal, is the model's balance. The principal with interest and linkage (and the VAT of an
  // attorney fee principal) is the card's principal at the working date.
  HatraaFee fee;
  double lettersPaid = 0, lettersPrincipal = 0, lettersClaim = 0;
  // The two kinds of letter name their sums differently: for bills the principal is Keren plus its
  // interest and linkage, while a judgment letter already gives them together in TotalPsk.
  if (f.type == u"01"_s) {
    const BillsLetterSums bills = ComputeBillsLetterSums(tik, f.type, fee, 17.0, workDate());
    lettersPaid = bills.Shulam;
    lettersPrincipal = bills.Keren + bills.RibitHatsmada;
    lettersClaim = bills.Total - fee.HatraaSct - fee.HatraaSctMaam;
  } else {
    const JudgmentLetterSums judgment =
        ComputeJudgmentLetterSums(tik, f.type, fee, 17.0, JudgmentDateOf(path, tik), workDate());
    lettersPaid = judgment.Shulam;
    lettersPrincipal = judgment.TotalPsk;
    lettersClaim = judgment.Total - fee.HatraaSct - fee.HatraaSctMaam;
  }
  if (const QString d = near(lettersPaid, today.Tshlom.Today); !d.isEmpty())
    return at + u"payments a warning letter claims / the card's at the working date "_s + d;
  if (const QString d = near(lettersPrincipal, today.principal.All.Today); !d.isEmpty())
    return at + u"the principal a warning letter claims / the card's at the working date "_s + d;
  if (const QString d = near(lettersClaim, today.YetraToday()); !d.isEmpty())
    return at + u"the debt a warning letter claims / the card's balance at the working date "_s + d;
  // Files whose debts lie in KRANOT are left out; the others must give the model's nominal balance
  // here as well.
  if (tableOf(f.type) != u"KRANOT"_s)
    if (const QString d = near(KatzovDebt(tik, f.type, false, workDate()), e.balance()); !d.isEmpty())
      return at + u"the letters' debt (program / model) "_s + d;

  if (const QString d = datedRoadsDiffer(tik, today); !d.isEmpty()) return at + d;

  if (const QString d = bankFileDiffers(tik, f); !d.isEmpty()) return at + d;

  // The file's reminders.
  const Recordset diary = RunDiaryQuery(path, FileDiaryReportQuery(tik));
  // Only the number of reminders is compared here; officeDiffers checks the days they remind on.
  if (diary.recordCount() != f.reminders)
    return at + u"reminders %1, the model's %2"_s.arg(diary.recordCount()).arg(f.reminders);
  return {};
}

}  // namespace

// The rules of the stored data come first, so a broken row is reported as such and not as a
// puzzling difference in some sum.
QString officeDiffers(const Model& model) {
  // A deleted debtor's actions stay on the file's account under his number, as the office
  // keeps them (the number stays taken): those rows are what the model expects.
  QStringList faults;
  static const QRegularExpression named(u"TikNum=\"(\\d+)\".*HiavNum=\"(\\d+)\""_s);
  for (const QString& line : test::officeDataFaults()) {
    // A line is passed over only if the model knows the file, no longer has that debtor and still
    // has an action under his number. With debtor 02 deleted from file 000001 after a payment in
    // his name, the row is expected; were he still in the model, it would be a fault. The closing
    // "rows in all" line is skipped because the rows are judged one by one.
    if (line.startsWith(u"KnownParty PEOLOT: "_s)) {
      const QRegularExpressionMatch hit = named.match(line);
      const auto f = model.files.find(hit.captured(1));
      const bool kept = line.endsWith(u"rows in all"_s) ||
                        (hit.hasMatch() && f != model.files.end() && !f->debtors.contains(hit.captured(2)) &&
                         std::any_of(f->actions.begin(), f->actions.end(),
                                     [&](const SimAction& a) { return a.debtor == hit.captured(2); }));
      if (kept) continue;
    }
    faults << line;
  }
  if (!faults.isEmpty()) return u"the office's data breaks its rules: "_s + faults.join(u"; "_s);
  const QString path = ctx().paths.MainMdbPath;
  // Each known client must exist and the counts must match, so a surplus client is noticed too.
  // Names are not compared here.
  for (auto it = model.clients.begin(); it != model.clients.end(); ++it)
    if (!PersonExists(path, kLakohTable, it.key())) return u"client "_s + it.key() + u" is gone"_s;
  const Database db = Database::open(path);
  const int clients = db.scalar(u"SELECT count(*) FROM LAKOH"_s).toInt();
  if (clients != model.clients.size()) return u"the office holds %1 clients, the model %2"_s.arg(clients).arg(model.clients.size());
  const int files = db.scalar(u"SELECT count(*) FROM TIKIM"_s).toInt();
  // With equal counts, and fileDiffers requiring each of the model's files in the register, a
  // surplus file cannot go unnoticed.
  if (files != model.files.size()) return u"the register holds %1 files, the model %2"_s.arg(files).arg(model.files.size());
  for (auto it = model.files.begin(); it != model.files.end(); ++it)
    if (const QString d = fileDiffers(it.key(), it.value()); !d.isEmpty()) return d;
  if (const QString d = executionOfficeDiffers(model); !d.isEmpty()) return d;
  // This finds reminders that are gone or moved; a surplus one shows in the count made for its
  // file.
  for (auto it = model.reminderDates.begin(); it != model.reminderDates.end(); ++it) {
    const std::optional<DiaryEntry> entry = LoadDiaryEntry(path, it.key());
    if (!entry) return u"reminder %1 is gone"_s.arg(it.key());
    if (entry->remTar != it.value())
      return u"reminder %1 reminds on %2, the model's %3"_s.arg(it.key())
          .arg(entry->remTar.toString(Qt::ISODate), it.value().toString(Qt::ISODate));
  }
  return {};
}

}  // namespace gvia::sim
