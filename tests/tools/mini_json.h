/*
 * Checks tool output by parsing a complete text as strict JSON into a JsonValue tree.
 * JsonReader::Parse builds a reader over the input, calls Value for one value, then allows only
 * trailing whitespace. Value looks at the next character and hands off to Object, Array, String,
 * the literal words or Number, and Object and Array call Value again one level deeper. All methods
 * share one cursor, pos_, which each advances past what it accepted, so a failure anywhere makes
 * Parse return nothing rather than a partial tree.
 */
#pragma once
// A small strict JSON reader for checking the output of the tools: it
// accepts exactly the JSON grammar and nothing more.

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace billora::test {

// One tree node: only the fields matching type are filled, the rest keep their defaults, and a
// node left as kNull stands for the literal null.
struct JsonValue {
  enum class Type { kNull, kBool, kNumber, kString, kArray, kObject };
  Type type = Type::kNull;
  bool boolean = false;
  double number = 0;
  std::string text;  // the number's literal for kNumber
  std::vector<JsonValue> items;
  // Object members sorted by key; each key occurs at most once because Object rejects duplicates.
  std::map<std::string, JsonValue> members;

  bool Has(const std::string& key) const { return members.count(key) == 1; }
  // Looks up through at, so a missing key throws std::out_of_range; check Has first.
  const JsonValue& operator[](const std::string& key) const {
    return members.at(key);
  }
};

class JsonReader {
 public:
  // The value of a whole document, or nothing when it is not valid JSON.
  static std::optional<JsonValue> Parse(std::string_view input) {
    JsonReader reader(input);
    JsonValue value;
    if (!reader.Value(value, 0)) return std::nullopt;
    reader.Space();
    // Anything but whitespace after the first value, as in '1 2', rejects the whole document.
    if (reader.pos_ != input.size()) return std::nullopt;
    return value;
  }

 private:
  explicit JsonReader(std::string_view input) : in_(input) {}

  // Skips only the four whitespace characters JSON allows; other bytes, such as a form feed, stay
  // and fail parsing.
  void Space() {
    while (pos_ < in_.size() && (in_[pos_] == ' ' || in_[pos_] == '\n' ||
                                 in_[pos_] == '\r' || in_[pos_] == '\t')) {
      ++pos_;
    }
  }
  bool Eat(char c) {
    Space();
    if (pos_ < in_.size() && in_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  // Matches the exact characters with no whitespace skipped and no check of what follows; a word
  // running on, like 'nullx', fails later when the caller finds leftover characters.
  bool Word(std::string_view word) {
    if (in_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  bool Value(JsonValue& out, int depth) {
    // The top-level value is depth 0 and each array or object adds one, so 65 levels of nesting
    // pass and a 66th fails instead of recursing further.
    if (depth > 64) return false;
    Space();
    if (pos_ >= in_.size()) return false;
    const char c = in_[pos_];
    if (c == '{') return Object(out, depth);
    if (c == '[') return Array(out, depth);
    if (c == '"') {
      out.type = JsonValue::Type::kString;
      return String(out.text);
    }
    if (Word("null")) return true;
    if (Word("true") || Word("false")) {
      out.type = JsonValue::Type::kBool;
      // The word has been consumed here, so the last two characters are 'ue' only for true;
      // 'false' ends in 'se'.
      out.boolean = in_[pos_ - 1] == 'e' && in_[pos_ - 2] == 'u';
      return true;
    }
    return Number(out);
  }

  bool Digits() {
    const std::size_t start = pos_;
    while (pos_ < in_.size() && in_[pos_] >= '0' && in_[pos_] <= '9') ++pos_;
    return pos_ > start;
  }

  bool Number(JsonValue& out) {
    const std::size_t start = pos_;
    if (pos_ < in_.size() && in_[pos_] == '-') ++pos_;
    // A leading zero takes no further digits: for '01' only '0' is read, and the caller then fails
    // on the leftover '1'.
    if (pos_ < in_.size() && in_[pos_] == '0') {
      ++pos_;
    } else if (!Digits()) {
      return false;
    }
    if (pos_ < in_.size() && in_[pos_] == '.') {
      ++pos_;
      // A point needs at least one digit after it, so '1.' fails; the exponent below likewise
      // needs a digit after its optional sign.
      if (!Digits()) return false;
    }
    if (pos_ < in_.size() && (in_[pos_] == 'e' || in_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < in_.size() && (in_[pos_] == '+' || in_[pos_] == '-')) ++pos_;
      if (!Digits()) return false;
    }
    out.type = JsonValue::Type::kNumber;
    // The exact literal is kept, so '1.0' and '1' stay distinguishable though both give the same
    // number.
    out.text = std::string(in_.substr(start, pos_ - start));
    out.number = std::strtod(out.text.c_str(), nullptr);
    return true;
  }

  static void AppendUtf8(unsigned code, std::string& out) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  // Called with pos_ on the opening quote; appends the decoded characters to out and leaves pos_
  // just past the closing quote. Raw bytes below 0x20 are rejected, while other bytes, including
  // those of UTF-8 sequences, are copied unchanged.
  bool String(std::string& out) {
    ++pos_;  // opening quote
    while (pos_ < in_.size()) {
      const unsigned char c = static_cast<unsigned char>(in_[pos_++]);
      if (c == '"') return true;
      if (c < 0x20) return false;
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      if (pos_ >= in_.size()) return false;
      const char e = in_[pos_++];
      switch (e) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          if (pos_ + 4 > in_.size()) return false;
          const std::string hex(in_.substr(pos_, 4));
          char* end = nullptr;
          const unsigned long code = std::strtoul(hex.c_str(), &end, 16);
          // All four characters must be hexadecimal digits; strtoul stopping earlier, as on
          // 'zz12', fails the string.
          if (end != hex.c_str() + 4) return false;
          pos_ += 4;
          AppendUtf8(static_cast<unsigned>(code), out);
          break;
        }
        default:
          return false;
      }
    }
    // The input ended before a closing quote.
    return false;
  }

  bool Array(JsonValue& out, int depth) {
    out.type = JsonValue::Type::kArray;
    ++pos_;
    // Eat skips whitespace first, so '[ ]' is an empty array; a trailing comma as in '[1,]' fails
    // because ']' is not a value.
    if (Eat(']')) return true;
    do {
      JsonValue item;
      if (!Value(item, depth + 1)) return false;
      out.items.push_back(std::move(item));
    } while (Eat(','));
    return Eat(']');
  }

  bool Object(JsonValue& out, int depth) {
    out.type = JsonValue::Type::kObject;
    ++pos_;
    if (Eat('}')) return true;
    do {
      Space();
      // Keys must be strings; a bare word or a number in key position fails.
      if (pos_ >= in_.size() || in_[pos_] != '"') return false;
      std::string key;
      if (!String(key) || !Eat(':')) return false;
      JsonValue value;
      if (!Value(value, depth + 1)) return false;
      // emplace leaves an existing key in place and reports false, so {"a":1,"a":2} is rejected
      // rather than keeping either value.
      if (!out.members.emplace(std::move(key), std::move(value)).second) {
        return false;  // duplicate key
      }
    } while (Eat(','));
    return Eat('}');
  }

  // The input is viewed, not copied, so it must outlive the reader; Parse keeps both inside one
  // call.
  std::string_view in_;
  std::size_t pos_ = 0;
};

}  // namespace billora::test
