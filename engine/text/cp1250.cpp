/*
 * Converts between CP1250 and UTF-8 through iconv, checks UTF-8 by hand, and folds CP1250 letters
 * to lower case. Both directions share one loop that drains iconv into a fixed buffer and, on a
 * bad sequence, writes a replacement and steps past it. DecodeTextFile and AsUtf8 use IsValidUtf8
 * to decide whether their input is UTF-8 or CP1250.
 */
#include "engine/text/cp1250.h"

#include <iconv.h>

#include <array>
#include <cerrno>

namespace billora {
namespace {

// One iconv conversion of the whole input; on an unconvertible or invalid
// sequence `replacement` is written and `skip_invalid` decides how many input
// bytes are stepped over.
std::string Convert(const char* to, const char* from, std::string_view input,
                    std::string_view replacement, bool utf8_source) {
  iconv_t cd = iconv_open(to, from);
  // When iconv cannot open the pair, the input comes back unchanged rather than empty.
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(input);
  std::string out;
  // The reserve is only a size guess; append grows the string past it when needed.
  out.reserve(input.size() * (utf8_source ? 1 : 2));
  std::array<char, 4096> buffer;
  char* in_ptr = const_cast<char*>(input.data());
  size_t in_left = input.size();
  while (in_left > 0) {
    char* out_ptr = buffer.data();
    size_t out_left = buffer.size();
    size_t rc = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    // Output is appended before rc is checked, so everything converted before an error or a full
    // buffer is kept.
    out.append(buffer.data(), buffer.size() - out_left);
    if (rc != static_cast<size_t>(-1)) continue;
    // E2BIG only means the buffer filled; the loop calls again with an empty buffer and the input
    // left over.
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL: replace one character and go on.
    out.append(replacement);
    size_t step = 1;
    if (utf8_source) {
      unsigned char lead = static_cast<unsigned char>(*in_ptr);
      // The lead byte gives the sequence length, for example 0xE2 gives 3. A stray continuation
      // byte counts as 1.
      size_t expected = lead >= 0xF0   ? 4
                        : lead >= 0xE0 ? 3
                        : lead >= 0xC0 ? 2
                                       : 1;
      // Skip the whole sequence when it is well formed but unmappable.
      size_t available = 1;
      // Only continuation bytes actually present are skipped. Lead 0xE2 followed by 0x82 and 0x41
      // skips two bytes, so the 0x41 is converted next instead of being lost.
      while (available < expected && available < in_left &&
             (static_cast<unsigned char>(in_ptr[available]) & 0xC0) == 0x80) {
        ++available;
      }
      // For CP1250 input the step stays one byte.
      step = available;
    }
    in_ptr += step;
    in_left -= step;
    // The conversion state is reset after the skip, so the next call starts afresh.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::string Cp1250ToUtf8(std::string_view cp1250) {
  return Convert("UTF-8", "CP1250", cp1250, "\xEF\xBF\xBD", false);
}

std::string Utf8ToCp1250(std::string_view utf8) {
  return Convert("CP1250", "UTF-8", utf8, "?", true);
}

bool IsValidUtf8(std::string_view bytes) {
  size_t i = 0;
  const size_t n = bytes.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t len;
    unsigned cp;
    // 0xC0 and 0xC1 are rejected because they could only start overlong two-byte forms. Leads
    // above 0xF4 are rejected because they would exceed U+10FFFF.
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the input is invalid.
    if (i + len > n) return false;
    for (size_t k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(bytes[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong three- and four-byte forms, surrogates, and values above 0x10FFFF fail. For
    // example, E0 80 80 decodes to 0, which is below 0x800.
    if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
        (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))) {
      return false;
    }
    i += len;
  }
  return true;
}

std::string DecodeTextFile(std::string_view bytes) {
  // Bytes that are not valid UTF-8 are returned as they are, taken as CP1250. Pure ASCII counts as
  // valid and passes through iconv unchanged.
  if (!IsValidUtf8(bytes)) return std::string(bytes);
  // The BOM is dropped only on the UTF-8 path, before conversion, so it never reaches the output
  // as a replaced character.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  return Utf8ToCp1250(bytes);
}

unsigned char FoldCp1250Case(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  // Accented capitals sit 0x20 below their small letters, the multiplication
  // sign excepted; the few capitals of 0x8A..0xAF 0x10 below theirs.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
    return static_cast<unsigned char>(c + 0x20);
  switch (c) {
    case 0x8A:
    case 0x8C:
    case 0x8D:
    case 0x8E:
    case 0x8F:
      return static_cast<unsigned char>(c + 0x10);
    case 0xA3:
      return 0xB3;
    case 0xA5:
      return 0xB9;
    case 0xAA:
      return 0xBA;
    case 0xAF:
      return 0xBF;
    case 0xBC:
      return 0xBE;
    default:
      return c;
  }
}

std::string AsUtf8(std::string_view text) {
  // Valid UTF-8 is returned as it is, without a round trip through iconv.
  return IsValidUtf8(text) ? std::string(text) : Cp1250ToUtf8(text);
}

}  // namespace billora
