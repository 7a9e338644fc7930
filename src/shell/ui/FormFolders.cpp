/*
 * Lets the user choose a folder in a tree, or type its path, and hands the path to a text box of
 * the calling window. The path box holds the actual answer: moving in the tree rewrites it, and
 * both OK and the new folder button read it rather than the tree. PvsForm and DestTextBox are set
 * from outside; both are guarded pointers, so one that is unset or already destroyed is skipped.
 */
#include "shell/ui/FormFolders.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>

#include "core/ui/MsgBox.h"

namespace gvia {

FormFolders::FormFolders(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("FormFolders"));
  setWindowTitle(QStringLiteral("מחיצות"));
  setLayoutDirection(Qt::RightToLeft);
  auto* grid = new QGridLayout(this);
  labelKoteret_ = new QLabel(this);
  labelKoteret_->setObjectName(QStringLiteral("LabelKoteret"));
  grid->addWidget(labelKoteret_, 0, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("ספריות"), this), 1, 0, 1, 2);
  model_ = new QFileSystemModel(this);
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  model_->setRootPath(QString());
  dir1_ = new QTreeView(this);
  dir1_->setObjectName(QStringLiteral("Dir1"));
  dir1_->setModel(model_);
  for (int column = 1; column < model_->columnCount(); ++column) dir1_->hideColumn(column);
  dir1_->header()->hide();
  grid->addWidget(dir1_, 2, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("שם הספריה הנבחרת"), this), 3, 0, 1, 2);
  textFolder_ = new QLineEdit(this);
  textFolder_->setObjectName(QStringLiteral("TextFolder"));
  textFolder_->setLayoutDirection(Qt::LeftToRight);
  grid->addWidget(textFolder_, 4, 0, 1, 2);
  auto* newFolder = new QToolButton(this);
  newFolder->setObjectName(QStringLiteral("Toolbar1"));
  newFolder->setText(QStringLiteral("+"));
  newFolder->setToolTip(QStringLiteral("צור תיקיה חדשה"));
  grid->addWidget(newFolder, 5, 0);
  auto* ok = new QPushButton(QStringLiteral("אישור"), this);
  ok->setObjectName(QStringLiteral("CmdOk"));
  auto* cancel = new QPushButton(QStringLiteral("ביטול"), this);
  cancel->setObjectName(QStringLiteral("CmdCancel"));
  grid->addWidget(ok, 6, 0);
  grid->addWidget(cancel, 6, 1);

  // The tree has the selection model for these folders only once setModel has run, so this
  // connection has to come after it.
  connect(dir1_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { textFolder_->setText(model_->filePath(current)); });
  connect(newFolder, &QToolButton::clicked, this, [this] {
    const QString name = QInputDialog::getText(this, windowTitle(), QStringLiteral("תן שם לתיקיה"));
    if (name.isEmpty()) return;
    AddNewFolder(folder(), name);
  });
  connect(ok, &QPushButton::clicked, this, &FormFolders::CmdOkClick);
  connect(cancel, &QPushButton::clicked, this, &QWidget::close);
  setFolder(QDir::homePath());
}

void FormFolders::setFolder(const QString& path) {
  const QModelIndex index = model_->index(path);
  if (index.isValid()) {
    dir1_->setCurrentIndex(index);
    dir1_->scrollTo(index);
  }
  // Written even when the model finds no such folder, and after the tree has moved, so the cleaned
  // path replaces what currentChanged put there: /home/a/../b shows as /home/b.
  textFolder_->setText(QDir::cleanPath(path));
}

QString FormFolders::folder() const { return textFolder_->text(); }

void FormFolders::AddNewFolder(const QString& path, const QString& folderName) {
  const QString name = folderName.isEmpty() ? QStringLiteral("New Folder") : folderName;
  QDir parent(path);
  const QString target = parent.filePath(name);
  // Tested first because mkdir also fails for a folder that exists, which would bring up the wrong
  // message.
  if (QFileInfo(target).isDir()) {
    MsgBox(QStringLiteral("תיקיה קיימת כבר!"));
    setFolder(target);
    return;
  }
  // mkdir makes one level only, so a typed parent that does not exist is refused rather than
  // created.
  if (!parent.exists() || !parent.mkdir(name)) {
    // The picker stays where it was: it never moves to a folder that is not there.
    MsgBox(QStringLiteral("לא ניתן ליצור את התיקיה: ") + target);
    return;
  }
  setFolder(target);
}

void FormFolders::CmdOkClick() {
  if (DestTextBox && !textFolder_->text().isEmpty()) DestTextBox->setText(textFolder_->text());
  close();
}

void FormFolders::closeEvent(QCloseEvent* event) {
  // Runs for OK, Cancel and the window's own close button alike. The calling window is enabled
  // before the focus moves, since a widget in a disabled window cannot take it.
  if (PvsForm) PvsForm->setEnabled(true);
  if (DestTextBox) DestTextBox->setFocus();
  QWidget::closeEvent(event);
}

}  // namespace gvia
