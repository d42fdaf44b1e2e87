// billora-text: the teacher's text tools without the window. The statistics,
// the syllable annotation and the keystroke annotation of a text file or a
// word-processor document, printed in UTF-8 by the engine functions the
// menu items use, so that both give the same documents.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/measures/char_statistics.h"
#include "engine/measures/keystroke_annotation.h"
#include "engine/measures/syllables.h"
#include "engine/records/typing_width.h"
#include "engine/records/word_processor_work.h"
#include "engine/records/work_analysis.h"
#include "engine/shell/styled_document.h"
#include "engine/text/cp1250.h"
#include "tools/billora_eval/input_file.h"
#include "tools/billora_eval/office_input.h"

namespace {

// Runs one of three text tools on a single file. main looks for a help flag first, then
// ParseCommand checks the tool name and options, and LoadDocument turns the file into a
// StoredWorkAnalysis whose lines every tool uses. The engine's reports are CP1250 text, so Print
// converts them to UTF-8 for standard output. Every failure goes through Fail as one line on
// standard error with exit code 2.
constexpr int kExitError = 2;
// The syllable dialog's own bounds and default.
constexpr int kMinPerLine = 5;
constexpr int kMaxPerLine = 30;
// The printed documents' margins play no part in their text.
constexpr double kAnyMarginCm = 2.0;

// Printed to standard output only for --help or -h, and the program then exits 0.
constexpr char kUsage[] =
    "usage: billora-text statistics FILE\n"
    "       billora-text syllables [--per-line N] [--no-rewrap] [--each-line] "
    "FILE\n"
    "       billora-text keystrokes FILE\n"
    "The teacher's text tools of the desktop program on a text file (UTF-8 "
    "or CP1250, or RTF)\n"
    "or a word-processor document (.doc .docx .odt, converted through "
    "LibreOffice).\n"
    "  statistics    keystroke, line and syllable counts, the characters and "
    "the words\n"
    "  syllables     the text with a syllable figure after every line\n"
    "    --per-line N  re-break the text into lines of N syllables (5 to 30, "
    "default 20)\n"
    "    --no-rewrap   keep the document's lines\n"
    "    --each-line   each line's own figure instead of the running total\n"
    "  keystrokes    the text with the running keystroke count after every "
    "line\n"
    "Output is UTF-8 on standard output. Bad input: one line on standard "
    "error, exit 2.\n";

// Returns the exit code so that callers can write "return Fail(...)".
int Fail(const std::string& message) {
  std::fprintf(stderr, "billora-text: %s\n", message.c_str());
  return kExitError;
}

// A CP1250 message of the program as one UTF-8 line.
std::string OneLine(const std::string& cp1250) {
  // Carriage returns are dropped, and each newline becomes one space unless the line is empty or
  // already ends in a space. For example, "a\r\nb\n" becomes "a b " and " \nb" stays " b".
  std::string line;
  for (char c : billora::Cp1250ToUtf8(cp1250)) {
    if (c == '\r') continue;
    if (c == '\n') {
      if (!line.empty() && line.back() != ' ') line += ' ';
      continue;
    }
    line += c;
  }
  return line;
}

// Every carriage return is removed and exactly one trailing newline is ensured, so an empty report
// still prints "\n".
void Print(const std::string& cp1250) {
  std::string text = billora::Cp1250ToUtf8(cp1250);
  std::string out;
  for (char c : text) {
    if (c != '\r') out += c;
  }
  if (out.empty() || out.back() != '\n') out += '\n';
  std::fputs(out.c_str(), stdout);
}

struct Command {
  std::string tool;
  std::string path;
  billora::SyllableOptions syllables;
};

// The first argument must name the tool. The three syllable options are recognised only for
// "syllables", so "statistics --each-line f" fails as an unknown option. Any other argument
// starting with '-' is rejected, and the single remaining argument is the file.
billora::Expected<Command> ParseCommand(const std::vector<std::string>& args) {
  const auto Unexpected = [](std::string message) {
    return billora::Error{billora::ErrorKind::kInvalid, std::move(message)};
  };
  Command command;
  if (args.empty()) return Unexpected("no tool named");
  command.tool = args[0];
  if (command.tool != "statistics" && command.tool != "syllables" &&
      command.tool != "keystrokes") {
    return Unexpected("unknown tool: " + command.tool);
  }
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool syllables = command.tool == "syllables";
    if (syllables && arg == "--per-line") {
      if (i + 1 >= args.size()) {
        return Unexpected("--per-line needs a number");
      }
      const std::string& value = args[++i];
      char* end = nullptr;
      const long n = std::strtol(value.c_str(), &end, 10);
      // The check rejects an empty value, trailing characters and anything outside 5..30. For
      // example, "20x" fails through *end and "4" fails on the range.
      if (value.empty() || *end != '\0' || n < kMinPerLine || n > kMaxPerLine) {
        return Unexpected("--per-line must be a whole number from 5 to 30");
      }
      command.syllables.per_line = static_cast<int>(n);
      command.syllables.rewrap = true;
    } else if (syllables && arg == "--no-rewrap") {
      command.syllables.rewrap = false;
    } else if (syllables && arg == "--each-line") {
      command.syllables.cumulative = false;
    } else if (!arg.empty() && arg[0] == '-') {
      return Unexpected("unknown option: " + arg);
    } else if (command.path.empty()) {
      command.path = arg;
    } else {
      return Unexpected("more than one file: " + arg);
    }
  }
  if (command.path.empty()) return Unexpected("no file");
  return command;
}

// The document as the tools' file pick loads it: every file through the word
// processor, in the lines it lays the text out in. Without LibreOffice a
// text file is read as it is.
billora::Expected<billora::StoredWorkAnalysis> LoadDocument(
    const std::string& path) {
  billora::Expected<std::string> text = billora::ReadInputText(path, "text");
  const bool document = billora::IsWordProcessorDocument(path);
  // A failed read is final only when the file is not a word-processor document, because a document
  // can still be converted below.
  if (!text && !document) return text.failure();
  billora::OfficeDocuments office;
  // Conversion is tried even for plain text files, so that they are laid out in the same lines as
  // the desktop program's file pick.
  billora::Expected<billora::ConvertedWorkInput> input = office.ReadWork(path);
  if (input)
    return billora::AnalyseConvertedWork(*input, billora::kTypingWidth);
  if (document || input.error_kind() != billora::ErrorKind::kNotStarted) {
    return input.failure();
  }
  return billora::AnalyseStoredWork(*text, billora::kTypingWidth);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // The whole argument list is scanned first, so a help flag wins even when other arguments are
  // invalid.
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  const billora::Expected<Command> command = ParseCommand(args);
  if (!command) return Fail(command.error() + " (see billora-text --help)");
  const billora::Expected<billora::StoredWorkAnalysis> document =
      LoadDocument(command->path);
  if (!document) return Fail(document.error());
  const std::vector<std::string>& lines = document->lines;

  if (command->tool == "statistics") {
    billora::StatisticsInput input;
    input.text = billora::RemoveForeignMark(document->display_text);
    input.display_lines = lines;
    input.work_lines = lines;
    // The engine works in CP1250, so a UTF-8 path is converted and any other path is passed on
    // unchanged.
    input.file_name = billora::IsValidUtf8(command->path)
                          ? billora::Utf8ToCp1250(command->path)
                          : command->path;
    Print(billora::CharacterStatisticsReport(input));
  } else if (command->tool == "syllables") {
    const billora::SyllableAnnotation annotation =
        billora::AnnotateSyllables(lines, command->syllables);
    Print(billora::PlainText(billora::SyllableCountDocument(
        annotation, command->syllables, kAnyMarginCm, kAnyMarginCm)));
  } else {
    const billora::KeystrokeAnnotation annotation =
        billora::AnnotateKeystrokes(lines);
    // When the longest line is refused, only the refusal message is printed, as one UTF-8 line on
    // standard error with exit 2, and no annotation is printed.
    if (const auto refusal =
            billora::KeystrokeLongLineRefusal(annotation.longest_line)) {
      return Fail(OneLine(*refusal));
    }
    Print(billora::PlainText(billora::KeystrokeAnnotationDocument(
        annotation, kAnyMarginCm, kAnyMarginCm)));
  }
  return 0;
}
