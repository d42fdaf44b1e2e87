#pragma once
// The results register's questions, warnings and view texts (CP1250).

#include <string>
#include <string_view>

namespace billora {

inline constexpr char kRegisterStartQuestion[] =
    "Jav\xEDt\xE1si eredm\xE9nyek ment\xE9se\r\n\r\nElind\xEDtja?";
// Followed by the register's path.
inline constexpr char kRegisterContinueQuestion[] =
    "Az al\xE1"
    "bbi f\xE1jlt folytatja?\r\nNemleges v\xE1lasz eset\xE9n a f\xE1j "
    "tartalma t\xF6rl\xF5"
    "dik!\r\n\r\n";
inline constexpr char kRegisterStopQuestion[] =
    "Jav\xEDt\xE1si eredm\xE9nyek r\xF6gz\xEDt\xE9s\xE9nek le\xE1ll\xEDt\xE1sa";
inline constexpr char kRegisterOnlyAfterEvaluation[] =
    "Az eredm\xE9nyek csak a Jav\xEDt\xE1s ut\xE1n export\xE1lhat\xF3k!";
inline constexpr char kRegisterNoHeader[] =
    "Nincs dolgozat fejl\xE9"
    "c";
// Status panel 2 over the numbered register.
inline constexpr char kRegisterViewMode[] = "Eredm\xE9nyek";
// The caption of the export item of the editor's right-click menu.
inline constexpr char kRegisterExportItem[] = "Eredm\xE9ny export";
// Followed by the CSV file's path.
inline constexpr char kRegisterCsvSaved[] =
    "\r\nAz eredm\xE9nyjegyz\xE9k t\xE1"
    "bl\xE1zatk\xE9nt (CSV) elmentve:\r\n\r\n";
// Followed by the register's path.
inline constexpr char kRegisterEmpty[] =
    "\r\nAz eredm\xE9nyjegyz\xE9k m\xE9g \xFCres:\r\n\r\n";

// "A program nem tud írni a " + folder + " mappába".
inline std::string RegisterCannotWriteMessage(std::string_view folder) {
  return "A program nem tud \xEDrni a " + std::string(folder) +
         " mapp\xE1"
         "ba";
}

}  // namespace billora
