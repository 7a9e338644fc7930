#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "ConversionFixtures.h"
#include "TestSupport.h"
#include "clients/ClientFiles.h"
#include "clients/PersonRecords.h"
#include "comm/files/Transfare.h"
#include "conversion/DosConversion.h"
#include "conversion/ZimrakImport.h"
#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "schema/builders/StarterCodes.h"
#include "schema/fixes/NewOffice.h"

namespace gvia::test {
namespace {

using namespace Qt::StringLiterals;

// Every road that gives a file or the office a client, beside the phone book's contact 900001:
// the client is one of the clients, shown by the client list, numbered as the list numbers,
// and the phone book's next number stays free.
class FileClientRoadsTest : public OfficeTest {
 protected:
  QString write(const QString& name, const QByteArray& bytes) {
    QFile f(folder_ + u'/' + name);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
  }
  // A Zimrak export file of layout B whose main creditor is Cohen Moshe without an identity number.
  QString zimrakFile() {
    QList<QByteArray> lines(6);
    lines[0] = "12345," + dos(u"פ"_s) + ",01,15/03/2004";
    lines[1] = dos(u"כהן"_s) + "," + dos(u"משה"_s) + ",," + dos(u"תל אביב"_s);
    lines[4] = dos(u"לוי"_s) + "," + dos(u"דוד"_s) + ",111";
    QByteArray bytes;
    for (const QByteArray& l : lines) bytes += l + "\r\n";
    return write(u"12345.tik"_s, bytes);
  }
  QString column(const QString& sql) {
    QStringList out;
    for (const QVariantList& row : Database::open(mainDb()).query(sql).rows()) out << row.first().toString();
    return out.join(u',');
  }
  // A new, empty office of its own for each road.
  void freshOffice(int n) {
    Paths& paths = context().paths;
    paths.SetDataPaths(path(u"office%1/"_s.arg(n)));
    QDir().mkpath(paths.DocumentsPath);
    QDir().mkpath(paths.KontDirPath);
    CreateNewOffice();
    folder_ = path(u"in%1"_s.arg(n));
    QDir().mkpath(folder_);
  }
  QString folder_;
};

TEST_F(FileClientRoadsTest, EveryRoadGivesTheFileAListedClientNumberedAsTheListNumbers) {
  const QString office = u"12345"_s;
  const QString bFile = u"0100077158"_s;
  const struct Case {
    const char* name;
    const char* contactLast;  // the contact's last name; first name "משה"
    const char* contactId;    // the contact's identity number
    std::function<QString()> road;  // gives the file its client; returns the file's client
    const char* fileClient;
    const char* listed;
  } cases[] = {
      {"Zimrak beside a contact", "שמש", "999999999",
       [&] {
         const ZimrakOutcome out = ZimrakImporter(mainDb(), u"77"_s, u"12"_s).importExportFile(zimrakFile());
         EXPECT_EQ(out.kind, ZimrakOutcome::Kind::Imported) << out.reason.toStdString();
         return column(u"SELECT LAKOHNUM FROM TIKIM"_s);
       },
       "000001", "000001"},
      {"Zimrak with a contact's name", "כהן", nullptr,
       [&] {
         ZimrakImporter(mainDb(), u"77"_s, u"12"_s).importExportFile(zimrakFile());
         return column(u"SELECT LAKOHNUM FROM TIKIM"_s);
       },
       "000001", "000001"},
      {"transfer with a contact's identity number", "שמש", "300000003",
       [&] {
         FillStarterCodes(mainDb());
         kontSql(u"INSERT INTO INFORM (OD_NUM) VALUES (?)"_s, {office});
         kontSql(u"INSERT INTO TIK (NUM, K, OPEN_DT, OD_NUM, S_HOV_IN_P) VALUES (?, '4', '2014-03-02', '99999', '2000')"_s,
                 {bFile});
         kontSql(u"INSERT INTO ZOCI (NUM_TIK, NUM, L_NAME, F_NAME, ID, ID_K) VALUES (?, '01', 'בנק', 'פ', '520000001', "
                 "'0001')"_s,
                 {bFile});
         // The office acts for debtors 01 and 03: each is a client, the file the last one's.
         for (const char* n : {"03", "01"})
           kontSql(u"INSERT INTO HAIAV (NUM_TIK, NUM, L_NAME, F_NAME, ID, ID_K, OD_NUM) VALUES (?, ?, 'גל', 'ח', ?, "
                   "'0003', ?)"_s,
                   {bFile, QString::fromLatin1(n), u"3000000"_s + QString::fromLatin1(n), office});
         const TransfareOutcome out = Transfare(bFile, office);
         EXPECT_EQ(out.kind, TransfareOutcome::Kind::Transferred) << out.reason.toStdString();
         return out.lakohNum;
       },
       "000002", "000001,000002"},
      {"DOS conversion", "שמש", nullptr,
       [&] {
         writeDbf(folder_ + u"/LAKOH.DBF"_s, {{"NUM", 'C', 6}, {"LNAME", 'C', 30}},
                  {{QByteArray("000011"), QByteArray("a")}, {QByteArray("000012"), QByteArray("b")}});
         const DosRunResult r = RunOfficeConversion(folder_, mainDb());
         EXPECT_TRUE(r.marked) << r.report().toStdString();
         return QString();
       },
       "", "000011,000012"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshOffice(++n);
    mainSql(u"INSERT INTO LAKOH (NUM, LNAME, FNAME, ID, Simon2) VALUES ('900001', ?, 'משה', ?, '1')"_s,
            {QString::fromUtf8(c.contactLast), c.contactId ? QVariant(QString::fromLatin1(c.contactId)) : QVariant()});
    EXPECT_EQ(c.road(), QString::fromLatin1(c.fileClient));
    EXPECT_EQ(column(LakohListSql(false, 0)), QString::fromLatin1(c.listed)) << "the client list";
    const QString last = QString::fromLatin1(c.listed).split(u',').last();
    EXPECT_EQ(NextLakohNum(mainDb()), personNum(QString::number(last.toInt() + 1)));
    EXPECT_EQ(NextContactNum(mainDb()), u"900002"_s);
    EXPECT_EQ(column(u"SELECT NUM FROM LAKOH WHERE NUM >= '900000'"_s), u"900001"_s) << "the contact stays alone";
  }
}

}  // namespace
}  // namespace gvia::test
