#pragma once
// The name a user signs in under for the online writings: an adult member's
// registered name, a younger member's initials, or a name made from the
// moment of an anonymous entry.

#include <string>
#include <string_view>

#include "engine/online/member_sealing.h"

namespace billora {

// "N" + month + day + hour + minute + millisecond, each without leading
// zeros: 3 May 9:07, 42 ms gives "N359742".
std::string AnonymousSignInName(int month, int day, int hour, int minute,
                                int millisecond);

// Adults: the registered name as it is. Others: the name without one
// leading space and up to two trailing spaces, then its first letter and
// the first letter after its first space (the first letter alone when no
// letter follows a space); empty for an empty name.
std::string MemberSignInName(const MemberFields& member);

// What a member's sign-in leaves for the copy-text downloads.
struct MemberSignIn {
  bool signed_in = false;    // MemberSignedIn
  std::string sign_in_name;  // SignInName
  std::string school;        // MemberSchool
  std::string teacher;       // MemberTeacher: empty when registered "-"
  std::string category;      // MemberCategory: "teszt" when registered empty
};

// The sign-in of the member whose line `member_line` is ("ID;" + fields,
// as FindMemberLine gives it).
MemberSignIn SignInFromMemberLine(std::string_view member_line);
// The sign-in of a member whose line has been split already.
MemberSignIn SignInOfMember(const MemberFields& member);

}  // namespace billora
