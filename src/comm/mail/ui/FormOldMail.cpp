/*
 * Builds a window that turns the user's choices into one query on AV and hands the resulting
 * events to FormAiroa. The radio buttons decide which inputs are enabled, and CmdOk_Click reads
 * only the inputs of the chosen criterion, plus the event code range, which applies to all three.
 * The events go through CopyEventsToLocal into the local database and are read back from there in
 * the same order. All database work runs inside runReported, and when the copying or reading back
 * fails no report is opened.
 */
#include "comm/mail/ui/FormOldMail.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "comm/mail/MailEvents.h"
#include "comm/mail/ui/FormAiroa.h"
#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"

namespace gvia {

using namespace Qt::StringLiterals;

FormOldMail::FormOldMail(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormOldMail"_s);
  setWindowTitle(u"דו\"ח ארועים ישן לקבצי הדואר שנקלטו"_s);
  setLayoutDirection(Qt::RightToLeft);

  auto* frame = new QGroupBox(u"בחר אופן הצגת הדואר הישן"_s, this);
  auto* grid = new QGridLayout(frame);
  // The index is the criterion's number everywhere in this class: 0 intake date, 1 office and
  // files, 2 typing date. On screen 2 stands above 1, so the order here must not be changed to
  // match the layout.
  const QString options[3] = {u"לפי טווח תאריך קליטת הדואר  "_s, u"לפי מספר לשכה וטווח קבצים"_s,
                              u"לפי טווח תאריך הקלדת הדואר  "_s};
  for (int i = 0; i < 3; ++i) {
    OptionMail[i] = new QRadioButton(options[i], frame);
    OptionMail[i]->setObjectName(u"OptionMail"_s + QString::number(i));
    // A change of choice fires toggled twice, once for the button going off and once for the one
    // going on; only the latter may set the inputs.
    connect(OptionMail[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) chooseCriterion(i);
    });
  }
  const QString boxCaptions[3] = {u"מס' לישכה :"_s, u"מ- קובץ:"_s, u"עד- קובץ :"_s};
  const QString boxTexts[3] = {u"00"_s, u"000"_s, u"999"_s};
  for (int i = 0; i < 3; ++i) {
    MaskEdBoxOld[i] = new QLineEdit(boxTexts[i], frame);
    MaskEdBoxOld[i]->setObjectName(u"MaskEdBoxOld"_s + QString::number(i));
    // The mask lets digits only through but does not force a full box: text() drops the blanks, so
    // CmdOk_Click may still get fewer digits and has to check or pad them.
    MaskEdBoxOld[i]->setInputMask(i == 0 ? u"99"_s : u"999"_s);
    MaskEdBoxOld[i]->setLayoutDirection(Qt::LeftToRight);
  }
  const QString dateCaptions[2] = {u"מתאריך :"_s, u"עד תאריך :"_s};
  for (int i = 0; i < 2; ++i) {
    // Both ends start at the login's work date, so an untouched range covers that single day.
    MyMaskEdBox[i] = new QDateEdit(ctx().login.WorkDate, frame);
    MyMaskEdBox[i]->setObjectName(u"MyMaskEdBox"_s + QString::number(i));
    MyMaskEdBox[i]->setDisplayFormat(u"dd/MM/yyyy"_s);
    MyMaskEdBox[i]->setCalendarPopup(true);
    ComboAiroa[i] = new QComboBox(frame);
    ComboAiroa[i]->setObjectName(u"ComboAiroa"_s + QString::number(i));
  }
  CheckLishka = new QCheckBox(u"עבור לשכות נבחרות בלבד :"_s, frame);
  CheckLishka->setObjectName(u"CheckLishka"_s);
  ListLishka = new QListWidget(frame);
  ListLishka->setObjectName(u"ListLishka"_s);
  ListLishka->setSelectionMode(QAbstractItemView::MultiSelection);
  ListLishka->setEnabled(false);
  connect(CheckLishka, &QCheckBox::toggled, ListLishka, &QWidget::setEnabled);

  grid->addWidget(OptionMail[0], 0, 0, 1, 4);
  grid->addWidget(new QLabel(dateCaptions[0], frame), 1, 0);
  grid->addWidget(MyMaskEdBox[0], 1, 1);
  grid->addWidget(new QLabel(dateCaptions[1], frame), 1, 2);
  grid->addWidget(MyMaskEdBox[1], 1, 3);
  grid->addWidget(OptionMail[2], 2, 0, 1, 4);
  grid->addWidget(OptionMail[1], 3, 0, 1, 4);
  grid->addWidget(new QLabel(boxCaptions[0], frame), 4, 0);
  grid->addWidget(MaskEdBoxOld[0], 4, 1);
  grid->addWidget(new QLabel(boxCaptions[1], frame), 5, 0);
  grid->addWidget(MaskEdBoxOld[1], 5, 1);
  grid->addWidget(new QLabel(boxCaptions[2], frame), 5, 2);
  grid->addWidget(MaskEdBoxOld[2], 5, 3);
  grid->addWidget(new QLabel(u"מקוד ארוע :"_s, frame), 6, 0);
  grid->addWidget(ComboAiroa[0], 6, 1);
  grid->addWidget(new QLabel(u"עד קוד :"_s, frame), 6, 2);
  grid->addWidget(ComboAiroa[1], 6, 3);
  grid->addWidget(CheckLishka, 7, 0, 1, 4);
  grid->addWidget(ListLishka, 8, 0, 1, 4);

  CmdOk = new QPushButton(u"הצג"_s, this);
  CmdOk->setObjectName(u"CmdOk"_s);
  CmdCancel = new QPushButton(u"סיום"_s, this);
  CmdCancel->setObjectName(u"CmdCancel"_s);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(u"ProgressBar1"_s);
  ProgressBar1->setVisible(false);
  connect(CmdOk, &QPushButton::clicked, this, &FormOldMail::CmdOk_Click);
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(CmdOk);
  buttons->addWidget(CmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  layout->addWidget(ProgressBar1);
  layout->addLayout(buttons);

  runReported([this] {
    const Recordset offices =
        Database::open(ctx().paths.MainMdbPath).query(u"SELECT CODE FROM SOGBITHZLP ORDER BY rowid"_s);
    for (const QVariantList& row : offices.rows())
      ListLishka->addItem(row.value(0).toString());
  });
  runReported([this] {
    const Recordset codes = Database::open(ctx().paths.KontMdbPath).query(u"SELECT CODE, NAME FROM AIROA ORDER BY CODE"_s);
    // With no codes both combos stay empty, and CmdOk_Click then leaves the code condition out of
    // the query.
    if (codes.recordCount() == 0) return;
    QStringList items;
    // The codes come sorted, so only the first row is checked for 0000. The added item makes
    // events with that code selectable even when AIROA does not list it.
    if (codes.rows().first().value(0).toString() != u"0000"_s)
      items << u"0000 - התקבלה הודעה בתיק, יש לבדוק סעיף הודעות"_s;
    for (const QVariantList& row : codes.rows()) {
      // Each item with a code must begin with it, because CmdOk_Click cuts the first four
      // characters back out: "0000 - ..." gives "0000". A missing name leaves the code alone.
      if (row.value(0).isNull())
        items << QString();
      else
        items << (row.value(1).isNull() ? row.value(0).toString() : row.value(0).toString() + u" - "_s + row.value(1).toString());
    }
    for (QComboBox* combo : ComboAiroa) combo->addItems(items);
    // From the first item to the last, so that the untouched range spans the whole list.
    ComboAiroa[0]->setCurrentIndex(0);
    ComboAiroa[1]->setCurrentIndex(ComboAiroa[1]->count() - 1);
  });
  // This must stay after the widgets are built: checking the button calls chooseCriterion at once,
  // which uses the boxes, the dates and the office list.
  OptionMail[0]->setChecked(true);
}

void FormOldMail::chooseCriterion(int index) {
  // The typing-date criterion works like the intake-date one: both take the date range.
  const bool byFiles = index == 1;
  for (QLineEdit* box : MaskEdBoxOld) box->setEnabled(byFiles);
  for (QDateEdit* date : MyMaskEdBox) date->setEnabled(!byFiles);
  CheckLishka->setEnabled(!byFiles);
  // The office list needs both a date criterion and the ticked box. Disabling CheckLishka does not
  // emit toggled, so the connection made in the constructor would not update the list here.
  ListLishka->setEnabled(!byFiles && CheckLishka->isChecked());
}

void FormOldMail::CmdOk_Click() {
  // Every event seen: marked seen, or checked by the office in the report it was shown in.
  QString sql = u"SELECT AV.*, AV.rowid AS AV_ROW FROM AV WHERE SIMON IS NOT NULL"_s;
  // Values are appended in the order their question marks enter the SQL text; a new condition must
  // add both at the same point.
  QVariantList params;
  QString title;
  if (OptionMail[1]->isChecked()) {
    const QString office = MaskEdBoxOld[0]->text().trimmed();
    // File numbers are compared as text, here and in the query, so both ends are padded to three
    // digits: "7" becomes "007", which sorts before "010". An empty box becomes "000".
    const QString from = MaskEdBoxOld[1]->text().trimmed().rightJustified(3, u'0');
    const QString to = MaskEdBoxOld[2]->text().trimmed().rightJustified(3, u'0');
    // The office is not padded, so a single digit is refused along with a reversed file range.
    if (office.size() != 2 || from > to) {
      MsgBox(u"יש להקליד מספר לשכה וטווח קבצים תקין"_s, msg::Exclamation);
      return;
    }
    sql += u" AND LISHKA = ? AND MIS BETWEEN ? AND ?"_s;
    params << office << from << to;
    title = u"קבצי דואר מלשכה : "_s + office + u"  מ-קובץ: "_s + from + u"  עד-קובץ: "_s + to;
  } else {
    const bool byIntake = OptionMail[0]->isChecked();
    const QDate from = MyMaskEdBox[0]->date(), to = MyMaskEdBox[1]->date();
    if (from > to) {
      MsgBox(u"תאריך ההתחלה מאוחר מתאריך הסיום"_s, msg::Exclamation);
      return;
    }
    // Only the column differs between the two date criteria; the range and the office filter below
    // are shared.
    sql += byIntake ? u" AND DATEOPEN BETWEEN ? AND ?"_s : u" AND TARAIROA BETWEEN ? AND ?"_s;
    params << from << to;
    title = (byIntake ? u"קבצי דואר לפי תאריך קליטה: "_s : u"קבצי דואר לפי תאריך הקלדה: "_s) + u"  מ-תאריך: "_s +
            from.toString(u"dd/MM/yyyy"_s) + u"  עד-תאריך: "_s + to.toString(u"dd/MM/yyyy"_s);
    if (CheckLishka->isChecked()) {
      // Office 00 is always part of the selection, so ticking the box without picking an office
      // leaves only its events. The list is built twice: offices, with quotes, is for the title,
      // while marks and params feed the query. Picking 01 and 05 gives LISHKA IN (?,?,?) with 00,
      // 01 and 05.
      QStringList offices{u"'00'"_s};
      QStringList marks{u"?"_s};
      params << u"00"_s;
      for (int i = 0; i < ListLishka->count(); ++i)
        if (ListLishka->item(i)->isSelected()) {
          offices << u'\'' + ListLishka->item(i)->text() + u'\'';
          marks << u"?"_s;
          params << ListLishka->item(i)->text();
        }
      sql += u" AND LISHKA IN ("_s + marks.join(u',') + u')';
      title += u" ללשכות: "_s + offices.join(u',');
    }
  }
  if (ComboAiroa[0]->count() > 0 && ComboAiroa[1]->count() > 0) {
    sql += u" AND (CODE BETWEEN ? AND ?)"_s;
    // Only the four-character code is compared, not the name shown after it.
    params << ComboAiroa[0]->currentText().left(4) << ComboAiroa[1]->currentText().left(4);
  }
  sql += u" ORDER BY TARAIROA,LISHKA,MIS,LINE"_s;

  Recordset rows;
  ProgressBar1->setVisible(true);
  const bool ok = runReported([&] {
    CopyEventsToLocal(sql, params, [this](int i, int n) {
      // The maximum is set before the value because QProgressBar ignores a value outside its
      // current range.
      ProgressBar1->setMaximum(n);
      ProgressBar1->setValue(i);
    });
    rows = Database::open(ctx().paths.LocalMdbPath).query(u"SELECT * FROM AV ORDER BY TARAIROA,LISHKA,MIS,LINE"_s);
  });
  // Hidden before the result is tested, so the bar also disappears after a failure.
  ProgressBar1->setVisible(false);
  if (!ok) return;
  FormAiroa* report = formInstance<FormAiroa>();
  report->setEvents(rows, title);
  report->PvsForm = this;
  report->AiroaSql = sql;
  report->show();
  report->raise();
}

}  // namespace gvia
