#pragma once
// Status texts and messages of the copy-text download, CP1250, exactly as
// the user sees them.

namespace billora {

inline constexpr char kProgramVersion[] = "2.8.2";

// Failed cache refresh before the category list, and before every other
// download of the copy-text flow.
inline constexpr char kCategoryRefreshFailedText[] =
    "Gyors\xEDt\xF3t\xE1r friss\xEDt\xE9s sikertelen...";
inline constexpr char kRefreshFailedText[] =
    "Gyors\xEDt\xF3t\xE1r friss\xEDt\xE9s sikertelen";
inline constexpr char kDownloadFailedText[] = "Let\xF6lt\xE9s sikertelen";
inline constexpr char kDownloadSucceededText[] = "Let\xF6lt\xE9s sikeres";
inline constexpr char kListEmptyText[] = "Lista let\xF6lt\xE9se sikertelen";
inline constexpr char kVersionCheckText[] =
    "Verzi\xF3sz\xE1m ellern\xF5rz\xE9se...";
inline constexpr char kVersionNumberWord[] = "Verzi\xF3sz\xE1m ";
inline constexpr char kVersionPassedWord[] = " rendben";
inline constexpr char kDamagedFileMessage[] =
    "A let\xF6lt\xF6tt f\xE1jl s\xE9r\xFClt";
inline constexpr char kEtalonDownloadText[] =
    "Etalon let\xF6lt\xE9se az internetr\xF5l..";
inline constexpr char kConnectionFailedText[] =
    "Kapcsol\xF3"
    "d\xE1s az internethez - sikertelen";
inline constexpr char kWordCountPrefix[] = "A let\xF6lt\xF6tt sz\xF6veg ";
inline constexpr char kWordCountSuffix[] = " sz\xF3t tartalmaz";
inline constexpr char kCompetitionTextDownloadedText[] =
    "M\xE1sol\xF3sz\xF6veg let\xF6ltve - 2.8.3 verzi\xF3";
// printf format, both numbers 0 when the writing starts.
inline constexpr char kKeystrokeCountersFormat[] =
    "Le\xFCt\xE9sz\xE1m: %3d   \xD6ssze\xFCt\xE9s: %3d";

// Label10 of the user-data form: "- " + minutes + this.
inline constexpr char kWritingMinutesSuffix[] =
    " perc  fog a rendelkez\xE9sedre \xE1llni.";

// The header memo.
inline constexpr char kAnonymousName[] = "Nevtelen";
inline constexpr char kClassLabel[] = ", Oszt\xE1ly: ";
inline constexpr char kCategoryLabel[] = ", Kateg\xF3ria: ";
inline constexpr char kSchoolPrefix[] = "Isk:_";
inline constexpr char kTeacherPrefix[] = "Felk\xE9sz\xEDt\xF5 tan\xE1r: ";
inline constexpr char kDownloadTimePrefix[] = "Let\xF6lt\xE9s id\xF5pontja: ";
// The class chooser's entry for "no class".
inline constexpr char kNoClass[] = "-";

}  // namespace billora
