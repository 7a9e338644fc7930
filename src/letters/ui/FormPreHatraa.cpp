/*
 * Holds the two windows where the user picks the options of a warning letter, and the steps that
 * turn a file and a debtor into a filled letter. Set_Hatraa reads the file's lines, works out the
 * options, fills the matching letter inside a revaluation run and closes its own window only once
 * a letter is up. When something fails the message is shown and the options window stays open with
 * its choices. PrepareLetter takes the same path for a caller that handles many files, but hands
 * back a refusal text and leaves the letter unshown.
 */
#include "letters/ui/FormPreHatraa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/results/SettingsLoaders.h"
#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/input/NumberText.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/ReportError.h"
#include "letters/ui/FormHatraaKatzov.h"
#include "letters/ui/FormHatraaPskdin.h"
#include "letters/ui/FormHatraaShtar.h"
#include "revaluation/ui/RevaluationNotices.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// Fills a letter inside one revaluation run and shows it; the run's warnings are told once.
// Fills the letter window without showing it. A failure shows its message, closes the
// window and gives no letter; the revaluation warnings of the fill are handed back.
template <class Letter, class... Args>
Letter* fillLetter(QList<RevaluationWarning>& warnings, const Args&... args) {
  // Obtained outside the reported block so that the failure path below has a window to close.
  Letter* letter = formInstance<Letter>();
  bool filled = false;
  runReported([&] {
    // The run has to surround Fill, and its warnings must be copied out before the block ends and
    // destroys it.
    RevaluationRun run;
    letter->Fill(args...);
    warnings = run.warnings();
    // Set last, so an exception in the fill or in taking the warnings leaves it false.
    filled = true;
  });
  if (!filled) {
    // The page may be half written at this point, so the window is not left open.
    letter->close();
    return nullptr;
  }
  return letter;
}

// A failure shows its message and no letter.
template <class Letter, class... Args>
Letter* showLetter(const Args&... args) {
  QList<RevaluationWarning> warnings;
  Letter* letter = fillLetter<Letter>(warnings, args...);
  if (!letter) return nullptr;
  // What the sums lack is told before the letter stands in front: told after, its answer would
  // bring the window that asked back over the letter.
  ShowRevaluationWarnings(warnings);
  letter->show();
  // show() alone does not bring forward a letter window that is already open behind others.
  letter->raise();
  letter->activateWindow();
  return letter;
}

// The array reference accepts exactly two buttons. They exclude each other because they share a
// parent, and registered mail is the default in both windows.
QRadioButton* mailOptions(QWidget* parent, QRadioButton* (&options)[2], QLayout* into) {
  options[0] = new QRadioButton(u"רגיל"_s, parent);
  options[0]->setObjectName(u"OptionMishloh(0)"_s);
  options[1] = new QRadioButton(u"רשום"_s, parent);
  options[1]->setObjectName(u"OptionMishloh(1)"_s);
  options[1]->setChecked(true);
  into->addWidget(options[0]);
  into->addWidget(options[1]);
  return options[1];
}

}  // namespace

FormPreHatraa::FormPreHatraa(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormPreHatraa"_s);
  setWindowTitle(u"מאפיני התראה"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);

  auto* fee = new QGroupBox(u"שכ\"ט עו\"ד   ( ללא מע\"מ) :"_s, this);
  auto* grid = new QGridLayout(fee);
  CheckAhoz = new QCheckBox(u"אחוז מהקרן :"_s, fee);
  CheckAhoz->setObjectName(u"CheckAhoz"_s);
  MaskEdBoxAhoz = new MaskEdBox(fee);
  MaskEdBoxAhoz->setObjectName(u"MaskEdBoxAhoz"_s);
  MaskEdBoxAhoz->setMask(u"###.##"_s);
  MaskEdBoxAhoz->setFormat(u"000.00"_s);
  MaskEdBoxAhoz->setAmountDecimalKey(true);
  // Matches the unticked box at the start; the toggled handler runs only on a change, so it would
  // not set this first state.
  MaskEdBoxAhoz->setEnabled(false);
  auto* label2 = new QLabel(u"סכום מינמום  :"_s, fee);
  label2->setObjectName(u"Label2"_s);
  MaskEdBoxScom = new MaskEdBox(fee);
  MaskEdBoxScom->setObjectName(u"MaskEdBoxScom"_s);
  MaskEdBoxScom->setMask(u"#########.##"_s);
  MaskEdBoxScom->setFormat(u"000000000.00"_s);
  MaskEdBoxScom->setAmountDecimalKey(true);
  grid->addWidget(CheckAhoz, 0, 0);
  grid->addWidget(MaskEdBoxAhoz, 0, 1);
  grid->addWidget(new QLabel(u"%"_s, fee), 0, 2);
  grid->addWidget(label2, 1, 0);
  grid->addWidget(MaskEdBoxScom, 1, 1);
  grid->addWidget(new QLabel(u"₪"_s, fee), 1, 2);
  layout->addWidget(fee);

  auto* mail = new QHBoxLayout;
  auto* label1 = new QLabel(u"אופן משלוח :"_s, this);
  label1->setObjectName(u"Label1"_s);
  mail->addWidget(label1);
  mailOptions(this, OptionMishloh, mail);
  mail->addStretch(1);
  layout->addLayout(mail);

  auto* buttons = new QHBoxLayout;
  CmdNext = new QPushButton(u"הבא >>"_s, this);
  CmdNext->setObjectName(u"CmdNext"_s);
  CmdPrev = new QPushButton(u"<< הקודם"_s, this);
  CmdPrev->setObjectName(u"CmdPrev"_s);
  buttons->addWidget(CmdPrev);
  buttons->addStretch(1);
  buttons->addWidget(CmdNext);
  layout->addLayout(buttons);

  FieldNavigation::Install(this);
  connect(CheckAhoz, &QCheckBox::toggled, this, [this](bool on) {
    MaskEdBoxAhoz->setEnabled(on);
    if (on) {
      // Comes after enabling, since a disabled field cannot take the focus.
      MaskEdBoxAhoz->setFocus();
      MaskEdBoxAhoz->selectAll();
    }
  });
  connect(CmdPrev, &QPushButton::clicked, this, &QWidget::close);
  connect(CmdNext, &QPushButton::clicked, this, [this] { Set_Hatraa(); });

  // The office's default percent and fee.
  runReported([&] {
    const Recordset k = OpenQuery(ctx().paths.MainMdbPath, u"SELECT AHOZHATRA, HOZAHATRA FROM KVOIEM LIMIT 1"_s);
    // An empty table counts as zero percent and a zero fee.
    const double percent = k.eof() ? 0.0 : k.toDouble(u"AHOZHATRA"_s);
    const double sum = k.eof() ? 0.0 : k.toDouble(u"HOZAHATRA"_s);
    // The formats pad to the full width of the masks: 12.5 becomes 012.50 for ###.##.
    MaskEdBoxAhoz->setBoxText(formatNumber(percent, u"000.00"_s));
    MaskEdBoxScom->setBoxText(formatNumber(sum, u"000000000.00"_s));
  });
}

QWidget* FormPreHatraa::Set_Hatraa() {
  // The callback, when one is set, is run at every press and before TikNum and HiavBox are read.
  if (ChooserBoxes) ChooserBoxes(TikNum, HiavBox);
  HatraaLines lines;
  HatraaFee fee;
  if (!runReported([&] {
        // The lines come first because the fee computation needs their principal total. Both are
        // in one block, so a failure in either stops before a letter is chosen.
        lines = ReadHatraaLines(TikNum, HiavBox, OptionMishloh[1]->isChecked());
        fee = ComputeHatraaFee(CheckAhoz->isChecked(), leadingValue(MaskEdBoxAhoz->boxText()),
                               leadingValue(MaskEdBoxScom->boxText()), lines.KerenTotal, StoredMaam());
      })) {
    return nullptr;
  }
  QWidget* letter = nullptr;
  // Type 1 is the bills letter, 7 the fixed-sum page, and every other value falls to the judgment
  // letter. SogHatraa matters only for type 1, where it selects the client's own wording.
  switch (sogTikValue(lines.SogTik)) {
    case 1:
      if (SogHatraa == u"Ragil2"_s)
        letter = showLetter<FormHatraaShtar2>(lines, fee);
      else
        letter = showLetter<FormHatraaShtar>(lines, fee);
      break;
    case 7:
      // This page is shown by the call itself in a viewer, so there is no letter to return, and
      // the return skips the close() below.
      HatraaSchomKatzov(lines);
      return nullptr;
    default:
      letter = showLetter<FormHatraaPskdin>(lines, fee);
  }
  // With no letter the window stays, so the user can correct a choice and press again.
  if (letter) close();
  return letter;
}

void FormPreHatraa::HatraaSchomKatzov(const HatraaLines& lines) {
  QString path;
  if (!runReported([&] {
        RequireHatraaCreditor(lines);
        // The page states the debt of the paper letter: principal sums less payments. A file
        // that owes nothing, or has paid beyond its principal, is refused as the paper letters
        // refuse it, before the page is written or shown.
        const double debt = KatzovDebt(lines.TikNum, lines.SogTik, false, ctx().login.WorkDate);
        RequireDebtToDemand(lines.TikNum, debt);
        // The file is written to the folder of the local database, and the page states the same
        // debt that has just been checked.
        path = WriteHatraaSchomKatzov(
            QFileInfo(ctx().paths.LocalMdbPath).absolutePath(),
            HatraaSchomKatzovHtml(lines, ctx().login.WorkDate, KatzovRows(lines.TikNum, lines.SogTik), debt));
      })) {
    return;
  }
  // Reached only when the file was written, so the viewer is not opened on an empty path.
  ShowHtmlPage(formInstance<FormHatraaHtml>(), path);
}

FormPreHatraaKatzov::FormPreHatraaKatzov(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormPreHatraaKatzov"_s);
  setWindowTitle(u"מאפייני התראה"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  CheckSherokh = new QCheckBox(u"סכומים משוערכים להיום"_s, this);
  CheckSherokh->setObjectName(u"CheckSherokh"_s);
  layout->addWidget(CheckSherokh);
  auto* mail = new QHBoxLayout;
  mail->addWidget(new QLabel(u"אופן משלוח :"_s, this));
  mailOptions(this, OptionMishloh, mail);
  mail->addStretch(1);
  layout->addLayout(mail);
  auto* settle = new QHBoxLayout;
  settle->addWidget(new QLabel(u"הסדרת החוב :"_s, this));
  ComboMevakish = new QComboBox(this);
  ComboMevakish->setObjectName(u"ComboMevakish"_s);
  // The order is part of the meaning: the index goes straight into Options::mevakish, where 0 and
  // 1 stand for these two texts. Sorting or inserting an item would change the letter.
  ComboMevakish->addItems({u"מבקש / בא כח"_s, u"בא כוחו"_s});
  ComboMevakish->setCurrentIndex(0);
  settle->addWidget(ComboMevakish);
  settle->addStretch(1);
  layout->addLayout(settle);
  auto* buttons = new QHBoxLayout;
  CmdNext = new QPushButton(u"הבא >>"_s, this);
  CmdNext->setObjectName(u"CmdNext"_s);
  CmdPrev = new QPushButton(u"<< הקודם"_s, this);
  CmdPrev->setObjectName(u"CmdPrev"_s);
  buttons->addWidget(CmdPrev);
  buttons->addStretch(1);
  buttons->addWidget(CmdNext);
  layout->addLayout(buttons);
  connect(CmdPrev, &QPushButton::clicked, this, &QWidget::close);
  connect(CmdNext, &QPushButton::clicked, this, [this] { Set_Hatraa(); });
}

QWidget* FormPreHatraaKatzov::Set_Hatraa() {
  if (ChooserBoxes) ChooserBoxes(TikNum, HiavBox);
  // A file number with a leading value of zero ends here without a message and before any query.
  if (leadingValue(TikNum) == 0) return nullptr;
  HatraaLines lines;
  if (!runReported([&] { lines = ReadHatraaLines(TikNum, HiavBox, OptionMishloh[1]->isChecked()); })) return nullptr;
  QWidget* letter = showLetter<FormHatraaKatzov>(lines, letterOptions());
  if (letter) close();
  return letter;
}

// Used by both Set_Hatraa and PrepareLetter, so a single letter and a run of many read the
// window's choices in the same way.
FormHatraaKatzov::Options FormPreHatraaKatzov::letterOptions() const {
  FormHatraaKatzov::Options options;
  options.revalue = CheckSherokh->isChecked();
  options.registered = OptionMishloh[1]->isChecked();
  options.mevakish = ComboMevakish->currentIndex();
  return options;
}

// Has three outcomes: a filled letter with an empty refusal, null with the reason in refusal, or
// an exception that should end the whole run. It works on its arguments, not on the window's
// TikNum and HiavBox, and does not call ChooserBoxes.
FormHatraaKatzov* FormPreHatraaKatzov::PrepareLetter(const QString& tikNum, const QString& hiavBox,
                                                     QString& refusal) {
  refusal.clear();
  // Taken before the try block because both handlers close it.
  FormHatraaKatzov* letter = formInstance<FormHatraaKatzov>();
  QList<RevaluationWarning> warnings;
  try {
    const HatraaLines lines = ReadHatraaLines(tikNum, hiavBox, OptionMishloh[1]->isChecked());
    RevaluationRun run;
    letter->Fill(lines, letterOptions());
    warnings = run.warnings();
  } catch (const GviaError& e) {
    // Closed before the error is sorted, so the window also goes away when the exception is passed
    // on.
    letter->close();
    // A lost or locked database is the whole run's, not this file's.
    if (classifyError(e.number()) != ErrorClass::General) throw;
    refusal = generalErrorText(e.number(), e.description());
    return nullptr;
  } catch (const std::exception& e) {
    letter->close();
    // what() returns narrow bytes, which are read here in the system's local encoding.
    refusal = QString::fromLocal8Bit(e.what());
    return nullptr;
  }
  // Outside the try block and after the run has ended, so only a letter that was filled brings its
  // warnings. The letter is returned without being shown; that is left to the caller.
  ShowRevaluationWarnings(warnings);
  return letter;
}

FormHatraaHtml::FormHatraaHtml(QWidget* parent)
    : HtmlViewer(u"FormHatraaHtml"_s, u"התראה לחייב (סכום קצוב)"_s, parent) {}

}  // namespace gvia
