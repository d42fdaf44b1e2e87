/*
 * Opens a document in a visible Writer process for the teacher and reads it back when that process
 * ends. WordClick picks what to open: the file behind the view named in status panel 2, or, when
 * there is none, the editor's text exported to an RTF in the temp folder through the office
 * session; with nothing at all it starts Writer on a new document. StartWriter records the file's
 * modification time and size before the launch, and WriterFinished compares them afterwards,
 * reopening a changed source through the document commands or reloading the exported copy into the
 * editor. Only one process is watched at a time; starting another lets go of the earlier one.
 */
#include "app/shell/word_edit_command.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QUrl>

#include "app/shell/busy_cursor.h"
#include "app/shell/document_commands.h"
#include "app/shell/office_handover.h"
#include "app/shell/office_session.h"
#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "app/shell/window_context.h"
#include "app/shell/word_processor_bridge.h"
#include "engine/records/etalon_choice.h"
#include "engine/records/register_messages.h"
#include "engine/records/work_choice.h"
#include "engine/records/work_marker.h"
#include "engine/shell/document_rules.h"
#include "engine/shell/storage_paths.h"

namespace billora {
namespace {

// The visible Writer's own profile, kept apart from the converting instance's "office-profile"
// folder.
constexpr char kProfileFolder[] = "/billora/writer-profile";
// The editor's text is first written as the second name, then exported with page margins to this
// one, which Writer opens and which is read back.
constexpr char kEditedRtfName[] = "szerkesztes.rtf";
constexpr char kEditorRtfName[] = "szerkesztes-forras.rtf";

// EditMargins, in centimetres.
constexpr OfficeMargins kEditMargins{2.5, 2.0, 2.5, 2.5};

QString NativeQ(const std::string& path_text) {
  return QString::fromStdString(NativePath(path_text).string());
}

// A file the editor loads as it is; any other goes through the word
// processor.
bool OpensDirectly(const std::string& path) {
  // Any name shorter than four characters has no suffix, so it opens directly only when IsRtfFile
  // accepts it; only ".txt" and ".TXT" are compared, so ".Txt" goes through the word processor.
  if (IsRtfFile(NativePath(path))) return true;
  const std::string suffix =
      path.size() >= 4 ? path.substr(path.size() - 4) : std::string();
  return suffix == ".txt" || suffix == ".TXT";
}

}  // namespace

WordEditCommand::WordEditCommand(WindowContext& form, OfficeSession& office)
    : form_(form), office_(office) {
  // Public, so it may be set before the first start; StartWriter creates the folder each time.
  profile_folder =
      QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
      QString::fromLatin1(kProfileFolder);
  if (QAction* item = form.ActionNamed(QStringLiteral("WordItem"))) {
    connect(item, &QAction::triggered, this, &WordEditCommand::WordClick);
  }
}

WordEditCommand::~WordEditCommand() {
  // Writer stays open for the user; only our watch over it ends.
  if (writer_ != nullptr) {
    // Disconnecting keeps WriterFinished from running on a destroyed object, and without a parent
    // the QProcess is not destroyed with this object, which would end the running Writer.
    writer_->disconnect(this);
    writer_->setParent(nullptr);
  }
}

bool WordEditCommand::writer_running() const {
  // A process that is still starting counts as running.
  return writer_ != nullptr && writer_->state() != QProcess::NotRunning;
}

std::string WordEditCommand::SourceFile() const {
  const ProgramState& state = form_.state();
  // Evaluation view has a file only when a stored work was loaded; any other view name gives "",
  // which sends WordClick down the editor-text route.
  const std::string view = form_.PanelText(2);
  if (view == kWorkMode) return state.last_work_path;
  if (view == kEvaluationViewMode && state.stored_work_loaded) {
    return state.last_work_path;
  }
  if (view == kEtalonMode) return state.last_etalon_path;
  if (view == kWordDocumentMode) return state.office_document_path;
  return {};
}

// The editor's text on A4 with the editing margins, as Writer will show it.
bool WordEditCommand::PrepareEditorText(const std::string& path) {
  const std::string temp_folder = form_.documents().environment().temp_folder;
  const std::string plain = temp_folder + kEditorRtfName;
  QTextEdit* editor = form_.Editor();
  if (!WriteEditorAsRtf(editor, plain)) return false;
  OfficeMargins page = kEditMargins;
  // Evaluation and statistics views get the wide side margins; top and bottom keep kEditMargins'
  // values.
  if (IsViewOneOf(form_.PanelText(2), {kEvaluationViewMode, "Statisztika"})) {
    page.left_cm = kWideLeftCm;
    page.right_cm = kWideRightCm;
  }
  BusyCursor busy;
  const Expected<void> exported = office_.Export(
      NativePath(plain).string(), {{NativePath(path).string(), page}});
  if (!exported) {
    // On failure the session's message is shown and WordClick stops without starting Writer.
    form_.prompter().Error(exported.error());
    return false;
  }
  return true;
}

void WordEditCommand::WordClick() {
  ProgramState& state = form_.state();
  // Does nothing outside teacher mode, whatever the menu item's state.
  if (!state.teacher_mode) return;
  QTextEdit* editor = form_.Editor();
  const std::string source = SourceFile();
  if (source.empty() && editor->document()->isEmpty()) {
    // With an empty file_ WriterFinished reads nothing back.
    StartWriter({}, false);
    return;
  }
  const std::string view = form_.PanelText(2);
  // Marks are removed from the editor before its text is used; if that leaves it empty, nothing
  // opens.
  if (source.empty() || IsViewOneOf(view, {"Statisztika", kRegisterViewMode})) {
    RemovePilcrows(editor);
    if (editor->document()->isEmpty()) return;
  }
  if (!source.empty()) {
    StartWriter(source, true);
    return;
  }
  const std::string edited =
      form_.documents().environment().temp_folder + kEditedRtfName;
  if (!PrepareEditorText(edited)) return;
  // The text now lives in the exported file, so the editor counts as unmodified until a changed
  // copy comes back.
  editor->moveCursor(QTextCursor::Start);
  editor->document()->setModified(false);
  form_.documents().ShowModified(false);
  StartWriter(edited, false);
}

QProcessEnvironment WordEditCommand::WriterEnvironment() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Writer takes its interface language from the locale variables, LC_ALL
  // first; LANGUAGE alone does not move it.
  environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("hu_HU.UTF-8"));
  environment.insert(QStringLiteral("LANG"), QStringLiteral("hu_HU.UTF-8"));
  return environment;
}

void WordEditCommand::StartWriter(const std::string& file, bool source) {
  // The earlier process deletes itself when it finishes, so only the newest one is watched.
  if (writer_ != nullptr) {
    // An earlier Writer is left to the user; its end is no longer watched.
    writer_->disconnect(this);
    writer_->setParent(nullptr);
    connect(writer_, &QProcess::finished, writer_, &QObject::deleteLater);
  }
  file_ = file;
  file_is_source_ = source;
  const QFileInfo info(NativeQ(file));
  // A new document has no file to measure; its null time and -1 are never compared because file_
  // is empty.
  file_time_ = file.empty() ? QDateTime() : info.lastModified();
  file_size_ = file.empty() ? -1 : info.size();

  QDir().mkpath(profile_folder);
  QStringList arguments = {QStringLiteral("--writer"),
                           QStringLiteral("--nologo"),
                           QStringLiteral("--norestore"),
                           QStringLiteral("-env:UserInstallation=") +
                               QUrl::fromLocalFile(profile_folder).toString()};
  if (!file.empty()) arguments << NativeQ(file);
  writer_ = new QProcess(this);
  // Writer's output goes to this program's own stdout and stderr instead of unread buffers.
  writer_->setProcessChannelMode(QProcess::ForwardedChannels);
  writer_->setProcessEnvironment(WriterEnvironment());
  connect(writer_, &QProcess::finished, this, &WordEditCommand::WriterFinished);
  connect(writer_, &QProcess::errorOccurred, this,
          [this](QProcess::ProcessError error) {
            // A process that fails to start emits no finished signal, so the state is cleared and
            // WriterClosed emitted from here; other errors wait for finished.
            if (error == QProcess::FailedToStart) WriterFinished();
          });
  writer_->start(writer_program, arguments);
}

void WordEditCommand::WriterFinished() {
  QProcess* ended = writer_;
  // Cleared first, so writer_running is false while the document is read back; deleteLater because
  // this may run inside the process's own signal.
  writer_ = nullptr;
  if (ended != nullptr) ended->deleteLater();
  if (!file_.empty()) {
    const QFileInfo info(NativeQ(file_));
    // A file that still exists counts as changed when either value differs, e.g. a save that kept
    // the size but moved the time; a deleted file counts as unchanged.
    const bool changed = info.exists() && (info.lastModified() != file_time_ ||
                                           info.size() != file_size_);
    if (changed) {
      QTextEdit* editor = form_.Editor();
      if (file_is_source_) {
        form_.documents().OpenDocument(file_, OpensDirectly(file_)
                                                  ? OpenRoute::kAsItIs
                                                  : OpenRoute::kWordProcessor);
      } else {
        // The read-only state survives clear and LoadFile, and the reloaded text is marked
        // modified because it has not been saved to its own place.
        const bool read_only = editor->isReadOnly();
        editor->clear();
        form_.documents().LoadFile(file_);
        editor->setReadOnly(read_only);
        editor->moveCursor(QTextCursor::Start);
        editor->document()->setModified(true);
        form_.documents().ShowModified(true);
      }
    }
  }
  // Cleared so a later call reads nothing back; WriterClosed is emitted whether or not anything
  // changed.
  file_.clear();
  emit WriterClosed();
}

}  // namespace billora
