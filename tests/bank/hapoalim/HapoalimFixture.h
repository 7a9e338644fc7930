#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <memory>

#include "TestSupport.h"
#include "bank/hapoalim/HapoalimLayout.h"
#include "revaluation/RevaluationCore.h"

namespace gvia::test {

// An office whose client 000777 stands for the bank (000888 another client), with files of several kinds
// entered out of order: 000020 (judgment file, type 02: a judgment, two debtors, four actions of which three
// are money movements on two dates, one negative, and two principal sums, one by court interest and one by a
// bank table), 000010 (cheques, type 01, one cheque), 000030 (type 05, a judgment file with nothing more) and
// 000040 (another client's). The price index moves every month.
class HapoalimOffice : public OfficeTest {
 protected:
  void SetUp() override;

  static HapSender sender() { return {QStringLiteral("00123"), QStringLiteral("01234"), QStringLiteral("123456789"),
                                      QStringLiteral("07")}; }
  static QDate workDate() { return QDate(2014, 3, 12); }
  std::shared_ptr<const RateBook> rates() const { return rates_; }

  // A field of an amount in agorot, 15 digits, and its sign, for a value revalued by the engine.
  static QByteArray agorot15(double value);
  static QByteArray sign(double value) { return value < 0 ? "-" : " "; }
  double court(double sum, const QDate& from) const;
  double bankTable(double sum, const QDate& from) const;

  // The expected data records of the fixture (records 10001-10005), each 300 characters and
  // its line end, for the sender above.
  QByteArray expectedRecords() const;

 private:
  std::shared_ptr<const RateBook> rates_;
};

// Pads an expected record to 300 blanks after checking that its fields end where the layout
// says (`end`, the last position of the record's last field).
QByteArray record300(const QByteArray& fields, int end);

}  // namespace gvia::test
