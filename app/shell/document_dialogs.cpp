/*
 * Turns the program's filter strings, labels and semicolon-separated patterns alternating between
 * '|' marks, into Qt name filters, and answers the open and save questions two ways: FileDialogs
 * runs Qt's own file dialog after MakeFileDialogHungarian, the open one with an added read-only
 * box, while ScriptedDocumentDialogs records each request and replays queued answers in order.
 */
#include "app/shell/document_dialogs.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>

#include "app/shell/qt_text.h"
#include "app/shell/qt_translations.h"

namespace billora {
namespace {

// The read-only box of the open dialog, as the system's dialog words it.
constexpr char kReadOnlyBoxText[] = "Megnyit\xE1s csak olvas\xE1sra";

QString PatternsOf(const QString& patterns) {
  QStringList both;
  for (const QString& pattern : patterns.split(QLatin1Char(';'))) {
    for (const QString& form : {pattern.toLower(), pattern.toUpper()}) {
      if (!both.contains(form)) both << form;
    }
  }
  return both.join(QLatin1Char(' '));
}

}  // namespace

QStringList QtNameFilters(std::string_view filter) {
  const QStringList parts = ToQString(filter).split(QLatin1Char('|'));
  QStringList filters;
  // Parts are taken in label and pattern pairs, and a last unpaired part is dropped: "Text|*.txt"
  // becomes "Text (*.txt *.TXT)".
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    filters << parts[i] + QStringLiteral(" (") + PatternsOf(parts[i + 1]) +
                   QLatin1Char(')');
  }
  return filters;
}

std::optional<OpenDialogChoice> FileDialogs::ChooseFileToOpen(
    const OpenDialogRequest& request) {
  QFileDialog dialog(parent_, ToQString(request.title),
                     ToQString(request.folder));
  // Qt's own dialog, so that the read-only box can be added to it.
  MakeFileDialogHungarian(dialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setNameFilters(QtNameFilters(request.filter));
  auto* read_only = new QCheckBox(ToQString(kReadOnlyBoxText), &dialog);
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
    // The box is added as a new last row spanning all columns, only when the dialog's layout is a
    // grid.
    grid->addWidget(read_only, grid->rowCount(), 0, 1, grid->columnCount());
  }
  // A cancelled dialog or an empty selection gives no choice; otherwise the first selected file
  // and the box's state are returned.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return OpenDialogChoice{FromQString(dialog.selectedFiles().front()),
                          read_only->isChecked()};
}

std::optional<std::string> FileDialogs::ChooseFileToSave(
    const SaveDialogRequest& request) {
  QFileDialog dialog(parent_, QString(), ToQString(request.folder));
  MakeFileDialogHungarian(dialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  // The command asks its own question about an existing file.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(QtNameFilters(request.filter));
  // Qt appends this suffix to a typed name that has none.
  dialog.setDefaultSuffix(ToQString(request.default_extension));
  if (!request.proposed.empty()) dialog.selectFile(ToQString(request.proposed));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return FromQString(dialog.selectedFiles().front());
}

std::optional<OpenDialogChoice> ScriptedDocumentDialogs::ChooseFileToOpen(
    const OpenDialogRequest& request) {
  open_requests_.push_back(request);
  // Every request is recorded first; with no queued answer the result is nullopt, as for a
  // cancelled dialog.
  if (opens_.empty()) return std::nullopt;
  std::optional<OpenDialogChoice> choice = std::move(opens_.front());
  opens_.pop_front();
  return choice;
}

std::optional<std::string> ScriptedDocumentDialogs::ChooseFileToSave(
    const SaveDialogRequest& request) {
  save_requests_.push_back(request);
  if (saves_.empty()) return std::nullopt;
  std::optional<std::string> path = std::move(saves_.front());
  saves_.pop_front();
  return path;
}

}  // namespace billora
