/*
 * Builds the text the evaluation puts above a typed work, and merges a word processor's
 * page-header lines into the editor text. ComposeEvaluationHeader asks ChooseHeaderForm for the
 * form. It then renders either the header lines plus an end-time line and an optional clock line,
 * or a single title line; either is followed by two empty lines. PageHeaderLines splits raw
 * page-header text into lines, which InsertPageHeader puts above the editor text before trimming
 * leading empty lines.
 */
#include "engine/records/work_header.h"

#include "engine/text/lines.h"

namespace billora {

namespace {

std::string_view FirstLine(std::string_view text) {
  // Gives the text up to the first CR or LF, or the whole text when it has neither.
  return text.substr(0, text.find_first_of("\r\n"));
}

// Every line is followed by CR LF, the last one included, so callers add only the extra empty
// lines.
std::string HeaderLinesText(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    out += line;
    out += kCrLf;
  }
  return out;
}

}  // namespace

// A downloaded etalon in a task series, or one without header lines, falls through to kNone.
// Without a download, kept editor text also gives kNone.
HeaderForm ChooseHeaderForm(const EvaluationHeaderInput& input) {
  if (input.etalon_downloaded && !input.header_lines.empty() &&
      !input.task_series) {
    return HeaderForm::kHeaderLines;
  }
  if (!input.etalon_downloaded && !input.kept_text) {
    return HeaderForm::kTitleLine;
  }
  return HeaderForm::kNone;
}

std::string WorkEndedLine(std::string_view end_time) {
  std::string line(kWorkEndedLabel);
  line += end_time;
  // The cut counts the label too, so the end time gets at most 95 characters of the 115.
  if (line.size() > kHeaderLineLength) line.resize(kHeaderLineLength);
  return line;
}

std::string TitleLine(std::string_view title, std::string_view time) {
  std::string line(title);
  line += ' ';
  // A 10-character title gets one space plus 27 more, so the time follows 38 characters. A title
  // of 40 characters gets only the one space.
  if (title.size() < kTitleColumn) {
    line.append(kTitleColumn - title.size(), ' ');
  }
  line += time;
  return line;
}

EvaluationHeader ComposeEvaluationHeader(const EvaluationHeaderInput& input) {
  EvaluationHeader header;
  header.form = ChooseHeaderForm(input);
  // The lines are copied for every form, so with kTitleLine or kNone they come back unchanged.
  header.header_lines = input.header_lines;
  switch (header.form) {
    case HeaderForm::kHeaderLines:
      header.header_lines.push_back(WorkEndedLine(input.end_time));
      if (input.clock_changed) {
        header.header_lines.emplace_back(kClockChangedLine);
      }
      header.text = HeaderLinesText(header.header_lines);
      break;
    case HeaderForm::kTitleLine:
      header.text = TitleLine(input.title, input.evaluation_time);
      header.text += kCrLf;
      break;
    case HeaderForm::kNone:
      // The none form returns an empty text, without the two empty lines.
      return header;
  }
  // Two empty lines between the header and the typed text.
  header.text += kCrLf;
  header.text += kCrLf;
  return header;
}

std::vector<std::string> PageHeaderLines(std::string_view header_text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : header_text) {
    // CR and LF both end a line, so "a\r\nb" gives "a" and "" (an extra empty line), and the
    // trailing "b" is dropped.
    if (static_cast<unsigned char>(c) < 32) {
      lines.push_back(std::move(line));
      line.clear();
    } else {
      line += c;
    }
  }
  return lines;
}

PageHeaderInsertion InsertPageHeader(
    const std::vector<std::string>& header_lines,
    std::string_view editor_text) {
  PageHeaderInsertion result;
  const bool usable =
      !header_lines.empty() &&
      !(header_lines.size() == 1 && header_lines.front().empty()) &&
      header_lines.front() != FirstLine(editor_text);
  std::string text;
  if (usable) {
    text = HeaderLinesText(header_lines);
    // A header that ends in an empty line, as CR LF splitting produces, already separates itself
    // from the text.
    if (!header_lines.back().empty()) text += kCrLf;
    result.inserted = true;
  }
  text += editor_text;
  // Runs whether or not the header was used, with the default limit of four lines.
  result.text = RemoveLeadingEmptyLines(text);
  return result;
}

std::string RemoveLeadingEmptyLines(std::string_view text, int max_lines) {
  // Only exact CR LF pairs count; a lone LF at the top stops the removal.
  for (int removed = 0; removed < max_lines && text.starts_with(kCrLf);
       ++removed) {
    text.remove_prefix(kCrLf.size());
  }
  return std::string(text);
}

}  // namespace billora
