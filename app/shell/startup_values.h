#pragma once
// What start-up learns about the machine and sets up for the run: screen,
// fonts, word processor, names, folders, the student and the settings files.
// Later commands read them through the program state.

#include <string>

#include "engine/shell/config_files.h"
#include "engine/shell/station_setup.h"
#include "engine/shell/storage_layout.h"
#include "engine/shell/styled_document.h"

namespace billora {

struct StartupValues {
  int work_area_width = 0;                      // WorkAreaWidth
  int work_area_height = 0;                     // WorkAreaHeight
  int screen_dpi = 96;                          // ScreenDpi
  int colour_depth = 32;                        // ColourDepth
  std::string editor_font_name = kProgramFont;  // EditorFontName
  int editor_font_size = 12;                    // EditorFontSize
  bool word_present = false;                    // WordPresent
  std::string system_name;                      // SystemName (CP1250)
  std::string default_printer_name;             // DefaultPrinterName
  bool internet_ok = false;                     // InternetOk
  bool consent_given[2] = {false, false};       // the two consents of the run
  bool access_error = false;

  StorageLayout layout;      // the folders and paths
  StudentIdentity identity;  // the current student
  SetupSettings setup;       // "BQSETUP.DAT"
  StationSetup station;      // the station's lines of "BQSETUP.DAT"
  StudentSettings student;   // "TANULO.DAT"
};

}  // namespace billora
