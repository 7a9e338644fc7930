// The Execution Office's side of the simulated office: its daily mail files taken in, its full
// dumps built, and an execution file transferred into the register. Each mail file and dump is
// written here from the record layouts, as the mail tests write theirs; the model keeps what it
// brought, and the communication database, the file card's account figures and the register's
// new files are compared with it after every step.

#include <QDir>
#include <QRegularExpression>
#include <algorithm>

#include "../comm/mail/MailSamples.h"
#include "ExecutionOfficeOperations.h"
#include "comm/card/TikCard.h"
#include "comm/files/Transfare.h"
#include "comm/mail/MailFile.h"
#include "comm/mail/MailIntake.h"
#include "comm/transmit/FileOpening.h"
#include "conversion/ZimrakImport.h"
#include "core/text/HebrewText.h"
#include "core/data/Database.h"
#include "core/errors/GviaError.h"
#include "files/HozlpCheckDigit.h"
#include "reference/CodeTables.h"
#include "files/TikRecord.h"
#include "parties/PartyRecords.h"
#include "shell/CommUser.h"

namespace gvia::sim {

using namespace Qt::StringLiterals;

namespace {

const QString kLawyer = u"12345"_s;
const QStringList kOffices{u"12"_s, u"03"_s};
const QStringList kLastNames{u"כהן"_s, u"לוי"_s, u"מזרחי"_s, u"בן דוד"_s, u"אבו חסן"_s, u"שטרנברגר"_s};
const QStringList kFirstNames{u"דוד"_s, u"שרה"_s, u"משה"_s, u"רחל"_s, u"יוסף"_s, u""_s};
// Creditors: a bank and a company, each under an identity number that names someone, so that a
// second file of the same creditor finds the client the first one made.
const QStringList kCreditors{u"בנק הפועלים||123456782"_s, u"חברת החשמל||000000018"_s, u"עירית חיפה||000000026"_s};

QString visual(const QString& logical) {
  QString v = logical;
  std::reverse(v.begin(), v.end());
  return v;
}
QByteArray hebrewField(const QString& logical) { return test::dos(visual(logical)); }
QByteArray digits(qint64 n, int width) { return QByteArray::number(n).rightJustified(width, '0'); }
QString pad(int n, int width) { return QString::number(n).rightJustified(width, u'0'); }
QString movementKey(const SimMovement& mv) { return mv.date.toString(Qt::ISODate) + u'|' + mv.timex; }

// The register's type of an execution file's kind, as the transfer maps it.
QString typeOfKind(const QString& k) { return k == u"0"_s ? u"07"_s : k == u"2"_s ? u"02"_s : u"06"_s; }

struct NewExecutionFile {
  QString number;
  QString kind;
  QString creditor;  // "LNAME|FNAME|ID"
  QStringList debtors;  // "LNAME|FNAME", numbered 01 ...
};

struct MovementLine {
  QString file;
  SimMovement movement;
};

QByteArray tikLine(const QString& number, const QString& kind) {
  return test::mailLine(u"01"_s, u"1000"_s,
                        {{u"NUM"_s, number.toLatin1()}, {u"K"_s, kind.toLatin1()}, {u"OD_NUM"_s, kLawyer.toLatin1()},
                         {u"OPEN_DT"_s, "20210103"}, {u"Status"_s, "3"}});
}
QByteArray debtorLine(const QString& file, const QString& number, const QString& name) {
  return test::mailLine(u"02"_s, u"1000"_s,
                        {{u"NUM_TIK"_s, file.toLatin1()}, {u"NUM"_s, number.toLatin1()},
                         {u"L_NAME"_s, hebrewField(name.section(u'|', 0, 0))},
                         {u"F_NAME"_s, hebrewField(name.section(u'|', 1, 1))}});
}
QByteArray creditorLine(const QString& file, const QString& number, const QString& creditor) {
  return test::mailLine(u"04"_s, u"1000"_s,
                        {{u"NUM_TIK"_s, file.toLatin1()}, {u"NUM"_s, number.toLatin1()},
                         {u"ID"_s, creditor.section(u'|', 2, 2).toLatin1()}, {u"ID_K"_s, "03"},
                         {u"L_NAME"_s, hebrewField(creditor.section(u'|', 0, 0))},
                         {u"F_NAME"_s, hebrewField(creditor.section(u'|', 1, 1))}});
}
QByteArray movementLine(const MovementLine& l) {
  const SimMovement& mv = l.movement;
  return test::mailLine(u"07"_s, u"1000"_s,
                        {{u"TIK_NUM"_s, l.file.toLatin1()},
                         {u"ERECH_DT"_s, mv.date.toString(u"yyyyMMdd"_s).toLatin1()},
                         {u"SCHUM"_s, digits(mv.cents, 15)},
                         {u"SUG_TNUA"_s, mv.credit ? "1" : "2"},
                         {u"KOD_TNUA"_s, mv.code.right(3).toLatin1()},
                         {u"TIMEX"_s, mv.timex.toLatin1()}});
}

#define SIM_CHECK(cond, text)                                                \
  do {                                                                       \
    if (!(cond)) RC_FAIL((u"" text ""_s + u" (" #cond ")"_s).toStdString()); \
  } while (false)

// Every step here: the checks its window makes before, the engine call, then the model's
// figures against the office's, as the office's own steps do.
class ExecutionOfficeStep : public Step {
 public:
  void run(const Model& m, Office&) const override {
    performAndCheck(m, [&] { perform(m); }, [&](Model& next) { apply(next); });
  }

 protected:
  virtual void perform(const Model& m) const = 0;
};

// The communication settings window gives the lawyer's sender number before any mail is read.
void setLawyer(const Model& m) {
  if (m.mail.lawyerSet) return;
  SetLawyerDetails(ctx().paths.MainMdbPath, ctx().paths.KontMdbPath, kLawyer, u"כהן"_s);
}

// A mail file (a day's mail of one execution office) or a full dump: new execution files with
// their creditor and debtors, and account movements of files new and known (a movement stated
// again under its key corrects its sum).
class TakeInMail : public ExecutionOfficeStep {
 public:
  bool dump = false;
  bool again = false;  // the same file delivered a second time, after it was taken in
  QString office;
  QList<NewExecutionFile> files;
  QList<MovementLine> movements;
  // A full dump restates the files it names whole: their records as the model holds them.
  QStringList restated;

  void checkPreconditions(const Model& m) const override {
    for (const NewExecutionFile& f : files) RC_PRE(!m.mail.files.contains(f.number));
    for (const MovementLine& l : movements)
      RC_PRE((m.mail.files.contains(l.file) ||
              std::any_of(files.begin(), files.end(),
                          [&](const NewExecutionFile& f) { return f.number == l.file; })));
    for (const QString& f : restated) RC_PRE(m.mail.files.contains(f));
    RC_PRE((!files.isEmpty() || !movements.isEmpty()));
  }

  void apply(Model& m) const override {
    MailModel& mail = m.mail;
    mail.lawyerSet = true;
    if (dump)
      ++mail.dumps;
    else
      mail.lastMis[office] = mail.lastMis.value(office) + 1;
    for (const NewExecutionFile& f : files) {
      SimExecutionFile e;
      e.kind = f.kind;
      e.creditors.insert(u"01"_s, f.creditor);
      for (int i = 0; i < f.debtors.size(); ++i) e.debtors.insert(pad(i + 1, 2), f.debtors.at(i));
      mail.files.insert(f.number, e);
      mail.lastFile = std::max(mail.lastFile, f.number.right(3).toInt());
    }
    for (const MovementLine& l : movements) {
      mail.files[l.file].movements.insert(movementKey(l.movement), l.movement);
      mail.lastTimex = std::max(mail.lastTimex, l.movement.timex.toInt());
    }
  }

  QByteArray bytes(const Model& m) const {
    QByteArrayList lines;
    for (const QString& number : restated) {
      const SimExecutionFile& e = m.mail.files.find(number).value();
      lines << tikLine(number, e.kind);
      for (auto it = e.creditors.begin(); it != e.creditors.end(); ++it) lines << creditorLine(number, it.key(), it.value());
      for (auto it = e.debtors.begin(); it != e.debtors.end(); ++it) lines << debtorLine(number, it.key(), it.value());
      for (const SimMovement& mv : e.movements) lines << movementLine({number, mv});
    }
    for (const NewExecutionFile& f : files) {
      lines << tikLine(f.number, f.kind) << creditorLine(f.number, u"01"_s, f.creditor);
      for (int i = 0; i < f.debtors.size(); ++i) lines << debtorLine(f.number, pad(i + 1, 2), f.debtors.at(i));
    }
    for (const MovementLine& l : movements) lines << movementLine(l);
    return test::mailFile(lines);
  }

  void perform(const Model& m) const override {
    setLawyer(m);
    const QByteArray content = bytes(m);
    if (dump) {
      const QString folder = ctx().paths.WorkstationFolder + u"/dumps"_s;
      QDir().mkpath(folder);
      const QString path = folder + u"/dump%1.%2"_s.arg(m.mail.dumps + 1, 3, 10, QChar(u'0')).arg(office);
      test::writeFile(path, content);
      const QList<DumpResult> built = BuildFromDumps({path});
      SIM_CHECK(built.size() == 1, "one dump built");
      SIM_CHECK(built.first().status == MailReadStatus::TakenIn, "the dump is built");
      if (again) {
        const QList<DumpResult> twice = BuildFromDumps({path});
        SIM_CHECK(twice.size() == 1 && twice.first().status == MailReadStatus::AlreadyTakenIn,
                  "a dump built before is passed over");
      }
      return;
    }
    const MailFolders folders = mailFolders();
    QDir().mkpath(folders.rcv);
    const QString name = mailFileNameOf(kLawyer, m.mail.lastMis.value(office) + 1, office.toInt());
    test::writeFile(folders.rcv + u'/' + name, content);
    SIM_CHECK(OrderMail(kLawyer) == QStringList{name}, "the mail file waits alone");
    const IntakeRun run = AutoMail(kLawyer, {IntakeEntry{name, true}});
    if (!run.refused.isEmpty()) RC_FAIL((u"the mail file is refused: "_s + run.refused.first().message).toStdString());
    SIM_CHECK(run.takenIn == QStringList{name}, "the mail file is taken in");
    if (again) {
      test::writeFile(folders.rcv + u'/' + name, content);
      const IntakeRun twice = AutoMail(kLawyer, {IntakeEntry{name, true}});
      SIM_CHECK(twice.takenIn.isEmpty() && twice.moved == QStringList{name}, "a copy of a file taken in is moved unread");
    }
  }

  void show(std::ostream& os) const override {
    const auto s = [](const QString& t) { return t.toStdString(); };
    os << (dump ? "build from a full dump of execution office " : "take in a mail file of execution office ")
       << s(office) << (again ? ", delivered twice" : "") << ":";
    for (const QString& f : restated) os << " restating file " << s(f) << ";";
    for (const NewExecutionFile& f : files)
      os << " new file " << s(f.number) << " of kind " << s(f.kind) << ", creditor " << s(f.creditor) << ", debtors ["
         << s(f.debtors.join(u", "_s)) << "];";
    for (const MovementLine& l : movements)
      os << " movement of " << s(l.file) << " on " << s(l.movement.date.toString(Qt::ISODate)) << " ("
         << s(l.movement.timex) << ") code " << s(l.movement.code) << (l.movement.credit ? " credit " : " debit ")
         << s(centsText(l.movement.cents)) << ";";
  }
};

// The transfer window: an execution file becomes a new internal file of the register, its
// creditor the client (found by identity number, or made), its debtors the file's, its
// principal lines its principals and its other lines its actions; a file already carried by an
// internal file is refused and nothing is written.
class TransferFile : public ExecutionOfficeStep {
 public:
  QString number;

  void checkPreconditions(const Model& m) const override { RC_PRE(m.mail.files.contains(number)); }

  static bool carried(const Model& m, const QString& number) {
    return std::any_of(m.files.begin(), m.files.end(), [&](const SimFile& f) { return f.tikHozlp == number; });
  }

  void apply(Model& m) const override {
    if (carried(m, number)) return;
    const SimExecutionFile& e = m.mail.files.find(number).value();
    const QString creditor = e.creditors.first();
    const QString id = creditor.section(u'|', 2, 2);
    // The register's client of that identity number, of the lowest number, whatever road made it.
    QString client;
    for (auto it = m.mail.idOfClient.begin(); it != m.mail.idOfClient.end() && client.isEmpty(); ++it)
      if (it.value() == id && m.clients.contains(it.key())) client = it.key();
    if (client.isEmpty()) {
      int highest = 0;
      for (const QString& c : m.clients.keys()) highest = std::max(highest, c.toInt());
      client = pad(highest + 1, 6);
      m.clients.insert(client, creditor.section(u'|', 0, 1));
      m.mail.idOfClient.insert(client, id);
    }
    SimFile f;
    f.type = typeOfKind(e.kind);
    f.client = client;
    f.tikHozlp = number;
    f.debtors = e.debtors;
    for (auto it = e.creditors.cbegin(); it != e.creditors.cend(); ++it)
      f.creditors.insert(it.key(), it.value().section(u'|', 0, 1));
    // The account in the order the execution office stamped it; each line takes a number.
    QList<SimMovement> lines = e.movements.values();
    std::stable_sort(lines.begin(), lines.end(), [](const SimMovement& a, const SimMovement& b) { return a.timex < b.timex; });
    int counter = 0, principal = 0;
    for (const SimMovement& mv : lines) {
      ++counter;
      SimAction a;
      a.debtor = e.debtors.isEmpty() ? u"00"_s : e.debtors.firstKey();
      a.date = mv.date;
      a.cents = mv.cents;
      if (mv.credit) {
        a.kind = ActionKind::Payment;
        a.code = u"087"_s;
      } else if (mv.code == u"0000"_s) {
        f.principals.insert(pad(++principal, 2), SimPrincipal{u"01"_s, mv.cents, mv.date});
        continue;
      } else if (mv.code == u"0010"_s) {
        a.kind = ActionKind::Expense;
        a.code = u"086"_s;
      } else if (mv.code == u"0021"_s) {
        a.kind = ActionKind::Fee;
        a.code = u"029"_s;
      } else {
        continue;  // a debit that adds nothing to the register's file
      }
      f.actions.insert(pad(counter, 5), a);
    }
    int highest = 0;
    for (const QString& k : m.files.keys()) highest = std::max(highest, k.toInt());
    const QString tik = pad(highest + 1, 6);
    m.files.insert(tik, f);
    m.freedFileNumbers.removeAll(tik);
  }

  void perform(const Model& m) const override {
    const QString before = carried(m, number) ? officeSnapshot() : QString();
    const TransfareOutcome out = Transfare(number, ReadOfficeOdNum());
    if (carried(m, number)) {
      SIM_CHECK(out.kind == TransfareOutcome::Kind::AlreadyInRegister, "a file the register carries is refused");
      SIM_CHECK(officeSnapshot() == before, "a refused transfer leaves the office as it was");
      return;
    }
    if (out.kind != TransfareOutcome::Kind::Transferred)
      RC_FAIL((u"the transfer did not transfer: "_s + out.reason).toStdString());
    Model next = m;
    apply(next);
    const auto made = std::find_if(next.files.begin(), next.files.end(), [&](const SimFile& f) { return f.tikHozlp == number; });
    SIM_CHECK(out.tikNum == made.key(), "the new internal file's number");
    SIM_CHECK(out.lakohNum == made->client, "the file's client");
  }

  void show(std::ostream& os) const override {
    os << "transfer execution file " << number.toStdString() << " into the register";
  }
};

// The file-opening window: the office marks a file in its list, stages the marked files and
// locks them into a request file for the execution office. What the request file carries for the
// file is read back: its number, a creditor line for each creditor, a debtor line for each
// debtor, and a principal line for each principal with its sum. A file opened in the register is
// first given its execution office in the file window (office 12, no execution file's serial
// yet); once its request went out, the staging asks before it sends it again, and the office
// says yes.
class SendOpeningRequest : public ExecutionOfficeStep {
 public:
  QString tik;

  void checkPreconditions(const Model& m) const override {
    RC_PRE(m.files.contains(tik));
    const SimFile& f = m.files.find(tik).value();
    // A transferred file or one opened in the register, whose creditor 01 and debtor 01 stand:
    // without either the lock sets the file aside as incomplete, as its window says.
    RC_PRE(((f.tikHozlp.isEmpty() || m.mail.files.contains(f.tikHozlp)) && f.creditors.contains(u"01"_s) &&
            f.debtors.contains(u"01"_s)));
    // A debtor without a name (a list's second debtor of a phone alone) the staging refuses, and
    // asks the office to name or delete him.
    RC_PRE(std::none_of(f.debtors.begin(), f.debtors.end(), [](const QString& d) { return d == u"|"_s; }));
    RC_PRE(QStringList({u"02"_s, u"03"_s, u"04"_s, u"05"_s, u"06"_s, u"07"_s}).contains(f.type));
  }
  void apply(Model& m) const override {
    SimFile& f = m.files[tik];
    if (f.tikHozlp.isEmpty()) f.bank.officeGiven = f.bank.requested = m.bank.executionOffice = true;
  }

  void perform(const Model& m) const override {
    const SimFile& f = m.files.find(tik).value();
    const QString path = ctx().paths.MainMdbPath;
    if (f.tikHozlp.isEmpty() && !f.bank.officeGiven) {
      std::optional<TikRecord> r = ReadTik(path, tik);
      SIM_CHECK(r.has_value(), "the file is read");
      r->TikHozlp = u"1200000"_s + pad(workDate().year() % 100, 2);
      r->TikHozlp += QString::number(GetHozlpCheckDigit(u"12"_s, u"00000"_s, r->TikHozlp.mid(7, 2)));
      if (!m.bank.executionOffice) {
        const CodeSave saved = SaveCodeRow(PickTable{path, u"SOGBITHZLP"_s}, std::nullopt, u"12"_s, u"תל אביב"_s);
        SIM_CHECK(saved.ok(), "the execution office is entered in the office's list");
      }
      SIM_CHECK(TypedHozlpRefusal(path, r->TikHozlp).text.isEmpty(), "the execution office is one of the office's");
      SIM_CHECK(UpdateTik(path, *r) == TikSave::Saved, "the file is given its execution office");
    }
    Database::open(path).exec(u"UPDATE TIKIM SET Simon2 = 'X' WHERE TikNum = ?"_s, {tik});
    SIM_CHECK(GetCountMisoman() == 1, "one file marked");
    if (f.bank.requested) {
      const StagingRun asked = StageMarkedFiles(0, u"07"_s, [](const QString&) { return true; });
      SIM_CHECK(asked.staged == 0 && asked.sentBefore.size() == 1 && asked.sentBefore.first().tikNum == tik,
                "a file sent and not opened is asked about before it is sent again");
    }
    const StagingRun staged = StageMarkedFiles(0, u"07"_s, [](const QString&) { return true; }, {},
                                               f.bank.requested ? QSet<QString>{tik} : QSet<QString>{});
    if (!staged.refused.isEmpty())
      RC_FAIL((u"the staging refused the file: "_s + staged.refused.first().reason).toStdString());
    SIM_CHECK(staged.staged == 1 && staged.sentBefore.isEmpty(), "the file is staged");
    const FileOpeningLock lock = LockFileOpenings(kLawyer, u"07"_s, workDate());
    if (!lock.refused.isEmpty()) RC_FAIL((u"the lock refused the file: "_s + lock.refused.first().reason).toStdString());
    SIM_CHECK(lock.outcome == FileOpeningLock::Outcome::Written && lock.incomplete.isEmpty() && lock.unplaced.isEmpty(),
              "the lock writes the file");
    SIM_CHECK(lock.files.files.size() == 1, "one request file");
    SIM_CHECK(GetTikimCount() == 0 && GetCountMisoman() == 0, "the staging emptied and the mark cleared");
    QFile written(lock.files.files.first());
    SIM_CHECK(written.open(QIODevice::ReadOnly), "the request file is read");
    int creditors = 0, debtors = 0;
    QString number;
    QList<qint64> sums;
    for (const QByteArray& line : written.readAll().split('\n')) {
      if (line.size() < 9 || line.startsWith("START") || line.startsWith("END")) continue;
      const QByteArray record = line.mid(7, 2);
      if (record == "01") number = QString::fromLatin1(line.mid(10, 10));
      if (record == "02") ++creditors;
      if (record == "03") ++debtors;
      if (record == "09") sums << line.mid(13, 15).toLongLong();
    }
    QList<qint64> model;
    for (const SimPrincipal& p : f.principals) model << p.cents;
    std::sort(sums.begin(), sums.end());
    std::sort(model.begin(), model.end());
    SIM_CHECK(number == tik.rightJustified(10, u'0'), "the request names the file");
    SIM_CHECK(creditors == f.creditors.size(), "a line for each creditor");
    SIM_CHECK(debtors == f.debtors.size(), "a line for each debtor");
    if (sums != model) {
      QStringList a, b;
      for (qint64 c : sums) a << centsText(c);
      for (qint64 c : model) b << centsText(c);
      RC_FAIL((u"the request's principal sums ["_s + a.join(u", "_s) + u"], the model's ["_s + b.join(u", "_s) + u']')
                  .toStdString());
    }
  }

  void show(std::ostream& os) const override {
    os << "mark file " << tik.toStdString() << ", stage it and lock its request to open";
  }
};

// The Zimrak import window: an export file of the older office program (one value a line, in
// DOS Hebrew) becomes an internal file under its number, its creditor the client (a client of
// the same names whose identity number is none or the same, or a new one), its debtor, its
// principal sums and its account's expenses and payments. A number the register holds already
// writes nothing.
class ImportZimrakFile : public ExecutionOfficeStep {
 public:
  QString number;     // five digits
  QString typeLetter;  // "פ" 02, "מ" 06
  QString creditor;    // "LNAME|FNAME|ID"
  QString debtor;      // "LNAME|FNAME"
  QList<qint64> principals;  // the principal of kind 01, and of 02 when given
  struct Line {
    qint64 cents;  // an expense above zero, a payment below
    QDate date;
    QString text;
  };
  QList<Line> account;

  QString tik() const { return u"0"_s + number; }
  void checkPreconditions(const Model&) const override {}

  // The client the import gives the file, and whether it is made now.
  static std::pair<QString, bool> clientOf(const Model& m, const QString& creditor) {
    const QString name = creditor.section(u'|', 0, 1), id = creditor.section(u'|', 2, 2);
    QString found;
    for (auto it = m.clients.begin(); it != m.clients.end(); ++it) {
      if (it.value() != name) continue;
      const QString theirs = m.mail.idOfClient.value(it.key());
      if (!theirs.isEmpty() && theirs != id) continue;
      if (theirs == id) return {it.key(), false};
      if (found.isEmpty()) found = it.key();
    }
    if (!found.isEmpty()) return {found, false};
    int highest = 0;
    for (const QString& c : m.clients.keys()) highest = std::max(highest, c.toInt());
    return {pad(highest + 1, 6), true};
  }

  void apply(Model& m) const override {
    if (m.files.contains(tik())) return;
    const auto [client, made] = clientOf(m, creditor);
    if (made) {
      m.clients.insert(client, creditor.section(u'|', 0, 1));
      m.mail.idOfClient.insert(client, creditor.section(u'|', 2, 2));
    }
    SimFile f;
    f.type = typeLetter == u"מ"_s ? u"06"_s : u"02"_s;
    f.client = client;
    f.debtors.insert(u"01"_s, debtor);
    f.creditors.insert(u"01"_s, creditor.section(u'|', 0, 1));
    for (int i = 0; i < principals.size(); ++i)
      f.principals.insert(pad(i + 1, 2), SimPrincipal{pad(i + 1, 2), principals.at(i), {}});
    int n = 0;
    for (const Line& l : account) {
      SimAction a;
      a.kind = l.cents > 0 ? ActionKind::Expense : ActionKind::Payment;
      a.code = l.cents > 0 ? u"086"_s : u"080"_s;
      a.date = l.date;
      a.cents = std::abs(l.cents);
      a.sipor = l.text;
      f.actions.insert(pad(++n, 5), a);
    }
    m.files.insert(tik(), f);
    m.freedFileNumbers.removeAll(tik());
  }

  QByteArray bytes() const {
    QMap<int, QByteArray> lines{{1, number.toLatin1()},
                                {2, WinCharToDos(typeLetter)},
                                {3, "01"},
                                {4, "15/03/2024"},
                                {5, WinCharToDos(creditor.section(u'|', 0, 0))},
                                {6, WinCharToDos(creditor.section(u'|', 1, 1))},
                                {7, creditor.section(u'|', 2, 2).toLatin1()},
                                {23, WinCharToDos(debtor.section(u'|', 0, 0))},
                                {24, WinCharToDos(debtor.section(u'|', 1, 1))}};
    for (int i = 0; i < principals.size(); ++i) lines.insert(152 + i, centsText(principals.at(i)).toLatin1());
    for (int i = 0; i < account.size(); ++i) {
      lines.insert(359 + 3 * i, centsText(account.at(i).cents).toLatin1());
      lines.insert(360 + 3 * i, account.at(i).date.toString(u"dd/MM/yyyy"_s).toLatin1());
      lines.insert(361 + 3 * i, WinCharToDos(account.at(i).text));
    }
    QByteArray out;
    for (int n = 1; n <= lines.lastKey(); ++n) out += lines.value(n) + "\r\n";
    return out;
  }

  void perform(const Model& m) const override {
    const QString folder = ctx().paths.WorkstationFolder + u"/zimrak"_s;
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    test::writeFile(folder + u'/' + number + u".tik"_s, bytes());
    const bool there = m.files.contains(tik());
    const QString before = there ? officeSnapshot() : QString();
    const ZimrakRun run = ZimrakImporter(ctx().paths.MainMdbPath, u"000000"_s, u"12"_s).run(folder, false, u"00000"_s, workDate());
    SIM_CHECK(run.files.size() == 1, "one export file");
    const ZimrakOutcome& out = run.files.first();
    if (there) {
      SIM_CHECK(out.kind == ZimrakOutcome::Kind::AlreadyThere, "a number the register holds is not imported");
      SIM_CHECK(officeSnapshot() == before, "an import refused leaves the office as it was");
      return;
    }
    if (out.kind != ZimrakOutcome::Kind::Imported) RC_FAIL((u"the import failed: "_s + out.reason).toStdString());
    SIM_CHECK(out.tikNum == tik(), "the file's number");
  }

  void show(std::ostream& os) const override {
    const auto s = [](const QString& t) { return t.toStdString(); };
    os << "import the Zimrak export file " << s(number) << " (type " << s(typeLetter) << "), creditor " << s(creditor)
       << ", debtor " << s(debtor) << ", principals";
    for (qint64 p : principals) os << " " << s(centsText(p));
    for (const Line& l : account)
      os << "; account line " << s(centsText(l.cents)) << " on " << s(l.date.toString(Qt::ISODate)) << " " << s(l.text);
  }
};

// Of a file of the model and the office: the first difference, or nothing.
QString executionFileDiffers(const QString& number, const SimExecutionFile& e) {
  const QString at = u"execution file "_s + number + u": "_s;
  const Database kont = Database::open(ctx().paths.KontMdbPath);
  QStringList debtors, modelDebtors;
  for (const QVariantList& r :
       kont.query(u"SELECT NUM, L_NAME, F_NAME FROM HAIAV WHERE NUM_TIK = ? ORDER BY NUM"_s, {number}).rows())
    debtors << r.at(0).toString() + u' ' + r.at(1).toString() + u'|' + r.at(2).toString();
  for (auto it = e.debtors.begin(); it != e.debtors.end(); ++it) modelDebtors << it.key() + u' ' + it.value();
  if (debtors != modelDebtors)
    return at + u"debtors ["_s + debtors.join(u", "_s) + u"], the model's ["_s + modelDebtors.join(u", "_s) + u']';

  // The file card over its whole range: the account's lines and its totals.
  const std::optional<TikCardData> card =
      LoadTikCard(number, QDate(1900, 1, 1), workDate(), ctx().login, courtInterestRevalue());
  if (!card) return at + u"the card does not find it"_s;
  if (card->kind != e.kind) return at + u"kind "_s + card->kind + u", the model's "_s + e.kind;
  if (card->listedLines.size() != e.movements.size())
    return at + u"the card lists %1 account lines, the model %2"_s.arg(card->listedLines.size()).arg(e.movements.size());
  qint64 debits = 0, credits = 0;
  for (const SimMovement& mv : e.movements) (mv.credit ? credits : debits) += mv.cents;
  const struct {
    const char* name;
    double program;
    qint64 model;
  } figures[] = {{"debits", card->figures.totalHiov, debits},
                 {"credits", card->figures.totalZecoi, credits},
                 {"debits less credits", card->figures.yetraHiovZecoi, debits - credits}};
  for (const auto& f : figures)
    if (std::llround(f.program * 100.0) != f.model)
      return at + u"the card's "_s + QString::fromLatin1(f.name) + u" (program / model) "_s +
             QString::number(f.program, 'f', 2) + u" / "_s + centsText(f.model);
  return {};
}

}  // namespace

QString executionOfficeDiffers(const Model& model) {
  const Database kont = Database::open(ctx().paths.KontMdbPath);
  const int files = kont.scalar(u"SELECT count(*) FROM TIK"_s).toInt();
  if (files != model.mail.files.size())
    return u"the communication database holds %1 execution files, the model %2"_s.arg(files).arg(model.mail.files.size());
  for (auto it = model.mail.files.begin(); it != model.mail.files.end(); ++it)
    if (const QString d = executionFileDiffers(it.key(), it.value()); !d.isEmpty()) return d;
  for (auto it = model.files.begin(); it != model.files.end(); ++it) {
    if (it->tikHozlp.isEmpty()) continue;
    const std::optional<TikRecord> r = ReadTik(ctx().paths.MainMdbPath, it.key());
    if (r && r->TikHozlp != it->tikHozlp)
      return u"file "_s + it.key() + u" carries execution file "_s + r->TikHozlp + u", the model's "_s + it->tikHozlp;
  }
  return {};
}

namespace {
// A value drawn evenly from [from, to), whatever the size the sequence has grown to.
int draw(int from, int to) { return *rc::gen::resize(100, rc::gen::inRange(from, to)); }
qint64 draw64(qint64 from, qint64 to) { return *rc::gen::resize(100, rc::gen::inRange<qint64>(from, to)); }
}  // namespace

rc::Gen<StepPtr> anyExecutionOfficeStep(const Model& m) {
  return rc::gen::exec([m]() -> StepPtr {
    const QStringList known = m.mail.files.keys();
    if (draw(0, 5) == 0) {
      auto z = std::make_shared<ImportZimrakFile>();
      QStringList low;
      for (const QString& k : m.files.keys())
        if (k.toInt() < 100000) low << k;
      z->number = !low.isEmpty() && draw(0, 4) == 0 ? low.at(draw(0, int(low.size()))).right(5)
                                                    : pad(40000 + draw(1, 999), 5);
      z->typeLetter = draw(0, 2) == 0 ? u"מ"_s : u"פ"_s;
      static const QStringList creditors = kCreditors + QStringList{u"כהן|דוד|000000034"_s};
      z->creditor = creditors.at(draw(0, int(creditors.size())));
      z->debtor = kLastNames.at(draw(0, int(kLastNames.size()))) + u'|' + kFirstNames.at(draw(0, int(kFirstNames.size())));
      for (int i = 0, n = draw(1, 3); i < n; ++i) z->principals << draw64(1, 100000000);
      for (int i = 0, n = draw(0, 4); i < n; ++i) {
        const int day = draw(0, 1550);
        z->account << ImportZimrakFile::Line{(draw(0, 2) == 0 ? -1 : 1) * draw64(1, 5000000),
                                             QDate(2021, 1, 1).addDays(day), draw(0, 2) == 0 ? u"תשלום"_s : QString()};
      }
      return z;
    }
    QStringList transferred;
    for (auto it = m.files.begin(); it != m.files.end(); ++it)
      if (!it->tikHozlp.isEmpty() || !it->listRow.isEmpty()) transferred << it.key();
    const int what = known.isEmpty() && transferred.isEmpty() ? 0 : draw(0, 7);
    if (what == 5 && !transferred.isEmpty()) {
      auto r = std::make_shared<SendOpeningRequest>();
      r->tik = transferred.at(draw(0, int(transferred.size())));
      return r;
    }
    if (what >= 4 && !known.isEmpty()) {
      auto t = std::make_shared<TransferFile>();
      t->number = known.at(draw(0, int(known.size())));
      return t;
    }
    auto o = std::make_shared<TakeInMail>();
    o->dump = what == 3;
    o->again = draw(0, 4) == 0;
    o->office = kOffices.at(draw(0, int(kOffices.size())));
    const int newFiles = draw(known.isEmpty() ? 1 : 0, 3);
    QStringList all = known;
    for (int i = 0; i < newFiles; ++i) {
      NewExecutionFile f;
      f.number = o->office + kLawyer + pad(m.mail.lastFile + i + 1, 3);
      static const QStringList kinds{u"0"_s, u"2"_s, u"4"_s};
      f.kind = kinds.at(draw(0, 3));
      f.creditor = kCreditors.at(draw(0, int(kCreditors.size())));
      const int debtors = draw(1, 3);
      for (int d = 0; d < debtors; ++d)
        f.debtors << kLastNames.at(draw(0, int(kLastNames.size()))) + u'|' +
                         kFirstNames.at(draw(0, int(kFirstNames.size())));
      o->files << f;
      all << f.number;
    }
    if (o->dump && !known.isEmpty()) o->restated << known.at(draw(0, int(known.size())));
    const int movements = draw(o->dump || newFiles == 0 ? 1 : 0, 4);
    int timex = m.mail.lastTimex;
    for (int i = 0; i < movements; ++i) {
      MovementLine l;
      l.file = all.at(draw(0, int(all.size())));
      const auto e = m.mail.files.find(l.file);
      if (e != m.mail.files.end() && !e->movements.isEmpty() && draw(0, 4) == 0) {
        // The same movement stated again, its sum corrected.
        l.movement = e->movements.values().at(draw(0, int(e->movements.size())));
      } else {
        static const QDate ends[] = {QDate(2021, 12, 31), QDate(2024, 2, 29), QDate(2025, 3, 31)};
        const int day = draw(-3, 1550);
        l.movement.date = day < 0 ? ends[-day - 1] : QDate(2021, 1, 1).addDays(day);
        l.movement.timex = pad(++timex, 8);
        l.movement.credit = draw(0, 3) == 0;
        static const QStringList codes{u"0000"_s, u"0000"_s, u"0010"_s, u"0021"_s, u"0015"_s};
        l.movement.code = codes.at(draw(0, int(codes.size())));
      }
      const int shape = draw(0, 4);
      l.movement.cents = shape == 0 ? draw64(1, 100)
                                    : shape == 1 ? qint64(draw(1, 20000)) * 100
                                                 : draw64(1, 100000000);
      o->movements << l;
    }
    return o;
  });
}

StepPtr takeInMailFile(const QString& office, const QString& number, const QString& kind, const QString& creditor,
                       const QStringList& debtors, const QStringList& movements) {
  auto o = std::make_shared<TakeInMail>();
  o->office = office;
  o->files << NewExecutionFile{number, kind, creditor, debtors};
  int timex = 0;
  for (const QString& text : movements) {
    MovementLine l{number, {}};
    l.movement.date = QDate::fromString(text.section(u'|', 0, 0), Qt::ISODate);
    l.movement.code = text.section(u'|', 1, 1);
    l.movement.credit = text.section(u'|', 2, 2) == u"C"_s;
    l.movement.cents = text.section(u'|', 3, 3).toLongLong();
    l.movement.timex = pad(++timex, 8);
    o->movements << l;
  }
  return o;
}

StepPtr importZimrakFile(const QString& number, const QString& typeLetter, const QString& creditor,
                         const QString& debtor, const QList<qint64>& principals) {
  auto z = std::make_shared<ImportZimrakFile>();
  z->number = number;
  z->typeLetter = typeLetter;
  z->creditor = creditor;
  z->debtor = debtor;
  z->principals = principals;
  return z;
}

StepPtr sendOpeningRequest(const QString& tik) {
  auto r = std::make_shared<SendOpeningRequest>();
  r->tik = tik;
  return r;
}

StepPtr transferExecutionFile(const QString& number) {
  auto t = std::make_shared<TransferFile>();
  t->number = number;
  return t;
}

}  // namespace gvia::sim
