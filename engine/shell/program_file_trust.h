#pragma once
// Whether a file the program is about to run (a script handed to an
// interpreter) could have been put there or changed by another account.
// On a classroom station students have accounts of their own; a script a
// student could replace would run with the teacher's (or the
// administrator's) rights the next time the teacher uses the word processor.
//
// The rule, for the file and for every folder from it up to "/", both along
// the path as given and along the path with its links resolved:
// - the owner is the administrator (uid 0) or `user` itself. A file of
//   `user`'s own is accepted because nobody but that user can change it: a
//   developer running the program from a build tree of their own can only
//   attack themself. For the administrator only uid 0 counts;
// - a file must not be writable by its group or by others;
// - a folder writable by its group or by others must have the sticky bit
//   (like /tmp), so that nobody can rename or delete what is not theirs in
//   it, and so cannot put another file or folder in the place of ours;
// - nothing carries an access control list, which could give a write right
//   the mode bits do not show.
// A link itself has no rights that matter; the folder holding it is checked.

#include <sys/types.h>

#include <string>
#include <string_view>

namespace billora {

// Why the file at `path` (a native path) is not trusted for `user`, in
// Hungarian (CP1250), naming the file or folder at fault; empty when it is
// trusted. A file that cannot be examined is not trusted.
std::string ProgramFileExposure(std::string_view path, uid_t user);

}  // namespace billora
