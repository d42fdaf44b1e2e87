// One keystroke through the typing editor – key down, key press with the
// snapshot guard and the live spelling check, the editor's own insertion,
// the status counters and key up – on a work of about 30 000 characters.
// Targets: one paragraph within 1.5 times the bare editor with the same text
// (Qt lays a changed paragraph out whole, in either), and the text with
// line breaks under 0.3 ms per keystroke.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QTextEdit>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/editor_font.h"
#include "app/shell/main_form.h"
#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "engine/text/display_lines.h"

namespace billora {
namespace {

constexpr int kTextLength = 30000;
constexpr int kKeystrokes = 500;  // per run: the text stays near its length

const std::vector<std::string> kWords = {"alma",    "korte",  "szilva", "meggy",
                                         "dio",     "barack", "eper",   "malna",
                                         "ribizli", "szolo"};

// A work as typed so far: words of the etalon, an Enter every `line` characters
// (0: one paragraph, a line-keeping copy without Enter).
QString WorkText(int line, int length = kTextLength) {
  QString text;
  int in_line = 0;
  for (std::size_t i = 0; text.size() < length; ++i) {
    const QString word = QString::fromStdString(kWords[i % kWords.size()]);
    text += word;
    in_line += word.size();
    if (line > 0 && in_line >= line) {
      text += QLatin1Char('\n');
      in_line = 0;
    } else {
      text += QLatin1Char(' ');
      ++in_line;
    }
  }
  return text;
}

void SendKey(QTextEdit* editor, QChar ch) {
  const int key = ch == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key_unknown;
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
  QApplication::sendEvent(editor, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
  QApplication::sendEvent(editor, &release);
}

void TypeOnto(benchmark::State& state, int line, int length = kTextLength) {
  ScriptedPrompter prompter;
  auto form = std::make_unique<TMainForm>(&prompter);
  ProgramState& program = form->state();
  program.etalon_chosen = true;
  program.timing_running = true;
  program.etalon_words = kWords;
  QTextEdit* editor = form->Editor();
  editor->setPlainText(WorkText(line, length));
  editor->moveCursor(QTextCursor::End);
  editor->document()->setModified(true);
  QString typed = editor->toPlainText();
  typed.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  program.text_snapshot = FromQString(typed);
  program.snapshot_valid = true;
  program.current_keystrokes = static_cast<int>(program.text_snapshot.size());

  const QString keys = QStringLiteral(" korte szilva almx ");
  int next = 0;
  for (auto _ : state) {
    SendKey(editor, keys[next]);
    next = (next + 1) % keys.size();
  }
  if (!prompter.shown().empty())
    state.SkipWithError("the snapshot guard restored the text");
  state.counters["characters"] = editor->toPlainText().size();
}

// The same keystrokes into a bare editor of the same width: what the text
// control itself costs, the floor under the typing rules.
void TypeOntoBareEditor(benchmark::State& state, int line) {
  QTextEdit editor;
  editor.setFont(EditorFont(QStringLiteral("Courier New"), 12));
  editor.setLineWrapMode(QTextEdit::FixedColumnWidth);
  editor.setLineWrapColumnOrWidth(kTypingWidth);
  editor.setPlainText(WorkText(line));
  editor.moveCursor(QTextCursor::End);
  const QString keys = QStringLiteral(" korte szilva almx ");
  int next = 0;
  for (auto _ : state) {
    SendKey(&editor, keys[next]);
    next = (next + 1) % keys.size();
  }
}

void BM_KeystrokeLinesWithEnter(benchmark::State& state) {
  TypeOnto(state, 60);
}
void BM_KeystrokeOneParagraph(benchmark::State& state) { TypeOnto(state, 0); }
void BM_BareEditorLinesWithEnter(benchmark::State& state) {
  TypeOntoBareEditor(state, 60);
}
void BM_BareEditorOneParagraph(benchmark::State& state) {
  TypeOntoBareEditor(state, 0);
}
// A line-keeping copy is typed as one paragraph; Qt lays a paragraph out
// whole on every change, so its length sets the cost: typical lengths.
void BM_KeystrokeOneParagraphOfLength(benchmark::State& state) {
  TypeOnto(state, 0, static_cast<int>(state.range(0)));
}

BENCHMARK(BM_KeystrokeLinesWithEnter)
    ->Iterations(kKeystrokes)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeOneParagraph)
    ->Iterations(kKeystrokes)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeOneParagraphOfLength)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Iterations(kKeystrokes)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareEditorLinesWithEnter)
    ->Iterations(kKeystrokes)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareEditorOneParagraph)
    ->Iterations(kKeystrokes)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace billora

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
