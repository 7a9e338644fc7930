/*
 * Builds, line by line, the fixed-width file that carries prepared files to the bank, and keeps
 * the office row its header and trailer draw on. WriteArbFile drives the export: ArbFileLines
 * checks the prepared files against the register, forms the header, the detail lines and the
 * trailer in memory, and WriteArbLines then sends them out as bytes. The field layouts steer both
 * the SELECT column lists and the forming of values, so the two stay in the same order. Refusals
 * travel as GviaError, except in SaveArbOffice, which returns its reason as text.
 */
#include "bank/arab/ArbFile.h"

#include <QMap>
#include <QSaveFile>
#include <optional>
#include <utility>

#include "core/files/FileSystem.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "core/errors/GviaError.h"
#include "core/text/TextHelpers.h"
#include "schema/builders/BankTables.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// Shorter content is padded to this length; longer content is refused, never cut.
constexpr int kLineWidth = 200;
constexpr int kAmountWidth = 13;
constexpr int kDateWidth = 8;

// Ends the message by saying that arb.txt was not written, so it belongs only where the whole
// export stops. A refusal that leaves out a single prepared file is collected in ArbFileLines
// instead.
[[noreturn]] void refuse(const QString& text) {
  throw GviaError(err::General, text + u"; הקובץ arb.txt לא נכתב."_s);
}

// A stored text as the record takes it: line breaks folded (a carriage return becomes a dot, a
// line feed goes, any other control character a blank), typographic punctuation in its plain
// form, then right-aligned to the column's size, so that the reversed word keeps its blanks on
// the right. A longer text is refused.
QVariant fitText(const BankOutField& f, const QVariant& value) {
  // A null stays null instead of becoming a text of blanks; what an empty field looks like is left
  // to FormBankOutField.
  if (value.isNull() || !value.isValid()) return value;
  QString text = JoinLinesWithDot(value.toString());
  for (QChar& c : text)
    if (c.unicode() < 0x20) c = u' ';
  if (std::optional<QString> plain = PlainPunctuation(text)) text = std::move(*plain);
  // The length is measured after the folding and the punctuation change, on the text that will
  // really be written.
  if (text.size() > f.width)
    throw GviaError(err::General, u"השדה %1 (%2 תווים): הערך \"%3\" ארוך מהשדה"_s.arg(f.column)
                                      .arg(f.width)
                                      .arg(text));
  return PadLeftSpaces(text, f.width);
}

// Values are matched to fields by position, so the list must follow the layout's order and hold at
// least one value per field. Only Hebrew fields pass through fitText; amounts, dates and digits go
// to FormBankOutField as they are. The result is not yet padded or checked against the line width.
QString formValues(const BankOutLayout& layout, const QVariantList& values) {
  QString content;
  for (int i = 0; i < layout.fields.size(); ++i) {
    const BankOutField& f = layout.fields.at(i);
    const QVariant v = f.rule == BankOutRule::Hebrew ? fitText(f, values.at(i)) : values.at(i);
    content += FormBankOutField(f, v);
  }
  return content;
}

// Keeps the layout's order, so a row selected with this list can go straight to formValues.
QString columnList(const BankOutLayout& layout) {
  QStringList names;
  for (const BankOutField& f : layout.fields) names << quoteName(f.column);
  return names.join(u',');
}

QString line(const QString& content) { return PadLeftSpaces(content, kLineWidth); }

}  // namespace

// The list serves the deletions as well as the export, so a table added here joins both. Each one
// needs a NUMTIK column, by which both pick its rows.
const QStringList& ArbDetailTables() {
  static const QStringList tables{u"ARBTIK"_s, u"ARBSUM"_s,   u"ARBHAIAV"_s, u"ARBKRN"_s,
                                  u"ARBMINHA"_s, u"ARBTN"_s, u"ARBTNZC"_s};
  return tables;
}

namespace {

// A null numTik means every prepared file. The immediate transaction takes the write lock before
// the first DELETE, and an exception in any table leaves before the commit.
int deletePrepared(const QString& arbPath, const QString* numTik) {
  const Database db = Database::open(arbPath);
  Transaction tx(db, Transaction::Mode::Immediate);
  int rows = 0;
  for (const QString& t : ArbDetailTables())
    rows += numTik ? db.exec(u"DELETE FROM %1 WHERE NUMTIK = ?"_s.arg(quoteName(t)), {*numTik})
                   : db.exec(u"DELETE FROM %1"_s.arg(quoteName(t)));
  tx.commit();
  return rows;
}

}  // namespace

// Passes an address, never null, so even an empty number still filters by NUMTIK and cannot turn
// into deleting everything.
int ArbDeletePrepared(const QString& arbPath, const QString& numTik) { return deletePrepared(arbPath, &numTik); }

int ArbDeleteAllPrepared(const QString& arbPath) { return deletePrepared(arbPath, nullptr); }

BankOutLayout ArbRecordLayout(const QString& table) {
  const TableDecl& decl = arbBankTable(table);
  BankOutLayout layout{table, {}, {}};
  // Starts at 1 because the first column, NUMTIK, picks the rows but is not part of the record.
  for (int i = 1; i < decl.fields.size(); ++i) {
    const FieldDecl& f = decl.fields.at(i);
    switch (f.type) {
      case FieldType::Text: layout.fields << BankOutField{f.name, f.size, BankOutRule::Hebrew, {}}; break;
      case FieldType::Double: layout.fields << BankOutField{f.name, kAmountWidth, BankOutRule::Amount, {}}; break;
      case FieldType::DateTime: layout.fields << BankOutField{f.name, kDateWidth, BankOutRule::Date, {}}; break;
      default: break;  // other types do not appear in the record
    }
  }
  return layout;
}

QString ArbRecordContent(const BankOutLayout& layout, const QVariantMap& values) {
  QVariantList ordered;
  // A name absent from the map gives an invalid QVariant, which takes the same way as a null.
  for (const BankOutField& f : layout.fields) ordered << values.value(f.column);
  const QString content = formValues(layout, ordered);
  if (content.size() > kLineWidth)
    throw GviaError(err::General, u"הרשומה באורך %1 תווים, יותר מ-%2"_s.arg(content.size()).arg(kLineWidth));
  return content;
}

const BankOutLayout& ArbHeaderLayout() {
  // The widths add up to 70, so a header line begins with 130 blanks. WorkDate is not a column of
  // ARBBANK: the caller adds it to the values.
  static const BankOutLayout layout{u"ARBBANK"_s,
                                    u"00"_s,
                                    {{u"KODTN"_s, 2, BankOutRule::Fixed, u"00"_s},
                                     {u"Id"_s, 8, BankOutRule::Digits, {}},
                                     {u"Name"_s, 20, BankOutRule::Hebrew, {}},
                                     {u"WorkDate"_s, 8, BankOutRule::Date, {}},
                                     {u"NMPRG"_s, 10, BankOutRule::Hebrew, {}},
                                     {u"TEL"_s, 10, BankOutRule::Digits, {}},
                                     {u"FAX"_s, 10, BankOutRule::Digits, {}},
                                     {u"KBANK"_s, 2, BankOutRule::Digits, {}}}};
  return layout;
}

const BankOutLayout& ArbTrailerLayout() {
  // The widths add up to 20. Lines is counted by ArbFileLines, and Id comes from the same ARBBANK
  // row as the header.
  static const BankOutLayout layout{u"ARBBANK"_s,
                                    u"99"_s,
                                    {{u"KODTN"_s, 2, BankOutRule::Fixed, u"99"_s},
                                     {u"Id"_s, 8, BankOutRule::Digits, {}},
                                     {u"Lines"_s, 10, BankOutRule::Digits, {}}}};
  return layout;
}

std::optional<ArbOffice> ReadArbOffice(const QString& arbPath) {
  // The same row choice as in ArbFileLines, so what is read here is what the file would carry. The
  // positions used below follow this column list.
  const Recordset bank = Database::open(arbPath).query(
      u"SELECT Id, Name, NMPRG, TEL, FAX, KBANK FROM ARBBANK ORDER BY Id LIMIT 1"_s);
  if (bank.recordCount() == 0) return std::nullopt;
  const QVariantList& r = bank.rows().at(0);
  const auto text = [&](int i) { return r.at(i).isNull() ? QString() : r.at(i).toString(); };
  return ArbOffice{text(0), text(1), text(2), text(3), text(4), text(5)};
}

QString SaveArbOffice(const QString& arbPath, const ArbOffice& office) {
  // Accepts only the characters 0 to 9, not the digits of other scripts. An empty text passes only
  // where the detail is optional.
  const auto digits = [](const QString& text, int most, bool required) {
    if (text.isEmpty()) return !required;
    if (text.size() > most) return false;
    for (QChar c : text)
      if (c < u'0' || c > u'9') return false;
    return true;
  };
  const QString id = office.id.trimmed();
  const QString name = office.name.trimmed();
  const QString program = office.program.trimmed();
  const QString tel = office.tel.trimmed();
  const QString fax = office.fax.trimmed();
  const QString bank = office.bank.trimmed();
  // The digit check comes first, so the conversion sees at most 8 digits and cannot overflow. An
  // id such as "000" passes the digit check and is refused as zero.
  if (!digits(id, 8, true) || id.toLongLong() == 0)
    return u"מספר המשרד בבנק: יש להקליד מספר של עד 8 ספרות."_s;
  if (name.isEmpty() || name.size() > 20) return u"שם המשרד: יש להקליד שם של עד 20 תווים."_s;
  if (program.isEmpty() || program.size() > 10) return u"שם התוכנה: יש להקליד שם של עד 10 תווים."_s;
  if (!digits(tel, 10, false)) return u"טלפון: ספרות בלבד, עד 10 ספרות."_s;
  if (!digits(fax, 10, false)) return u"פקס: ספרות בלבד, עד 10 ספרות."_s;
  if (!digits(bank, 2, true)) return u"קוד הבנק: יש להקליד קוד של עד 2 ספרות."_s;
  // What the file's header cannot hold (a character without a byte in the bank's code page) is
  // refused now, not at the lock.
  const QVariantMap values{{u"Id"_s, id},         {u"Name"_s, name}, {u"WorkDate"_s, QDate(2000, 1, 1)},
                           {u"NMPRG"_s, program}, {u"TEL"_s, tel},   {u"FAX"_s, fax},
                           {u"KBANK"_s, bank}};
  // A trial run: the record formed is thrown away, and only whether it throws matters. The date in
  // the values is a filler for the WorkDate field.
  try {
    FormBankOutRecord(ArbHeaderLayout(), values);
  } catch (const GviaError& e) {
    return e.description();
  }
  const Database db = Database::open(arbPath);
  Transaction tx(db, Transaction::Mode::Immediate);
  // Deleting before inserting leaves exactly one row, and the shared transaction keeps the old
  // details if the insert fails. The id is bound as a number, so "00123" is passed as 123; an
  // empty phone or fax is stored as null.
  db.exec(u"DELETE FROM ARBBANK"_s);
  db.exec(u"INSERT INTO ARBBANK (Id, Name, NMPRG, TEL, FAX, KBANK) VALUES (?, ?, ?, ?, ?, ?)"_s,
          {id.toLongLong(), name, program, tel.isEmpty() ? QVariant() : QVariant(tel),
           fax.isEmpty() ? QVariant() : QVariant(fax), bank});
  tx.commit();
  return {};
}

namespace {

// The prepared files the register does not hold as prepared: the internal number deleted, or
// now a file of an execution-office number it was never prepared under (a new file that took a
// deleted one's number). Refused by name before a line is formed.
void refuseFilesOffRecord(const Database& arb, const Database& main) {
  QStringList off;
  const Recordset prepared = arb.query(u"SELECT NUMTIK, TIKHZLP FROM ARBTIK ORDER BY NUMTIK, rowid"_s);
  QMap<QString, QStringList> numbers;  // internal number -> the execution-office numbers prepared
  // One internal number can have been prepared under several execution-office numbers, so they are
  // gathered before the register is asked.
  for (const QVariantList& row : prepared.rows())
    numbers[row.at(0).toString()] << row.at(1).toString().trimmed();
  for (auto it = numbers.cbegin(); it != numbers.cend(); ++it) {
    // Both sides are compared as integers, so leading zeros make no difference: "000123" finds
    // 123.
    const Recordset file = main.query(
        u"SELECT TikNum, TikHozlp FROM TIKIM WHERE CAST(TikNum AS INTEGER) = CAST(? AS INTEGER) ORDER BY rowid LIMIT 1"_s,
        {it.key()});
    // A file passes when its present execution-office number equals any of those it was prepared
    // under, blanks at the ends aside.
    if (file.recordCount() == 0)
      off << u"התיק הפנימי %1 (תיק הוצל\"פ %2) נמחק מהמשרד"_s.arg(it.key().right(6),
                                                                  it.value().join(u", "_s));
    else if (!it.value().contains(file.text(u"TikHozlp"_s).trimmed()))
      off << u"התיק הפנימי %1 הוכן בתיק הוצל\"פ %2, ובמשרד הוא עתה תיק הוצל\"פ %3"_s.arg(
          file.text(u"TikNum"_s), it.value().join(u", "_s), file.text(u"TikHozlp"_s));
  }
  // Thrown only after all the files were checked, so one message names every file to be dealt
  // with.
  if (!off.isEmpty())
    refuse(
        u"תיקים שהוכנו לבנק ואינם עוד כפי שהוכנו: %1. יש למחוק אותם מהתיקים שכבר הוכנו (ולהכין שוב תיק "
        u"קיים)"_s.arg(off.join(u"; "_s)));
}

}  // namespace

QStringList ArbFileLines(const QString& arbPath, const QString& mainPath, const QDate& workDate,
                         ArbFileResult* result) {
  const Database db = Database::open(arbPath);
  QStringList lines;
  refuseFilesOffRecord(db, Database::open(mainPath));

  const Recordset bank = db.query(u"SELECT Id, Name, NMPRG, TEL, FAX, KBANK FROM ARBBANK ORDER BY Id LIMIT 1"_s);
  if (bank.recordCount() == 0)
    refuse(u"פרטי המשרד לבנק הערבי (טבלת ARBBANK) חסרים: אין מספר משרד לכותרת ולסיום הקובץ"_s);
  QVariantMap office;
  // Keyed by column name, which is how the header layout finds its values.
  for (int i = 0; i < bank.fieldNames().size(); ++i) office.insert(bank.fieldNames().at(i), bank.rows().at(0).at(i));
  office.insert(u"WorkDate"_s, workDate);
  try {
    lines << line(FormBankOutRecord(ArbHeaderLayout(), office));
  } catch (const GviaError& e) {
    refuse(u"כותרת הקובץ, טבלה ARBBANK: %1"_s.arg(e.description()));
  }

  QList<BankOutLayout> layouts;
  for (const QString& t : ArbDetailTables()) layouts << ArbRecordLayout(t);

  // Each internal file once, however many execution-office numbers it was prepared under; its
  // rows of each table in the order they were prepared.
  const Recordset files = db.query(u"SELECT DISTINCT NUMTIK FROM ARBTIK ORDER BY NUMTIK"_s);
  // A file holding a value its records cannot carry is left out and named; the others go.
  QStringList refused;
  int written = 0;
  for (const QVariantList& file : files.rows()) {
    const QString numTik = file.at(0).toString();
    // A file's lines are held apart until all its tables have passed. If its third table is
    // refused, the lines of the first two are dropped with it, and the bank never gets part of a
    // file.
    QStringList fileLines;
    QString refusal;
    for (const BankOutLayout& layout : layouts) {
      const Recordset rs = db.query(u"SELECT %1 FROM %2 WHERE NUMTIK = ? ORDER BY rowid"_s.arg(
                                        columnList(layout), quoteName(layout.table)),
                                    {numTik});
      for (int r = 0; r < rs.recordCount() && refusal.isEmpty(); ++r) {
        QString content;
        try {
          content = formValues(layout, rs.rows().at(r));
        } catch (const GviaError& e) {
          refusal = u"תיק %1, טבלה %2: %3"_s.arg(numTik, layout.table, e.description());
          break;
        }
        // Each field may fit its own width while the record as a whole is still longer than the
        // line.
        if (content.size() > kLineWidth)
          refusal = u"תיק %1, טבלה %2: הרשומה באורך %3 תווים, יותר מ-%4"_s.arg(numTik, layout.table)
                        .arg(content.size())
                        .arg(kLineWidth);
        else
          fileLines << line(content);
      }
      if (!refusal.isEmpty()) break;
    }
    if (!refusal.isEmpty()) {
      refused << refusal;
      continue;
    }
    lines << fileLines;
    ++written;
  }
  // With no file left to carry, nothing is written.
  if (written == 0 && !refused.isEmpty()) refuse(refused.join(u'\n'));

  // The count includes the trailer itself, not yet in the list: a header and 7 detail lines make
  // 8, so Lines is 9.
  const QVariantMap trailer{{u"Id"_s, office.value(u"Id"_s)}, {u"Lines"_s, int(lines.size()) + 1}};
  try {
    lines << line(FormBankOutRecord(ArbTrailerLayout(), trailer));
  } catch (const GviaError& e) {
    refuse(u"סיום הקובץ: %1"_s.arg(e.description()));
  }
  // Filled only once the trailer has been formed; when the function throws, the caller's result
  // stays as it was.
  if (result) {
    result->lines = int(lines.size());
    result->files = written;
    result->refused = refused;
  }
  return lines;
}

void WriteArbLines(const QStringList& lines, QIODevice& out) {
  QByteArray bytes;
  // Room for one byte per character plus CR and LF, 202 bytes a line.
  bytes.reserve(lines.size() * (kLineWidth + 2));
  for (const QString& l : lines) bytes += BankLineBytes(l) + "\r\n";
  if (out.write(bytes) != bytes.size())
    throw GviaError(err::DiskOrNetwork, u"הכתיבה לקובץ נכשלה: %1"_s.arg(out.errorString()));
}

ArbFileResult WriteArbFile(const QString& arbPath, const QString& mainPath, const QDate& workDate,
                           const QString& outPath) {
  ArbFileResult result;
  const QStringList lines = ArbFileLines(arbPath, mainPath, workDate, &result);
  // QSaveFile writes to a temporary file and replaces the target only at commit, so an exception
  // from WriteArbLines leaves the earlier arb.txt in place.
  QSaveFile file(outPath);
  if (!file.open(QIODevice::WriteOnly))
    throw GviaError(err::DiskOrNetwork, u"לא ניתן ליצור את הקובץ %1: %2"_s.arg(outPath, file.errorString()));
  WriteArbLines(lines, file);
  // The replacement happens here, so sharing the file must come after it.
  if (!file.commit())
    throw GviaError(err::DiskOrNetwork, u"כתיבת הקובץ %1 נכשלה: %2"_s.arg(outPath, file.errorString()));
  // The office's other accounts send or replace it.
  ShareWithFolder(outPath);
  return result;
}

}  // namespace gvia
