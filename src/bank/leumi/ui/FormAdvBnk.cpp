/*
 * Edits the six sender details that the bank's file carries about the office. The constructor
 * fills the boxes from the main database, and CmdOk_Click gathers them in the same order and saves
 * them together. Captions, lengths, boxes and stored values are tied by index alone, so their
 * order must agree throughout. An event filter on the boxes switches the keyboard layout and moves
 * between fields.
 */
#include "bank/leumi/ui/FormAdvBnk.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "bank/leumi/StatusFile.h"
#include "core/context/AppContext.h"
#include "core/input/KeyboardLayout.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReportError.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {
const QString kCaptions[6] = {u"מס' ספק :"_s, u"שם עו\"ד :"_s, u"שם תוכנה :"_s,
                              u"טלפון :"_s,   u"פקס :"_s,      u"גירסת תוכנה :"_s};
// The columns' own sizes: a longer value could not be stored.
constexpr int kMaxLength[6] = {10, 20, 20, 20, 20, 2};
// Boxes 1 and 2, the lawyer's name and the software name, are typed in Hebrew; the other four get
// the English layout.
bool hebrewBox(int i) { return i == 1 || i == 2; }
}  // namespace

FormAdvBnk::FormAdvBnk(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormAdvBnk"_s);
  setWindowTitle(u"קליטת/שינוי עו\"ד עבור הבנק"_s);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  for (int i = 0; i < 6; ++i) {
    TextAdvBnk[i] = new QLineEdit(this);
    TextAdvBnk[i]->setObjectName(u"TextAdvBnk(%1)"_s.arg(i));
    TextAdvBnk[i]->setAlignment(Qt::AlignRight);
    TextAdvBnk[i]->setMaxLength(kMaxLength[i]);
    TextAdvBnk[i]->installEventFilter(this);
    form->addRow(kCaptions[i], TextAdvBnk[i]);
  }
  layout->addLayout(form);
  auto* buttons = new QHBoxLayout;
  CmdOk = new QPushButton(u"אישור"_s, this);
  CmdOk->setObjectName(u"CmdOk"_s);
  CmdCancel = new QPushButton(u"ביטול"_s, this);
  CmdCancel->setObjectName(u"CmdCancel"_s);
  for (QPushButton* b : {CmdOk, CmdCancel}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);
  // Each box is tied to the one after it, so the loop ends at 4, which links box 4 to box 5.
  for (int i = 0; i < 5; ++i) setTabOrder(TextAdvBnk[i], TextAdvBnk[i + 1]);
  setTabOrder(TextAdvBnk[5], CmdOk);
  setTabOrder(CmdOk, CmdCancel);
  connect(CmdOk, &QPushButton::clicked, this, &FormAdvBnk::CmdOk_Click);
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);

  PlaceAtTopCentre(this);
  QStringList values;
  runReported([&] { values = ReadSenderDetails(ctx().paths.MainMdbPath); });
  // After a failed read the list is empty and the boxes stay blank; the size check also covers a
  // short list.
  for (int i = 0; i < 6 && i < values.size(); ++i) TextAdvBnk[i]->setText(values.at(i));
}

void FormAdvBnk::CmdOk_Click() {
  QStringList values;
  for (QLineEdit* box : TextAdvBnk) values << box->text();
  try {
    SaveSenderDetails(ctx().paths.MainMdbPath, values);
  } catch (const GviaError& e) {
    if (e.number() == err::General)
      MsgBox(e.description(), msg::OkOnly | msg::Exclamation | msg::Rtl);
    else
      ReportError(e);
    // The window stays open after a refused save, so what was typed can be corrected and saved
    // again.
    return;
  }
  MsgBox(u"פרטי העו'ד נקלטו בהצלחה !!"_s);
  close();
}

bool FormAdvBnk::eventFilter(QObject* watched, QEvent* event) {
  for (int i = 0; i < 6; ++i) {
    if (watched != TextAdvBnk[i]) continue;
    // The layout is switched on entering a box, and the event still goes on to the box so that it
    // takes the focus normally.
    if (event->type() == QEvent::FocusIn)
      LoadKeyboardLayout(hebrewBox(i) ? u"0000040d"_s : u"00000409"_s);
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      const int code = keyCodeOf(key->key(), key->modifiers());
      // These three codes go to NextFieldByKey and are then swallowed, so the box does not act on
      // them as well.
      if (code == 13 || code == 38 || code == 40) {
        NextFieldByKey(code);
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace gvia
