/*
 * Collects the reader's CP1250 text. The body builder buffers text while the character state stays
 * the same, and flushes it as one run when the state changes or a paragraph ends. The header
 * builder keeps plain lines and notes whether any kept text arrived.
 */
#include "engine/shell/rtf_document_builder.h"

#include <string>
#include <utility>

namespace billora {
namespace {

bool Kept(char c) { return c == '\t' || static_cast<unsigned char>(c) >= 32; }

void AppendKept(std::string_view text, std::string& out) {
  for (char c : text) {
    if (Kept(c)) out += c;
  }
}

}  // namespace

void RtfBodyBuilder::AddText(std::string_view text, const RtfCharState& chars) {
  // Text in a new state flushes the buffer first; e.g. "ab" in bold, then "c" in plain, gives two
  // runs.
  if (!pending_.empty() && !(chars == pending_chars_)) Flush();
  pending_chars_ = chars;
  AppendKept(text, pending_);
}

void RtfBodyBuilder::EndParagraph(const RtfCharState& chars,
                                  const ParagraphFormat& format) {
  Flush();
  // An empty paragraph still gets one empty run in the state at its end.
  if (current_.runs.empty())
    current_.runs.push_back({"", tables_.Resolve(chars)});
  current_.format = format;
  paragraphs_.push_back(std::move(current_));
  current_ = Paragraph();
}

void RtfBodyBuilder::Finish(const ParagraphFormat& format) {
  Flush();
  // Unlike EndParagraph, this adds no empty paragraph when no text follows the last end.
  if (current_.runs.empty()) return;
  current_.format = format;
  paragraphs_.push_back(std::move(current_));
  current_ = Paragraph();
}

void RtfBodyBuilder::Flush() {
  if (pending_.empty()) return;
  AppendText(current_, pending_, tables_.Resolve(pending_chars_));
  pending_.clear();
}

void RtfHeaderBuilder::AddText(std::string_view text) {
  const size_t before = line_.size();
  AppendKept(text, line_);
  // Turns true only when kept bytes arrive, so a header of empty paragraphs counts as empty.
  if (line_.size() != before) has_text_ = true;
}

void RtfHeaderBuilder::EndParagraph() {
  lines_.push_back(std::move(line_));
  line_.clear();
}

void RtfHeaderBuilder::Finish() {
  if (!line_.empty()) EndParagraph();
}

}  // namespace billora
