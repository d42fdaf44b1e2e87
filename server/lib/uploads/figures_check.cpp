/*
 * Decides how far the server vouches for an uploaded result's figures, or refuses the upload when
 * they cannot be true. A short upload is only screened for figures that disagree with one another
 * or exceed the allowed time, and it stays preliminary. Any other upload is read as a packaged
 * work in CP1250. Its keystroke capacity and its per-minute counts bound the figures; then the
 * served text it was typed from is found and the work is evaluated against it. The server's
 * figures replace the stated ones, and the check is checked or differs by whether all four agree.
 */
#include "server/lib/uploads/figures_check.h"

#include <algorithm>

#include "engine/measures/grade.h"
#include "engine/online/copy_text_catalogue.h"
#include "engine/online/package_codec.h"
#include "engine/online/packaged_work.h"
#include "engine/text/cp1250.h"

namespace billora {
namespace {

using Result = Expected<BoardFigures>;

// The stopwatch keeps the records of 100 minutes at most.
constexpr long long kMaxWritingMinutes = 100;

// Every refusal is a kInvalid failure carrying the reason text unchanged.
Result Refuse(std::string reason) {
  return Result::Failure(ErrorKind::kInvalid, std::move(reason));
}

// Formats figures as net (keystrokes/errors), speed. For example, net 1900, keystrokes 2000,
// errors 10 and speed 200 give "1900 (2000/10), 200".
std::string Figures(const ResultFigures& f) {
  return std::to_string(f.net_keystrokes) + " (" +
         std::to_string(f.keystrokes) + "/" + std::to_string(f.errors) + "), " +
         std::to_string(f.speed);
}

// Any other language, including an empty one, counts as Hungarian.
CopyTextLanguage LanguageOf(const NameLine& line) {
  if (line.language == "angol") return CopyTextLanguage::kEnglish;
  if (line.language == "nemet") return CopyTextLanguage::kGerman;
  return CopyTextLanguage::kHungarian;
}

// The refusal of stated figures that no typist reaches; empty when they
// may stand.
std::string Unreachable(const ResultFigures& stated) {
  // Speed is tested first, so figures that fail both tests are refused for their speed.
  if (stated.speed > kMaxKeystrokesPerMinute) {
    return "A beküldött sebesség (" + std::to_string(stated.speed) +
           " leütés percenként) meghaladja az elérhető legnagyobbat (" +
           std::to_string(kMaxKeystrokesPerMinute) + ").";
  }
  // The keystroke cap is the top speed kept up for the full 100 minutes the stopwatch records.
  if (stated.keystrokes > kMaxKeystrokesPerMinute * kMaxWritingMinutes) {
    return "A beküldött leütésszám (" + std::to_string(stated.keystrokes) +
           ") több, mint amennyi a leghosszabb írásidő alatt leírható.";
  }
  return {};
}

// A short upload has no work to weigh its figures against: they must
// agree with one another and fit in the category's time.
std::string UnreachableShort(const ResultFigures& stated,
                             const UploadFacts& facts,
                             const ContentBundle& content) {
  if (std::string reason = Unreachable(stated); !reason.empty()) return reason;
  // Past 100 errors a keystroke the net count is 0 either way.
  const long long errors = std::min(stated.errors, stated.keystrokes / 100 + 1);
  // For example, 250 keystrokes allow at most 250/100+1 = 3 errors, so 7 stated errors are taken
  // as 3, and the stated net must equal NetKeystrokes(250, 3).
  if (stated.net_keystrokes !=
      NetKeystrokes(static_cast<int>(stated.keystrokes),
                    static_cast<int>(errors))) {
    return "A beküldött nettó leütésszám nem egyezik a leütés- és a "
           "hibaszámmal.";
  }
  // Without a name line, or for a category missing from category_minutes, only the 100-minute cap
  // applies.
  if (facts.name_line) {
    const auto minutes =
        content.category_minutes.find(facts.name_line->category);
    if (minutes != content.category_minutes.end() &&
        stated.keystrokes > kMaxKeystrokesPerMinute * minutes->second) {
      return "A beküldött leütésszám (" + std::to_string(stated.keystrokes) +
             ") több, mint amennyi a kategória idejében leírható.";
    }
  }
  return {};
}

// The served text an upload without a served-text line was typed from,
// when its name line leaves no doubt: the competition text of its
// language, or the language's only practice text.
const ServedEtalon* TextOfOldPackage(const NameLine& line,
                                     const ContentBundle& content) {
  const CopyTextLanguage language = LanguageOf(line);
  std::string key;
  // A competition text is fixed by the language alone.
  if (line.competition) {
    key = ServedTextKey(kCompetitionLetter, CompetitionTextNumber(language));
  } else {
    const auto& practice =
        content.practice_text_keys[static_cast<std::size_t>(language)];
    // No practice text, or several, leaves the text in doubt, and the upload is then left
    // unchecked.
    if (practice.size() != 1) return nullptr;
    key = practice.front();
  }
  const auto text = content.served_texts.find(key);
  // A key missing from served_texts also yields null.
  return text == content.served_texts.end() ? nullptr : &text->second;
}

}  // namespace

std::string_view FiguresCheckName(FiguresCheck check) {
  switch (check) {
    case FiguresCheck::kPreliminary:
      return "preliminary";
    case FiguresCheck::kChecked:
      return "checked";
    case FiguresCheck::kDiffers:
      return "differs";
    case FiguresCheck::kNotChecked:
      // kNotChecked, and any value outside the listed ones, both give "unchecked".
      break;
  }
  return "unchecked";
}

Expected<BoardFigures> CheckUploadFigures(const Submission& submission,
                                          const UploadFacts& facts,
                                          const ContentBundle& content) {
  BoardFigures board;
  // The stated figures stand until the server's own evaluation replaces them.
  board.figures = facts.figures;
  const std::optional<ResultFigures>& stated = facts.figures;
  if (facts.kind == UploadKind::kShort) {
    board.check = FiguresCheck::kPreliminary;
    if (stated) {
      if (std::string reason = UnreachableShort(*stated, facts, content);
          !reason.empty()) {
        return Refuse(reason);
      }
    }
    return board;
  }

  // Past this point, any return other than a refusal or the final comparison leaves the upload
  // unchecked, with its stated figures.
  board.check = FiguresCheck::kNotChecked;
  if (stated) {
    if (std::string reason = Unreachable(*stated); !reason.empty()) {
      return Refuse(reason);
    }
  }
  const std::vector<std::string> lines =
      SplitPackageLines(Utf8ToCp1250(submission.message));
  const Expected<PackagedWork> work = ReadPackagedWork(lines);
  if (!work) {
    // A package that names its text comes from a client that writes the
    // whole work: one whose work cannot be read was not written by it.
    if (lines.size() >= 3 && IsServedTextLine(lines[lines.size() - 3])) {
      return Refuse("A feltöltött munka nem olvasható: " + work.error() + ".");
    }
    return board;
  }
  // Stated figures cannot claim more keystrokes than the typed text holds. This test is skipped
  // when nothing is stated.
  if (stated && stated->keystrokes > KeystrokeCapacity(work->typed_text)) {
    return Refuse("A beküldött leütésszám (" +
                  std::to_string(stated->keystrokes) +
                  ") több, mint amennyit a feltöltött munka tartalmaz (" +
                  std::to_string(KeystrokeCapacity(work->typed_text)) + ").");
  }
  for (std::size_t minute = 0; minute < work->minute_counts.size(); ++minute) {
    if (work->minute_counts[minute] > kMaxKeystrokesPerMinute) {
      // The minute index counts from 0, and the message counts from 1.
      return Refuse("A(z) " + std::to_string(minute + 1) +
                    ". perc leütésszáma (" +
                    std::to_string(work->minute_counts[minute]) +
                    ") meghaladja az elérhető legnagyobbat (" +
                    std::to_string(kMaxKeystrokesPerMinute) + ").");
    }
  }

  const ServedEtalon* etalon = nullptr;
  // A package naming its text is looked up by letter and number; an unknown text leaves etalon
  // null. A package without that line falls back to its name line.
  if (work->served_text) {
    const auto text = content.served_texts.find(
        ServedTextKey(work->served_text->letter, work->served_text->number));
    if (text != content.served_texts.end()) etalon = &text->second;
  } else if (facts.name_line) {
    etalon = TextOfOldPackage(*facts.name_line, content);
  }
  if (etalon == nullptr) return board;

  PackagedEvaluationSettings settings;
  // Width, writing time and correction device come only from the served-text line; otherwise the
  // defaults of PackagedEvaluationSettings apply.
  if (work->served_text) {
    settings.width = work->served_text->width;
    settings.writing_ms = work->served_text->writing_ms;
    settings.correction_device = work->served_text->correction_device;
  }
  if (facts.name_line) {
    settings.competition = facts.name_line->competition;
    settings.language = LanguageOf(*facts.name_line);
  }
  const Evaluation evaluation = EvaluatePackagedWork(*work, etalon->editor_text,
                                                     etalon->stream, settings);
  // A work the evaluation could not score keeps its stated figures, unchecked.
  if (!evaluation.evaluated) return board;

  ResultFigures server;
  server.keystrokes = evaluation.score.keystrokes;
  server.errors = evaluation.tables.total_errors;
  server.net_keystrokes = evaluation.score.net_keystrokes;
  // Without the writing time the speed can only be the stated one.
  server.speed = work->served_text ? evaluation.score.keystrokes_per_minute
                 : stated          ? stated->speed
                                   : 0;
  // The server's own speed over the served writing time can pass the top speed even when the
  // stated figures did not, and such an upload is refused.
  if (server.speed > kMaxKeystrokesPerMinute) {
    return Refuse("A feltöltött munka " + std::to_string(server.keystrokes) +
                  " leütése a megadott írásidő alatt " +
                  std::to_string(server.speed) +
                  " leütés percenként volna, több az elérhető "
                  "legnagyobbnál (" +
                  std::to_string(kMaxKeystrokesPerMinute) + ").");
  }
  board.figures = server;
  if (evaluation.score.graded) {
    // Without a served-text line the grade uses the default correction device.
    board.grade =
        GradeNumber(evaluation.score.grade_value, settings.correction_device);
  }
  // All four figures must match. With nothing stated the check is differs, and no stated figures
  // are recorded.
  const bool agrees = stated && stated->keystrokes == server.keystrokes &&
                      stated->errors == server.errors &&
                      stated->net_keystrokes == server.net_keystrokes &&
                      stated->speed == server.speed;
  board.check = agrees ? FiguresCheck::kChecked : FiguresCheck::kDiffers;
  if (!agrees && stated) board.stated = Figures(*stated);
  return board;
}

}  // namespace billora
