#pragma once
// Dates and times as the work header and the summary show them: the
// system's short date and the time with seconds, as a date-time value is
// written without a pattern of its own. CP1250.

#include <QDateTime>
#include <string>

namespace billora {

std::string DateTimeText(const QDateTime& when);

// The modification time of a file; "" for a missing one.
std::string FileDateTimeText(const std::string& path);

}  // namespace billora
