/*
 * Walks a recordset once, in its given order, and reports what it meets through the handlers in
 * ReportEvents, skipping any that are not set. Field names are resolved to indexes first; then
 * each row closes the groups that ended, opens the new ones, sends its cells and is added to the
 * tallies. Groups are found by comparing neighbouring rows only, so rows must arrive ordered by
 * the group fields, or a returning value opens a second group.
 */
#include "core/report/ReportWalk.h"

#include <QSet>

#include "core/errors/GviaError.h"
#include "core/input/NumberText.h"

namespace gvia::report {

namespace {

struct Tally {
  long long count = 0;
  double sum = 0;
  QSet<QString> seen;  // the values a distinct count has met
};

class Walker {
 public:
  Walker(const ReportDecl& d, const Recordset& rows) : d_(d), rows_(rows) {}

  // Gives -1 for an empty name, and also for an unknown name when the recordset lists no fields at
  // all. Reading a row at -1 yields a null value, so such a cell stays blank.
  int field(const QString& name) const {
    if (name.isEmpty()) return -1;
    const int i = rows_.fieldIndex(name);
    if (i < 0 && !rows_.fieldNames().isEmpty())
      throw GviaError(
          err::General,
          QStringLiteral("The report %1 shows the field %2, which its rows do not have.").arg(d_.name, name));
    return i;
  }

  // All fields are looked up before the first event, so a missing one throws before any handler
  // has been called.
  void run(const ReportEvents& ev) {
    QList<QList<int>> columnFields;
    QList<ValueFormat> columnFormats;
    for (const Column& c : d_.columns) {
      columnFormats << ValueFormat(c.format);
      QList<int> idx;
      for (const QString& f : c.fields) idx << field(f);
      columnFields << idx;
    }
    const int ng = int(d_.groups.size());
    QList<int> groupField;
    QList<ValueFormat> groupFormats;
    QList<QList<int>> groupTotalFields;
    QList<QList<Tally>> groupTallies(ng);
    for (int g = 0; g < ng; ++g) {
      groupField << field(d_.groups[g].field);
      groupFormats << ValueFormat(d_.groups[g].format);
      QList<int> idx;
      for (const Total& t : d_.groups[g].totals) idx << field(t.field);
      groupTotalFields << idx;
      groupTallies[g].resize(d_.groups[g].totals.size());
    }
    QList<int> reportTotalFields;
    for (const Total& t : d_.totals) reportTotalFields << field(t.field);
    QList<Tally> reportTallies(d_.totals.size());

    // Closes from the innermost group outwards and clears each tally after its footer, so the next
    // group starts from zero.
    auto closeGroups = [&](int from) {
      for (int g = ng - 1; g >= from; --g) {
        if (ev.groupFooter) ev.groupFooter(g, texts(d_.groups[g].totals, groupTallies[g]));
        groupTallies[g] = QList<Tally>(d_.groups[g].totals.size());
      }
    };

    const QList<QVariantList>& rows = rows_.rows();
    QStringList cells;
    for (int r = 0; r < rows.size(); ++r) {
      const QVariantList& row = rows[r];
      // The outermost group whose value changed; the groups inside it restart too. With three
      // groups and a change in group 1, footers 2 and 1 go out, then headers 1 and 2; ng means no
      // change.
      int changed = ng;
      for (int g = 0; g < ng; ++g)
        if (r == 0 || row.value(groupField[g]) != rows[r - 1].value(groupField[g])) {
          changed = g;
          break;
        }
      if (r > 0) closeGroups(changed);
      for (int g = changed; g < ng && ev.groupHeader; ++g)
        ev.groupHeader(g, d_.groups[g].caption + groupFormats[g].text(row.value(groupField[g])));

      cells.clear();
      for (int c = 0; c < d_.columns.size(); ++c)
        cells << cellText(row, columnFields[c], columnFormats[c]);
      if (ev.row) ev.row(cells);

      // Comes after closeGroups, so the row counts towards the groups it opens. Every level
      // tallies the row itself.
      for (int g = 0; g < ng; ++g)
        for (int t = 0; t < groupTallies[g].size(); ++t)
          add(d_.groups[g].totals[t], groupTotalFields[g][t], row, groupTallies[g][t]);
      for (int t = 0; t < reportTallies.size(); ++t)
        add(d_.totals[t], reportTotalFields[t], row, reportTallies[t]);
    }
    // With no rows there are no headers or footers, but the report totals still go out, with zero
    // tallies.
    if (!rows.isEmpty()) closeGroups(0);
    if (ev.reportTotals) ev.reportTotals(texts(d_.totals, reportTallies));
  }

 private:
  static QString cellText(const QVariantList& row, const QList<int>& idx, const ValueFormat& format) {
    if (idx.size() == 1) return format.text(row.value(idx[0]));
    QStringList parts;
    // Empty parts are skipped to avoid doubled blanks: "A", Null, "B" gives "A B".
    for (int i : idx) {
      const QString s = format.text(row.value(i));
      if (!s.isEmpty()) parts << s;
    }
    return parts.join(QLatin1Char(' '));
  }

  // A count over a field counts its values that are not Null; over no field, the rows. A
  // distinct count counts each value that is not Null once.
  static void add(const Total& t, int field, const QVariantList& row, Tally& tally) {
    if (t.kind == Aggregate::Count) {
      if (field < 0 || !row.value(field).isNull()) ++tally.count;
    } else if (t.kind == Aggregate::CountDistinct) {
      // Values are compared by their text, so the number 1 and the text "1" count once.
      if (field >= 0 && !row.value(field).isNull()) tally.seen.insert(row.value(field).toString());
      tally.count = tally.seen.size();
    } else if (field >= 0) {
      tally.sum += row.value(field).toDouble();
    }
  }

  static QList<TotalText> texts(const QList<Total>& totals, const QList<Tally>& tallies) {
    QList<TotalText> out;
    for (int t = 0; t < totals.size(); ++t) {
      const Total& total = totals[t];
      QString text;
      if (total.kind != Aggregate::Sum)
        text = formatValue(tallies[t].count, total.format);
      else
        text = total.format.isEmpty() ? formatNumber(tallies[t].sum, QStringLiteral("0.00"))
                                      : formatValue(tallies[t].sum, total.format);
      // Points into the declaration, which must outlive the text.
      out << TotalText{&total, text};
    }
    return out;
  }

  const ReportDecl& d_;
  const Recordset& rows_;
};

}  // namespace

void walkReport(const ReportDecl& decl, const Recordset& rows, const ReportEvents& events) {
  Walker(decl, rows).run(events);
}

}  // namespace gvia::report
