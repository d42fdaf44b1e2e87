#pragma once
// The work code: a reversible character shift that hides the computer and
// user a work was written on, and that also scrambles the task-series
// progress records. Texts are CP1250 byte strings.

#include <cstddef>
#include <string>
#include <string_view>

namespace billora {

// Longer texts are cut to this many characters before the shift.
inline constexpr std::size_t kWorkCodeMaxLength = 60;
// The code of an empty text, and what such a code decodes to.
inline constexpr std::string_view kEmptyWorkCode = "1212";
// Put before the code at the end of the evaluation report's last row.
inline constexpr std::string_view kWorkCodeLabel =
    "  K\xF3"
    "d: ";
inline constexpr std::size_t kReportLineLength = 115;

// Every byte raised, the first by 1 and the others by 2 (wrapping within a
// byte), then the order reversed: "abc" gives "edb". An empty text and
// "1212" give "1212".
std::string EncodeWorkCode(std::string_view text);

// The inverse: reversed, the first byte lowered by 1 and the others by 2.
// An empty text and "1212" give "1212". Note that the one text "1/0/"
// encodes to "1212" and so does not come back.
std::string DecodeWorkCode(std::string_view code);

// "Sz:" + computer name + "F:" + the short user name (cut to 8, forbidden
// file-name characters replaced): the text the work code hides.
std::string WorkCodeText(std::string_view computer_name,
                         std::string_view user_name);

// The last report row with "  Kód: ", the code and one space appended, cut
// to the 115 characters of a report row.
std::string AppendWorkCode(std::string_view last_row,
                           std::string_view computer_name,
                           std::string_view user_name);

}  // namespace billora
