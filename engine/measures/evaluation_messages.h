/*
 * Messages the evaluation command shows, as CP1250 byte strings with CR LF line breaks. The fixed
 * ones are constants; the ones naming a path or file are built by concatenation, with the name
 * inserted verbatim.
 */
#pragma once
// Messages of the evaluation command (CP1250, as shown to the user).

#include <string>
#include <string_view>

namespace billora {

// The error rate is above 200 per thousand: no document is shown.
inline constexpr char kUnusableWorkMessage[] =
    "          Jav\xEDthatatlan!\r\n\r\nMegfelel\xF5 dolgozatot \xE9s etalont "
    "jel\xF6lt ki?";

// The literal is split after hex escapes such as \xE1 because a following hex letter ('f', 'b')
// would otherwise be read as part of the escape.
inline constexpr char kNoAccessMessage[] =
    "\r\nHozz\xE1"
    "f\xE9r\xE9si jogosults\xE1g hi\xE1nyzik, vagy egy\xE9"
    "b hiba t\xF6rt\xE9nt!"
    "\r\nC\xE9lszer\xFB a meg\xEDrtakat elmenteni!\r\n";

inline constexpr char kTooFewKeystrokesMessage[] =
    "\r\nA kev\xE9s le\xFCt\xE9ssz\xE1m miatt a munka nem jav\xEDthat\xF3!\r\n"
    "A feladatot \xFAjra ki kell jel\xF6lni!\r\n";

// The path stands alone on its line, after a blank line, and a line break closes the message.
inline std::string BackupSavedMessage(std::string_view path) {
  return "\r\nA program biztons\xE1gi ment\xE9st v\xE9gzett az al\xE1"
         "bbi f\xE1jlba:\r\n\r\n" +
         std::string(path) + "\r\n";
}

inline std::string BackupFailedMessage(std::string_view path) {
  return "\r\nA program nem tudott biztons\xE1gi ment\xE9st v\xE9gezni az "
         "al\xE1"
         "bbi "
         "f\xE1jlba:\r\n\r\n" +
         std::string(path) + "\r\n";
}

// The work and etalon names stand on separate indented lines; no line break follows the etalon
// name.
inline std::string SameFileRefusal(std::string_view work_name,
                                   std::string_view etalon_name) {
  return "A k\xE9rt \xE9rt\xE9kel\xE9s nem hajthat\xF3 v\xE9gre!\r\n\r\n   A "
         "kijel\xF6lt dolgozat: " +
         std::string(work_name) + "\r\n" +
         "   A kijel\xF6lt etalon:     " + std::string(etalon_name);
}

// The folder is followed by a blank line and then the closing text.
inline std::string WriteAccessErrorQuestion(std::string_view folder) {
  return "Hozz\xE1"
         "f\xE9r\xE9si hiba.\r\nA program nem tud \xEDrni az al\xE1"
         "bbi k\xF6nyvt\xE1rba:\r\n" +
         std::string(folder) + "\r\n\r\n" + "Kil\xE9p\xE9s a programb\xF3l";
}

}  // namespace billora
