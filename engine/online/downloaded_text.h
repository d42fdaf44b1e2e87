#pragma once
// A downloaded copy text made ready for a writing: the payload lines of the
// package (title lines, then the line beginning with "*" that starts the
// text to copy, then the rest of the text) become the etalon the editor
// shows, the words of the live spelling check and the analysis the
// evaluation compares against. A downloaded text is never copied with
// Enter: from its "*" on it is one flowing paragraph, wrapped at the
// typing width, while the title lines keep lines of their own.

#include <string>
#include <string_view>
#include <vector>

#include "engine/records/etalon_analysis.h"

namespace billora {

// Low and high double quotes (132, 147) → '"', en and em dash (150, 151)
// → '-', right single quote (146) → '\''. Other bytes unchanged.
std::string ReplaceTypographicQuotes(std::string_view line);

struct DownloadedText {
  // The payload lines with their typographic quotes replaced, as the text
  // file the editor loads holds them.
  std::vector<std::string> lines;
  // EtalonWords of those lines, and the status naming their number.
  std::vector<std::string> etalon_words;
  std::string
      word_count_status;  // "A letöltött szöveg " + n + " szót tartalmaz"
  // The etalon: `editor_text` is the title lines and the flowing text, each
  // text line with a space at its end, joined; `stream` is built from it
  // after its first "*"; `display_lines` and `line_table` are it wrapped at
  // the typing width; `uses_enter` is false. Empty `stream`: no line begins
  // with "*", there is nothing to copy.
  EtalonAnalysis etalon;
};

DownloadedText AnalyseDownloadedText(
    const std::vector<std::string>& payload_lines, int typing_width);

}  // namespace billora
