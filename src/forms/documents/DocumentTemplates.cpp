#include "forms/documents/DocumentTemplates.h"

#include <QDir>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>

#include "actions/ActionRecord.h"
#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "core/data/RecordHelpers.h"
#include "core/errors/GviaError.h"
#include "core/input/NumberText.h"
#include "core/print/Rtf.h"
#include "core/results/SharedLookups.h"
#include "core/text/TextHelpers.h"
#include "files/TikRecord.h"
#include "reference/CodePickers.h"
#include "revaluation/FileBalance.h"
#include "revaluation/ExecutionBalance.h"
#include "revaluation/FileDebt.h"
#include "revaluation/Operations.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

QString mainDb() { return ctx().paths.MainMdbPath; }

QString joinNames(const QString& first, const QString& second) { return first + u' ' + second; }

// The balance of the execution-office file to the working date, as its card and its reports take
// it (ExecutionBalanceAsOf): of the latest balance a movement the card lists states by then (one
// without a balance states none) and its record's debt at its update date, the one of the later
// date; an overpayment as it stands. Empty when there is neither.
QString hozlpBalance(const QString& tikHozlp) {
  const Database kont = Database::open(ctx().paths.KontMdbPath);
  const QDate workDate = ctx().login.WorkDate;
  // The movements the card lists: with a code name and a kind.
  const Recordset moves = kont.query(
      u"SELECT TNHSH.ITRA_HOV, TNHSH.ERECH_DT FROM TNHSH, TABLES1 WHERE TNHSH.TIK_NUM = ? "
      u"AND TABLES1.TABLE_NUM = '0006' AND TNHSH.KOD_TNUA = TABLES1.KOD_NUM_1 "
      u"AND TNHSH.SUG_TNUA IS NOT NULL AND TNHSH.SUG_TNUA <> '' AND trim(ifnull(TNHSH.ITRA_HOV, '')) <> '' "
      u"AND TNHSH.ERECH_DT IS NOT NULL AND substr(TNHSH.ERECH_DT, 1, 10) <= ? "
      u"ORDER BY TNHSH.ERECH_DT DESC, TNHSH.TIMEX DESC LIMIT 1"_s,
      {tikHozlp, workDate.toString(Qt::ISODate)});
  std::optional<DatedBalance> stated;
  if (!moves.eof() && moves.date(u"ERECH_DT"_s).isValid())
    stated = DatedBalance{moves.date(u"ERECH_DT"_s), leadingValue(moves.text(u"ITRA_HOV"_s))};
  const Recordset tik = kont.query(u"SELECT SCHUM_HOV, IDKUN_DT_S FROM TIK WHERE NUM = ? LIMIT 1"_s, {tikHozlp});
  std::optional<double> schumHov;
  if (!tik.eof() && !tik.text(u"SCHUM_HOV"_s).trimmed().isEmpty()) schumHov = leadingValue(tik.text(u"SCHUM_HOV"_s));
  const auto balance = ExecutionBalanceAsOf(
      stated, schumHov, tik.eof() ? QDate() : tik.date(u"IDKUN_DT_S"_s), workDate,
      [](double sum, const QDate& from, const QDate& to) { return SherokhPsikatRibit(sum, from, to, false, false, QDate()); });
  if (!balance) return {};
  return formatNumber(balance->toDate, u"#,##0.00"_s) + u" ₪"_s;
}

// A placeholder's text found at the cursor counts as a whole word when no letter or digit
// touches a letter or digit at its edges. The placeholders begin and end with a bracket, so a
// Hebrew prefix letter before one ("ל[שם לקוח]") does not hide it.
bool isWholeWord(const QTextDocument* doc, const QTextCursor& found) {
  const int start = found.selectionStart();
  const int end = found.selectionEnd();
  const QChar first = doc->characterAt(start);
  const QChar last = doc->characterAt(end - 1);
  if (first.isLetterOrNumber() && start > 0 && doc->characterAt(start - 1).isLetterOrNumber()) return false;
  if (last.isLetterOrNumber() && doc->characterAt(end).isLetterOrNumber()) return false;
  return true;
}

// The first whole-word occurrence of the text at or after the position; a null cursor when none.
QTextCursor findFrom(QTextDocument* doc, const QString& text, int position) {
  for (;;) {
    QTextCursor found = doc->find(text, position, QTextDocument::FindCaseSensitively);
    if (found.isNull() || isWholeWord(doc, found)) return found;
    position = found.selectionStart() + 1;
  }
}

}  // namespace

const QStringList& TemplatePlaceholders() {
  static const QStringList texts{
      u"[תיק פנימי]"_s,      u"[תיק הוצלפ]"_s,      u"[שם לקוח]"_s,       u"[שם זוכה]"_s,
      u"[שם משפחה]"_s,       u"[שם פרטי]"_s,        u"[ת.ז. חייב]"_s,     u"[טלפון 3]"_s,
      u"[כתובת חייב]"_s,     u"[שם עוד]"_s,         u"[תק: יתרה להיום]"_s, u"[תאריך היום]"_s,
      u"[פנ: סכום קרנות]"_s, u"[פנ: סכום הוצאות]"_s, u"[פנ: סכום קרנות+הוצאות]"_s,
      u"[פנ: יתרה להיום]"_s,
  };
  return texts;
}

QString TemplatesFolder() {
  const QString main = ctx().paths.MainDirPath;
  return main.isEmpty() ? QString() : QDir(main).filePath(u"FORMS_RTF"_s);
}

QStringList TemplateFiles(const QString& folder) {
  if (folder.isEmpty()) return {};
  return QDir(folder).entryList({u"*.rtf"_s}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

FillValues GatherFillValues(const FillRequest& request) {
  FillValues v;
  auto set = [&v](Placeholder p, const QString& value) { v.values[int(p)] = value; };
  set(Placeholder::YetratTikPnemi, u"0.00"_s);
  set(Placeholder::PnSchomHozaot, u"0.00"_s);
  set(Placeholder::PnSumKranotHozaot, u"0.00"_s);

  const Database main = Database::open(mainDb());
  const Recordset tik = main.query(u"SELECT * FROM TIKIM WHERE TikNum = ? LIMIT 1"_s, {request.tikNum});
  if (tik.eof()) return v;
  v.fileFound = true;
  v.tikNum = tik.text(u"TikNum"_s);
  v.sogTik = tik.text(u"Sog_Tik"_s);
  set(Placeholder::TikPnemi, v.tikNum);
  const QString tikHozlp = tik.text(u"TikHozlp"_s);
  set(Placeholder::TikHozlp, tikHozlp);
  if (!tikHozlp.trimmed().isEmpty()) set(Placeholder::YetratTikTikshorit, hozlpBalance(tikHozlp));

  // The file's lawyer, or the office's when the file names none, as ADVOCATE holds his row.
  const QString aodNum = FileLawyerRow(main, tik.text(u"AodNum"_s));
  if (!aodNum.isEmpty()) {
    const Recordset adv = main.query(u"SELECT FNAME, LNAME FROM ADVOCATE WHERE NUM = ? LIMIT 1"_s, {aodNum});
    if (!adv.eof()) set(Placeholder::AdvName, joinNames(adv.text(u"FNAME"_s), adv.text(u"LNAME"_s)));
  }
  const QString lakohNum = tik.text(u"LAKOHNUM"_s);
  if (!lakohNum.trimmed().isEmpty()) {
    const Recordset lakoh = main.query(u"SELECT FNAME, LNAME FROM LAKOH WHERE NUM = ? LIMIT 1"_s, {lakohNum});
    if (!lakoh.eof()) set(Placeholder::LakohName, joinNames(lakoh.text(u"FNAME"_s), lakoh.text(u"LNAME"_s)));
  }
  const Recordset zoci = main.query(u"SELECT LNAME, FNAME FROM ZOCIM WHERE TIKNUM = ? AND NUMINTIK = ? LIMIT 1"_s,
                                    {request.tikNum, request.zociNum});
  if (!zoci.eof()) {
    v.creditorFound = true;
    set(Placeholder::ZociName, joinNames(zoci.text(u"LNAME"_s), zoci.text(u"FNAME"_s)));
  }

  const Recordset hiav = main.query(u"SELECT * FROM HIAVIM WHERE TIKNUM = ? AND NUMINTIK = ? LIMIT 1"_s,
                                    {request.tikNum, request.hiavNum});
  if (!hiav.eof()) {
    v.debtorFound = true;
    set(Placeholder::HaiavLname, hiav.text(u"LNAME"_s));
    set(Placeholder::HaiavFname, hiav.text(u"FNAME"_s));
    set(Placeholder::HaiavId, hiav.text(u"Id"_s));
    const QString tel3 = hiav.text(u"TEL3"_s);
    const std::optional<double> telValue = numericValue(tel3);
    set(Placeholder::HiavTel3, telValue && *telValue == 0 ? QString() : tel3);
    set(Placeholder::HaiavAddress, QStringList{hiav.text(u"STREET"_s), hiav.text(u"STNUM"_s),
                                               hiav.text(u"CITY"_s), PostalCodeShown(hiav.text(u"MIKUD"_s))}
                                       .join(u' '));
  }

  // The nominal principal and expenses as the file card reads them: the principal from the table
  // of the file's type, the expenses by their code's class (hz), whatever code records them (086,
  // a bank file's 313).
  const FileDebt debt = ReadFileDebt(mainDb(), request.tikNum, v.sogTik, false);
  const double kranot = debt.principal.All.Nominal;
  const double hozaot = debt.Hozaot.Nominal;
  set(Placeholder::YetratTikPnemi, formatNumber(kranot, u"#,##0.00"_s));
  set(Placeholder::PnSchomHozaot, formatNumber(hozaot, u"#,##0.00"_s));
  set(Placeholder::PnSumKranotHozaot, formatNumber(kranot + hozaot, u"#,##0.00"_s));
  return v;
}

int ReplacePlaceholders(QTextDocument* doc, const std::function<QString(Placeholder)>& valueOf) {
  const QStringList& texts = TemplatePlaceholders();
  int replaced = 0;
  int from = 0;
  // Each round replaces the earliest placeholder at or after `from` and goes on after its value.
  for (;;) {
    QTextCursor earliest;
    int which = -1;
    for (int i = 0; i < texts.size(); ++i) {
      const QTextCursor found = findFrom(doc, texts.at(i), from);
      if (found.isNull()) continue;
      if (which < 0 || found.selectionStart() < earliest.selectionStart()) {
        earliest = found;
        which = i;
      }
    }
    if (which < 0) return replaced;
    const int start = earliest.selectionStart();
    QTextCursor atFirst(doc);
    atFirst.setPosition(start + 1);  // the format of the placeholder's first character
    const QTextCharFormat format = atFirst.charFormat();
    const QString value = valueOf(Placeholder(which));
    earliest.insertText(value, format);
    from = start + int(value.size());
    ++replaced;
  }
}

void FillRtf(QTextDocument* doc, const QString& templatePath, const FillRequest& request) {
  loadRtfFile(templatePath, doc);
  const FillValues values = GatherFillValues(request);
  // A document is made only for a file the register holds: a mistyped number is named, not
  // printed with its file number and names blank.
  if (!values.fileFound) {
    doc->clear();
    throw MissingFile(err::General, u"תיק מספר %1 לא קיים ; המסמך לא הופק. יש לבחור תיק קיים."_s.arg(request.tikNum));
  }
  // A document addressed to a debtor is made only for a debtor the file has.
  if (!values.debtorFound) {
    const QString text = doc->toPlainText();
    for (Placeholder p : {Placeholder::HaiavLname, Placeholder::HaiavFname, Placeholder::HaiavId,
                          Placeholder::HiavTel3, Placeholder::HaiavAddress}) {
      if (!text.contains(PlaceholderText(p))) continue;
      doc->clear();
      throw MissingDebtor(err::General,
                          u"בתיק %1 אין חייב מספר %2, והמסמך פונה לחייב: המסמך לא הופק. יש לבחור "
                          u"חייב של התיק."_s.arg(request.tikNum, request.hiavNum));
    }
  }
  // A document addressed to the debtor by name is made only for a debtor who has one: none is
  // printed that begins "לכבוד" with no one after it.
  if (values.debtorFound && values.values[int(Placeholder::HaiavLname)].trimmed().isEmpty() &&
      values.values[int(Placeholder::HaiavFname)].trimmed().isEmpty()) {
    const QString text = doc->toPlainText();
    if (text.contains(PlaceholderText(Placeholder::HaiavLname)) ||
        text.contains(PlaceholderText(Placeholder::HaiavFname))) {
      doc->clear();
      throw NamelessDebtor(err::General,
                           u"לחייב מספר %2 בתיק %1 לא נרשם שם, והמסמך פונה לחייב בשמו: המסמך לא הופק. יש "
                           u"להשלים את שמו בחלון החייבים של התיק."_s.arg(request.tikNum, request.hiavNum));
    }
  }
  // A document that names the creditor is made only for a creditor the file has: a file whose
  // creditor of that number was deleted is not sent a letter with the creditor left blank.
  if (!values.creditorFound && doc->toPlainText().contains(PlaceholderText(Placeholder::ZociName))) {
    doc->clear();
    throw MissingCreditor(err::General,
                          u"בתיק %1 אין זוכה מספר %2, והמסמך נושא את שם הזוכה: המסמך לא הופק. יש לבחור "
                          u"זוכה של התיק."_s.arg(request.tikNum, request.zociNum));
  }
  // A document that names the client is made only for a file that has one.
  if (values.values[int(Placeholder::LakohName)].trimmed().isEmpty() &&
      doc->toPlainText().contains(PlaceholderText(Placeholder::LakohName))) {
    doc->clear();
    throw MissingClient(err::General,
                        u"לתיק %1 לא נרשם לקוח, והמסמך נושא את שם הלקוח: המסמך לא הופק. יש לבחור את הלקוח "
                        u"בשדה \"קוד לקוח\" של התיק."_s.arg(request.tikNum));
  }
  // A document that names the lawyer is made only for a file whose lawyer has a row with a name.
  if (values.values[int(Placeholder::AdvName)].trimmed().isEmpty() &&
      doc->toPlainText().contains(PlaceholderText(Placeholder::AdvName))) {
    doc->clear();
    throw MissingLawyer(err::General,
                        u"לעורך הדין של תיק %1 אין שם ברשימת עורכי הדין (או שאינו ברשימה), והמסמך נושא את שם "
                        u"עורך הדין: המסמך לא הופק. יש לתת לתיק עורך דין קיים, או להוסיף את עורך הדין של "
                        u"המשרד בחלון עורכי הדין."_s.arg(request.tikNum));
  }
  ReplacePlaceholders(doc, [&values](Placeholder p) -> QString {
    if (p == Placeholder::DateToday) return ctx().login.WorkDate.toString(u"dd/MM/yyyy"_s);
    // The balance in the money format the card and the request forms show it in.
    if (p == Placeholder::PnYetraLehayom)
      return formatNumber(numericValue(Get_YetraTik(values.tikNum, values.sogTik, true)).value_or(0.0),
                          u"#,##0.00"_s);
    return values.values[int(p)];
  });
}

QList<RevaluationWarning> TemplateDebtWarnings(const QString& templatePath, const QList<FillRequest>& docs) {
  QTextDocument doc;
  loadRtfFile(templatePath, &doc);
  const QString text = doc.toPlainText();
  const bool internal = text.contains(PlaceholderText(Placeholder::PnYetraLehayom));
  const bool hozlp = text.contains(PlaceholderText(Placeholder::YetratTikTikshorit));
  if (!internal && !hozlp) return {};
  RevaluationRun run;
  const Database main = Database::open(mainDb());
  QSet<QString> seen;
  for (const FillRequest& request : docs) {
    if (seen.contains(request.tikNum)) continue;
    seen.insert(request.tikNum);
    const Recordset tik =
        main.query(u"SELECT Sog_Tik, TikHozlp FROM TIKIM WHERE TikNum = ? LIMIT 1"_s, {request.tikNum});
    if (tik.eof()) continue;
    if (internal) Get_YetraTik(request.tikNum, tik.text(u"Sog_Tik"_s), true);
    if (hozlp && !tik.text(u"TikHozlp"_s).trimmed().isEmpty()) hozlpBalance(tik.text(u"TikHozlp"_s));
  }
  return run.warnings();
}

QString AddHetraaToTik(const QString& tikNum, const QString& hiavNum) {
  const Database main = Database::open(mainDb());
  const std::optional<TikRecord> file = ReadTik(mainDb(), tikNum);
  if (!file) return u"התיק לא נמצא"_s;
  if (main.scalar(u"SELECT 1 FROM HIAVIM WHERE TIKNUM = ? AND NUMINTIK = ? LIMIT 1"_s, {tikNum, hiavNum}).isNull())
    return u"אין בתיק חייב מספר %1"_s.arg(hiavNum);
  if (!FindActionCodeInfo(mainDb(), ActionListType(file->Sog_Tik), u"013"_s))
    return u"בטבלת קודי הפעולות של סוג התיק (%1) אין קוד 013"_s.arg(ActionListType(file->Sog_Tik));
  ActionEntry entry;
  entry.code = u"013"_s;
  entry.hiavNum = hiavNum;
  entry.date = ctx().login.WorkDate;
  AddAction(mainDb(), tikNum, entry);
  return {};
}

QList<RangeStep> RangeDocuments(int from, int to, bool allDebtors, const QString& hiavNum,
                                const QString& zociNum) {
  QList<RangeStep> steps;
  if (to < from) return steps;
  const auto six = [](qint64 n) { return formatNumber(double(n), u"000000"_s); };
  // The numbers from `next` to `before` - 1 that the register lacks, as one step.
  const auto missing = [&](qint64 next, qint64 before) {
    if (next >= before) return;
    const QString last = six(before - 1);
    steps.append(RangeStep{{last, hiavNum, zociNum},
                  next == before - 1
                      ? u"תיק %1: מספר התיק אינו קיים במרשם התיקים - המסמך לא הודפס."_s.arg(last)
                      : u"תיקים %1 עד %2: מספרי התיקים אינם קיימים במרשם התיקים - לא הודפסו מסמכים."_s.arg(six(next),
                                                                                                          last)});
  };
  const Database main = Database::open(mainDb());
  const Recordset files = main.query(
      u"SELECT TikNum FROM TIKIM WHERE CAST(TikNum AS INTEGER) BETWEEN ? AND ? ORDER BY CAST(TikNum AS INTEGER)"_s,
      {from, to});
  qint64 next = from;  // the first number not yet walked
  for (const QVariantList& row : files.rows()) {
    const QString tikNum = row.value(0).toString();
    const qint64 number = qint64(leadingValue(tikNum));
    missing(next, number);
    next = std::max(next, number + 1);
    if (!allDebtors) {
      steps.append(RangeStep{{tikNum, hiavNum, zociNum}, {}});
      continue;
    }
    const Recordset debtors =
        main.query(u"SELECT NUMINTIK FROM HIAVIM WHERE TIKNUM = ? ORDER BY NUMINTIK ASC"_s, {tikNum});
    if (debtors.eof())
      steps.append(RangeStep{{tikNum, hiavNum, zociNum},
                    u"תיק %1: אין בתיק חייבים, והמסמך מופק לכל חייבי התיק - המסמך לא הודפס."_s.arg(tikNum)});
    for (const QVariantList& debtor : debtors.rows())
      steps.append(RangeStep{{tikNum, debtor.value(0).toString(), zociNum}, {}});
  }
  missing(next, qint64(to) + 1);
  return steps;
}

namespace {
QStringList partyItems(const QString& table, const QString& tikNum) {
  QStringList items;
  const Recordset rs =
      OpenQuery(mainDb(), u"SELECT NUMINTIK, LNAME, FNAME FROM %1 WHERE TIKNUM = ? ORDER BY NUMINTIK ASC"_s.arg(table),
                {tikNum});
  for (const QVariantList& row : rs.rows())
    items << row.value(0).toString() + u'-' + row.value(1).toString() + u' ' + row.value(2).toString();
  return items;
}
}  // namespace

QStringList FileCreditorItems(const QString& tikNum) { return partyItems(u"ZOCIM"_s, tikNum); }
QStringList FileDebtorItems(const QString& tikNum) { return partyItems(u"HIAVIM"_s, tikNum); }

}  // namespace gvia
