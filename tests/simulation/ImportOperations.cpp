// The imports of the simulated office. The list import's workbook is written by xlwt, as the
// import's own tests write theirs; the DOS folder's tables by shapelib's writer, as the
// conversion's tests write theirs. The model takes the files each brings from what it was given,
// never from the program's tables.

#include "ImportOperations.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>

#include "../conversion/ConversionFixtures.h"
#include "conversion/DosConversion.h"
#include "conversion/RashotShedorImport.h"
#include "core/errors/GviaError.h"
#include "core/input/NumberText.h"
#include "core/readers/XlsSheet.h"
#include "core/results/SharedLookups.h"

namespace gvia::sim {

using namespace Qt::StringLiterals;

namespace {

// Zero-fills on the left and cuts nothing: pad(7, 6) gives "000007", and a number longer than the
// width stays whole.
QString pad(qint64 n, int width) { return QString::number(n).rightJustified(width, u'0'); }
// The range is half open, so draw(0, 4) gives 0 to 3. RapidCheck narrows inRange at small sizes;
// the size is fixed at 100 so that early cases too draw from the whole range. The star works just
// inside a property or a rc::gen::exec body.
int draw(int from, int to) { return *rc::gen::resize(100, rc::gen::inRange(from, to)); }
qint64 draw64(qint64 from, qint64 to) { return *rc::gen::resize(100, rc::gen::inRange<qint64>(from, to)); }
// The list must hold something, as an empty range cannot be drawn from. The result refers into the
// list, so when the list is a temporary the value has to be copied within the same expression, as
// the callers here do.
template <typename T>
const T& pick(const QList<T>& list) { return list.at(draw(0, int(list.size()))); }
// Gives 0 for no keys, so numbering that goes on from it starts at 1; a key that is no number
// counts as 0 too.
int highestOf(const QStringList& keys) {
  int h = 0;
  for (const QString& k : keys) h = std::max(h, k.toInt());
  return h;
}

// The text must be a string literal, since it is joined to its neighbours by the preprocessor. The
// do/while makes the macro one statement, so it can stand under an if without braces.
#define SIM_CHECK(cond, text)                                                \
  do {                                                                       \
    if (!(cond)) RC_FAIL((u"" text ""_s + u" (" #cond ")"_s).toStdString()); \
  } while (false)

// A refusal: a Hebrew message, and the office's data as it was.
void expectRefused(const QString& before, const QString& message, const QString& what) {
  static const QRegularExpression hebrew(u"[\u05D0-\u05EA]"_s);
  if (!message.contains(hebrew)) RC_FAIL((what + u": refused without a Hebrew word: "_s + message).toStdString());
  // The conversion's own logs, made empty on its first run, hold nothing of the office's.
  const auto withoutLogs = [](const QString& snapshot) {
    // A line is dropped just when it is the log's name alone. Any row such a log gained stays in
    // the list and makes the comparison fail.
    QStringList lines = snapshot.split(u'\n');
    lines.removeIf([](const QString& l) { return l == u"HAMARA_KEPT"_s || l == u"HAMARA_TABLES"_s; });
    return lines;
  };
  if (withoutLogs(officeSnapshot()) != withoutLogs(before))
    RC_FAIL((what + u": refused, yet the office's data changed"_s).toStdString());
}

// Ties the two halves of an import together for performAndCheck: perform runs the program's import
// on the real office, and apply works out on the model what should have come of it. A derived step
// must keep the two in agreement.
class ImportStep : public Step {
 public:
  void run(const Model& m, Office&) const override {
    performAndCheck(m, [&] { perform(m); }, [&](Model& next) { apply(next); });
  }

 protected:
  virtual void perform(const Model& m) const = 0;
};

// --- The list import -----------------------------------------------------------------------

const QString kBadSum = u"12א"_s;
// The refused() below knows bad cells by equality with these two texts. Another kind of unreadable
// cell must be added there as well, or the model will expect its list to be imported.
const QString kBadDate = u"31/02/2024"_s;

// The date a row's date cell stands for (none for an empty cell); a text's two-digit year is
// of the 2000s below 30, as the older files wrote it.
QDate dateOf(const ListRow& r) {
  // The text wins over r.date, as it does in the workbook. "31.1.23" splits into 31, 1 and 23 and
  // gives 2023-01-31, while a year of 98 would give 1998. A day that does not exist gives an
  // invalid date.
  if (r.dateText.isEmpty()) return r.date;
  const QStringList parts = r.dateText.split(QRegularExpression(u"[/.]"_s));
  int year = parts.value(2).toInt();
  if (parts.value(2).size() == 2) year += year < 30 ? 2000 : 1900;
  return QDate(year, parts.value(1).toInt(), parts.value(0).toInt());
}
bool refused(const ListRow& r) { return r.sumText == kBadSum || r.dateText == kBadDate; }
// An identity number as two are compared: its digits, nine of them.
QString idKey(const QString& id) {
  // "03456789-1" becomes "034567891", and " 12 345 678 " becomes "012345678", the same key as the
  // number typed without its leading zero. An empty identity stays empty and does not turn into
  // nine zeros.
  QString digits = id;
  digits.remove(QRegularExpression(u"[- ]"_s));
  return digits.isEmpty() ? QString() : digits.rightJustified(9, u'0');
}
qint64 sumCents(const ListRow& r) { return typedCents(r.sum); }
// The row as the import knows a row it took before: the client, link number, payer, debt and date.
QString rowKey(const QString& client, const ListRow& r) {
  // The five fields keep this order because anyListRow splits the key to build the same row again.
  // The link number counts by its first 12 characters: "KISHOR-1234567890" is known as
  // "KISHOR-12345". A row without a sum has "-", which keeps it apart from a sum of 0, and a row
  // without a date ends in an empty field. The payer's name is no part of the key.
  return QStringList{client, r.kishor.left(12), idKey(r.id), r.withSum ? QString::number(sumCents(r)) : u"-"_s,
                     dateOf(r).toString(Qt::ISODate)}
      .join(u'|');
}

// One list loaded for one client. The rows are the single source for both sides: workbook() writes
// them as cells for the program to read, and apply() turns the same rows into the files the model
// expects.
class ImportList : public ImportStep {
 public:
  QString client;
  QList<ListRow> rows;
  qint64 expenses = 0;  // thousandths, as typed

  void checkPreconditions(const Model& m) const override {
    // The model must know the client, because apply takes the creditor's name from it.
    RC_PRE(m.clients.contains(client));
    RC_PRE(!rows.isEmpty());
  }

  // One bad row is enough to refuse the list, even when the other rows are good or the bad row is
  // itself a credit.
  bool refusedWhole() const { return std::any_of(rows.begin(), rows.end(), refused); }

  // The files the rows open, in order: a credit and a row taken before open none.
  void apply(Model& m) const override {
    if (refusedWhole()) return;
    // Numbers go on from the highest file the model holds and leave gaps unfilled: with files
    // 000001 and 000004 the first row opens 000005.
    int next = highestOf(m.files.keys());
    for (const ListRow& r : rows) {
      if (r.withSum && r.sum < 0) continue;
      const QString key = rowKey(client, r);
      // The search also sees the files this loop has just inserted, so a row that stands twice in
      // one list opens one file.
      if (std::any_of(m.files.begin(), m.files.end(), [&](const SimFile& f) { return f.listRow == key; })) continue;
      SimFile f;
      f.type = u"07"_s;
      f.client = client;
      f.listRow = key;
      f.creditors.insert(u"01"_s, m.clients.value(client));
      f.debtors.insert(u"01"_s, r.payer);
      // A phone without a name still makes a second debtor, with both names empty ("|"); a phone
      // of blanks does not. The section keeps the two names and leaves out the identity number
      // that follows them.
      if (!r.second.isEmpty() || !r.phone2.trimmed().isEmpty()) f.debtors.insert(u"02"_s, r.second.isEmpty() ? u"|"_s : r.second.section(u'|', 0, 1));
      const QDate date = dateOf(r);
      if (r.withSum) f.principals.insert(u"01"_s, SimPrincipal{u"01"_s, sumCents(r), date});
      // The test is on the rounded sum, so expenses that come to no whole agora add no action.
      // Otherwise each opened file gets the full expenses as its first action, on the date of its
      // own row.
      if (typedCents(expenses) > 0) {
        SimAction a;
        a.kind = ActionKind::Expense;
        a.code = u"086"_s;
        a.date = date;
        a.cents = typedCents(expenses);
        f.actions.insert(u"00001"_s, a);
      }
      const QString tik = pad(++next, 6);
      m.files.insert(tik, f);
      // A number that an erased file had given up is in use again from here on.
      m.freedFileNumbers.removeAll(tik);
    }
  }

  // The workbook: the titles, then a row of 22 cells for each row of the list.
  QString workbook() const {
    QJsonArray sheet;
    for (int i = 0; i < rows.size(); ++i) {
      const ListRow& r = rows.at(i);
      QJsonArray cells;
      // Cells start as null, and the script skips nulls, so whatever is not set below stays a
      // truly empty cell and not an empty text.
      for (int c = 0; c < kRashotShedorColumns; ++c) cells.append(QJsonValue::Null);
      const auto text = [&](int c, const QString& t) {
        if (!t.isEmpty()) cells[c] = t;
      };
      cells[0] = i + 1;
      text(1, r.kishor);
      // The payer is held as last name, then first name, while the sheet has the first name in
      // column 2 and the last name in column 3.
      text(2, r.payer.section(u'|', 1, 1));
      text(3, r.payer.section(u'|', 0, 0));
      // A numeric cell loses leading zeros; idKey fills them in again, so both forms of an
      // identity lead to the same row key.
      if (r.idAsNumber && !r.id.isEmpty())
        cells[6] = r.id.toDouble();
      else
        text(6, r.id);
      text(7, r.second.section(u'|', 2, 2));
      // The second party is held as last name, first name and identity number, and goes into
      // columns 9, 8 and 7, in reverse.
      text(8, r.second.section(u'|', 1, 1));
      text(9, r.second.section(u'|', 0, 0));
      text(10, u"תל אביב"_s);
      text(11, u"הרצל"_s);
      cells[12] = 12;
      text(18, r.phone2);
      // A sum given as text takes the place of the number. Numbers are held in thousandths, so
      // 12340 is written as 12.34.
      if (!r.sumText.isEmpty())
        cells[20] = r.sumText;
      else if (r.withSum)
        cells[20] = double(r.sum) / 1000.0;
      if (!r.dateText.isEmpty())
        cells[21] = r.dateText;
      else if (r.date.isValid())
        cells[21] = QJsonObject{{u"d"_s, QJsonArray{r.date.year(), r.date.month(), r.date.day()}}};
      // JSON has no date type, so a date travels as an object under "d" and the script makes a
      // real date cell of it; a date given as text stays a text cell. Both forms have to be read
      // by the import.
      sheet.append(cells);
    }
    // Base64 keeps the rows out of the script's own quoting: the names hold quotes and Hebrew
    // letters, which could otherwise break the Python literal.
    const QByteArray data = QJsonDocument(sheet).toJson(QJsonDocument::Compact).toBase64();
    const QByteArray script =
        "import sys, json, base64, datetime, xlwt\n"
        "rows = json.loads(base64.b64decode('" + data + "').decode('utf-8'))\n"
        "wb = xlwt.Workbook(encoding='utf-8')\n"
        "ws = wb.add_sheet('debts')\n"
        "dates = xlwt.easyxf(num_format_str='dd/mm/yyyy')\n"
        "for c in range(22):\n"
        "    ws.write(0, c, 'col%d' % c)\n"
        "for r, row in enumerate(rows, start=1):\n"
        "    for c, v in enumerate(row):\n"
        "        if v is None:\n"
        "            continue\n"
        "        if isinstance(v, dict):\n"
        "            ws.write(r, c, datetime.date(*v['d']), dates)\n"
        "        else:\n"
        "            ws.write(r, c, v)\n"
        "wb.save(sys.argv[1])\n";
    const QString folder = ctx().paths.WorkstationFolder + u"/lists"_s;
    QDir().mkpath(folder);
    return test::writeXls(script.constData(), folder + u"/debts.xls"_s);
  }

  void perform(const Model& m) const override {
    // The window: a client picked, a workbook of rows loaded, the expenses box typed.
    const XlsSheet sheet = XlsSheet::read(workbook());
    // The sheet holds one line more than the list, the titles, and the reader must not count it
    // among its rows.
    SIM_CHECK(sheet.rows.size() == rows.size(), "the workbook's rows are read");
    // The expenses pass through their typed text and back, as they would from the window's box,
    // instead of being handed over as a number.
    const QString typed = moneyText(expenses, 0);
    const QString office = OfficeLawyerNumber(ctx().paths.MainMdbPath);
    // The office is recorded before the import, and just where a refusal is expected, since
    // nothing else compares against it.
    const QString before = refusedWhole() ? officeSnapshot() : QString();
    try {
      const RashotShedorResult r = ImportRashotShedor(ctx().paths.MainMdbPath, sheet, client,
                                                      office.isEmpty() ? u"000000"_s : office, typedMoney(typed));
      if (refusedWhole()) RC_FAIL("a list with a sum or a date that is none is imported");
      // The expected number of files comes from applying the step to a copy of the model, so
      // repeats and credits are counted by the same rules as in apply.
      Model next = m;
      apply(next);
      if (r.created != next.files.size() - m.files.size())
        RC_FAIL(u"the list opened %1 files, the model %2"_s.arg(r.created).arg(next.files.size() - m.files.size()).toStdString());
      const int credits = int(std::count_if(rows.begin(), rows.end(), [](const ListRow& x) { return x.withSum && x.sum < 0; }));
      SIM_CHECK(r.credits.size() == credits, "the credits named");
      // Credits are named apart from the skipped rows. Of five rows with one credit and one taken
      // before, three open files: 3 + 1 + 1 = 5. A row that vanished without being named would
      // break the sum.
      SIM_CHECK(r.created + r.skipped.size() + credits == rows.size(), "every row opened a file or is named");
    } catch (const GviaError& e) {
      // An error on a list that should have been accepted is passed on, so that it fails the test
      // and is not taken for a refusal.
      if (!refusedWhole()) throw;
      expectRefused(before, e.description(), u"a list with a sum or a date that is none"_s);
    }
  }

  void show(std::ostream& os) const override {
    const auto s = [](const QString& t) { return t.toStdString(); };
    os << "import a list for client " << s(client) << ", expenses " << s(moneyText(expenses, 0)) << ":";
    for (const ListRow& r : rows) {
      os << " [link " << s(r.kishor) << ", payer " << s(r.payer) << " id " << s(r.id) << (r.idAsNumber ? " (a number)" : "");
      if (!r.second.isEmpty() || !r.phone2.isEmpty()) os << ", second " << s(r.second) << " phone " << s(r.phone2);
      os << ", sum " << (!r.sumText.isEmpty() ? "text " + s(r.sumText) : r.withSum ? s(moneyText(r.sum, 2)) : "none");
      os << ", date " << (!r.dateText.isEmpty() ? "text " + s(r.dateText) : r.date.isValid() ? s(r.date.toString(Qt::ISODate)) : "none")
         << "]";
    }
  }
};

// Each is "LNAME|FNAME", and either part may be empty. The signs a name can bring are among them:
// the Hebrew hyphen, the curved apostrophe, the Hebrew double quote, a dash, a plain double quote,
// and a long name.
const QStringList kPayers{u"כהן|משה"_s, u"לוי|"_s, u"|דן"_s, u"בן־חיים|אברהם"_s, u"O’Brien|Kate"_s,
                          u"ש״ס – שירותים בע\"מ|"_s,
                          u"חברת הבנייה והשיכון המאוחדת של מרכז הארץ והשפלה|בע״מ"_s};

ListRow anyListRow(const Model& m, const QString& client) {
  // A row taken before, given again (the same list loaded twice): its key's values.
  QStringList before;
  for (const SimFile& f : m.files)
    if (f.listRow.startsWith(client + u'|')) before << f.listRow;
  ListRow r;
  // Drawn before the choice below, so a repeated row may come with another payer's name. It must
  // still be recognised, as the name is not in the key.
  r.payer = pick(kPayers);
  if (!before.isEmpty() && draw(0, 4) == 0) {
    const QStringList k = pick(before).split(u'|');
    r.kishor = k.at(1);
    r.id = k.at(2);
    r.withSum = k.at(3) != u"-"_s;
    // The key holds agorot and the row thousandths: 1500 in the key becomes 15000 here, which
    // gives 1500 again when the key is rebuilt. An empty date in the key likewise gives an invalid
    // date and again an empty field.
    r.sum = r.withSum ? k.at(3).toLongLong() * 10 : 0;
    r.date = QDate::fromString(k.at(4), Qt::ISODate);
    return r;
  }
  r.kishor = pick(QStringList{u"K1"_s, u"1234567"_s, u"KISHOR-1234567890"_s, QString()});
  const QString id = pick(QStringList{u"12345678"_s, u"012345678"_s, u"03456789-1"_s, u" 12 345 678 "_s, QString()});
  r.id = id;
  // An identity with a hyphen or blanks can be written just as text. For a numeric one the next
  // line drops the leading zeros, as the cell itself would: "012345678" becomes "12345678".
  r.idAsNumber = !id.isEmpty() && !id.contains(u'-') && !id.contains(u' ') && draw(0, 3) == 0;
  if (r.idAsNumber) r.id = QString::number(id.toLongLong());
  if (draw(0, 3) == 0) r.second = pick(kPayers) + u'|' + pick(QStringList{u"22222222"_s, QString()});
  if (draw(0, 6) == 0) r.phone2 = pick(QStringList{u"050-1234567"_s, u"  "_s});
  // The sum: a number in agorot, small or large, a credit, none, or written as text. (A sum past
  // the agora the import keeps as the cell holds it, as the older office kept it.)
  const int shape = draw(0, 10);
  // Shapes 0 to 4 are small sums and 5 to 9 large ones; of these 7 turns into a credit, 8 has no
  // sum and 9 is written as text. The factor of 10 turns agorot into thousandths, so each sum is a
  // whole number of agorot.
  r.sum = (shape < 5 ? qint64(draw(1, 50000)) : draw64(1, 2000000000)) * 10;
  if (shape == 7) r.sum = -r.sum;
  if (shape == 8) r.withSum = false;
  // r.sum stays set beside the good text, because the row key and the model's principal are taken
  // from it. About one text in six is the bad one, which refuses the whole list.
  if (shape == 9) r.sumText = draw(0, 6) == 0 ? kBadSum : moneyText(r.sum, 1);
  static const QDate ends[] = {QDate(2021, 12, 31), QDate(2024, 2, 29), QDate(2023, 1, 31), QDate(2025, 3, 31)};
  // Of eight equal chances, 0 to 2 spread over 2021-01-01 to 2025-03-30 and the rest fall on ends
  // of months. Then 5 takes the date away, 6 writes it as text with a full year and 7 with a year
  // of two digits, which dateOf reads back into the 2000s.
  const int when = draw(0, 8);
  r.date = when < 3 ? QDate(2021, 1, 1).addDays(draw(0, 1550)) : ends[draw(0, 4)];
  if (when == 5) r.date = {};
  if (when == 6) r.dateText = r.date.toString(u"dd/MM/yyyy"_s);
  if (when == 7) r.dateText = draw(0, 6) == 0 ? kBadDate : r.date.toString(pick(QStringList{u"dd/MM/yy"_s, u"d.M.yy"_s}));
  return r;
}

// --- The DOS conversion -----------------------------------------------------------------------

// What a DOS action of the code stands for in the model.
ActionKind kindOfDosCode(const QString& code) {
  // What is not named here counts as a payment, as 080 and 085 do. The codes 083, 084, 092 and 082
  // do not get this far: apply joins them to another action first.
  if (code == u"021"_s) return ActionKind::Opening;
  if (code == u"086"_s) return ActionKind::Expense;
  if (code == u"029"_s) return ActionKind::Fee;
  if (code == u"093"_s) return ActionKind::FromClient;
  if (code == u"099"_s) return ActionKind::ToClient;
  return ActionKind::Payment;
}

// The remark every action of the DOS folder carries.
const QString kDosRemark = u"מהגרסה הקודמת"_s;

// A folder of DOS tables taken in at one go. write() lays out the same files and clients that
// apply() enters in the model, so a value fixed in one, such as the principals' date of
// 2019-06-30, has to stay the same in the other.
class ConvertDosFolder : public ImportStep {
 public:
  // Within a file an action is "number|code|yyyy-MM-dd|thousandths" and a judgment
  // "number|month|yy|yyyy|yyyy-MM-dd". The fields are read by position with at(), so each of them
  // must be there.
  QList<DosFile> files;
  QStringList clients;  // "number|LNAME|FNAME"

  void checkPreconditions(const Model&) const override { RC_PRE(!files.isEmpty()); }

  // Refused whole when the office holds a file or a client of a number the folder brings.
  bool clashes(const Model& m) const {
    return std::any_of(files.begin(), files.end(), [&](const DosFile& f) { return m.files.contains(f.tik); }) ||
           std::any_of(clients.begin(), clients.end(),
                       [&](const QString& c) { return m.clients.contains(c.section(u'|', 0, 0)); });
  }

  void apply(Model& m) const override {
    // A folder is converted once in the life of an office; a second one, like one that clashes,
    // leaves the model as it was.
    if (m.dosConverted || clashes(m)) return;
    m.dosConverted = true;
    // The clients go in before the files, because a file's creditor takes its name from the client
    // just entered.
    for (const QString& c : clients) m.clients.insert(c.section(u'|', 0, 0), c.section(u'|', 1, 2));
    for (const DosFile& d : files) {
      SimFile f;
      f.type = d.type;
      f.client = d.client;
      for (int i = 0; i < d.debtors.size(); ++i) f.debtors.insert(pad(i + 1, 2), d.debtors.at(i));
      if (d.creditor) f.creditors.insert(u"01"_s, m.clients.value(d.client));
      if (!d.judgment.isEmpty()) {
        const QStringList j = d.judgment.split(u'|');
        f.judgment = SimJudgment{QDate::fromString(j.at(4), Qt::ISODate), j.at(0).toLongLong(), j.at(1), j.at(3)};
      }
      for (int i = 0; i < d.principals.size(); ++i)
        f.principals.insert(pad(i + 1, 2), SimPrincipal{u"01"_s, typedCents(d.principals.at(i)), QDate(2019, 6, 30)});
      int highest = 0;
      // Found over the whole list before any action is entered, so that the attorney fees split
      // off below are numbered after the last one. Two openings with sums in a file that ends at 5
      // take 00006 and 00007.
      for (const QString& a : d.actions) highest = std::max(highest, a.section(u'|', 0, 0).toInt());
      // The last opening and the last payment, whose fee or parts follow them right after on
      // their date: an older edition kept them so, without marks.
      QString opening, payment;
      for (const QString& text : d.actions) {
        const QStringList v = text.split(u'|');
        const QString number = pad(v.at(0).toInt(), 5);
        const qint64 cents = typedCents(v.at(3).toLongLong());
        // The fee is no action of its own in the model but a part of the opening before it, which
        // must already have been met. Its number goes in front of the attorney fee's: opening 1,
        // fee 2 and a last action 3 give the opening the numbers 00002 and 00004.
        if (v.at(1) == u"083"_s) {
          SimAction& o = f.actions[opening];
          o.hozlpFee = cents;
          o.withoutHozlpFee = false;
          o.broughtNumbers.prepend(number);
          continue;
        }
        if (v.at(1) == u"084"_s || v.at(1) == u"092"_s || v.at(1) == u"082"_s) {
          // The parts of a split payment are gathered into the payment they follow, each in its
          // own field, and their numbers are kept in the order met. The payment's own sum is left
          // as it is.
          SimAction& p = f.actions[payment];
          (v.at(1) == u"084"_s ? p.deposit : v.at(1) == u"092"_s ? p.expenses : p.fee) = cents;
          p.broughtNumbers << number;
          continue;
        }
        if (v.at(1) == u"080"_s || v.at(1) == u"085"_s) payment = number;
        SimAction a;
        a.kind = kindOfDosCode(v.at(1));
        a.code = v.at(1);
        // Goes with write(), which leaves the action's debtor empty in a file without debtors and
        // puts "01" otherwise.
        a.debtor = d.debtors.isEmpty() ? u"00"_s : u"01"_s;
        a.date = QDate::fromString(v.at(2), Qt::ISODate);
        a.sipor = kDosRemark;
        a.cents = cents;
        if (a.kind == ActionKind::Opening) {
          // The opening's sum moves onto an attorney fee 028 numbered after the file's last action.
          a.attorneyFee = cents;
          a.cents = 0;
          // Holds until an 083 follows and clears it; an opening without one keeps the mark.
          a.withoutHozlpFee = true;
          a.withoutAttorneyFee = cents == 0;
          if (cents != 0) a.broughtNumbers << pad(++highest, 5);
          opening = number;
        }
        f.actions.insert(number, a);
      }
      m.files.insert(d.tik, f);
      m.freedFileNumbers.removeAll(d.tik);
    }
  }

  void write(const QString& folder) const {
    using test::dos;
    using test::writeDbf;
    QList<QVariantList> tikim, lakoh, hiavim, zocim, pskdin, kranot, checks, peolot;
    // Numbers and codes are plain digits and pass as Latin-1, while names go through dos(), as
    // Hebrew letters have no form in Latin-1.
    for (const QString& c : clients)
      lakoh.append({c.section(u'|', 0, 0).toLatin1(), dos(c.section(u'|', 1, 1)), dos(c.section(u'|', 2, 2))});
    for (const DosFile& f : files) {
      const QByteArray tik = f.tik.toLatin1();
      tikim.append({tik, f.type.toLatin1(), f.client.toLatin1(), QDate(2019, 1, 15)});
      for (int i = 0; i < f.debtors.size(); ++i)
        hiavim.append({tik, pad(i + 1, 2).toLatin1(), dos(f.debtors.at(i).section(u'|', 0, 0)),
                       dos(f.debtors.at(i).section(u'|', 1, 1))});
      if (f.creditor)
        for (const QString& c : clients)
          if (c.startsWith(f.client + u'|'))
            zocim.append({tik, QByteArray("01"), dos(c.section(u'|', 1, 1)), dos(c.section(u'|', 2, 2))});
      if (!f.judgment.isEmpty()) {
        // The table's YEAR is two characters wide and gets the short year, "05", while the model
        // expects the full one, "2005", from the next field. The conversion has to find the
        // century itself.
        const QStringList j = f.judgment.split(u'|');
        pskdin.append({tik, QByteArray("01"), j.at(0).toDouble(), j.at(1).toLatin1(), j.at(2).toLatin1(),
                       QDate::fromString(j.at(4), Qt::ISODate), 1.0});
      }
      for (int i = 0; i < f.principals.size(); ++i) {
        const double sum = double(f.principals.at(i)) / 1000.0;
        // Files of type 01 keep their principals in CHECKS and the others in KRANOT. The model
        // makes no difference between them, so both tables must lead to the same principals.
        if (f.type == u"01"_s)
          checks.append({tik, pad(i + 1, 2).toLatin1(), QByteArray("123456"), sum, QDate(2019, 6, 30)});
        else
          kranot.append({tik, pad(i + 1, 2).toLatin1(), sum, QDate(2019, 6, 30), QByteArray("01"), 0.0});
      }
      for (const QString& text : f.actions) {
        const QStringList v = text.split(u'|');
        peolot.append({tik, v.at(0).toDouble(), v.at(1).toLatin1(),
                       f.debtors.isEmpty() ? QVariant() : QVariant(QByteArray("01")),
                       QDate::fromString(v.at(2), Qt::ISODate), double(v.at(3).toLongLong()) / 1000.0, QVariant(),
                       dos(kDosRemark)});
      }
    }
    const QString at = folder + u'/';
    // Each row's values must stand in the order of the columns named here and in the calls below.
    // All eight tables are written, also those without rows.
    writeDbf(at + u"LAKOH.DBF"_s, {{"NUM", 'C', 6}, {"LNAME", 'C', 30}, {"FNAME", 'C', 30}}, lakoh);
    writeDbf(at + u"TIKIM.DBF"_s, {{"TIKNUM", 'C', 6}, {"SOG_TIK", 'C', 2}, {"LAKOHNUM", 'C', 6}, {"TARKAB", 'D', 8}},
             tikim);
    writeDbf(at + u"HIAVIM.DBF"_s, {{"TIKNUM", 'C', 6}, {"NUMINTIK", 'C', 2}, {"LNAME", 'C', 30}, {"FNAME", 'C', 30}},
             hiavim);
    writeDbf(at + u"ZOCIM.DBF"_s, {{"TIKNUM", 'C', 6}, {"NUMINTIK", 'C', 2}, {"LNAME", 'C', 30}, {"FNAME", 'C', 30}},
             zocim);
    writeDbf(at + u"PSKDIN.DBF"_s,
             {{"TIKNUM", 'C', 6}, {"SOGBITMISH", 'C', 2}, {"TIKBITMISH", 'N', 8}, {"MONTH", 'C', 2}, {"YEAR", 'C', 2},
              {"TARPSK", 'D', 8}, {"CODEPSK", 'N', 1}},
             pskdin);
    writeDbf(at + u"KRANOT.DBF"_s,
             {{"TIKNUM", 'C', 6}, {"NUMINTIK", 'C', 2}, {"SCHOM", 'N', 12, 2}, {"TARKEREN", 'D', 8},
              {"SOGKRN", 'C', 2}, {"SHITATHISH", 'N', 1}},
             kranot);
    writeDbf(at + u"CHECKS.DBF"_s,
             {{"TIKNUM", 'C', 6}, {"NUMINTIK", 'C', 2}, {"SHTARNUM", 'C', 10}, {"SCHOM", 'N', 12, 2},
              {"TARSHTAR", 'D', 8}},
             checks);
    writeDbf(at + u"PEOLOT.DBF"_s,
             {{"TIKNUM", 'C', 6}, {"NUMINTIK", 'N', 6}, {"CODEPEOLA", 'C', 3}, {"HIAVNUM", 'C', 2},
              {"TARPEOLA", 'D', 8}, {"SCOM", 'N', 12, 2}, {"HOVAZCOT", 'C', 1}, {"SIPOR", 'C', 40}},
             peolot);
  }

  void perform(const Model& m) const override {
    const QString folder = ctx().paths.WorkstationFolder + u"/dos"_s;
    // A folder left by an earlier step is removed first, so that no old table mixes with the new
    // ones.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    write(folder);
    // Decided from the model as it was before the run, and the snapshot likewise, as the
    // conversion may change the office.
    const bool refusedWhole = m.dosConverted || clashes(m);
    const QString before = refusedWhole ? officeSnapshot() : QString();
    const DosRunResult r = RunOfficeConversion(folder, ctx().paths.MainMdbPath);
    // Asked before the clash: a second folder may also bring numbers the office holds, and the
    // answer expected then is that the conversion was already done.
    if (m.dosConverted) {
      SIM_CHECK(r.alreadyDone, "a second conversion is refused");
      expectRefused(before, r.report(), u"a second conversion"_s);
      return;
    }
    if (refusedWhole) {
      SIM_CHECK(!r.refused.isEmpty(), "a folder of numbers the office holds is refused");
      expectRefused(before, r.report(), u"a folder of numbers the office holds"_s);
      return;
    }
    if (!r.marked) RC_FAIL((u"the conversion was not done whole: "_s + r.report()).toStdString());
  }

  void show(std::ostream& os) const override {
    const auto s = [](const QString& t) { return t.toStdString(); };
    os << "convert a DOS office folder: clients [" << s(clients.join(u", "_s)) << "]";
    for (const DosFile& f : files) {
      os << "; file " << s(f.tik) << " of type " << s(f.type) << " for client " << s(f.client) << ", debtors ["
         << s(f.debtors.join(u", "_s)) << "], principals";
      for (qint64 p : f.principals) os << " " << s(moneyText(p, 2));
      os << ", actions [" << s(f.actions.join(u", "_s)) << "]";
    }
  }
};

// Names a DOS edition could hold: Hebrew letters, blanks, hyphens and quotes.
const QStringList kDosNames{u"כהן|דוד"_s, u"לוי|שרה"_s, u"בן דוד|משה"_s, u"אבו-חסן|יוסף"_s, u"מזרחי|"_s,
                            u"חברת בניה בע\"מ|"_s};

// A DOS folder of a few files, numbered on after the office's files (or, now and then, under a
// number the office holds), each with its client, debtors, principals and actions.
std::shared_ptr<ConvertDosFolder> anyDosFolder(const Model& m) {
  auto c = std::make_shared<ConvertDosFolder>();
  // Starts past the freed numbers as well as the files in use, with a gap of up to two. One time
  // in eight the next line takes the last file's number instead, to bring about a refusal.
  int tik = std::max(highestOf(m.files.keys()), highestOf(m.freedFileNumbers)) + 1 + draw(0, 3);
  if (!m.files.isEmpty() && draw(0, 8) == 0) tik = m.files.lastKey().toInt();
  int client = highestOf(m.clients.keys()) + 1 + draw(0, 3);
  if (!m.clients.isEmpty() && draw(0, 8) == 0) client = m.clients.lastKey().toInt();
  const int clientCount = draw(1, 3);
  for (int i = 0; i < clientCount; ++i) c->clients << pad(client + i, 6) + u'|' + pick(kDosNames);
  static const QDate ends[] = {QDate(2019, 12, 31), QDate(2020, 2, 29), QDate(2020, 12, 31)};
  for (int i = 0, n = draw(1, 4); i < n; ++i) {
    DosFile f;
    f.tik = pad(tik + i, 6);
    f.type = pad(draw(1, 7), 2);
    // Drawn from the clients this folder brings, so that each file's client is found in LAKOH and
    // in the model.
    f.client = pad(client + draw(0, clientCount), 6);
    for (int d = 0, k = draw(0, 3); d < k; ++d) f.debtors << pick(kDosNames);
    f.creditor = draw(0, 2) == 0;
    // A judgment whose year the DOS edition kept in two digits (or, later, in four).
    static const QStringList years{u"05|2005"_s, u"98|1998"_s, u"19|2019"_s};
    if (draw(0, 3) == 0)
      f.judgment = u"%1|%2|%3|%4"_s.arg(pick(QStringList{u"7"_s, u"1234"_s, u"56789"_s}), pick(QStringList{u"01"_s, u"06"_s, u"12"_s}),
                                        pick(years), pick(QList<QDate>{QDate(2019, 12, 31), QDate(2020, 2, 29), QDate(2019, 7, 14)}).toString(Qt::ISODate));
    // Two of three principals are whole shekels: a draw of 25 gives 25000 thousandths, 25 shekels.
    // The others keep their agorot, and the same draw gives 250, a quarter of a shekel.
    for (int p = 0, k = draw(0, 3); p < k; ++p) f.principals << qint64(draw(1, 100000)) * 10 * (draw(0, 3) == 0 ? 1 : 100);
    // Actions numbered from 1, with gaps the DOS edition left; an opening now and then, its
    // execution-office fee right after it on its date.
    int number = draw(1, 3);
    for (int a = 0, k = draw(0, 6); a < k; ++a) {
      // 080 stands twice, so plain payments come up twice as often as any other code.
      static const QStringList codes{u"021"_s, u"080"_s, u"080"_s, u"085"_s, u"086"_s, u"029"_s, u"093"_s, u"099"_s};
      const QString code = pick(codes);
      const QDate day = draw(0, 4) == 0 ? ends[draw(0, 3)] : QDate(2019, 1, 1).addDays(draw(0, 730));
      // One opening in four has no sum, the case in which the model expects no attorney fee. The
      // others are whole agorot, and so are the parts of a split payment below: a sum of 1000
      // gives parts of 1000 / 3 / 10 * 10 + 10 = 340, and the added 10 keeps a part from being
      // zero.
      const qint64 sum = code == u"021"_s && draw(0, 4) == 0 ? 0 : qint64(draw(1, 500000)) * 10;
      f.actions << u"%1|%2|%3|%4"_s.arg(number).arg(code, day.toString(Qt::ISODate)).arg(sum);
      if (code == u"021"_s && draw(0, 2) == 0)
        f.actions << u"%1|083|%2|%3"_s.arg(++number).arg(day.toString(Qt::ISODate)).arg(qint64(draw(1, 50000)) * 10);
      // A split payment: its parts of deposit, expenses and fee, each now and then.
      if ((code == u"080"_s || code == u"085"_s) && draw(0, 3) == 0)
        for (const QString& part : {u"084"_s, u"092"_s, u"082"_s})
          if (draw(0, 2) == 0)
            f.actions << u"%1|%2|%3|%4"_s.arg(++number).arg(part, day.toString(Qt::ISODate)).arg(sum / 3 / 10 * 10 + 10);
      // The same action typed twice, as the repair of repeated actions finds them.
      if (code != u"021"_s && f.actions.last().section(u'|', 1, 1) == code && draw(0, 6) == 0)
        f.actions << u"%1|%2|%3|%4"_s.arg(number += 2).arg(code, day.toString(Qt::ISODate)).arg(sum);
      // The number already stands at the last fee, part or repeat added above, so the next action
      // follows that one: after a payment 3 with parts 4 and 5 comes 6 or 7.
      number += draw(1, 3);
    }
    c->files << f;
  }
  return c;
}

}  // namespace

rc::Gen<StepPtr> anyImportStep(const Model& m) {
  // The model is captured by value, because the generator draws its step after this call has
  // returned.
  return rc::gen::exec([m]() -> StepPtr {
    if (draw(0, 2) == 0) return anyDosFolder(m);
    auto o = std::make_shared<ImportList>();
    // With no client in the model a number is still given, and the step's precondition then
    // discards it.
    o->client = m.clients.isEmpty() ? u"000001"_s : pick(m.clients.keys());
    for (int i = 0, n = draw(1, 5); i < n; ++i) o->rows << anyListRow(m, o->client);
    // Two of five lists have no expenses. 12345 and 99999 are 12.345 and 99.999 shekels, not whole
    // agorot, so that the rounding is tried too.
    static const QList<qint64> expenses{0, 0, 150000, 12345, 99999};
    o->expenses = pick(expenses);
    return o;
  });
}

StepPtr importList(const QString& client, const QList<ListRow>& rows, qint64 expenses) {
  auto o = std::make_shared<ImportList>();
  o->client = client;
  o->rows = rows;
  o->expenses = expenses;
  return o;
}

// The strings are taken as they are, in the forms that apply() and write() split: a client as
// "number|LNAME|FNAME", its number written with the same zeros as in the files that name it.
StepPtr convertDosFolder(const QList<DosFile>& files, const QStringList& clients) {
  auto c = std::make_shared<ConvertDosFolder>();
  c->files = files;
  c->clients = clients;
  return c;
}

rc::Gen<StepPtr> anyOlderOffice() {
  // An empty model has no numbers to clash with, so the files and clients start at 1 to 3 and the
  // folder is expected to be converted whole.
  return rc::gen::exec([]() -> StepPtr { return anyDosFolder(Model()); });
}

}  // namespace gvia::sim
