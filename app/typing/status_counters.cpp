/*
 * Fills status panels 0 and 3 from the caret position, choosing the behaviour from panel 2's mode
 * text: empty while typing, or the evaluation view. In the evaluation view the column leaves out
 * the row prefix, and panel 3 shows what EvaluationCaretStatus finds at the caret in the tables
 * set by SetEvaluationTables. Any other mode updates panel 0 only.
 */
#include "app/typing/status_counters.h"

#include <QTextEdit>
#include <algorithm>

#include "app/shell/editor_text.h"
#include "app/shell/window_context.h"
#include "engine/measures/status_texts.h"
#include "engine/typing/evaluation_caret.h"

namespace billora {
namespace {

constexpr char kEvaluationView[] = "Jav\xEDt\xE1s";    // "Javítás"
constexpr char kUploadProgress[] = "Felt\xF6lt\xE9s";  // "Feltöltés"
// The evaluation rows begin with a two-character error prefix.
constexpr int kPrefixColumns = 2;

}  // namespace

StatusCounters::StatusCounters(WindowContext& form, EditorText& text,
                               const TypingHooks& hooks)
    : form_(form), text_(text), hooks_(hooks) {}

void StatusCounters::UpdateStatusCounters() {
  // Once the window is closing, no panel is touched.
  if (form_.state().closing) return;
  const std::string mode = form_.PanelText(2);
  const bool evaluation_view = mode == kEvaluationView;
  // The etalon window is hidden in the evaluation view only while nothing is selected.
  if (evaluation_view && !form_.Editor()->textCursor().hasSelection()) {
    RunHook(hooks_.hide_etalon_window);
  }
  const CaretPlace caret = text_.Caret();
  const int line = caret.line + 1;
  const int column = caret.column + 1;
  form_.SetPanelText(
      0,
      CaretStatus(line, evaluation_view ? std::max(column - kPrefixColumns, 0)
                                        : column));
  if (mode.empty()) {
    form_.SetPanelText(3, TypingStatus(static_cast<int>(text_.Text().size()),
                                       form_.state().correction_count));
  } else if (evaluation_view) {
    ShowEvaluationCaret(line, column);
  }
}

void StatusCounters::ShowEvaluationCaret(int line, int column) {
  EvaluationCaretText status;
  if (tables_ != nullptr)
    status = EvaluationCaretStatus(*tables_, text_.LineTexts(), line, column);
  switch (status.kind) {
    case EvaluationCaretText::Kind::kNothing:
      // An upload progress message in panel 3 survives a caret that has nothing under it.
      if (form_.PanelText(3).find(kUploadProgress) == std::string::npos) {
        form_.SetPanelText(3, "");
      }
      break;
    case EvaluationCaretText::Kind::kEtalonText:
      form_.SetPanelText(3, status.text);
      break;
    case EvaluationCaretText::Kind::kRunningCounts:
      form_.SetPanelText(3, status.text);
      form_.SetPanelText(1, "");
      break;
  }
}

}  // namespace billora
