/*
 * Marks misspelt words in the editor while a timed work is typed, by looking each finished word up
 * in a KnownWords set built from the etalon's words. CheckFinishedWord handles appending at the
 * end of the text. It marks an unknown word, and after a known word it rechecks the caret line and
 * up to two lines above. RecheckLineSpelling recolours one line and rewrites its marks, and
 * CheckAllWords does the whole text at once. marks_ records which columns are blue, so rechecks
 * know which lines need their plain colour back.
 */
#include "app/typing/spelling_view.h"

#include <QCheckBox>
#include <QMainWindow>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>
#include <utility>
#include <vector>

#include "app/shell/editor_edits.h"
#include "app/shell/editor_text.h"
#include "app/shell/window_context.h"
#include "engine/typing/live_spelling.h"
#include "engine/typing/online_spelling.h"

namespace billora {
namespace {

// Unknown words are drawn in this colour with the italic flag set; known words go back to black
// without it.
const QColor kUnknownColor(Qt::blue);
const QColor kKnownColor(Qt::black);

}  // namespace

SpellingView::SpellingView(WindowContext& form, EditorText& text,
                           const TypingHooks& hooks)
    : form_(form),
      text_(text),
      hooks_(hooks),
      check_box_(form.widget().findChild<QCheckBox*>(
          QStringLiteral("HibazasJelzese"))) {}

bool SpellingView::Active() const {
  const ProgramState& state = form_.state();
  return check_box_ != nullptr && check_box_->isChecked() &&
         state.timing_running && state.etalon_chosen;
}

void SpellingView::ReloadWords() {
  words_ = KnownWords(form_.state().etalon_words);
  words_taken_ = form_.state().etalon_words.size();
}

bool SpellingView::IsKnownWord(std::string_view word) {
  // The download replaces the list before a work begins; a list of another
  // length is taken over here too.
  if (form_.state().etalon_words.size() != words_taken_) ReloadWords();
  return words_.IsKnownWord(word);
}

// begin and end are byte offsets into the text. The mark runs from begin's column to the column of
// the last character, end - 1, on that character's line. Example: a line starts at 10 and the word
// is 14..18, giving column 4, last column 7, length 4. If begin lies on an earlier line, the
// column is clamped to 0.
void SpellingView::MarkUnknown(std::size_t begin, std::size_t end) {
  if (begin >= end) return;
  QTextEdit* editor = text_.editor();
  const CaretPlace place = PlaceOfOffset(text_.Lines(), end - 1);
  const LineSpan& line = text_.Lines()[place.line];
  const int column =
      static_cast<int>(begin > line.start ? begin - line.start : 0);
  marks_.Set(place.line, column, place.column - column + 1, true);
  FormatStretch(editor, text_.PositionOf(begin), text_.PositionOf(end),
                kUnknownColor, true);
}

void SpellingView::CheckFinishedWord() {
  if (!Active()) return;
  const std::vector<LineSpan>& lines = text_.Lines();
  const CaretPlace caret = text_.Caret();
  // The method acts only when the caret is on the last line at or past its last character, that
  // is, while the writer appends. Edits inside the text leave the colours alone.
  if (lines.empty() || caret.line != static_cast<int>(lines.size()) - 1 ||
      caret.column + 1 < static_cast<int>(lines[caret.line].length)) {
    return;
  }
  const std::string text = text_.Text();
  const FinishedWord word = FindFinishedWord(text);
  // recheck_ is kept for the line rechecks that follow, in this call and later ones.
  recheck_ = word.recheck;
  if (word.has_previous_part) {
    const std::string_view part = std::string_view(text).substr(
        word.previous_begin, word.previous_end - word.previous_begin);
    if (!part.empty() && !IsKnownWord(part)) {
      RunHook(hooks_.flash_etalon_window);
      MarkUnknown(word.previous_begin, word.previous_end);
    }
  }
  const std::string_view current =
      std::string_view(text).substr(word.begin, word.end - word.begin);
  QTextEdit* editor = text_.editor();
  // An empty current word has nothing to look up; the caret simply goes to the end.
  if (current.empty()) {
    CaretToEndPlain(editor);
    return;
  }
  if (IsKnownWord(current)) {
    // A known word may be a correction, so the caret line and the two lines above are rechecked
    // when recheck_ is set or they still carry marks.
    for (int line = caret.line; line >= std::max(0, caret.line - 2); --line) {
      RecheckIfStale(line, caret.column);
    }
    CaretToEnd(editor);
    return;
  }
  RunHook(hooks_.flash_etalon_window);
  MarkUnknown(word.begin, word.end);
  CaretToEndPlain(editor);
}

void SpellingView::RecheckIfStale(int line, int column) {
  if (recheck_ || marks_.AnyOnLine(line)) RecheckLineSpelling(line, column);
}

void SpellingView::RecheckLineSpelling(int line, int column) {
  if (!Active()) return;
  const std::vector<LineSpan>& lines = text_.Lines();
  if (line < 0 || line >= static_cast<int>(lines.size())) return;
  const LineSpan span = lines[line];
  const std::string line_text = text_.Text().substr(span.start, span.length);
  // Positions first: colouring changes the document and so the cached text.
  std::vector<Stretch> stretches;
  std::vector<LineWord> unknown;
  for (LineWord& word : LineWords(line_text)) {
    const std::size_t begin = span.start + word.column;
    if (IsKnownWord(word.text)) {
      // A known word is repainted black only when it may currently be blue: under recheck_, or
      // when it overlaps a marked column. Other known words are not touched.
      if (recheck_ || marks_.AnyIn(line, word.column, word.length)) {
        stretches.push_back({text_.PositionOf(begin),
                             text_.PositionOf(begin + word.length), kKnownColor,
                             false});
      }
    } else if (word.marked_length > 0) {
      stretches.push_back({text_.PositionOf(begin),
                           text_.PositionOf(begin + word.marked_length),
                           kUnknownColor, true});
      unknown.push_back(std::move(word));
    }
  }
  // The whole line is marked afresh: a word corrected to a shorter one
  // leaves no stale columns behind.
  marks_.Set(line, 0, SpellingMarks::kColumns, false);
  for (const LineWord& word : unknown)
    marks_.Set(line, word.column, word.marked_length, true);
  // The column is clamped to 0..span.length, so a caret past the end of the line lands at its end.
  const int caret = text_.PositionOf(
      span.start +
      std::min<std::size_t>(static_cast<std::size_t>(std::max(column, 0)),
                            span.length));
  QTextEdit* editor = text_.editor();
  FormatStretches(editor, stretches);
  CaretTo(editor, caret);
}

int SpellingView::CheckAllWords() {
  if (form_.state().etalon_words.size() != words_taken_) ReloadWords();
  const OnlineSpellingResult result = CheckOnlineSpelling(text_.Text(), words_);
  // Marks start empty here, and only unknown pieces of nonzero length are recorded, at the line
  // and column of their first byte.
  marks_.Clear();
  // Positions first: colouring changes the document and so the cached text.
  std::vector<Stretch> stretches;
  for (const SpellingPiece& piece : result.pieces) {
    const int from = text_.PositionOf(piece.offset);
    const int to = text_.PositionOf(piece.offset + piece.length);
    stretches.push_back(
        {from, to, piece.known ? kKnownColor : kUnknownColor, !piece.known});
    if (!piece.known && piece.length > 0) {
      const CaretPlace place = PlaceOfOffset(text_.Lines(), piece.offset);
      marks_.Set(place.line, place.column, static_cast<int>(piece.length),
                 true);
    }
  }
  QTextEdit* editor = text_.editor();
  FormatStretches(editor, stretches);
  // The caret ends at the end of the document, whatever its place before the check.
  editor->moveCursor(QTextCursor::End);
  return result.unknown_words;
}

}  // namespace billora
