/*
 * Takes a bank message file of fixed-width lines into the bank exchange database. A table of
 * layouts gives, by the two-digit kind that opens a line, the target table and the place and rule
 * of its fields. The reception splits the file, refuses one already received, and then goes over
 * the lines three times: to find refused values, to set aside the rest of the bank files they
 * belong to, and to file what remains. Reader stores one line at a time and carries the header's
 * date and time to the lines after it. All writes share one transaction.
 */
#include "bank/leumi/BankMessageFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTime>
#include <algorithm>
#include <utility>

#include "comm/mail/MailRecordReader.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "core/files/FileSystem.h"
#include "core/text/CodePage1255.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// Positions count from 1 and the kind takes 1 and 2, so the first field of a line starts at 3. A
// field's start plus its width is the next free position: the number at 3, seven wide, leads to
// the serial at 10.
BankField f(int start, int width, const char* column, BankRule rule = BankRule::AsRead) {
  return {start, width, rule, QString::fromLatin1(column)};
}

// Every kind that concerns a bank file starts with its number and serial.
QList<BankField> keyed(const char* number, const char* serial, QList<BankField> rest) {
  // The pair must stay first: the reception takes it as fields 0 and 1, because its column names
  // differ by kind (NUMTIK and TIKSIDORI in 11, TIKNUM and SIDORI elsewhere).
  QList<BankField> fields{f(3, 7, number), f(10, 3, serial)};
  fields << rest;
  return fields;
}

QList<BankRecordLayout> declare() {
  using R = BankRule;
  // The last member of a layout is the remark for LOG_ARV. Where it is empty (01, 02, 91), no log
  // row is written.
  return {
      {u"01"_s,
       u"BANK_01"_s,
       {f(3, 2, "BANK"), f(5, 2, "Version"), f(7, 8, "SAPAK"), f(15, 40, "NAME", R::Hebrew),
        f(55, 8, "RECV_DATE", R::Date), f(63, 4, "RECV_TIME"), f(67, 134, "FILLER", R::Hebrew)},
       {}},
      {u"02"_s,
       u"BANK_02"_s,
       keyed("TIKNUM", "SIDORI", {f(13, 10, "ZEHOI_KODIM"), f(23, 11, "TIK_ADV"), f(34, 167, "FILLER")}),
       {}},
      {u"11"_s,
       u"BANK_11"_s,
       keyed("NUMTIK", "TIKSIDORI",
             {f(13, 1, "HALIKH"), f(14, 2, "TAT_HALIKH"), f(16, 20, "TEUR_HALIKH", R::Hebrew),
              f(36, 8, "RECV_DATE", R::Date), f(44, 20, "NAME_NETVA", R::Hebrew), f(64, 13, "SCHOM_TVEA", R::Amount),
              f(77, 13, "SCHOM_HOV", R::Amount), f(90, 2, "BANK_MASAV"), f(92, 3, "SNIF_MASAV"),
              f(95, 3, "SOG_HISH_MASAV"), f(98, 8, "HISH_NUM_MASAV"), f(106, 3, "SNIF_CODE"),
              f(109, 20, "SNIF_NAME", R::HebrewRaw), f(129, 20, "KESHER", R::HebrewRaw),
              f(149, 50, "REM", R::HebrewRaw), f(199, 1, "SOG_TIK"), f(200, 1, "FILLER", R::HebrewRaw)}),
       u"פתיחת תיק חדש"_s},
      // HIAV_AREV keeps the bank's code: "1" debtor, "2" guarantor.
      {u"31"_s,
       u"BANK_31"_s,
       keyed("TIKNUM", "SIDORI",
             {f(13, 2, "SIDORI_HAIAV"), f(15, 2, "ZEHOI"), f(17, 9, "ID"), f(26, 20, "NAME", R::HebrewRaw),
              f(46, 1, "HIAV_AREV"), f(47, 20, "ADDRESS", R::Hebrew), f(67, 10, "CITY", R::Hebrew),
              f(77, 5, "MIKUD"), f(82, 10, "TEL"), f(92, 1, "HAKIRA"), f(93, 1, "HESDER"), f(94, 1, "LETVOA"),
              f(95, 1, "ARVOT"), f(96, 13, "SCHOM_HAGBALA", R::Amount), f(109, 30, "REM", R::Hebrew),
              f(139, 61, "FILLER", R::Hebrew)}),
       u"חייבים בתיק"_s},
      {u"41"_s,
       u"BANK_41"_s,
       keyed("TIKNUM", "SIDORI",
             {f(13, 8, "TAR_HOV", R::Date), f(21, 2, "BANK_HOV"), f(23, 3, "SNIF_HOV"), f(26, 9, "HISHBON"),
              f(35, 1, "SOG_HOV"), f(36, 8, "CHECK_NUM"), f(44, 13, "SCHOM_HOV_SHEKEL", R::Amount),
              f(57, 13, "SCHOM_HOV_MATBEA", R::Amount), f(70, 20, "MATBEA", R::Hebrew),
              f(90, 1, "SHITAT_HESHOV"), f(91, 110, "FILLER", R::Hebrew)}),
       u"קרנות בתיק"_s},
      {u"51"_s,
       u"BANK_51"_s,
       keyed("TIKNUM", "SIDORI",
             {f(13, 11, "TIK_ADV"), f(24, 3, "CODE", R::Number), f(27, 50, "HODA", R::Hebrew)}),
       u"הודעה מהבנק"_s},
      {u"91"_s,
       u"BANK_91"_s,
       {f(3, 9, "REC_COUNT"), f(12, 5, "FILES_COUNT"), f(17, 184, "FILLER", R::Hebrew)},
       {}},
  };
}

// An amount has no conversion of its own here: it falls to Text with the plain fields, and
// convertBankField then checks its form.
MailConv mailConvOf(BankRule rule) {
  switch (rule) {
    case BankRule::Hebrew: return MailConv::Hebrew;
    case BankRule::HebrewRaw: return MailConv::HebrewRaw;
    case BankRule::Date: return MailConv::StrictDate;
    case BankRule::Number: return MailConv::Number;
    default: return MailConv::Text;
  }
}

MailField mailFieldOf(const BankField& field) {
  return {field.start, field.width, mailConvOf(field.rule), field.column, 0};
}

// The transmission time of a header, HHmm.
QVariant headerTime(const QString& text) {
  const QTime time = QTime::fromString(text, u"HHmm"_s);
  // The text must be exactly four characters and a real time: "0935" is stored as "09:35:00",
  // while "2460" is refused.
  if (text.size() != 4 || !time.isValid())
    throw GviaError(err::General, u"שעת השידור \"%1\" אינה שעה"_s.arg(text));
  return time.toString(u"HH:mm:ss"_s);
}

// Files single lines inside the caller's open transaction. The database is held by reference and
// must outlive the reader; the state is a copy, so the caller's own is untouched while lines are
// being filed.
struct Reader {
  const Database& db;
  QString filePath;
  BankReceptionState state;

  QString text(const BankRecordLayout& layout, QByteArrayView line, const char* column) const {
    // A column that the layout does not declare gives the empty text, not an error.
    for (const BankField& field : layout.fields)
      if (field.column == QLatin1StringView(column)) return convertBankField(field, line).toString();
    return {};
  }

  QVariantMap values(const BankRecordLayout& layout, QByteArrayView line) const {
    QVariantMap row;
    // The first value that its rule refuses throws BankFieldError, so a row is never returned half
    // converted.
    for (const BankField& field : layout.fields) row.insert(field.column, convertBankField(field, line));
    return row;
  }

  // The header and the trailer keep one row: the last file's.
  void replaceSingleRow(const QString& table, const QVariantMap& row) const {
    // min(rowid) is Null on an empty table, which selects the insert. Otherwise the lowest row is
    // overwritten, the same one BankInformValues reads.
    const QVariant first = db.scalar(u"SELECT min(rowid) FROM %1"_s.arg(quoteName(table)));
    if (first.isNull())
      db.insertRow(table, row);
    else
      db.updateRow(table, first.toLongLong(), row);
  }

  // Depends on the order of lines: messages and log rows take the date and time of the header
  // filed before them. Until a header is filed, they take those of the state the caller passed in.
  void file(const BankRecordLayout& layout, QByteArrayView line) {
    QVariantMap row = values(layout, line);
    const QString kind = layout.kind;
    if (kind == u"01"_s) {
      // The date may not be missing, since messages and log rows are stamped with it and the
      // message list is sorted by it.
      if (row.value(u"RECV_DATE"_s).isNull())
        throw GviaError(err::General, u"תאריך השידור בכותרת הקובץ חסר"_s);
      row.insert(u"RECV_TIME"_s, headerTime(text(layout, line, "RECV_TIME")));
      state.recvDate = row.value(u"RECV_DATE"_s);
      state.recvTime = row.value(u"RECV_TIME"_s);
      replaceSingleRow(layout.table, row);
      return;
    }
    if (kind == u"91"_s) {
      replaceSingleRow(layout.table, row);
      return;
    }
    const QString number = row.value(layout.fields.at(0).column).toString();
    const QString serial = row.value(layout.fields.at(1).column).toString();
    // The number needs its seven characters and the serial its three, as in "0004567" and "001",
    // because the tables are searched by exact comparison of the pair.
    if (number.trimmed().isEmpty() || number.size() < 7 || serial.size() < 3)
      throw GviaError(err::General, u"מספר תיק הבנק או הסידורי חסר"_s);
    if (kind == u"11"_s) {
      // A bank file sent again replaces the earlier one with its debtors and debts. The bank's
      // messages about it stay: each was received once, and may not have been read yet.
      const Recordset earlier =
          db.query(u"SELECT rowid FROM BANK_11 WHERE NUMTIK = ? AND TIKSIDORI = ?"_s, {number, serial});
      if (earlier.recordCount() > 0) {
        // The clearing comes before the insert below, so the new record survives it. Debtor and
        // debt lines have to follow their 11 line, or they would be cleared with the earlier ones.
        db.exec(u"DELETE FROM BANK_11 WHERE NUMTIK = ? AND TIKSIDORI = ?"_s, {number, serial});
        for (const char* table : {"BANK_31", "BANK_41"})
          db.exec(u"DELETE FROM %1 WHERE TIKNUM = ? AND SIDORI = ?"_s.arg(QLatin1StringView(table)),
                  {number, serial});
      }
    } else if (kind == u"51"_s) {
      // A message line has no date or time of its own, so it gets the header's. NIVDAK 0 marks it
      // unchecked until MarkBankMessageChecked sets it.
      row.insert(u"RECV_DATE"_s, state.recvDate);
      row.insert(u"RECV_TIME"_s, state.recvTime);
      row.insert(u"FILE_NAME"_s, filePath);
      row.insert(u"NIVDAK"_s, 0);
    }
    db.insertRow(layout.table, row);
    // The log names a bank file by number and serial joined: "0004567" and "001" become
    // "0004567001".
    if (!layout.logRem.isEmpty())
      db.insertRow(u"LOG_ARV"_s, {{u"TIKNUM"_s, number + serial},
                                  {u"DATE_SEND"_s, state.recvDate},
                                  {u"TIME_SEND"_s, state.recvTime},
                                  {u"CODE_TNUA"_s, kind},
                                  {u"REM"_s, layout.logRem}});
  }
};

}  // namespace

const QList<BankRecordLayout>& bankMessageLayouts() {
  // Built on the first call and kept until the program ends, so the pointers bankMessageLayout
  // hands out stay valid.
  static const QList<BankRecordLayout> layouts = declare();
  return layouts;
}

const BankRecordLayout* bankMessageLayout(QStringView kind) {
  for (const BankRecordLayout& layout : bankMessageLayouts())
    if (layout.kind == kind) return &layout;
  // A kind without a layout is no error here; the reception lists such lines as unknown.
  return nullptr;
}

std::optional<double> bankAmountValue(const QString& text) {
  // An optional minus, digits, a point and exactly two decimals: "0000001234.50" gives 1234.5,
  // while "1234.5", "1,234.50" and a blank text give nullopt.
  static const QRegularExpression form(u"^-?[0-9]+\\.[0-9]{2}$"_s);
  const QString trimmed = text.trimmed();
  if (!form.match(trimmed).hasMatch()) return std::nullopt;
  return trimmed.toDouble();
}

// The column and value are kept apart from the message so that the reception can store them in
// their own columns of the left-out table.
BankFieldError::BankFieldError(QString column, QString value, const QString& reason)
    : GviaError(err::General, reason), column_(std::move(column)), value_(std::move(value)) {}

QVariant convertBankField(const BankField& field, QByteArrayView line) {
  const MailField mail = mailFieldOf(field);
  const QByteArrayView raw = cutMailField(line, mail, false);
  // An amount stays text after the check; TransfareTik turns it into a number later. A blank one
  // passes and comes back as text, not as Null.
  if (field.rule == BankRule::Amount) {
    const QString text = convertMailField(mail, raw).value_or(QVariant()).toString();
    if (!text.trimmed().isEmpty() && !bankAmountValue(text))
      throw BankFieldError(field.column, text.trimmed(),
                           u"הסכום בשדה %1 (\"%2\") אינו בצורה 0000000000.00"_s.arg(field.column, text.trimmed()));
    return text;
  }
  try {
    return convertMailField(mail, raw).value_or(QVariant());
  } catch (const MailFieldError& e) {
    // Rethrown as BankFieldError so that callers have one error type to catch for a refused value,
    // whichever rule refused it.
    throw BankFieldError(field.column, e.value(), u"ערך לא תקין בשדה %1: \"%2\""_s.arg(field.column, e.value()));
  }
}

// The line number is shown to the user as given, so callers pass it counted from 1.
BankLineError::BankLineError(int line, const QString& reason)
    : GviaError(err::General, u"הקובץ לא נקלט: שורה %1: %2"_s.arg(line).arg(reason)), line_(line) {}

BankReceptionResult ReceiveBankMessageFile(const QString& advBankPath, const QString& filePath,
                                           BankReceptionState& state, const std::function<void(int, int)>& progress) {
  QFile file(filePath);
  // Its own message: a missing bank file says nothing about the data folder.
  if (!file.exists()) throw GviaError(err::General, u"קובץ הבנק לא נמצא: %1"_s.arg(filePath));
  if (!file.open(QIODevice::ReadOnly))
    throw GviaError(err::General, u"לא ניתן לקרוא את קובץ הבנק: %1"_s.arg(filePath));
  // The lines below are views into this buffer, so it must outlive them and stay unchanged.
  const QByteArray bytes = blankNuls(file.readAll());
  file.close();
  QList<QByteArrayView> lines;
  // Splits at line feeds and drops a carriage return before them. Empty lines are kept, so index
  // plus one is the line's number in the file. A line feed at the very end adds no further line,
  // and a last line without one still counts.
  for (qsizetype from = 0; from < bytes.size();) {
    qsizetype end = bytes.indexOf('\n', from);
    if (end < 0) end = bytes.size();
    QByteArrayView line(bytes.constData() + from, end - from);
    if (line.endsWith('\r')) line.chop(1);
    lines << line;
    from = end + 1;
  }

  // A file with no header is no message file of the bank (the office's own status file, say):
  // nothing of it would be filed, and taking it in would say it was.
  const QString fileName = QFileInfo(filePath).fileName();
  if (std::none_of(lines.cbegin(), lines.cend(), [](QByteArrayView line) { return line.startsWith("01"); }))
    throw GviaError(
        err::General,
        u"הקובץ %1 אינו קובץ הודעות מהבנק: אין בו רשומת כותרת (01). הקובץ לא נקלט."_s.arg(fileName));

  const Database db = Database::open(advBankPath);
  Reader reader{db, filePath, state};
  BankReceptionResult result;
  result.lines = int(lines.size());
  // The transaction opens before the digest is looked up, so that the check and the row that
  // records the file belong to one unit of work.
  Transaction tx(db, Transaction::Mode::Immediate);
  // A file is received once: taken in again it would store its messages, references and log
  // rows a second time, and the debts of bank files it brings no new-file record for.
  const QString digest = FileDigest(filePath);
  // The match is on the digest, not on the name; the stored name only serves the refusal text.
  const Recordset earlier = db.query(
      u"SELECT FILE_NAME, TAKEN_AT FROM BANK_RECV_FILES WHERE DIGEST = ? ORDER BY rowid LIMIT 1"_s, {digest});
  if (earlier.recordCount() > 0)
    throw GviaError(err::General, u"הקובץ %1 כבר נקלט ב-%2 (בשם %3), ולא נקלט שוב."_s.arg(
                                      fileName, earlier.date(u"TAKEN_AT"_s).toString(u"dd/MM/yyyy"_s),
                                      earlier.text(u"FILE_NAME"_s)));
  // A line of blanks (or the DOS end-of-file mark) is no record.
  const auto blank = [](QByteArrayView line) {
    // An empty line passes this test too, as no character in it fails.
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\x1a'; });
  };
  const auto layoutOf = [](QByteArrayView line) {
    // The length test must come first, because first(2) requires two characters.
    return line.size() >= 2 ? bankMessageLayout(QString::fromLatin1(line.first(2))) : nullptr;
  };
  // First every record of a bank file is read through its rules, before anything is filed: a bank
  // file with a value its rule refuses is left out whole (its new-file record, debtors and debts),
  // so that neither half of it nor a debt without its date or sum reaches the register, and an
  // earlier reception of it is not cleared. A line with no bank file number belongs to none: it
  // alone is left out. The header and trailer are the file's own: they are read as they are filed.
  struct LeftOutLine {
    // An empty field means that no value of this line was refused: it lacks its number or serial,
    // or it goes out because of another line of its bank file.
    QString kind, number, serial, field, value, reason;
  };
  QHash<int, LeftOutLine> leftOut;                  // by the line's index
  QHash<QString, int> badFiles;                     // bank file (number + serial) -> its first bad line
  QList<QString> badOrder;                          // the bad bank files in the order met
  // Kinds 02 and 51 are not in this group, so a valid message about a bank file that is left out
  // is still filed.
  const auto isFileRecord = [](const QString& kind) { return kind == u"11"_s || kind == u"31"_s || kind == u"41"_s; };
  // The first pass only converts and discards the results; nothing is written yet.
  for (int i = 0; i < lines.size(); ++i) {
    const QByteArrayView line = lines.at(i);
    const BankRecordLayout* layout = layoutOf(line);
    if (!layout || layout->kind == u"01"_s || layout->kind == u"91"_s) continue;
    const QString number = convertBankField(layout->fields.at(0), line).toString();
    const QString serial = convertBankField(layout->fields.at(1), line).toString();
    if (number.trimmed().isEmpty() || number.size() < 7 || serial.size() < 3) {
      leftOut.insert(i, {layout->kind, number, serial, {}, {}, u"מספר תיק הבנק או הסידורי חסר"_s});
      continue;
    }
    for (const BankField& field : layout->fields) {
      try {
        convertBankField(field, line);
      } catch (const BankFieldError& e) {
        leftOut.insert(i, {layout->kind, number, serial, e.column(), e.value(), e.description()});
        const QString key = number + serial;
        // The first bad line of a bank file is the one reported, and this test also keeps each key
        // in badOrder once.
        if (!badFiles.contains(key)) {
          badFiles.insert(key, i);
          badOrder << key;
        }
        // One refused value is enough to leave the line out, so its later fields are not read.
        break;
      }
    }
  }
  // The other records of a bad bank file go with it.
  for (int i = 0; i < lines.size(); ++i) {
    const BankRecordLayout* layout = layoutOf(lines.at(i));
    if (!layout || leftOut.contains(i) || !isFileRecord(layout->kind)) continue;
    const QString number = convertBankField(layout->fields.at(0), lines.at(i)).toString();
    const QString serial = convertBankField(layout->fields.at(1), lines.at(i)).toString();
    if (const auto bad = badFiles.constFind(number + serial); bad != badFiles.constEnd())
      leftOut.insert(i, {layout->kind, number, serial, {}, {},
                         u"שורה %1 של תיק הבנק אינה תקינה, והתיק כולו לא נקלט"_s.arg(*bad + 1)});
  }

  // The third pass writes, in the order of the file, as Reader::file requires.
  for (int i = 0; i < lines.size(); ++i) {
    const QByteArrayView line = lines.at(i);
    const BankRecordLayout* layout = layoutOf(line);
    if (layout && leftOut.contains(i)) {
      const LeftOutLine& out = leftOut[i];
      db.insertRow(u"BANK_RECV_LEFT_OUT"_s, {{u"FILE_NAME"_s, filePath},
                                             {u"LINE"_s, i + 1},
                                             {u"KIND"_s, out.kind},
                                             {u"TIKNUM"_s, out.number},
                                             {u"SIDORI"_s, out.serial},
                                             {u"FIELD"_s, out.field.isEmpty() ? QVariant() : QVariant(out.field)},
                                             {u"FIELD_VALUE"_s, out.field.isEmpty() ? QVariant() : QVariant(out.value)},
                                             {u"REM"_s, out.reason},
                                             {u"TAKEN_AT"_s, QDateTime::currentDateTime()}});
      ++result.linesLeftOut;
      // Lines of a bad bank file are summed up in one text after the loop, so only a line without
      // a full number or serial is reported here.
      if (out.field.isEmpty() && !badFiles.contains(out.number + out.serial))
        result.leftOut << u"שורה %1 (סוג \"%2\"): %3. השורה לא נקלטה."_s.arg(i + 1).arg(out.kind, out.reason);
    } else if (layout) {
      try {
        reader.file(*layout, line);
      } catch (const BankLineError&) {
        // BankLineError is itself a GviaError, so it is caught first and passed on; the handler
        // below would put a second line number around it.
        throw;
      } catch (const GviaError& e) {
        // Any other failure, such as a header without a date, ends the whole reception before the
        // commit, with the line named.
        throw BankLineError(i + 1, e.description());
      }
      // The header and trailer count as stored lines too.
      ++result.stored;
    } else if (!blank(line)) {
      // A line of one character also gets here, hence the smaller of two and its length.
      const QString kind = QString::fromLatin1(line.first(std::min<qsizetype>(2, line.size())));
      result.unknownKinds << u"שורה %1 (סוג \"%2\")"_s.arg(i + 1).arg(kind);
    }
    if (progress) progress(i + 1, result.lines);
  }
  // Each bad bank file named once, with its first bad value and the lines that wait with it.
  for (const QString& key : badOrder) {
    const int first = badFiles.value(key);
    const LeftOutLine& bad = leftOut[first];
    QStringList held;
    // Goes by line index because a QHash has no order of its own; in the example above the list
    // reads "2, 3, 5".
    for (int i = 0; i < lines.size(); ++i)
      if (const auto it = leftOut.constFind(i); it != leftOut.constEnd() && it->number + it->serial == key)
        held << QString::number(i + 1);
    result.leftOut << u"תיק הבנק %1 סידורי %2 לא נקלט: שורה %3: %4 (שורות התיק שלא נקלטו: %5)"_s.arg(
        bad.number, bad.serial, QString::number(first + 1), bad.reason, held.join(u", "_s));
  }
  // Written in the same transaction as the records, so the digest blocks a second reception only
  // if the first was committed.
  db.insertRow(u"BANK_RECV_FILES"_s, {{u"FILE_NAME"_s, filePath},
                                      {u"DIGEST"_s, digest},
                                      {u"RECV_DATE"_s, reader.state.recvDate},
                                      {u"RECV_TIME"_s, reader.state.recvTime},
                                      {u"TAKEN_AT"_s, QDateTime::currentDateTime()}});
  tx.commit();
  // Handed back only after the commit, so a failed reception leaves the caller's date and time as
  // they were.
  state = reader.state;
  return result;
}

}  // namespace gvia
