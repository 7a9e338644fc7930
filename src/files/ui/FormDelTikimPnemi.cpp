/*
 * Lets the user choose a client, then deletes the internal files that belong to other clients. The
 * chosen number lives in a label: the client chooser is opened with this window, setClient writes
 * the number there, and the delete handler reads it back, so a client must be set before a run.
 * The handler first lists the files to delete and those without a client, asks for confirmation,
 * and then runs the deletion while moving a progress bar. Files without a client are counted and
 * named in the messages but not handed to the deletion.
 */
#include "files/ui/FormDelTikimPnemi.h"

#include <QApplication>
#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/text/TextHelpers.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReportError.h"
#include "files/FileMoves.h"
#include "files/ui/FileLinks.h"

namespace gvia {

using namespace Qt::StringLiterals;

FormDelTikimPnemi::FormDelTikimPnemi(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormDelTikimPnemi"_s);
  setWindowTitle(u"מחיקת תיקים פנימיים"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  auto* heading = new QLabel(u"מחיקת תיקים פנימיים שלא שייכים ללקוח"_s, this);
  heading->setObjectName(u"Label1"_s);
  QFont font(u"Arial"_s, 12);
  font.setBold(true);
  heading->setFont(font);
  layout->addWidget(heading);

  auto* client = new QHBoxLayout;
  CmdLakoh = new QPushButton(u"בחר לקוח "_s, this);
  CmdLakoh->setObjectName(u"CmdLakoh"_s);
  // The starting "0" stands for no chosen client; CmdDellClick refuses to run while it is there.
  LabelLakoh = new QLabel(u"0"_s, this);
  LabelLakoh->setObjectName(u"LabelLakoh"_s);
  LabelLakohName = new QLabel(this);
  LabelLakohName->setObjectName(u"LabelLakohName"_s);
  for (QLabel* label : {LabelLakoh, LabelLakohName}) label->setStyleSheet(u"color: blue"_s);
  client->addWidget(CmdLakoh);
  client->addWidget(LabelLakoh);
  client->addWidget(LabelLakohName);
  client->addStretch();
  layout->addLayout(client);

  CmdDell = new QPushButton(u"מחק כל התיקים שלא שייכים ללקוח זה"_s, this);
  CmdDell->setObjectName(u"CmdDell"_s);
  CmdDell->setStyleSheet(u"background-color: #FFC0C0"_s);
  layout->addWidget(CmdDell);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(u"ProgressBar1"_s);
  ProgressBar1->hide();
  layout->addWidget(ProgressBar1);

  for (QPushButton* b : {CmdLakoh, CmdDell}) b->setAutoDefault(false);
  // The client index belongs to the clients' part of the program.
  CmdLakoh->setEnabled(bool(fileLinks().chooseClient));
  connect(CmdLakoh, &QPushButton::clicked, this, [this] {
    if (fileLinks().chooseClient) fileLinks().chooseClient(this);
  });
  connect(CmdDell, &QPushButton::clicked, this, &FormDelTikimPnemi::CmdDellClick);
  PlaceAtTopCentre(this);
}

// The number is kept as text for CmdDellClick to read back. The name is display only: "A" and "B"
// show as " - A B", and an empty fname leaves " - A" with no trailing space.
void FormDelTikimPnemi::setClient(const QString& num, const QString& lname, const QString& fname) {
  LabelLakoh->setText(num);
  QString name = u" - "_s + lname;
  if (!fname.isEmpty()) name += u" "_s + fname;
  LabelLakohName->setText(name);
}

void FormDelTikimPnemi::CmdDellClick() {
  // Read once, so the listing, the deletion and the closing message all use the same number. Empty
  // or non-numeric text converts to 0 below and is refused like "0".
  const QString lakoh = LabelLakoh->text();
  // Without a chosen client the run would take in every file of the register.
  if (lakoh.trimmed().toLongLong() == 0) {
    MsgRtl(u"לא נבחר לקוח! יש לבחור לקוח לפני המחיקה."_s, u"מחיקת תיקים"_s, msg::Critical);
    return;
  }
  // A failed read, or no files of other clients, ends the click here before any question.
  QStringList files, withoutClient;
  if (!runReported([&] {
        files = TikimNotOfLakoh(ctx().paths.MainMdbPath, lakoh);
        withoutClient = TikimWithoutLakoh(ctx().paths.MainMdbPath);
      }) ||
      files.isEmpty())
    return;
  // Every file of every other client goes with all its rows and documents: asked first.
  QString question = u"יימחקו %1 תיקים של לקוחות אחרים, עם כל הנתונים והמסמכים שלהם."_s.arg(files.size());
  if (!withoutClient.isEmpty())
    question += u"\n%1 תיקים ללא לקוח לא יימחקו."_s.arg(withoutClient.size());
  question += u"\nהאם להמשיך ?"_s;
  // The second button, No, is the default, so a stray Enter does not start the deletion.
  if (MsgBox(question, msg::YesNo | msg::Question | msg::DefaultButton2 | msg::Rtl, u"מחיקת תיקים"_s) != MsgYes)
    return;
  ProgressBar1->setMaximum(int(files.size()));
  ProgressBar1->setValue(1);
  ProgressBar1->show();
  DeleteFilesRun run;
  const bool done = runReported([&] {
    run = DeleteFilesNotOfLakoh(lakoh, files, [this](int i) {
      // Handling events here repaints the bar during the run; user input is held back, so a second
      // click cannot start another run inside this one.
      ProgressBar1->setValue(i);
      QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
  });
  // Hidden before the result is checked, so a failed run does not leave the bar showing; the
  // window then stays open.
  ProgressBar1->hide();
  if (!done) return;
  constexpr int kNamed = 20;
  QString told = run.failed.isEmpty()
                     ? u"מחקית כל התיקים הלא שייכים ללקוח : "_s + lakoh + u" הסתיימה בהצלחה !"_s
                     : u"מחיקת התיקים הלא שייכים ללקוח : "_s + lakoh + u" הסתיימה, אך לא כל התיקים נמחקו."_s;
  told += u"\nנמחקו %1 תיקים."_s.arg(run.deleted);
  if (!run.failed.isEmpty()) {
    told += u"\n%1 תיקים לא נמחקו ונשארו:\n"_s.arg(run.failed.size()) +
            FirstLines(run.failed, kNamed, u"ועוד %1 תיקים."_s);
  }
  if (!withoutClient.isEmpty()) {
    // The count passed to first() must not exceed the list's size, hence the min. With 23 files,
    // 20 are named and the next line adds the remaining 3.
    told += u"\nתיקים ללא לקוח לא נמחקו ונשארו: "_s + withoutClient.first(std::min<qsizetype>(kNamed, withoutClient.size())).join(u", "_s);
    if (withoutClient.size() > kNamed) told += u" ועוד %1 תיקים."_s.arg(withoutClient.size() - kNamed);
  }
  MsgRtl(told, u"מחיקת תיקים"_s, run.failed.isEmpty() ? msg::Information : msg::Exclamation);
  close();
}

}  // namespace gvia
