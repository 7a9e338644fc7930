#include "comm/mail/MailFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <optional>

#include "comm/mail/MailEvents.h"
#include "comm/mail/MailRecordReader.h"
#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "core/files/FileSystem.h"
#include "core/results/SettingsLoaders.h"
#include "core/text/CodePage1255.h"
#include "core/text/TextHelpers.h"
#include "formats/MailLayouts.h"
#include "schema/builders/KontTables.h"
#include "schema/builders/TableBuilder.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

std::optional<MailFileName> parseName(const QString& name, QChar kind) {
  static const QRegularExpression pattern(u"^(\\d{5})(\\d{3})\\.([AaHh])(\\d{2})$"_s);
  const QRegularExpressionMatch m = pattern.match(name);
  if (!m.hasMatch() || m.captured(3).toUpper() != QString(kind)) return std::nullopt;
  return MailFileName{m.captured(1), m.captured(2), m.captured(4), name};
}

// The intake's own logs (refused files, line warnings) are newer than some offices' databases:
// they are made on first use.
Database mailLogs() {
  const QString path = ctx().paths.KontMdbPath;
  const Database db = Database::open(path);
  // The warnings gained the field a line could not hold after they were first made.
  if (db.scalar(u"SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                u"('MAIL_REFUSED', 'MAIL_WARNINGS', 'MAIL_TAKEN', 'MAIL_KEPT_OUT')"_s)
              .toInt() < 4 ||
      !db.scalar(u"SELECT 1 FROM pragma_table_info('MAIL_WARNINGS') WHERE name = 'LEFT_OUT'"_s).isValid()) {
    BuildTable(path, kontTable(u"MAIL_REFUSED"_s));
    BuildTable(path, kontTable(u"MAIL_WARNINGS"_s));
    BuildTable(path, kontTable(u"MAIL_TAKEN"_s));
    BuildTable(path, kontTable(u"MAIL_KEPT_OUT"_s));
  }
  return db;
}

// Whether HAK_F records the mail file of the name as taken in.
bool hakFHolds(const Database& db, const MailFileName& name) {
  return db.scalar(u"SELECT 1 FROM HAK_F WHERE NAME = ? AND LISHKA = ? AND MIS = ? LIMIT 1"_s,
                   {name.lawyer, name.office, name.mis})
      .isValid();
}

// Lists the file among the refused, with the reason, unless it is a mail file that HAK_F
// records as taken in: another workstation may have taken it in while this one waited for the
// database (and cleared its name from the list as it did). Decided in the transaction that
// writes the refusal; false when the file was found taken in, and then nothing is listed.
bool recordRefusal(const Database& db, const QString& name, const MailReadResult& result) {
  try {
    Transaction tx(db, Transaction::Mode::Immediate);
    const std::optional<MailFileName> mail = parseMailFileName(name);
    if (mail && hakFHolds(db, *mail)) return false;
    db.exec(u"DELETE FROM MAIL_REFUSED WHERE NAME = ?"_s, {name});
    db.exec(u"INSERT INTO MAIL_REFUSED (NAME, LINE, MESSAGE, REFUSED_AT) VALUES (?,?,?,?)"_s,
            {name, result.line, result.message, QDateTime::currentDateTime()});
    tx.commit();
  } catch (const GviaError&) {
    // The refusal itself is reported to the user; a log that cannot be written changes nothing.
  }
  return true;
}

// A file HAK_F records as taken in (also one another workstation took in while this one waited).
MailReadResult alreadyTakenIn() {
  MailReadResult result;
  result.status = MailReadStatus::AlreadyTakenIn;
  result.message = u"קובץ כבר נקלט"_s;
  return result;
}

// The date of LASTMAIL_DT, written dd/MM/yyyy.
QDate lastMailDate(const QString& text) { return QDate::fromString(text.trimmed(), u"dd/MM/yyyy"_s); }

}  // namespace

std::optional<MailFileName> parseMailFileName(const QString& name) { return parseName(name, u'H'); }
std::optional<MailFileName> parseMailArchiveName(const QString& name) { return parseName(name, u'A'); }

QString mailFileNameOf(const QString& lawyer, int mis, int office, QChar kind) {
  return lawyer + QString::number(mis).rightJustified(3, u'0') + u'.' + kind +
         QString::number(office).rightJustified(2, u'0');
}

MailLineReader::MailLineReader(const QString& path) : path_(path), file_(path) {
  if (!file_.open(QIODevice::ReadOnly))
    throw GviaError(err::FileNotFound, u"הקובץ %1 לא נמצא או אינו ניתן לקריאה"_s.arg(path));
}

bool MailLineReader::next(QByteArray& line) {
  // Room for the longest line, its CR LF and the NUL the file writes after them: a line that
  // fills it is longer than any line.
  if (buffer_.isEmpty()) buffer_.resize(kMailLineLimit + 3);
  const qint64 read = file_.readLine(buffer_.data(), buffer_.size());
  if (read <= 0) return false;
  line = QByteArray(buffer_.constData(), read);
  ++lineNo_;
  if (line.endsWith('\n')) line.chop(1);
  if (line.endsWith('\r')) line.chop(1);
  if (line.size() > kMailLineLimit)
    throw GviaError(
        err::General,
        u"בקובץ %1 השורה %2 ארוכה מ-%3 תווים, ואין שורה כזו בקובץ דואר"_s.arg(path_).arg(lineNo_).arg(
            kMailLineLimit));
  line = blankNuls(std::move(line));
  return true;
}

void MailLineReader::rewind() {
  file_.seek(0);
  lineNo_ = 0;
}

MailLineReader::Ends MailLineReader::readEnds() {
  rewind();
  Ends ends;
  QByteArray line;
  while (next(line)) {
    if (ends.lines++ == 0) ends.first = line;
    ends.last = line;
  }
  rewind();
  return ends;
}

MailReadResult ReadMailFile(const QString& path, const QDate& mailDate, const std::function<void(int, int)>& progress) {
  MailReadResult result;
  const QString fileName = QFileInfo(path).fileName();
  const std::optional<MailFileName> name = parseMailFileName(fileName);
  if (!name) {
    result.message = u"שם הקובץ %1 אינו שם של קובץ דואר"_s.arg(fileName);
    return result;
  }
  // The file is read a line at a time, in passes: its first and last lines and their count,
  // then the lines filed. No more than a line of it is held, however long it is.
  std::optional<MailLineReader> in;
  try {
    in.emplace(path);
  } catch (const GviaError& e) {
    result.message = e.description();
    return result;
  }
  MailLineReader::Ends ends;
  QString digest;
  try {
    if (QFileInfo(path).size() > kMailFileLimit)
      throw GviaError(
          err::General,
          u"הקובץ %1 גדול מ-%2 מגה-בתים, ואין קובץ דואר גדול כל כך. יש לבקש אותו שוב מלשכת ההוצאה לפועל."_s
              .arg(fileName)
              .arg(kMailFileLimit >> 20));
    ends = in->readEnds();
    digest = FileDigest(path);
  } catch (const GviaError& e) {
    // The file waits in the receiving folder: the refused files say why.
    result.message = e.description();
    if (!recordRefusal(mailLogs(), fileName, result)) return alreadyTakenIn();
    return result;
  }
  if (ends.lines == 0 || !ends.first.startsWith("START")) {
    result.status = MailReadStatus::NoStart;
    result.message = u"הקובץ:"_s + path + u" לא תקין !(לא מופיע בו רשומת התחלה)"_s;
    return result;
  }
  if (ends.lines < 2 || !ends.last.startsWith("END")) {
    result.status = MailReadStatus::NoEnd;
    result.message = u"הקובץ:"_s + path + u" לא תקין !(לא מופיע בו רשומת סיום)"_s;
    return result;
  }

  const Database db = mailLogs();
  int lineNo = 0;
  try {
    MailRecordReader reader(db);  // attaches the proceedings database before the transaction
    reader.MailOffice = name->office;
    LoadWorkModeSettings();  // as the office saved it last, at whichever workstation
    Transaction tx(db, Transaction::Mode::Immediate);
    if (hakFHolds(db, *name)) return alreadyTakenIn();

    // The very file taken in before under this name, its number since stepped back: its number
    // is recorded again, and its records, events and warnings stay as the first reading stored
    // them (a second reading would store its notices and information items twice). Only the
    // lines keep-out left out then are read again (MailNumbersToReadAgain), of the files
    // keep-out takes now.
    const QString takenName = mailFileNameOf(name->lawyer, name->mis.toInt(), name->office.toInt());
    const std::optional<QDate> before = MailTakenOn(u'H', digest, takenName);
    const QSet<QString> readAgain =
        before ? MailNumbersToReadAgain(db, reader, *in, u'H', takenName, digest, fileName) : QSet<QString>();
    const bool filter = KeepOutApplies(db) && (!before || !readAgain.isEmpty());
    // The lines stored by a reading again, by file number.
    QMap<QString, int> storedAgain;
    QByteArray line;
    std::optional<KeepOutFilter> keepOut;
    if (filter) {
      TikimToZociFromMail zoci(db);
      in->rewind();
      while (in->next(line)) zoci.add(line);
      keepOut.emplace(db);
    }
    AvWriter events(db, mailDate, name->office, name->mis);

    // The event group being read: its row is written when the group ends, with every record
    // type of its lines. A line whose event code and file-number columns hold the bytes of the
    // line before (read from the same columns) is of the same group, and a type whose bytes came
    // already in the group was counted: neither is made into text again.
    bool inGroup = false;
    QString groupTik;
    QString groupCode;
    int groupLine = 0;
    QStringList groupTypes;
    QByteArrayList groupTypeBytes;
    QByteArrayView lastEvent;
    QByteArrayView lastNumber;
    qsizetype lastNumberAt = 0;
    const auto flush = [&] {
      if (!inGroup) return;
      events.insert(groupTik, groupCode, groupLine, groupTypes);
      inGroup = false;
      groupTypes.clear();
      groupTypeBytes.clear();
    };

    const int total = ends.lines - 1;
    // The line whose bytes lastEvent and lastNumber look at, kept while later lines are read.
    QByteArray viewed;
    in->rewind();
    in->next(line);  // START
    // A file read before files no line but those kept out then.
    for (lineNo = 1; (!before || !readAgain.isEmpty()) && lineNo <= total; ++lineNo) {
      if (!in->next(line)) throw GviaError(err::General, u"הקובץ %1 השתנה בזמן הקליטה"_s.arg(fileName));
      if (line.startsWith("END")) {
        flush();
        continue;
      }
      if (before) {
        // Its events and the warnings of its lines' lengths were written by the first reading.
        const QString fileNumber = mailLineFileNumber(line);
        if (readAgain.contains(fileNumber) && (!keepOut || keepOut->takes(fileNumber))) {
          reader.ReadMailLine(line);
          NoteMailLineWarnings(db, fileName, name->office, name->mis, lineNo, kMailLineWidth, reader.lineProblems());
          ++storedAgain[fileNumber];
          ++result.lines;
        }
        if (progress) progress(lineNo, total);
        continue;
      }
      const QByteArrayView eventBytes = QByteArrayView(line).first(qMin<qsizetype>(4, line.size()));
      const QByteArrayView numberBytes = mailLineFileNumberColumns(line);
      const qsizetype numberAt = numberBytes.data() - line.constData();
      const bool sameGroup =
          inGroup && eventBytes == lastEvent && numberBytes == lastNumber && numberAt == lastNumberAt;
      viewed = line;
      lastEvent = eventBytes;
      lastNumber = numberBytes;
      lastNumberAt = numberAt;
      QString fileNumber;
      if (filter || !sameGroup) fileNumber = mailLineFileNumber(line);
      if (!keepOut || keepOut->takes(fileNumber)) {
        reader.ReadMailLine(line);
        NoteMailLineWarnings(db, fileName, name->office, name->mis, lineNo, line.size(), reader.lineProblems());
      } else {
        NoteMailLineWarnings(db, fileName, name->office, name->mis, lineNo, line.size(), {});
      }
      if (!sameGroup) {
        const QString event = QString::fromLatin1(eventBytes);
        if (!inGroup || groupTik != fileNumber || groupCode != event) {
          flush();
          inGroup = true;
          groupTik = fileNumber;
          groupCode = event;
          groupLine = lineNo;
        }
      }
      const QByteArrayView typeBytes =
          line.size() > 4 ? QByteArrayView(line).sliced(4, qMin<qsizetype>(2, line.size() - 4)) : QByteArrayView();
      if (!groupTypeBytes.contains(typeBytes)) {
        groupTypeBytes << typeBytes.toByteArray();
        const QString type = QString::fromLatin1(typeBytes).toUpper();
        if (!type.isEmpty() && !groupTypes.contains(type)) groupTypes << type;
      }
      if (progress) progress(lineNo, total);
    }
    flush();

    db.exec(u"INSERT INTO HAK_F (NAME, LISHKA, MIS, SIMON) VALUES (?, ?, ?, '*')"_s,
            {name->lawyer, name->office, name->mis});
    // LASTMAIL_DT holds the latest mail date taken in; an older file read later leaves it.
    const Recordset inform = db.query(u"SELECT rowid, LASTMAIL_DT FROM INFORM ORDER BY rowid LIMIT 1"_s);
    if (inform.recordCount() > 0) {
      const QDate stored = lastMailDate(inform.text(u"LASTMAIL_DT"_s));
      if (!stored.isValid() || mailDate > stored)
        db.exec(u"UPDATE INFORM SET LASTMAIL_DT = ? WHERE rowid = ?"_s,
                {mailDate.toString(u"dd/MM/yyyy"_s), inform.value(u"rowid"_s)});
    }
    db.exec(u"DELETE FROM MAIL_REFUSED WHERE NAME = ?"_s, {fileName});
    if (!before) NoteMailTaken(db, u'H', takenName, digest);
    // What keep-out left out is noted, to be read when the file is read again; read again, the
    // files keep-out takes now leave the note.
    NoteMailKeptOut(db, u'H', takenName, digest, keepOut ? keepOut->refused() : QStringList());
    tx.commit();
    result.status = MailReadStatus::TakenIn;
    if (before) {
      result.readBefore = true;
      result.message =
          result.lines > 0
              ? u"הקובץ %1 נקלט כבר ב-%2: מספרו נרשם שוב כנקלט, ונשמרו רק %3 השורות שלא נקלטו אז "
                u"(תיקים שאינם שייכים ללקוח):\n%4"_s.arg(fileName, before->toString(u"dd/MM/yyyy"_s))
                    .arg(result.lines)
                    .arg(FilesStoredAgain(storedAgain))
              : u"הקובץ %1 נקלט כבר ב-%2: מספרו נרשם שוב כנקלט, ורשומותיו לא נשמרו פעם שנייה."_s.arg(
                    fileName, before->toString(u"dd/MM/yyyy"_s));
    } else {
      result.lines = total;
    }
    if (keepOut) result.keptOut = keepOut->keptOutHeld();
    return result;
  } catch (const GviaError& e) {
    result.status = MailReadStatus::Failed;
    result.line = lineNo;
    result.message = u"הקובץ: %1 לא נקלט (שורה %2): %3"_s.arg(fileName).arg(lineNo).arg(e.description());
  }
  if (!recordRefusal(db, fileName, result)) return alreadyTakenIn();
  return result;
}

std::optional<QDate> MailTakenOn(QChar kind, const QString& digest, const QString& name) {
  const Recordset r =
      name.isEmpty()
          ? mailLogs().query(
                u"SELECT TAKEN_AT FROM MAIL_TAKEN WHERE KIND = ? AND DIGEST = ? ORDER BY rowid LIMIT 1"_s,
                {QString(kind), digest})
          : mailLogs().query(
                u"SELECT TAKEN_AT FROM MAIL_TAKEN WHERE KIND = ? AND DIGEST = ? AND NAME = ? ORDER BY rowid LIMIT 1"_s,
                {QString(kind), digest, name});
  if (r.recordCount() == 0) return std::nullopt;
  return r.date(u"TAKEN_AT"_s);
}

std::optional<QSet<QString>> MailKeptOutBefore(const Database& kont, QChar kind, const QString& name,
                                               const QString& digest) {
  const Recordset r = kont.query(u"SELECT TIK FROM MAIL_KEPT_OUT WHERE KIND = ? AND NAME = ? AND DIGEST = ?"_s,
                                 {QString(kind), name, digest});
  if (r.recordCount() == 0) return std::nullopt;
  // The note's own row names no file.
  QSet<QString> numbers;
  for (const QVariantList& row : r.rows())
    if (!row.value(0).toString().isEmpty()) numbers.insert(row.value(0).toString());
  return numbers;
}

void NoteMailKeptOut(const Database& kont, QChar kind, const QString& name, const QString& digest,
                     const QStringList& numbers) {
  kont.exec(u"DELETE FROM MAIL_KEPT_OUT WHERE KIND = ? AND NAME = ? AND DIGEST = ?"_s, {QString(kind), name, digest});
  const QString insert = u"INSERT INTO MAIL_KEPT_OUT (NAME, KIND, DIGEST, TIK) VALUES (?, ?, ?, ?)"_s;
  kont.exec(insert, {name, QString(kind), digest, QString(u""_s)});
  for (const QString& number : numbers) kont.exec(insert, {name, QString(kind), digest, number});
}

QSet<QString> MailNumbersToReadAgain(const Database& kont, const MailRecordReader& reader, MailLineReader& in,
                                     QChar kind, const QString& name, const QString& digest,
                                     const QString& warnedAs) {
  if (std::optional<QSet<QString>> noted = MailKeptOutBefore(kont, kind, name, digest)) return *noted;
  // The lines a field left out then were read then.
  QSet<int> warned;
  const Recordset warnings = kont.query(
      u"SELECT LINE FROM MAIL_WARNINGS WHERE NAME = ? COLLATE NOCASE AND LEFT_OUT IS NOT NULL"_s, {warnedAs});
  for (const QVariantList& row : warnings.rows()) warned.insert(row.value(0).toInt());
  QSet<QString> numbers;
  QSet<QString> readThen;
  QByteArray line;
  in.rewind();
  in.next(line);  // START
  for (int lineNo = 1; in.next(line); ++lineNo) {
    if (line.startsWith("END")) continue;
    const QString number = mailLineFileNumber(line);
    if (number.trimmed().isEmpty()) continue;  // a line of no file: keep-out never left it out
    numbers.insert(number);
    if (warned.contains(lineNo)) readThen.insert(number);
  }
  in.rewind();
  return reader.numbersHeldNowhere(numbers - readThen);
}

QString FilesStoredAgain(const QMap<QString, int>& lines) {
  QStringList files;
  for (auto it = lines.cbegin(); it != lines.cend(); ++it)
    files << u"%1: %2 שורות"_s.arg(formatTikHozlp(it.key())).arg(it.value());
  return FirstLines(files, 20, u"ועוד %1 תיקים."_s);
}

void NoteMailTaken(const Database& kont, QChar kind, const QString& name, const QString& digest) {
  kont.insertRow(u"MAIL_TAKEN"_s, {{u"NAME"_s, name},
                                   {u"KIND"_s, QString(kind)},
                                   {u"DIGEST"_s, digest},
                                   {u"TAKEN_AT"_s, QDateTime::currentDateTime()}});
}

QList<RefusedMailFile> RefusedMailFiles() {
  QList<RefusedMailFile> files;
  const Recordset rows = mailLogs().query(u"SELECT NAME, MESSAGE FROM MAIL_REFUSED ORDER BY REFUSED_AT DESC"_s);
  for (const QVariantList& row : rows.rows()) files << RefusedMailFile{row.value(0).toString(), row.value(1).toString()};
  return files;
}

void RecordRefusedArchive(const QString& name, const QString& reason) {
  MailReadResult result;
  result.message = reason;
  recordRefusal(mailLogs(), name, result);
}

void ForgetRefusedMail(const QString& name) { mailLogs().exec(u"DELETE FROM MAIL_REFUSED WHERE NAME = ?"_s, {name}); }

void NoteMailLineWarnings(const Database& kont, const QString& name, const QString& office, const QString& mis,
                          int line, qsizetype length, const std::vector<MailFieldProblem>& problems) {
  const QString insert =
      u"INSERT INTO MAIL_WARNINGS (NAME, LISHKA, MIS, LINE, LENGTH, FIELD, FIELD_VALUE, LEFT_OUT, WARNED_AT) "
      u"VALUES (?,?,?,?,?,?,?,?,?)"_s;
  if (length != kMailLineWidth)
    kont.exec(insert,
              {name, office, mis, line, int(length), QVariant(), QVariant(), QVariant(), QDateTime::currentDateTime()});
  for (const MailFieldProblem& p : problems)
    kont.exec(insert, {name, office, mis, line, int(length), p.column, p.value,
                       p.lineLeftOut ? QVariant(u"*"_s) : QVariant(), QDateTime::currentDateTime()});
}

QString MailLineWarning::text() const {
  if (!field.isEmpty())
    return (lineLeftOut ? u"אזהרה: בקובץ %1 שורה %2 השדה %3 מכיל ערך לא תקין \"%4\". השורה לא נקלטה."_s
                        : u"אזהרה: בקובץ %1 שורה %2 השדה %3 מכיל ערך לא תקין \"%4\". השדה נשאר ריק."_s)
        .arg(name)
        .arg(line)
        .arg(field, value);
  return u"אזהרה: בקובץ %1 שורה %2 באורך %3 תווים במקום %4. השורה נקלטה כפי שהיא."_s.arg(name)
      .arg(line)
      .arg(length)
      .arg(kMailLineWidth);
}

QList<MailLineWarning> UnseenMailWarnings() {
  QList<MailLineWarning> warnings;
  const Recordset rows =
      mailLogs().query(u"SELECT rowid, NAME, LINE, LENGTH, FIELD, FIELD_VALUE, LEFT_OUT FROM MAIL_WARNINGS "
                       u"WHERE SIMON IS NULL ORDER BY rowid"_s);
  for (const QVariantList& row : rows.rows())
    warnings << MailLineWarning{row[0].toLongLong(), row[1].toString(),  row[2].toInt(), row[3].toInt(),
                                row[4].toString(),   row[5].toString(), row[6].toString() == u"*"_s};
  return warnings;
}

void MarkMailWarningsSeen(const QList<MailLineWarning>& shown) {
  if (shown.isEmpty()) return;
  const Database db = mailLogs();
  Transaction tx(db, Transaction::Mode::Immediate);
  for (const MailLineWarning& w : shown) db.exec(u"UPDATE MAIL_WARNINGS SET SIMON = '*' WHERE rowid = ?"_s, {w.id});
  tx.commit();
}

}  // namespace gvia
