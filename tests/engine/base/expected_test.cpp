/*
 * Tests the Expected result type through three helpers: Half fails with kInvalid on odd numbers,
 * HalfText passes that failure on into a string result, and Check covers the void form. The tests
 * check that a success reads back through * with an empty error(), that a failure built with a
 * kind keeps both kind and message, and that one built from a message alone reads as kGeneral.
 */
#include "engine/base/expected.h"

#include <gtest/gtest.h>

#include <string>

namespace billora {
namespace {

Expected<int> Half(int number) {
  if (number % 2 != 0)
    return Expected<int>::Failure(ErrorKind::kInvalid, "odd number");
  // A plain int return converts into a success, so Half(8) holds 4.
  return number / 2;
}

// An error passed on keeps its kind as well as its message.
Expected<std::string> HalfText(int number) {
  const Expected<int> half = Half(number);
  if (!half) return half.failure();
  return std::to_string(*half);
}

Expected<void> Check(bool fine) {
  if (!fine) return Error{ErrorKind::kCannotWrite, "disk gone"};
  // An empty brace list is the successful void result, whose error() reads empty.
  return {};
}

TEST(Expected, ValueHasNoError) {
  const Expected<int> half = Half(8);
  ASSERT_TRUE(half);
  EXPECT_EQ(*half, 4);
  EXPECT_EQ(half.error(), "");
}

TEST(Expected, FailureKeepsKindAndMessage) {
  const Expected<int> half = Half(7);
  ASSERT_FALSE(half.has_value());
  EXPECT_EQ(half.error_kind(), ErrorKind::kInvalid);
  EXPECT_EQ(half.error(), "odd number");
}

TEST(Expected, MessageOnlyFailureIsGeneral) {
  const auto failed = Expected<std::string>::Failure("no reason to tell");
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error_kind(), ErrorKind::kGeneral);
  EXPECT_EQ(failed.error(), "no reason to tell");
}

TEST(Expected, PassedOnErrorKeepsItsKind) {
  const Expected<std::string> text = HalfText(5);
  ASSERT_FALSE(text);
  EXPECT_EQ(text.error_kind(), ErrorKind::kInvalid);
  EXPECT_EQ(text.error(), "odd number");
  EXPECT_EQ(*HalfText(6), "3");
}

TEST(Expected, VoidIsSuccessUnlessGivenAnError) {
  EXPECT_TRUE(Check(true));
  EXPECT_EQ(Check(true).error(), "");
  const Expected<void> failed = Check(false);
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error_kind(), ErrorKind::kCannotWrite);
  EXPECT_EQ(failed.error(), "disk gone");
  EXPECT_EQ(Expected<void>::Failure("plain").error_kind(), ErrorKind::kGeneral);
}

}  // namespace
}  // namespace billora
