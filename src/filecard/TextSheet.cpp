#include "filecard/TextSheet.h"

#include <QHash>
#include <algorithm>

#include "core/data/DataAccess.h"
#include "core/data/Recordset.h"
#include "core/input/CodeLookup.h"
#include "core/input/NumberText.h"
#include "core/results/Rounding.h"
#include "core/text/TextHelpers.h"
#include "filecard/CardLists.h"
#include "finance/PskDin.h"
#include "reference/CodePickers.h"
#include "revaluation/FileDebt.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

const QString kDivider(65, u'_');
const QString kCell = u"  |  "_s;

QString blanks(int n) { return QString(n, u' '); }

// A value as the sheet joins it: a date as dd/MM/yyyy, a number as its plain decimal text, any
// other value as stored; Null as nothing.
QString plain(const QVariant& value) {
  if (value.isNull()) return {};
  if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int ||
      value.typeId() == QMetaType::LongLong)
    return shortestNumberText(value.toDouble());
  if (const QDate d = dateFromStorage(value); d.isValid()) return d.toString(u"dd/MM/yyyy"_s);
  return value.toString();
}

// A sum in agorot, right-aligned in a column of `width` characters (two blanks a character, as
// the sheet's columns are kept); Null as nothing.
QString sumToWidth(const QVariant& value, int width) {
  if (value.isNull()) return {};
  const QString text = formatNumber(value.toDouble(), u"0.00"_s);
  return QString(qMax<qsizetype>(0, 2 * (width - text.size())), u' ') + text;
}
QString sumToWidth(double value, int width) { return sumToWidth(QVariant(value), width); }

// The code table naming the kinds of a principal table's rows; none for a deed (nor bills).
QString kindTableOf(const QString& table) {
  if (table == u"KRANOT"_s) return u"SOGKEREN"_s;
  if (table == u"KRANOT_KATZOV"_s) return u"SOGKERENKATZOV"_s;
  if (table == u"KRANOT_TVEA"_s) return u"SOGKEREN_TVEA"_s;
  if (table == u"KRANOT_KLALI"_s) return u"SOGKEREN_KLALI"_s;
  return {};
}

class Sheet {
 public:
  Sheet(QString path, QString tikNum, QString sogTik)
      : path_(std::move(path)), tikNum_(std::move(tikNum)), sogTik_(std::move(sogTik)) {}

  QList<SheetLine> lines;

  void line(const QString& text, SheetStyle style) { lines << SheetLine{text, style}; }
  void blank() { lines << SheetLine{QString(), SheetStyle::Blank}; }
  void text(const QString& text) {
    line(text, SheetStyle::Text);
    blank();
  }
  void divider() { text(kDivider); }

  Recordset rows(const QString& table, bool descending) const {
    return OpenQuery(path_,
                     u"SELECT * FROM %1 WHERE TIKNUM = ? ORDER BY NUMINTIK %2"_s.arg(table,
                                                                                      descending ? u"DESC"_s : u"ASC"_s),
                     {tikNum_});
  }
  Recordset tik() const { return OpenQuery(path_, u"SELECT * FROM TIKIM WHERE TikNum = ?"_s, {tikNum_}); }
  QString code(const QString& table, const QString& code) const {
    return code.isEmpty() ? QString() : SeekCodeName(path_, table, code);
  }
  // Action codes are those of the list the file's type uses.
  QString actionName(const QString& code) const {
    return code.isEmpty() ? QString() : GetPeolaNameBySogTik(path_, u"SOGPEOLA"_s, ActionCodeGroup(sogTik_), code);
  }

  void file() {
    const Recordset t = tik();
    if (t.eof()) return;
    line(u":פרטי תיק"_s, SheetStyle::Section);
    blank();
    text(u"מס' תיק: "_s + t.text(u"TikNum"_s) + blanks(9) + u"סוג תיק: "_s + code(u"SOGTIK"_s, t.text(u"Sog_Tik"_s)) +
         blanks(11) + u"תאריך קבלה: "_s + plain(t.value(u"TARKAB"_s)) + blanks(11));
    const QString hozlp = t.text(u"TikHozlp"_s);
    const QString lishka = hozlp.isEmpty() ? QString() : formatNumber(leadingValue(hozlp.left(2)), u"00"_s);
    text(u"מס' תיק הוצל\"פ: "_s + hozlp + blanks(14) + u"לשכה: "_s + code(u"SOGBITHZLP"_s, lishka) + blanks(11));
    divider();
  }

  QString nameLine(const Recordset& r) const {
    return u"שם: "_s + r.text(u"FNAME"_s) + u" "_s + r.text(u"LNAME"_s) + blanks(7) + u"      ת.ז.: "_s +
           r.text(u"Id"_s);
  }
  QString addressLine(const Recordset& r) const {
    return u"כתובת:   "_s + r.text(u"STREET"_s) + u" "_s + r.text(u"STNUM"_s) + blanks(6) +
           r.text(u"CITY"_s) + blanks(2) + PostalCodeShown(r.text(u"MIKUD"_s)) + u"       ת.ד.: "_s +
           r.text(u"POB"_s) + u"  מ. ת.ד. : "_s + r.text(u"POBZIP"_s);
  }

  void client() {
    const Recordset t = tik();
    if (t.eof()) return;
    const Recordset c = OpenQuery(path_, u"SELECT * FROM LAKOH WHERE NUM = ?"_s, {t.text(u"LAKOHNUM"_s)});
    if (c.eof()) return;
    line(u":פרטי לקוח"_s, SheetStyle::Section);
    blank();
    text(nameLine(c));
    text(addressLine(c));
    divider();
  }

  void parties(const QString& table, const QString& header) {
    Recordset r = rows(table, false);
    if (r.eof()) return;
    line(header, SheetStyle::Section);
    for (; !r.eof(); r.moveNext()) {
      blank();
      text(u"מס': "_s + r.text(u"NUMINTIK"_s) + blanks(2) + nameLine(r));
      text(addressLine(r));
      divider();
    }
  }

  void judgment() {
    const Recordset p = OpenQuery(path_, u"SELECT * FROM PSKDIN WHERE TikNum = ?"_s, {tikNum_});
    if (p.eof()) return;
    static const QStringList kinds{u"פס\"ד אזרחי"_s, u"פס\"ד רבני"_s, u"פס\"ד עבודה"_s, u"מזונות רבני"_s,
                                   u"מזונות אזרחי"_s};
    const int kind = p.value(u"CODEPSK"_s).toInt();
    line(u":פרטי פס\"ד"_s, SheetStyle::Section);
    blank();
    const QString link = p.text(u"KISHOR_AVODA"_s);
    // The court file's number as the letters print it: a number kept as text by the number it
    // begins with.
    const std::optional<double> courtFile = CourtFileNumber(p.text(u"TIKBITMISH"_s));
    text(u"תיק בימ\"ש: "_s + (courtFile ? shortestNumberText(*courtFile) : QString()) + u"/"_s + p.text(u"Year"_s) + blanks(5) +
         u"מס' קישור עבודה: "_s + link + blanks(5) + u"תאריך מתן פס\"ד: "_s + plain(p.value(u"TARPSK"_s)) +
         blanks(5));
    const QString court = p.text(u"SOGBITMISHPT"_s);
    const QString courtType = p.text(u"SOGTIKBITMISHPT"_s);
    text(u"מס' קישור עבודה: "_s + link + blanks(5) + u"סוג בית משפט: "_s + court + u"-"_s +
         code(u"SOGBITMISHPT"_s, court) + blanks(5) + u"קוד פס\"ד: "_s + plain(p.value(u"CODEPSK"_s)) + u"-"_s +
         (kind >= 1 && kind <= 5 ? kinds[kind - 1] : QString()) + blanks(5) + u"סוג תיק בית משפט: "_s +
         courtType + u"-"_s + code(u"SOGTIKBITMISHPT"_s, courtType) + blanks(5));
    divider();
  }

  void sums() {
    if (sogTik_ == u"01"_s) {
      line(u":פרטי שטרות/שיקים"_s, SheetStyle::Section);
      Recordset r = rows(u"CHECKS"_s, false);
      if (r.eof()) return;
      line(u"  מס\"ד"_s + blanks(6) + u"מס' שטר/שיק"_s + blanks(7) + u"תאריך פרעון"_s + blanks(3) + u"סכום"_s +
               blanks(5) + u"בנק"_s + blanks(2) + u"שם בנק"_s + blanks(12) + u"סניף"_s + blanks(3) + u"חשבון"_s +
               blanks(3),
           SheetStyle::ColumnHeader);
      blank();
      for (; !r.eof(); r.moveNext())
        line(kCell + PadTextToWidth(r.text(u"HESHBON"_s), 15) + kCell +
                 FormatNumToWidth(r.text(u"SNIF"_s), 3) + kCell + FormatNumToWidth(r.text(u"BANK"_s), 2) +
                 kCell + sumToWidth(r.value(u"SCHOM"_s), 10) + kCell + plain(r.value(u"TARSHTAR"_s)) + kCell +
                 r.text(u"SHTARNUM"_s) + kCell + r.text(u"NUMINTIK"_s),
             SheetStyle::TableRow);
      return;
    }
    // Every other type lists its principal rows from the table its type keeps them in.
    line(u":פרטי קרנות"_s, SheetStyle::Section);
    const PrincipalDebt principal = ReadPrincipalDebt(path_, tikNum_, sogTik_, false, {});
    if (principal.rows.isEmpty()) return;
    line(u"  מס\"ד  |  תאריך  |     קוד  |  תאור"_s + blanks(23) + u"|  סכום  |       |  שיטת חישוב  | "_s,
         SheetStyle::ColumnHeader);
    blank();
    // Each kind is named as the card's principal list names it: from the kinds of the table's
    // own code table, a general file's from those of its own file type.
    QHash<QString, QString> kindNames;
    if (!kindTableOf(principal.table).isEmpty()) {
      const Recordset listed = CardPrincipalRows(path_, tikNum_, sogTik_);
      const int number = listed.fieldIndex(u"NUMINTIK"_s), name = listed.fieldIndex(u"NAME"_s);
      if (number >= 0 && name >= 0)
        for (const QVariantList& r : listed.rows())
          if (!kindNames.contains(r.at(number).toString()))
            kindNames.insert(r.at(number).toString(), r.at(name).toString());
    }
    // A bank file's column holds the bank's calculation kind, not a revaluation method.
    const bool methods = principal.table != u"KRANOT_TVEA"_s;
    for (const DebtRow& row : principal.rows)
      line(u"ו |"_s + row.numInTik + kCell + plain(row.date) + kCell + row.kind + kCell +
               PadTextToWidth(row.kind.isEmpty() ? QString() : kindNames.value(row.numInTik), 20) + kCell +
               sumToWidth(row.nominal / row.vat, 10) + kCell +
               PadTextToWidth(methods ? code(u"SOGHISHOV"_s, QString::number(row.method)) : QString(), 20),
           SheetStyle::TableRow);
  }

  void account() {
    line(u":פרטי דף חשבון"_s, SheetStyle::Section);
    const QList<SheetAccountRow> rows = TextSheetAccount(path_, tikNum_, sogTik_);
    if (rows.isEmpty()) return;
    line(u"  מס\"ד  |  תאריך  |     קוד  |  תאור"_s + blanks(21) + u"|  סכום  |  ח/ז    |  יתרה    | "_s,
         SheetStyle::ColumnHeader);
    blank();
    for (const SheetAccountRow& a : rows)
      // The description is the action code's name, also for principal rows (code "000").
      line(u"ו |"_s + QString::number(a.num) + u"   |    "_s + plain(a.tar) + u"   |    "_s + a.code +
               u"  |    "_s + PadTextToWidth(actionName(a.code), 20) + kCell +
               sumToWidth(a.scom.toDouble(), 10) + kCell + PadTextToWidth(a.hovaZcot, 3) +
               PadTextToWidth(formatNumber(a.total, u"0.00"_s), 10),
           SheetStyle::TableRow);
  }

  void actions() {
    line(u":פרטי פעולות"_s, SheetStyle::Section);
    Recordset r = rows(u"PEOLOT"_s, true);
    if (r.eof()) return;
    line(u"  מס\"ד  |  תאריך  |     קוד  |  תאור"_s + blanks(21) + u"|  סכום  |  ח/ז    |    | "_s,
         SheetStyle::ColumnHeader);
    blank();
    for (; !r.eof(); r.moveNext()) {
      const QString scom = plain(r.value(u"Scom"_s));
      const QString mark = r.text(u"HovaZcot"_s);
      const QString debtor = r.text(u"HiavNum"_s);
      line(u"ו |"_s + r.text(u"NUMINTIK"_s) + u"   |    "_s + plain(r.value(u"TARPEOLA"_s)) + u"   |    "_s +
               r.text(u"CODEPEOLA"_s) + u"  |    "_s +
               PadTextToWidth(actionName(r.text(u"CODEPEOLA"_s)), 20) + kCell +
               (scom.isEmpty() ? QString() : sumToWidth(r.value(u"Scom"_s), 10) + kCell) +
               (mark.isEmpty() ? blanks(3) : mark) + kCell + (debtor.isEmpty() ? QString() : debtor + kCell),
           SheetStyle::TableRow);
    }
  }

 private:
  QString path_;
  QString tikNum_;
  QString sogTik_;
};

}  // namespace

QList<SheetAccountRow> TextSheetAccount(const QString& path, const QString& tikNum, const QString& sogTik) {
  QList<SheetAccountRow> rows;
  // The principal as the file card reads it, from the table of the file's type: a debit each.
  for (const DebtRow& row : ReadPrincipalDebt(path, tikNum, sogTik, false, {}).rows)
    rows << SheetAccountRow{0, u"000"_s, row.date, row.nominal, u"ח"_s, 0.0};
  // Fees, attorney fees, expenses and payments, by the class of their code in the file type's
  // list; an action without a debit or credit mark of its own takes its code's, and one whose
  // code has none either the side of its class, as the card counts it (a payment is a credit).
  const Recordset actions =
      OpenQuery(path,
                u"SELECT PEOLOT.CODEPEOLA, PEOLOT.TARPEOLA, PEOLOT.Scom, PEOLOT.HovaZcot, SOGPEOLA.HOVA_ZCOT, "
                u"SOGPEOLA.Hatakh FROM PEOLOT"
                " INNER JOIN SOGPEOLA ON PEOLOT.CODEPEOLA = SOGPEOLA.CODE AND SOGPEOLA.SOG_TIK = ? WHERE "
                "PEOLOT.TikNum = ?"
                " AND SOGPEOLA.Hatakh IN ('ag', 's1', 's2', 'hz', 'ts') ORDER BY PEOLOT.NUMINTIK ASC"_s,
                {ActionListType(sogTik), tikNum});
  for (const QVariantList& r : actions.rows()) {
    QString mark = r[3].toString().trimmed();
    if (mark.isEmpty()) mark = r[4].toString().trimmed();
    if (mark.isEmpty()) mark = r[5].toString().trimmed() == u"ts"_s ? u"ז"_s : u"ח"_s;
    rows << SheetAccountRow{0, r[0].toString(), dateFromStorage(r[1]), r[2], mark, 0.0};
  }
  // Date order; rows of one date stay in the order they were entered (principal first).
  std::stable_sort(rows.begin(), rows.end(), [](const SheetAccountRow& a, const SheetAccountRow& b) {
    if (!a.tar.isValid() || !b.tar.isValid()) return !a.tar.isValid() && b.tar.isValid();
    return a.tar < b.tar;
  });
  // The balance is kept in agorot: each new value rounded to the cent.
  double balance = 0;
  for (int i = 0; i < rows.size(); ++i) {
    SheetAccountRow& a = rows[i];
    a.num = i + 1;
    if (a.hovaZcot == u"ח"_s) balance = RoundCents(balance + a.scom.toDouble(), RoundMode::HalfAwayFromZero);
    if (a.hovaZcot == u"ז"_s) balance = RoundCents(balance - a.scom.toDouble(), RoundMode::HalfAwayFromZero);
    a.total = balance;
  }
  return rows;
}

QList<SheetLine> BuildTextSheet(const QString& path, const QString& tikNum, const QString& sogTik,
                                const QDate& workDate, const std::array<bool, 8>& sections) {
  Sheet s(path, tikNum, sogTik);
  s.line(u"שאילתא - 1"_s, SheetStyle::Title);
  s.line(u"תאריך היום: "_s + workDate.toString(u"dd/MM/yyyy"_s), SheetStyle::DateLine);
  s.blank();
  s.blank();
  if (sections[0]) s.file();
  if (sections[1]) s.client();
  if (sections[2]) s.parties(u"ZOCIM"_s, u":פרטי זוכים"_s);
  if (sections[3]) s.parties(u"HIAVIM"_s, u":פרטי חייבים"_s);
  if (sections[4]) s.judgment();
  if (sections[5]) s.sums();
  if (sections[6]) s.account();
  if (sections[7]) s.actions();
  return s.lines;
}

}  // namespace gvia
