// Form bodies and the fields a submission must have.

#include "server/lib/uploads/form_fields.h"

#include <gtest/gtest.h>

#include "server/lib/uploads/submission.h"

namespace billora {
namespace {

// Each body is parsed on its own; on success the whole field map must match. The cases show that
// '+' becomes a space, escapes are decoded to raw bytes without any UTF-8 check, a repeated name
// keeps its first value, an empty pair is skipped, and a name without '=' gets an empty value.
TEST(FormFields, UrlEncodedBodies) {
  struct Case {
    const char* body;
    bool ok;
    FormFields fields;
  };
  const Case cases[] = {
      {"email=a%40b.hu&name=Kiss+Anna&message=1%0D%0A2",
       true,
       {{"email", "a@b.hu"}, {"name", "Kiss Anna"}, {"message", "1\r\n2"}}},
      {"a=1&a=2&&b", true, {{"a", "1"}, {"b", ""}}},
      {"name=%C5%91%F5", true, {{"name", "\xC5\x91\xF5"}}},
      {"", true, {}},
      {"a=%", false, {}},
      {"a=%4", false, {}},
      {"a=%g0", false, {}},
      {"%zz=1", false, {}},
  };
  for (const Case& c : cases) {
    const Expected<FormFields> fields = ParseUrlEncoded(c.body);
    // ASSERT stops at the first case whose success differs, so the field check below never sees a
    // failed parse.
    ASSERT_EQ(fields.has_value(), c.ok) << c.body;
    if (fields) {
      EXPECT_EQ(*fields, c.fields) << c.body;
    }
  }
}

TEST(FormFields, TextIsUtf8OrTheClientsCodePage) {
  EXPECT_EQ(DecodeFieldText("Gy\xC5\x91z\xC5\x91"), "Győző");
  // The same name as single bytes that are not valid UTF-8 is read in the client's code page and
  // comes out the same.
  EXPECT_EQ(DecodeFieldText("Gy\xF5z\xF5"), "Győző");
  EXPECT_EQ(DecodeFieldText("plain"), "plain");
}

TEST(Submission, FieldsAreCheckedBeforeAnythingIsKept) {
  const FormFields good = {
      {"email", "a"}, {"name", "Kiss"}, {"message", "x\r\n\ty"}};
  // CR, LF and tab are accepted in the message, though a tab in the name is not.
  EXPECT_TRUE(CheckSubmission(UploadPage::kPractice, good));

  struct Case {
    const char* what;
    FormFields fields;
  };
  const Case cases[] = {
      {"no email", {{"name", "Kiss"}, {"message", ""}}},
      {"blank name", {{"email", ""}, {"name", "  "}, {"message", ""}}},
      {"tab in name", {{"email", ""}, {"name", "K\tiss"}, {"message", ""}}},
      {"NUL in message",
       {{"email", ""}, {"name", "K"}, {"message", std::string("a\0b", 3)}}},
      {"long email",
       {{"email", std::string(kMaxEmailBytes + 1, 'e')},
        {"name", "K"},
        {"message", ""}}},
      {"long message",
       {{"email", ""},
        {"name", "K"},
        {"message", std::string(kMaxMessageBytes + 1, 'm')}}},
  };
  for (const Case& c : cases) {
    // Every bad case goes to the competition page, and the good one to the practice page.
    EXPECT_FALSE(CheckSubmission(UploadPage::kCompetition, c.fields)) << c.what;
  }
}

}  // namespace
}  // namespace billora
