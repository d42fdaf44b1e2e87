/*
 * Implements the keystroke count command and the snapshot check it runs first. Leutesszam puts
 * back a text changed outside the typing rules, counts the keystrokes after the header and in the
 * selection, and writes the counts to status panel 3 and a message. It then colours the header,
 * except in two panel-2 modes, and restores the editor's modified flag and panel 2 as it found
 * them.
 */
#include "app/typing/keystroke_command.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>

#include "app/shell/editor_edits.h"
#include "app/shell/editor_text.h"
#include "app/shell/prompter.h"
#include "app/shell/window_context.h"
#include "app/typing/correction_switch.h"
#include "engine/measures/header_end.h"
#include "engine/measures/keystrokes.h"
#include "engine/measures/status_texts.h"
#include "engine/typing/integrity_check.h"
#include "engine/typing/typing_rules.h"

namespace billora {
namespace {

// The panel-2 texts of the two modes in which the header is left uncoloured.
constexpr char kEvaluationView[] = "Jav\xEDt\xE1s";  // "Javítás"
constexpr char kTodaysWork[] = "Mai munka";

}  // namespace

KeystrokeCommand::KeystrokeCommand(WindowContext& form, EditorText& text,
                                   CorrectionSwitch& correction_switch)
    : form_(form), text_(text), correction_switch_(correction_switch) {}

bool KeystrokeCommand::RestoreSnapshotIfChanged() {
  ProgramState& state = form_.state();
  QTextEdit* editor = form_.Editor();
  const std::string& text = text_.Text();
  // The check is skipped and reports false when there is no valid snapshot, in a read-only view,
  // for an unmodified document, or for a text that is empty or longer than kCheckedTextLimit.
  if (state.text_snapshot.empty() || !state.snapshot_valid ||
      state.read_only_view || !editor->document()->isModified() ||
      text.empty() || text.size() > kCheckedTextLimit) {
    return false;
  }
  if (SnapshotStillHolds(text, state.text_snapshot)) return false;
  RefillEditor(editor, RestoredText(state.text_snapshot));
  // The snapshot is taken again from the refilled editor, so the next check compares against the
  // restored text.
  state.text_snapshot = text_.Text();
  return true;
}

void KeystrokeCommand::ColourHeader(std::size_t header_end) {
  QTextEdit* editor = form_.Editor();
  // The header runs from the document start to header_end, an offset in the text that PositionOf
  // turns into an editor position.
  FormatStretch(editor, 0, text_.PositionOf(header_end), QColor(Qt::blue),
                true);
  CaretToEndPlain(editor);
}

void KeystrokeCommand::Leutesszam() {
  QTextEdit* editor = form_.Editor();
  // Saved first because the restore and the colouring both mark the document modified; it is put
  // back after them.
  const bool was_modified = editor->document()->isModified();
  // The status updater leaves panel 3 alone while panel 2 holds something.
  const bool borrowed_mode = form_.PanelText(2).empty();
  // Panel 2 is cleared again at the end only when it was borrowed here.
  if (borrowed_mode) form_.SetPanelText(2, " ");

  RestoreSnapshotIfChanged();

  const std::string& text = text_.Text();
  const std::size_t header_end = FindHeaderEnd(text_.LineTexts(), text);
  // The total counts from the end of the header to the end of the text, so the header's own
  // characters are never counted.
  const int total = CountKeystrokes(text, header_end, text.size());
  const QTextCursor cursor = editor->textCursor();
  // The selection's editor positions are turned into text offsets before counting.
  const int selected =
      CountKeystrokes(text, text_.OffsetOf(cursor.selectionStart()),
                      text_.OffsetOf(cursor.selectionEnd()));
  const int shown = SelectedKeystrokesShown(selected, total);
  form_.state().current_keystrokes = total;
  form_.SetPanelText(3, KeystrokeCountStatus(total, shown));
  form_.prompter().Inform(KeystrokeCountMessage(total, shown));

  // Read after the borrow: a borrowed panel holds " ", which matches neither mode, so the header
  // is coloured.
  const std::string mode = form_.PanelText(2);
  // A header_end of 0 means there is no header to colour.
  if (header_end > 0 && mode != kEvaluationView && mode != kTodaysWork) {
    ColourHeader(header_end);
  }
  editor->document()->setModified(was_modified);
  // The modified flag is set back only after the colouring, because colouring would otherwise
  // leave the text marked as changed.
  correction_switch_.ShowModified(was_modified);
  if (borrowed_mode) form_.SetPanelText(2, "");
  editor->setFocus();
}

}  // namespace billora
