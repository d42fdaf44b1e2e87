#pragma once
// The fields of a result upload as the client fills them, around a real
// work: a writer copies a sample copy text (starting it again at its end
// if the writing goes on), the desktop's evaluation scores the work, and
// the work package is made of what the evaluation left, as the desktop
// makes it: the preliminary result, the work text file, the evaluation
// document, the served-text line, marks and minutes, the name line. The
// work is typed so that the evaluation counts the keystrokes and errors
// asked for; the message is the short or the full one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/measures/evaluation.h"
#include "engine/measures/evaluation_document.h"
#include "engine/measures/evaluation_rules.h"
#include "engine/measures/grade.h"
#include "engine/online/copy_text_catalogue.h"
#include "engine/online/copy_text_header.h"
#include "engine/online/downloaded_text.h"
#include "engine/online/no_ekezet.h"
#include "engine/online/served_text.h"
#include "engine/online/upload_message.h"
#include "engine/online/upload_proof.h"
#include "engine/online/work_package.h"
#include "engine/records/evaluation_files.h"
#include "engine/records/work_header.h"
#include "engine/shell/styled_document.h"
#include "engine/text/cp1250.h"
#include "engine/text/lines.h"
#include "server/lib/content/content_text.h"
#include "server/lib/content/copy_text_file.h"
#include "tests/support/evaluated_package.h"

namespace billora::test {

struct Writing {
  std::string student = "Kiss Anna";
  std::string upload_id = "GY-12345678";
  bool competition = false;
  std::string language = "magyar";
  std::string category = "KOZ";
  // What the evaluation of the typed work counts (errors: misspelt words).
  int keystrokes = 1534;
  int errors = 3;
  int speed = 153;
  int minutes = 10;
  std::string marks;
  // The practice text typed outside a competition (its number).
  int practice_text = 6;
  int width = kTypingWidth;
  bool correction_device = true;
  // Clients before the server evaluated uploads named no text.
  bool names_text = true;
};

inline CopyTextLanguage LanguageOf(const Writing& w) {
  if (w.language == "angol") return CopyTextLanguage::kEnglish;
  if (w.language == "nemet") return CopyTextLanguage::kGerman;
  return CopyTextLanguage::kHungarian;
}

// The served text's payload lines (CP1250), as the server serves them.
inline std::vector<std::string> SampleTextLines(const Writing& w) {
  namespace fs = std::filesystem;
  const fs::path content(BILLORA_SAMPLE_CONTENT);
  fs::path file = content / "competition" / (w.language + ".txt");
  if (!w.competition) {
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%02d-", w.practice_text);
    for (const auto& entry :
         fs::directory_iterator(content / "practice" / w.language)) {
      if (entry.path().filename().string().starts_with(prefix)) {
        file = entry.path();
      }
    }
  }
  const auto lines = ReadContentLines(file, file.string());
  if (!lines) return {};
  const auto text = ParseCopyText(*lines, file.string());
  return text ? text->lines : std::vector<std::string>{};
}

inline ServedText ServedTextOf(const Writing& w) {
  ServedText text;
  const CopyTextLanguage language = LanguageOf(w);
  text.letter = w.competition ? kCompetitionLetter : LanguageLetter(language);
  text.number =
      w.competition ? CompetitionTextNumber(language) : w.practice_text;
  text.width = w.width;
  text.correction_device = w.correction_device;
  return text;
}

// One evaluated writing: its score and the package made of it.
struct TypedWriting {
  Evaluation evaluation;
  std::int64_t writing_ms = 0;
  std::vector<std::string> package_lines;  // plain lines, CP1250
};

// UTF-8 throughout; the client converts from CP1250 the same way.
inline std::string NameLine(const Writing& w) {
  return w.student + " (" + w.upload_id + ")" + (w.competition ? "-v-" : "-") +
         w.language + "-" + w.category;
}

// The writing of `typed` in `writing_ms`, to be evaluated and packed.
inline PackagedWriting WritingOf(const Writing& w,
                                 const std::vector<std::string>& payload,
                                 const std::string& typed,
                                 std::int64_t writing_ms) {
  PackagedWriting writing;
  writing.payload = payload;
  CopyTextHeaderInput form;
  form.name = Utf8ToCp1250(w.student);
  form.category_label = Utf8ToCp1250("Középiskola");
  form.school = Utf8ToCp1250("Bolyai János Gimnázium, Kecskemét");
  writing.header_form = DownloadedHeaderForm(form);
  writing.end_time = "2026.03.15. 9:20:07";
  writing.typed = typed;
  writing.width = w.width;
  ScoringContext& scoring = writing.scoring;
  scoring.work_duration_days = writing_ms / 86'400'000.0;
  scoring.timed_writing = true;
  scoring.time_limit_days = w.minutes / 1440.0;
  scoring.correction_device = w.correction_device;
  scoring.competition = w.competition;
  scoring.online_text = true;
  scoring.language = LanguageOf(w);
  for (int minute = 1; minute <= w.minutes; ++minute) {
    scoring.minutes.push_back(
        {static_cast<int>(typed.size()) * minute / w.minutes, 0, ""});
  }
  writing.minutes = w.minutes;
  writing.irregularity_marks = w.marks;
  writing.name_line = Utf8ToCp1250(NameLine(w));
  if (w.names_text) {
    ServedText served = ServedTextOf(w);
    served.writing_ms = writing_ms;
    writing.served_text = served;
  }
  return writing;
}

// The copy text's words typed `count` at a time, starting the text again
// at its end; every word of `misspelt` with a letter changed, its first
// `capitals` small letters in all made capitals (a keystroke more each).
inline std::string TypedWords(const std::vector<std::string>& words,
                              std::size_t count,
                              const std::vector<std::size_t>& misspelt,
                              int capitals) {
  std::string typed;
  for (std::size_t i = 0; i < count; ++i) {
    std::string word = words[i % words.size()];
    if (std::find(misspelt.begin(), misspelt.end(), i) != misspelt.end()) {
      const std::size_t wrong = word.find_first_of("aeiou");
      if (wrong == std::string::npos) {
        word += 'x';
      } else {
        word[wrong] = 'x';
      }
      for (std::size_t k = 0; k < word.size() && capitals > 0; ++k) {
        if (k != wrong && word[k] >= 'a' && word[k] <= 'z') {
          word[k] = static_cast<char>(word[k] - 'a' + 'A');
          --capitals;
        }
      }
    }
    if (!typed.empty()) typed += ' ';
    typed += word;
  }
  return typed;
}

// The writing typed and evaluated; the test fails when the sample text
// cannot give the keystrokes and errors asked for.
inline TypedWriting Type(const Writing& w) {
  TypedWriting typed;
  const std::vector<std::string> payload = SampleTextLines(w);
  EXPECT_FALSE(payload.empty()) << "no sample text for " << w.language;
  const std::string flowing =
      AnalyseDownloadedText(payload, w.width).etalon.editor_text;
  std::vector<std::string> words;
  std::string word;
  for (const char c : flowing.substr(flowing.find('*') + 1) + " ") {
    if (c == ' ' || c == '\r' || c == '\n') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  const EvaluationHeader header =
      WritingHeader(WritingOf(w, payload, std::string(), 0));

  // Misspelt words spread over the work, a few lines apart, each with
  // small letters enough to take the capitals that make up the count.
  const auto misspelt = [&](std::size_t count) {
    std::vector<std::size_t> at;
    for (int e = 0; e < w.errors; ++e) {
      std::size_t i = (e + 1) * count / (w.errors + 1);
      const auto letters = [&](std::size_t k) {
        const std::string& word = words[k % words.size()];
        return std::count_if(word.begin(), word.end(),
                             [](char c) { return c >= 'a' && c <= 'z'; });
      };
      while (i + 2 < count && letters(i) < 6) ++i;
      at.push_back(i);
    }
    return at;
  };
  const auto keystrokes = [&](std::size_t count, int capitals) {
    return EvaluateWriting(
               WritingOf(w, payload,
                         TypedWords(words, count, misspelt(count), capitals),
                         0),
               header)
        .score.keystrokes;
  };
  std::size_t low = 1;
  std::size_t high = 2;
  while (keystrokes(high, 0) <= w.keystrokes && high < 100'000) high *= 2;
  while (high - low > 1) {
    const std::size_t middle = (low + high) / 2;
    (keystrokes(middle, 0) <= w.keystrokes ? low : high) = middle;
  }
  const int capitals = w.keystrokes - keystrokes(low, 0);
  const std::string text = TypedWords(words, low, misspelt(low), capitals);
  // The time that gives the speed asked for.
  if (w.speed > 0) {
    typed.writing_ms = std::llround(w.keystrokes * 60'000.0 / w.speed);
    for (std::int64_t step = 0; step < 60'000; ++step) {
      const std::int64_t ms = typed.writing_ms + (step % 2 ? step : -step) / 2;
      if (KeystrokesPerMinute(w.keystrokes, ms / 86'400'000.0) == w.speed) {
        typed.writing_ms = ms;
        break;
      }
    }
  }
  EvaluatedPackage built =
      BuildEvaluatedPackage(WritingOf(w, payload, text, typed.writing_ms));
  typed.evaluation = std::move(built.evaluation);
  typed.package_lines = std::move(built.lines);
  const ScoreResult& score = typed.evaluation.score;
  EXPECT_EQ(score.keystrokes, w.keystrokes) << "not typeable: " << w.student;
  EXPECT_EQ(typed.evaluation.tables.total_errors, w.errors)
      << "not typeable: " << w.student;
  EXPECT_EQ(score.keystrokes_per_minute, w.speed)
      << "not typeable: " << w.student;
  return typed;
}

// The work package's plain lines (CP1250), made as the desktop makes them.
inline std::vector<std::string> PackageLines(const Writing& w) {
  return Type(w).package_lines;
}

// "_" + name line for the short upload, "-" + name line for the manual one.
inline std::string NameField(const std::string& prefix, const Writing& w) {
  return Cp1250ToUtf8(SetNoEkezet(Utf8ToCp1250(prefix + NameLine(w)), 50));
}

inline std::string Message(const Writing& w, bool short_upload) {
  return Cp1250ToUtf8(UploadMessageText(PackageLines(w), short_upload));
}

// The full message with its preliminary result stating other figures.
inline std::string ForgedMessage(const Writing& w,
                                 const std::string& stated_figures) {
  std::vector<std::string> lines = PackageLines(w);
  lines[1] = Utf8ToCp1250("Nettó leütés: " + stated_figures +
                          " leütés percenként - magyar gépíró verseny");
  return Cp1250ToUtf8(UploadMessageText(lines, false));
}

// The upload key billora-pack made for a sample contestant (raw bytes), as
// the client derives it from the typed password; empty for other IDs.
inline std::string SampleUploadKey(const std::string& id) {
  std::ifstream in(std::string(BILLORA_SAMPLE_CONTENT) +
                   "/contestant-keys.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(id + " ", 0) == 0) {
      return BytesFromHex(line.substr(id.size() + 1));
    }
  }
  return {};
}

// The "proof" field of a competition upload of these name and message
// fields under the contestant's key.
inline std::string Proof(const std::string& id, const std::string& name,
                         const std::string& message) {
  return UploadProof(SampleUploadKey(id), name, message);
}

}  // namespace billora::test
