#pragma once
// What the RTF reader collects: the body's paragraphs, built from text in
// the character state the file's groups set, and the page-header lines.

#include <string>
#include <string_view>
#include <vector>

#include "engine/shell/rtf_tables.h"
#include "engine/shell/styled_document.h"

namespace billora {

class RtfBodyBuilder {
 public:
  // `tables` turns character states into formats; it must outlive the builder.
  explicit RtfBodyBuilder(const RtfTables& tables) : tables_(tables) {}

  // CP1250 text; bytes below 32 other than TAB are dropped.
  void AddText(std::string_view text, const RtfCharState& chars);
  // An empty paragraph keeps `chars` as one empty run.
  void EndParagraph(const RtfCharState& chars, const ParagraphFormat& format);
  // Ends the document: text after the last paragraph end is one more paragraph.
  void Finish(const ParagraphFormat& format);

  std::vector<Paragraph> TakeParagraphs() { return std::move(paragraphs_); }

 private:
  void Flush();

  const RtfTables& tables_;
  std::vector<Paragraph> paragraphs_;
  Paragraph current_;
  // Text not yet in a run, all in `pending_chars_`: a file sets its formats
  // much more often than it changes them.
  std::string pending_;
  RtfCharState pending_chars_;
};

class RtfHeaderBuilder {
 public:
  void AddText(std::string_view text);
  void EndParagraph();
  // Text after the last paragraph end is one more line.
  void Finish();
  bool HasText() const { return has_text_; }
  std::vector<std::string> TakeLines() { return std::move(lines_); }

 private:
  std::vector<std::string> lines_;
  std::string line_;
  bool has_text_ = false;
};

}  // namespace billora
