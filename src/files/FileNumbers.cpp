#include "files/FileNumbers.h"

#include <algorithm>

#include "core/data/Database.h"
#include "core/data/RecordHelpers.h"
#include "core/data/Recordset.h"
#include "core/data/SchemaHelpers.h"
#include "core/errors/GviaError.h"
#include "core/text/TextHelpers.h"
#include "files/TikRecord.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

QString twoDigits(const QVariant& value) {
  if (value.isNull() || value.toString().trimmed().isEmpty()) return u"00"_s;
  return u"%1"_s.arg(value.toString().trimmed().toInt(), 2, 10, QLatin1Char('0'));
}

}  // namespace

QString NextTikNum(const QString& mainPath) {
  // Rows left under a number no file holds (an import's, or a window's saved after its file
  // was deleted) keep the number taken: a new file under it would inherit them.
  const qlonglong highest = HighestTikNumInUse(Database::open(mainPath));
  if (highest + 1 > 999999) throw GviaError(err::General, u"אין מספר תיק פנוי: המספר הגבוה הוא כבר 999999."_s);
  return u"%1"_s.arg(highest + 1, 6, 10, QLatin1Char('0'));
}

QString NextAdvNum(const QString& mainPath) {
  // A lawyer deleted while files, debtors or diary entries still name the number leaves it
  // taken: a new lawyer under it would inherit them.
  const Database db = Database::open(mainPath);
  // The office's first lawyer is numbered by the office's licence, so that the number the user
  // settings name him by is his.
  if (TableExistsIn(db, u"ADVOCATE"_s) && db.scalar(u"SELECT count(*) FROM ADVOCATE"_s).toInt() == 0) {
    const QString licence = OfficeLicence(db);
    bool numeric = false;
    const qlonglong value = licence.toLongLong(&numeric);
    if (numeric && value > 0 && value <= 999999 && DigitsOnly(licence) == licence)
      return u"%1"_s.arg(value, 6, 10, QLatin1Char('0'));
  }
  qlonglong highest = 0;
  for (const auto& [table, field] : {std::pair{u"ADVOCATE"_s, u"NUM"_s}, std::pair{u"TIKIM"_s, u"AodNum"_s},
                                     std::pair{u"HIAVIM"_s, u"AODHIAV"_s}, std::pair{u"DIARY"_s, u"AdvNum"_s}}) {
    if (!FieldExists(mainPath, table, field)) continue;
    highest = std::max(highest, db.scalar(u"SELECT max(CAST(%2 AS INTEGER)) FROM %1"_s.arg(quoteName(table),
                                                                                      quoteName(field)))
                                    .toLongLong());
  }
  if (highest + 1 > 999999)
    throw GviaError(err::General, u"אין מספר עורך דין פנוי: המספר הגבוה הוא כבר 999999."_s);
  return u"%1"_s.arg(highest + 1, 6, 10, QLatin1Char('0'));
}

FileToOpen ChooseFileToOpen(const QString& mainPath, const QString& curTikNum, const QString& curSogTik) {
  const Database db = Database::open(mainPath);
  FileToOpen out;
  if (db.scalar(u"SELECT count(*) FROM TIKIM"_s).toInt() == 0) return out;
  out.anyFile = true;
  const qlonglong current = curTikNum.trimmed().toLongLong();
  // A current file deleted since it became current (here or at another station) is not opened
  // for update: the highest file is, as when there is no current file.
  if (current != 0 && TikExists(mainPath, u"%1"_s.arg(current, 6, 10, QLatin1Char('0')))) {
    out.tikNum = curTikNum;
    out.sogTik = curSogTik.isEmpty() ? u"00"_s : curSogTik;
    return out;
  }
  out.currentMissing = current != 0;
  const Recordset last = db.query(
      u"SELECT TikNum, Sog_Tik FROM TIKIM ORDER BY CAST(TikNum AS INTEGER) DESC, TikNum DESC LIMIT 1"_s);
  out.tikNum = u"%1"_s.arg(last.value(0).toString().trimmed().toLongLong(), 6, 10, QLatin1Char('0'));
  out.sogTik = twoDigits(last.value(1));
  return out;
}

}  // namespace gvia
