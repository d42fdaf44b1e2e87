#pragma once
// Texts of the result upload after an online writing, CP1250, exactly as
// the status bar and the message boxes show them.

namespace billora {

inline constexpr char kUploadSucceededStatus[] =
    "Sikeres sz\xF6veg felt\xF6lt\xE9s";
inline constexpr char kUploadFailedStatus[] =
    "Sikertelen sz\xF6veg felt\xF6lt\xE9s";
inline constexpr char kUploadFailedWarning[] =
    "\r\nSikertelen sz\xF6veg felt\xF6lt\xE9s\r\n";
inline constexpr char kUploadRetryStatus[] =
    "Ism\xE9telt pr\xF3"
    "b\xE1lkoz\xE1s.";

// The final notice in the status bar and the window title.
inline constexpr char kResultUploadSucceededText[] =
    "A munka felt\xF6lt\xE9se siker\xFClt";
inline constexpr char kResultUploadFailedText[] =
    "A munka felt\xF6lt\xE9se nem siker\xFClt";

}  // namespace billora
