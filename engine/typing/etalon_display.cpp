/*
 * Builds the etalon window's model from the etalon lines and moves its highlight and selection as
 * keys are typed. RefillEtalonDisplay picks the first shown line, the caption and the shown lines,
 * and records each line's memo start and span (length plus CR LF). EtalonFollower keeps the
 * current line, the last highlighted line and the word anchor between keys. Follow routes each key
 * to FollowEnter, FollowCaretEnter or FollowCaret, which return a FollowStep of highlight, select
 * and remove operations plus an optional window top. FollowStep::Result replays those operations
 * to find the selection the memo is left with.
 */
#include "engine/typing/etalon_display.h"

#include <algorithm>
#include <string_view>

#include "engine/shell/document_title.h"

namespace billora {
namespace {

// Display lines searched for the start of the text to copy.
constexpr int kTextStartSearch = 16;
// Header lines: an empty one is left out, a start mark taken off.
constexpr int kHeaderLines = 4;
// With more lines than this a highlight first scrolls two lines ahead.
constexpr int kScrollAheadFrom = 11;
// Word following: how far the typing must have moved on, the stretch of
// memo searched for the last word, and the selection's reach.
constexpr int kWordStep = 10;
constexpr int kWordSearch = 20;
constexpr int kWordTail = 21;
constexpr int kSelectionMin = 11;
constexpr int kSelectionMax = 30;

bool StartsWithMark(const std::string& line) {
  return !line.empty() && line[0] == '*';
}

std::string Unmarked(const std::string& line) {
  // Only the first '*' is taken off.
  return StartsWithMark(line) ? line.substr(1) : line;
}

// The first line to show (1-based): the first of lines 1..16 that begins with
// the start mark or follows an empty line; 1 when there is none.
int FirstTextLine(const std::vector<std::string>& lines) {
  // Only the first 16 lines are searched, fewer for a shorter etalon; an empty list returns 1
  // without indexing.
  const int searched =
      std::min<int>(kTextStartSearch, static_cast<int>(lines.size()));
  for (int i = 1; i <= searched; ++i) {
    if (StartsWithMark(lines[i - 1])) return i;
    if (i >= 2 && lines[i - 2].empty()) return i;
  }
  return 1;
}

}  // namespace

std::string EtalonDisplay::MemoText() const {
  std::string text;
  // Every shown line gets CR LF, the last one too, so the text's length equals MemoLength.
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

int EtalonDisplay::MemoLength() const {
  // The last line's start plus its span, which already counts its CR LF: lines "ab" and "c" have
  // starts 0 and 4, spans 4 and 3, length 7.
  return lines.empty() ? 0 : line_start.back() + line_span.back();
}

int EtalonDisplay::LineOf(int offset) const {
  for (int k = 0; k < shown(); ++k) {
    // The first line whose span, CR LF included, reaches past the offset; offsets beyond the memo
    // fall to the last line, and an empty display gives 0.
    if (offset < line_start[k] + line_span[k]) return k;
  }
  return std::max(0, shown() - 1);
}

int EtalonDisplay::PlainOffset(int offset) const {
  if (lines.empty()) return 0;
  const int k = LineOf(offset);
  const int column = std::clamp(offset - line_start[k], 0, line_span[k] - 1);
  return line_start[k] - k + column;
}

EtalonDisplay RefillEtalonDisplay(const EtalonDisplayInput& input) {
  const std::vector<std::string>& lines = input.lines;
  const int count = static_cast<int>(lines.size());
  const int first = input.task_series ? 1 : FirstTextLine(lines);
  const std::string file_name = PathFileName(input.etalon_path);

  EtalonDisplay display;
  std::vector<std::string> shown;
  auto take_header_rule = [&](int from) {
    // Empty lines are dropped only among the original first four and as the very last line, and
    // only those first four lose a start mark.
    for (int i = from; i <= count; ++i) {
      const std::string& line = lines[i - 1];
      if (line.empty() && (i <= kHeaderLines || i == count)) continue;
      shown.push_back(i <= kHeaderLines ? Unmarked(line) : line);
    }
  };
  if (input.task_series) {
    // The file name less its last four characters; a name of four characters or fewer gives an
    // empty base.
    const std::string base = file_name.size() > 4
                                 ? file_name.substr(0, file_name.size() - 4)
                                 : std::string();
    display.caption =
        base + ", Gyakorlat: " + input.exercise_label + kSeriesCloseHint;
    take_header_rule(first);
  } else if (count < 3 || first == 1) {
    display.caption = file_name + kCloseHint;
    for (const std::string& line : lines) {
      if (!line.empty()) shown.push_back(Unmarked(line));
    }
  } else {
    display.caption = lines[0] + kCloseHint;
    take_header_rule(first);
  }
  display.caption =
      (input.uses_enter ? kEnterCaptionPrefix : kNoEnterCaptionPrefix) +
      display.caption;

  int start = 0;
  // `line` is a copy, so the space and paragraph marks go only into the display's lines.
  for (std::string line : shown) {
    if (input.show_all_marks) {
      std::replace(line.begin(), line.end(), ' ', kSpaceMark);
      if (input.uses_enter) line += kParagraphMark;
    }
    // Measured after the marks, so a paragraph mark counts in the span; the 2 is the CR LF that
    // MemoText appends.
    const int span = static_cast<int>(line.size()) + 2;
    display.line_start.push_back(start);
    display.line_span.push_back(span);
    start += span;
    display.lines.push_back(std::move(line));
  }
  return display;
}

std::optional<int> MovingWindowTop(int keystrokes, bool home_step) {
  // Thresholds are checked from the top: 650 keystrokes gives 475; 300 gives 225 with the home
  // step and nothing without it.
  if (keystrokes > 900) return 110;
  if (keystrokes >= 600) return 475;
  if (keystrokes >= 301) return 350;
  if (home_step) return 225;
  return std::nullopt;
}

std::optional<MemoSelection> FollowStep::Result(
    const EtalonDisplay& display) const {
  std::optional<MemoSelection> result;
  // Later ops override earlier ones: a select replaces the result, a removal clears it, and a
  // highlight past the shown lines leaves the result as it was.
  for (const FollowOp& op : ops) {
    switch (op.kind) {
      case FollowOp::Kind::kHighlight:
        if (auto line = EtalonFollower::LineSelection(display, op.line))
          result = line;
        break;
      case FollowOp::Kind::kSelect:
        result = op.selection;
        break;
      case FollowOp::Kind::kRemoveHighlight:
        result.reset();
        break;
    }
  }
  return result;
}

std::optional<MemoSelection> EtalonFollower::LineSelection(
    const EtalonDisplay& display, int line) {
  if (line < 0 || line >= display.shown()) return std::nullopt;
  return MemoSelection{display.line_start[line], display.line_span[line]};
}

void EtalonFollower::HighlightAhead(const EtalonDisplay& display,
                                    FollowStep& step) const {
  // Only with more than 11 shown lines and before the last one; current_line_ + 2 may still lie
  // past the shown lines, which LineSelection then rejects.
  if (display.shown() > kScrollAheadFrom &&
      current_line_ < display.shown() - 1) {
    step.ops.push_back({FollowOp::Kind::kHighlight, current_line_ + 2, {}});
  }
}

FollowStep EtalonFollower::FollowEnter(const EtalonDisplay& display,
                                       const FollowSettings& settings,
                                       int keystrokes) {
  FollowStep step;
  // The counter moves before the settings are checked, so every Enter advances it even when line
  // follow is off.
  ++current_line_;
  step.top = MovingWindowTop(keystrokes, false);
  if (!settings.uses_enter || !settings.line_follow) return step;
  if (current_line_ >= display.shown()) {
    current_line_ = 0;
    step.ops.push_back(
        {FollowOp::Kind::kSelect, 0, {0, std::min(3, display.MemoLength())}});
    if (!settings.highlight_on)
      step.ops.push_back({FollowOp::Kind::kRemoveHighlight, 0, {}});
  }
  HighlightAhead(display, step);
  // Pushed after the look-ahead, so the current line is the highlight the memo ends with.
  step.ops.push_back({FollowOp::Kind::kHighlight, current_line_, {}});
  return step;
}

FollowStep EtalonFollower::FollowCaretEnter(const EtalonDisplay& display,
                                            const FollowSettings& settings,
                                            int keystrokes) {
  FollowStep step;
  // With the correction keys off neither counter moves.
  if (!settings.correction_keys_on) return step;
  ++current_line_;
  ++last_highlighted_;
  if (current_line_ >= display.shown()) {
    current_line_ = 0;
    last_highlighted_ = 0;
    step.ops.push_back(
        {FollowOp::Kind::kSelect, 0, {0, std::min(1, display.MemoLength())}});
  }
  step.ops.push_back({FollowOp::Kind::kHighlight, current_line_, {}});
  step.top = MovingWindowTop(keystrokes, false);
  return step;
}

FollowStep EtalonFollower::FollowCaret(const EtalonDisplay& display,
                                       const FollowSettings& settings,
                                       int keystrokes, int caret_line,
                                       const std::string& editor_text) {
  FollowStep step;
  int line = caret_line;
  if (settings.kept_lines > 0) line -= settings.kept_lines + 1;
  // At most two wraps by the shown count; a caret further down keeps a line past the shown ones,
  // and a negative line becomes 0.
  for (int k = 0; k < 2 && display.shown() > 0 && line >= display.shown();
       ++k) {
    line -= display.shown();
  }
  current_line_ = std::max(0, line);
  // The highlight and window top change only when the line differs from the last highlighted one;
  // a refill sets that to -1, so the next key always highlights.
  if (current_line_ != last_highlighted_) {
    HighlightAhead(display, step);
    step.ops.push_back({FollowOp::Kind::kHighlight, current_line_, {}});
    last_highlighted_ = current_line_;
    step.top = MovingWindowTop(keystrokes, false);
  }
  // Word following needs a text without line-end Enters, the highlight on and more than ten typed
  // characters.
  if (!settings.uses_enter && settings.highlight_on &&
      editor_text.size() > 10) {
    FollowWord(display, settings, editor_text, step);
  }
  return step;
}

// Within a line the highlight narrows to the stretch the student is about
// to copy: the memo position is estimated from the typed length, then put
// right after the last typed word when that word is found just before it.
void EtalonFollower::FollowWord(const EtalonDisplay& display,
                                const FollowSettings& settings,
                                const std::string& editor_text,
                                FollowStep& step) {
  const int memo_length = display.MemoLength();
  const int typed = static_cast<int>(editor_text.size());
  int p = std::min(memo_length, std::max(0, typed + 2 * current_line_ -
                                                settings.text_offset - 1));
  // The selection moves only once the estimate is more than ten characters past the anchor.
  if (p - word_anchor_ <= kWordStep) return;

  // Built only on the keys that move the selection.
  const std::string memo = display.MemoText();
  // The last 21 typed characters; the word is what follows their last space, or all of them when
  // there is none.
  const std::string_view tail =
      std::string_view(editor_text).substr(std::max(0, typed - kWordTail));
  const std::size_t space = tail.rfind(' ');
  const std::string_view word =
      space == std::string_view::npos ? tail : tail.substr(space + 1);
  if (!word.empty()) {
    // The word is looked for in the 20 memo characters starting 21 before the estimate; substr
    // clips that stretch at the memo's end.
    const int from = std::max(0, p - kWordSearch - 1);
    const std::size_t found =
        std::string_view(memo).substr(from, kWordSearch).find(word);
    if (found != std::string::npos) {
      const int place = from + static_cast<int>(found);
      // A match moves the estimate to just after the word only when that is still at least ten
      // characters past the anchor.
      if (place + static_cast<int>(word.size()) >= word_anchor_ + kWordStep) {
        p = place + static_cast<int>(word.size());
      }
    }
  }
  // The selection ends just before the first space or space mark from p's 11th character on, so it
  // is 10 to 29 characters long and is cut at the memo's end.
  int n = kSelectionMin;
  while (n < kSelectionMax) {
    const int at = p + n - 1;  // the n-th character counted from p as 1
    if (at < memo_length && (memo[at] == ' ' || memo[at] == kSpaceMark)) break;
    ++n;
  }
  const int length = std::max(0, std::min(n - 1, memo_length - p));
  step.ops.push_back({FollowOp::Kind::kSelect, 0, {p, length}});
  // The anchor records where this selection began and gates the next move.
  word_anchor_ = p;
}

FollowStep EtalonFollower::Follow(const EtalonDisplay& display,
                                  const FollowSettings& settings,
                                  int keystrokes, unsigned char c,
                                  int caret_line,
                                  const std::string& editor_text) {
  FollowStep step;
  if (c == '\r') {
    // With the correction keys off an Enter only counts lines; with them on it is followed only
    // when CaretFollowing allows it.
    if (!settings.correction_keys_on) {
      step = FollowEnter(display, settings, keystrokes);
    } else if (CaretFollowing(settings)) {
      step = FollowCaretEnter(display, settings, keystrokes);
    }
  } else if (c >= 32 && CaretFollowing(settings)) {
    step = FollowCaret(display, settings, keystrokes, caret_line, editor_text);
  }
  // With the highlight off, every step ends by removing it, after whatever the branch produced.
  if (!settings.highlight_on)
    step.ops.push_back({FollowOp::Kind::kRemoveHighlight, 0, {}});
  return step;
}

}  // namespace billora
