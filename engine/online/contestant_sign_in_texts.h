#pragma once
// Texts of the contestant sign-in, CP1250 with CR LF, exactly as the user
// sees them.

namespace billora {

inline constexpr char kContestantDialogCaption[] =
    "Versenyz\xF5 azonos\xEDt\xE1sa";
inline constexpr char kSignInWaitCaption[] =
    " V\xE1rjon, kapcsol\xF3"
    "d\xE1s az internethez";
inline constexpr char kFieldLengthWarning[] =
    "\r\nAz azonos\xEDt\xF3 6, a jelsz\xF3 5 karakterb\xF5l \xE1ll\r\n";
inline constexpr char kConnectedShortText[] =
    "Kapcsol\xF3"
    "dva";
inline constexpr char kListDownloadFailedText[] =
    "A lista let\xF6lt\xE9s sikertelen";
inline constexpr char kListDownloadSucceededText[] =
    "A lista let\xF6lt\xE9s sikeres";
inline constexpr char kFileDownloadFailedText[] =
    "A f\xE1jl let\xF6lt\xE9se sikertelen";
inline constexpr char kMarkerRefreshFailedText[] =
    "W gyors\xEDt\xF3t\xE1r friss\xEDt\xE9s sikertelen";
inline constexpr char kConnectionFaltersText[] =
    "Internet kapcsolat akadozik, ind\xEDtsa \xFAjra a programot";
inline constexpr char kConnectionFaltersMessage[] =
    "\r\nInternet kapcsolat akadozik, ind\xEDtsa \xFAjra a programot\r\n";
// A pair that is not on the contestant list.
inline constexpr char kNotAdmittedMessage[] =
    "\r\nHib\xE1s azonos\xEDt\xF3 vagy jelsz\xF3!\r\n"
    "Ezzel az adatp\xE1rral nem lehet versenyezni.\r\n";
// ID + this: a contestant who has already written the competition.
inline constexpr char kAlreadyWrittenText[] =
    " azonos\xEDt\xF3val a versenyfeladatot m\xE1r meg\xEDrt\xE1k";

// The password check or the upload key could not get its memory: the
// pair may well be right, and the contestant tries again. The teacher
// password's check says the same.
inline constexpr char kNoMemoryMessage[] =
    "\r\nNincs el\xE9g mem\xF3ria az ellen\xF5rz\xE9shez.\r\n"
    "Z\xE1rjon be m\xE1s programokat, majd pr\xF3"
    "b\xE1lja \xFAjra!\r\n";
inline constexpr char kNoMemoryText[] =
    "Nincs el\xE9g mem\xF3ria az ellen\xF5rz\xE9shez";
// A list whose verifiers ask for more memory or passes than a station gives.
inline constexpr char kListRefusedMessage[] =
    "\r\nA let\xF6lt\xF6tt versenyz\xF5lista a megengedettn\xE9l t\xF6"
    "bb mem\xF3ri\xE1t vagy id\xF5t k\xE9rne a jelsz\xF3 "
    "ellen\xF5rz\xE9s\xE9hez, ez\xE9rt nem haszn\xE1lhat\xF3.\r\n"
    "Sz\xF3ljon a verseny szervez\xF5j\xE9nek!\r\n";

}  // namespace billora
