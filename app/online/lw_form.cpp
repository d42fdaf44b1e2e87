/*
 * Lets the user browse folders and pick a stored work package for a manual upload. OpenFolder is
 * the one path that changes folder: the path box, the personal folder, browse and up buttons,
 * Enter, Backspace and double clicks all end in it. It refills the list, stores each row's path,
 * folder flag and candidate flag under item data roles, and shows the upload button only when a
 * candidate is listed. On showing, the dialog grows for long lists and preselects the package row;
 * UploadClick stores the chosen path and accepts the dialog.
 */
#include "app/online/lw_form.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMimeDatabase>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/measures/date_time_text.h"
#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "app/shell/qt_translations.h"
#include "engine/online/manual_upload.h"
#include "engine/online/manual_upload_texts.h"

namespace billora {
namespace {

// Item data roles on the kFile column hold the row's absolute path, whether it is a folder and
// whether it is an upload candidate; Activate and IsCandidate read them back.
constexpr int kPathRole = Qt::UserRole;
constexpr int kFolderRole = Qt::UserRole + 1;
constexpr int kCandidateRole = Qt::UserRole + 2;
// A list of more than 23 rows makes showEvent raise the dialog to 700 pixels high, keeping its
// width.
constexpr int kTallListItems = 23;
constexpr int kTallHeight = 700;

std::string ShortDate(const QDate& date) {
  // As DateTimeText writes it, so that the list's dates match.
  return FromQString(QLocale().toString(date, QLocale::ShortFormat));
}

// Rounds up to whole kilobytes, with at least 1: 0 bytes gives "1KB", 1024 gives (1024+1023)/1024
// = 1, and 1025 gives 2.
QString SizeText(qint64 bytes) {
  const qint64 kilobytes = std::max<qint64>(1, (bytes + 1023) / 1024);
  return QString::number(kilobytes) + QStringLiteral("KB");
}

}  // namespace

TLWForm::TLWForm(const std::string& start_folder, const std::string& upload_id,
                 const std::string& personal_folder, Prompter& prompter,
                 QWidget* parent)
    : QDialog(parent),
      prompter_(prompter),
      upload_id_(upload_id),
      personal_folder_(ToQString(personal_folder)) {
  setObjectName(QStringLiteral("TLWForm"));
  setWindowTitle(ToQString(kLwFormCaption));

  // Editable but NoInsert, so typed text is not added by the combo itself; only OpenFolder puts
  // paths into the history.
  cb_path_ = new QComboBox(this);
  cb_path_->setObjectName(QStringLiteral("cbPath"));
  cb_path_->setEditable(true);
  cb_path_->setInsertPolicy(QComboBox::NoInsert);
  const auto tool = [this](const char* name, const char* caption) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(ToQString(caption));
    button->setToolTip(ToQString(caption));
    return button;
  };
  my_documents_ = tool("MyDocumentsButton", kMyDocumentsButton);
  browse_ = tool("BrowseButton", kBrowseFoldersButton);
  up_ = tool("UpButton", kUpButton);

  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("ListView"));
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(false);
  list_->setHeaderLabels({QStringLiteral("Fájl"), QStringLiteral("Méret"),
                          QStringLiteral("Típus"), QStringLiteral("Módosítva"),
                          QStringLiteral("Attribútum")});
  list_->header()->resizeSection(kFile, 240);
  list_->header()->resizeSection(kType, 125);
  list_->header()->resizeSection(kModified, 150);
  list_->header()->resizeSection(kAttributes, 75);
  list_->headerItem()->setTextAlignment(kSize, Qt::AlignRight);
  list_->headerItem()->setTextAlignment(kAttributes, Qt::AlignRight);
  // The filter makes Enter and Backspace in the list act as open and up instead of reaching the
  // dialog.
  list_->installEventFilter(this);

  upload_ = new QPushButton(ToQString(kUploadButton), this);
  upload_->setObjectName(QStringLiteral("UploadButton"));
  // Hidden until OpenFolder finds a candidate in the listed folder.
  upload_->setVisible(false);

  auto* bar = new QHBoxLayout;
  bar->addWidget(cb_path_, 1);
  bar->addWidget(my_documents_);
  bar->addWidget(browse_);
  bar->addWidget(up_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(upload_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  // Wide enough for every column at its set width.
  resize(760, 420);

  connect(my_documents_, &QToolButton::clicked, this,
          [this] { OpenFolder(personal_folder_); });
  connect(browse_, &QToolButton::clicked, this, [this] {
    // The folder picker starts in the folder now listed.
    QFileDialog dialog(this, {}, folder_);
    MakeFileDialogHungarian(dialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      OpenFolder(dialog.selectedFiles().front());
  });
  connect(up_, &QToolButton::clicked, this, [this] { GoUp(); });
  connect(cb_path_->lineEdit(), &QLineEdit::returnPressed, this, [this] {
    // A typed path that is not an existing folder only beeps; the list and history stay as they
    // were.
    if (!OpenFolder(cb_path_->currentText())) QApplication::beep();
  });
  connect(cb_path_, &QComboBox::activated, this,
          [this](int index) { OpenFolder(cb_path_->itemText(index)); });
  connect(list_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item) { Activate(item); });
  connect(upload_, &QPushButton::clicked, this, [this] { UploadClick(); });

  // If the start folder does not exist, the dialog opens with an empty list and an empty current
  // folder.
  OpenFolder(ToQString(start_folder));
}

QString TLWForm::TypeName(const QString& path, bool folder) {
  static const QMimeDatabase mimes;
  // The suffix test ignores case, so "x.BIN" and "x.bin" both read "BIN fájl"; FocusPackage looks
  // for that "BIN " text in the type column.
  if (!folder && QFileInfo(path).suffix().compare(QStringLiteral("bin"),
                                                  Qt::CaseInsensitive) == 0) {
    return QStringLiteral("BIN fájl");
  }
  return mimes.mimeTypeForFile(path).comment();
}

bool TLWForm::IsCandidate(const QTreeWidgetItem& item) {
  return item.data(kFile, kCandidateRole).toBool();
}

bool TLWForm::OpenFolder(const QString& folder) {
  const QFileInfo where(folder);
  // Checked before anything is touched, so a failed call leaves the list, history and folder_
  // unchanged.
  if (folder.isEmpty() || !where.isDir()) return false;
  // Absolute and cleaned, e.g. "C:/data/x/../y/" becomes "C:/data/y", so one folder reached by
  // different spellings gets one text in the history.
  folder_ = QDir::cleanPath(where.absoluteFilePath());

  // An existing entry is moved to the top rather than duplicated, keeping the history most recent
  // first.
  const int known = cb_path_->findText(folder_);
  if (known >= 0) cb_path_->removeItem(known);
  cb_path_->insertItem(0, folder_);
  cb_path_->setCurrentIndex(0);

  list_->clear();
  upload_->setVisible(false);
  // Today's and yesterday's short dates, which IsUploadCandidate compares with each row's modified
  // text.
  const std::string today = ShortDate(QDate::currentDate());
  const std::string yesterday = ShortDate(QDate::currentDate().addDays(-1));
  static const QFileIconProvider icons;
  const QFileInfoList entries = QDir(folder_).entryInfoList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
      QDir::DirsFirst | QDir::Name | QDir::IgnoreCase);
  bool any_candidate = false;
  for (const QFileInfo& entry : entries) {
    const bool is_folder = entry.isDir();
    auto* item = new QTreeWidgetItem(list_);
    const QString type = TypeName(entry.absoluteFilePath(), is_folder);
    const std::string modified = DateTimeText(entry.lastModified());
    QString attributes;
    // R marks an entry that cannot be written and H a hidden one; a hidden read-only file shows
    // "RH".
    if (!entry.isWritable()) attributes += QLatin1Char('R');
    if (entry.isHidden()) attributes += QLatin1Char('H');
    item->setText(kFile, entry.fileName());
    item->setIcon(kFile, icons.icon(entry));
    item->setText(kSize, is_folder ? QString() : SizeText(entry.size()));
    item->setTextAlignment(kSize, Qt::AlignRight | Qt::AlignVCenter);
    item->setText(kType, type);
    item->setText(kModified, ToQString(modified));
    item->setText(kAttributes, attributes);
    item->setTextAlignment(kAttributes, Qt::AlignRight | Qt::AlignVCenter);
    item->setData(kFile, kPathRole, entry.absoluteFilePath());
    item->setData(kFile, kFolderRole, is_folder);

    // Folders are never candidates; for files, IsUploadCandidate decides from the type text and
    // the modified text against today and yesterday.
    const bool candidate =
        !is_folder &&
        IsUploadCandidate(FromQString(type), modified, today, yesterday);
    item->setData(kFile, kCandidateRole, candidate);
    for (int column = 0; column < list_->columnCount(); ++column) {
      QFont font = list_->font();
      // Candidates get a fixed-width red font in every column, other read-only rows turn gray, and
      // hidden rows are struck out in either case.
      if (candidate) {
        font = QFont(QStringLiteral("Courier New"), 10);
        item->setForeground(column, Qt::red);
      } else if (!entry.isWritable()) {
        item->setForeground(column, Qt::gray);
      }
      font.setStrikeOut(entry.isHidden());
      item->setFont(column, font);
    }
    any_candidate = any_candidate || candidate;
  }
  // Set once after the loop, so the button reflects the whole folder.
  upload_->setVisible(any_candidate);
  return true;
}

void TLWForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (list_->topLevelItemCount() > kTallListItems) {
    resize(width(), kTallHeight);
  }
  list_->setFocus();
  // Runs after setFocus, so the package row becomes current in a focused list.
  FocusPackage();
}

// Searches today's date first, then yesterday's, and selects the first row whose name contains
// upload_id_, whose type contains "BIN " and whose modified text contains that date; with no match
// the current row is left alone.
void TLWForm::FocusPackage() {
  const QString id = ToQString(upload_id_);
  for (const QDate& day :
       {QDate::currentDate(), QDate::currentDate().addDays(-1)}) {
    const QString date = ToQString(ShortDate(day));
    for (int row = 0; row < list_->topLevelItemCount(); ++row) {
      QTreeWidgetItem* item = list_->topLevelItem(row);
      if (item->text(kFile).contains(id) &&
          item->text(kType).contains(QStringLiteral("BIN ")) &&
          item->text(kModified).contains(date)) {
        list_->setCurrentItem(item);
        return;
      }
    }
  }
}

bool TLWForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Returns true even with no current row, so Enter never passes on to the dialog.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (QTreeWidgetItem* item = list_->currentItem()) Activate(item);
      return true;
    }
    if (key->key() == Qt::Key_Backspace) {
      GoUp();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TLWForm::Activate(QTreeWidgetItem* item) {
  if (item == nullptr) return;
  const QString path = item->data(kFile, kPathRole).toString();
  // Folders open in place; for a file, its native path and modified time are shown on two lines.
  if (item->data(kFile, kFolderRole).toBool()) {
    OpenFolder(path);
    return;
  }
  prompter_.Inform(FromQString(QDir::toNativeSeparators(path)) + "\r\n" +
                   FromQString(item->text(kModified)));
}

void TLWForm::GoUp() {
  QDir folder(folder_);
  // cdUp fails at a root folder, which beeps and stays put.
  if (!folder.cdUp()) {
    QApplication::beep();
    return;
  }
  OpenFolder(folder.absolutePath());
}

void TLWForm::UploadClick() {
  QTreeWidgetItem* item = list_->currentItem();
  // The row must be current, still selected and a candidate; otherwise only the message is shown
  // and the dialog stays open.
  if (item == nullptr || !item->isSelected() || !IsCandidate(*item)) {
    prompter_.Inform(kChooseCandidateMessage);
    return;
  }
  QString name = item->text(kFile);
  // Names ending in neither ".BIN" nor ".bin" get ".BIN" appended in the stored path.
  if (!name.endsWith(QStringLiteral(".BIN")) &&
      !name.endsWith(QStringLiteral(".bin"))) {
    name += QStringLiteral(".BIN");
  }
  // A root folder keeps its trailing slash after cleanPath, e.g. "C:/", so no second slash is
  // added there.
  const QString separator =
      folder_.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
  chosen_ = FromQString(folder_ + separator + name);
  accept();
}

}  // namespace billora
