#include "filecard/ui/FileCardEditing.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "actions/ui/FormPeolot.h"
#include "core/data/DataAccess.h"
#include "core/data/RecordHelpers.h"
#include "core/input/CodeLookup.h"
#include "core/input/NumberText.h"
#include "core/ui/DesktopFiles.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/HtmlViewer.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickerButton.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "core/ui/ReportPreview.h"
#include "core/ui/WindowRegistry.h"
#include "diary/Diary.h"
#include "diary/DiaryReports.h"
#include "diary/ui/DiaryWindows.h"
#include "diary/ui/FormDiary.h"
#include "filecard/AccountStatement.h"
#include "filecard/CardLists.h"
#include "filecard/CardReports.h"
#include "filecard/FileDocuments.h"
#include "filecard/FileRemarks.h"
#include "filecard/ui/FileCardGrids.h"
#include "filecard/ui/FormDafhishPrint.h"
#include "filecard/ui/FormHalukaAuto.h"
#include "filecard/ui/FormQuery2.h"
#include "filecard/ui/PerutDafFrame.h"
#include "files/TikRecord.h"
#include "files/ui/FileLinks.h"
#include "files/ui/FormFiles.h"
#include "files/ui/FormIndexFiles.h"
#include "finance/Kranot.h"
#include "finance/ui/FinanceWindows.h"
#include "finance/ui/FormChecks.h"
#include "finance/ui/FormKranot.h"
#include "finance/ui/FormKranotKlali.h"
#include "finance/ui/FormPskDin.h"
#include "parties/PartyRecords.h"
#include "parties/PartySearch.h"
#include "parties/ui/FormHiavim.h"
#include "parties/ui/FormZocim.h"
#include "parties/ui/PartyWindows.h"
#include "revaluation/RevaluationCore.h"
#include "revaluation/ui/RevaluationNotices.h"

namespace gvia {

using namespace Qt::StringLiterals;
using namespace filecard;

FileCardEditing::FileCardEditing(FormQuery2& card) : QObject(&card), card_(card) {}

void FileCardEditing::editButton(const QString& tag) {
  // Every button acts on the file the card shows, and the windows it opens open on that file.
  card_.makeShownCurrent();
  const int tab = card_.SSTabQuery->currentIndex();
  const QString path = ctx().paths.MainMdbPath;
  const bool open = tag == u"New"_s || tag == u"Update"_s;
  if (tab == 0 && tag == u"Update"_s) {
    FormFiles::OpenFromCard(&card_);
  } else if ((tab == 3 || tab == 9) && open) {
    FormPeolot* form = formInstance<FormPeolot>();
    if (tag == u"New"_s) {
      form->OpenForNewAction(&card_, card_.typeText());
      return;
    }
    QTableView* grid = tab == 3 ? card_.DBGridPeolot : card_.DBGridHeshbon_AL;
    RecordsetModel* model = tab == 3 ? card_.DataPeolot : card_.DataHeshbon_AL;
    const int row = GridRow(grid);
    if (row >= 0) form->OpenForAction(&card_, model->recordsetAt(row), card_.typeText());
  } else if (tab == 4 && open) {
    const int type = ctx().file.CurSogTik.trimmed().toInt();
    if (type == 7) {
      OpenKranotKatzov(&card_);
      return;
    }
    if (type == 77) {
      // The bank editor opens in view mode on the file's first debt.
      OpenKranotTvea(&card_);
      return;
    }
    if (type == 8) {
      // A mortgage file's debt is its deed, added and corrected in the deed window.
      OpenMeshkntaShtar(&card_);
      return;
    }
    if (type == 0 || type >= 8) {
      openKranotKlali(tag == u"New"_s);
      return;
    }
    if (type < 1 || type > 6) return;
    const bool bills = type == 1;
    NumberedEntryForm* form = bills ? static_cast<NumberedEntryForm*>(formInstance<FormChecks>())
                                    : static_cast<NumberedEntryForm*>(formInstance<FormKranot>());
    if (tag == u"New"_s) {
      form->OpenForNew(&card_, card_.typeText());
      return;
    }
    QTableView* grid = bills ? card_.DBGridChecks : card_.DBGridIndex;
    RecordsetModel* model = bills ? card_.DataChecks : card_.DataKranot;
    const int row = GridRow(grid);
    if (row >= 0) form->OpenForUpdate(&card_, card_.typeText(), model->recordsetAt(row));
  } else if (tab == 4 && tag == u"Del"_s) {
    const int type = ctx().file.CurSogTik.trimmed().toInt();
    // A mortgage file's deed is corrected in its window, never deleted from the list.
    if (type == 8) return;
    if (type == 0 || type >= 8) {
      deleteGridEditorRow(type == 77 ? kranotTveaRows() : kranotKlaliRows());
      return;
    }
    if (type < 1 || type > 6) return;
    const bool bills = type == 1;
    QTableView* grid = bills ? card_.DBGridChecks : card_.DBGridIndex;
    RecordsetModel* model = bills ? card_.DataChecks : card_.DataKranot;
    const int row = GridRow(grid);
    if (row < 0) return;
    const QString prompt =
        bills ? u"האם ברצונך למחוק את שיק/שטר הזה ?"_s : u"האם ברצונך למחוק את קרן הזאת ?"_s;
    const QString title = bills ? u"מחיקת שיק/שטר"_s : u"מחיקת קרן"_s;
    if (MsgBox(prompt, msg::YesNo | msg::Question | msg::Rtl, title) != MsgYes) return;
    // The row as the list shows it. The card is loaded again either way: the sums, the account
    // and the summary show the principal gone with the list.
    const NumberedRows& rows = bills ? checksRows() : kranotRows();
    deleteShown(title, [&] { rows.removeShown(rows.held(model->recordsetAt(row))); });
    card_.Fill_Query(false);
  } else if (tab == 5 && open) {
    const QString sogTik = ctx().file.CurSogTik;
    if (sogTik <= u"01"_s || sogTik > u"06"_s) return;
    formInstance<FormPskDin>()->OpenForFile(&card_, sogTik + u" - "_s + card_.LabelTik[2]->text());
  } else if (tab == 7 && open) {
    if (tag == u"New"_s) {
      card_.toolbarClicked(u"Diary"_s);
      return;
    }
    const int row = GridRow(card_.DBGridDiary);
    if (row >= 0)
      OpenDiaryForUpdate(int(card_.DataDiary->recordsetAt(row).value(u"NUM"_s).toLongLong()), &card_);
    runReported([this] { card_.Get_Diary(); });
  } else if (tab == 1 || tab == 2) {
    const bool zocim = tab == 1;
    RecordsetModel* model = zocim ? card_.DataZocim : card_.DataHiavim;
    const int row = GridRow(zocim ? card_.DBGridZocim : card_.DBGridHiavim);
    auto entryForm = [zocim]() -> PartyEntryForm* {
      if (zocim) return formInstance<FormZocim>();
      return formInstance<FormHiavim>();
    };
    if (open) {
      if (tag == u"Update"_s && row < 0) return;
      PartyEntryForm* form = entryForm();
      connect(form, &PartyEntryForm::partiesChanged, &card_,
              zocim ? &FormQuery2::Get_Zocim : &FormQuery2::Get_Hiavim, Qt::UniqueConnection);
      if (tag == u"New"_s)
        form->OpenForNewParty(&card_);
      else
        form->OpenForUpdate(&card_, model->recordsetAt(row));
      return;
    }
    if (tag != u"Del"_s || row < 0) return;
    const QString prompt =
        zocim ? u"האם ברצונך למחוק את הזוכה הזה ?"_s : u"האם ברצונך למחוק את החייב הזה ?"_s;
    const QString title = zocim ? u"מחיקת זוכה"_s : u"מחיקת חייב"_s;
    if (MsgBox(prompt, msg::YesNo | msg::Question | msg::Rtl, title) != MsgYes) return;
    const Recordset& party = model->recordsetAt(row);
    deleteShown(title, [&] {
      DeleteParty(zocim ? PartyKind::Zoci : PartyKind::Hiav, ctx().file.CurTikNum, party.text(u"NUMINTIK"_s),
                  party.currentAsRead());
    });
    runReported([&] { zocim ? card_.Get_Zocim() : card_.Get_Hiavim(); });
  } else if (tab == 3 && tag == u"Del"_s) {
    const int row = GridRow(card_.DBGridPeolot);
    if (row < 0) return;
    if (MsgBox(u"האם ברצונך למחוק את הפעולה הזאת ?"_s, msg::YesNo | msg::Question | msg::Rtl,
               u"מחיקת פעולה"_s) != MsgYes)
      return;
    deleteShown(u"מחיקת פעולה"_s, [&] { DeleteAction(path, card_.DataPeolot->recordsetAt(row)); });
    // Loaded again whole: the balance, the account and the summary count the action no more.
    card_.Fill_Query(false);
  } else if (tab == 7 && tag == u"Del"_s) {
    const int answer = MsgBox(u"האם אתה בטוח שברצונך למחוק תזכורת זו ?"_s,
                              msg::YesNo | msg::Question | msg::Rtl | msg::DefaultButton2, u"מחיקה תזכורת"_s);
    const int row = GridRow(card_.DBGridDiary);
    if (answer == MsgYes && row >= 0) {
      const int num = int(card_.DataDiary->recordsetAt(row).value(u"NUM"_s).toLongLong());
      // A reminder deleted here is no longer one the open due list shows.
      if (deleteShown(u"מחיקה תזכורת"_s, [&] { DeleteDiaryEntry(path, card_.DataDiary->recordsetAt(row)); }))
        if (FormDiaryList* due = loadedForm<FormDiaryList>()) due->TakeOff(num);
    }
    runReported([this] { card_.Get_Diary(); });
  }
}

// A row the card's list shows is deleted only as the list read it: one another workstation
// changed meanwhile stays, and the office is told; the list, reloaded after, shows it as it now
// stands, for the office to delete again having seen it. One deleted there is gone as asked.
bool FileCardEditing::deleteShown(const QString& title, const std::function<void()>& remove) {
  const SaveRun run = runHeldSave(remove);
  if (run == SaveRun::RecordChanged)
    MsgRtl(u"הרשומה שונתה בינתיים בתחנה אחרת, ולכן לא נמחקה. הרשימה מציגה אותה עכשיו כפי שהיא שמורה, "
           "ואפשר למחוק אותה שוב."_s,
           title, msg::Exclamation);
  return run == SaveRun::Saved;
}

void FileCardEditing::openKranotKlali(bool adding) {
  if (!adding && card_.DataKranotTvea->rowCount() == 0) return;
  const int row = GridRow(card_.DBGridKranotTvea);
  const QString serial = row >= 0 ? card_.DataKranotTvea->recordsetAt(row).text(u"NUMINTIK"_s) : QString();
  OpenKranotKlali(&card_);
  FormKranotKlali* form = formInstance<FormKranotKlali>();
  // The editor is already visible: its add and update put the focus on the type list.
  if (adding) {
    form->CmdNew_Click();
    return;
  }
  form->refreshGrid(serial);
  form->CmdUp_Click();
}

void FileCardEditing::deleteGridEditorRow(const NumberedRows& table) {
  const int row = GridRow(card_.DBGridKranotTvea);
  if (row < 0) return;
  if (MsgBox(u"האם ברצונך למחוק את קרן הזאת ?"_s, msg::YesNo | msg::Question | msg::Rtl, u"מחיקת קרן"_s) !=
      MsgYes)
    return;
  // The row as the list shows it. The card is loaded again either way, as for the principal of
  // any other file: the totals, the account and the balance show the principal gone with the list.
  deleteShown(u"מחיקת קרן"_s, [&] { table.removeShown(table.held(card_.DataKranotTvea->recordsetAt(row))); });
  card_.Fill_Query(false);
}

}  // namespace gvia
