#pragma once
// What start-up asks the machine: the screen, the installed fonts, the word
// processor, the system's and the default printer's names, the language,
// the keyboard layout, the date format. Each is a function so that tests
// can stand in for the machine; RealStartupPlatform() asks the real one.

#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace billora {

struct StartupPlatform {
  std::function<QRect()> work_area;   // the desktop without the panels
  std::function<int()> screen_dpi;    // vertical logical DPI
  std::function<int()> colour_depth;  // bits per pixel
  std::function<QStringList()> font_families;
  // The face the system actually draws for a family name (fontconfig may
  // give a metric-compatible face for a font that is not installed).
  std::function<QString(const QString& family)> resolved_font_family;
  std::function<bool()> word_processor_present;  // LibreOffice's soffice
  // Running office processes, less the program's own ones.
  std::function<int(const std::vector<int>& own)> count_office_processes;
  std::function<QString()> os_name;
  std::function<QString()> default_printer;  // empty without a printer
  // The system's language, named in that language ("magyar").
  std::function<QString()> language_name;
  // The active XKB layout ("hu", "us", "de(nodeadkeys)"); empty when the
  // layout cannot be read, which skips the check.
  std::function<QString()> keyboard_layout;
  // Switches the keyboard to the Hungarian layout; false when it failed.
  std::function<bool()> switch_to_hungarian;
  // Now in the system's short date and long time format.
  std::function<QString()> date_time_text;
};

StartupPlatform RealStartupPlatform();

// The standard output of a short-lived tool; empty when it is missing,
// fails or hangs.
QString ToolOutput(const QString& program, const QStringList& arguments);

// The date and time as the system writes them: short date, long time.
QString SystemDateTimeText();

}  // namespace billora
