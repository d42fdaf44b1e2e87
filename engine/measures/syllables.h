#pragma once
// Syllables of a Hungarian text: the count every syllable measure uses, and
// the teacher's annotation that re-breaks a text into lines of a chosen
// number of syllables and writes each line's figure beside it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/shell/styled_document.h"

namespace billora {

// The vowels of CP1250 that make a syllable ("y" and "ë" do not).
bool IsSyllableVowel(unsigned char c);

// One per vowel, plus one for a word that is a lone "s" or "S" (short for
// "és"): between two spaces and not the first character of the line, or the
// line's last character after a space.
int CountSyllables(std::string_view line);

struct SyllableOptions {
  bool rewrap = true;      // RewrapText
  int per_line = 20;       // SyllablesPerLine (5..30)
  bool cumulative = true;  // CumulativeSyllables
};

struct SyllableAnnotation {
  std::vector<std::string> header_lines;  // copied unchanged
  // Output lines from the text start (re-broken or as they were).
  std::vector<std::string> lines;
  std::vector<int> figures;  // one per line: its count or the running total
  int longest_line = 0;      // of the output lines shorter than 115 chars
};

SyllableAnnotation AnnotateSyllables(
    const std::vector<std::string>& document_lines,
    const SyllableOptions& options);

// "A leghosszab sor " + n + " karaktert tartalmaz!" "\r\n\r\n"
// "Biztosan folytatni akarja?" when longest > 76, else nullopt.
std::optional<std::string> SyllableLongLineWarning(int longest_line);

// The two printed documents (paper A4; top and bottom margins from the page
// settings, in cm): the re-broken text alone, and the text with its figures.
// Both hold every header and output line.
StyledDocument SyllableRewrapDocument(const SyllableAnnotation& a,
                                      int font_size_points, double top_cm,
                                      double bottom_cm);
StyledDocument SyllableCountDocument(const SyllableAnnotation& a,
                                     const SyllableOptions& options,
                                     double top_cm, double bottom_cm);

}  // namespace billora
