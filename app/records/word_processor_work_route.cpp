#include "app/records/word_processor_work_route.h"

#include <QColor>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <filesystem>
#include <system_error>

#include "app/records/choice_commands.h"
#include "app/shell/busy_cursor.h"
#include "app/shell/document_commands.h"
#include "app/shell/editor_text.h"
#include "app/shell/rich_text_bridge.h"
#include "app/shell/typing_layout.h"
#include "app/shell/window_context.h"
#include "app/shell/word_processor_bridge.h"
#include "engine/records/durable_file.h"
#include "engine/records/typing_width.h"
#include "engine/records/word_processor_work.h"
#include "engine/records/work_choice.h"
#include "engine/shell/document_rules.h"
#include "engine/shell/rtf_reader.h"
#include "engine/shell/storage_paths.h"
#include "engine/text/lines.h"

namespace billora {
namespace {

// Shorter files are no documents a student typed.
constexpr std::uintmax_t kShortestWork = 40;
constexpr int kHeaderHalfPoints = 20;

// The converted document's text as the analysis wants it: the twin without
// the page-header group on the Courier route, the conversion itself
// otherwise; the editor's text when neither can be read.
std::string ConvertedText(const std::string& temp_folder, bool courier_route,
                          QTextEdit* editor) {
  const std::string file =
      temp_folder + (courier_route ? "tmp2.rtf" : "tmp.rtf");
  const Expected<std::string> read = ReadWholeFile(NativePath(file));
  if (read) {
    const Expected<std::string> text = ReadRtfText(*read);
    if (text) return *text;
  }
  return EditorText(editor).Text();
}

// The work's display: the editor's font, the page-header lines that the
// word-processor layout moved to the top in blue at size 10.
void ShowDisplay(QTextEdit* editor, const std::string& display_text,
                 int header_lines, const DocumentEnvironment& environment) {
  CharFormat format;
  format.font = environment.editor_font_name;
  format.half_points = environment.editor_font_size * 2;
  StyledDocument document = DocumentFromText(display_text, format);
  for (int i = 0;
       i < header_lines && i < static_cast<int>(document.paragraphs.size());
       ++i) {
    for (TextRun& run : document.paragraphs[i].runs) {
      run.format.half_points = kHeaderHalfPoints;
      run.format.color = kBlue;
    }
  }
  LoadStyledDocument(document, *editor->document());
}

// The page-header lines the layout moved to the top of the display (each
// cut to 94 characters, a "¶" after it).
int HeaderLinesOnTop(const ConvertedWorkInput& input,
                     const StoredWorkAnalysis& analysis) {
  constexpr std::size_t kHeaderCut = 94;
  int count = 0;
  std::size_t start = 0;
  const std::string& text = analysis.display_text;
  for (const std::string& header : input.header_lines) {
    if (header.empty()) break;
    const std::size_t end = text.find("\r\n", start);
    std::string line = text.substr(
        start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\xB6') line.pop_back();
    if (line != header.substr(0, kHeaderCut)) break;
    ++count;
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return count;
}

}  // namespace

void LoadWorkThroughWordProcessor(WindowContext& form,
                                  WordProcessorBridge& bridge,
                                  ChoiceCommands& choices,
                                  const std::string& path) {
  std::error_code error;
  const std::uintmax_t size =
      std::filesystem::file_size(NativePath(path), error);
  if (error || size < kShortestWork) return;
  if (!ReadWholeFile(NativePath(path))) return;

  ProgramState& state = form.state();
  QTextEdit* editor = form.Editor();
  DocumentCommands& documents = form.documents();
  {
    BusyCursor busy;
    editor->hide();
    documents.OpenDocument(path, OpenRoute::kWordProcessor);
    const EditorConversion& conversion = bridge.last_conversion();

    ConvertedWorkInput input;
    input.courier_route = conversion.converted.ok() && conversion.newer &&
                          conversion.courier_document;
    input.editor_text = conversion.converted.ok()
                            ? ConvertedText(documents.environment().temp_folder,
                                            input.courier_route, editor)
                            : EditorText(editor).Text();
    input.header_lines = conversion.header_lines;
    input.layout_lines = conversion.layout_lines;

    const int width = StoredWorkTypingWidth(
        state.etalon ? &*state.etalon : nullptr, state.page_margins);
    StoredWorkAnalysis analysis = AnalyseConvertedWork(input, width);

    const int header_lines =
        input.courier_route ? 0 : HeaderLinesOnTop(input, analysis);
    ShowDisplay(editor, analysis.display_text, header_lines,
                documents.environment());
    ApplyTypingWidth(editor, WorkDisplayColumns(analysis, width));
    state.converted_work_path = path;
    state.converted_work_text = JoinCrLf(analysis.lines);
    const bool has_lines = !analysis.lines.empty();
    choices.FinishWorkDisplay(std::move(analysis));
    // A document that gave no text (its conversion failed) is no work to
    // evaluate.
    if (!has_lines) {
      state.stored_work_loaded = false;
      form.EnableAction("JavtsMenuItem", false);
    }
  }
  editor->show();
  editor->setFocus();
}

}  // namespace billora
