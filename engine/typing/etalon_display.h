#pragma once
// The etalon window's model: which etalon lines it shows under which
// caption, where each shown line starts in its memo, and how the highlighted
// line follows the typing. Texts are CP1250; memo offsets count a CR LF after
// every shown line, as the window's memo text does.

#include <optional>
#include <string>
#include <vector>

namespace billora {

inline constexpr char kEnterCaptionPrefix[] =
    "E N T E R H A S Z N \xC1 L A T T A L - ";
inline constexpr char kNoEnterCaptionPrefix[] =
    "Sorv\xE9gi enterek n\xE9lk\xFCl - ";
inline constexpr char kCloseHint[] = "            Bez\xE1r\xE1s - Esc";
inline constexpr char kSeriesCloseHint[] = "          Bez\xE1r\xE1s - Esc";
inline constexpr char kSpaceMark = '\xB7';      // "·"
inline constexpr char kParagraphMark = '\xB6';  // "¶"

struct EtalonDisplayInput {
  // EtalonDisplayLines: display line 1 is lines[0].
  std::vector<std::string> lines;
  std::string etalon_path;     // LastEtalonPath; the caption uses its file name
  bool task_series = false;    // TaskSeriesMode
  std::string exercise_label;  // ExerciseLabel
  bool show_all_marks = false;  // ShowAllMarks
  bool uses_enter = false;      // EtalonUsesEnter
};

struct EtalonDisplay {
  std::string caption;  // with its prefix
  std::vector<std::string>
      lines;  // the shown lines; ShownLineCount is their number
  std::vector<int> line_start;  // LineStart, one per shown line
  std::vector<int> line_span;   // LineSpan: the line's length + 2

  int shown() const { return static_cast<int>(lines.size()); }
  // The memo's text: every shown line ends with CR LF.
  std::string MemoText() const;
  int MemoLength() const;
  // The memo's line and column of a memo offset (an offset inside a CR LF
  // belongs to the line it ends).
  int LineOf(int offset) const;
  // The offset without the LF of each CR LF before it: the position in a
  // text view that keeps one character per line break.
  int PlainOffset(int offset) const;
};

// ShowTabla's refill: the first text line, the caption and the lines.
EtalonDisplay RefillEtalonDisplay(const EtalonDisplayInput& input);

// The moving window: the top that belongs to a keystroke count, when any.
// The typing applies the three upper steps; the AutoMozgat check box also
// the home step for 300 keystrokes or fewer.
std::optional<int> MovingWindowTop(int keystrokes, bool home_step);

// A selection in the memo, by memo offsets.
struct MemoSelection {
  int start = 0;
  int length = 0;
  friend bool operator==(const MemoSelection&, const MemoSelection&) = default;
};

struct FollowSettings {
  bool uses_enter = false;          // EtalonUsesEnter
  bool line_follow = true;          // EtalonLineFollow
  bool highlight_on = true;         // EtalonHighlightOn
  bool correction_keys_on = false;  // CorrectionKeysOn
  int text_offset = 0;              // EtalonTextOffset
  int kept_lines = 0;               // KeptLines
};

// What the window does for one followed key: its steps in order (a
// highlight scrolls its line into view; the last selection stays), and the
// window's new top when the moving-window rule gives one.
struct FollowOp {
  enum class Kind { kHighlight, kSelect, kRemoveHighlight };
  Kind kind = Kind::kHighlight;
  int line = 0;             // kHighlight
  MemoSelection selection;  // kSelect; the memo's caret goes to its start
};

struct FollowStep {
  std::vector<FollowOp> ops;
  std::optional<int> top;

  // The selection the memo is left with.
  std::optional<MemoSelection> Result(const EtalonDisplay& display) const;
};

// The following state of the window: CurrentEtalonLine, LastHighlightedLine
// and WordAnchor, moved by the typing.
class EtalonFollower {
 public:
  int current_line() const { return current_line_; }
  int last_highlighted() const { return last_highlighted_; }
  int word_anchor() const { return word_anchor_; }
  void set_current_line(int line) { current_line_ = line; }

  // A refill forgets the caret-following highlight.
  void Refilled() { last_highlighted_ = -1; }
  // The new-document command: back to the first line.
  void Reset() {
    current_line_ = 0;
    word_anchor_ = 0;
  }

  // The line highlighted for a line index (HighlightLine's argument) and the
  // selection it makes; nothing past the shown lines.
  static std::optional<MemoSelection> LineSelection(
      const EtalonDisplay& display, int line);

  bool CaretFollowing(const FollowSettings& settings) const {
    return settings.line_follow &&
           (!settings.uses_enter || settings.correction_keys_on);
  }

  // An Enter typed with the correction keys off.
  FollowStep FollowEnter(const EtalonDisplay& display,
                         const FollowSettings& settings, int keystrokes);
  // An Enter in caret-following mode with the correction keys on.
  FollowStep FollowCaretEnter(const EtalonDisplay& display,
                              const FollowSettings& settings, int keystrokes);
  // A printable key in caret-following mode: `caret_line` is the editor's
  // display line holding the caret, `editor_text` its whole text (CR LF).
  FollowStep FollowCaret(const EtalonDisplay& display,
                         const FollowSettings& settings, int keystrokes,
                         int caret_line, const std::string& editor_text);

  // Everything the window does for a key (CR or printable, CP1250) while it
  // is in use.
  FollowStep Follow(const EtalonDisplay& display,
                    const FollowSettings& settings, int keystrokes,
                    unsigned char c, int caret_line,
                    const std::string& editor_text);

 private:
  void HighlightAhead(const EtalonDisplay& display, FollowStep& step) const;
  void FollowWord(const EtalonDisplay& display, const FollowSettings& settings,
                  const std::string& editor_text, FollowStep& step);

  int current_line_ = 0;
  int last_highlighted_ = -1;
  int word_anchor_ = 0;
};

}  // namespace billora
