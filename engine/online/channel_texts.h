#pragma once
// Status texts and messages of the connection and download channel, CP1250
// with CR LF, exactly as the user sees them.

namespace billora {

inline constexpr char kConnectingText[] =
    "Kapcsol\xF3"
    "d\xE1s az internethez..";
inline constexpr char kConnectedText[] =
    "Kapcsol\xF3"
    "d\xE1s az internethez sikeres";
inline constexpr char kConnectingText4[] =
    "Kapcsol\xF3"
    "d\xE1s az internethez....";
inline constexpr char kConnectingText6[] =
    "Kapcsol\xF3"
    "d\xE1s az internethez......";
inline constexpr char kConnectingText8[] =
    "Kapcsol\xF3"
    "d\xE1s az internethez........";
inline constexpr char kConnectingText10[] =
    "Kapcsol\xF3"
    "d\xE1s az internethez..........";
inline constexpr char kCheckConnectionText[] =
    "Ellen\xF5rizze az Internet kapcsolatot!";
inline constexpr char kNoConnectionMessage[] =
    "\r\nA program nem tal\xE1lt internet kapcsolatot\r\n";
inline constexpr char kCheckComingMessage[] =
    "\r\nAz internet kapcsolat ellen\xF5rz\xE9se k\xF6vetkezik\r\n";
inline constexpr char kRefreshSettingsText[] =
    "Gyors\xEDt\xF3t\xE1r friss\xEDt\xE9se..";
inline constexpr char kRefreshSettingsOkText[] =
    "Gyors\xEDt\xF3t\xE1r friss\xEDt\xE9se..OK";
inline constexpr char kRefreshDirectoryText[] =
    "Gyors\xEDt\xF3t\xE1r friss\xEDt\xE9se....";
inline constexpr char kRefreshDirectoryOkText[] =
    "Gyors\xEDt\xF3t\xE1r friss\xEDt\xE9se....OK";
inline constexpr char kCheckPassedMessage[] =
    "\r\nInternet kapcsolat, lelt\xF6lt\xE9s - RENDBEN\r\n";
inline constexpr char kCheckFailedMessage[] =
    "\r\nInternet kapcsolat hiba\r\n\r\nA program le fog \xE1llni";

// Put before the reason when a downloaded package does not inflate; the
// general error box shows it.
inline constexpr char kUnpackErrorPrefix[] = "Kicsomagol\xE1si hiba: ";
// Before the path of a package file that is not there or cannot be read.
inline constexpr char kPackageCannotOpen[] =
    "a csomagf\xE1jl nem nyithat\xF3 meg: ";
inline constexpr char kPackageCannotRead[] =
    "a csomagf\xE1jl nem olvashat\xF3 v\xE9gig: ";

}  // namespace billora
