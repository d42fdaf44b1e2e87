/*
 * Reads RTF into a StyledDocument in one pass. RtfReader pulls tokens from RtfLexer and keeps a
 * stack of GroupState; each open brace copies the parent's state and each close brace pops it, so
 * formats and the destination revert when a group ends. Text is routed by destination: body text
 * to RtfBodyBuilder with the group's character state, the first page header with text to
 * RtfHeaderBuilder, font and colour table entries to RtfTables, and skipped destinations nowhere.
 * Bytes are turned into CP1250 by CodePageBytes, using the current font's code page or else the
 * document's.
 */
#include "engine/shell/rtf_reader.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/shell/rtf_code_page.h"
#include "engine/shell/rtf_document_builder.h"
#include "engine/shell/rtf_lexer.h"
#include "engine/shell/rtf_tables.h"
#include "engine/shell/rtf_words.h"

namespace billora {
namespace {

// Where a group's text goes. kSkip holds for every group nested inside, because a new group copies
// its parent's state.
enum class Destination : unsigned char {
  kBody,
  kHeader,
  kFontTable,
  kColorTable,
  kSkip
};

// What a group carries and gives back when it closes.
struct GroupState {
  Destination destination = Destination::kBody;
  RtfCharState chars;
  ParagraphFormat paragraph;
  int unicode_skip = 1;  // \ucN: fallback characters after each \uN
};

class RtfReader {
 public:
  explicit RtfReader(std::string_view bytes) : lexer_(bytes), body_(tables_) {}

  Expected<StyledDocument> Read() {
    // The file must start with an open brace and the word rtf; the word's parameter is not
    // checked.
    if (lexer_.Next().kind != RtfTokenKind::kGroupOpen ||
        lexer_.Next().text != "rtf") {
      return Error{ErrorKind::kInvalid,
                   "not an RTF document: it does not begin with {\\rtf"};
    }
    // The outermost group's state is pushed here because its brace was already consumed.
    stack_.emplace_back();
    // Reading stops at the end of input or when the document's own closing brace empties the
    // stack; bytes after that brace are never read.
    while (!stack_.empty()) {
      const RtfToken token = lexer_.Next();
      if (token.kind == RtfTokenKind::kEnd) break;
      if (!Handle(token)) {
        return Error{
            ErrorKind::kInvalid,
            "groups nested deeper than " + std::to_string(kMaxRtfGroupDepth)};
      }
    }
    // A file cut short before its last brace still keeps its final paragraph.
    if (!stack_.empty()) body_.Finish(Top().paragraph);
    StyledDocument document;
    document.paragraphs = body_.TakeParagraphs();
    document.page_header = std::move(page_header_);
    document.page = page_;
    return document;
  }

 private:
  GroupState& Top() { return stack_.back(); }
  const GroupState& Top() const { return stack_.back(); }

  // False when the file nests too deep to go on.
  bool Handle(const RtfToken& token) {
    switch (token.kind) {
      case RtfTokenKind::kGroupOpen:
        pending_skip_ = 0;
        // Each stack entry is a copy of its parent's state, so the depth cap bounds memory; past
        // it the whole read fails.
        if (static_cast<int>(stack_.size()) >= kMaxRtfGroupDepth) return false;
        stack_.push_back(Top());
        return true;
      case RtfTokenKind::kGroupClose:
        pending_skip_ = 0;
        CloseGroup();
        return true;
      case RtfTokenKind::kEnd:
        return true;
      default:
        break;
    }
    // Inside a skipped destination only braces are handled, so the stack still finds where the
    // destination ends.
    if (Top().destination == Destination::kSkip) return true;
    if (pending_skip_ > 0 && token.kind != RtfTokenKind::kText) {
      --pending_skip_;
      return true;
    }
    switch (token.kind) {
      case RtfTokenKind::kText:
        HandleText(token.text);
        break;
      case RtfTokenKind::kHexByte:
        EmitByte(token.byte);
        break;
      case RtfTokenKind::kControlSymbol:
        HandleSymbol(token.symbol);
        break;
      case RtfTokenKind::kControlWord:
        HandleWord(token);
        break;
      default:
        break;
    }
    return true;
  }

  void CloseGroup() {
    // The closed state is kept after the pop; its destination tells what just ended.
    const GroupState closed = std::move(Top());
    stack_.pop_back();
    if (stack_.empty()) {
      // The document's own closing brace: the last paragraph ends here.
      body_.Finish(closed.paragraph);
      return;
    }
    if (closed.destination == Destination::kFontTable) tables_.EndFont();
    // The header ends only when its outermost header group closes, not when an inner group within
    // it closes.
    if (closed.destination == Destination::kHeader &&
        Top().destination != Destination::kHeader) {
      header_.Finish();
      // A header without kept text is dropped, and a later header can still be taken. Once a
      // header has text, header_done_ makes every later header skipped.
      if (header_.HasText()) {
        page_header_ = header_.TakeLines();
        header_done_ = true;
      }
      header_ = RtfHeaderBuilder();
    }
  }

  void HandleText(std::string_view text) {
    if (pending_skip_ > 0) {
      const size_t skipped = std::min<size_t>(pending_skip_, text.size());
      pending_skip_ -= static_cast<int>(skipped);
      text.remove_prefix(skipped);
    }
    switch (Top().destination) {
      case Destination::kFontTable:
        // Font name bytes go to RtfTables raw, without code-page conversion.
        for (char c : text) tables_.AddFontNameByte(c);
        return;
      case Destination::kColorTable:
        // Each ';' ends the colour whose components were set since the previous one; other text in
        // the table is ignored.
        for (char c : text) {
          if (c == ';') tables_.EndColor();
        }
        return;
      default:
        break;
    }
    const int code_page = TextCodePage();
    // CP1250 and symbol-font text is passed on as it is; text in any other code page is converted
    // one byte at a time.
    if (code_page == kCodePage1250 || code_page == kSymbolCodePage) {
      Emit(text);
    } else {
      for (char c : text)
        Emit(codes_.ToCp1250(code_page, static_cast<unsigned char>(c)));
    }
  }

  void EmitByte(unsigned char byte) {
    switch (Top().destination) {
      case Destination::kFontTable:
        tables_.AddFontNameByte(static_cast<char>(byte));
        return;
      case Destination::kColorTable:
        return;
      default:
        // A \'xx byte in the body or header goes through the same code-page conversion as text.
        Emit(codes_.ToCp1250(TextCodePage(), byte));
    }
  }

  void Emit(char c) { Emit(std::string_view(&c, 1)); }

  // CP1250 text into the body or the page header.
  void Emit(std::string_view text) {
    const GroupState& state = Top();
    // Hidden text is dropped from the body and the header alike.
    if (state.chars.hidden) return;
    // Text of any other destination that reaches here goes nowhere.
    if (state.destination == Destination::kBody) {
      body_.AddText(text, state.chars);
    } else if (state.destination == Destination::kHeader) {
      header_.AddText(text);
    }
  }

  void EndParagraph() {
    const GroupState& state = Top();
    if (state.destination == Destination::kBody) {
      body_.EndParagraph(state.chars, state.paragraph);
    } else if (state.destination == Destination::kHeader) {
      header_.EndParagraph();
    }
  }

  void HandleSymbol(char symbol) {
    switch (symbol) {
      case '\\':
      case '{':
      case '}':
        HandleText(std::string_view(&symbol, 1));
        break;
      case '~':
        // The non-breaking space is 0xA0 in CP1250.
        Emit('\xA0');
        break;
      case '_':
        // The non-breaking hyphen is kept as a plain '-'.
        Emit('-');
        break;
      case '\r':
      case '\n':
        // A backslash followed by a line break ends a paragraph, like \par.
        EndParagraph();
        break;
      case '*':
        // \* makes the group skipped whatever word follows it.
        Top().destination = Destination::kSkip;
        break;
      default:
        break;
    }
  }

  // \marglN, \margrN, \margtN, \margbN: the page's margins in twips.
  bool PageMarginWord(const RtfToken& token) {
    // Only five-letter words beginning with marg and carrying a parameter count; e.g. \margl1134
    // sets the left margin to 1134 twips.
    if (!token.has_param || !token.text.starts_with("marg") ||
        token.text.size() != 5) {
      return false;
    }
    // The first margin word starts from PageSetup's defaults; each later one changes one side.
    PageSetup page = page_.value_or(PageSetup{});
    switch (token.text[4]) {
      case 'l':
        page.left = token.param;
        break;
      case 'r':
        page.right = token.param;
        break;
      case 't':
        page.top = token.param;
        break;
      case 'b':
        page.bottom = token.param;
        break;
      default:
        return false;
    }
    page_ = page;
    return true;
  }

  void HandleWord(const RtfToken& token) {
    // Margin words are taken only in the body destination.
    if (Top().destination == Destination::kBody && PageMarginWord(token)) {
      return;
    }
    const RtfWord word = LookUpRtfWord(token.text);
    GroupState& state = Top();
    const int param = token.param;
    // Inside the font and colour tables only their own words count.
    if (state.destination == Destination::kFontTable)
      return FontTableWord(word, token);
    if (state.destination == Destination::kColorTable)
      return ColorTableWord(word, param);
    switch (word.kind) {
      case RtfWordKind::kSkipDestination:
        state.destination = Destination::kSkip;
        break;
      case RtfWordKind::kFontTable:
        state.destination = Destination::kFontTable;
        break;
      case RtfWordKind::kColorTable:
        state.destination = Destination::kColorTable;
        break;
      case RtfWordKind::kHeader:
        // A header inside another destination, or after a header with text was taken, is skipped
        // whole.
        if (header_done_ || state.destination != Destination::kBody) {
          state.destination = Destination::kSkip;
        } else {
          state.destination = Destination::kHeader;
        }
        break;
      case RtfWordKind::kCodePage:
        // Without a parameter the word's own value is used; anything not positive falls back to
        // CP1250.
        document_code_page_ = token.has_param ? param : word.value;
        if (document_code_page_ <= 0) document_code_page_ = kCodePage1250;
        break;
      case RtfWordKind::kDefaultFont:
        tables_.SetDefaultFont(param);
        break;
      case RtfWordKind::kChar:
        // A word that stands for one character emits its CP1250 byte directly.
        Emit(static_cast<char>(word.value));
        break;
      case RtfWordKind::kParagraphEnd:
        EndParagraph();
        break;
      case RtfWordKind::kUnicode:
        Unicode(param);
        break;
      case RtfWordKind::kUnicodeSkip:
        state.unicode_skip = token.has_param && param >= 0 ? param : 1;
        break;
      case RtfWordKind::kPlain:
        state.chars = RtfCharState{};
        break;
      case RtfWordKind::kParagraphDefault:
        state.paragraph = ParagraphFormat{};
        break;
      default:
        ApplyFormatWord(word, token.has_param, param, state);
        break;
    }
  }

  static void ApplyFormatWord(const RtfWord& word, bool has_param, int param,
                              GroupState& state) {
    // A bare toggle such as \b turns its format on, and a parameter of 0, as in \b0, turns it off.
    const bool on = !has_param || param != 0;
    switch (word.kind) {
      case RtfWordKind::kFont:
        state.chars.font = param;
        break;
      case RtfWordKind::kFontSize:
        // A missing, zero or negative size falls back to the default.
        state.chars.half_points =
            has_param && param > 0 ? param : kRtfDefaultHalfPoints;
        break;
      case RtfWordKind::kColor:
        state.chars.color = param;
        break;
      case RtfWordKind::kBold:
        state.chars.bold = on;
        break;
      case RtfWordKind::kItalic:
        state.chars.italic = on;
        break;
      case RtfWordKind::kUnderline:
        state.chars.underline = on;
        break;
      case RtfWordKind::kUnderlineNone:
        state.chars.underline = false;
        break;
      case RtfWordKind::kHidden:
        state.chars.hidden = on;
        break;
      case RtfWordKind::kLeftIndent:
        state.paragraph.left_indent = param;
        break;
      case RtfWordKind::kRightIndent:
        state.paragraph.right_indent = param;
        break;
      case RtfWordKind::kFirstIndent:
        state.paragraph.first_indent = param;
        break;
      case RtfWordKind::kAlign:
        // The word's value carries the alignment.
        state.paragraph.alignment = static_cast<Alignment>(word.value);
        break;
      default:
        break;
    }
  }

  void Unicode(int param) {
    pending_skip_ = Top().unicode_skip;
    const char32_t code =
        static_cast<char32_t>(param < 0 ? param + 65536 : param);
    if (TextCodePage() == kSymbolCodePage) {
      // In a symbol font, U+F000–U+F0FF map to their low byte as the glyph number: 0xF0B7 gives
      // 0xB7.
      if (code >= 0xF000 && code <= 0xF0FF)
        return Emit(static_cast<char>(code & 0xFF));
      if (code < 256) return Emit(static_cast<char>(code));
      // A symbol font's fallback is its own glyph number: read that instead.
      pending_skip_ = 0;
      return;
    }
    // A low surrogate emits nothing because its high half already gave '?', so a pair yields one
    // '?'.
    if (code >= 0xDC00 && code <= 0xDFFF) return;  // the second half of a pair
    Emit(code >= 0xD800 && code <= 0xDBFF ? '?' : CodePointToCp1250(code));
  }

  int TextCodePage() const {
    // The current font's code page wins; 0 from the font table falls back to the document's.
    const int code_page = tables_.FontCodePage(Top().chars.font);
    return code_page != 0 ? code_page : document_code_page_;
  }

  // Font table: "\fN\fcharsetM Name;" entries, each maybe in its own group.
  void FontTableWord(const RtfWord& word, const RtfToken& token) {
    switch (word.kind) {
      case RtfWordKind::kFont:
        tables_.BeginFont(token.param);
        break;
      case RtfWordKind::kFontCharset:
        tables_.SetFontCharset(token.param);
        break;
      case RtfWordKind::kFontCodePage:
        tables_.SetFontCodePage(token.param);
        break;
      case RtfWordKind::kSkipDestination:
        Top().destination = Destination::kSkip;
        break;
      default:
        break;
    }
  }

  // Colour table: ";" ends an entry, the first usually empty (automatic).
  void ColorTableWord(const RtfWord& word, int param) {
    // Components are clamped: \red300 is kept as 255, and a negative value as 0.
    const auto component = static_cast<std::uint8_t>(std::clamp(param, 0, 255));
    RgbColor& color = tables_.PendingColor();
    switch (word.kind) {
      case RtfWordKind::kRed:
        color.red = component;
        break;
      case RtfWordKind::kGreen:
        color.green = component;
        break;
      case RtfWordKind::kBlue:
        color.blue = component;
        break;
      default:
        break;
    }
  }

  RtfLexer lexer_;
  std::vector<GroupState> stack_;
  int pending_skip_ = 0;  // fallback characters of the last \uN still to skip
  int document_code_page_ = kCodePage1250;
  CodePageBytes codes_;
  RtfTables tables_;
  RtfBodyBuilder body_;
  RtfHeaderBuilder header_;
  // Set once a header with text has been taken.
  bool header_done_ = false;
  std::vector<std::string> page_header_;
  // Empty until the first margin word in the body.
  std::optional<PageSetup> page_;
};

}  // namespace

Expected<StyledDocument> ReadRtf(std::string_view bytes) {
  return RtfReader(bytes).Read();
}

// A parse failure is passed on unchanged; a parsed document is flattened to text by
// PlainTextWithStars.
Expected<std::string> ReadRtfText(std::string_view bytes) {
  const Expected<StyledDocument> read = ReadRtf(bytes);
  if (!read) return read.failure();
  return PlainTextWithStars(*read);
}

}  // namespace billora
