/*
 * Builds sign-in names from a moment or from a member's fields, and copies a member's fields into
 * the sign-in result.
 */
#include "engine/online/sign_in_name.h"

namespace billora {

std::string AnonymousSignInName(int month, int day, int hour, int minute,
                                int millisecond) {
  return "N" + std::to_string(month) + std::to_string(day) +
         std::to_string(hour) + std::to_string(minute) +
         std::to_string(millisecond);
}

std::string MemberSignInName(const MemberFields& member) {
  if (member.adult) return member.name;
  std::string_view name = member.name;
  if (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  // At most two trailing spaces go, so a name ending in three spaces keeps one.
  for (int i = 0; i < 2 && !name.empty() && name.back() == ' '; ++i) {
    name.remove_suffix(1);
  }
  if (name.empty()) return {};
  std::string initials(1, name.front());
  const std::size_t space = name.find(' ');
  // Example: "Ab Cd" gives "AC". "Ab " trimmed to "Ab" has no space and gives "A".
  if (space != std::string_view::npos && space + 1 < name.size()) {
    initials += name[space + 1];
  }
  return initials;
}

MemberSignIn SignInFromMemberLine(std::string_view member_line) {
  return SignInOfMember(SplitMemberLine(member_line));
}

MemberSignIn SignInOfMember(const MemberFields& member) {
  MemberSignIn sign_in;
  // signed_in is set even when the derived name is empty.
  sign_in.signed_in = true;
  sign_in.sign_in_name = MemberSignInName(member);
  sign_in.school = member.school;
  sign_in.teacher = member.teacher;
  sign_in.category = member.category;
  return sign_in;
}

}  // namespace billora
