// Whole evaluations of random and hostile texts. Whatever a stored file
// holds, the evaluation has to end and stay inside its fixed tables: 440
// lines and rows, 115 characters a line, 200 marked columns a row. Only those
// limits are checked here; what the rows say is evaluation_test.cpp's job.
//
// Sizes are chosen for a Debug + ASan build. A line-keeping work whose lines
// the etalon does not contain sends the etalon cut through the rest of the
// etalon for every such line, so unrelated texts are kept short here and the
// long texts copy the etalon's words; bench/evaluation_bench.cpp times the
// unrelated full page.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/measures/evaluation.h"
#include "engine/text/cp1250.h"
#include "engine/text/lines.h"
#include "tests/engine/measures/comparison_fixtures.h"

namespace billora {
namespace {

constexpr int kWidths[] = {1, 2, 10, 65, 115};
constexpr int kMaxRowLength = kMarkColumns - 1;
constexpr char kHeader[] =
    "Nagy Bence 10.B                        2026.03.02 09:15";
constexpr char kPilcrowChar = static_cast<char>(kPilcrow);

using test::FixtureTextLines;
using test::ReadFixture;

std::string WorkText(const std::vector<std::string>& lines) {
  return std::string(kHeader) + "\r\n\r\n" + JoinCrLf(lines) + "\r\n";
}

// How the enter-use decision is reached.
enum class Mode { kDetected, kDetectedAnsweringNo, kForcedOn, kForcedOff };

const char* ModeName(Mode mode) {
  switch (mode) {
    case Mode::kDetected:
      return "detected";
    case Mode::kDetectedAnsweringNo:
      return "detected, answering No";
    case Mode::kForcedOn:
      return "enter-use";
    case Mode::kForcedOff:
      return "line-keeping";
  }
  return "?";
}

StoredEvaluationOptions OptionsFor(Mode mode, int width) {
  StoredEvaluationOptions options;
  options.width = width;
  options.minutes = 10;
  switch (mode) {
    case Mode::kDetected:
      break;
    case Mode::kDetectedAnsweringNo:
      options.ask = [](std::string_view) { return false; };
      break;
    case Mode::kForcedOn:
      options.enter_use = true;
      break;
    case Mode::kForcedOff:
      options.enter_use = false;
      break;
  }
  return options;
}

::testing::AssertionResult WithinCapacities(const Evaluation& ev) {
  const EvaluationTables& t = ev.tables;
  auto fail = [] { return ::testing::AssertionFailure(); };
  if (t.rows.size() != kMaxLines + 1 || t.marks.size() != kMaxLines + 1 ||
      t.work_lines.size() != kMaxLines + 1 ||
      t.etalon_lines.size() != kMaxLines + 1) {
    return fail() << "a table changed size: rows " << t.rows.size()
                  << ", marks " << t.marks.size() << ", work lines "
                  << t.work_lines.size() << ", etalon lines "
                  << t.etalon_lines.size();
  }
  if (t.row_count < 0 || t.row_count > kMaxLines) {
    return fail() << "row_count " << t.row_count;
  }
  if (t.work_line_count < 0 || t.work_line_count > kMaxLines) {
    return fail() << "work_line_count " << t.work_line_count;
  }
  if (t.etalon_line_count < 0 || t.etalon_line_count > kMaxLines) {
    return fail() << "etalon_line_count " << t.etalon_line_count;
  }
  for (int r = 0; r <= kMaxLines; ++r) {
    if (static_cast<int>(t.rows[r].size()) > kMaxRowLength) {
      return fail() << "row " << r << " has " << t.rows[r].size()
                    << " characters";
    }
    if (static_cast<int>(t.work_lines[r].size()) > kMaxLineLength) {
      return fail() << "work line " << r << " has " << t.work_lines[r].size()
                    << " characters";
    }
    if (static_cast<int>(t.etalon_lines[r].size()) > kMaxLineLength) {
      return fail() << "etalon line " << r << " has "
                    << t.etalon_lines[r].size() << " characters";
    }
  }
  if (t.total_errors < 0) return fail() << "total_errors " << t.total_errors;
  if (ev.score.keystrokes < 0)
    return fail() << "keystrokes " << ev.score.keystrokes;
  if (ev.evaluated.ok() && (ev.first_row < 1 || ev.first_row > ev.last_row ||
                            ev.last_row > kMaxLines)) {
    return fail() << "rows " << ev.first_row << ".." << ev.last_row;
  }
  if (!ev.evaluated.ok() && ev.evaluated.error().empty())
    return fail() << "failed without a message";
  return ::testing::AssertionSuccess();
}

// The running count at the end of the last counted row is the keystroke
// total of the summary: the two are computed apart, row by row and line by
// line, and have to meet whatever the mode.
::testing::AssertionResult CountsAgree(const Evaluation& ev) {
  if (!ev.evaluated.ok()) return ::testing::AssertionSuccess();
  const EvaluationTables& t = ev.tables;
  int last_counted = 0;
  for (int r = ev.first_row; r <= ev.last_row; ++r) {
    if (t.row_has_count[r]) last_counted = r;
  }
  int shown = 0;
  if (last_counted > 0) {
    const std::string& row = t.rows[last_counted];
    std::size_t digits = row.size();
    while (digits > 0 && row[digits - 1] >= '0' && row[digits - 1] <= '9') {
      --digits;
    }
    if (digits == row.size()) {
      return ::testing::AssertionFailure()
             << "row " << last_counted << " has no count: \""
             << Cp1250ToUtf8(row) << "\"";
    }
    shown = std::stoi(row.substr(digits));
  }
  if (shown != ev.score.keystrokes || t.running_keystrokes != shown) {
    return ::testing::AssertionFailure()
           << "last row " << last_counted << " shows " << shown << ", running "
           << t.running_keystrokes << ", summary total " << ev.score.keystrokes
           << " (unfinished word " << t.unfinished_word_length << ", enter-use "
           << t.enter_use << ")";
  }
  return ::testing::AssertionSuccess();
}

// The check itself: an honest evaluation passes, each limit broken fails.
TEST(CapacityCheck, RejectsEveryBrokenLimit) {
  StoredEvaluationOptions options;
  const Evaluation honest =
      EvaluateStoredWork(std::string(kHeader) + "\r\n\r\nalma korte\r\n",
                         "Cim\r\n\r\nalma korte\r\n", options);
  ASSERT_TRUE(honest.evaluated.ok());
  ASSERT_TRUE(WithinCapacities(honest));
  const std::vector<std::pair<const char*, std::function<void(Evaluation&)>>>
      breaks = {
          {"row count",
           [](Evaluation& ev) { ev.tables.row_count = kMaxLines + 1; }},
          {"work lines",
           [](Evaluation& ev) { ev.tables.work_line_count = kMaxLines + 1; }},
          {"etalon lines",
           [](Evaluation& ev) { ev.tables.etalon_line_count = -1; }},
          {"row length",
           [](Evaluation& ev) {
             ev.tables.rows[7].assign(kMaxRowLength + 1, 'x');
           }},
          {"work line length",
           [](Evaluation& ev) {
             ev.tables.work_lines[440].assign(kMaxLineLength + 1, 'x');
           }},
          {"etalon line length",
           [](Evaluation& ev) {
             ev.tables.etalon_lines[1].assign(kMaxLineLength + 1, 'x');
           }},
          {"grown table",
           [](Evaluation& ev) { ev.tables.rows.emplace_back(); }},
          {"errors", [](Evaluation& ev) { ev.tables.total_errors = -1; }},
          {"keystrokes", [](Evaluation& ev) { ev.score.keystrokes = -1; }},
          {"row order", [](Evaluation& ev) { ev.first_row = ev.last_row + 1; }},
          {"silent failure",
           [](Evaluation& ev) { ev.evaluated = Expected<void>::Failure(""); }},
      };
  for (const auto& [name, breaking] : breaks) {
    Evaluation broken = honest;
    breaking(broken);
    EXPECT_FALSE(WithinCapacities(broken)) << name;
  }
}

// Short inputs in full (as C escapes, to paste into a test), long ones by
// their length.
std::string Describe(const std::string& text) {
  if (text.size() > 160) return std::to_string(text.size()) + " bytes";
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c >= 32 && c < 127 && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X\"\"", c);
      out += hex;
    }
  }
  return out + "\"";
}

void EvaluateIn(const std::vector<Mode>& modes, const std::string& work,
                const std::string& etalon, int width,
                const std::string& label) {
  for (Mode mode : modes) {
    const Evaluation ev =
        EvaluateStoredWork(work, etalon, OptionsFor(mode, width));
    EXPECT_TRUE(WithinCapacities(ev))
        << label << ", width " << width << ", " << ModeName(mode) << "\n  work "
        << Describe(work) << "\n  etalon " << Describe(etalon);
    EXPECT_TRUE(CountsAgree(ev))
        << label << ", width " << width << ", " << ModeName(mode) << "\n  work "
        << Describe(work) << "\n  etalon " << Describe(etalon);
  }
}

// Detected (the questions answered Yes), forced on and forced off.
void EvaluateInEveryMode(const std::string& work, const std::string& etalon,
                         int width, const std::string& label) {
  EvaluateIn({Mode::kDetected, Mode::kForcedOn, Mode::kForcedOff}, work, etalon,
             width, label);
}

// Words of ordinary Hungarian prose, CP1250.
const std::vector<std::string>& HungarianWords() {
  static const std::vector<std::string> words = [] {
    std::vector<std::string> out;
    for (const char* w : {"a",
                          "az",
                          "és",
                          "hogy",
                          "nem",
                          "is",
                          "meg",
                          "egy",
                          "volt",
                          "gépírás",
                          "türelem",
                          "naponta",
                          "legalább",
                          "órát",
                          "gyakorol",
                          "néhány",
                          "hét",
                          "helyes",
                          "tíz",
                          "ujjas",
                          "írás",
                          "siker",
                          "alapja,",
                          "így",
                          "kéz",
                          "figyelem",
                          "szövegen",
                          "marad.",
                          "Érdemes",
                          "szakaszokban",
                          "pihenőkkel",
                          "hibák",
                          "versenyen",
                          "elütött",
                          "szó",
                          "jelent.",
                          "Végül",
                          "sebesség",
                          "nőni",
                          "fog,",
                          "mozdulatok",
                          "már",
                          "szemünk",
                          "billentyűzetet",
                          "őszi",
                          "tűző",
                          "Győr",
                          "ÁRVÍZTŰRŐ",
                          "tükörfúrógép",
                          "„idézet”",
                          "–",
                          "...",
                          "…"}) {
      out.push_back(Utf8ToCp1250(w));
    }
    return out;
  }();
  return words;
}

const std::string& HungarianLetters() {
  static const std::string letters =
      Utf8ToCp1250("aábcdeéfghiíjklmnoóöőpqrstuúüűvwxyzAÁEÉIÍOÓÖŐUÚÜŰ ,.-*");
  return letters;
}

class Random {
 public:
  explicit Random(unsigned seed) : engine_(seed) {}

  int Int(int from, int to) {
    return std::uniform_int_distribution<int>(from, to)(engine_);
  }
  int Int(int from, std::size_t to) { return Int(from, static_cast<int>(to)); }
  bool Chance(int percent) { return Int(1, 100) <= percent; }
  template <typename T>
  const T& Pick(const std::vector<T>& items) {
    return items[Int(0, static_cast<int>(items.size()) - 1)];
  }
  char Letter() {
    const std::string& letters = HungarianLetters();
    return letters[Int(0, static_cast<int>(letters.size()) - 1)];
  }
  // Mostly the widths that matter, sometimes any, now and then one the
  // evaluation has to clamp.
  int Width() {
    constexpr int kClamped[] = {-3, 0, 116, 500};
    if (Chance(5)) return kClamped[Int(0, std::size(kClamped) - 1)];
    if (Chance(20)) return Int(1, kMaxLineLength);
    return kWidths[Int(0, std::size(kWidths) - 1)];
  }

  std::string Words(int length) {
    std::string out;
    while (static_cast<int>(out.size()) < length) {
      if (!out.empty()) out += ' ';
      out += Pick(HungarianWords());
    }
    return out;
  }

  // Raw bytes, often drawn mostly from the characters the evaluation treats
  // specially.
  std::string Bytes(int length) {
    static const std::string special =
        std::string("\r\n \t*-.\"'\x85\x84\x94\x96\x97", 15) + kPilcrowChar +
        std::string(1, '\0');
    const bool any_byte = Chance(30);
    std::string out;
    for (int i = 0; i < length; ++i) {
      if (any_byte || Chance(10)) {
        out += static_cast<char>(Int(0, 255));
      } else if (Chance(30)) {
        out += special[Int(0, static_cast<int>(special.size()) - 1)];
      } else {
        out += Letter();
      }
    }
    return out;
  }

 private:
  std::mt19937 engine_;
};

// A typing fault of a student, or one a student could hardly make.
void Edit(std::vector<std::string>& lines, Random& random) {
  if (lines.empty()) {
    lines.push_back(random.Words(random.Int(1, 80)));
    return;
  }
  const int i = random.Int(0, static_cast<int>(lines.size()) - 1);
  std::string& line = lines[i];
  const int at = random.Int(0, static_cast<int>(line.size()));
  switch (random.Int(0, 11)) {
    case 0:
      line.insert(at, 1, random.Letter());
      break;
    case 1:
      if (at < static_cast<int>(line.size())) line.erase(at, 1);
      break;
    case 2:
      if (at < static_cast<int>(line.size())) line[at] = random.Letter();
      break;
    case 3:
      lines.erase(lines.begin() + i);
      break;
    case 4:
      lines.insert(lines.begin() + i, line);
      break;
    case 5:  // Enter left out
      if (i + 1 < static_cast<int>(lines.size())) {
        line += (random.Chance(50) ? " " : "") + lines[i + 1];
        lines.erase(lines.begin() + i + 1);
      }
      break;
    case 6: {  // Enter pressed mid-line
      std::string rest = line.substr(at);
      line.resize(at);
      lines.insert(lines.begin() + i + 1, rest);
      break;
    }
    case 7:
      line.insert(at, random.Pick(HungarianWords()) + " ");
      break;
    case 8: {  // a word skipped
      const size_t space = line.find(' ', at);
      if (space != std::string::npos) line.erase(at, space - at + 1);
      break;
    }
    case 9:
      lines.insert(lines.begin() + i, "");
      break;
    case 10:
      line.erase(at);
      break;
    case 11:
      line = random.Words(random.Int(0, 70));
      break;  // something else typed
  }
}

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// The flowing etalon's words, over and over, in `count` lines of `length`
// characters (a single line without a break for count 1).
std::string EtalonWordLines(int count, int length,
                            const std::string& separator = " ") {
  std::string words;
  for (const std::string& paragraph : FixtureTextLines("etalon_flowing.txt")) {
    size_t from = 0;
    while (from <= paragraph.size()) {
      const size_t space =
          std::min(paragraph.find(' ', from), paragraph.size());
      if (space > from)
        words += paragraph.substr(from, space - from) + separator;
      from = space + 1;
    }
  }
  std::vector<std::string> lines;
  size_t at = 0;
  for (int i = 0; i < count; ++i) {
    std::string line;
    while (static_cast<int>(line.size()) < length) {
      const size_t take =
          std::min<size_t>(length - line.size(), words.size() - at);
      line += words.substr(at, take);
      at = (at + take) % words.size();
    }
    lines.push_back(std::move(line));
  }
  return JoinCrLf(lines) + (count > 1 ? "\r\n" : "");
}

std::string ControlBytes() {
  std::string out =
      "Fejl\xE9"
      "c\r\n\r\n";
  for (int c = 0; c < 32; ++c) {
    out += static_cast<char>(c);
    out += "ab";
  }
  return out + "\r\r\n\n\r x\ny\rz\n\r\x01\r\n";
}

// A hostile text goes in as the work, as the etalon and as both. Texts made
// of the etalon's words meet the real flowing etalon; the others meet one
// real line, so that a line the etalon lacks costs little.
struct HostileText {
  const char* name;
  std::function<std::string()> make;
  bool copies_the_etalon = false;
  std::vector<int> widths = {std::begin(kWidths), std::end(kWidths)};
};

const std::vector<HostileText>& HostileTexts() {
  static const std::vector<HostileText> texts = {
      {"EmptyLinesOnly", [] { return Repeat("\r\n", 600); }},
      // Long texts at a narrow, the usual and the widest width only: widths
      // 1 and 2 turn them into tens of thousands of display lines, which show
      // nothing the short texts do not and take seconds under ASan. The
      // enormous line makes thousands even at the usual width.
      {"ThousandLines",
       [] { return EtalonWordLines(1000, 60); },
       true,
       {10, 65, 115}},
      {"FiveHundredCharacterLines",
       [] { return EtalonWordLines(40, 500); },
       true,
       {10, 65, 115}},
      {"EnormousLine",
       [] { return EtalonWordLines(1, 200 * 1024); },
       true,
       {65}},
      {"WordLongerThanAnyLine", [] { return EtalonWordLines(1, 400, ""); },
       true},
      {"ControlBytes", ControlBytes},
      {"LoneCarriageReturns", [] { return Repeat("ab c\r", 40); }},
      {"LoneLineFeeds", [] { return Repeat("ab c\n", 40); }},
      {"CrLfBackwards", [] { return Repeat("ab c\n\r", 40); }},
      {"OnlySpaces", [] { return Repeat(std::string(70, ' ') + "\r\n", 3); }},
      {"OnlySpacesOneLine", [] { return std::string(600, ' '); }},
      {"OnlyStars", [] { return Repeat(std::string(70, '*') + "\r\n", 3); }},
      {"OnlyStarsOneLine", [] { return std::string(300, '*'); }},
      {"OnlyPilcrows",
       [] { return Repeat(std::string(70, kPilcrowChar) + "\r\n", 3); }},
      {"PilcrowsAndSpaces",
       [] { return Repeat(std::string(" ") + kPilcrowChar, 120); }},
      {"DashesQuotesAndDots",
       [] { return Repeat(Utf8ToCp1250("„Ó” – ... … ’a‘ — x-\r\n"), 8); }},
      {"OneCharacter", [] { return std::string("x"); }},
      {"OneStar", [] { return std::string("*"); }},
      {"OnePilcrow", [] { return std::string(1, kPilcrowChar); }},
      {"OneSpace", [] { return std::string(" "); }},
      {"OneLineBreak", [] { return std::string("\r\n"); }},
      {"Empty", [] { return std::string(); }},
      {"HeaderOnly", [] { return std::string(kHeader) + "\r\n\r\n"; }},
      {"ClosingTabLine",
       [] { return std::string(kHeader) + "\r\n\r\nabc def\r\n\t\r\n"; }},
  };
  return texts;
}

enum class Role { kWork, kEtalon, kBoth };

struct HostileCase {
  const HostileText* text;
  Role role;
};

std::vector<HostileCase> HostileCases() {
  std::vector<HostileCase> cases;
  for (const HostileText& text : HostileTexts()) {
    for (Role role : {Role::kWork, Role::kEtalon, Role::kBoth})
      cases.push_back({&text, role});
  }
  return cases;
}

std::string CaseName(const ::testing::TestParamInfo<HostileCase>& info) {
  const char* role = info.param.role == Role::kWork     ? "AsWork"
                     : info.param.role == Role::kEtalon ? "AsEtalon"
                                                        : "AsBoth";
  return std::string(info.param.text->name) + role;
}

// The real counterpart: the whole flowing etalon or its copy, or for texts
// that do not copy it one line of the line-by-line etalon.
std::string RealEtalon(const HostileText& text) {
  if (text.copies_the_etalon) return ReadFixture("etalon_flowing.txt");
  const std::vector<std::string> lines =
      SplitParagraphs(ReadFixture("etalon_lines.txt"));
  return lines[0] + "\r\n\r\n" + lines[2] + "\r\n";
}

std::string RealWork(const HostileText& text) {
  if (text.copies_the_etalon)
    return WorkText(FixtureTextLines("etalon_flowing.txt"));
  return WorkText({FixtureTextLines("etalon_lines.txt")[0]});
}

class HostileInput : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileInput, EvaluationStaysWithinCapacities) {
  const HostileCase& c = GetParam();
  const std::string hostile = c.text->make();
  const std::string work =
      c.role == Role::kEtalon ? RealWork(*c.text) : hostile;
  const std::string etalon =
      c.role == Role::kWork ? RealEtalon(*c.text) : hostile;
  for (int width : c.text->widths) {
    EvaluateInEveryMode(work, etalon, width, c.text->name);
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, HostileInput,
                         ::testing::ValuesIn(HostileCases()), CaseName);

TEST(EvaluationRobustness, WorkMuchLongerThanTheEtalon) {
  for (const char* fixture : {"etalon_flowing.txt", "etalon_lines.txt"}) {
    const std::vector<std::string> lines = FixtureTextLines(fixture);
    std::vector<std::string> work;
    for (int copy = 0; copy < 50; ++copy)
      work.insert(work.end(), lines.begin(), lines.end());
    for (int width : {1, 65, 115}) {
      EvaluateInEveryMode(WorkText(work), ReadFixture(fixture), width, fixture);
    }
  }
}

TEST(EvaluationRobustness, OneCharacterEtalon) {
  for (const char* fixture : {"etalon_flowing.txt", "etalon_lines.txt"}) {
    const std::string work = WorkText(FixtureTextLines(fixture));
    for (const char* etalon : {"a", "\r\na", "*a\r\n\r\n"}) {
      for (int width : kWidths)
        EvaluateInEveryMode(work, etalon, width, etalon);
    }
  }
}

TEST(EvaluationRobustness, RandomBytes) {
  Random random(20260302);
  for (int iteration = 0; iteration < 120; ++iteration) {
    // Mostly short: every line of random bytes is a line the etalon lacks.
    const std::string work = random.Bytes(random.Int(0, random.Int(1, 300)));
    const std::string etalon = random.Bytes(random.Int(0, random.Int(1, 300)));
    const Mode detected =
        iteration % 2 ? Mode::kDetectedAnsweringNo : Mode::kDetected;
    EvaluateIn({detected, Mode::kForcedOn, Mode::kForcedOff}, work, etalon,
               random.Width(), "iteration " + std::to_string(iteration));
  }
}

// Copies of the real etalons with typing faults: the inputs the comparison
// rules were written for, bent out of shape a little at a time.
TEST(EvaluationRobustness, EditedCopiesOfRealEtalons) {
  Random random(1250);
  // The long lines (72-78 characters) wrap at the usual width: joined by a
  // left-out Enter they pass one evaluation line.
  for (const char* fixture :
       {"etalon_flowing.txt", "etalon_lines.txt", "etalon_long_lines.txt"}) {
    const std::string etalon_text = ReadFixture(fixture);
    const std::vector<std::string> original = FixtureTextLines(fixture);
    for (int iteration = 0; iteration < 60; ++iteration) {
      std::vector<std::string> work = original;
      if (random.Chance(15)) {  // a timed writing that went round again
        const int copies = random.Int(1, 4);
        for (int copy = 0; copy < copies; ++copy) {
          work.insert(work.end(), original.begin(), original.end());
        }
      }
      const int edits = random.Int(0, random.Chance(80) ? 6 : 25);
      for (int k = 0; k < edits; ++k) Edit(work, random);
      if (random.Chance(20) && !work.empty()) {  // time ran out mid-line
        std::string& last = work.back();
        last.resize(random.Int(0, static_cast<int>(last.size())));
      }
      std::string etalon = etalon_text;
      if (random.Chance(20)) {
        std::vector<std::string> etalon_lines = SplitParagraphs(etalon_text);
        const int etalon_edits = random.Int(1, 6);
        for (int k = 0; k < etalon_edits; ++k) Edit(etalon_lines, random);
        etalon = JoinCrLf(etalon_lines);
      }
      const Mode detected =
          iteration % 2 ? Mode::kDetectedAnsweringNo : Mode::kDetected;
      const int width = random.Chance(50) ? kTypingWidth : random.Width();
      EvaluateIn(
          {detected, Mode::kForcedOn, Mode::kForcedOff}, WorkText(work), etalon,
          width,
          std::string(fixture) + ", iteration " + std::to_string(iteration));
    }
  }
}

}  // namespace
}  // namespace billora
