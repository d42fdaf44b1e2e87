#include "engine/shell/word_processor_conversion.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/shell/child_process.h"
#include "engine/text/cp1250.h"

namespace billora {
namespace {

// Rendered lines are cut to the width of the program's line table.
constexpr size_t kMaxLayoutLineLength = 115;
constexpr int kPdfToTextTimeoutMs = 30000;

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream out;
  out << in.rdbuf();
  bytes = out.str();
  return true;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  out.close();
  return static_cast<bool>(out);
}

std::string TrimRight(const std::string& text) {
  size_t end = text.find_last_not_of(" \t\r");
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// The header text cut at every character below 32. Whatever follows the
// last such character is dropped, so the final paragraph, which LibreOffice
// does not end with a break, gets one first.
std::vector<std::string> HeaderLines(const std::string& header_utf8) {
  std::vector<std::string> lines;
  if (header_utf8.empty()) return lines;
  std::string text = Utf8ToCp1250(header_utf8) + "\n";
  std::string current;
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 32) {
      lines.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  return lines;
}

// Position of the first \header control word that makes a page header: a
// copy inside an ignorable {\*...} destination (LibreOffice repeats its
// headers in the page style table) does not count. Returns npos if none.
size_t FindHeaderWord(const std::string& rtf) {
  static const std::string kWord = "\\header";
  std::vector<bool> ignorable{false};
  for (size_t i = 0; i < rtf.size(); ++i) {
    char c = rtf[i];
    if (c == '{') {
      ignorable.push_back(ignorable.back());
    } else if (c == '}') {
      if (ignorable.size() > 1) ignorable.pop_back();
    } else if (c == '\\' && i + 1 < rtf.size()) {
      char next = rtf[i + 1];
      if (next == '*') {
        ignorable.back() = true;
        ++i;
      } else if (next == '\\' || next == '{' || next == '}') {
        ++i;
      } else if (i > 0 && !ignorable.back() &&
                 rtf.compare(i, kWord.size(), kWord) == 0) {
        size_t after = i + kWord.size();
        bool word_ends =
            after >= rtf.size() ||
            !(std::isalnum(static_cast<unsigned char>(rtf[after])) ||
              rtf[after] == '-');
        if (word_ends) return i;
      }
    }
  }
  return std::string::npos;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string current;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) lines.push_back(current);
  return lines;
}

// The body lines of pdftotext's -layout output: per page (pages end in a
// form feed) the empty lines at the bottom go; the left offset common to all
// lines goes too. The PDF is made without page headers and footers, so every
// line is the body's.
std::vector<std::string> BodyLines(const std::string& utf8_text) {
  std::vector<std::string> body;
  size_t start = 0;
  while (start < utf8_text.size()) {
    size_t ff = utf8_text.find('\f', start);
    std::string page = utf8_text.substr(
        start, ff == std::string::npos ? std::string::npos : ff - start);
    start = ff == std::string::npos ? utf8_text.size() : ff + 1;
    std::vector<std::string> lines;
    for (const std::string& raw : SplitLines(page))
      lines.push_back(TrimRight(Utf8ToCp1250(raw)));
    size_t first = 0;
    size_t last = lines.size();
    while (last > first && lines[last - 1].empty()) --last;
    body.insert(body.end(), lines.begin() + static_cast<long>(first),
                lines.begin() + static_cast<long>(last));
  }
  size_t offset = std::string::npos;
  for (const std::string& line : body)
    if (!line.empty()) offset = std::min(offset, line.find_first_not_of(' '));
  if (offset != std::string::npos && offset > 0)
    for (std::string& line : body)
      if (!line.empty()) line.erase(0, offset);
  return body;
}

// A pdftotext that cannot be run at all is kNotFound; one that fails is
// kCannotWrite, as the layout copy cannot be made.
Expected<std::vector<std::string>> RenderedLines(
    const std::string& pdf, const std::vector<std::string>& header_lines) {
  ChildProcess pdftotext;
  if (Expected<void> started = pdftotext.Start(
          {"pdftotext", "-layout", "-enc", "UTF-8", pdf, "-"}, {});
      !started) {
    return Error{ErrorKind::kNotFound, started.error()};
  }
  std::string text;
  auto status = pdftotext.ReadAll(kPdfToTextTimeoutMs, text);
  if (status != ChildProcess::ReadStatus::kEnded || !pdftotext.WaitExit(5000)) {
    pdftotext.Kill();
    return Error{ErrorKind::kCannotWrite, "pdftotext did not finish in time"};
  }
  if (!WIFEXITED(pdftotext.exit_status()) ||
      WEXITSTATUS(pdftotext.exit_status()) != 0) {
    return Error{ErrorKind::kCannotWrite, "pdftotext failed on " + pdf};
  }
  std::vector<std::string> lines = BodyLines(text);
  // The page header comes once, after the body, as the old word processor
  // saved it.
  lines.insert(lines.end(), header_lines.begin(), header_lines.end());
  if (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
  for (std::string& line : lines)
    if (line.size() > kMaxLayoutLineLength) line.resize(kMaxLayoutLineLength);
  return lines;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// A private temporary folder, removed with everything in it.
class PrivateFolder {
 public:
  PrivateFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "billora-source-XXXXXX")
            .string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~PrivateFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

WordProcessorConversion ConvertWithWordProcessor(
    OfficeWorker& worker, const std::string& source,
    const std::string& temp_folder) {
  WordProcessorConversion conversion;
  if (source.empty() || temp_folder.empty()) {
    conversion.converted =
        Error{ErrorKind::kCannotRead, "no document or no folder given"};
    return conversion;
  }
  const std::string rtf = temp_folder + "tmp.rtf";
  const std::string pdf = temp_folder + "tmp.pdf";
  const std::string txt = temp_folder + "tmp.txt";
  const std::vector<std::string> made = {rtf, temp_folder + "tmp2.rtf", pdf,
                                         txt};
  // A source that is one of the files made here is read from a copy, or
  // clearing the folder would delete it and the exports overwrite it.
  PrivateFolder aside;
  std::string read_from = source;
  for (const std::string& own : made) {
    if (!SameFile(source, own)) continue;
    std::error_code ec;
    read_from =
        aside.path() + "/" + std::filesystem::path(own).filename().string();
    if (aside.path().empty() ||
        !std::filesystem::copy_file(source, read_from, ec)) {
      conversion.converted =
          Error{ErrorKind::kCannotRead, "cannot copy the document aside"};
      return conversion;
    }
    break;
  }
  // Leftovers of an earlier conversion must not pass for this one's.
  for (const std::string& old : made) std::remove(old.c_str());

  Expected<DocumentFacts> result = worker.Convert(
      read_from, {{rtf, std::nullopt, false}, {pdf, std::nullopt, true}});
  if (!result) {
    conversion.converted = result.failure();
    return conversion;
  }
  const DocumentFacts& facts = *result;
  conversion.version_name = facts.version;
  conversion.newer = true;
  conversion.margins_sum_points = static_cast<int>(
      std::lround(facts.left_margin_pt + facts.right_margin_pt));
  conversion.header_lines = HeaderLines(facts.header_text);
  conversion.header_found = CleanConvertedRtf(rtf);
  conversion.courier_document = facts.courier12;
  if (!conversion.courier_document) {
    Expected<std::vector<std::string>> layout =
        RenderedLines(pdf, conversion.header_lines);
    std::remove(pdf.c_str());
    if (!layout) {
      conversion.converted = layout.failure();
      return conversion;
    }
    conversion.layout_lines = std::move(*layout);
    std::string bytes;
    for (const std::string& line : conversion.layout_lines)
      bytes += line + "\r\n";
    if (!WriteWholeFile(txt, bytes)) {
      conversion.converted =
          Error{ErrorKind::kCannotWrite, "cannot write " + txt};
      return conversion;
    }
  }
  std::remove(pdf.c_str());  // the courier document's, unused
  return conversion;
}

bool CleanConvertedRtf(const std::string& file) {
  std::string rtf;
  if (file.size() < 4 || !ReadWholeFile(file, rtf)) return false;
  bool found = false;
  size_t at = rtf.find("\\header ", 1);
  if (at != std::string::npos && at == FindHeaderWord(rtf.substr(0, at + 8))) {
    rtf.erase(at, 8);
    found = true;
  } else if ((at = FindHeaderWord(rtf)) != std::string::npos) {
    // LibreOffice follows the word with the next control word, no space.
    size_t length = 7 + (at + 7 < rtf.size() && rtf[at + 7] == ' ' ? 1 : 0);
    rtf.erase(at, length);
    found = true;
  }
  WriteWholeFile(file.substr(0, file.size() - 4) + "2.rtf", rtf);
  return found;
}

std::string OfficeFailureMessage(const Error& error) {
  std::string reason;
  switch (error.kind) {
    case ErrorKind::kNotFound:
      reason = "A LibreOffice nincs telep\xEDtve.";
      break;
    case ErrorKind::kNotStarted:
      reason = "A LibreOffice nem indult el.";
      break;
    case ErrorKind::kTimedOut:
      reason =
          "A LibreOffice nem v\xE1laszolt id\xF5"
          "ben, a feldolgoz\xE1st le\xE1ll\xEDtottuk.";
      break;
    case ErrorKind::kCrashed:
      reason = "A LibreOffice v\xE1ratlanul le\xE1llt.";
      break;
    case ErrorKind::kCannotRead:
      reason = "A f\xE1jl s\xE9r\xFClt, vagy nem sz\xF6vegdokumentum.";
      break;
    case ErrorKind::kPasswordProtected:
      reason =
          "A dokumentum jelsz\xF3val v\xE9"
          "dett.";
      break;
    case ErrorKind::kCannotWrite:
      reason = "Az \xE1talak\xEDtott f\xE1jl nem \xEDrhat\xF3.";
      break;
    case ErrorKind::kUntrusted:
      reason =
          "A LibreOffice-t vez\xE9rl\xF5 programot m\xE1s felhaszn\xE1l\xF3 "
          "is m\xF3"
          "dos\xEDthatta, ez\xE9rt nem ind\xEDtjuk el:\r\n" +
          error.message +
          "\r\nA rendszergazda telep\xEDtse \xFAjra a programot.";
      break;
    default:
      return "Word RTF ";
  }
  return "Word RTF \r\n" + reason;
}

}  // namespace billora
