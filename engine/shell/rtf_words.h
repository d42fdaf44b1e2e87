#pragma once
// The RTF control words the reader acts on, and what each one means to it.

#include <string_view>

namespace billora {

enum class RtfWordKind {
  kUnknown,          // stepped over
  kSkipDestination,  // a group whose content is not text of the document
  kFontTable,
  kColorTable,
  kHeader,
  kCodePage,  // value: the code page when the word has no parameter
  kDefaultFont,
  kChar,  // value: the CP1250 byte it stands for
  kParagraphEnd,
  kUnicode,
  kUnicodeSkip,
  kPlain,
  kParagraphDefault,
  kFont,
  kFontCharset,
  kFontCodePage,
  kFontSize,
  kColor,
  kBold,
  kItalic,
  kUnderline,
  kUnderlineNone,
  kHidden,
  kLeftIndent,
  kRightIndent,
  kFirstIndent,
  kAlign,  // value: an Alignment
  kRed,
  kGreen,
  kBlue,
};

struct RtfWord {
  RtfWordKind kind = RtfWordKind::kUnknown;
  int value = 0;
};

RtfWord LookUpRtfWord(std::string_view name);

}  // namespace billora
