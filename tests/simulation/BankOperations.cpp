// The banks' files and a file's documents in the simulated office. Each bank's file is made as
// its window makes it, over the files the office marks or chooses for it, with the office's
// details the bank asks for entered first as a new office enters them; the file written is then
// read back by its record layouts, and every file it names is compared with the model: its
// numbers, its debtors, its principal sums and its account's sums; a file not chosen is absent.
// A file holding a text the bank's code page cannot carry may be left out, named; one the model
// knows to hold nothing of the kind must be there.

#include "BankOperations.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "bank/arab/ArbFile.h"
#include "bank/arab/ArbFileIndex.h"
#include "bank/arab/ArbPrepare.h"
#include "bank/hapoalim/BplDatabase.h"
#include "bank/hapoalim/HapoalimSend.h"
#include "bank/leumi/BankFiles.h"
#include "bank/leumi/StatusFile.h"
#include "clients/PersonRecords.h"
#include "core/data/Database.h"
#include "core/data/RecordHelpers.h"
#include "core/errors/GviaError.h"
#include "core/results/SettingsLoaders.h"
#include "core/secrets/SecretStore.h"
#include "core/text/HebrewText.h"
#include "ExecutionOfficeOperations.h"
#include "filecard/FileDocuments.h"
#include "forms/documents/DocumentFiles.h"
#include "revaluation/FileDebt.h"
#include "revaluation/RevaluationCore.h"

namespace gvia::sim {

using namespace Qt::StringLiterals;

namespace {

#define BANK_CHECK(cond, text)                                               \
  do {                                                                       \
    if (!(cond)) RC_FAIL((u"" text ""_s + u" (" #cond ")"_s).toStdString()); \
  } while (false)

int draw(int from, int to) { return *rc::gen::resize(100, rc::gen::inRange(from, to)); }
QString pad(int n, int width) { return QString::number(n).rightJustified(width, u'0'); }
template <typename T>
QString anyOf(const QList<T>& list) {
  return list.at(draw(0, int(list.size())));
}

QString lname(const QString& name) { return name.section(u'|', 0, 0); }
QString fname(const QString& name) { return name.section(u'|', 1, 1); }

// Whether a text is written in the banks' files as typed: Hebrew letters, ASCII and blanks. A
// text with typographic punctuation may be written in its plain form, or its file left out.
bool plainText(const QString& text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) {
    return IsHebrewLetter(c.unicode()) || (c.unicode() >= 0x20 && c.unicode() < 0x7F);
  });
}

// Whether a file holds only texts every bank's file carries as they are: its debtors' names
// and its actions' remarks.
bool plainFile(const SimFile& f) {
  for (const QString& d : f.debtors)
    if (!plainText(d)) return false;
  for (const SimAction& a : f.actions)
    if (!plainText(a.sipor)) return false;
  return true;
}

// Whether a refusal speaks Hebrew, as every message of the office does.
bool inHebrew(const QString& text) {
  static const QRegularExpression letter(u"[\u05D0-\u05EA]"_s);
  return text.contains(letter);
}

qint64 centsOf(QByteArrayView text) {
  return std::llround(QString::fromLatin1(text).trimmed().toDouble() * 100.0);
}

QString sumsText(QList<qint64> sums) {
  std::sort(sums.begin(), sums.end());
  QStringList out;
  for (qint64 c : sums) out << centsText(c);
  return u'[' + out.join(u", "_s) + u']';
}

// A field of a fixed-width record by its layout, the record's content starting at `offset`.
QByteArray fieldOf(const QByteArray& line, const BankOutLayout& l, const QString& column, int offset = 0) {
  for (int i = 0; i < l.fields.size(); ++i)
    if (l.fields.at(i).column == column) return line.mid(offset + l.start(i) - 1, l.fields.at(i).width);
  RC_FAIL(("no field " + column + " in record " + l.code).toStdString());
}
QString hebrewOf(const QByteArray& field) { return DosVisualToWinLogical(field).trimmed(); }

QStringList linesOf(const QByteArray& bytes) {
  QStringList out;
  for (QByteArray line : bytes.split('\n')) {
    if (line.endsWith('\r')) line.chop(1);
    if (!line.isEmpty()) out << QString::fromLatin1(line);
  }
  return out;
}

// What one file of a bank's file carried, read back.
struct Written {
  QString bankNumber, serial;
  QStringList debtors;         // names, in order
  QList<qint64> principals;    // principal sums
  QList<qint64> movements;     // the account's money movements (Leumi), the principals revalued (Hapoalim)
  qint64 principal = 0, payments = 0, expenses = 0, fees = 0, toClient = 0;
  bool sums = false;  // a sums record was read
  QMap<QString, qint64> figures;  // the sums record's amounts by column (the Arab bank's)
};

// The model's principal sums of a file, each row's sum as typed.
// The principal sums as the card counts them: an ordinary file's attorney-fee principal (kind
// 03) with its VAT, which a bank's record, carrying no kind, could not add itself.
QList<qint64> principalSums(const SimFile& f) {
  const double vat = 1.0 + StoredMaam() / 100.0;
  QList<qint64> out;
  for (const SimPrincipal& p : f.principals)
    out << (DebtTableOf(f.type) == u"KRANOT"_s && p.kind == u"03"_s ? qRound64(double(p.cents) * vat) : p.cents);
  return out;
}

QString debtorName(const QString& name, int width) {
  return (lname(name).trimmed() + u' ' + fname(name).trimmed()).trimmed().left(width).trimmed();
}

// The whole of a file written for a bank against the model, each figure the bank's file holds.
QString writtenDiffers(const QString& tik, const SimFile& f, const Written& w, int nameWidth, bool withMovements) {
  const QString at = u"file "_s + tik + u": "_s;
  if (w.debtors.size() != f.debtors.size())
    return at + u"%1 debtors written, the model's %2"_s.arg(w.debtors.size()).arg(f.debtors.size());
  int i = 0;
  for (const QString& d : f.debtors) {
    const QString expected = debtorName(d, nameWidth);
    if (plainText(expected) && w.debtors.at(i).trimmed() != expected)
      return at + u"debtor written \""_s + w.debtors.at(i) + u"\", the model's \""_s + expected + u'"';
    ++i;
  }
  if (sumsText(w.principals) != sumsText(principalSums(f)))
    return at + u"principal sums written "_s + sumsText(w.principals) + u", the model's "_s + sumsText(principalSums(f));
  if (!w.sums) return {};
  qint64 principal = 0, payments = 0, expenses = 0, fees = 0, toClient = 0;
  QList<qint64> movements;
  for (const SimPrincipal& p : f.principals)
    if (p.kind == u"01"_s) principal += p.cents;
  for (const SimAction& a : f.actions) {
    switch (a.kind) {
      case ActionKind::Payment: payments += a.cents; movements << a.cents; break;
      case ActionKind::Expense: expenses += a.cents; movements << a.cents; break;
      case ActionKind::Fee: fees += a.cents; movements << a.cents; break;
      case ActionKind::ToClient: toClient += a.cents; movements << a.cents; break;
      case ActionKind::Opening:
        fees += a.attorneyFee;
        movements << a.attorneyFee << a.hozlpFee;
        break;
      default: break;
    }
  }
  const struct {
    const char* name;
    qint64 written, model;
  } figures[] = {{"principal", w.principal, principal}, {"payments", w.payments, payments},
                 {"expenses", w.expenses, expenses},    {"attorney fees", w.fees, fees},
                 {"handed to the client", w.toClient, toClient}};
  for (const auto& fig : figures)
    if (fig.written != fig.model)
      return at + QString::fromLatin1(fig.name) + u" written "_s + centsText(fig.written) + u", the model's "_s +
             centsText(fig.model);
  if (withMovements && sumsText(w.movements) != sumsText(movements))
    return at + u"money movements written "_s + sumsText(w.movements) + u", the model's "_s + sumsText(movements);
  return {};
}

// Whether a refusal names the file, as each bank's window lists the files it left out.
bool namesFile(const QStringList& refused, const QString& tik) {
  return std::any_of(refused.begin(), refused.end(), [&](const QString& r) { return r.contains(tik); });
}

// The office's lawyer, as the lawyers window enters him, once: the bank files name him.
void enterLawyer(const Model& m) {
  if (m.bank.lawyer || !OfficeLawyerRow(Database::open(ctx().paths.MainMdbPath)).isEmpty()) return;
  BANK_CHECK(SavePerson(ctx().paths.MainMdbPath, kAdvocateTable, true, u"000001"_s,
                        {{u"NUM"_s, u"000001"_s}, {u"LNAME"_s, u"לוי"_s}, {u"FNAME"_s, u"דן"_s}}) == PersonSave::Added,
             "the lawyer is entered");
}

class BankStep : public Step {
 public:
  void run(const Model& m, Office&) const override {
    performAndCheck(m, [&] { perform(m); }, [&](Model& next) { apply(next); });
  }

 protected:
  virtual void perform(const Model& m) const = 0;
};

// --- Bank Leumi's status file ------------------------------------------------------------------

// The bank files window: each file tied to the bank's number in its bank details (the ones not
// tied yet are tied now, with the number typed without its zeros), the chosen ones marked in
// the list, the status file built and read back, and the marks cleared again.
class LeumiStatusFile : public BankStep {
 public:
  QStringList marked;
  QStringList tie;  // files tied now, each to the next bank number
  QString clash;    // a file the office first tries to tie to a bank number another file has: refused

  void checkPreconditions(const Model& m) const override {
    RC_PRE(!marked.isEmpty());
    for (const QString& t : marked + tie) {
      const auto f = m.files.constFind(t);
      RC_PRE(f != m.files.constEnd());
      RC_PRE((f->type == u"77"_s && (!tie.contains(t) || f->bank.number.isEmpty())));
    }
    if (!clash.isEmpty())
      RC_PRE((!takenNumber(m).isEmpty() && m.files.contains(clash) &&
              m.files.value(clash).bank.number.isEmpty()));
  }

  // The bank number of the lowest-numbered tied file, which another file cannot take.
  static QString takenNumber(const Model& m) {
    for (const SimFile& f : m.files)
      if (!f.bank.number.isEmpty()) return f.bank.number;
    return {};
  }

  void apply(Model& m) const override {
    m.bank.lawyer = m.bank.leumiSender = true;
    for (const QString& t : tie) {
      SimBankFile& b = m.files[t].bank;
      b.number = pad(++m.bank.lastBankNumber + 4560, 7);
      b.serial = u"001"_s;
    }
  }

  void perform(const Model& m) const override {
    const QString path = ctx().paths.MainMdbPath;
    enterLawyer(m);
    if (!m.bank.leumiSender)
      SaveSenderDetails(path, {u"12345"_s, u"כהן ושות"_s, u"גביה"_s, u"03-5551234"_s, {}, u"3"_s});
    if (!clash.isEmpty()) {
      BankTieDetails d;
      d.numTik = takenNumber(m);
      d.tikSidori = u"001"_s;
      const QString before = officeSnapshot();
      try {
        SaveBankTie(path, clash, d);
        RC_FAIL(("file " + clash + " is tied to bank file " + takenNumber(m) + ", which another file has").toStdString());
      } catch (const GviaError& e) {
        BANK_CHECK(inHebrew(e.description()) && officeSnapshot() == before,
                   "a bank number another file has is refused in Hebrew, and nothing is written");
      }
    }
    int number = m.bank.lastBankNumber;
    for (const QString& t : tie) {
      BANK_CHECK(!LoadBankTie(path, t), "the file has no bank details yet");
      BankTieDetails d;
      d.numTik = QString::number(++number + 4560);
      d.tikSidori = u"1"_s;
      SaveBankTie(path, t, d);
    }
    for (const QString& t : marked) ToggleBankFileMark(path, t);
    BANK_CHECK(CountMarkedBankFiles(path) == marked.size(), "the files marked");
    const QString out = ctx().paths.WorkstationFolder + u"/status.txt"_s;
    Model next = m;
    apply(next);
    // With no marked file that the bank takes whole, the build may find none left to send: it
    // refuses in Hebrew and writes nothing.
    const bool mayFindNone = std::none_of(marked.begin(), marked.end(), [&](const QString& t) {
      const SimFile& f = next.files.find(t).value();
      return !f.bank.number.isEmpty() && plainFile(f);
    });
    const auto bytesAt = [](const QString& p) {
      QFile f(p);
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytesAt(out);
    ActiveOrOwnRun run;
    StatusBuildResult built;
    try {
      built = BuildStatusFile(path, ctx().paths.AdvBankMdbPath, out, workDate(), *run);
    } catch (const GviaError& e) {
      SetAllBankFileMarks(path, false);
      if (mayFindNone && inHebrew(e.description()) && bytesAt(out) == before) return;
      RC_FAIL(("the status file is refused: " + e.description()).toStdString());
    }
    SetAllBankFileMarks(path, false);
    QFile file(out);
    BANK_CHECK(file.open(QIODevice::ReadOnly), "the status file is written");
    QMap<QString, Written> written;
    Written* current = nullptr;
    const QStringList lines = linesOf(file.readAll());
    BANK_CHECK(built.lines == lines.size(), "the lines the build counts");
    for (const QString& text : lines) {
      const QByteArray line = text.toLatin1();
      BANK_CHECK(line.size() == 200, "every line is 200 characters");
      const QString code = text.left(2);
      if (code == u"00"_s || code == u"99"_s) continue;
      const BankOutLayout& l = StatusLayout(code);
      if (code == u"10"_s) {
        const QString tik = QString::fromLatin1(fieldOf(line, l, u"TIK_ADV"_s)).right(6);
        BANK_CHECK(!written.contains(tik), "each file written once");
        current = &written[tik];
        current->bankNumber = QString::fromLatin1(fieldOf(line, l, u"TIK_NUM"_s)).trimmed();
        current->serial = QString::fromLatin1(fieldOf(line, l, u"SIDORI"_s)).trimmed();
        current->sums = true;
        continue;
      }
      BANK_CHECK(current, "a file's records follow its record 10");
      if (code == u"20"_s) {
        current->principal = centsOf(fieldOf(line, l, u"SCHOM_KEREN"_s));
        current->payments = centsOf(fieldOf(line, l, u"SCHOM_TAKBUL"_s));
        current->expenses = centsOf(fieldOf(line, l, u"SCHOM_HOSAOT"_s));
        current->fees = centsOf(fieldOf(line, l, u"SCHOM_SCHAR"_s));
        current->toClient = centsOf(fieldOf(line, l, u"SCHOM_HOVAR_BANK"_s));
      }
      if (code == u"30"_s) current->debtors << hebrewOf(fieldOf(line, l, u"Name"_s));
      if (code == u"40"_s) current->principals << centsOf(fieldOf(line, l, u"SCHOM_HOV"_s));
      if (code == u"60"_s) current->movements << centsOf(fieldOf(line, l, u"SCHOM_KEREN"_s));
    }
    for (auto it = next.files.begin(); it != next.files.end(); ++it) {
      const QString& tik = it.key();
      const SimFile& f = it.value();
      const bool sent = marked.contains(tik) && !f.bank.number.isEmpty();
      if (!sent) {
        if (written.contains(tik)) RC_FAIL(("file " + tik + " is written, not marked or without bank details").toStdString());
        if (marked.contains(tik) && !built.withoutDetails.contains(tik))
          RC_FAIL(("file " + tik + " is marked without bank details, and not named so").toStdString());
        continue;
      }
      if (!written.contains(tik)) {
        if (!plainFile(f) && namesFile(built.refused, tik)) continue;
        RC_FAIL(("file " + tik + " is not written: " + built.refused.join(u"; "_s)).toStdString());
      }
      const Written& w = written[tik];
      if (w.bankNumber != f.bank.number || w.serial != f.bank.serial)
        RC_FAIL(("file " + tik + " goes as bank file " + w.bankNumber + "/" + w.serial + ", the model's " +
                 f.bank.number + "/" + f.bank.serial).toStdString());
      if (const QString d = writtenDiffers(tik, f, w, 20, true); !d.isEmpty()) RC_FAIL(("status file: " + d).toStdString());
    }
  }

  void show(std::ostream& os) const override {
    if (!clash.isEmpty()) os << "try to tie file " << clash.toStdString() << " to a bank number another file has; ";
    os << "Leumi status file: tie files [" << tie.join(u", "_s).toStdString() << "] to the bank's numbers, mark ["
       << marked.join(u", "_s).toStdString() << "], build it and clear the marks";
  }
};

// --- The Arab bank's export file ---------------------------------------------------------------

// The Arab bank's window: the office's details entered once, the chosen files taken from the
// index of files with a creditor and a debtor and prepared, the export file written and read
// back, and the prepared files taken out again.
class ArabBankFile : public BankStep {
 public:
  QStringList chosen;

  static bool inIndex(const SimFile& f) { return !f.debtors.isEmpty() && !f.creditors.isEmpty(); }

  void checkPreconditions(const Model& m) const override {
    RC_PRE(!chosen.isEmpty());
    for (const QString& t : chosen) {
      const auto f = m.files.constFind(t);
      RC_PRE(f != m.files.constEnd());
      RC_PRE(inIndex(*f));
    }
  }
  void apply(Model& m) const override { m.bank.arabOffice = m.bank.lawyer = true; }

  void perform(const Model& m) const override {
    const QString path = ctx().paths.MainMdbPath, arb = ctx().paths.ArbBnkMdbPath;
    enterLawyer(m);
    if (!m.bank.arabOffice)
      BANK_CHECK(SaveArbOffice(arb, {u"1234"_s, u"כהן ושות"_s, u"גביה"_s, u"035551234"_s, {}, u"12"_s}).isEmpty(),
                 "the office's details are saved");
    // The index: the files with a creditor and a debtor, by number.
    const Recordset index = ArbFileIndex(path);
    QStringList indexed, model;
    QMap<QString, QString> hozlp;
    for (const QVariantList& r : index.rows()) {
      indexed << r.at(index.fieldIndex(u"TikNum"_s)).toString();
      hozlp.insert(indexed.last(), r.at(index.fieldIndex(u"TikHozlp"_s)).toString());
    }
    for (auto it = m.files.begin(); it != m.files.end(); ++it)
      if (inIndex(it.value())) model << it.key();
    if (indexed != model)
      RC_FAIL(("the Arab bank's index [" + indexed.join(u", "_s) + "], the model's [" + model.join(u", "_s) + "]")
                  .toStdString());
    QStringList prepared, refused;
    for (const QString& t : chosen) {
      const ArbPrepareOutcome out = ArbPrepareFile(path, arb, hozlp.value(t), workDate(), {}, t);
      if (out.status == ArbPrepareStatus::Prepared) {
        prepared << t;
        continue;
      }
      if (out.status == ArbPrepareStatus::Refused && !plainFile(m.files.find(t).value()) && out.message.contains(t)) {
        refused << t;
        continue;
      }
      RC_FAIL(("file " + t + " is not prepared: " + out.message).toStdString());
    }
    const QString outPath = ctx().paths.WorkstationFolder + u"/arb.txt"_s;
    QFile::remove(outPath);
    ArbFileResult result;
    try {
      result = WriteArbFile(arb, path, workDate(), outPath);
    } catch (const GviaError& e) {
      ArbDeleteAllPrepared(arb);
      if (prepared.isEmpty()) return;  // no file left: nothing is written, and it says so
      RC_FAIL(("the Arab bank's file is refused: " + e.description()).toStdString());
    }
    ArbDeleteAllPrepared(arb);
    BANK_CHECK(!prepared.isEmpty(), "a file is written only with a file prepared");
    BANK_CHECK(result.refused.isEmpty(), "a prepared file is written");
    QFile file(outPath);
    BANK_CHECK(file.open(QIODevice::ReadOnly), "the Arab bank's file is written");
    // Each file's records: its file record (kind 77), then the other tables', known by their kind.
    QMap<QString, BankOutLayout> layouts;
    for (const QString& table : ArbDetailTables()) {
      const BankOutLayout l = ArbRecordLayout(table);
      layouts.insert(table, l);
    }
    static const QMap<QString, QString> kinds{{u"ARBTIK"_s, u"77"_s}, {u"ARBSUM"_s, u"20"_s},
                                              {u"ARBHAIAV"_s, u"30"_s}, {u"ARBKRN"_s, u"40"_s},
                                              {u"ARBMINHA"_s, u"50"_s}, {u"ARBTN"_s, u"60"_s},
                                              {u"ARBTNZC"_s, u"70"_s}};
    const QStringList lines = linesOf(file.readAll());
    BANK_CHECK(result.lines == lines.size(), "the lines the file counts");
    QMap<QString, Written> written;
    Written* current = nullptr;
    for (int n = 1; n + 1 < lines.size(); ++n) {
      const QByteArray line = lines.at(n).toLatin1();
      BANK_CHECK(line.size() == 200, "every line is 200 characters");
      // The content stands on the right, blanks before it: the widest record whose kind stands
      // where its content starts.
      QString table;
      int widest = 0;
      for (auto it = layouts.begin(); it != layouts.end(); ++it) {
        const int start = 200 - it->width();
        if (it->width() > widest && line.mid(start, 2) == kinds.value(it.key()).toLatin1() &&
            line.left(start).trimmed().isEmpty()) {
          table = it.key();
          widest = it->width();
        }
      }
      BANK_CHECK(!table.isEmpty(), "every line is a record of a table");
      const BankOutLayout& l = layouts[table];
      const int offset = 200 - l.width();
      if (table == u"ARBTIK"_s) {
        const QString tik = QString::fromLatin1(fieldOf(line, l, u"TIK_INOD"_s, offset)).right(6);
        BANK_CHECK(!written.contains(tik), "each file written once");
        current = &written[tik];
        for (const QString& column : {u"SUMTV"_s, u"SUMPTIHA"_s})
          current->figures.insert(column, centsOf(fieldOf(line, l, column, offset)));
        continue;
      }
      BANK_CHECK(current, "a file's records follow its file record");
      if (table == u"ARBSUM"_s) {
        current->sums = true;
        for (const BankOutField& fld : l.fields)
          if (fld.column.startsWith(u"SUM"_s, Qt::CaseInsensitive))
            current->figures.insert(fld.column.toUpper(), centsOf(fieldOf(line, l, fld.column, offset)));
      }
      if (table == u"ARBHAIAV"_s) current->debtors << hebrewOf(fieldOf(line, l, u"Name"_s, offset));
      if (table == u"ARBKRN"_s) current->principals << centsOf(fieldOf(line, l, u"SUMHOV"_s, offset));
    }
    for (auto it = m.files.begin(); it != m.files.end(); ++it) {
      const QString& tik = it.key();
      if (!prepared.contains(tik)) {
        if (written.contains(tik)) RC_FAIL(("file " + tik + " is written, not prepared").toStdString());
        continue;
      }
      if (!written.contains(tik)) RC_FAIL(("file " + tik + " is prepared and not written").toStdString());
      SimFile f = it.value();
      Written w = written[tik];
      // The sums record sends the card's figures, each as booked and at the working date.
      const FileDebt debt = ReadFileDebt(path, tik, f.type, true);
      const auto cents = [](double v) { return std::llround(v * 100.0); };
      const struct {
        const char* column;
        double card;
      } sums[] = {{"SUMKRN", debt.principal.Debt.Nominal}, {"SUMKRNW", debt.principal.Debt.Today},
                  {"SUMSC", debt.Fees(false)},             {"SUMSCW", debt.Fees(true)},
                  {"SUMHZ", debt.Expenses(false)},         {"SUMHZW", debt.Expenses(true)},
                  {"SUMTAKB", debt.Tshlom.Nominal},        {"SUMTAKW", debt.Tshlom.Today},
                  {"SUMTAKBNK", debt.Hitkabil.Nominal},    {"SUMAVBNK", debt.HoavarPikadon.Nominal}};
      if (!w.sums) RC_FAIL(("Arab bank's file: file " + tik + " has no sums record").toStdString());
      // The file record: the claim (the principal, none for cheques) and the opening's sum.
      qint64 opening = 0;
      for (const SimAction& a : f.actions)
        if (a.kind == ActionKind::Opening) {
          opening = a.cents;
          break;
        }
      const qint64 claim = f.type == u"01"_s ? 0 : cents(debt.principal.Debt.Nominal);
      if (w.figures.value(u"SUMTV"_s) != claim || w.figures.value(u"SUMPTIHA"_s) != opening)
        RC_FAIL(("Arab bank's file: file " + tik + ": claim / opening written " + centsText(w.figures.value(u"SUMTV"_s)) +
                 " / " + centsText(w.figures.value(u"SUMPTIHA"_s)) + ", the model's " + centsText(claim) + " / " +
                 centsText(opening))
                    .toStdString());
      for (const auto& sum : sums) {
        const qint64 sent = w.figures.value(QString::fromLatin1(sum.column));
        if (std::llabs(sent - cents(sum.card)) > 1)
          RC_FAIL(("Arab bank's file: file " + tik + ": " + QString::fromLatin1(sum.column) + " written " +
                   centsText(sent) + ", the card's " + QString::number(sum.card, 'f', 2))
                      .toStdString());
      }
      w.sums = false;
      if (const QString d = writtenDiffers(tik, f, w, 20, false); !d.isEmpty())
        RC_FAIL(("Arab bank's file: " + d).toStdString());
    }
  }

  void show(std::ostream& os) const override {
    os << "Arab bank's file: prepare [" << chosen.join(u", "_s).toStdString()
       << "] from the index, write the file, take the prepared files out";
  }
};

// --- Bank Hapoalim's data file -----------------------------------------------------------------

const QStringList kHapoalimTypes{u"01"_s, u"02"_s, u"03"_s, u"04"_s, u"05"_s, u"06"_s, u"07"_s, u"08"_s};

// Whether the bank's codes carry a file whole: its principals revalued by court interest, its
// texts plain. Another may be left out, named.
bool hapoalimPlain(const SimFile& f) {
  return plainFile(f) && std::all_of(f.principals.begin(), f.principals.end(),
                                     [](const SimPrincipal& p) { return p.method == 0; });
}

// The send window: the client chosen as the bank's, a full send of its files under the next
// running number, the archive opened and its data file read back.
class HapoalimDataFile : public BankStep {
 public:
  QString client;

  QStringList files(const Model& m) const {
    QStringList out;
    for (auto it = m.files.begin(); it != m.files.end(); ++it)
      if (it->client == client && kHapoalimTypes.contains(it->type)) out << it.key();
    return out;
  }

  void checkPreconditions(const Model& m) const override {
    RC_PRE(m.bank.hapoalimSends < kMaxSeduri);
    // A send whose every file is left out sends nothing: the office sends a client with a file
    // the bank takes whole, or with none.
    const QStringList f = files(m);
    RC_PRE((f.isEmpty() || std::any_of(f.begin(), f.end(),
                                       [&](const QString& t) { return hapoalimPlain(m.files.value(t)); })));
  }
  void apply(Model& m) const override {
    if (m.clients.contains(client)) ++m.bank.hapoalimSends;
  }

  void perform(const Model& m) const override {
    const QString bpl = bplMdbPath();
    OpenBplDatabase(bpl);
    HapSendRequest r;
    r.mainPath = ctx().paths.MainMdbPath;
    r.bplPath = bpl;
    r.archiveFolder = bnkHapFolder();
    r.sender = {u"00123"_s, u"01234"_s, u"123456789"_s, u"07"_s};
    r.seduri = pad(m.bank.hapoalimSends + 1, 3);
    r.lakohNum = client;
    r.delta = false;
    r.destFolder = ctx().paths.WorkstationFolder + u"/toBank"_s;
    QDir().mkpath(r.destFolder);
    r.workDate = workDate();
    r.now = QDateTime(workDate(), QTime(9, 5));
    r.rates = RateBook::Current();
    if (!m.clients.contains(client)) {
      // A client merged into another or deleted: the send is refused before anything is done.
      const QString before = officeSnapshot();
      try {
        SendBankHapoalem(r, SecretStore::OfOffice());
      } catch (const GviaError& e) {
        BANK_CHECK(e.description().contains(client) && officeSnapshot() == before &&
                       GetAdvInfo(bpl).seduriNum.toInt() == m.bank.hapoalimSends,
                   "a send for a client no longer on record is refused, naming it, and nothing is written");
        return;
      }
      RC_FAIL(("a send for client " + client + ", no longer on record, is not refused").toStdString());
    }
    const HapSendResult sent = SendBankHapoalem(r, SecretStore::OfOffice());
    QProcess unzip;
    unzip.start(u"unzip"_s, {u"-p"_s, sent.copyPath});
    BANK_CHECK(unzip.waitForFinished(60000) && unzip.exitCode() == 0, "the archive opens");
    QMap<QString, Written> written;
    QStringList kinds;
    for (const QString& text : linesOf(unzip.readAllStandardOutput())) {
      const QByteArray line = text.toLatin1();
      const QByteArray kind = line.mid(10, 5);
      if (kind == "10000" || line.size() < 300) continue;
      const QString tik = QString::fromLatin1(line.mid(24, 16)).right(6);
      if (kind == "10001") {
        BANK_CHECK(!written.contains(tik), "each file written once");
        written[tik];
        continue;
      }
      BANK_CHECK(written.contains(tik), "a file's records follow its file record");
      if (kind == "10002") written[tik].debtors << QString();
      if (kind == "10005") {
        written[tik].principals << QString::fromLatin1(line.mid(51, 15)).toLongLong();
        written[tik].movements << (line.at(70) == '-' ? -1 : 1) * QString::fromLatin1(line.mid(71, 15)).toLongLong();
      }
    }
    const QStringList sentFiles = files(m);
    for (auto it = m.files.begin(); it != m.files.end(); ++it) {
      const QString& tik = it.key();
      const SimFile& f = it.value();
      if (!sentFiles.contains(tik)) {
        if (written.contains(tik)) RC_FAIL(("file " + tik + " is sent, not the bank client's or of its types").toStdString());
        continue;
      }
      if (!written.contains(tik)) {
        if (!hapoalimPlain(f) && namesFile(sent.refused, tik)) continue;
        RC_FAIL(("file " + tik + " is not sent: " + sent.refused.join(u"; "_s)).toStdString());
      }
      Written w = written[tik];
      // Debtors are counted here, their names are the bank's own form.
      if (w.debtors.size() != f.debtors.size())
        RC_FAIL(("Hapoalim data file: file " + tik + ": " + QString::number(w.debtors.size()) + " debtors, the model's " +
                 QString::number(f.debtors.size())).toStdString());
      if (sumsText(w.principals) != sumsText(principalSums(f)))
        RC_FAIL(("Hapoalim data file: file " + tik + ": principal sums " + sumsText(w.principals) + ", the model's " +
                 sumsText(principalSums(f))).toStdString());
      // Each principal at the working date, as the card revalues it.
      QList<qint64> card;
      for (const DebtRow& row : ReadFileDebt(ctx().paths.MainMdbPath, tik, f.type, true).principal.rows)
        card << std::llround(row.today * 100.0);
      std::sort(card.begin(), card.end());
      std::sort(w.movements.begin(), w.movements.end());
      bool same = card.size() == w.movements.size();
      for (int i = 0; same && i < card.size(); ++i) same = std::llabs(card.at(i) - w.movements.at(i)) <= 1;
      if (!same)
        RC_FAIL(("Hapoalim data file: file " + tik + ": principals at the working date " + sumsText(w.movements) +
                 ", the card's " + sumsText(card)).toStdString());
    }
  }

  void show(std::ostream& os) const override {
    os << "Hapoalim data file: a full send of client " << client.toStdString() << "'s files";
  }
};

// --- A file's documents ------------------------------------------------------------------------

QString documentsFolder(const QString& tik) { return ctx().paths.DocumentsPath + u'/' + tik; }
DocsOwner ownerOf(const SimFile& f, const QString& tik) { return {f.client.toLongLong(), tik, documentsFolder(tik)}; }

// The folder's files, to tell that a refused attach left nothing behind.
QString folderSnapshot(const QString& tik) {
  QStringList out;
  for (const QFileInfo& i : QDir(documentsFolder(tik)).entryInfoList(QDir::Files | QDir::Hidden)) out << i.fileName();
  return out.join(u'|');
}

// The attach window: an outside file copied into the file's documents folder with its row; a
// name the folder holds already, or one no file can have, is refused and nothing is written.
// The documents list: a document removed, its row and its copy.
class AttachDocument : public BankStep {
 public:
  QString tik, fileName, subject;
  bool remove = false;
  bool deleteSource = false;

  void checkPreconditions(const Model& m) const override {
    const auto f = m.files.constFind(tik);
    RC_PRE(f != m.files.constEnd());
    if (remove) RC_PRE(f->bank.attachments.contains(fileName));
  }
  // A name no file of the folder can have: empty, longer than the stored 100 characters, a folder
  // in it, or a character a file name cannot hold.
  static bool badName(const QString& name) {
    static const QString forbidden = u"/\\:*?\"<>|"_s;
    return name.isEmpty() || name.size() > 100 ||
           std::any_of(name.begin(), name.end(), [](QChar c) { return forbidden.contains(c) || c.unicode() < 0x20; });
  }
  bool refused(const Model& m) const {
    return !remove && (m.files.find(tik)->bank.attachments.contains(fileName) || badName(fileName));
  }
  QByteArray content() const { return (u"מסמך "_s + fileName + u' ' + subject).toUtf8(); }

  void apply(Model& m) const override {
    if (refused(m)) return;
    SimBankFile& b = m.files[tik].bank;
    if (remove)
      b.attachments.remove(fileName);
    else
      b.attachments.insert(fileName, {subject, content()});
  }

  void perform(const Model& m) const override {
    const SimFile& f = m.files.find(tik).value();
    const DocsOwner owner = ownerOf(f, tik);
    if (remove) {
      BANK_CHECK(DeleteDocuments(ctx().paths.MainMdbPath, owner.card, tik, owner.folder, {fileName}).isEmpty(),
                 "the document's copy is removed");
      return;
    }
    const QString source = ctx().paths.WorkstationFolder + u"/outside"_s;
    QDir(source).removeRecursively();
    QDir().mkpath(source);
    if (!badName(fileName)) {
      QFile out(source + u'/' + fileName);
      BANK_CHECK(out.open(QIODevice::WriteOnly) && out.write(content()) == content().size(), "the outside file");
    }
    if (refused(m)) {
      const QString before = officeSnapshot(), folder = folderSnapshot(tik);
      try {
        AttachFile(owner, {source, fileName, subject, deleteSource});
      } catch (const GviaError& e) {
        BANK_CHECK(inHebrew(e.description()), "a refusal in Hebrew");
        BANK_CHECK(officeSnapshot() == before && folderSnapshot(tik) == folder, "a refused attach writes nothing");
        return;
      }
      RC_FAIL("the attach is not refused");
    }
    const AttachResult done = AttachFile(owner, {source, fileName, subject, deleteSource});
    BANK_CHECK(done.destination == owner.folder + u'/' + fileName, "the copy's place");
    BANK_CHECK(!deleteSource || !QFile::exists(source + u'/' + fileName), "the outside file goes when asked");
  }

  void show(std::ostream& os) const override {
    if (remove)
      os << "remove document \"" << fileName.toStdString() << "\" of file " << tik.toStdString();
    else
      os << "attach \"" << fileName.toStdString() << "\" (subject \"" << subject.toStdString() << "\") to file "
         << tik.toStdString() << (deleteSource ? ", the outside file deleted" : "");
  }
};

const QStringList kDocumentNames{u"כתב תביעה.pdf"_s,
                                 u"O’Brien – מכתב.docx"_s,
                                 u"צילום ת״ז (2).jpg"_s,
                                 u"הסכם פשרה בין הצדדים לאחר גישור ממושך בבית המשפט השלום בתל אביב יפו.txt"_s,
                                 u"scan 2024-12-31.tif"_s,
                                 u"a/b.txt"_s,
                                 QString(97, u'א') + u".pdf"_s,
                                 QString(96, u'ב') + u".pdf"_s,
                                 u"שגוי?.txt"_s};

}  // namespace

QString bankFileDiffers(const QString& tik, const SimFile& f) {
  const QString path = ctx().paths.MainMdbPath;
  // Its bank tie, as the bank details window shows it.
  const std::optional<BankTieDetails> tie = LoadBankTie(path, tik);
  if (tie.has_value() != !f.bank.number.isEmpty())
    return tie ? u"bank details the model does not hold"_s : u"its bank details are gone"_s;
  if (tie && (tie->numTik.toString() != f.bank.number || tie->tikSidori.toString() != f.bank.serial))
    return u"bank file "_s + tie->numTik.toString() + u'/' + tie->tikSidori.toString() + u", the model's "_s +
           f.bank.number + u'/' + f.bank.serial;
  // Its documents, as its card lists them, each with its copy in the file's folder.
  const QList<DocumentRow> rows = FileDocuments(path, f.client.toLongLong(), tik, documentsFolder(tik));
  QStringList listed, model;
  for (const DocumentRow& r : rows) listed << r.fileName + u" ("_s + r.subject + u')';
  for (auto it = f.bank.attachments.begin(); it != f.bank.attachments.end(); ++it)
    model << it.key() + u" ("_s + it->subject + u')';
  listed.sort();
  if (listed != model) return u"documents ["_s + listed.join(u", "_s) + u"], the model's ["_s + model.join(u", "_s) + u']';
  for (auto it = f.bank.attachments.begin(); it != f.bank.attachments.end(); ++it) {
    QFile copy(documentsFolder(tik) + u'/' + it.key());
    if (!copy.open(QIODevice::ReadOnly) || copy.readAll() != it->content) return u"the copy of "_s + it.key() + u" differs"_s;
  }
  return {};
}

rc::Gen<StepPtr> anyBankStep(const Model& m) {
  return rc::gen::exec([m]() -> StepPtr {
    const QStringList files = m.files.keys();
    if (files.isEmpty()) return hapoalimDataFile(m.clients.isEmpty() ? u"000001"_s : anyOf(m.clients.keys()));
    const auto some = [&](const QStringList& from) {
      QStringList out;
      for (const QString& t : from)
        if (draw(0, 3) != 0) out << t;
      if (out.isEmpty() && !from.isEmpty()) out << anyOf(from);
      return out;
    };
    QStringList bank, untied, indexed, own, withDocuments;
    for (auto it = m.files.begin(); it != m.files.end(); ++it) {
      if (it->type == u"77"_s) {
        bank << it.key();
        if (it->bank.number.isEmpty()) untied << it.key();
      }
      if (ArabBankFile::inIndex(it.value())) indexed << it.key();
      // A file opened in the register that its request can name: creditor 01 and debtor 01.
      if (it->tikHozlp.isEmpty() && it->creditors.contains(u"01"_s) && it->debtors.contains(u"01"_s) &&
          QStringList({u"02"_s, u"03"_s, u"04"_s, u"05"_s, u"06"_s, u"07"_s}).contains(it->type))
        own << it.key();
      if (!it->bank.attachments.isEmpty()) withDocuments << it.key();
    }
    QList<int> ops{2, 5, 5};
    if (!bank.isEmpty()) ops << 0 << 0;
    if (!indexed.isEmpty()) ops << 1 << 1;
    if (!own.isEmpty()) ops << 3 << 3;
    if (!withDocuments.isEmpty()) ops << 4;
    const int chosenOp = ops.at(draw(0, int(ops.size())));
    switch (chosenOp) {
      case 0: {
        auto s = std::make_shared<LeumiStatusFile>();
        s->marked = some(bank);
        for (const QString& t : untied)
          if (draw(0, 4) != 0) s->tie << t;
        if (!untied.isEmpty() && draw(0, 4) == 0) s->clash = anyOf(untied);
        return s;
      }
      case 1: return arabBankFile(some(indexed));
      case 2: {
        // Now and then a client the office merged into another or deleted, chosen before.
        QString gone = pad(m.clients.isEmpty() ? 1 : m.clients.lastKey().toInt() + 1, 6);
        for (int c = 1; c < gone.toInt(); ++c)
          if (!m.clients.contains(pad(c, 6))) gone = pad(c, 6);
        return hapoalimDataFile(m.clients.isEmpty() || draw(0, 6) == 0 ? gone : anyOf(m.clients.keys()));
      }
      case 3: return sendOpeningRequest(anyOf(own));
      case 4: {
        const QString tik = anyOf(withDocuments);
        return removeDocument(tik, anyOf(m.files.find(tik)->bank.attachments.keys()));
      }
      default: {
        auto a = std::make_shared<AttachDocument>();
        a->tik = anyOf(files);
        a->fileName = anyOf(kDocumentNames);
        a->subject = draw(0, 3) == 0 ? QString() : u"מסמך לתיק – \"סופי\""_s;
        a->deleteSource = draw(0, 2) == 0;
        return a;
      }
    }
  });
}

StepPtr leumiStatusFile(const QStringList& marked, const QString& clash) {
  auto s = std::make_shared<LeumiStatusFile>();
  s->marked = marked;
  s->tie = clash.isEmpty() ? marked : QStringList();
  s->clash = clash;
  return s;
}
StepPtr arabBankFile(const QStringList& chosen) {
  auto s = std::make_shared<ArabBankFile>();
  s->chosen = chosen;
  return s;
}
StepPtr hapoalimDataFile(const QString& client) {
  auto s = std::make_shared<HapoalimDataFile>();
  s->client = client;
  return s;
}
StepPtr attachDocument(const QString& tik, const QString& fileName, const QString& subject) {
  auto a = std::make_shared<AttachDocument>();
  a->tik = tik;
  a->fileName = fileName;
  a->subject = subject;
  return a;
}
StepPtr removeDocument(const QString& tik, const QString& fileName) {
  auto a = std::make_shared<AttachDocument>();
  a->tik = tik;
  a->fileName = fileName;
  a->remove = true;
  return a;
}

}  // namespace gvia::sim
