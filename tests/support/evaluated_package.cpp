/*
 * Builds a work package the way the desktop does, from a PackagedWriting that carries a payload, a
 * header form and typed text. WritingHeader composes the evaluation header from the header form
 * and end time. EvaluateWriting scores the header text followed by the typed text against the
 * etalon analysed from the payload. BuildEvaluatedPackage runs both, then packs the preliminary
 * result, the work text file, the evaluation document, the marks, the minutes, the name line and
 * the optional served-text line into package lines. The header has to come first, because its text
 * begins the editor text and its line count is handed to the evaluation.
 */
#include "tests/support/evaluated_package.h"

#include "engine/measures/evaluation_document.h"
#include "engine/measures/evaluation_rules.h"
#include "engine/online/downloaded_text.h"
#include "engine/online/work_package.h"
#include "engine/records/evaluation_files.h"
#include "engine/shell/styled_document.h"
#include "engine/text/lines.h"

namespace billora::test {

std::vector<std::string> DownloadedHeaderForm(const CopyTextHeaderInput& form) {
  std::vector<std::string> lines = CopyTextHeaderLines(form);
  // A fixed download time is appended after the copy-text header lines.
  lines.push_back(DownloadTimeLine("2026.03.15. 9:05:07"));
  return lines;
}

EvaluationHeader WritingHeader(const PackagedWriting& writing) {
  EvaluationHeaderInput input;
  input.header_lines = writing.header_form;
  input.end_time = writing.end_time;
  input.etalon_downloaded = true;
  input.clock_changed = writing.clock_changed;
  return ComposeEvaluationHeader(input);
}

Evaluation EvaluateWriting(const PackagedWriting& writing,
                           const EvaluationHeader& header) {
  const DownloadedText text =
      AnalyseDownloadedText(writing.payload, writing.width);
  // The editor text is the header text followed by the typed work; HeaderLineCount tells the
  // evaluation how many of its leading lines are header.
  const std::string editor = header.text + writing.typed;
  FreshWorkInput input;
  input.editor_text = editor;
  input.width = writing.width;
  input.header_lines = HeaderLineCount(header);
  input.etalon_editor_text = text.etalon.editor_text;
  input.etalon_stream = text.etalon.stream;
  input.scoring = writing.scoring;
  return EvaluateFreshWork(input);
}

EvaluatedPackage BuildEvaluatedPackage(const PackagedWriting& writing) {
  EvaluatedPackage built;
  built.header = WritingHeader(writing);
  built.editor_text = built.header.text + writing.typed;
  built.evaluation = EvaluateWriting(writing, built.header);
  const Evaluation& evaluation = built.evaluation;
  WorkPackageInput package;
  package.preliminary_result = evaluation.score.preliminary_result;
  package.work_text = JoinCrLf(
      CopyTextWorkFileLines(built.header.header_lines, built.editor_text));
  package.editor_text =
      PlainText(BuildEvaluationDocument(evaluation.tables, evaluation.score));
  package.irregularity_marks = writing.irregularity_marks;
  package.minutes = writing.minutes.value_or(evaluation.score.minutes_reported);
  package.name_line = writing.name_line;
  // A writing without a served text, as from clients that named no text, gets no served-text line.
  if (writing.served_text) {
    package.served_text_line = ServedTextLine(*writing.served_text);
  }
  built.lines = WorkPackageLines(package);
  return built;
}

}  // namespace billora::test
