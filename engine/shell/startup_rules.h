#pragma once
// The checks of the start-up that depend only on what the machine reports:
// the editor font size, the screen, the language, the keyboard layout, the
// date format, the system and printer names, and the consent box's lines.
// Texts are CP1250 with CR LF, exactly as the user sees them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/shell/shell_messages.h"

namespace billora {

// The word processor this program drives is LibreOffice; without it only
// the documents that need converting are out of reach.
inline constexpr char kNoWordProcessorText[] =
    "A LibreOffice nincs telep\xEDtve\r\n\r\n - Etalonk\xE9nt RTF vagy .txt, "
    "dolgozatk\xE9nt RTF f\xE1jl jel\xF6lhet\xF5 ki\r\n - A "
    "sz\xF6vegszerkeszt\xF5t ig\xE9nyl\xF5 tan\xE1ri eszk\xF6z\xF6k nem "
    "m\xFBk\xF6"
    "dnek";
inline constexpr char kDpiAdviceText[] =
    "A k\xE9perny\xF5"
    "felbont\xE1s 96 vagy 120 DPI-re val\xF3 \xE1ll\xEDt\xE1sa "
    "javasolt!\r\nC\xE9lszer\xFB "
    "a programb\xF3l kil\xE9pni, majd a\r\nmunkaasztalon a "
    "be\xE1ll\xEDt\xE1sokat "
    "elv\xE9gezni.";
inline constexpr char kColourDepthAdviceText[] =
    "A program javasolt felbont\xE1sa 800 x 600,\r\nJavasolt "
    "sz\xEDnm\xE9lys\xE9g: 16 bit "
    "(a minim\xE1lis - 8 bit)!";
inline constexpr char kResolutionAdviceText[] =
    "A program javasolt felbont\xE1sa 800 x 600,\r\nvagy 1024 x 768!";
inline constexpr char kLeaveAndSetUpText[] =
    "C\xE9lszer\xFB a programb\xF3l kil\xE9pni, majd\r\na munkaasztalon a "
    "be\xE1ll\xEDt\xE1sokat elv\xE9gezni.";
inline constexpr char kScreenBelowMinimumText[] =
    "A program minim\xE1lisan 800 x 600-as felbont\xE1st\r\n\xE9s 8 bit "
    "sz\xEDnm\xE9lys\xE9get ig\xE9nyel\r\n\r\nKil\xE9p\xE9s a programb\xF3l!";
inline constexpr char kNoEditorFontText[] =
    "Courier New bet\xFBk\xE9szlet nem el\xE9rhet\xF5!";
inline constexpr char kNoConsentText[] =
    "Adatkezel\xE9si hozz\xE1j\xE1rul\xE1s n\xE9lk\xFCl\r\n\r\na program nem "
    "haszn\xE1lhat\xF3!";
inline constexpr char kSecondCopyText[] =
    "\r\nA Billora 1 p\xE9ld\xE1nya m\xE1r fut";
inline constexpr char kBadDateFormatText[] =
    "Hib\xE1s d\xE1tum \xE9s/vagy id\xF5 form\xE1tum";
inline constexpr char kNoPrinterName[] = "Nyomtat\xF3 ?";
inline constexpr char kHungarianLayoutName[] = "Hungarian";

// 12; 13 on a work area wider than 1023 pixels; 15 when the screen is also
// at 96 DPI.
int EditorFontSizeFor(int work_area_width, int screen_dpi);

// The editor font is there when an installed family contains its name, or
// when the face the system gives for it has its metrics (Liberation Mono and
// Cousine are drawn to Courier New's widths).
bool EditorFontAvailable(const std::vector<std::string>& families,
                         std::string_view editor_font,
                         std::string_view resolved_family);

// The advice shown for a DPI other than 96 and 120.
bool DpiAdviceNeeded(int screen_dpi);

// Below 800 pixels or 16 bits: the advice to show first (the colour-depth
// one under 9 bits); nothing for a screen that is good enough.
std::optional<ShellMessage> ScreenAdvice(int work_area_width, int colour_depth);

// Below 800 pixels or 8 bits the program cannot run.
bool ScreenBelowMinimum(int work_area_width, int colour_depth);

// The system's default language must be Hungarian; its name is as the
// system spells it in its own language.
bool LanguageAccepted(std::string_view language_name);
ShellMessage LanguageError(std::string_view language_name);

// The question asked for an active keyboard layout other than Hungarian.
std::string KeyboardLayoutQuestion(std::string_view layout_name);

// The English name of an XKB layout ("hu" → "Hungarian"); the layout's own
// code for one that is not in the table. A variant after "(" is ignored.
std::string XkbLayoutLanguageName(std::string_view layout);

// Exactly three "." and two ":" – a dotted year-month-day date and a time
// with seconds.
bool DateTimeFormatAccepted(std::string_view date_time_text);

// "Rendszer: " + the system's name.
std::string SystemNameFor(std::string_view os_name);

// The default printer's name cut before its second space; "Nyomtató ?"
// without a printer.
std::string DefaultPrinterNameFor(std::string_view printer_name);

// The upload error logs among the personal folder's ".txt" file names.
int CountUploadErrorLogs(const std::vector<std::string>& file_names);

// The consent box's system memo.
std::vector<std::string> ConsentMemoLines(std::string_view data_root,
                                          std::string_view personal_folder,
                                          int upload_error_logs);

}  // namespace billora
