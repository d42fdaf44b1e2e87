/*
 * Maps values the machine reports, such as work area width, DPI, colour depth, font families,
 * language, layout, date text, printer name and file names, to a number, a yes or no, or a
 * ready-made CP1250 text, without reading the system itself.
 */
#include "engine/shell/startup_rules.h"

#include <algorithm>
#include <utility>

namespace billora {

// A width of 1023 or less gives 12 whatever the DPI; 1280 wide gives 15 at 96 DPI and 13 at 120
// DPI.
int EditorFontSizeFor(int work_area_width, int screen_dpi) {
  if (work_area_width <= 1023) return 12;
  return screen_dpi == 96 ? 15 : 13;
}

bool EditorFontAvailable(const std::vector<std::string>& families,
                         std::string_view editor_font,
                         std::string_view resolved_family) {
  // A substring match, so "Courier New PS" counts for "Courier New"; an empty editor_font is found
  // in every family, so any non-empty list passes.
  const bool installed = std::any_of(
      families.begin(), families.end(), [&](const std::string& family) {
        return family.find(editor_font) != std::string::npos;
      });
  if (installed || resolved_family == editor_font) return true;
  // Pairs of a requested font and a substitute with its widths; the substitute counts only when
  // the system resolved exactly this requested name to it.
  static constexpr std::pair<std::string_view, std::string_view>
      kSameMetrics[] = {
          {"Courier New", "Liberation Mono"},
          {"Courier New", "Cousine"},
      };
  return std::any_of(
      std::begin(kSameMetrics), std::end(kSameMetrics), [&](const auto& pair) {
        return pair.first == editor_font && pair.second == resolved_family;
      });
}

bool DpiAdviceNeeded(int screen_dpi) {
  return screen_dpi != 96 && screen_dpi != 120;
}

std::optional<ShellMessage> ScreenAdvice(int work_area_width,
                                         int colour_depth) {
  // Only depths under 9 pick the colour-depth text, even with a short width; 1024 wide at 15 bits
  // still gets the resolution text.
  if (work_area_width >= 800 && colour_depth >= 16) return std::nullopt;
  return ShellMessage{MessageKind::kWarning, colour_depth < 9
                                                 ? kColourDepthAdviceText
                                                 : kResolutionAdviceText};
}

// A looser bound than ScreenAdvice, so 8 bits passes here yet still draws advice.
bool ScreenBelowMinimum(int work_area_width, int colour_depth) {
  return work_area_width < 800 || colour_depth < 8;
}

bool LanguageAccepted(std::string_view language_name) {
  // A substring search, so any name containing either text passes, wherever the text stands in it.
  return language_name.find("agyar") != std::string_view::npos ||
         language_name.find("Hungarian") != std::string_view::npos;
}

ShellMessage LanguageError(std::string_view language_name) {
  return {MessageKind::kError,
          "A sz\xE1m\xEDt\xF3g\xE9pen be\xE1ll\xEDtott nyelv:\r\n\r\n       " +
              std::string(language_name) + "\r\n\r\n" +
              "A Control Panelen a nyelvet minden\xFCtt magyarra kell "
              "\xE1ll\xEDtani!"};
}

std::string KeyboardLayoutQuestion(std::string_view layout_name) {
  return "A billenty\xFBzet kioszt\xE1sa: \"" + std::string(layout_name) +
         "\"\r\nEnged\xE9lyezi az \xE1t\xE1ll\xE1st magyar kioszt\xE1sra?";
}

// Only the part before '(' is looked up, so "hu(qwerty)" gives "Hungarian" and an unknown
// "xy(foo)" gives "xy", without its variant.
std::string XkbLayoutLanguageName(std::string_view layout) {
  const size_t variant = layout.find('(');
  if (variant != std::string_view::npos) layout = layout.substr(0, variant);
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"hu", "Hungarian"},
      {"us", "English (United States)"},
      {"gb", "English (United Kingdom)"},
      {"de", "German"},
      {"at", "German (Austria)"},
      {"fr", "French"},
      {"it", "Italian"},
      {"es", "Spanish"},
      {"sk", "Slovak"},
      {"cz", "Czech"},
      {"ro", "Romanian"},
      {"pl", "Polish"},
      {"hr", "Croatian"},
      {"si", "Slovenian"},
      {"rs", "Serbian"},
      {"ua", "Ukrainian"},
      {"ru", "Russian"},
  };
  for (const auto& [code, name] : kNames) {
    if (layout == code) return std::string(name);
  }
  return std::string(layout);
}

bool DateTimeFormatAccepted(std::string_view date_time_text) {
  // Only counts, not positions: any text with exactly three dots and two colons passes, and a time
  // without seconds fails.
  return std::count(date_time_text.begin(), date_time_text.end(), '.') == 3 &&
         std::count(date_time_text.begin(), date_time_text.end(), ':') == 2;
}

std::string SystemNameFor(std::string_view os_name) {
  return "Rendszer: " + std::string(os_name);
}

std::string DefaultPrinterNameFor(std::string_view printer_name) {
  // Cut at the second space: "A B C" gives "A B"; "A B" stays whole because find returns npos and
  // substr then runs to the end.
  if (printer_name.empty()) return kNoPrinterName;
  const size_t first = printer_name.find(' ');
  if (first == std::string_view::npos) return std::string(printer_name);
  const size_t second = printer_name.find(' ', first + 1);
  return std::string(printer_name.substr(0, second));
}

int CountUploadErrorLogs(const std::vector<std::string>& file_names) {
  return static_cast<int>(std::count_if(
      file_names.begin(), file_names.end(), [](const std::string& name) {
        return name.find("_Hiba-") != std::string::npos;
      }));
}

std::vector<std::string> ConsentMemoLines(std::string_view data_root,
                                          std::string_view personal_folder,
                                          int upload_error_logs) {
  // Six lines: a heading and the indented data root, a blank line, a heading and the indented
  // personal folder, then the error-log count.
  return {"Programk\xF6nyvt\xE1r:",
          " " + std::string(data_root),
          "",
          "Dokumentumok, hiba log-f\xE1jlok:",
          " " + std::string(personal_folder),
          " - kor\xE1"
          "bbi felt\xF6lt\xE9si hiba: " +
              std::to_string(upload_error_logs) + " db."};
}

}  // namespace billora
