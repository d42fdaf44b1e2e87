/*
 * Brings RTF characters into CP1250. Unicode code points go through a sorted reverse table, built
 * once from Cp1250ToUtf8 for bytes 128 to 255. Bytes of other code pages go through a 256-entry
 * table per code page. CodePageBytes builds each table on first use with iconv: it converts the
 * byte to UTF-8, decodes it and sends it through the same reverse lookup. CharsetCodePage maps
 * \fcharset numbers to code pages for the reader.
 */
#include "engine/shell/rtf_code_page.h"

#include <iconv.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/text/cp1250.h"

namespace billora {
namespace {

// The code point of a valid UTF-8 sequence at the start of `utf8`; U+FFFD
// for anything else.
char32_t DecodeUtf8(std::string_view utf8) {
  if (utf8.empty()) return 0xFFFD;
  const auto lead = static_cast<unsigned char>(utf8[0]);
  if (lead < 0x80) return lead;
  // The lead byte sets the length: 0xC0–0xDF gives 2, 0xE0–0xEF gives 3, 0xF0 and above gives 4. A
  // stray continuation byte (0x80–0xBF) gets 0 and yields U+FFFD.
  size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || utf8.size() < length) return 0xFFFD;
  // The mask keeps the lead byte's payload bits; for a 2-byte lead, 0x7F >> 2 is 0x1F. E.g. C3 A9:
  // 0x03, then (0x03 << 6) | 0x29 = 0xE9.
  char32_t code_point = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    code_point =
        (code_point << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
  }
  return code_point;
}

using ReverseTable = std::vector<std::pair<char32_t, char>>;

ReverseTable BuildReverseTable() {
  ReverseTable table;
  // ASCII is left out because CodePointToCp1250 returns it directly. Bytes whose conversion
  // decodes to U+FFFD are left out too, so they match nothing.
  for (int byte = 128; byte < 256; ++byte) {
    const char32_t code_point =
        DecodeUtf8(Cp1250ToUtf8(std::string(1, static_cast<char>(byte))));
    if (code_point != 0xFFFD)
      table.emplace_back(code_point, static_cast<char>(byte));
  }
  // Sorted by code point so that lower_bound can search it.
  std::sort(table.begin(), table.end());
  return table;
}

// The single-byte code pages RTF files name (\ansicpg, \cpg, \fcharset),
// except CP1250 itself. Any other number is read as CP1250, so that a file
// cannot make the reader build a table for every number it invents.
bool IsConvertedCodePage(int code_page) {
  switch (code_page) {
    case 437:
    case 850:
    case 852:
    case 866:
    case 874:
    case 1251:
    case 1252:
    case 1253:
    case 1254:
    case 1255:
    case 1256:
    case 1257:
    case 1258:
    case 10000:
      return true;
    default:
      return false;
  }
}

}  // namespace

char CodePointToCp1250(char32_t code_point) {
  if (code_point < 128) return static_cast<char>(code_point);
  // Built once, on the first non-ASCII lookup; initialising a function-local static is thread-safe
  // in C++.
  static const ReverseTable kTable = BuildReverseTable();
  auto it = std::lower_bound(
      kTable.begin(), kTable.end(), code_point,
      [](const auto& entry, char32_t key) { return entry.first < key; });
  if (it != kTable.end() && it->first == code_point) return it->second;
  return '?';
}

// E.g. \fcharset204 gives 1251, which is read through an iconv table. The Far East sets 128–136
// give code pages whose bytes ToCp1250 turns into '?'. 238 is CP1250 itself.
int CharsetCodePage(int charset) {
  switch (charset) {
    case 0:
      return 1252;
    case 2:
      return kSymbolCodePage;
    case 77:
      return 10000;
    case 128:
      return 932;
    case 129:
      return 949;
    case 134:
      return 936;
    case 136:
      return 950;
    case 161:
      return 1253;
    case 162:
      return 1254;
    case 163:
      return 1258;
    case 177:
      return 1255;
    case 178:
      return 1256;
    case 186:
      return 1257;
    case 204:
      return 1251;
    case 222:
      return 874;
    case 238:
      return kCodePage1250;
    case 255:
      return 437;
    default:
      return 0;
  }
}

char CodePageBytes::ToCp1250(int code_page, unsigned char byte) {
  if (byte < 128) return static_cast<char>(byte);
  // Half of a Far East character: none of them is in CP1250.
  if (code_page == 932 || code_page == 936 || code_page == 949 ||
      code_page == 950) {
    return '?';
  }
  // CP1250, kSymbolCodePage and every unlisted number pass their bytes through unchanged.
  if (!IsConvertedCodePage(code_page)) return static_cast<char>(byte);
  return TableFor(code_page)[byte];
}

const CodePageBytes::Table& CodePageBytes::TableFor(int code_page) {
  auto found = tables_.find(code_page);
  if (found != tables_.end()) return found->second;
  // The entry starts as an identity table, so a code page iconv cannot open stays identity and is
  // cached, not retried.
  Table& table = tables_[code_page];
  for (int byte = 0; byte < 256; ++byte) table[byte] = static_cast<char>(byte);
  const std::string name =
      (code_page == 10000 ? "MACINTOSH" : "CP" + std::to_string(code_page));
  iconv_t cd = iconv_open("UTF-8", name.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return table;
  for (int byte = 128; byte < 256; ++byte) {
    char in = static_cast<char>(byte);
    char out[8];
    char* in_ptr = &in;
    size_t in_left = 1;
    char* out_ptr = out;
    size_t out_left = sizeof(out);
    // Resetting the converter's shift state keeps each byte's conversion independent of the byte
    // before it.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const size_t rc = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    // A byte iconv rejects becomes '?'. Otherwise its UTF-8 is decoded and looked up in the
    // reverse table: a letter CP1250 also has gets its CP1250 byte, one it lacks becomes '?'.
    table[byte] = rc == static_cast<size_t>(-1)
                      ? '?'
                      : CodePointToCp1250(DecodeUtf8(
                            std::string_view(out, sizeof(out) - out_left)));
  }
  iconv_close(cd);
  return table;
}

}  // namespace billora
