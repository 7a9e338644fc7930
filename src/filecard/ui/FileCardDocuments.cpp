/*
 * Shows a file's documents in a tree and runs the search and the toolbar commands on them. The
 * owner callback is asked anew at each operation, so the widget follows whatever file the card
 * holds, and shown_ remembers whose rows are listed. fill() rebuilds the rows on showing, on
 * window activation, at a new search, after the delete command and through the callback given to
 * the document windows. Because the rows are rebuilt so often, documents are remembered by their
 * stored names and not by their tree items. Commands from buttons, keys and double clicks meet in
 * button().
 */
#include "filecard/ui/FileCardDocuments.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/context/AppContext.h"
#include "core/ui/DesktopFiles.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"
#include "core/ui/WindowRegistry.h"
#include "filecard/FileDocuments.h"

namespace gvia {

using namespace Qt::StringLiterals;

// Builds the widgets and connections only; owner is stored here and not called, so no rows are
// read until the tab is shown, the card is activated or fill() is called.
FileCardDocuments::FileCardDocuments(QWidget* parent, std::function<Owner()> owner)
    : QGroupBox(parent), owner_(std::move(owner)) {
  setObjectName(u"FrameQuery(4)"_s);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(u"תיקיית הקבצים :"_s, this));
  auto valueLabel = [this](const QString& name) {
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->setStyleSheet(u"color: blue;"_s);
    return label;
  };
  LabelFilesFolder = valueLabel(u"LabelFilesFolder"_s);
  LabelFilesFolder->setCursor(Qt::PointingHandCursor);
  LabelFilesFolder->installEventFilter(this);
  top->addWidget(LabelFilesFolder, 1);
  LabelCountFiles = valueLabel(u"LabelCountFiles"_s);
  top->addWidget(LabelCountFiles);
  layout->addLayout(top);
  ToolbarDocs = new QToolBar(this);
  ToolbarDocs->setObjectName(u"ToolbarDocs"_s);
  const QList<std::pair<QString, QString>> buttons{{u"חדש"_s, u"New"_s},
                                                   {u"צרף"_s, u"Attach"_s},
                                                   {u"עדכן"_s, u"Edit"_s},
                                                   {u"מחק"_s, u"Del"_s},
                                                   {u"פתח"_s, u"Open"_s}};
  for (int i = 0; i < buttons.size(); ++i) {
    if (i > 0) ToolbarDocs->addSeparator();
    QAction* action = ToolbarDocs->addAction(buttons[i].first);
    action->setObjectName(buttons[i].second);
    action->setData(buttons[i].second);
    // The tag is copied into the lambda because the button list is local to the constructor. The
    // same tag is compared in button(), so the two must change together.
    connect(action, &QAction::triggered, this, [this, tag = buttons[i].second] { button(tag); });
  }
  layout->addWidget(ToolbarDocs);
  auto* find = new QHBoxLayout;
  find->addWidget(new QLabel(u"חפש לפי נושא :"_s, this));
  TextFind = new QLineEdit(this);
  TextFind->setObjectName(u"TextFind"_s);
  find->addWidget(TextFind);
  CmdFind = new QPushButton(u"חפש"_s, this);
  CmdFind->setObjectName(u"CmdFind"_s);
  // Return in TextFind already searches through returnPressed. As an auto-default button in a
  // dialog, this one could be pressed by the same key as well, and one key press would then step
  // the search twice.
  CmdFind->setAutoDefault(false);
  find->addWidget(CmdFind);
  CheckMarkAllFiles = new QCheckBox(u"סמן הכל"_s, this);
  CheckMarkAllFiles->setObjectName(u"CheckMarkAllFiles"_s);
  find->addWidget(CheckMarkAllFiles);
  layout->addLayout(find);
  ListViewDocuments = new QTreeWidget(this);
  ListViewDocuments->setObjectName(u"ListViewDocuments"_s);
  ListViewDocuments->setRootIsDecorated(false);
  ListViewDocuments->setHeaderLabels(
      {u"סוג הקובץ"_s, u"שם קובץ"_s, u"סיומת"_s, u"נושא"_s, u"השתנה בתאריך"_s, u"נוצר בתאריך"_s});
  ListViewDocuments->header()->setSectionsClickable(true);
  ListViewDocuments->header()->setSortIndicatorShown(true);
  layout->addWidget(ListViewDocuments, 1);
  // Until a header is first clicked sorting is off and the rows stand in the order FileDocuments
  // gives. Once it is on, rows added by fill() take their place by the sorted column.
  connect(ListViewDocuments->header(), &QHeaderView::sectionClicked, this, [this](int column) {
    const bool descending = ListViewDocuments->isSortingEnabled() &&
                            ListViewDocuments->sortColumn() == column &&
                            ListViewDocuments->header()->sortIndicatorOrder() == Qt::AscendingOrder;
    ListViewDocuments->setSortingEnabled(true);
    ListViewDocuments->sortItems(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
  });
  // The first press of a double click has already made the row current, and the current row is
  // what Open uses.
  connect(ListViewDocuments, &QTreeWidget::itemDoubleClicked, this, [this] { button(u"Open"_s); });
  ListViewDocuments->installEventFilter(this);
  connect(CmdFind, &QPushButton::clicked, this, &FileCardDocuments::findDocument);
  // Any change of the text puts the first caption back, so the next press searches for the new
  // text instead of stepping through the old matches.
  connect(TextFind, &QLineEdit::textChanged, this, [this] { CmdFind->setText(u"חפש"_s); });
  connect(TextFind, &QLineEdit::returnPressed, this, &FileCardDocuments::findDocument);
  // clicked comes from the user only, unlike toggled: when fill() unchecks the box by setChecked,
  // no row marks are changed through here.
  connect(CheckMarkAllFiles, &QCheckBox::clicked, this, [this](bool on) {
    for (int i = 0; i < ListViewDocuments->topLevelItemCount(); ++i)
      ListViewDocuments->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
  });
}

QString FileCardDocuments::folder() const { return ctx().paths.DocumentsPath + u"/"_s + owner_().tik; }

void FileCardDocuments::fill() {
  // Read first: a list that cannot be read leaves the rows shown.
  const Owner owner = owner_();
  const QList<DocumentRow> rows = FileDocuments(ctx().paths.MainMdbPath, owner.card, owner.tik, folder());
  // The marks and the current row stay only for the same file's list.
  const bool same = owner.card == shown_.card && owner.tik == shown_.tik;
  shown_ = owner;
  // So do a search under way and "mark all": another file's list starts without them.
  if (!same) {
    // The caption is reset together with the matches, since findDocument() tells a new search from
    // a continued one by the caption alone.
    findMatches_.clear();
    findNext_ = 0;
    CmdFind->setText(u"חפש"_s);
    CheckMarkAllFiles->setChecked(false);
  }
  QStringList marked;
  // Marks are gathered by stored name before clear() deletes the items. For another file the loop
  // does not run, so a document of the same name there starts unmarked.
  for (int i = 0; same && i < ListViewDocuments->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = ListViewDocuments->topLevelItem(i);
    if (item->checkState(0) == Qt::Checked) marked << item->data(1, Qt::UserRole).toString();
  }
  const QTreeWidgetItem* was = same ? ListViewDocuments->currentItem() : nullptr;
  // The name is copied now because clear() deletes the item that `was` points to.
  const QString current = was ? was->data(1, Qt::UserRole).toString() : QString();
  ListViewDocuments->clear();
  static const char* const icons[] = {nullptr, "x-office-document", "x-office-spreadsheet", "mail-attachment",
                                      "application-pdf"};
  for (const DocumentRow& row : rows) {
    auto* item = new QTreeWidgetItem(
        QStringList{row.kindWord, row.name, row.extension, row.subject, row.modified, row.created});
    // The full stored name travels with the row, as column 1 shows it without its extension:
    // "a.doc" and "a.pdf" both read "a" there. Marks, opening, editing and deleting all use this
    // value.
    item->setData(1, Qt::UserRole, row.fileName);
    item->setCheckState(0, marked.contains(row.fileName) ? Qt::Checked : Qt::Unchecked);
    // The icon number indexes the array above, so a new number from DocumentKind needs an entry
    // there; 0 leaves the row without an icon.
    if (row.icon > 0) item->setIcon(0, QIcon::fromTheme(QLatin1String(icons[row.icon])));
    item->setTextAlignment(2, Qt::AlignCenter);
    ListViewDocuments->addTopLevelItem(item);
    if (!current.isEmpty() && row.fileName == current) ListViewDocuments->setCurrentItem(item);
  }
  LabelCountFiles->setText(QString::number(rows.size()));
}

void FileCardDocuments::showEvent(QShowEvent* event) {
  QGroupBox::showEvent(event);
  // With no file number there is no list to read, so the rows are left as they are.
  if (!owner_().tik.isEmpty()) runReported([this] { fill(); });
}

bool FileCardDocuments::event(QEvent* event) {
  const bool handled = QGroupBox::event(event);
  // The card's activation reaches its shown children as WindowActivate.
  if (event->type() != QEvent::WindowActivate || !isVisible() || owner_().tik.isEmpty()) return handled;
  // Not reported here: a box about a failure would take the front and give it back, and so
  // read again and again. The list keeps what it showed; the tab and "חפש" read it reported.
  try {
    fill();
  } catch (const std::exception&) {
  }
  return handled;
}

// Compares with the shown name exactly, letter case included; without a match the current row and
// the focus stay.
void FileCardDocuments::gotoFile(const QString& MyFile) {
  for (int i = 0; i < ListViewDocuments->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = ListViewDocuments->topLevelItem(i);
    if (item->text(1) != MyFile) continue;
    ListViewDocuments->setFocus(Qt::OtherFocusReason);
    ListViewDocuments->setCurrentItem(item);
    return;
  }
}

// The caption is the state: "חפש" starts a search, anything else steps on. With three matches the
// first press shows match 0 and sets findNext_ to 1, the next two show 1 and 2, and the fourth
// finds 3 >= 3, reports the end and restores the caption.
void FileCardDocuments::findDocument() {
  // Cuts at the last dot to match column 1, which gotoFile() compares: "a.b.doc" gives "a.b", and
  // a name without a dot stays whole.
  auto bare = [](const QString& name) {
    const int dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
  };
  if (CmdFind->text() == u"חפש"_s) {
    // A new search looks in the list as it is now, documents archived meanwhile included.
    runReported([this] { fill(); });
    const Owner owner = owner_();
    runReported([&] {
      findMatches_ = DocumentsWithSubject(ctx().paths.MainMdbPath, owner.card, owner.tik, TextFind->text());
    });
    // The caption is unchanged here, so the next press searches afresh.
    if (findMatches_.isEmpty()) return;
    findNext_ = 1;
    gotoFile(bare(findMatches_.first()));
    CmdFind->setText(u"חפש הבא"_s);
    return;
  }
  if (findNext_ >= findMatches_.size()) {
    MsgBox(u"החיפוש הסתיים"_s);
    CmdFind->setText(u"חפש"_s);
    return;
  }
  gotoFile(bare(findMatches_.at(findNext_++)));
}

void FileCardDocuments::button(const QString& tag) {
  // Owner and folder are taken once, so the question box and the deletion that follows it concern
  // the same file.
  const Owner owner = owner_();
  const QString folder = this->folder();
  // The document windows open 400 twips (about 27 pixels) below the card's top; saving or
  // attaching there refreshes the list. They are asked for the card's file by the number of
  // its card (the value) and its file number (the text).
  QWidget* card = window();
  auto placeBelowCard = [card](QWidget* opened) { opened->move(opened->x(), card->y() + 27); };
  const auto request = [&](const QString& mode, const QString& fileName) {
    return WindowRequest{
        this, mode, owner.tik, nullptr, QVariantMap{{u"card"_s, owner.card}, {u"file"_s, fileName}}, [this] {
          fill();
        }};
  };
  if (tag == u"New"_s) {
    if (QWidget* doc = WindowRegistry::open(u"FormDoc"_s, request(u"new"_s, {}))) placeBelowCard(doc);
  } else if (tag == u"Edit"_s) {
    QTreeWidgetItem* item = ListViewDocuments->currentItem();
    if (!item) return;
    const QString name = item->data(1, Qt::UserRole).toString();
    if (QWidget* doc = WindowRegistry::open(u"FormDoc"_s, request(u"edit"_s, name))) placeBelowCard(doc);
  } else if (tag == u"Attach"_s) {
    // Attaching concerns the file as a whole, so neither a mode nor a document name is passed.
    if (QWidget* attach = WindowRegistry::open(u"FormAttachFiles"_s, request({}, {}))) placeBelowCard(attach);
  } else if (tag == u"Open"_s) {
    QTreeWidgetItem* item = ListViewDocuments->currentItem();
    // Open falls back to the first row when none is current, whereas Edit does nothing without a
    // current row.
    if (!item && ListViewDocuments->topLevelItemCount() > 0) item = ListViewDocuments->topLevelItem(0);
    // An attached file is whatever the office picked: only a document is handed to the desktop.
    if (item) OpenLinkedDocument(QDir(folder).filePath(item->data(1, Qt::UserRole).toString()));
  } else if (tag == u"Del"_s) {
    if (ListViewDocuments->topLevelItemCount() == 0) return;
    // Names are collected before any box is shown: closing a box can activate the card again, and
    // the refill would delete the items.
    QStringList marked;
    for (int i = 0; i < ListViewDocuments->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = ListViewDocuments->topLevelItem(i);
      if (item->checkState(0) == Qt::Checked) marked << item->data(1, Qt::UserRole).toString();
    }
    if (marked.isEmpty()) {
      MsgBox(u"לא סומן אף קובץ למחיקה !"_s, msg::Information, u"מחיקת קבצים"_s);
      return;
    }
    if (MsgBox(u"האם ברצונך למחוק קבצים מסומנים ?"_s, msg::YesNo | msg::Question, u"מחיקת קבצים"_s) ==
        MsgYes) {
      // Stays empty when DeleteDocuments throws, so that failure is reported by runReported alone,
      // without the box about files left in the folder.
      QStringList failed;
      runReported(
          [&] { failed = DeleteDocuments(ctx().paths.MainMdbPath, owner.card, owner.tik, folder, marked); });
      if (!failed.isEmpty())
        MsgRtl(u"לא ניתן למחוק את הקבצים :\n"_s + failed.join(u"\n"_s), u"מחיקת קבצים"_s, msg::Critical);
    }
    // Runs after a refusal or a failed deletion too, so the list shows what is stored now.
    runReported([&] { fill(); });
  }
}

// Serves the two widgets the constructor installs it on. The label's click is passed on after
// opening the folder, while Return in the list is consumed so that the tree does not handle it as
// well.
bool FileCardDocuments::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease && watched == LabelFilesFolder &&
      !LabelFilesFolder->text().isEmpty())
    OpenFolderInExplorer(LabelFilesFolder->text());
  if (event->type() == QEvent::KeyPress && watched == ListViewDocuments) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      button(u"Open"_s);
      return true;
    }
  }
  return QGroupBox::eventFilter(watched, event);
}

}  // namespace gvia
