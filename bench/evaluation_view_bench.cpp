// The evaluation document of a full-length work (440 rows: header, compared
// rows with an error on every fifth, summary) shown in the main window's
// editor: built from the evaluation, loaded into the editor, laid out and
// painted once. Target: under 150 ms.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTextDocument>
#include <QTextEdit>
#include <memory>
#include <string>
#include <vector>

#include "app/measures/evaluation_view.h"
#include "app/shell/main_form.h"
#include "app/shell/prompter.h"
#include "app/typing/typing_controller.h"
#include "engine/measures/evaluation.h"
#include "engine/measures/evaluation_document.h"
#include "engine/text/lines.h"

namespace billora {
namespace {

constexpr int kLines = 431;  // with the header, closing and summary rows: 440

const std::vector<std::string> kWords = {"alma",    "korte",  "szilva", "meggy",
                                         "dio",     "barack", "eper",   "malna",
                                         "ribizli", "szolo"};

std::vector<std::string> EtalonLines() {
  std::vector<std::string> lines;
  for (int i = 0; i < kLines; ++i) {
    std::string line;
    for (std::size_t w = 0; line.size() < 58; ++w) {
      if (!line.empty()) line += ' ';
      line += kWords[(i * 3 + w) % kWords.size()];
    }
    // Turning a letter into a capital by arithmetic works here because every word in kWords starts
    // with a lowercase ASCII letter.
    line[0] = static_cast<char>(line[0] - 'a' + 'A');
    lines.push_back(line + ".");
  }
  return lines;
}

Evaluation FullLengthEvaluation() {
  const std::vector<std::string> etalon = EtalonLines();
  std::vector<std::string> work = etalon;
  for (std::size_t i = 0; i < work.size(); i += 5) work[i][2] = 'x';
  StoredEvaluationOptions options;
  // Enter use is set because the work keeps the etalon's line breaks one for one.
  options.enter_use = true;
  return EvaluateStoredWork(
      "Kiss Anna 9.A                         2026.12.13 10:00\r\n\r\n" +
          JoinCrLf(work) + "\r\n",
      "Gyakorlat\r\n\r\n" + JoinCrLf(etalon) + "\r\n", options);
}

void BM_ShowEvaluationDocument(benchmark::State& state) {
  // The evaluation is computed once, outside the loop, so the timing covers only building,
  // loading, layout and painting.
  const Evaluation evaluation = FullLengthEvaluation();
  if (!evaluation.evaluated) {
    state.SkipWithError(evaluation.evaluated.error().c_str());
    return;
  }
  ScriptedPrompter prompter;
  auto form = std::make_unique<TMainForm>(&prompter);
  form->resize(1024, 700);
  form->show();
  QTextEdit* editor = form->Editor();
  int rows = 0;
  for (auto _ : state) {
    editor->hide();
    const StyledDocument document =
        BuildEvaluationDocument(evaluation.tables, evaluation.score);
    ShowEvaluationDocument(document, *editor);
    editor->show();
    form->SetPanelText(2, "Jav\xEDt\xE1s");
    // The controller keeps a pointer to these tables; it is cleared after the loop, before the
    // evaluation goes out of scope.
    form->typing().SetEvaluationTables(&evaluation.tables);
    form->typing().UpdateStatusCounters();
    // Asking for the document size forces the layout, and grab() paints the viewport into a
    // pixmap, so both fall inside the timed iteration.
    benchmark::DoNotOptimize(editor->document()->size());
    benchmark::DoNotOptimize(editor->viewport()->grab());
    rows = editor->document()->blockCount();
  }
  form->typing().SetEvaluationTables(nullptr);
  state.counters["rows"] = rows;
  state.counters["errors"] = evaluation.tables.total_errors;
}

// Real time is used because the measured work is layout and painting, not only this thread's CPU
// time.
BENCHMARK(BM_ShowEvaluationDocument)
    ->Iterations(5)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace billora

int main(int argc, char** argv) {
  // Uses the offscreen platform unless one is already set, so the benchmark runs without a
  // display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // The QApplication must exist before any widget is made, so it is created before the benchmarks
  // start.
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
