#pragma once
// The sealed member lines are read by the client's sign-in as well, so
// their format lives with the client's channel; this name stays for the
// tools that include it from the server's content.

#include "online/member_sealing.h"
