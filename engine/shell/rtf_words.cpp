/*
 * Maps the name of an RTF control word to what the reader does with it, plus a value for the kinds
 * that carry one. The table is built once, on the first lookup. It comes from a list of single
 * words and two loops that give every underline style and every skipped destination the same kind.
 * Any other name, including a variant in other letter case, reads as kUnknown.
 */
#include "engine/shell/rtf_words.h"

#include <string_view>
#include <unordered_map>

#include "engine/shell/styled_document.h"

namespace billora {
namespace {

using Words = std::unordered_map<std::string_view, RtfWord>;

Words BuildWords() {
  using K = RtfWordKind;
  // kChar values are CP1250 bytes, so dashes, bullets and typographic quotes reach the document as
  // single bytes, and the three special spaces become plain spaces. \cell gives a tab and \row
  // ends the paragraph, so a table row reads as one paragraph with tab-separated cells. \qd is
  // read as justified. For \ansicpg, \mac, \pc and \pca the value is the code page the reader
  // takes when the word has no parameter.
  Words words = {
      {"fonttbl", {K::kFontTable}},
      {"colortbl", {K::kColorTable}},
      {"header", {K::kHeader}},
      {"headerl", {K::kHeader}},
      {"headerr", {K::kHeader}},
      {"headerf", {K::kHeader}},
      {"ansicpg", {K::kCodePage, 1250}},
      {"mac", {K::kCodePage, 10000}},
      {"pc", {K::kCodePage, 437}},
      {"pca", {K::kCodePage, 850}},
      {"deff", {K::kDefaultFont}},
      {"tab", {K::kChar, '\t'}},
      {"cell", {K::kChar, '\t'}},
      {"nestcell", {K::kChar, '\t'}},
      {"emdash", {K::kChar, 0x97}},
      {"endash", {K::kChar, 0x96}},
      {"bullet", {K::kChar, 0x95}},
      {"lquote", {K::kChar, 0x91}},
      {"rquote", {K::kChar, 0x92}},
      {"ldblquote", {K::kChar, 0x93}},
      {"rdblquote", {K::kChar, 0x94}},
      {"emspace", {K::kChar, ' '}},
      {"enspace", {K::kChar, ' '}},
      {"qmspace", {K::kChar, ' '}},
      {"par", {K::kParagraphEnd}},
      {"line", {K::kParagraphEnd}},
      {"row", {K::kParagraphEnd}},
      {"nestrow", {K::kParagraphEnd}},
      {"u", {K::kUnicode}},
      {"uc", {K::kUnicodeSkip}},
      {"plain", {K::kPlain}},
      {"pard", {K::kParagraphDefault}},
      {"f", {K::kFont}},
      {"fcharset", {K::kFontCharset}},
      {"cpg", {K::kFontCodePage}},
      {"fs", {K::kFontSize}},
      {"cf", {K::kColor}},
      {"b", {K::kBold}},
      {"i", {K::kItalic}},
      {"ulnone", {K::kUnderlineNone}},
      {"v", {K::kHidden}},
      {"li", {K::kLeftIndent}},
      {"ri", {K::kRightIndent}},
      {"fi", {K::kFirstIndent}},
      {"ql", {K::kAlign, static_cast<int>(Alignment::kLeft)}},
      {"qc", {K::kAlign, static_cast<int>(Alignment::kCenter)}},
      {"qr", {K::kAlign, static_cast<int>(Alignment::kRight)}},
      {"qj", {K::kAlign, static_cast<int>(Alignment::kJustify)}},
      {"qd", {K::kAlign, static_cast<int>(Alignment::kJustify)}},
      {"red", {K::kRed}},
      {"green", {K::kGreen}},
      {"blue", {K::kBlue}},
  };
  for (std::string_view name :
       {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave",
        "ulldash", "ulth", "ulthd", "ulthdash", "ulthdashd", "ulthdashdd",
        "ulthldash", "ululdbwave", "ulw", "ulwave"}) {
    words[name] = {K::kUnderline};
  }
  // Groups whose text is not the document's: tables of the file, metadata,
  // pictures and objects, footers and notes, field instructions.
  for (std::string_view name : {"info",
                                "stylesheet",
                                "listtable",
                                "listoverridetable",
                                "revtbl",
                                "rsidtbl",
                                "filetbl",
                                "xmlnstbl",
                                "pgdsctbl",
                                "themedata",
                                "colorschememapping",
                                "latentstyles",
                                "datastore",
                                "generator",
                                "private",
                                "template",
                                "userprops",
                                "docvar",
                                "pict",
                                "object",
                                "objdata",
                                "shp",
                                "shpinst",
                                "nonshppict",
                                "do",
                                "background",
                                "footer",
                                "footerl",
                                "footerr",
                                "footerf",
                                "footnote",
                                "ftnsep",
                                "ftnsepc",
                                "ftncn",
                                "aftnsep",
                                "aftnsepc",
                                "aftncn",
                                "annotation",
                                "atnid",
                                "atnauthor",
                                "fldinst",
                                "datafield",
                                "formfield",
                                "bkmkstart",
                                "bkmkend",
                                "xe",
                                "tc",
                                "tcn",
                                "txe",
                                "rxe",
                                "pn",
                                "pnseclvl",
                                "listpicture",
                                "fchars",
                                "lchars",
                                "protusertbl",
                                "title",
                                "subject",
                                "author",
                                "operator",
                                "keywords",
                                "comment",
                                "doccomm"}) {
    // fldinst is listed but fldrslt is not, so of a field only the instruction group is skipped by
    // kind.
    words[name] = {K::kSkipDestination};
  }
  return words;
}

}  // namespace

// The static table is built on the first call, and C++ runs that initialisation once even with
// concurrent callers. Its string_view keys point at string literals, which live as long as the
// program. An unknown name returns RtfWord{}: kUnknown with value 0.
RtfWord LookUpRtfWord(std::string_view name) {
  static const Words kWords = BuildWords();
  auto found = kWords.find(name);
  return found == kWords.end() ? RtfWord{} : found->second;
}

}  // namespace billora
