#include "engine/measures/char_compare.h"

#include <algorithm>
#include <array>

#include "engine/measures/line_similarity.h"
#include "engine/measures/text_window.h"

namespace billora {
namespace {

constexpr int kLineBuffer = 256;
// Spaces after an etalon line's end: a work line's closing space and the
// windows of the mismatch rules read up to five characters beyond.
constexpr int kEtalonEndRoom = 6;

// A line padded with spaces in a fixed buffer (no allocation per character).
class PaddedLine {
 public:
  void Set(std::string_view text, int padded_length) {
    length_ = std::min<int>(text.size(), kLineBuffer);
    std::copy_n(text.begin(), length_, buffer_.begin());
    padded_ = std::clamp(padded_length, length_, kLineBuffer);
    std::fill(buffer_.begin() + length_, buffer_.begin() + padded_, ' ');
  }
  std::string_view view() const { return {buffer_.data(), size_t(padded_)}; }
  std::string_view text() const { return {buffer_.data(), size_t(length_)}; }
  int length() const { return length_; }

 private:
  std::array<char, kLineBuffer> buffer_;
  int length_ = 0;
  int padded_ = 0;
};

std::string_view FirstFive(std::string_view word) {
  return word.substr(0, std::min<size_t>(word.size(), 5));
}

// 1-based position of the first space at or after `from` in `s`, 0 if none.
int SpaceFrom(std::string_view s, int from) {
  if (from < 1) from = 1;
  if (from > static_cast<int>(s.size())) return 0;
  size_t at = s.find(' ', from - 1);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

// 1-based start of the word that holds position i.
int WordStart(std::string_view s, int i) {
  while (i > 1 && At(s, i - 1) != ' ') --i;
  return i;
}

class LineComparer {
 public:
  LineComparer(EvaluationTables& t, int r, int wi, int ei,
               std::string_view etalon)
      : t_(t),
        row_(t.rows[r]),
        marks_(t.marks[r]),
        typed_over_(t.row_etalon_typed[r]),
        r_(r),
        wi_(wi),
        ei_(ei) {
    const int width = t.display_width - 3;
    w_line_.Set(t.work_lines[wi], width);
    e_line_.Set(etalon, EtalonPadding(etalon));
    row_.clear();
    typed_over_.clear();
  }

  CharCompareResult Run() {
    const int w_len = w_line_.length();
    // Each pass consumes a work or an etalon character; the bound only
    // guards against a rule combination that would not.
    int guard = 4 * (kLineBuffer + 8);
    do {
      ++c_;
      ++w_;
      ++e_;
      if (c_ >= kMarkColumns - 1 || --guard == 0) break;
      if (e_ < 1) {
        Mismatch();
        break;
      }
      if (c_ == 1 && e_ + 5 < e_line_.length() && W(1) != E(1)) {
        ExtraFirstWord();
        if (w_ > w_len) break;
      }
      if (W(w_) == E(e_)) {
        Append(W(w_), false);
      } else {
        Mismatch();
      }
    } while (w_ < w_len);
    CharCompareResult result;
    result.etalon_lines_consumed = consumed_;
    const int e_len = e_line_.length();
    if (e_ < e_len) {
      result.etalon_left_over = true;
      const bool last_work_line = wi_ >= t_.work_line_count;
      if (last_work_line && w_len > 0 && W(w_len) != ' ' &&
          E(std::max(e_, 0) + 1) != ' ') {
        t_.last_word_cut_short = true;
      }
      if (!last_work_line && !t_.work_lines[wi_ + 1].empty()) {
        for (int k = std::max(e_, 0) + 1; k <= e_len; ++k) {
          ++c_;
          Append(E(k) == ' ' ? ' ' : '*', true);
          Fault(E(k), 0);
        }
        e_ = e_len;
      }
    }
    typed_over_.append(e_line_.text().substr(0, std::clamp(e_, 0, e_len)));
    // The cut of a flowing etalon drops the space it was cut at, which the
    // work's wrapped line still ends in: that space was asked for too.
    if (!t_.enter_use && e_ > e_len && w_len > 0 && W(w_len) == ' ') {
      typed_over_.push_back(' ');
    }
    return result;
  }

 private:
  // An etalon line as long as the row, or longer (the work line left a
  // word out), still has spaces after its end to meet the work line's
  // closing space, as the shorter lines have.
  int EtalonPadding(std::string_view etalon) const {
    return std::max(t_.display_width - 3,
                    static_cast<int>(etalon.size()) + kEtalonEndRoom);
  }

  std::string_view Wv() const { return w_line_.view(); }
  std::string_view Ev() const { return e_line_.view(); }
  unsigned char W(int i) const { return At(Wv(), i); }
  unsigned char E(int i) const { return At(Ev(), i); }
  bool Eq(int ea, int eb, int wa, int wb) const {
    return WindowsEqual(Ev(), ea, eb, Wv(), wa, wb);
  }

  // Puts a character at column c_ (the row is c_ − 1 long before).
  void Append(unsigned char ch, bool marked) {
    if (c_ < 1 || c_ >= kMarkColumns) return;
    row_.resize(c_ - 1, ' ');
    row_.push_back(static_cast<char>(ch));
    marks_[c_] = marked ? 1 : 0;
  }

  // The etalon character at `e`, 0 past the etalon line's end (where the
  // padding stands).
  unsigned char Expected(int e) const {
    return e >= 1 && e <= e_line_.length() ? E(e) : 0;
  }

  void Fault(unsigned char expected, unsigned char typed) {
    if (c_ < 1 || c_ >= kMarkColumns) return;
    t_.char_faults.push_back({r_, c_, expected, typed});
  }

  // The work character at w_ stands where the etalon has another one
  // (`extra` false) or none.
  void Wrong(bool extra) {
    const unsigned char ch = W(w_);
    const bool extra_space = ch == ' ' && W(w_ - 1) == ' ' &&
                             E(e_ - 1) == ' ' && E(e_) != ' ' &&
                             W(w_ + 1) == E(e_);
    const bool line_end_hyphen = ch == '-' && w_ == w_line_.length();
    if (extra_space || line_end_hyphen) {
      Append(ch, false);
    } else {
      Append(ch == ' ' ? '_' : ch, true);
      Fault(extra ? 0 : Expected(e_), ch);
    }
  }

  void Missing(unsigned char expected) {
    Append('*', true);
    Fault(expected, 0);
    --w_;
  }

  // `count` characters left out of the work, then e_ moves on.
  void MissingRun(int count) {
    for (int k = 0; k < count; ++k) {
      if (k > 0) {
        ++w_;
        ++c_;
      }
      Missing(Expected(e_ + k));
    }
    e_ += count - 1;
  }

  void Mismatch() {
    const int e = e_;
    const int w = w_;
    if (Eq(e + 1, e + 2, w + 1, w + 2)) return Wrong(false);
    if (Eq(e + 1, e + 2, w, w + 1)) return Missing(Expected(e));
    if (Eq(e, e + 1, w + 1, w + 2)) {
      Wrong(true);
      --e_;
      return;
    }
    if (Eq(e + 2, e + 3, w + 2, w + 3)) return Wrong(false);
    if (Eq(e + 2, e + 3, w, w + 1)) return MissingRun(2);
    if (Eq(e, e + 1, w + 2, w + 3)) {
      Wrong(true);
      --e_;
      return;
    }
    if (Eq(e + 3, e + 5, w, w + 2)) return MissingRun(3);
    if (Eq(e, e + 2, w + 3, w + 5)) {
      for (int k = 0; k < 3; ++k) {
        if (k > 0) {
          ++w_;
          ++c_;
        }
        Wrong(true);
      }
      --e_;
      return;
    }
    if (w == 1) {
      if (Eq(e + 4, e + 8, w, w + 4)) return MissingRun(4);
      if (Eq(e + 5, e + 9, w, w + 4)) return MissingRun(5);
    }
    if (SkippedEtalonWord()) return;
    if (SkippedRestOfEtalonWord()) return;
    if (MisspeltWord()) return;
    if (LineRunOn()) return;
    Append(W(w_) == ' ' ? '_' : W(w_), true);
    Fault(Expected(e_), W(w_));
  }

  // The work begins with a word the etalon does not have: its second and
  // third words together are the etalon's first two.
  void ExtraFirstWord() {
    std::string_view w = w_line_.text();
    std::string_view e = e_line_.text();
    auto word = [](std::string_view s, int from, int* next) {
      int end = SpaceFrom(s, from);
      *next = end ? end + 1 : static_cast<int>(s.size()) + 1;
      return Window(s, from, end ? end - 1 : static_cast<int>(s.size()));
    };
    int w2_from, w3_from, w_after, e2_from, e_after;
    std::string_view w1 = word(w, 1, &w2_from);
    std::string_view w2 = word(w, w2_from, &w3_from);
    std::string_view w3 = word(w, w3_from, &w_after);
    std::string_view e1 = word(e, 1, &e2_from);
    std::string_view e2 = word(e, e2_from, &e_after);
    if (w2_from > static_cast<int>(w.size()) || w1 == e1) return;
    if (w2.size() + w3.size() != e1.size() + e2.size()) return;
    auto joined_at = [](std::string_view a, std::string_view b, size_t i) {
      return i < a.size() ? a[i] : b[i - a.size()];
    };
    for (size_t i = 0; i < e1.size() + e2.size(); ++i) {
      if (joined_at(w2, w3, i) != joined_at(e1, e2, i)) return;
    }
    for (int k = 1; k < w2_from - 1; ++k) {
      Append(W(k), true);
      Fault(0, W(k));
      ++c_;
    }
    Append(' ', false);
    ++c_;
    w_ = w2_from;
  }

  bool SkippedEtalonWord() {
    std::string_view w = w_line_.text();
    std::string_view e = e_line_.text();
    if (!(w_ == 1 || W(w_ - 1) == ' ') || !(e_ == 1 || E(e_ - 1) == ' ') ||
        E(e_) == ' ') {
      return false;
    }
    int w_end = SpaceFrom(w, w_);
    int e_end = SpaceFrom(e, e_);
    if (w_end == 0 || e_end == 0) return false;
    int next_e_end = SpaceFrom(e, e_end + 1);
    if (next_e_end == 0) return false;
    std::string_view work_word = Window(w, w_, w_end - 1);
    std::string_view next_etalon_word = Window(e, e_end + 1, next_e_end - 1);
    if (FirstFive(work_word) != FirstFive(next_etalon_word)) return false;
    const int length = e_end - e_;
    for (int k = 0; k < length; ++k) {
      Append('*', true);
      Fault(E(e_ + k), 0);
      ++c_;
    }
    Append(' ', false);
    e_ = e_end;
    --w_;
    return true;
  }

  bool SkippedRestOfEtalonWord() {
    std::string_view w = w_line_.text();
    std::string_view e = e_line_.text();
    if (w_ > static_cast<int>(w.size()) || e_ > static_cast<int>(e.size())) {
      return false;
    }
    const int w_start = WordStart(w, w_);
    int w_end = SpaceFrom(w, w_);
    std::string_view work_word =
        Window(w, w_start, w_end ? w_end - 1 : int(w.size()));
    const int e_start = WordStart(e, e_);
    int e_end = SpaceFrom(e, e_);
    if (e_end == 0 || work_word.empty()) return false;
    int next_e_end = SpaceFrom(e, e_end + 1);
    std::string_view next_etalon_word =
        Window(e, e_end + 1, next_e_end ? next_e_end - 1 : int(e.size()));
    if (work_word != next_etalon_word) return false;
    // Take back what was written of the work word, then show the whole
    // etalon word as missing and compare the work word with the next one.
    const int written = w_ - w_start;
    c_ -= written + 1;  // c_ is now the last column kept
    for (int k = c_ + 1; k < kMarkColumns && k <= c_ + written + 1; ++k)
      marks_[k] = 0;
    while (!t_.char_faults.empty() && t_.char_faults.back().row == r_ &&
           t_.char_faults.back().column > c_) {
      t_.char_faults.pop_back();
    }
    row_.resize(std::max(c_, 0));
    for (int k = e_start; k < e_end; ++k) {
      ++c_;
      Append('*', true);
      Fault(E(k), 0);
    }
    ++c_;
    Append(' ', false);
    w_ = w_start - 1;
    e_ = e_end;
    return true;
  }

  bool MisspeltWord() {
    std::string_view w = w_line_.text();
    std::string_view e = e_line_.text();
    int w_end = SpaceFrom(w, w_);
    int e_end = SpaceFrom(e, e_);
    if (w_end == 0 || e_end == 0) return false;
    int next_w_end = SpaceFrom(w, w_end + 1);
    int next_e_end = SpaceFrom(e, e_end + 1);
    std::string_view next_w =
        Window(w, w_end + 1, next_w_end ? next_w_end - 1 : int(w.size()));
    std::string_view next_e =
        Window(e, e_end + 1, next_e_end ? next_e_end - 1 : int(e.size()));
    if (FirstFive(next_w) != FirstFive(next_e)) return false;
    const int first_column = c_;
    for (int k = w_; k < w_end; ++k) {
      if (k > w_) ++c_;
      Append(W(k), true);
    }
    FaultsOfMisspeltRest(Window(w, w_, w_end - 1), Window(e, e_, e_end - 1),
                         first_column);
    ++c_;
    Append(' ', false);
    w_ = w_end;
    e_ = e_end;
    return true;
  }

  // The work ran on into the next etalon line without a line break.
  bool LineRunOn() {
    const int ei = ei_ + consumed_;
    const int wi = wi_;
    if (ei + 2 > t_.etalon_line_count || wi + 1 > t_.work_line_count)
      return false;
    const std::string& next_work = t_.work_lines[wi + 1];
    if (LinesCorrespond(t_.etalon_lines[ei + 1], next_work)) return false;
    int lines_on;
    if (LinesCorrespond(t_.etalon_lines[ei + 2], next_work)) {
      lines_on = 1;
      Append('#', true);
      if (t_.enter_use) Fault('\r', 0);
      ++c_;
    } else if (ei + 3 <= t_.etalon_line_count &&
               LinesCorrespond(t_.etalon_lines[ei + 3], next_work)) {
      lines_on = 2;
    } else {
      return false;
    }
    consumed_ += lines_on;
    SwitchEtalon(t_.etalon_lines[ei + lines_on]);
    if (e_ > 0 && e_ < static_cast<int>(Ev().size()) && E(e_) == W(w_)) {
      Append(W(w_), false);
    } else {
      Append(W(w_) == ' ' ? '_' : W(w_), true);
      Fault(Expected(e_), W(w_));
    }
    return true;
  }

  // Goes on against another etalon line, lining up the last word
  // boundaries of both lines.
  void SwitchEtalon(std::string_view etalon) {
    // The work ran past the line it leaves: all of it was typed over, and
    // its Enter was due.
    typed_over_.append(e_line_.text());
    if (t_.enter_use) typed_over_.push_back('\r');
    e_line_.Set(etalon, EtalonPadding(etalon));
    std::string_view e = e_line_.text();
    std::string_view w = w_line_.text();
    size_t e_space = e.rfind(' ');
    int e_last =
        e_space == std::string_view::npos ? int(e.size()) : int(e_space) + 1;
    int w_last = 0;
    for (int k = int(w.size()); k >= std::max(1, w_ - 4); --k) {
      if (At(w, k) == ' ') {
        w_last = k;
        break;
      }
    }
    if (w_last == 0) {
      e_ = w_ + int(e.size()) - int(w.size());
    } else {
      e_ = w_ + e_last - w_last;
    }
  }

  // The rest of a misspelt work word against the rest of its etalon word,
  // shown from `first_column` on: the fewest substitutions, left-outs and
  // extras that turn one into the other, as the word-level rule itself
  // does not say which characters went wrong.
  void FaultsOfMisspeltRest(std::string_view work, std::string_view etalon,
                            int first_column) {
    constexpr int kMax = 64;
    const int n = std::min<int>(work.size(), kMax - 1);
    const int m = std::min<int>(etalon.size(), kMax - 1);
    std::array<std::array<std::uint8_t, kMax>, kMax> cost;
    for (int i = 0; i <= n; ++i) cost[i][0] = static_cast<std::uint8_t>(i);
    for (int j = 0; j <= m; ++j) cost[0][j] = static_cast<std::uint8_t>(j);
    for (int i = 1; i <= n; ++i) {
      for (int j = 1; j <= m; ++j) {
        const int diagonal =
            cost[i - 1][j - 1] + (work[i - 1] == etalon[j - 1] ? 0 : 1);
        cost[i][j] = static_cast<std::uint8_t>(
            std::min({diagonal, cost[i - 1][j] + 1, cost[i][j - 1] + 1}));
      }
    }
    // Walked back from the ends, the faults come last first; they are put
    // in the order of the row afterwards.
    const std::size_t from = t_.char_faults.size();
    const int saved_column = c_;
    int i = n;
    int j = m;
    while (i > 0 || j > 0) {
      c_ = first_column + std::max(i - 1, 0);
      const auto here = [&](int a, int b) { return int(cost[a][b]); };
      if (i > 0 && j > 0 &&
          here(i, j) ==
              here(i - 1, j - 1) + (work[i - 1] == etalon[j - 1] ? 0 : 1)) {
        if (work[i - 1] != etalon[j - 1]) {
          Fault(static_cast<unsigned char>(etalon[j - 1]),
                static_cast<unsigned char>(work[i - 1]));
        }
        --i;
        --j;
      } else if (i > 0 && here(i, j) == here(i - 1, j) + 1) {
        Fault(0, static_cast<unsigned char>(work[i - 1]));
        --i;
      } else {
        Fault(static_cast<unsigned char>(etalon[j - 1]), 0);
        --j;
      }
    }
    std::reverse(t_.char_faults.begin() + from, t_.char_faults.end());
    c_ = saved_column;
  }

  EvaluationTables& t_;
  std::string& row_;
  MarkRow& marks_;
  std::string& typed_over_;
  const int r_;
  const int wi_;
  const int ei_;
  PaddedLine w_line_;
  PaddedLine e_line_;
  int w_ = 0;
  int e_ = 0;
  int c_ = 0;
  int consumed_ = 0;
};

}  // namespace

CharCompareResult CompareCharacters(EvaluationTables& tables, int r, int wi,
                                    int ei, std::string_view etalon) {
  LineComparer comparer(tables, r, wi, ei, etalon);
  return comparer.Run();
}

}  // namespace billora
