/*
 * Turns the model of paragraphs and runs into plain text and back. Paragraphs are joined with CR
 * LF, and Symbol-font star bytes are read back as "*". Appended text grows the last run when its
 * format matches, so a paragraph never gets two neighbouring runs of the same format from
 * AppendText.
 */
#include "engine/shell/styled_document.h"

#include <string>
#include <vector>

#include "engine/text/lines.h"

namespace billora {

std::string ParagraphText(const Paragraph& paragraph) {
  std::string text;
  for (const TextRun& run : paragraph.runs) text += run.text;
  return text;
}

std::string PlainText(const StyledDocument& document) {
  std::string text;
  for (size_t i = 0; i < document.paragraphs.size(); ++i) {
    if (i > 0) text += kCrLf;
    text += ParagraphText(document.paragraphs[i]);
  }
  return text;
}

std::string PlainTextWithStars(const StyledDocument& document) {
  std::string text;
  for (size_t i = 0; i < document.paragraphs.size(); ++i) {
    if (i > 0) text += kCrLf;
    for (const TextRun& run : document.paragraphs[i].runs) {
      // Only Symbol-font runs are scanned byte by byte. The star code is above 127, so each char
      // is compared as unsigned char, since char may be signed.
      if (run.format.font != kSymbolFont) {
        text += run.text;
        continue;
      }
      for (char c : run.text) {
        text += static_cast<unsigned char>(c) == kSymbolFontStar ? '*' : c;
      }
    }
  }
  return text;
}

void AppendText(Paragraph& paragraph, std::string_view text,
                const CharFormat& format) {
  std::vector<TextRun>& runs = paragraph.runs;
  // The lone empty run takes the new format, so the check below merges into it. For example, an
  // empty default run plus bold "ab" gives one bold run "ab".
  if (runs.size() == 1 && runs.front().text.empty() && !text.empty()) {
    runs.front().format = format;
  }
  if (!runs.empty() && runs.back().format == format) {
    runs.back().text += text;
    return;
  }
  // Empty text adds nothing to a paragraph that has runs. A paragraph with no runs still gets an
  // empty run holding `format`.
  if (text.empty() && !runs.empty()) return;
  runs.push_back({std::string(text), format});
}

StyledDocument DocumentFromText(std::string_view text,
                                const CharFormat& format) {
  StyledDocument document;
  for (std::string& line : SplitParagraphs(NormalizeLineEnds(text))) {
    Paragraph paragraph;
    paragraph.runs.push_back({std::move(line), format});
    document.paragraphs.push_back(std::move(paragraph));
  }
  return document;
}

}  // namespace billora
