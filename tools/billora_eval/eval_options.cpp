/*
 * Turns the tool's argument list into EvalOptions or a one-line kInvalid error, with no other
 * effect. ParseEvalOptions walks the arguments once: plain words become files, each option name is
 * split from an optional '=value' or takes the next argument as its value, and that value is
 * checked with ParseInt or ParseNumber against its range. The first bad argument ends parsing
 * through Fail; after the loop exactly two files are required unless help was asked for.
 */
#include "tools/billora_eval/eval_options.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace billora {
namespace {

// Upper limit for --bench, checked together with the lower limit of 1.
inline constexpr int kMaxBenchRuns = 1000000;

// from_chars takes no whitespace or '+' sign, and the whole text must be used: '12x' stops early
// and '99999999999' is out of range, so both fail.
bool ParseInt(std::string_view text, int& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

bool ParseNumber(std::string_view text, double& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars for double accepts 'inf' and 'nan', which isfinite then rejects; an overflow like
  // '1e400' already comes back as an error code.
  return ec == std::errc() && ptr == end && std::isfinite(value);
}

Expected<EvalOptions> Fail(std::string message) {
  return Expected<EvalOptions>::Failure(ErrorKind::kInvalid,
                                        std::move(message));
}

}  // namespace

Expected<EvalOptions> ParseEvalOptions(const std::vector<std::string>& args) {
  EvalOptions options;
  std::vector<std::string> files;
  bool options_ended = false;

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone '-' and any word not starting with '-' are files, as is every argument after '--', so
    // files and options may mix in any order.
    if (options_ended || arg.size() < 2 || arg[0] != '-') {
      files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }

    std::string name = arg;
    std::optional<std::string> inline_value;
    // Splits at the first '=': '--width=80' gives name '--width' and value '80', while '--width='
    // gives an empty value that the range check below rejects.
    if (const std::size_t eq = arg.find('='); eq != std::string::npos) {
      name = arg.substr(0, eq);
      inline_value = arg.substr(eq + 1);
    }
    const bool takes_value = name == "--format" || name == "--minutes" ||
                             name == "--width" || name == "--bench" ||
                             name == "--office-timeout";
    // A switch such as '--help=1' is refused rather than having its value ignored.
    if (!takes_value && inline_value) {
      return Fail("option " + name + " takes no value");
    }
    std::string value;
    if (takes_value) {
      if (inline_value) {
        value = *inline_value;
      } else if (i + 1 < args.size()) {
        // The next argument is taken as the value whatever it looks like, so '--format --help'
        // fails on the format value '--help' instead of setting help.
        value = args[++i];
      } else {
        return Fail("option " + name + " needs a value");
      }
    }

    // Help does not end the loop; a later bad option still fails the parse.
    if (name == "--help" || name == "-h") {
      options.help = true;
    } else if (name == "--format") {
      if (value == "text") {
        options.format = EvalFormat::kText;
      } else if (value == "json") {
        options.format = EvalFormat::kJson;
      } else if (value == "rtf") {
        options.format = EvalFormat::kRtf;
      } else {
        return Fail("--format must be text, json or rtf, not '" + value + "'");
      }
    } else if (name == "--no-device") {
      options.correction_device = false;
    } else if (name == "--minutes") {
      // The value is parsed straight into options, and a zero or negative result such as '-2'
      // fails here.
      if (!ParseNumber(value, options.minutes) || options.minutes <= 0) {
        return Fail("--minutes must be a positive number, not '" + value + "'");
      }
    } else if (name == "--enter-use") {
      options.enter_use = true;
    } else if (name == "--line-keeping") {
      // --enter-use and --line-keeping set the same field, so the later of the two wins; with
      // neither it stays unset.
      options.enter_use = false;
    } else if (name == "--width") {
      if (!ParseInt(value, options.width) || options.width < 1 ||
          options.width > kMaxWidth) {
        return Fail("--width must be a whole number from 1 to " +
                    std::to_string(kMaxWidth) + ", not '" + value + "'");
      }
    } else if (name == "--bench") {
      if (!ParseInt(value, options.bench_runs) || options.bench_runs < 1 ||
          options.bench_runs > kMaxBenchRuns) {
        return Fail("--bench must be a whole number from 1 to " +
                    std::to_string(kMaxBenchRuns) + ", not '" + value + "'");
      }
    } else if (name == "--office-timeout") {
      if (!ParseInt(value, options.office_timeout) ||
          options.office_timeout < 1 ||
          options.office_timeout > kMaxOfficeTimeout) {
        return Fail(
            "--office-timeout must be a whole number of seconds from "
            "1 to " +
            std::to_string(kMaxOfficeTimeout) + ", not '" + value + "'");
      }
    } else {
      return Fail("unknown option " + name);
    }
  }

  // With help the file count is not checked, so '--help' alone succeeds.
  if (options.help) return options;
  if (files.size() != 2) {
    return Fail("expected two files, WORK and ETALON, got " +
                std::to_string(files.size()));
  }
  // The order is fixed: the first file is the work, the second the etalon.
  options.work_path = files[0];
  options.etalon_path = files[1];
  return options;
}

// The range 1..115 is written out by hand and must follow kMaxWidth; the defaults it names for
// width and timeout are not applied by the parser, which leaves both at 0 when they are not given.
std::string EvalUsage() {
  return "usage: billora-eval [options] WORK ETALON\n"
         "Evaluates a typed work against its etalon (text files in UTF-8 or "
         "CP1250, or RTF documents).\n"
         "Word-processor documents (.doc .docx .odt .sxw .wpd) are converted "
         "through LibreOffice\n"
         "and read as the word processor laid out their lines.\n"
         "  --format text|json|rtf  output form (default text; rtf: the "
         "coloured evaluation document)\n"
         "  --no-device         grade on the scale without correction device\n"
         "  --minutes N         writing time in minutes, for keystrokes per "
         "minute\n"
         "  --enter-use         take the work as typed with Enter\n"
         "  --line-keeping      take the work as line-keeping, without Enter\n"
         "  --width N           typing width of the display lines, 1..115\n"
         "                      (default: the width the etalon is typed at,\n"
         "                      65, or 75 for lines over 65 characters)\n"
         "  --bench N           evaluate N times, print the median time\n"
         "  --office-timeout S  seconds one LibreOffice conversion may take\n"
         "                      (default 30)\n"
         "  --help              print this text\n";
}

}  // namespace billora
