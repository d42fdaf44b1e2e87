/*
 * Defines the CP1250 status texts of real and test uploads as compile-time NUL-terminated char
 * arrays.
 */
#pragma once
// Status texts of the web-form submission channel, CP1250, exactly as the
// status bar shows them.

namespace billora {

// Split into two literals because a hex escape takes in every hex digit that follows. Written
// together, \xF3 followed by 'd' would be read as one longer escape.
inline constexpr char kConnectingServerText[] =
    "Kapcsol\xF3"
    "d\xE1s a t\xE1voli szerverhez..";
inline constexpr char kRefreshFailedText[] =
    "Gyors\xEDt\xF3t\xE1r friss\xEDt\xE9s sikertelen";
inline constexpr char kPageLoadedText[] = "Oldal bet\xF6ltve";
// Begins with its own space, so it can be appended directly to a file name.
inline constexpr char kFileMissingSuffix[] = " f\xE1jl nem el\xE9rhet\xD5";
inline constexpr char kUploadingText[] = "Eredm\xE9nyek felt\xF6lt\xE9se...";
// The first and second OK texts differ only in their number of dots.
inline constexpr char kUploadOkFirstText[] =
    "Eredm\xE9nyek felt\xF6lt\xE9se.....OK";
inline constexpr char kUploadOkSecondText[] =
    "Eredm\xE9nyek felt\xF6lt\xE9se........OK";
inline constexpr char kUploadFailedText[] =
    "Hiba! Eredm\xE9nyek felt\xF6lt\xE9s sikertelen";
inline constexpr char kShortUploadSentText[] = "Eredm\xE9nyek elk\xFCldve";
// Split for the same hex-escape reason as kConnectingServerText.
inline constexpr char kTestConnectingText[] =
    "Kapcsol\xF3"
    "d\xE1s..";
inline constexpr char kTestPageFailedText[] = "Felt\xF6lt\xE9s....sikertelen";
inline constexpr char kTestPageLoadedText[] = "Felt\xF6lt\xE9s....";
inline constexpr char kTestUploadingText[] = "TESZT felt\xF6lt\xE9s......";
inline constexpr char kTestUploadOkText[] = "TESZT felt\xF6lt\xE9s......OK";
inline constexpr char kTestUploadFailedText[] =
    "Hiba! TESZT felt\xF6lt\xE9s sikertelen";

}  // namespace billora
