/*
 * Turns an Evaluation into what the tool prints: plain text lines, one JSON object, the
 * unusable-work message, or the --bench timing line. Table rows and messages are held in CP1250
 * and pass through Cp1250ToUtf8 before output. The JSON is built by string concatenation with
 * hand-placed commas and line breaks, using JsonQuote for every string and JsonNumber for the
 * fractional figures, and RowRange bounds the rows that both the text and the JSON print.
 */
#include "tools/billora_eval/eval_output.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/measures/evaluation_messages.h"
#include "engine/shell/rtf_writer.h"
#include "engine/shell/styled_document.h"
#include "engine/text/cp1250.h"
#include "engine/typing/key_error_map.h"

namespace billora {
namespace {

// The rows that exist in the tables, whatever the evaluation reports.
std::pair<int, int> RowRange(const Evaluation& evaluation) {
  // Clamps to the real table: with 10 rows, first_row -3 and last_row 99 become 0 and 9; with no
  // rows last is -1 and the callers' loops run zero times.
  const int last_index = static_cast<int>(evaluation.tables.rows.size()) - 1;
  const int first = std::max(evaluation.first_row, 0);
  const int last = std::min(evaluation.last_row, last_index);
  return {first, last};
}

std::string GradeLabel(const ScoreResult& score) {
  // Ungraded prints '-', a grade of only spaces prints an empty label, and otherwise the leading
  // spaces are dropped and trailing ones kept.
  if (!score.graded) return "-";
  const std::size_t start = score.grade_text.find_first_not_of(' ');
  if (start == std::string::npos) return "";
  return Cp1250ToUtf8(std::string_view(score.grade_text).substr(start));
}

std::string MarkedColumns(const MarkRow& marks) {
  std::string out = "[";
  bool first = true;
  // Column 0 is never listed, and only entries equal to exactly 1 count: {0,1,0,1} gives '[1,3]'.
  for (std::size_t c = 1; c < marks.size(); ++c) {
    if (marks[c] != 1) continue;
    if (!first) out += ",";
    out += std::to_string(c);
    first = false;
  }
  return out + "]";
}

// Gives the fields without braces so that key and finger entries can wrap them; per_mille goes
// through JsonNumber, so a non-finite rate prints null.
std::string TallyFields(const KeyTally& tally) {
  return "\"presses\": " + std::to_string(tally.presses) +
         ", \"errors\": " + std::to_string(tally.errors) +
         ", \"struck_instead\": " + std::to_string(tally.struck_instead) +
         ", \"per_mille\": " + JsonNumber(ErrorsPerMille(tally));
}

// The keys the work was asked for or went wrong on, in the keyboard's
// order, and every finger.
std::string KeyErrorJson(const EvaluationTables& tables) {
  const KeyErrorMap map = MapKeyErrors(tables);
  std::string out = "  \"keys\": [";
  bool first = true;
  for (int k = 0; k < kKeyboardButtonCount; ++k) {
    const KeyTally& key = map.keys[k];
    // Keys with no presses, errors or strikes are left out; first stays true if none remain, which
    // selects the compact '[]' closing.
    if (key.presses == 0 && key.errors == 0 && key.struck_instead == 0) {
      continue;
    }
    out += first ? "\n" : ",\n";
    first = false;
    out += "    {\"key\": " + JsonQuote(Cp1250ToUtf8(KeyName(k))) +
           ", \"finger\": " + JsonQuote(FingerId(StrikingFinger(k))) + ", " +
           TallyFields(key) + "}";
  }
  out += first ? "],\n" : "\n  ],\n";
  out += "  \"fingers\": [";
  // Finger index 0 is skipped and every other finger is written, even when all its counts are
  // zero.
  for (int f = 1; f < kFingerCount; ++f) {
    const Finger finger = static_cast<Finger>(f);
    out += f == 1 ? "\n" : ",\n";
    out += "    {\"finger\": " + JsonQuote(FingerId(finger)) +
           ", \"name\": " + JsonQuote(Cp1250ToUtf8(FingerName(finger))) + ", " +
           TallyFields(map.fingers[f]) + "}";
  }
  out += "\n  ],\n";
  out += "  \"missing_lines\": " + std::to_string(map.missing_lines) + ",\n";
  out += "  \"extra_lines\": " + std::to_string(map.extra_lines) + ",\n";
  // Ends with a comma and line break because FormatEvaluationJson writes the rows field right
  // after.
  return out;
}

}  // namespace

std::string FormatEvaluationText(const Evaluation& evaluation) {
  std::string out;
  const auto [first, last] = RowRange(evaluation);
  for (int r = first; r <= last; ++r) {
    out += Cp1250ToUtf8(evaluation.tables.rows[r]);
    // Lines end in a bare LF, not the CR LF of the rows' own text.
    out += '\n';
  }
  for (const std::string& row : evaluation.score.summary_rows) {
    out += Cp1250ToUtf8(row);
    out += '\n';
  }
  return out;
}

std::string UnusableWorkText() {
  std::string out;
  for (const char c : Cp1250ToUtf8(kUnusableWorkMessage)) {
    // Dropping CR turns the message's CR LF line ends into LF; one more LF ends the text.
    if (c != '\r') out += c;
  }
  return out + '\n';
}

std::string UnusableWorkRtf() {
  return WriteRtf(DocumentFromText(kUnusableWorkMessage, CharFormat{}));
}

std::string FormatEvaluationJson(const Evaluation& evaluation) {
  const EvaluationTables& tables = evaluation.tables;
  const ScoreResult& score = evaluation.score;
  std::string out = "{\n";
  out += "  \"keystrokes\": " + std::to_string(score.keystrokes) + ",\n";
  out += "  \"errors\": " + std::to_string(tables.total_errors) + ",\n";
  out += "  \"error_rate\": " +
         (score.error_rate ? JsonNumber(*score.error_rate) : "null") + ",\n";
  out +=
      "  \"net_keystrokes\": " + std::to_string(score.net_keystrokes) + ",\n";
  out += "  \"keystrokes_per_minute\": " +
         std::to_string(evaluation.keystrokes_per_minute) + ",\n";
  out += "  \"grade\": " + JsonQuote(GradeLabel(score)) + ",\n";
  out += "  \"unusable\": " + std::string(score.unusable ? "true" : "false") +
         ",\n";
  out +=
      "  \"enter_use\": " + std::string(tables.enter_use ? "true" : "false") +
      ",\n";
  out += KeyErrorJson(tables);
  out += "  \"rows\": [";
  const auto [first, last] = RowRange(evaluation);
  for (int r = first; r <= last; ++r) {
    out += r == first ? "\n" : ",\n";
    out += "    {\"text\": " + JsonQuote(Cp1250ToUtf8(tables.rows[r]));
    // Indexes line_kinds, line_errors and marks with the same r as rows, so each must have an
    // entry for every row in the clamped range.
    out += ", \"kind\": " + std::to_string(tables.line_kinds[r]);
    out += ", \"errors\": " + std::to_string(tables.line_errors[r]);
    out += ", \"marked\": " + MarkedColumns(tables.marks[r]) + "}";
  }
  // An empty range closes as '[]' on the same line, matching the keys list.
  out += first <= last ? "\n  ]\n}\n" : "]\n}\n";
  return out;
}

std::string JsonQuote(std::string_view utf8) {
  std::string out = "\"";
  for (const char ch : utf8) {
    const unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", c);
          out += escape;
        } else {
          out += ch;
        }
    }
  }
  return out + "\"";
}

std::string JsonNumber(double value) {
  // JSON has no literal for infinity or NaN, so those become null.
  if (!std::isfinite(value)) return "null";
  char buffer[64];
  // to_chars without a format gives the shortest text that reads back exactly, such as '0.1' for
  // 0.1.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return "null";
  return std::string(buffer, end);
}

std::string FormatBenchLine(int runs, double median_microseconds) {
  char buffer[160];
  // For 5 runs and a median of 1234.56 microseconds this prints '1234.6 us (1.235 ms)'.
  std::snprintf(buffer, sizeof buffer,
                "median of %d evaluations: %.1f us (%.3f ms) per evaluation\n",
                runs, median_microseconds, median_microseconds / 1000.0);
  return buffer;
}

}  // namespace billora
