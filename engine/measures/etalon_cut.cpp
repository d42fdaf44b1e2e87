#include "engine/measures/etalon_cut.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/measures/line_similarity.h"
#include "engine/measures/text_window.h"
#include "engine/text/lines.h"

namespace billora {
namespace {

constexpr char kUnmatchableLine[] = "fffffffffffff";
constexpr int kTolerantSearchSpan = 2000;

bool IsPilcrow(unsigned char c) { return c == kPilcrow; }

class StreamCutter {
 public:
  explicit StreamCutter(std::string_view stream)
      : s_(stream), n_(static_cast<int>(stream.size())) {}

  int size() const { return n_; }
  std::string_view Stretch(int from, int to) const {
    return Window(s_, from, to);
  }

  // The last characters of `line` stand in the stream ending at `cut`, or,
  // for a line ending in a space, ending at a nearby space.
  bool EndCheck(std::string_view line, int window, int& cut) const {
    const int k = std::min<int>(window, line.size());
    if (k == 0) return true;
    std::string_view tail = line.substr(line.size() - k);
    auto ends_at = [&](int c) {
      return c >= k && c <= n_ && s_.substr(c - k, k) == tail;
    };
    if (ends_at(cut)) return true;
    if (line.back() != ' ') return false;
    for (int d : {1, -1, 2, -2}) {
      if (At(s_, cut + d) == ' ' && ends_at(cut + d)) {
        cut += d;
        return true;
      }
    }
    return false;
  }

  // The beginning of the next line follows the cut, possibly a little off.
  bool NextStartCheck(std::string_view next, int window, int& cut) const {
    const int k = std::min<int>(window, next.size());
    if (k == 0) return true;
    std::string_view head = next.substr(0, k);
    // The stream's space before the next line, which the line does not
    // begin with, is left to this stretch: the next one starts where the
    // line does.
    int space_before = 0;
    auto agree = [&](int c, int chars) {
      if (c < 0 || c > n_) return false;
      std::string_view h = head.substr(0, std::min<int>(chars, head.size()));
      int from = c + 1;
      space_before = 0;
      // A leading space on one side only is ignored.
      if (!h.empty() && h[0] == ' ' && At(s_, from) != ' ') {
        h.remove_prefix(1);
      } else if (!h.empty() && h[0] != ' ' && At(s_, from) == ' ') {
        ++from;
        space_before = 1;
      }
      return Window(s_, from, from + static_cast<int>(h.size()) - 1) == h;
    };
    std::array<int, 7> near = {0, 1, 2, 3, -1, -2, -3};
    for (int d : near) {
      if (agree(cut + d, k)) return Take(cut, d + space_before);
    }
    for (int d = 4; d <= window - 2; ++d) {
      if (agree(cut + d, k)) return Take(cut, d + space_before);
      if (agree(cut - d, k)) return Take(cut, -d + space_before);
    }
    for (int d : {1, -1}) {
      if (agree(cut + d, 4)) return Take(cut, d + space_before);
    }
    return false;
  }

  // The next line's beginning, read with the tolerance of the line
  // similarity, follows the cut moved to a nearby space.
  bool FuzzyNextStartCheck(std::string_view next, int window, int& cut) const {
    int c = cut;
    for (int d : {0, 1, -1, 2, -2, 3, -3, 4, -4}) {
      if (At(s_, cut + d) == ' ') {
        c = cut + d;
        break;
      }
    }
    const int k = std::min<int>(window, next.size());
    if (c < 0 || c >= n_) return false;
    int matches = CountResyncMatches(s_.substr(c, k + 8), next, k);
    if (matches >= std::max(window - 3, 3)) {
      cut = c;
      return true;
    }
    return false;
  }

  bool CutStands(std::string_view line, std::string_view next, int window_a,
                 int window_b, int& cut) const {
    for (int window : {window_a, window_b}) {
      int c = cut;
      if (EndCheck(line, window, c) || NextStartCheck(next, window, c)) {
        cut = c;
        return true;
      }
    }
    for (int window : {window_a, window_b}) {
      int c = cut;
      if (FuzzyNextStartCheck(next, window, c)) {
        cut = c;
        return true;
      }
    }
    return false;
  }

  // The last line ends at a word end: the next space within five
  // characters, or where its last two words stand near the cut.
  int AdjustLastCut(std::string_view line, int cut) const {
    for (int d = 0; d <= 5; ++d) {
      if (At(s_, cut + d) == ' ') {
        cut += d;
        break;
      }
    }
    std::string_view trimmed = line;
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.remove_suffix(1);
    size_t last_space = trimmed.rfind(' ');
    if (last_space == std::string_view::npos || last_space == 0) return cut;
    size_t before = trimmed.rfind(' ', last_space - 1);
    std::string_view last_two =
        before == std::string_view::npos ? trimmed : trimmed.substr(before + 1);
    const int len = static_cast<int>(last_two.size());
    const int limit = std::min(cut + 10, n_);
    // Search backwards so that the occurrence nearest the cut wins.
    for (int end = limit; end >= len && end >= cut - len - 10; --end) {
      if (s_.substr(end - len, len) == last_two) return end;
    }
    return cut;
  }

  // Where the line's beginning stands in the stream from `from` on; 0 when
  // it is nowhere.
  int FindLineStart(std::string_view line, int from) const {
    if (line.empty() || from > n_) return 0;
    for (int window : {21, 17}) {
      std::string_view head =
          line.substr(0, std::min<int>(window, line.size()));
      size_t at = s_.find(head, from - 1);
      if (at != std::string_view::npos) return static_cast<int>(at) + 1;
    }
    const int k = std::min<int>(21, line.size());
    const int needed = std::max(k - 2, 3);
    // The tolerant search looks a few dozen lines ahead only: a typist does
    // not leave out more than that, and a work that copies another text
    // would otherwise scan the whole etalon once for every line.
    const int last = std::min(n_, from + kTolerantSearchSpan);
    for (int p = from; p <= last; ++p) {
      if (CountResyncMatches(s_.substr(p - 1, k + 8), line, k) >= needed) {
        if (At(s_, p) == ' ' && line[0] != ' ') {
          ++p;
          if (At(s_, p) == ' ') ++p;
        }
        return p;
      }
    }
    return 0;
  }

 private:
  static bool Take(int& cut, int d) {
    cut += d;
    return true;
  }

  std::string_view s_;
  int n_;
};

// The stream's paragraph end, as the next line's beginning.
constexpr std::string_view kParagraphMark = "\xB6";

// A stretch ending in a space loses it (a lone space stays).
void TrimTrailingSpace(std::string_view& stretch) {
  if (stretch.size() > 1 && stretch.back() == ' ') stretch.remove_suffix(1);
}

void SetLine(std::string& slot, std::string_view text) {
  slot.assign(text.substr(0, std::min<size_t>(text.size(), kMaxLineLength)));
}

int FindFirstTextLine(std::string_view stream, const EvaluationTables& t) {
  const int k = std::min<int>(20, stream.size());
  std::string_view head = stream.substr(0, k);
  const int lines = std::min(20, t.work_line_count);
  for (int i = 1; i <= lines && k > 0; ++i) {
    const std::string& line = t.work_lines[i];
    if (std::string_view(line).starts_with(head) ||
        CountResyncMatches(stream, line, k) > k - 2) {
      return i;
    }
  }
  for (int i = 2; i <= t.work_line_count; ++i) {
    if (!t.work_lines[i].empty() && t.work_lines[i - 1].empty()) return i;
  }
  return 1;
}

}  // namespace

int CutEtalonToWork(std::string_view stream, EvaluationTables& t) {
  for (auto& line : t.etalon_lines) line.clear();
  // A line-keeping copy's paragraph end as " ¶" is not text to compare.
  for (int i = 1; i <= t.work_line_count; ++i) {
    std::string& line = t.work_lines[i];
    if (line.size() >= 2 && IsPilcrow(line.back()) &&
        line[line.size() - 2] == ' ') {
      line.resize(line.size() - 2);
    }
  }

  StreamCutter cutter(stream);
  const int first = FindFirstTextLine(stream, t);
  for (int i = 1; i < first; ++i) {
    t.etalon_lines[i] = i + 1 == first ? "" : kUnmatchableLine;
  }

  const int last_line =
      std::min(t.work_line_count, first + kEtalonCutMaxLines - 1);
  int shift = 0;  // etalon lines the work does not have, put in so far
  int pos = 0;    // last stream character used
  int j = first - 1;
  bool previous_without_text = false;
  for (int i = first; i <= last_line; ++i) {
    j = i + shift;
    if (j > kMaxLines) {
      j = kMaxLines;
      break;
    }
    std::string& slot = t.etalon_lines[j];
    slot.clear();
    std::string_view line = t.work_lines[i];
    if (line.empty()) {
      if (IsPilcrow(At(stream, pos + 1))) ++pos;
      previous_without_text = false;
      continue;
    }
    int start = pos + 1;
    if (start > cutter.size()) continue;
    int cut = std::min<int>(pos + line.size(), cutter.size());
    bool stands;
    if (i == last_line) {
      // The last line has no next line to set its cut right: a space the
      // stream has before it and the line has not is no part of its length.
      const unsigned char lead = At(stream, start);
      if ((lead == ' ' || IsPilcrow(lead)) && line[0] != ' ') {
        cut = std::min<int>(start + line.size(), cutter.size());
      }
      cut = std::min(cutter.AdjustLastCut(line, cut), cutter.size());
      // A cut moved onto the space after the word gave the line the rest of
      // that word, and the comparison tells a half word from a whole one.
      // A cut inside a word, with the word going on after it, leaves the
      // work's last word unfinished.
      const unsigned char at = At(stream, cut);
      const unsigned char after = At(stream, cut + 1);
      if (i == t.work_line_count && line.back() != ' ' && at != ' ' &&
          after != 0 && after != ' ' && !IsPilcrow(after)) {
        t.last_word_cut_short = true;
      }
      stands = true;
    } else if (t.work_lines[i + 1].empty()) {
      // The line ends its paragraph: its cut is the paragraph mark near
      // it, so that a word it left out or added moves no text over the
      // paragraph end. Without a mark near (an empty line the etalon does
      // not have) the cut stands as it is.
      int at_mark = cut;
      if (cutter.CutStands(line, kParagraphMark, 21, 16, at_mark)) {
        cut = at_mark;
      }
      stands = true;
    } else {
      stands = cutter.CutStands(line, t.work_lines[i + 1], 21, 16, cut);
    }
    if (!stands) {
      int found = cutter.FindLineStart(line, start);
      if (found > 0) {
        int new_cut = std::min<int>(found + line.size() - 1, cutter.size());
        if (cutter.CutStands(line, t.work_lines[i + 1], 12, 8, new_cut)) {
          std::string_view skipped = cutter.Stretch(start, found - 1);
          bool has_text = skipped.find_first_not_of(std::string_view(
                              " \xB6", 2)) != std::string_view::npos;
          if (has_text && previous_without_text) {
            // The skipped text is what the previous line copied, with the
            // words it left out: it is that line's etalon.
            TrimTrailingSpace(skipped);
            SetLine(t.etalon_lines[j - 1], skipped);
          } else if (has_text && j < kMaxLines) {
            SetLine(slot, skipped.substr(0, std::max(t.display_width - 5, 1)));
            ++shift;
            ++j;
          }
          start = found;
          cut = new_cut;
          stands = true;
        }
      }
    }
    previous_without_text = !stands;
    if (!stands) continue;
    std::string_view stretch = cutter.Stretch(start, cut);
    TrimTrailingSpace(stretch);
    SetLine(t.etalon_lines[j], stretch);
    pos = std::max(cut, pos);
  }
  int count = std::max(j, 0);
  while (count > 0 && t.etalon_lines[count].empty()) --count;
  t.etalon_line_count = count;
  return first;
}

}  // namespace billora
