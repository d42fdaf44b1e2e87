// The commands that bring a document into the editor: OpenDocument, the open
// command, a dropped file and the file named on the command line.

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <filesystem>
#include <system_error>

#include "app/shell/document_commands.h"
#include "app/shell/document_reachable.h"
#include "app/shell/editor_edits.h"
#include "app/shell/editor_text.h"
#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "app/shell/rich_text_bridge.h"
#include "app/shell/window_context.h"
#include "engine/records/durable_file.h"
#include "engine/records/typing_width.h"
#include "engine/records/work_marker.h"
#include "engine/shell/document_keystrokes.h"
#include "engine/shell/document_rules.h"
#include "engine/shell/rtf_reader.h"
#include "engine/shell/storage_paths.h"
#include "engine/text/cp1250.h"
#include "engine/text/lines.h"

namespace billora {
namespace {

// The word processor's output, in the temporary folder.
constexpr char kConvertedFileName[] = "tmp.rtf";
// Its twin without the page-header group, which the editor would show as text.
constexpr char kCleanedFileName[] = "tmp2.rtf";
constexpr int kTopEmptyLinesRemoved = 4;
constexpr int kConvertedWaitSteps = 10;
constexpr int kConvertedWaitMs = 100;

// A converted document often starts with empty paragraphs (a page header's
// room, spacing); up to four of them go.
void RemoveEmptyTopLines(QTextDocument& document) {
  for (int i = 0; i < kTopEmptyLinesRemoved && document.blockCount() > 1; ++i) {
    const QTextBlock first = document.firstBlock();
    if (first.length() > 1) return;
    QTextCursor cursor(first);
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
  }
}

}  // namespace

bool DocumentCommands::LoadFile(const std::string& path) {
  const Expected<std::string> read = ReadWholeFile(NativePath(path));
  if (!read) return false;
  const std::string& bytes = *read;
  QTextDocument& document = *form_.Editor()->document();
  if (IsRtfBytes(bytes)) {
    const Expected<StyledDocument> rtf = ReadRtf(bytes);
    if (rtf) {
      LoadStyledDocument(*rtf, document);
      return true;
    }
  }
  // Plain text (or RTF the reader refused, shown as the text it is) in the
  // editor's font, so that it keeps its look when saved as RTF.
  CharFormat format;
  format.font = environment_.editor_font_name;
  format.half_points = environment_.editor_font_size * 2;
  // A text file in UTF-8 is read as such; anything else is CP1250.
  const std::string text =
      NormalizeLineEnds(IsRtfBytes(bytes) ? bytes : DecodeTextFile(bytes));
  LoadStyledDocument(DocumentFromText(text, format), document);
  return true;
}

bool DocumentCommands::LoadThroughWordProcessor(const std::string& path) {
  form_.SetPanelText(2, kWordStartingMode);
  form_.SetPanelText(1, "");
  const std::string converted = environment_.temp_folder + kConvertedFileName;
  const std::string cleaned = environment_.temp_folder + kCleanedFileName;
  std::error_code ignored;
  std::filesystem::remove(NativePath(converted), ignored);
  std::filesystem::remove(NativePath(cleaned), ignored);
  bool loaded = false;
  if (hooks_.convert_to_rtf && hooks_.convert_to_rtf(path, converted)) {
    // The word processor may still be writing when it reports success.
    for (int step = 0; step < kConvertedWaitSteps && !IsExistingFile(converted);
         ++step) {
      if (hooks_.pause) hooks_.pause(kConvertedWaitMs);
    }
    loaded = LoadFile(IsExistingFile(cleaned) ? cleaned : converted);
    if (loaded) RemoveEmptyTopLines(*form_.Editor()->document());
  } else {
    const std::string message = hooks_.conversion_failure_text
                                    ? hooks_.conversion_failure_text()
                                    : std::string(kWordConversionFailedText);
    form_.prompter().Error(message);
  }
  form_.SetPanelText(2, kWordDocumentMode);
  return loaded;
}

void DocumentCommands::ShowOpenedKeystrokes(const std::string& path) {
  if (path == environment_.work_file) return;
  const std::optional<int> keystrokes =
      OpenedDocumentKeystrokes(EditorText(form_.Editor()).Text(),
                               TypingWidthFor(form_.state().page_margins));
  if (!keystrokes) return;
  form_.state().current_keystrokes = *keystrokes;
  form_.SetPanelText(3, OpenedKeystrokesStatus(*keystrokes));
}

bool DocumentCommands::OpenDocument(const std::string& path, OpenRoute route) {
  ProgramState& state = form_.state();
  QTextEdit* editor = form_.Editor();
  editor->clear();
  form_.SetPanelText(2, "");
  form_.ClearPanel3();

  const bool loaded =
      route == OpenRoute::kWordProcessor && path != environment_.work_file
          ? LoadThroughWordProcessor(path)
          : LoadFile(path);

  ShowDocumentTitle(path);
  if (hooks_.keep_evaluation_rows_whole) hooks_.keep_evaluation_rows_whole();
  CaretToEnd(editor);
  state.current_keystrokes = 0;
  ShowOpenedKeystrokes(path);

  state.read_only_view = false;
  editor->setFocus();
  CaretToEnd(editor);
  editor->document()->setModified(false);
  ShowModified(false);
  return loaded;
}

void DocumentCommands::FileOpen() {
  SetTypingWrap();
  ProgramState& state = form_.state();
  state.save_cancelled = false;
  // A text whose save was cancelled stays: opening would discard it.
  if (!AskSaveChanges() || state.save_cancelled) return;

  // The editor is only cleared for a file that is opened: a teacher's text
  // (never asked about) or one the user chose not to save stays when the
  // dialog is cancelled or the file is refused.
  OpenDialogRequest request;
  request.title = kOpenDialogTitle;
  request.folder = FolderOf(state.last_work_path);
  request.filter = kOpenDialogFilter;
  const std::optional<OpenDialogChoice> choice =
      dialogs_->ChooseFileToOpen(request);
  if (!choice) return;

  const auto ask_retry = [this](const std::string& question) {
    Sound();
    return form_.prompter().Ask(MessageKind::kInformation,
                                MessageButtons::kYesNo,
                                question) == Answer::kYes;
  };
  if (!CheckDocumentReachable(choice->path, ask_retry, hooks_.pause)) return;

  if (!HasWorkMarker(NativePath(choice->path))) {
    Sound();
    form_.prompter().Inform(kNotMadeHereText);
    return;
  }
  if (!FileNew()) return;
  OpenDocument(choice->path);
  QTextEdit* editor = form_.Editor();
  editor->setReadOnly(choice->read_only);
  CaretToEnd(editor);
  QTextCharFormat black;
  black.setForeground(QColor(Qt::black));
  editor->mergeCurrentCharFormat(black);
  editor->document()->setModified(false);
  ShowModified(false);
  TakeSnapshot();
}

void DocumentCommands::FilesDropped(const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  if (!AskSaveChanges()) return;
  OpenDocument(paths.front());
}

bool DocumentCommands::OpenFromCommandLine(const std::string& path) {
  if (path.empty() || !IsExistingFile(path)) return false;
  OpenDocument(path);
  return true;
}

}  // namespace billora
