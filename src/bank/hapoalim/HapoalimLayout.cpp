#include "bank/hapoalim/HapoalimLayout.h"

#include <cmath>
#include <utility>

#include "bank/leumi/BankOutLayout.h"
#include "comm/mail/MailFile.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "core/errors/GviaError.h"
#include "core/text/HebrewText.h"
#include "core/text/TextHelpers.h"
#include "formats/MailLayouts.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

constexpr int kLineWidth = 300;
constexpr int kSealedPassWidth = 120;

HapField plain(const QString& name, int width) { return {name, width, false}; }
HapField hebrew(const QString& name, int width) { return {name, width, true}; }

// The record's fields go through the bank files' one field forming (BankOutLayout), then to
// their bytes. A Hebrew field is cut as typed to its width, so it keeps its beginning, then
// turned into visual order with its digits readable and blanks on its left; a plain field is
// zeros on the left and written in its own order. Either refuses a character that has no byte
// of its own in the file, rather than sending a "?" to the bank.
QByteArray formedBytes(const HapField& field, const QString& value, BankOutRule rule, const QString& table) {
  try {
    return BankLineBytes(FormBankOutField({field.name, field.width, rule, {}}, value));
  } catch (const GviaError& e) {
    throw GviaError(e.number(), u"טבלה %1, %2"_s.arg(table, e.description()));
  }
}

// Text as one byte a character, in its own order (the sender's numbers of the mail lines and
// the trailer, digits checked by the window).
QByteArray dosInOrder(const QString& text) { return BankLineBytes(text); }

QByteArray fieldBytes(const HapField& field, const QString& value, const QString& table) {
  if (field.hebrew) return formedBytes(field, value, BankOutRule::Hebrew, table);
  QString zeros;
  try {
    zeros = PadLeftZeros(value, field.width);
  } catch (const GviaError&) {
    throw GviaError(err::General, u"הערך \"%1\" ארוך מהשדה %2 של %3 (%4 תווים)."_s.arg(value, field.name, table)
                                      .arg(field.width));
  }
  // Already of the field's width: the text rule only checks that every character has its byte.
  return formedBytes(field, zeros, BankOutRule::Text, table);
}

QByteArray padLine(QByteArray line) {
  if (line.size() > kLineWidth) line.truncate(kLineWidth);
  return line + QByteArray(kLineWidth - line.size(), ' ');
}

void writeLine(QIODevice& out, const QByteArray& line) {
  if (out.write(line + "\r\n") != line.size() + 2)
    throw GviaError(err::DiskOrNetwork, u"הכתיבה לקובץ הנתונים נכשלה: %1"_s.arg(out.errorString()));
}

QString valueText(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

}  // namespace

const QList<HapField>& hapPrefix() {
  static const QList<HapField> p{plain(u"ADV_MISRAD"_s, 5), plain(u"ADV_NUM"_s, 5), plain(u"SUG_REC"_s, 5),
                                 plain(u"ADV_PASS"_s, 9), plain(u"MISRAD_TIK"_s, 16)};
  return p;
}

const HapRecord& hapAdvInfo() {
  static const HapRecord r{u"ADV_INFO"_s,
                           10000,
                           {plain(u"SHEDUR_DATE"_s, 8), plain(u"SHEDUR_TIME"_s, 4), plain(u"SEDURI_NUM"_s, 7),
                            plain(u"SHETAT_ISOF"_s, 1), plain(u"BET_TOKHNA_NUM"_s, 2), plain(u"LAKAOH_BANK"_s, 6),
                            plain(u"FOLDER_TO_SEND"_s, 255), plain(u"DELTA_UNTIL"_s, 19),
                            plain(u"DELTA_ROW"_s, 19)},
                           {}};
  return r;
}

const QList<HapRecord>& hapStagingRecords() {
  static const QList<HapRecord> list{
      {u"TIKIM"_s,
       10001,
       {plain(u"TIK_MERAKIZ"_s, 16), plain(u"BANK"_s, 3), plain(u"SNIF"_s, 3), plain(u"HESHBON"_s, 10),
        plain(u"BET_MISHPAT"_s, 2), plain(u"TIK_BET_MISH"_s, 8), plain(u"BET_HOZLP"_s, 2), plain(u"NUM_HOZLP"_s, 10),
        plain(u"SOG_TIK"_s, 1), plain(u"STATUS"_s, 2), plain(u"TAR_PTEHA"_s, 8), plain(u"TAR_HAGASHA"_s, 8),
        plain(u"TAR_PSKDIN"_s, 8), plain(u"ZEHOI_NOSAF"_s, 13), plain(u"LAKOH_NUM"_s, 7)},
       {}},
      {u"HIAVIM"_s,
       10002,
       {plain(u"NUM"_s, 2), plain(u"ID"_s, 9), plain(u"ZEHOI_CODE"_s, 2), hebrew(u"NAME"_s, 26),
        hebrew(u"ADDRESS"_s, 18), hebrew(u"CITY"_s, 12), plain(u"MIKUD"_s, 5), plain(u"KSHEROT"_s, 1),
        plain(u"HIAV_AREV"_s, 1), plain(u"STATUS"_s, 2), plain(u"SHTAHIM"_s, 1), hebrew(u"SEX"_s, 1),
        plain(u"LIDA"_s, 4)},
       u"NUM"_s},
      {u"PEOLOT"_s,
       10003,
       {plain(u"TAR_PEOLA"_s, 8), plain(u"CODE_PEOLA"_s, 3), plain(u"NUM_PEOLA"_s, 3), plain(u"H_NUM"_s, 2),
        plain(u"H_ID"_s, 9), plain(u"TAR_RESHOM"_s, 8), hebrew(u"PEOLA_TEUR"_s, 50)},
       u"NUM_PEOLA"_s},
      {u"TNUOT_KASPEOT"_s,
       10004,
       {plain(u"TAR_TNUA"_s, 8), plain(u"CODE_TNUA"_s, 3), plain(u"TNUA_NUM"_s, 3), plain(u"H_NUM"_s, 2),
        plain(u"H_ID"_s, 9), plain(u"TAR_RESHOM"_s, 8), hebrew(u"SCHOM_SIMAN"_s, 1), plain(u"SCHOM"_s, 15),
        plain(u"CODE_HISH"_s, 1), plain(u"SHITAT_HISH"_s, 3), hebrew(u"MESHORAKH"_s, 1),
        plain(u"SCHOM_MESHORAKH"_s, 15), hebrew(u"MELEL"_s, 20)},
       u"TNUA_NUM"_s},
      {u"KRANOT"_s,
       10005,
       {plain(u"K_NUM"_s, 2), plain(u"TAR_HOV"_s, 8), hebrew(u"SCHOM_SIMAN"_s, 1), plain(u"SCHOM"_s, 15),
        plain(u"CODE_HISH"_s, 1), plain(u"SHITAT_HISH"_s, 3), hebrew(u"MESHORAKH"_s, 1),
        plain(u"SCHOM_MESHORAKH"_s, 15), plain(u"CHECK_NUM"_s, 10), plain(u"BANK"_s, 3), plain(u"SNIF"_s, 3),
        plain(u"HESHBON"_s, 10)},
       u"K_NUM"_s},
  };
  return list;
}

const HapRecord& hapStagingRecord(const QString& table) {
  for (const HapRecord& r : hapStagingRecords())
    if (r.table == table) return r;
  throw GviaError(err::ObjectRequired, table);
}

const TableDecl& hapSendsTable() {
  // The office number keeps five digits and the archive name its whole length (offices of
  // 1,000 and over).
  static const TableDecl t{u"SENDS"_s,
                           {textField(u"ADV_NUM"_s, 5), textField(u"MESRAD_NUM"_s, 5),
                            textField(u"SEDURI_NUM"_s, 3), textField(u"FILE_NAME"_s, 20),
                            dateField(u"SEND_DATE"_s), dateField(u"SEND_TIME"_s), textField(u"SEND_WAY"_s, 1),
                            textField(u"SENDED_OK"_s, 1)},
                           {}};
  return t;
}

TableDecl hapTableDecl(const HapRecord& record) {
  TableDecl t{record.table, {}, {}};
  const bool sealedPass = record.kind == 10000;
  for (const HapField& f : hapPrefix())
    t.fields << textField(f.name, sealedPass && f.name == u"ADV_PASS"_s ? kSealedPassWidth : f.width);
  for (const HapField& f : record.fields) t.fields << textField(f.name, f.width);
  // The writer reads each file's rows of a staging table by the file's number: without an index
  // every file would read the whole table.
  if (!sealedPass) t.indexes << IndexDecl{u"MISRAD_TIK"_s, {u"MISRAD_TIK"_s}};
  return t;
}

QString hapTextFileName(int seduri, int office) {
  return u"hb%1%2.txt"_s.arg(seduri, 3, 10, QLatin1Char('0')).arg(office, 3, 10, QLatin1Char('0'));
}

bool isHapTextFileName(const QString& name) {
  // The running number takes the first three digits, the office the rest: the name is the
  // send's when the two numbers give it back.
  const qsizetype digits = name.size() - 6;
  if (digits < 6 || !name.startsWith(u"hb"_s, Qt::CaseInsensitive) || !name.endsWith(u".txt"_s, Qt::CaseInsensitive))
    return false;
  bool seduriOk = false, officeOk = false;
  const int seduri = name.mid(2, 3).toInt(&seduriOk);
  const int office = name.mid(5, digits - 3).toInt(&officeOk);
  return seduriOk && officeOk && seduri >= 0 && office >= 0 &&
         hapTextFileName(seduri, office).compare(name, Qt::CaseInsensitive) == 0;
}

QString hapArchiveName(int seduri, int office) {
  QString name = hapTextFileName(seduri, office);
  name.chop(4);
  return name + u".zip"_s;
}

QString hapAmountSign(double value) {
  // The sign of the amount as it is written: an amount that rounds to zero agorot is no debt.
  return FormatAgorot(value, u"0"_s).startsWith(u'-') ? u"-"_s : u" "_s;
}

QString hapAmountDigits(double value) { return FormatAgorot(std::fabs(value), u"0"_s); }

QByteArray hapRecordLine(const HapRecord& record, const HapSender& sender, const QVariantList& values) {
  // values: the table's columns in order, the prefix first; ADV_PASS comes from the sender.
  QByteArray line;
  line.reserve(kLineWidth);
  const QList<HapField>& prefix = hapPrefix();
  for (int i = 0; i < prefix.size(); ++i) {
    const QString value = prefix[i].name == u"ADV_PASS"_s ? sender.secret : valueText(values.value(i));
    line += fieldBytes(prefix[i], value, record.table);
  }
  for (int i = 0; i < record.fields.size(); ++i)
    line += fieldBytes(record.fields[i], valueText(values.value(prefix.size() + i)), record.table);
  return padLine(line);
}

HapFilesWritten FillPnemiTablesToTxtFile(const QString& bplPath, const HapSender& sender,
                                         const HapHeader& header, QIODevice& out) {
  const Database db = Database::open(bplPath);
  // The header: the prefix and the first four fields of ADV_INFO, from this send's values.
  {
    const HapRecord& info = hapAdvInfo();
    HapRecord head{info.table, info.kind, info.fields.mid(0, 4), {}};
    writeLine(out, hapRecordLine(head, sender,
                                 {sender.office, sender.lawyer, u"10000"_s, QString(), StringOfZeros(16),
                                  header.shedurDate, header.shedurTime, header.seduriNum, header.shetatIsof}));
  }
  HapFilesWritten written;
  const QList<HapRecord>& records = hapStagingRecords();
  const Recordset files = db.query(u"SELECT * FROM TIKIM ORDER BY MISRAD_TIK ASC"_s);
  for (const QVariantList& fileRow : files.rows()) {
    const QVariant tik = fileRow.value(4);
    // A file's lines are formed before any is written: a value the file cannot carry leaves out
    // that file alone, named with its table and field, and the others still go.
    QList<std::pair<const HapRecord*, QVariantList>> rows{{&records[0], fileRow}};
    for (int r = 1; r < records.size(); ++r) {
      const HapRecord& child = records[r];
      const Recordset childRows =
          db.query(u"SELECT * FROM %1 WHERE MISRAD_TIK = ? ORDER BY %2 ASC, rowid ASC"_s.arg(
                       child.table, child.childOrder),
                   {tik});
      for (const QVariantList& row : childRows.rows()) rows.append({&child, row});
    }
    QList<QByteArray> lines;
    try {
      for (const auto& [record, row] : rows) lines << hapRecordLine(*record, sender, row);
    } catch (const GviaError& e) {
      written.refused << u"תיק %1: %2"_s.arg(valueText(tik), e.description());
      continue;
    }
    for (const QByteArray& line : lines) writeLine(out, line);
    written.records += int(lines.size());
  }
  return written;
}

int FillHakFileToTxtFile(const QString& mailPath, const HapSender& sender,
                         const std::function<bool(const QString&)>& isClientFile, QIODevice& out) {
  int count = 0;
  const QByteArray head = dosInOrder(sender.office) + dosInOrder(sender.lawyer) + dosInOrder(sender.software);
  // A line at a time: no more than a line of the mail file is held.
  MailLineReader mail(mailPath);
  QByteArray line;
  while (mail.next(line)) {
    if (line.startsWith("START") || line.startsWith("END")) continue;
    if (line.size() < 6) continue;
    const QByteArray eventCode = line.left(4);
    const QByteArray type = line.mid(4, 2);
    if (type == "20") {
      if (eventCode != "1450") continue;
      const QString number = mailLineFileNumber(line);
      bool ok = false;
      const qlonglong value = number.toLongLong(&ok);
      if (!ok || value <= 0 || !isClientFile(QString::fromLatin1(line.mid(25, 10)))) continue;
    } else if (!isClientFile(QString::fromLatin1(line.mid(6, 10)))) {
      continue;
    }
    bool typeOk = false;
    const int typeNumber = QString::fromLatin1(type).toInt(&typeOk);
    const QByteArray kind = typeOk ? QByteArray::number(typeNumber).rightJustified(3, '0') : QByteArray("000");
    writeLine(out, padLine(head + kind + QByteArray(15, '0') + line.mid(6)));
    ++count;
  }
  return count;
}

QByteArray hapTrailerLine(const HapSender& sender, int records, int mailLines) {
  return dosInOrder(sender.office) + dosInOrder(sender.lawyer) + "50999" + dosInOrder(sender.secret) +
         QByteArray(16, '9') + QByteArray::number(records).rightJustified(9, '0') +
         QByteArray::number(mailLines).rightJustified(9, '0');
}

}  // namespace gvia
