#pragma once
// The system reports a failed file operation as an errno value; the user
// reads it in Hungarian. The C library's own texts follow the process locale
// and are English on most stations, so they never reach a message.

#include <string>

namespace billora {

// The Hungarian phrase (CP1250, lower case, no final full stop) for an errno
// value, to follow a colon or stand in brackets; an unlisted value gives a
// generic phrase with its number.
std::string SystemErrorText(int error_number);

}  // namespace billora
