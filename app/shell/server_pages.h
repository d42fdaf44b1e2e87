#pragma once
// Pages of the content server that the program opens in the user's browser:
// the two results pages and the data-handling documents.

#include <QUrl>
#include <string>

namespace billora {

class Prompter;

// The server's base address: BILLORA_SERVER when it names an http(s)
// address, else the compiled-in local one.
QUrl ServerBaseUrl();

// A page under the base address.
QUrl ServerPageUrl(const char* page);

inline constexpr char kPracticeResultsPage[] = "eredmenyek/gyakorlas";
inline constexpr char kCompetitionResultsPage[] = "eredmenyek/verseny";
inline constexpr char kAssociationDocumentsPage[] =
    "adatkezeles/egyesulet.html";
inline constexpr char kPrivacyPage[] = "adatkezeles/billora.html";

// Opens the page in the system's browser; false when none could be started.
bool OpenServerPage(const char* page);

// Opens the page in the system's browser, or, when none can be started,
// tells the user so and where the page is (a menu item that does nothing
// would leave them guessing).
void ShowServerPage(const char* page, Prompter& prompter);

// That notice, CP1250.
std::string NoBrowserMessage(const QUrl& page);

}  // namespace billora
