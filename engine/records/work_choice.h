#pragma once
// The decisions of the work choice that need no window: the route a chosen
// file takes, how wide the typing area shows the prepared work, and the
// texts of its messages (CP1250).

#include <string>
#include <string_view>

#include "engine/records/work_analysis.h"

namespace billora {

inline constexpr char kWorkDialogTitle[] = "Dolgozat kijel\xF6l\xE9se";
// The title when a text tool picks a file through the work choice.
inline constexpr char kFilePickDialogTitle[] = "F\xE1jl kijel\xF6l\xE9se";
inline constexpr char kForeignRtfMessage[] =
    "         RTF form\xE1tum,\r\nde nem Billoraban k\xE9sz\xFClt!";
// Status panel 2 while the work is prepared, and once it is shown.
inline constexpr char kPreparingWorkMode[] = "RTF";
inline constexpr char kWorkMode[] = "Dolgozat";
// Until the word processor can be driven, only RTF works load.
inline constexpr char kWorkNeedsWordProcessor[] =
    "\r\nEz a dolgozat csak a LibreOffice \xE1talak\xEDt\xE1s\xE1val "
    "t\xF6lthet\xF5 be,\r\na LibreOffice pedig nem \xE9rhet\xF5 "
    "el.\r\n\r\nRTF form\xE1tum\xFA dolgozatot jel\xF6lj\xF6n ki!\r\n";

enum class WorkRoute {
  kDirect,         // an RTF file: the editor reads it itself
  kWordProcessor,  // converted, its lines taken from the converted text
};

// An RTF file (marked or not) goes directly, unless a text tool picks it;
// every other file needs the word processor.
WorkRoute ChooseWorkRoute(bool is_rtf, bool file_pick_mode);

// Characters per line of the typing area while it shows a prepared work.
// An Enter-typed work gets one more than the typing had, so that the "¶"
// after a full line stays on that line and the teacher sees the lines as
// they were typed; a flowing work keeps the width it was typed at.
int WorkDisplayColumns(const StoredWorkAnalysis& work,
                       int typing_width = kTypingWidth);

}  // namespace billora
