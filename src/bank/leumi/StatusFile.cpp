#include "bank/leumi/StatusFile.h"

#include <QSaveFile>
#include <algorithm>
#include <array>
#include <deque>
#include <future>
#include <utility>

#include "bank/leumi/StatusFileSteps.h"
#include "core/files/FileSystem.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "core/data/SchemaHelpers.h"
#include "core/data/Statement.h"
#include "core/errors/GviaError.h"
#include "core/text/TextHelpers.h"
#include "revaluation/RevaluationCore.h"

namespace gvia {

using namespace Qt::StringLiterals;
using namespace statusfile;

namespace {

BankOutField fixed(const QString& column, int width, const QString& text) {
  return {column, width, BankOutRule::Fixed, text};
}
BankOutField heb(const QString& column, int width) { return {column, width, BankOutRule::Hebrew, {}}; }
BankOutField text(const QString& column, int width) { return {column, width, BankOutRule::Text, {}}; }
BankOutField phone(const QString& column) { return {column, 10, BankOutRule::Phone, {}}; }
BankOutField code(const QString& column, int width, const QString& empty = {}) {
  return {column, width, BankOutRule::Code, empty};
}
BankOutField digits(const QString& column, int width, const QString& empty = {}) {
  return {column, width, BankOutRule::Digits, empty};
}
BankOutField amount(const QString& column) { return {column, 13, BankOutRule::Amount, {}}; }
BankOutField size(const QString& column) { return {column, 13, BankOutRule::Unsigned, {}}; }
BankOutField date(const QString& column) { return {column, 8, BankOutRule::Date, {}}; }
BankOutField blanks(const QString& column, int width) { return {column, width, BankOutRule::Blanks, {}}; }

// The four columns every record of a bank file starts with. A file without a branch code sends
// blanks in its place, so the record keeps its width.
QList<BankOutField> keyFields(const QString& kind) {
  return {fixed(u"CODE"_s, 2, kind), code(u"SNIF"_s, 3), code(u"TIKNUM"_s, 7), code(u"SIDORI"_s, 3)};
}

QList<BankOutField> withKey(const QString& kind, const QList<BankOutField>& rest) {
  return keyFields(kind) + rest;
}

// A row as a map by upper-case column name.
QVariantMap rowMap(const Recordset& rs) {
  QVariantMap m;
  if (rs.eof()) return m;
  const QStringList& names = rs.fieldNames();
  for (int i = 0; i < names.size(); ++i) m.insert(names.at(i).toUpper(), rs.value(i));
  return m;
}

// The bank tables of Main.db are built on demand from the menu; before that, say so.
void requireBankTables(const QString& mainPath) {
  if (!TableExists(mainPath, u"ADV_00"_s) || !TableExists(mainPath, u"BANK_11"_s) ||
      !TableExists(mainPath, u"KRANOT_TVEA"_s))
    throw GviaError(err::General, u"טבלאות הבנק עדיין לא נבנו: יש להפעיל קודם את \"בניית טבלאות הבנק\"."_s);
}

}  // namespace

const QList<BankOutLayout>& StatusLayouts() {
  static const QList<BankOutLayout> layouts{
      {u"ADV_00"_s,
       u"00"_s,
       {fixed(u"Code"_s, 2, u"00"_s), digits(u"SAPAK_NUM"_s, 8), heb(u"SAPAK_NAME"_s, 20),
        date(u"TAR_NAKHON"_s), heb(u"PROG_NAME"_s, 10), phone(u"TEL"_s), phone(u"FAX"_s),
        text(u"FILLER"_s, 130), digits(u"Version"_s, 2)}},
      {u"ADV_10"_s,
       u"10"_s,
       {fixed(u"Code"_s, 2, u"10"_s), code(u"SNIF_NUM"_s, 3),           code(u"TIK_NUM"_s, 7),
        code(u"SIDORI"_s, 3),         digits(u"TIK_ADV"_s, 11),         digits(u"TikHozlp"_s, 10),
        text(u"TIKIZRAHI"_s, 10),     heb(u"HAIAV_NAME"_s, 20),         digits(u"MISHPAT"_s, 3),
        code(u"HOZLP"_s, 2),          heb(u"ADV_NAME"_s, 20),           heb(u"HAIAV_ADV"_s, 20),
        date(u"TAR_OPEN"_s),          code(u"SOG_HALIKH"_s, 1, u"1"_s), code(u"Status"_s, 1),
        amount(u"SCHOM_TVEA"_s),      amount(u"SCHOM_PTIHA"_s),         heb(u"REM"_s, 50),
        code(u"ZEHOI"_s, 1, u"0"_s),  code(u"SogTik"_s, 1, u"1"_s),     blanks(u"FILLER"_s, 1)}},
      {u"ADV_20"_s, u"20"_s,
       withKey(
           u"20"_s,
           {amount(u"SCHOM_KEREN"_s), amount(u"SCHOM_SHEROKH_KEREN"_s), amount(u"SCHOM_SCHAR"_s),
            amount(u"SCHOM_SHEROKH_SCHAR"_s), amount(u"SCHOM_HOSAOT"_s), amount(u"SCHOM_SHEROKH_HOSAOT"_s),
            amount(u"SCHOM_TAKBUL"_s), amount(u"SCHOM_SHEROKH_TAKBUL"_s), amount(u"SCHOM_NETKABEL_BANK"_s),
            amount(u"SCHOM_SHEROKH_KBL_BNK"_s), amount(u"SCHOM_HOVAR_BANK"_s),
            amount(u"SCHOM_SHEROKH_AVR_BNK"_s), heb(u"TAFKID_GORIM"_s, 20), blanks(u"FILLER"_s, 9)})},
      {u"ADV_30"_s, u"30"_s,
       withKey(
           u"30"_s,
           {code(u"HIAV_NUM"_s, 2), digits(u"ZEHOI"_s, 2), digits(u"Id"_s, 9), heb(u"Name"_s, 20),
            code(u"HIAV_AREV"_s, 1, u"1"_s), heb(u"ADDRESS"_s, 20), heb(u"CITY"_s, 10), digits(u"MIKUD"_s, 5),
            phone(u"TEL"_s), date(u"TAR_PSK"_s), digits(u"HESDER"_s, 1), digits(u"MISMAKH_RESHOT"_s, 1),
            digits(u"MISMAKH_PSKDIN"_s, 1), digits(u"MISMAKH_HESDER"_s, 1), blanks(u"FILLER"_s, 94)})},
      {u"ADV_40"_s, u"40"_s,
       withKey(u"40"_s, {date(u"TAR_HOV"_s), digits(u"BANK_HOV"_s, 2), digits(u"SNIF_HOV"_s, 3),
                         digits(u"HISH_HOV"_s, 10), digits(u"Check"_s, 8), amount(u"SCHOM_HOV"_s),
                         blanks(u"FILLER"_s, 141)})},
      {u"ADV_50"_s, u"50"_s,
       withKey(u"50"_s, {date(u"TAR_TNUA"_s), digits(u"SOG_TNUA"_s, 3), heb(u"TEUR_TNUA"_s, 20),
                         digits(u"HETYAHIS_LHOV"_s, 2), heb(u"REM"_s, 50), blanks(u"FILLER"_s, 102)})},
      {u"ADV_60"_s, u"60"_s,
       withKey(u"60"_s, {date(u"TAR_TNUA"_s), digits(u"SOG_TNUA"_s, 3), heb(u"TEUR_TNUA"_s, 20),
                         digits(u"HETYAHIS_LAHOV"_s, 2), code(u"ZCOT"_s, 1), amount(u"SCHOM_KEREN"_s),
                         size(u"SCHOM_RIBIT"_s), size(u"SCHOM_HEFRESH"_s), heb(u"REM"_s, 50),
                         blanks(u"FILLER"_s, 62)})},
  };
  return layouts;
}

const BankOutLayout& StatusLayout(const QString& code) {
  for (const BankOutLayout& l : StatusLayouts())
    if (l.code == code) return l;
  throw GviaError(err::General, u"אין רשומה מסוג %1 בקובץ המצב לבנק"_s.arg(code));
}

QStringView StatusRecord::field(int index) const {
  return QStringView(text).mid(layout->start(index) - 1, layout->fields.at(index).width);
}

StatusSender ReadStatusSender(const QString& mainPath) {
  StatusSender s;
  const Database db = Database::open(mainPath);
  const Recordset rs = db.query(u"SELECT * FROM ADV_00 ORDER BY rowid LIMIT 1"_s);
  if (rs.eof()) return s;
  s.found = true;
  s.row = rowMap(rs);
  s.name = str(s.row, u"SAPAK_NAME"_s);
  const QString num = str(s.row, u"SAPAK_NUM"_s).trimmed();
  bool ok = false;
  const qint64 n = num.toLongLong(&ok);
  s.number = ok && n >= 0 ? n : 0;
  return s;
}

StatusRecord StatusSenderRecord(const StatusSender& sender, const QDate& workDate) {
  static const BankOutLayout& l = StatusLayout(u"00"_s);
  const QVariantMap& r = sender.row;
  std::array<QVariant, 24> values;
  std::deque<QString> held;
  Values v{};
  const auto put = [&](const QString& column, const QVariant& value) {
    const int at = place(u"00"_s, column);
    values[at] = value;
    v[at] = cellOf(values[at], held);
  };
  for (const QString& c : {u"SAPAK_NUM"_s, u"SAPAK_NAME"_s, u"PROG_NAME"_s, u"TEL"_s, u"FAX"_s, u"FILLER"_s})
    put(c, col(r, c));
  put(u"TAR_NAKHON"_s, workDate);
  put(u"Version"_s, col(r, u"VERSION"_s));
  return form(l, v);
}

QString StatusTrailer(qint64 senderNumber, int lines) {
  return u"99"_s + QString::number(senderNumber).rightJustified(8, u'0') +
         QString::number(lines).rightJustified(10, u'0') + QString(180, u' ');
}

Recordset BankFileList(const QString& mainPath) {
  return Database::open(mainPath).query(u"SELECT * FROM TIKIM WHERE SOG_TIK = '77' ORDER BY TIKNUM ASC"_s);
}

int CountMarkedBankFiles(const QString& mainPath) {
  return Database::open(mainPath)
      .scalar(u"SELECT COUNT(*) FROM TIKIM WHERE SOG_TIK = '77' AND Simon2 = 'X'"_s)
      .toInt();
}

void ToggleBankFileMark(const QString& mainPath, const QString& tikNum) {
  Database::open(mainPath).exec(
      u"UPDATE TIKIM SET Simon2 = CASE WHEN Simon2 IS NULL OR Simon2 = '' THEN 'X' ELSE NULL END"
      " WHERE TikNum = ? AND SOG_TIK = '77'"_s,
      {tikNum});
}

void SetAllBankFileMarks(const QString& mainPath, bool marked) {
  Database::open(mainPath).exec(u"UPDATE TIKIM SET Simon2 = ? WHERE SOG_TIK = '77'"_s,
                                {marked ? QVariant(u"X"_s) : QVariant()});
}

const QStringList& SenderDetailColumns() {
  static const QStringList c{u"SAPAK_NUM"_s, u"SAPAK_NAME"_s, u"PROG_NAME"_s,
                             u"TEL"_s,       u"FAX"_s,        u"VERSION"_s};
  return c;
}

QStringList ReadSenderDetails(const QString& mainPath) {
  if (!TableExists(mainPath, u"ADV_00"_s)) return QStringList(SenderDetailColumns().size(), QString());
  const Recordset rs = Database::open(mainPath).query(
      u"SELECT SAPAK_NUM, SAPAK_NAME, PROG_NAME, TEL, FAX, VERSION FROM ADV_00 ORDER BY rowid LIMIT 1"_s);
  QStringList out;
  for (int i = 0; i < SenderDetailColumns().size(); ++i)
    out << (rs.eof() ? QString() : rs.value(i).toString());
  return out;
}

void SaveSenderDetails(const QString& mainPath, const QStringList& values) {
  const auto digitsUpTo = [](const QString& t, int n) {
    if (t.isEmpty()) return true;
    if (t.size() > n) return false;
    for (QChar c : t)
      if (c < u'0' || c > u'9') return false;
    return true;
  };
  const QString num = values.value(0).trimmed();
  const QString version = values.value(5).trimmed();
  if (!digitsUpTo(num, 8))
    throw GviaError(err::General, u"מס' הספק נשלח לבנק כמספר של עד 8 ספרות: \"%1\" אינו כזה."_s.arg(num));
  if (!digitsUpTo(version, 2))
    throw GviaError(err::General,
                    u"גירסת התוכנה נשלחת לבנק כמספר של עד 2 ספרות: \"%1\" אינה כזו."_s.arg(version));
  requireBankTables(mainPath);
  const Database db = Database::open(mainPath);
  Transaction tx(db, Transaction::Mode::Immediate);
  const QVariant rowid = db.scalar(u"SELECT rowid FROM ADV_00 ORDER BY rowid LIMIT 1"_s);
  QVariantMap row;
  for (int i = 0; i < SenderDetailColumns().size(); ++i) {
    const QString v = i == 0 ? num : i == 5 ? version : values.value(i);
    row.insert(SenderDetailColumns().at(i), v.isEmpty() ? QVariant() : QVariant(v));
  }
  // The header record the status file will form from the row, its other columns as stored: what
  // it cannot carry (a phone of more than ten digits, a character without a byte in the bank's
  // code page) is refused now rather than when the file is made.
  StatusSender sender{true, rowMap(db.query(u"SELECT * FROM ADV_00 ORDER BY rowid LIMIT 1"_s)), 0, {}};
  for (auto it = row.cbegin(); it != row.cend(); ++it) sender.row.insert(it.key().toUpper(), it.value());
  try {
    StatusSenderRecord(sender, QDate::currentDate());
  } catch (const GviaError& e) {
    throw GviaError(err::General, u"פרטי השולח אינם ניתנים לשליחה בקובץ לבנק: %1"_s.arg(e.description()));
  }
  if (rowid.isValid())
    db.updateRow(u"ADV_00"_s, rowid.toLongLong(), row);
  else
    db.insertRow(u"ADV_00"_s, row);
  tx.commit();
}

StatusBuildResult BuildStatusFile(const QString& mainPath, const QString& advBankPath, const QString& outPath,
                                  const QDate& workDate, RevaluationRun& run,
                                  const std::function<void(int)>& progress, StatusBuildRoads roads) {
  requireBankTables(mainPath);
  const Database main = Database::open(mainPath);
  // The marked files in the order of their numbers, by their rows; each is read again, with its
  // register's rows, a few thousand files at a time.
  std::vector<qint64> markedRows;
  {
    Statement& st = main.prepared(
        u"SELECT rowid, %1 FROM TIKIM WHERE SOG_TIK = '77' AND Simon2 = 'X' ORDER BY TIKNUM ASC"_s.arg(
            kTikColumns));
    st.bind({});
    while (st.step()) markedRows.push_back(st.integer(0));
    st.reset();
  }
  if (markedRows.empty()) throw GviaError(err::General, u"לא סימנתם אף תיק!"_s);

  // A file without the office's sender details would go to the bank with no sender record of
  // its own (an earlier build's, or none) and sender number 0 in its closing record.
  const StatusSender sender = ReadStatusSender(mainPath);
  if (!sender.found || sender.number == 0)
    throw GviaError(err::General, u"הקובץ לא נבנה: לא הוגדרו פרטי השולח לבנק (מספר הספק). יש להזין אותם "
                                  u"ב'הגדרת פרטי עו\"ד ותוכנה' ולבנות את הקובץ שוב."_s);
  StatusBuildResult result;
  QStringList refusals;
  std::optional<StatusRecord> header;
  try {
    header = StatusSenderRecord(sender, workDate);
  } catch (const GviaError& e) {
    refusals << u"פרטי השולח: %1"_s.arg(e.description());
  }
  // The records are staged as they are formed, in one transaction of the staging database that
  // is committed only once every file is formed and staged: a refusal or a failure leaves the
  // staging tables as they were, and the file is not written. As they are handed over they go to
  // the spool too, where they wait for the file (the spool goes with the build however it ends).
  GroupSpool spool(outPath);
  const Database adv = Database::open(advBankPath);
  const LargePageCache cache(adv);
  Transaction tx(adv, Transaction::Mode::Immediate);
  Stager stager(adv, header, roads.vectors);
  QStringList tikColumns;
  for (const QString& c : kTikColumns.split(u", "_s)) tikColumns << u"T."_s + c;
  const QString chunkRows =
      u"SELECT %1 FROM json_each(?) J JOIN TIKIM T ON T.rowid = J.value ORDER BY J.key"_s.arg(
          tikColumns.join(u", "_s));
  const QString chunkScope = u"SELECT T.TikNum AS K FROM json_each(?) J JOIN TIKIM T ON T.rowid = J.value"_s;
  const qint64 officeFiles = main.scalar(u"SELECT COUNT(*) FROM TIKIM"_s).toLongLong();
  const std::size_t atOnce = std::size_t(std::max(1, roads.filesAtOnce));
  // Records go to the stager a few hundred at a time, whole files only.
  constexpr std::size_t kBatch = 512;
  FormedBatch records(kBatch + 64, roads.vectors);
  int seen = 0;
  for (std::size_t from = 0; from < markedRows.size(); from += atOnce) {
    QByteArray list = "[";
    for (std::size_t i = from; i < std::min(markedRows.size(), from + atOnce); ++i)
      list += (i == from ? "" : ",") + QByteArray::number(markedRows[i]);
    list += ']';
    const QVariantList chunk{QString::fromLatin1(list)};
    CellRows marked(tColumns);
    {
      Statement& st = main.prepared(chunkRows);
      st.bind(chunk);
      while (st.step()) marked.append(st);
      st.reset();
    }
    FileSources src = ReadFileSources(main, chunkScope, chunk, roads.sumsAsRead, officeFiles);
    for (qsizetype t = 0; t < marked.size(); ++t) {
      if (progress) progress(++seen);
      const TikRow tik = rowAt<tColumns>(marked, t);
      const QString tikNum = tik[tTikNum].toString();
      const FileRows* file = src.find(tikNum);
      if (!file || file->bank < 0) {
        result.withoutDetails << tikNum;
        continue;
      }
      const std::size_t before = records.size();
      try {
        FormFileRecords(main, src, *file, tik, rowAt<bColumns>(src.bank, file->bank), sender.name, workDate,
                        run, records);
        ++result.files;
      } catch (const GviaError& e) {
        // A file holding a value its records cannot carry is left out and named; the others go.
        records.truncate(before);
        result.refused << u"תיק פנימי %1: %2"_s.arg(tikNum, e.description());
      }
      // Without its sender record nothing is built: the files are formed only for their refusals.
      if (!refusals.isEmpty()) records.truncate(0);
      if (records.size() >= kBatch) {
        spool.add(records);
        stager.hand(std::exchange(records, FormedBatch(kBatch + 64, roads.vectors)));
      }
    }
  }
  // Without its sender record, or with no file left to carry, nothing is built: a file of its
  // header and closing record alone would take the place of the earlier one.
  if (result.files == 0 && refusals.isEmpty() && result.refused.isEmpty()) {
    throw GviaError(err::General, u"הקובץ לא נבנה: לאף אחד מהתיקים המסומנים אין פרטי בנק, ולא נשאר תיק "
                                  u"לשלוח. הקובץ הקודם נשאר כפי שהיה.\nתיקים מסומנים ללא פרטי בנק:\n"_s +
                                      FirstLines(result.withoutDetails, 20, u"ועוד %1 תיקים."_s));
  }
  if (!refusals.isEmpty() || result.files == 0) refusals << result.refused;
  if (!refusals.isEmpty()) {
    const int shown = std::min<int>(int(refusals.size()), 20);
    QString text = u"הקובץ לא נבנה: ערכים שאינם נכנסים לשדותיהם.\n"_s + refusals.mid(0, shown).join(u'\n');
    if (refusals.size() > shown) text += u"\n(ועוד %1)"_s.arg(refusals.size() - shown);
    throw GviaError(err::General, text);
  }
  spool.add(records);
  stager.hand(std::move(records));
  stager.finish();

  // The file: the sender row as staged, then the bank files' records in the order of their
  // rows, then the closing record. It is written, beside the file it will replace, while the staging commits;
  // it takes its place only once the staging is committed.
  const QList<QString> headerLines = stagedHeaderLines(adv);
  const qint64 senderNumber = sender.number;
  QSaveFile out(outPath);
  if (!out.open(QIODevice::WriteOnly))
    throw GviaError(err::DiskOrNetwork, u"לא ניתן ליצור את הקובץ %1: %2"_s.arg(outPath, out.errorString()));
  std::future<int> written = std::async(std::launch::async, [&]() {
    ChunkedWriter writer(out);
    for (const QString& line : headerLines) writer.putLine(line);
    const int lines = int(headerLines.size()) + spool.write(writer);
    writer.putLine(checkedTrailer(senderNumber, lines));
    writer.flush();
    return lines + 1;
  });
  // The writing thread has the file until it is done, whatever the commit does.
  try {
    tx.commit();
  } catch (...) {
    written.wait();
    throw;
  }
  result.lines = written.get();
  if (!out.commit())
    throw GviaError(err::DiskOrNetwork, u"כתיבת הקובץ %1 נכשלה: %2"_s.arg(outPath, out.errorString()));
  // The office's other accounts send or replace it.
  ShareWithFolder(outPath);
  return result;
}

}  // namespace gvia
