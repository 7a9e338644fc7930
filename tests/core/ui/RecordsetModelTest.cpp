#include <gtest/gtest.h>

#include "core/ui/RecordsetModel.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// What a grid shows for a stored value in a column's pattern.
TEST(RecordsetModelTest, CellTextsInTheColumnPatterns) {
  const QString tik = u"00-00000-00-0"_s, sum = u"#,##0.00"_s;
  const struct {
    QVariant value;
    QString format;
    QString shown;
  } cases[] = {
      // Execution-office numbers: only digits fill the mask.
      {QVariant(), tik, u""_s},
      {u""_s, tik, u""_s},
      {u"   "_s, tik, u""_s},
      {u"0312345671"_s, tik, u"03-12345-67-1"_s},
      {u" 0300000000 "_s, tik, u"03-00000-00-0"_s},
      {qlonglong(312345671), tik, u"03-12345-67-1"_s},
      {u"03-ABC"_s, tik, u"03-ABC"_s},
      {u"12.5"_s, tik, u"12.5"_s},
      // Sums: numbers and texts of numbers, rounded half away from zero on their decimals.
      {QVariant(), sum, u""_s},
      {u""_s, sum, u""_s},
      {u"1234.5"_s, sum, u"1,234.50"_s},
      {1234.5, sum, u"1,234.50"_s},
      {1.005, sum, u"1.01"_s},
      {u"-1.005"_s, sum, u"-1.01"_s},
      {u"לא ידוע"_s, sum, u"לא ידוע"_s},
      // Dates and times as stored.
      {u"2026-05-01"_s, u"dd/MM/yyyy"_s, u"01/05/2026"_s},
      {u"09:05"_s, u"HH:mm"_s, u"09:05"_s},
      {u"2026-05-01 14:30:00"_s, u"HH:mm"_s, u"14:30"_s},
      // No pattern: as stored.
      {u"0312345671"_s, QString(), u"0312345671"_s},
  };
  for (const auto& c : cases) {
    RecordsetModel model({{u"V"_s, u"ערך"_s, c.format}});
    model.setRecordset(Recordset({u"V"_s}, {{c.value}}));
    EXPECT_EQ(model.index(0, 0).data().toString(), c.shown)
        << c.value.toString().toStdString() << " in " << c.format.toStdString();
  }
}

}  // namespace
}  // namespace gvia
