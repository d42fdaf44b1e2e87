// billora-eval: evaluates a typed work against its etalon from the command
// line and prints the evaluation as text or JSON.

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/measures/evaluation.h"
#include "engine/measures/evaluation_document.h"
#include "engine/records/typing_width.h"
#include "engine/records/word_processor_work.h"
#include "engine/shell/rtf_writer.h"
#include "engine/text/cp1250.h"
#include "engine/text/lines.h"
#include "tools/billora_eval/eval_options.h"
#include "tools/billora_eval/eval_output.h"
#include "tools/billora_eval/input_file.h"
#include "tools/billora_eval/office_input.h"

namespace {

constexpr int kExitError = 2;

int Fail(const std::string& message) {
  std::fprintf(stderr, "billora-eval: %s\n", billora::AsUtf8(message).c_str());
  return kExitError;
}

// Paths go into the summary rows, which are CP1250 like every other text.
std::string PathForSummary(const std::string& path) {
  return billora::IsValidUtf8(path) ? billora::Utf8ToCp1250(path) : path;
}

// A file's modification time as the summary rows show dates.
std::string FileTime(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return "";
  std::tm local{};
  localtime_r(&info.st_mtime, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y.%m.%d. %H:%M:%S", &local);
  return text;
}

// Without --width, the width the desktop program types a work on this
// etalon at: the etalon choice narrows the margins for its long lines.
int TypingWidth(const billora::EvalOptions& options, const std::string& etalon,
                const billora::StoredEvaluationOptions& evaluation) {
  if (options.width > 0) return options.width;
  billora::EtalonSettings settings;
  settings.short_task_repeats = evaluation.short_task_repeats;
  settings.plain_text = evaluation.etalon_plain_text;
  return billora::EtalonTypingWidth(etalon, settings);
}

billora::StoredEvaluationOptions EvaluationOptions(
    const billora::EvalOptions& options, const std::string& etalon,
    bool etalon_from_word_processor) {
  billora::StoredEvaluationOptions out;
  // Only a plain-text etalon is looked at as a task series.
  out.etalon_plain_text = !etalon_from_word_processor;
  out.width = TypingWidth(options, etalon, out);
  out.correction_device = options.correction_device;
  out.enter_use = options.enter_use;
  out.minutes = options.minutes;
  out.work_path = PathForSummary(options.work_path);
  out.etalon_path = PathForSummary(options.etalon_path);
  out.work_saved_at = FileTime(options.work_path);
  out.etalon_saved_at = FileTime(options.etalon_path);
  std::error_code ignored;
  out.default_folder =
      PathForSummary(std::filesystem::current_path(ignored).string() + "/");
  return out;
}

double MedianMicroseconds(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  const std::size_t n = samples.size();
  return n % 2 == 1 ? samples[n / 2]
                    : (samples[n / 2 - 1] + samples[n / 2]) / 2.0;
}

// The work as the evaluation reads it: a text, or for a word-processor
// document the line table rebuilt from its screen lines as well.
struct WorkInput {
  std::string text;
  std::optional<billora::StoredWorkAnalysis> analysis;
};

billora::Evaluation Evaluate(const WorkInput& work, const std::string& etalon,
                             const billora::StoredEvaluationOptions& options) {
  if (work.analysis) {
    return billora::EvaluateAnalysedWork(*work.analysis, work.text, etalon,
                                         options);
  }
  return billora::EvaluateStoredWork(work.text, etalon, options);
}

int Bench(const WorkInput& work, const std::string& etalon,
          const billora::StoredEvaluationOptions& options, int runs) {
  std::vector<double> samples;
  samples.reserve(runs);
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const billora::Evaluation evaluation = Evaluate(work, etalon, options);
    const auto stop = std::chrono::steady_clock::now();
    if (!evaluation.evaluated) return Fail(evaluation.evaluated.error());
    samples.push_back(
        std::chrono::duration<double, std::micro>(stop - start).count());
  }
  std::fputs(
      billora::FormatBenchLine(runs, MedianMicroseconds(samples)).c_str(),
      stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const billora::Expected<billora::EvalOptions> parsed =
      billora::ParseEvalOptions(args);
  if (!parsed) return Fail(parsed.error() + " (see billora-eval --help)");
  const billora::EvalOptions& options = *parsed;
  if (options.help) {
    std::fputs(billora::EvalUsage().c_str(), stdout);
    return 0;
  }

  // Word-processor documents go through LibreOffice, which starts at the
  // first of them and ends, with its temporary files, when main returns.
  billora::OfficeDocuments office(options.office_timeout);
  const bool office_work = billora::IsWordProcessorDocument(options.work_path);
  const bool office_etalon =
      billora::IsWordProcessorDocument(options.etalon_path);

  WorkInput work;
  std::optional<billora::ConvertedWorkInput> converted_work;
  if (office_work) {
    billora::Expected<billora::ConvertedWorkInput> read =
        office.ReadWork(options.work_path);
    if (!read) return Fail(read.error());
    converted_work = std::move(*read);
  } else {
    billora::Expected<std::string> read =
        billora::ReadInputText(options.work_path, "work");
    if (!read) return Fail(read.error());
    work.text = std::move(*read);
  }
  const billora::Expected<std::string> etalon =
      office_etalon ? office.ReadEtalon(options.etalon_path)
                    : billora::ReadInputText(options.etalon_path, "etalon");
  if (!etalon) return Fail(etalon.error());

  const billora::StoredEvaluationOptions evaluation_options =
      EvaluationOptions(options, *etalon, office_etalon);
  if (converted_work) {
    // The word processor's lines are the work's lines; the editor they are
    // fitted to is as wide as the work is typed.
    work.analysis = billora::AnalyseConvertedWork(*converted_work,
                                                  evaluation_options.width);
    work.text = billora::JoinCrLf(work.analysis->lines);
  }
  if (options.bench_runs > 0) {
    return Bench(work, *etalon, evaluation_options, options.bench_runs);
  }

  const billora::Evaluation evaluation =
      Evaluate(work, *etalon, evaluation_options);
  if (!evaluation.evaluated) return Fail(evaluation.evaluated.error());

  // An unusable work gets no document, as at the desktop; JSON still
  // carries its figures.
  const bool unusable = evaluation.score.unusable;
  std::string output;
  switch (options.format) {
    case billora::EvalFormat::kJson:
      output = billora::FormatEvaluationJson(evaluation);
      break;
    case billora::EvalFormat::kRtf:
      output = unusable ? billora::UnusableWorkRtf()
                        : billora::WriteRtf(billora::BuildEvaluationDocument(
                              evaluation.tables, evaluation.score));
      break;
    case billora::EvalFormat::kText:
      output = unusable ? billora::UnusableWorkText()
                        : billora::FormatEvaluationText(evaluation);
      break;
  }
  std::fwrite(output.data(), 1, output.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : kExitError;
}
