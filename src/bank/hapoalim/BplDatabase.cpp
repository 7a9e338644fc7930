/*
 * Keeps the state of the Hapoalim transmission between sends: a settings row, a log of sends, and
 * staging tables that can be rebuilt empty. The functions receive the database's path and share
 * nothing but that file, so OpenBplDatabase has to have created the tables before the others read
 * or write them. The running number links them: RecordSend accepts only a number above the stored
 * one, and RestartSeduri sets it back to 000.
 */
#include "bank/hapoalim/BplDatabase.h"

#include <QDir>
#include <QFileInfo>

#include "bank/hapoalim/HapoalimLayout.h"
#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "schema/builders/TableBuilder.h"
#include "core/files/FileSystem.h"

namespace gvia {

using namespace Qt::StringLiterals;

QString bplMdbPath() { return QDir(ctx().paths.MainDirPath).filePath(u"BPL.db"_s); }
QString bnkHapFolder() { return QDir(ctx().paths.MainDirPath).filePath(u"BNK_HAP"_s); }

void OpenBplDatabase(const QString& bplPath) {
  Database::openOrCreate(bplPath);
  BuildTable(bplPath, hapTableDecl(hapAdvInfo()));
  BuildTable(bplPath, hapSendsTable());
}

// Reads the row with the lowest rowid, the same one that RestartSeduri and RecordSend update. An
// empty table gives the defaults, with exists false.
AdvInfo GetAdvInfo(const QString& bplPath) {
  AdvInfo info;
  const Recordset rs = Database::open(bplPath).query(u"SELECT * FROM ADV_INFO ORDER BY rowid LIMIT 1"_s);
  if (rs.recordCount() == 0) return info;
  info.exists = true;
  info.advMisrad = rs.text(u"ADV_MISRAD"_s);
  info.advNum = rs.text(u"ADV_NUM"_s);
  info.sealedPass = rs.text(u"ADV_PASS"_s);
  info.shedurDate = rs.text(u"SHEDUR_DATE"_s);
  info.shedurTime = rs.text(u"SHEDUR_TIME"_s);
  info.seduriNum = rs.text(u"SEDURI_NUM"_s);
  info.shetatIsof = rs.text(u"SHETAT_ISOF"_s);
  info.betTokhnaNum = rs.text(u"BET_TOKHNA_NUM"_s);
  info.lakohBank = rs.text(u"LAKAOH_BANK"_s);
  info.folderToSend = rs.text(u"FOLDER_TO_SEND"_s);
  // Text in another form, or none, gives an invalid QDateTime, which stands for no recorded DELTA
  // send. The format must match the one RecordSend writes.
  info.deltaUntil = QDateTime::fromString(rs.text(u"DELTA_UNTIL"_s), u"yyyy-MM-dd HH:mm:ss"_s);
  bool rowRead = false;
  // The flag tells a stored 0 from text that is no number. "57" gives 57, while an empty text or
  // "-3" leaves -1.
  const qint64 row = rs.text(u"DELTA_ROW"_s).trimmed().toLongLong(&rowRead);
  if (rowRead && row >= 0) info.deltaRow = row;
  return info;
}

// "007" gives 7; "000", "abc" and "-4" give 0, so after a restart number 1 is accepted again.
int storedSeduri(const AdvInfo& info) {
  bool ok = false;
  const int n = info.seduriNum.trimmed().toInt(&ok);
  return ok && n > 0 ? n : 0;
}

QString RestartSeduri(const QString& bplPath, const QString& archiveFolder, const QDateTime& now) {
  QString moved;
  const QDir folder(archiveFolder);
  // Takes only zip files lying directly in the folder, so archives moved into subfolders by
  // earlier restarts stay there.
  const QStringList archives = folder.exists() ? folder.entryList({u"*.zip"_s}, QDir::Files) : QStringList();
  if (!archives.isEmpty()) {
    moved = folder.filePath(u"עד-"_s + now.toString(u"yyyyMMdd-hhmmss"_s));
    if (!MakeFolderPath(moved))
      throw GviaError(err::DiskOrNetwork, u"לא ניתן ליצור את התיקייה %1"_s.arg(moved));
    for (const QString& name : archives)
      if (!QDir().rename(folder.filePath(name), QDir(moved).filePath(name)))
        throw GviaError(err::DiskOrNetwork, u"לא ניתן להעביר את הקובץ %1 לתיקייה %2"_s.arg(name, moved));
  }
  // The number is reset only after the last archive has moved, so a failed move throws before this
  // point.
  const Database db = Database::open(bplPath);
  Transaction tx(db, Transaction::Mode::Immediate);
  db.exec(u"UPDATE ADV_INFO SET SEDURI_NUM = '000' WHERE rowid = (SELECT MIN(rowid) FROM ADV_INFO)"_s);
  tx.commit();
  return moved;
}

void RebuildStagingTables(const QString& bplPath) {
  for (const HapRecord& r : hapStagingRecords()) DropAndCreateTable(bplPath, hapTableDecl(r));
}

void RecordSend(const QString& bplPath, const SendRecord& record) {
  const Database db = Database::open(bplPath);
  // Immediate mode takes the write lock before the stored number is read, so no other workstation
  // can change it between the check and the update.
  Transaction tx(db, Transaction::Mode::Immediate);
  const AdvInfo stored = GetAdvInfo(bplPath);
  // With 41 stored, 40 and 41 are refused. 42 passes, and so does 45, since gaps are not checked.
  if (record.seduri <= storedSeduri(stored))
    throw GviaError(err::General, u"מס' רץ %1 כבר נשלח (המספר האחרון שנשלח: %2). יש לשלוח במספר הבא."_s
                                      .arg(record.seduri, 3, 10, QLatin1Char('0'))
                                      .arg(storedSeduri(stored), 3, 10, QLatin1Char('0')));
  const AdvInfo& i = record.info;
  QVariantMap values{{u"ADV_MISRAD"_s, i.advMisrad},     {u"ADV_NUM"_s, i.advNum},
                     {u"SUG_REC"_s, u"10000"_s},         {u"ADV_PASS"_s, i.sealedPass},
                     {u"MISRAD_TIK"_s, QString(16, u'0')}, {u"SHEDUR_DATE"_s, i.shedurDate},
                     {u"SHEDUR_TIME"_s, i.shedurTime},   {u"SEDURI_NUM"_s, i.seduriNum},
                     {u"SHETAT_ISOF"_s, i.shetatIsof},   {u"BET_TOKHNA_NUM"_s, i.betTokhnaNum},
                     {u"LAKAOH_BANK"_s, i.lakohBank}};
  // These three are added only when set, so a send without them does not hand updateRow blanks for
  // these columns.
  if (!i.folderToSend.isEmpty()) values.insert(u"FOLDER_TO_SEND"_s, i.folderToSend);
  if (i.deltaUntil.isValid()) values.insert(u"DELTA_UNTIL"_s, i.deltaUntil.toString(u"yyyy-MM-dd HH:mm:ss"_s));
  if (i.deltaRow >= 0) values.insert(u"DELTA_ROW"_s, QString::number(i.deltaRow));
  // MIN over an empty table gives NULL, which means that the settings row must be inserted.
  const QVariant first = db.scalar(u"SELECT MIN(rowid) FROM ADV_INFO"_s);
  if (first.isValid() && !first.isNull())
    db.updateRow(u"ADV_INFO"_s, first.toLongLong(), values);
  else
    db.insertRow(u"ADV_INFO"_s, values);
  // The log pads both numbers to three digits, 7 becoming "007", while the settings row takes
  // seduriNum as given.
  db.insertRow(u"SENDS"_s, {{u"ADV_NUM"_s, i.advNum},
                            {u"MESRAD_NUM"_s, u"%1"_s.arg(record.office, 3, 10, QLatin1Char('0'))},
                            {u"SEDURI_NUM"_s, u"%1"_s.arg(record.seduri, 3, 10, QLatin1Char('0'))},
                            {u"FILE_NAME"_s, record.fileName},
                            {u"SEND_DATE"_s, record.sendDate},
                            {u"SEND_TIME"_s, record.sendTime},
                            {u"SEND_WAY"_s, record.delta ? u"1"_s : u"2"_s},
                            {u"SENDED_OK"_s, u"1"_s}});
  tx.commit();
}

}  // namespace gvia
