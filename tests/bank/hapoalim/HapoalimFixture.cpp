/*
 * Fills a test database with one bank client's files and spells out, byte for byte, the records
 * that a send of them must produce. SetUp() inserts the rows through mainSql() and builds the rate
 * book; expectedRecords() then writes the same data as fixed-width lines, ordered by file, record
 * kind and number, although the rows go in out of order. The two are tied by hand, so a changed
 * row needs its literal changed too. Only revalued sums are computed, by the revaluation functions
 * themselves over rates_, so these records check how such sums are carried, not the interest
 * arithmetic.
 */
#include "HapoalimFixture.h"

#include <cmath>

namespace gvia::test {

using namespace Qt::StringLiterals;

namespace {

QDate d(int day, int month, int year) { return QDate(year, month, day); }

// Builds the index and both rate lists for 2012 to 2014. No rate covers a day outside those years,
// so a sum dated earlier would be revalued over uncovered days.
std::shared_ptr<const RateBook> movingRates() {
  QList<IndexRow> indices;
  for (int y = 2012; y <= 2014; ++y)
    for (int m = 1; m <= 12; ++m) {
      // Counts months from 1 (January 2012) to 36. The k % 4 term makes the index fall now and
      // then: March 2012 gives 100 + 2.4 + 0.9 = 103.3, April 100 + 3.2 + 0 = 103.2.
      const int k = (y - 2012) * 12 + m;
      indices.append({QString::number(y), QString::number(m).rightJustified(2, u'0'), 100.0 + 0.8 * k + 0.3 * (k % 4)});
    }
  // Rates change at the turn of 2014, so a sum dated in 2013 and revalued to workDate() crosses
  // two periods. The periods stand newest first.
  const QList<RatePeriod> court{{d(1, 1, 2014), d(31, 12, 2014), 2.5, 5, {}},
                                {d(1, 1, 2012), d(31, 12, 2013), 3, 6, {}}};
  QHash<QString, QList<RatePeriod>> bank;
  // The key must equal the TAVLARIB of the principal in SetUp() and the table named in
  // bankTable().
  bank[u"05"_s] = {{d(1, 1, 2014), d(31, 12, 2014), 0, 9, {}}, {d(1, 1, 2012), d(31, 12, 2013), 0, 6, {}}};
  return std::make_shared<const RateBook>(indices, court, bank);
}

}  // namespace

// The length check does not stop the test: a record of the wrong length is still padded, and the
// failure tells where it should have ended. Fields longer than 300 are not cut. With its line end
// a record takes 302 bytes.
QByteArray record300(const QByteArray& fields, int end) {
  EXPECT_EQ(fields.size(), end) << "the expected record's fields end at " << end;
  return fields + QByteArray(300 - fields.size(), ' ') + "\r\n";
}

void HapoalimOffice::SetUp() {
  OfficeTest::SetUp();
  allowInData(DataRule::KnownParty, "an action of debtor 09, deleted since, whose number the file keeps taken");
  // Must be set before court(), bankTable() or expectedRecords() is called, since they dereference
  // rates_ without a check.
  rates_ = movingRates();
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME) VALUES ('000777', 'בנק הפועלים'), ('000888', 'אחר')"_s);
  // Files, out of order.
  const QString tik =
      u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, TARKAB, KISHOR, TikHozlp, TikMikoshar, SIMON1) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s;
  // SIMON1 1 is sent as status 10, and KISHOR 5551 is filled with zeros to 13 places.
  mainSql(tik, {u"000020"_s, u"02"_s, u"000777"_s, u"2013-01-10"_s, u"5551"_s, u"0112345678"_s, QVariant(), u"1"_s});
  // Belongs to client 000888, so neither this file nor its action below may appear in the expected
  // records.
  mainSql(tik, {u"000040"_s, u"02"_s, u"000888"_s, u"2013-01-10"_s, QVariant(), u"0199999999"_s, QVariant(), QVariant()});
  mainSql(tik, {u"000010"_s, u"01"_s, u"000777"_s, u"2013-05-05"_s, u"ABC"_s, QVariant(), QVariant(), QVariant()});
  mainSql(tik, {u"000030"_s, u"05"_s, u"000777"_s, u"2013-05-05"_s, QVariant(), QVariant(), QVariant(), QVariant()});

  // Number 12345 and year 2012 are sent joined as 1234512, filled to eight places: 01234512.
  mainSql(u"INSERT INTO PSKDIN (TikNum, SOGBITMISHPT, TIKBITMISH, Year, TARPSK) VALUES ('000020', '03', 12345, "
          "'2012', '2012-06-01')"_s);
  const QString hiav =
      u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, FNAME, LNAME, ID, ZEHOI, STREET, STNUM, CITY, MIKUD, SNIF, HISHBON, "
      "KSHEROT, HIAVAREV, SIMON1, SHTAHIM, MEEN, LIDA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s;
  // Debtor 02 goes in before debtor 01, yet the file's own record must carry the branch and
  // account of 01 (600 and 123456).
  mainSql(hiav, {u"000020"_s, u"02"_s, QVariant(), u"לוי"_s, QVariant(), QVariant(), QVariant(), QVariant(),
                 QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                 QVariant(), QVariant()});
  // Born 1970: the year as an earlier debtor window stored it, in the digits typed. The identity
  // number carries a tenth digit, a leading zero.
  mainSql(hiav, {u"000020"_s, u"01"_s, u"דן"_s, u"כהן"_s, u"0876543219"_s, u"01"_s, u"הרצל"_s, u"5"_s, u"חיפה"_s,
                 u"12345"_s, u"600"_s, u"123456"_s, 1, 1, u"א"_s, 0, QVariant(), u"0070"_s});

  const QString action =
      u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom) VALUES (?, ?, ?, ?, ?, ?)"_s;
  // The actions go in by falling number, while their records are expected by rising number. This
  // one names debtor 09, who has no row in HIAVIM.
  mainSql(action, {u"000020"_s, u"00007"_s, u"085"_s, u"09"_s, u"2014-03-05"_s, -1250.0});
  mainSql(action, {u"000020"_s, u"00004"_s, u"086"_s, QVariant(), u"2014-03-06"_s, 100.0});
  mainSql(action, {u"000020"_s, u"00003"_s, u"080"_s, u"01"_s, u"2014-03-05"_s, 250.5});
  // Without a sum this action gives an action record but no money movement. Its date also stands
  // in the file's own record, after the TARKAB date.
  mainSql(action, {u"000020"_s, u"00001"_s, u"021"_s, QVariant(), u"2013-02-01"_s, QVariant()});
  mainSql(action, {u"000040"_s, u"00001"_s, u"080"_s, QVariant(), u"2014-03-05"_s, 5.0});

  // The ordinary types' list (01) names the file's actions; the mortgage list, stored first, names
  // 080 otherwise.
  const QString code = u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name) VALUES (?, ?, ?)"_s;
  mainSql(code, {u"08"_s, u"080"_s, u"תשלום אחר"_s});
  mainSql(code, {u"01"_s, u"021"_s, u"פתיחה"_s});
  mainSql(code, {u"01"_s, u"080"_s, u"תשלום"_s});
  mainSql(code, {u"01"_s, u"085"_s, u"מזומן"_s});
  mainSql(code, {u"01"_s, u"086"_s, u"הוצאות משפט שנפסקו בתיק"_s});

  const QString keren =
      u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SHITATHISHOV, TAVLARIB, JoinMonths) "
      "VALUES (?, ?, ?, ?, ?, ?, ?)"_s;
  // Method 2 is revalued by bank table 05 with 3 months, the values fixed in bankTable(); change
  // them together.
  mainSql(keren, {u"000020"_s, u"02"_s, 500.0, u"2013-01-01"_s, 2, u"05"_s, u"3"_s});
  mainSql(keren, {u"000020"_s, u"01"_s, 1000.0, u"2013-01-01"_s, 0, QVariant(), QVariant()});
  // A row without a sum, which the card passes over: no debt of the file.
  mainSql(keren, {u"000020"_s, u"03"_s, QVariant(), u"2013-01-01"_s, 0, QVariant(), QVariant()});
  // The principal's record carries CODEHOZLP, 012, and not the table's own code 05.
  mainSql(u"INSERT INTO TAVLATBANK (CODE, NAME, CODEHOZLP) VALUES ('05', 'x', '012')"_s);

  // The only debt of file 000010. Its numbers are expected filled with zeros on the left: 4711 as
  // 0000004711, bank 12 as 012, account 9876 as 0000009876.
  mainSql(u"INSERT INTO CHECKS (TIKNUM, NUMINTIK, SHTARNUM, SCHOM, TARSHTAR, BANK, SNIF, HESHBON) VALUES "
          "('000010', '01', '4711', 300, '2013-06-01', '12', '345', '9876')"_s);
}

// Drops the sign, which has a place of its own in the record, and rounds to whole agorot: -1250
// becomes 000000000125000. A longer number is not cut, so it would fail the length check in
// record300().
QByteArray HapoalimOffice::agorot15(double value) {
  return QByteArray::number(qlonglong(std::llround(std::fabs(value) * 100))).rightJustified(15, '0');
}

// Revalues up to workDate(), the same day the tests pass to the gathering; with another day the
// expected sums would differ.
double HapoalimOffice::court(double sum, const QDate& from) const {
  return RevalueCourtInterest(*rates_, sum, from, workDate()).value;
}

double HapoalimOffice::bankTable(double sum, const QDate& from) const {
  return RevalueBankTable(*rates_, sum, from, workDate(), u"05"_s, 3).value;
}

QByteArray HapoalimOffice::expectedRecords() const {
  // Repeats the values of sender(), as does the next line, so a change there must be made here
  // too.
  const QByteArray pre = "00123" "01234";
  const QByteArray pass = "123456789";
  QByteArray out;
  // File 000010: cheques, no debtor, no judgment; KISHOR "ABC" is no number.
  out += record300(pre + "10001" + pass + "0000000000000010" + "0000000000000000" + "000" + "000" + "0000000000" +
                       "00" + "00000000" + "00" + "0000000000" + "1" + "00" + "20130505" + "00000000" + "00000000" +
                       "0000000000000" + "0000000",
                   141);
  // Interest on a cheque runs from the cheque's own date, not from the file's.
  const double cheque = court(300, QDate(2013, 6, 1));
  out += record300(pre + "10005" + pass + "0000000000000010" + "01" + "20130601" + " " + "000000000030000" + "3" +
                       "000" + sign(cheque) + agorot15(cheque) + "0000004711" + "012" + "345" + "0000009876",
                   112);
  // File 000020.
  out += record300(pre + "10001" + pass + "0000000000000020" + "0000000000000000" + "912" + "600" + "0000123456" +
                       "03" + "01234512" + "01" + "0112345678" + "2" + "10" + "20130110" + "20130201" + "20120601" +
                       "0000000005551" + "0000000",
                   141);
  // Debtor 01: "דן כהן", "הרצל 5", "חיפה" reversed into code page 862; a letter in SIMON1 is no
  // status; no MEEN gives ז.
  out += record300(pre + "10002" + pass + "0000000000000020" + "01" + "876543219" + "01" + QByteArray(20, ' ') +
                       "\x8F\x84\x8B \x8F\x83" + QByteArray(12, ' ') + "5 \x8C\x96\x98\x84" + QByteArray(8, ' ') +
                       "\x84\x94\x89\x87" + "12345" + "1" + "1" + "00" + "0" + "\x86" + "1970",
                   124);
  // Debtor 02: only a last name (" לוי", its blank kept), everything else empty.
  out += record300(pre + "10002" + pass + "0000000000000020" + "02" + "000000000" + "00" + QByteArray(22, ' ') +
                       "\x89\x85\x8C " + QByteArray(18, ' ') + QByteArray(12, ' ') + "00000" + "0" + "0" + "00" + "0" +
                       "\x86" + "0000",
                   124);
  // Actions by their number: 021 → 008, the others → 049; debtor 09 does not exist.
  const QByteArray longName = "\x97\x89\x9A\x81 \x85\x97\x91\x94\x90\x99 \x88\x94\x99\x8E \x9A\x85\x80";
  // Two records below use these bytes, so a miscount here would break the length of both.
  EXPECT_EQ(longName.size(), 20);
  // An action without a debtor is expected with debtor 00 and nine zeros for the identity number.
  out += record300(pre + "10003" + pass + "0000000000000020" + "20130201" + "008" + "001" + "00" + "000000000" +
                       "20130201" + QByteArray(45, ' ') + "\x84\x87\x89\x9A\x94",
                   123);
  // The identity number stored as 0876543219 goes without its leading zero, which fits the nine
  // places.
  out += record300(pre + "10003" + pass + "0000000000000020" + "20140305" + "049" + "003" + "01" + "876543219" +
                       "20140305" + QByteArray(45, ' ') + "\x8D\x85\x8C\x99\x9A",
                   123);
  // The name fills its 50 places exactly: 27 blanks, 20 bytes and the last 3.
  out += record300(pre + "10003" + pass + "0000000000000020" + "20140306" + "049" + "004" + "00" + "000000000" +
                       "20140306" + QByteArray(27, ' ') + longName + "\x96\x85\x84",
                   123);
  // The debtor number 09 is kept although no such debtor exists; only the identity number becomes
  // zeros.
  out += record300(pre + "10003" + pass + "0000000000000020" + "20140305" + "049" + "007" + "09" + "000000000" +
                       "20140305" + QByteArray(45, ' ') + "\x8F\x8E\x85\x86\x8E",
                   123);
  // Money movements numbered within their date, written by number alone: 001 of 05/03, 001 of
  // 06/03, then 002 of 05/03 (the negative one: its sign apart, the digits the magnitude).
  const double pay = court(250.5, QDate(2014, 3, 5));
  const double costs = court(100, QDate(2014, 3, 6));
  // The sum goes in negative, so sign() can set the revalued amount's sign apart from that of the
  // booked sum.
  const double cash = court(-1250, QDate(2014, 3, 5));
  out += record300(pre + "10004" + pass + "0000000000000020" + "20140305" + "001" + "001" + "01" + "876543219" +
                       "20140305" + " " + "000000000025050" + "3" + "000" + sign(pay) + agorot15(pay) +
                       QByteArray(15, ' ') + "\x8D\x85\x8C\x99\x9A",
                   129);
  out += record300(pre + "10004" + pass + "0000000000000020" + "20140306" + "020" + "001" + "00" + "000000000" +
                       "20140306" + " " + "000000000010000" + "3" + "000" + sign(costs) + agorot15(costs) + longName,
                   129);
  out += record300(pre + "10004" + pass + "0000000000000020" + "20140305" + "002" + "002" + "09" + "000000000" +
                       "20140305" + "-" + "000000000125000" + "3" + "000" + sign(cash) + agorot15(cash) +
                       QByteArray(15, ' ') + "\x8F\x8E\x85\x86\x8E",
                   129);
  // Debts by NUMINTIK: court interest (3, 000), then the bank table 05 (2, its office number 12).
  const double first = court(1000, QDate(2013, 1, 1));
  const double second = bankTable(500, QDate(2013, 1, 1));
  out += record300(pre + "10005" + pass + "0000000000000020" + "01" + "20130101" + " " + "000000000100000" + "3" +
                       "000" + sign(first) + agorot15(first) + "0000000000" + "000" + "000" + "0000000000",
                   112);
  out += record300(pre + "10005" + pass + "0000000000000020" + "02" + "20130101" + " " + "000000000050000" + "2" +
                       "012" + sign(second) + agorot15(second) + "0000000000" + "000" + "000" + "0000000000",
                   112);
  // File 000030, type 05: a judgment file like 02 (kind 2), with no debtor, action or debt.
  out += record300(pre + "10001" + pass + "0000000000000030" + "0000000000000000" + "000" + "000" + "0000000000" +
                       "00" + "00000000" + "00" + "0000000000" + "2" + "00" + "20130505" + "00000000" + "00000000" +
                       "0000000000000" + "0000000",
                   141);
  // Fifteen records: two for file 000010, twelve for 000020 and one for 000030. The tests state
  // this count as a literal, also in the trailer they expect, so a record added here changes it
  // there.
  return out;
}

}  // namespace gvia::test
