#include "clients/PersonRecords.h"

#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "core/data/IndexedTable.h"
#include "core/data/LakohClients.h"
#include "core/data/RecordHelpers.h"
#include "core/data/SchemaHelpers.h"
#include "core/errors/GviaError.h"
#include "core/input/NumberText.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

const QString kNumFormat = u"000000"_s;

QString numAfter(const QVariant& stored, const QString& first) {
  if (!stored.isValid() || stored.isNull()) return first;
  return formatNumber(leadingValue(stored.toString()) + 1, kNumFormat);
}

// Writes the office's licence on the office's lawyer's row when it keeps no licence of its own.
void keepOfficeLawyerLicence(const Database& db) {
  const QString office = OfficeLawyerRow(db);
  const QString licence = OfficeLicence(db);
  if (office.isEmpty() || licence.isEmpty() || !FieldExists(db.path(), kAdvocateTable, u"Lisence"_s)) return;
  db.exec(u"UPDATE ADVOCATE SET Lisence = ? WHERE NUM = ? AND TRIM(COALESCE(Lisence, '')) = ''"_s,
          {licence, office});
}

}  // namespace

QString personNum(const QString& typed) { return formatNumber(leadingValue(typed), kNumFormat); }

QString NextLakohNum(const QString& path) {
  const Recordset rs = OpenQuery(path, u"SELECT MAX(NUM) AS MAX_LAKOH FROM LAKOH WHERE %1"_s.arg(LakohClientSql()));
  return numAfter(rs.recordCount() > 0 ? rs.value(u"MAX_LAKOH"_s) : QVariant(), u"000001"_s);
}

QString NextContactNum(const QString& path) {
  Recordset rs = OpenQuery(path, u"SELECT NUM FROM LAKOH WHERE SIMON2='1' ORDER BY NUM ASC"_s);
  if (rs.recordCount() == 0) return u"900001"_s;
  rs.moveLast();
  return numAfter(rs.value(u"NUM"_s), u"900001"_s);
}

QString NextNumInKeyOrder(const QString& path, const QString& table) {
  IndexedTable people = OpenTableIndexed(path, table, u"PrimaryKey"_s);
  people.moveLast();
  if (people.eof()) return u"000001"_s;
  return numAfter(people.value(u"NUM"_s), u"000001"_s);
}

std::optional<Recordset> ReadPerson(const QString& path, const QString& table, const QString& num) {
  IndexedTable people = OpenTableIndexed(path, table, u"PrimaryKey"_s);
  if (!people.seek(u"="_s, {personNum(num)})) return std::nullopt;
  return people.current();
}

bool PersonExists(const QString& path, const QString& table, const QString& num) {
  return ReadPerson(path, table, num).has_value();
}

PersonSave SavePerson(const QString& path, const QString& table, bool add, const QString& num,
                      const PersonValues& typed, const QVariantMap& asRead) {
  const Database db = Database::open(path);
  Transaction transaction(db, Transaction::Mode::Immediate);
  const QString key = personNum(num);
  Recordset row = Recordset::openTable(db, table, u"NUM = ?"_s, {key});
  // The identity number is stored trimmed (TrimmedIdentity), as every reader compares it.
  PersonValues values = typed;
  for (auto& [field, value] : values)
    if (field.compare(u"ID"_s, Qt::CaseInsensitive) == 0 && !value.isNull())
      value = TrimmedIdentity(value.toString());
  const auto fill = [&values](Recordset& rs) {
    for (const auto& [field, value] : values) rs.setValue(field, value);
  };
  PersonSave result;
  if (add) {
    if (row.recordCount() > 0) return PersonSave::NumberTaken;
    // The office's lawyer known only as its one lawyer, or by his number, keeps the office's
    // licence on his row: a second lawyer added leaves him the office's.
    if (table.compare(kAdvocateTable, Qt::CaseInsensitive) == 0) keepOfficeLawyerLicence(db);
    AddNewLocked(row, fill);
    result = PersonSave::Added;
  } else {
    if (row.recordCount() == 0 && asRead.isEmpty()) return PersonSave::NotFound;
    QVariantMap stored;
    for (const auto& [field, value] : values) stored.insert(field, toStorage(value));
    // A person gone (no row has the id 0) or changed since the caller read it is refused and
    // nothing is written.
    db.updateRow(table, row.recordCount() > 0 ? row.value(u"rowid"_s).toLongLong() : 0, stored, asRead);
    result = PersonSave::Updated;
  }
  transaction.commit();
  return result;
}

PersonDelete DeletePerson(const QString& path, const QString& table, const QString& num,
                          const QVariantMap& asRead) {
  const Database db = Database::open(path);
  Transaction transaction(db, Transaction::Mode::Immediate);
  const QVariant rowid =
      db.scalar(u"SELECT rowid FROM %1 WHERE NUM = ?"_s.arg(quoteName(table)), {personNum(num)});
  if (!rowid.isValid()) return PersonDelete::NotFound;
  if (PersonHasFiles(path, table, num)) return PersonDelete::HasFiles;
  db.deleteRow(table, rowid.toLongLong(), asRead);
  transaction.commit();
  return PersonDelete::Deleted;
}

bool PersonHasFiles(const QString& path, const QString& table, const QString& num) {
  struct Naming {
    QString table, column;
    bool byValue = false;  // compared by its number, whatever its leading zeros
  };
  QList<Naming> naming;
  const bool lawyer = table.compare(kAdvocateTable, Qt::CaseInsensitive) == 0;
  if (table.compare(kLakohTable, Qt::CaseInsensitive) == 0)
    naming = {{u"TIKIM"_s, u"LAKOHNUM"_s}};
  else if (lawyer)
    // A lawyer is named by the files, by the debtors he represents, by diary entries and as the
    // office's own lawyer: a number freed here is given to the next lawyer, who would take them.
    // Each by value, as the papers find a file's lawyer (FileLawyerRow).
    naming = {{u"TIKIM"_s, u"AodNum"_s, true}, {u"HIAVIM"_s, u"AODHIAV"_s, true}, {u"DIARY"_s, u"AdvNum"_s, true}};
  else
    return false;
  const Database db = Database::open(path);
  // The office's lawyer signs every file that names none.
  if (const QString office = lawyer ? OfficeLawyerRow(db) : QString();
      !office.isEmpty() && leadingValue(office) == leadingValue(num))
    return true;
  for (const Naming& n : naming) {
    if (!TableExists(path, n.table) || !FieldExists(path, n.table, n.column)) continue;
    const QString column = quoteName(n.column);
    const QString match =
        n.byValue
            ? u"trim(%1) <> '' AND trim(%1) NOT GLOB '*[^0-9]*' AND CAST(%1 AS INTEGER) = ?"_s.arg(column)
            : u"%1 = ?"_s.arg(column);
    const QVariant key = n.byValue ? QVariant(qlonglong(leadingValue(num))) : QVariant(personNum(num));
    if (!db.scalar(u"SELECT 1 FROM %1 WHERE %2 LIMIT 1"_s.arg(quoteName(n.table), match), {key}).isNull())
      return true;
  }
  return false;
}

namespace {

// The row of the file's lawyer (FileLawyerRow), refused in words where the lawyers list holds none;
// empty for a file number the register lacks.
QString requireFileLawyerRow(const Database& db, const QString& tikNum, const QString& notMade) {
  const Recordset file = db.query(u"SELECT AodNum FROM TIKIM WHERE TikNum = ? LIMIT 1"_s, {tikNum});
  if (file.eof()) return {};
  const QString named = file.text(u"AodNum"_s).trimmed();
  const QString row = FileLawyerRow(db, named);
  if (!row.isEmpty()) return row;
  if (leadingValue(named) == 0)
    throw GviaError(err::General,
                    u"לתיק %1 לא נרשם עורך דין, ואין ברשימת עורכי הדין עורך דין של המשרד, ולכן %2. "
                    u"יש לתת לתיק עורך דין בשדה \"קוד עו\"ד\" של התיק."_s.arg(tikNum, notMade));
  throw GviaError(err::General,
                  u"עורך הדין %1 של תיק %2 אינו ברשימת עורכי הדין, ולכן %3. יש לתת לתיק עורך דין "
                  u"קיים בשדה \"קוד עו\"ד\" של התיק."_s.arg(named, tikNum, notMade));
}

}  // namespace

void RequireFileLawyer(const QString& path, const QString& tikNum, const QString& notMade) {
  requireFileLawyerRow(Database::open(path), tikNum, notMade);
}

void RequireFileLawyerLicence(const QString& path, const QString& tikNum, const QString& notMade) {
  const Database db = Database::open(path);
  const QString row = requireFileLawyerRow(db, tikNum, notMade);
  if (row.isEmpty() || !LawyerLicence(db, row).isEmpty()) return;
  const Recordset lawyer = db.query(u"SELECT LNAME, FNAME FROM ADVOCATE WHERE NUM = ? LIMIT 1"_s, {row});
  const QString name = lawyer.eof() ? QString() : PersonName(lawyer).trimmed();
  const QString who = name.isEmpty() ? u"מס' %1"_s.arg(row) : u"%1 (מס' %2)"_s.arg(name, row);
  throw GviaError(err::General,
                  u"לעורך הדין %1 של תיק %2 לא נרשם מס' רשיון, ולכן %3. יש לרשום את מס' הרשיון "
                  u"שלו בחלון \"עורכי דין\"."_s.arg(who, tikNum, notMade));
}

int LakohKindOf(const Recordset& row) { return row.text(u"Simon2"_s) == u"1"_s ? 1 : 0; }

QString PersonName(const Recordset& row) { return row.text(u"LNAME"_s) + u' ' + row.text(u"FNAME"_s); }

QString PersonCaption(const Recordset& row) { return row.text(u"NUM"_s) + u" - "_s + PersonName(row); }

}  // namespace gvia
