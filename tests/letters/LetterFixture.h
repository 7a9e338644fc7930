#pragma once

#include <QDate>
#include <QDir>
#include <QString>
#include <QTextDocument>

#include "../revaluation/RevaluationFixture.h"
#include "core/data/Database.h"
#include "core/print/Rtf.h"
#include "revaluation/RevaluationCore.h"

namespace gvia::test {

// An office for the warning letters: a price index that rises every month and yearly
// court-interest periods (linked 2 %, arrears 5 %) from 2011 to 2014, the working date
// 01/06/2014, VAT 17 %, and four files:
//   000301 bills and cheques (type 01) of client 000045 and lawyer 000007 (with a letterhead),
//          cheques stored out of order, one without a due date; an expense, a payment and two
//          actions whose code is classified the other way round;
//   000302 a judgment file (type 03) of lawyer 000008 (no letterhead) with a judgment;
//   000307 a fixed-sum file (type 07) with two principal sums and a payment;
//   000309 a bills file of lawyer 000008, whose letter has no letterhead.
// The action codes are also kept under file type 08, so a join on the code alone would count
// every action twice.
class LetterTest : public RevaluationTest {
 protected:
  void SetUp() override {
    RevaluationTest::SetUp();
    Database::open(context().paths.MainMdbPath).exec(QStringLiteral("UPDATE KVOIEM SET Maam = 17"));
    for (int y = 2011; y <= 2014; ++y) {
      for (int m = 1; m <= 12; ++m) madad(y, m, 100 + (y - 2011) * 12 + m * 1.3);
      courtPeriod(QDate(y, 1, 1), QDate(y, 12, 31), 2, 5);
    }
    mainSql(QStringLiteral("DELETE FROM KVOIEM"));
    mainSql(QStringLiteral("INSERT INTO KVOIEM (Maam, HOZAHATRA, AHOZHATRA) VALUES (17, 150, 10)"));
    mainSql(QStringLiteral(
        "INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, AodNum, KISHOR, TVEA_HOZI) VALUES"
        " ('000301','01','000045','000007','K-77',NULL), ('000302','03','000045','000008',NULL,NULL),"
        " ('000307','07','000045','000007','K-307','חוזה שכירות'), ('000309','01','000045','000008',NULL,NULL)"));
    mainSql(QStringLiteral("INSERT INTO LAKOH (NUM, LNAME, FNAME) VALUES ('000045','חברת','הדרום בע\"מ')"));
    mainSql(QStringLiteral(
        "INSERT INTO ADVOCATE (NUM, LNAME, FNAME, STREET, STNUM, POB, CITY, MIKUD) VALUES"
        " ('000007','גולן','אבי','הרצל','10',NULL,'תל אביב','61000'),"
        " ('000008','ברק','דנה',NULL,NULL,'55','חיפה',NULL)"));
    for (const char* tik : {"000301", "000302", "000307", "000309"}) {
      mainSql(QStringLiteral("INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME, FNAME, STREET, STNUM, POB, CITY, MIKUD)"
                             " VALUES (?, '02', 'שני', 'זוכה', NULL, NULL, NULL, NULL, NULL),"
                             " (?, '01', 'בנק', 'הצפון', 'יפו', '3', '12', 'ירושלים', '91000')"),
              {QString::fromLatin1(tik), QString::fromLatin1(tik)});
    }
    mainSql(QStringLiteral(
        "INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME, Id, ZEHOI, STREET, STNUM, POB, CITY, MIKUD) VALUES"
        " ('000301','01','לוי','משה','12345678','1','הגפן','7',NULL,'חולון','58000'),"
        " ('000301','02','מזרחי',NULL,'51234567','3',NULL,'12','40','אילת','0'),"
        " ('000301','03','<כהן & בניו>','\"אבי\"','0','1',NULL,NULL,NULL,'רמלה',NULL),"
        " ('000301','04','דהן','רון','777','2',' ',NULL,NULL,'לוד',NULL),"
        " ('000302','01','לוי','משה','12345678','1','הגפן','7',NULL,'חולון','58000'),"
        " ('000307','01','<כהן & בניו>','\"אבי\"','0','1','הגפן','7','40','חולון','58000'),"
        " ('000309','01','לוי','משה',NULL,NULL,'הגפן','7',NULL,'חולון',NULL)"));
    mainSql(QStringLiteral("INSERT INTO SOGBANK (CODE, NAME) VALUES ('12','הפועלים'), ('10','לאומי')"));
    mainSql(QStringLiteral(
        "INSERT INTO CHECKS (TIKNUM, NUMINTIK, SHTARNUM, BANK, SNIF, HESHBON, SCHOM, TARSHTAR) VALUES"
        " ('000301','03','1003','10','800','555',250,'2013-05-01'),"
        " ('000301','01','1001','12','600','123',1000,'2012-01-01'),"
        " ('000301','02','1002','12','600','123',400,NULL),"
        " ('000309','01','2001','12','600','123',100,'2014-06-01')"));
    mainSql(QStringLiteral(
        "INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, Hatakh, HOVA_ZCOT) VALUES"
        " ('01','901','הוצאה','hz','ח'), ('08','901','הוצאה','hz','ח'),"
        " ('01','903','תשלום','ts','ז'), ('08','903','תשלום','ts','ז'),"
        " ('01','905','זיכוי הוצאה','hz','ז'), ('01','906','חיוב תשלום','ts','ח'),"
        " ('01','080','תשלום על חשבון','ts','ז'), ('08','080','תשלום על חשבון','ts','ז')"));
    for (const char* tik : {"000301", "000302"}) {
      mainSql(QStringLiteral(
                  "INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, Scom, TARPEOLA) VALUES"
                  " (?,'00001','901',200,'2013-02-01'), (?,'00002','903',300,'2013-04-01'),"
                  " (?,'00003','905',5000,'2013-04-01'), (?,'00004','906',7000,'2013-04-01'),"
                  " (?,'00005','903',900,NULL)"),
              {QString::fromLatin1(tik), QString::fromLatin1(tik), QString::fromLatin1(tik),
               QString::fromLatin1(tik), QString::fromLatin1(tik)});
    }
    // The judgment file: principal 01 by court interest (no method), legal costs by compound
    // interest (method 3), the attorney's fee with no method (no growth).
    for (const char* code : {"01", "02", "03"})
      mainSql(QStringLiteral("INSERT INTO SOGKEREN (CODE, NAME) SELECT ?, 'x' WHERE NOT EXISTS"
                             " (SELECT 1 FROM SOGKEREN WHERE CODE = ?)"),
              {QString::fromLatin1(code), QString::fromLatin1(code)});
    mainSql(QStringLiteral(
        "INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN, SHITATHISHOV, AhozRibit, JoinMonths)"
        " VALUES ('000302','02','01',10000,'2012-03-01',NULL,NULL,NULL),"
        " ('000302','01','02',800,'2013-01-01','3',4,12),"
        " ('000302','03','03',1200,'2013-01-01',NULL,NULL,NULL)"));
    mainSql(QStringLiteral("INSERT INTO SOGBITMISHPT (CODE, Name) VALUES ('05','שלום תל אביב')"));
    mainSql(QStringLiteral("INSERT INTO PSKDIN (TikNum, SOGBITMISHPT, TIKBITMISH, Year, TARPSK) VALUES"
                           " ('000302','05','00123','2010','2013-06-01')"));
    // The fixed-sum file, its principal rows out of order, one kind unknown.
    mainSql(QStringLiteral("INSERT INTO SOGKERENKATZOV (CODE, NAME) SELECT '02','ריבית' WHERE NOT EXISTS"
                           " (SELECT 1 FROM SOGKERENKATZOV WHERE CODE = '02')"));
    mainSql(QStringLiteral(
        "INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, SOGKRN, SCHOM, KERENDATE, REM) VALUES"
        " ('000307','02','02',500,'2013-01-01','ריבית <חוזית>'), ('000307','01','01',1000,'2012-01-01',NULL),"
        " ('000307','03','99',200,'2013-03-01',NULL)"));
    mainSql(QStringLiteral("INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, Scom, TARPEOLA, SIPOR) VALUES"
                           " ('000307','00001','080',250,'2013-06-01','העברה בנקאית')"));
  }

  // The letterhead of a lawyer: a rich-text file under the data root named in his Logo.
  // The bills file's payments are more than its three cheques: a cheque of 5,000 more makes it
  // owe, so that a warning letter has a debt to demand.
  void billsFileOwes() {
    mainSql(QStringLiteral("INSERT INTO CHECKS (TIKNUM, NUMINTIK, SHTARNUM, BANK, SNIF, HESHBON, SCHOM, TARSHTAR)"
                           " VALUES ('000301','04','1004','12','600','123',5000,'2014-01-01')"));
  }
  void letterhead(const QString& advNum, const QString& text) {
    const QString logo = QStringLiteral("Main/FORMS_RTF/Lg%1.rtf").arg(advNum);
    QDir().mkpath(context().paths.DataRootPath + QStringLiteral("Main/FORMS_RTF"));
    QTextDocument doc;
    doc.setPlainText(text);
    saveRtfFile(context().paths.DataRootPath + logo, doc);
    mainSql(QStringLiteral("UPDATE ADVOCATE SET Logo = ? WHERE NUM = ?"), {logo, advNum});
  }

  double court(double sum, const QDate& from, const QDate& judgment = {}) {
    return RevalueCourtInterest(*RateBook::Current(), sum, from, today, judgment).value;
  }
  const QDate today = QDate(2014, 6, 1);
};

}  // namespace gvia::test
