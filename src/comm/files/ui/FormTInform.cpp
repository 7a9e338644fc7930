/*
 * Shows file counts by status and the two fund balances of one execution office, and can print the
 * window's own picture. The counts are read once, in the constructor, which also preselects the
 * default office when the list has it. Each later choice in the list runs GetKopaYetra, which
 * empties and refills the balance labels. PrintImage draws the live widgets, so the page carries
 * the figures shown at that moment.
 */
#include "comm/files/ui/FormTInform.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "comm/files/KontInform.h"
#include "core/errors/GviaError.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReportError.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

QLabel* named(QWidget* parent, const QString& name, const QString& text = {}) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

}  // namespace

FormTInform::FormTInform(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(u"FormTInform"_s);
  setWindowTitle(u"נתונים כללים על תיקי ההוצל\"פ"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);

  auto* counts = new QGridLayout;
  // Adds a caption and its value to one grid row and returns the value label for the member. The
  // value starts as 0, and that is what stays on screen if the counting below fails.
  const auto count = [&](int row, const QString& caption, const QString& name) {
    counts->addWidget(new QLabel(caption, this), row, 0);
    QLabel* value = named(this, name, u"0"_s);
    counts->addWidget(value, row, 1);
    return value;
  };
  LabelTikim = count(0, u"מס' תיקים כללי :"_s, u"LabelTikim"_s);
  LabelTikPael = count(1, u"מס' תיקים פעילים :"_s, u"LabelTikPael"_s);
  LabelTikSagor = count(2, u"מס' תיקים סגורים :"_s, u"LabelTikSagor"_s);
  LabelTikGanoz = count(3, u"מס' תיקים שנגנזו :"_s, u"LabelTikGanoz"_s);
  LabelTikLeft = count(4, u"מס' תיקים שנשאר :"_s, u"LabelTikLeft"_s);
  // The empty third column takes the spare width, which keeps the captions and their values close
  // together.
  counts->setColumnStretch(2, 1);
  layout->addLayout(counts);

  auto* choose = new QHBoxLayout;
  Label5 = named(this, u"Label5"_s, u"בחר/י את הלשכה לבדיקת היתרה בקופה :"_s);
  ComboLishka = new QComboBox(this);
  ComboLishka->setObjectName(u"ComboLishka"_s);
  ComboLishka->addItems(LishkaEntries());
  // Qt selects the first entry when items are added to an empty list. Clearing that keeps the
  // window from naming an office whose balances have not been read.
  ComboLishka->setCurrentIndex(-1);
  choose->addWidget(Label5);
  choose->addWidget(ComboLishka);
  choose->addStretch();
  layout->addLayout(choose);
  auto* chosen = new QHBoxLayout;
  chosen->addWidget(new QLabel(u"יתרת הקופות בלשכת :"_s, this));
  LabelLishka = named(this, u"LabelLishka"_s);
  chosen->addWidget(LabelLishka, 1);
  layout->addLayout(chosen);

  // Builds one fund's frame and returns its labels through the array, in the order balance, date,
  // amount, file number. The amount's object name is passed whole because the two funds spell its
  // ending differently (_Scom and _Schom); the other names are built from the prefix, such as
  // LabelHfkda_Dt.
  const auto fund = [&](const QString& caption, const QString& prefix, const QString& schomName, QLabel** labels) {
    auto* frame = new QGroupBox(caption, this);
    auto* grid = new QGridLayout(frame);
    labels[0] = named(frame, prefix + u"_Yetra"_s);
    labels[0]->setWordWrap(true);
    grid->addWidget(labels[0], 0, 0, 1, 2);
    const QString captions[] = {u"יתרה נכונה ל- :"_s, u"הסכום בתנועה:"_s, u"תנועה אחרונה היתה בתיק מס':"_s};
    const QString names[] = {prefix + u"_Dt"_s, schomName, prefix + u"_Tik"_s};
    for (int i = 0; i < 3; ++i) {
      grid->addWidget(new QLabel(captions[i], frame), i + 1, 0);
      labels[i + 1] = named(frame, names[i]);
      grid->addWidget(labels[i + 1], i + 1, 1);
    }
    layout->addWidget(frame);
  };
  QLabel* hafkada[4];
  QLabel* masar[4];
  fund(u"יתרת קופת ההפקדות"_s, u"LabelHfkda"_s, u"LabelHfkda_Scom"_s, hafkada);
  fund(u"יתרת קופת המאסרים"_s, u"LabelMasar"_s, u"LabelMasar_Schom"_s, masar);
  LabelHfkda_Yetra = hafkada[0], LabelHfkda_Dt = hafkada[1], LabelHfkda_Scom = hafkada[2], LabelHfkda_Tik = hafkada[3];
  LabelMasar_Yetra = masar[0], LabelMasar_Dt = masar[1], LabelMasar_Schom = masar[2], LabelMasar_Tik = masar[3];

  auto* buttons = new QHBoxLayout;
  CmdPrint = new QPushButton(u"הדפס"_s, this);
  CmdPrint->setObjectName(u"CmdPrint"_s);
  CmdClose = new QPushButton(u"סגור"_s, this);
  CmdClose->setObjectName(u"CmdClose"_s);
  buttons->addWidget(CmdPrint);
  buttons->addWidget(CmdClose);
  buttons->addStretch();
  layout->addLayout(buttons);
  connect(CmdClose, &QPushButton::clicked, this, &QWidget::close);
  connect(CmdPrint, &QPushButton::clicked, this, &FormTInform::CmdPrint_Click);
  // The first two characters of an entry are the office code that the lookup takes, so the entries
  // must keep beginning with it.
  connect(ComboLishka, &QComboBox::activated, this,
          [this](int index) { GetKopaYetra(ComboLishka->itemText(index).left(2)); });

  runReported([this] {
    const KontTikCounts c = CountKontTikim();
    LabelTikim->setNum(c.all);
    LabelTikSagor->setNum(c.closed);
    LabelTikPael->setNum(c.open);
    LabelTikGanoz->setNum(c.archived);
    LabelTikLeft->setNum(c.left);
    const QString lishka = DefaultLishka();
    // Leaves only the lambda; the window is still sized and placed below.
    if (lishka.isEmpty()) return;
    for (int i = 0; i < ComboLishka->count(); ++i)
      if (ComboLishka->itemText(i).left(2) == lishka) {
        // The entry must be selected before the balances are read, because GetKopaYetra builds its
        // heading from the list's current text.
        ComboLishka->setCurrentIndex(i);
        GetKopaYetra(lishka);
        break;
      }
  });
  resize(520, sizeHint().height());
  PlaceAtTopCentre(this);
}

void FormTInform::GetKopaYetra(const QString& lishka) {
  // Emptied first, so that a failed read or a fund without data does not leave another office's
  // figures on screen.
  for (QLabel* l : {LabelHfkda_Yetra, LabelHfkda_Dt, LabelHfkda_Scom, LabelHfkda_Tik, LabelMasar_Yetra, LabelMasar_Dt,
                    LabelMasar_Schom, LabelMasar_Tik})
    l->clear();
  KopaBalances b;
  // The gvia:: prefix is required: without it the name would find this member function instead of
  // the free function that reads the balances.
  if (!runReported([&] { b = gvia::GetKopaYetra(lishka); })) return;
  const auto show = [](const KopaYetra& k, QLabel* yetra, QLabel* date, QLabel* schom, QLabel* tik) {
    if (!k.found) return;
    yetra->setText(k.yetra);
    date->setText(k.date);
    schom->setText(k.schom);
    tik->setText(k.tik);
  };
  show(b.hafkada, LabelHfkda_Yetra, LabelHfkda_Dt, LabelHfkda_Scom, LabelHfkda_Tik);
  show(b.masar, LabelMasar_Yetra, LabelMasar_Dt, LabelMasar_Schom, LabelMasar_Tik);
  QString text = ComboLishka->currentText();
  // The note that there are no movements is added only when both funds lack data; if just one
  // does, its frame simply stays blank.
  if (!b.hafkada.found && !b.masar.found) text += u" : אין תנועות בקופה בלשכה זו!"_s;
  LabelLishka->setText(text);
}

void FormTInform::PrintImage(QPagedPaintDevice& device) {
  const QList<QWidget*> hidden{CmdPrint, CmdClose, Label5, ComboLishka};
  for (QWidget* w : hidden) w->setVisible(false);
  QPainter painter;
  const bool ok = painter.begin(&device);
  if (ok) {
    const QRect page = painter.viewport();
    // Shrinks the window to fit the page but never enlarges it. The smaller ratio is used for both
    // directions, which keeps the proportions: a 520 by 400 window on a 260 by 400 page gives 0.5
    // and 1.0, so 0.5 is used.
    const double scale = std::min(1.0, std::min(double(page.width()) / width(), double(page.height()) / height()));
    painter.scale(scale, scale);
    // DrawChildren alone draws the child widgets without the window's own background.
    render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.end();
  }
  // The controls come back before the error is thrown, so a printer that cannot be opened does not
  // leave the window without its buttons.
  for (QWidget* w : hidden) w->setVisible(true);
  if (!ok) throw GviaError(err::General, u"לא ניתן להדפיס: המדפסת אינה זמינה."_s);
}

void FormTInform::CmdPrint_Click() {
  runReported([this] {
    // Uses the default printer without a dialog. The error PrintImage throws when painting cannot
    // begin is left to runReported.
    QPrinter printer;
    PrintImage(printer);
  });
}

}  // namespace gvia
