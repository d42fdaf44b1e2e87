#pragma once
// Status texts and messages of the online start, CP1250, exactly as the
// user sees them.

namespace billora {

inline constexpr char kInternetCheckText[] =
    "Internet kapcsolat ellen\xF5rz\xE9se...";
inline constexpr char kInternetOkText[] = "Internet kapcsolat rendben";
inline constexpr char kMemberCountPrefix[] =
    "Regisztr\xE1lt felhaszn\xE1l\xF3k sz\xE1maa: ";
inline constexpr char kInternetFailedText[] = "Internet kapcsolat - hiba";
inline constexpr char kMemberEntryText[] =
    "Bel\xE9p\xE9s regisztr\xE1lt felhaszn\xE1l\xF3k\xE9nt";
inline constexpr char kAnonymousEntryText[] =
    "N\xE9vtelen bel\xE9p\xE9s, csak gyakorl\xE1sra jogos\xEDt";

}  // namespace billora
