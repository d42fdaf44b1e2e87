// The body a request announces, judged on its head.

#include "server/lib/http/announced_body.h"

#include <gtest/gtest.h>

namespace billora {
namespace {

// Each case lists the Content-Length values one head carried and the verdict expected against a
// cap of 1024 * 1024 bytes. No value means no body, a value equal to the cap still fits, repeated
// equal values fit, and values that disagree are unreadable. Only plain digit strings count:
// leading zeros pass, while signs, spaces, exponents and hex do not.
TEST(AnnouncedBody, JudgedAgainstTheCap) {
  constexpr std::size_t kCap = 1024 * 1024;
  struct Case {
    std::vector<std::string> lengths;
    AnnouncedBody expected;
  };
  const Case cases[] = {
      {{}, AnnouncedBody::kNone},
      {{"0"}, AnnouncedBody::kFits},
      {{"1048576"}, AnnouncedBody::kFits},
      {{"1048577"}, AnnouncedBody::kTooLarge},
      {{"52428800"}, AnnouncedBody::kTooLarge},
      {{"99999999999999999999999999"}, AnnouncedBody::kTooLarge},
      {{"00000000000000000000000005"}, AnnouncedBody::kFits},
      {{"12", "12"}, AnnouncedBody::kFits},
      {{"12", "52428800"}, AnnouncedBody::kUnreadable},
      {{""}, AnnouncedBody::kUnreadable},
      {{"-1"}, AnnouncedBody::kUnreadable},
      {{"+5"}, AnnouncedBody::kUnreadable},
      {{"5 "}, AnnouncedBody::kUnreadable},
      {{"1e9"}, AnnouncedBody::kUnreadable},
      {{"0x10"}, AnnouncedBody::kUnreadable},
  };
  for (const Case& c : cases) {
    std::string shown;
    // Each value is bracketed, so an empty value or a trailing space shows in a failure message.
    for (const std::string& length : c.lengths) shown += "[" + length + "]";
    EXPECT_EQ(JudgeAnnouncedBody(c.lengths, kCap), c.expected) << shown;
  }
}

}  // namespace
}  // namespace billora
