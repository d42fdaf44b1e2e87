#pragma once
// Messages of the storage set-up and the file checks, and the two ways they
// reach the user: a box with OK, and a Yes/No question. Texts are CP1250 with
// CR LF, exactly as the user sees them.

#include <functional>
#include <string>
#include <string_view>

namespace billora {

enum class MessageKind { kWarning, kError, kInformation, kConfirmation };

struct ShellMessage {
  MessageKind kind = MessageKind::kInformation;
  std::string text;
  friend bool operator==(const ShellMessage&, const ShellMessage&) = default;
};

// Shows a message with a single OK button.
using ShowMessageFunction = std::function<void(const ShellMessage&)>;
// Asks a Yes/No question; true for Yes.
using AskFunction = std::function<bool(const ShellMessage&)>;

// An unset `show` drops the message; an unset `ask` answers No.
struct ShellDialogs {
  ShowMessageFunction show;
  AskFunction ask;

  void Show(const ShellMessage& message) const {
    if (show) show(message);
  }
  bool Ask(const ShellMessage& message) const {
    return ask ? ask(message) : false;
  }
};

// (A) as an error and (B) as a warning, each followed by the folder.
inline constexpr char kNoFolderAccessText[] =
    "\r\nA felhaszn\xE1l\xF3nak nincs hozz\xE1"
    "f\xE9r\xE9se az al\xE1"
    "bbi mapp\xE1hoz:\r\n\r\n";
// (C), followed by the data folder and two line breaks.
inline constexpr char kNoFoldersPermissionText[] =
    "\r\nA felhaszn\xE1l\xF3nak nincs jogosults\xE1ga az al\xE1"
    "bbi mapp\xE1khoz:\r\n\r\n";
// (D), followed by the folder.
inline constexpr char kFolderMissingText[] =
    "\r\nAz al\xE1"
    "bbi mappa nem l\xE9tezik, vagy nem el\xE9rhet\xF5:\r\n\r\n";
// (E): the Yes/No question after access errors; Yes ends the program.
inline constexpr char kSevereAccessErrorsText[] =
    "\r\nS\xFAlyos hozz\xE1"
    "f\xE9r\xE9si hib\xE1k miatt javasolt\r\n\r\n"
    "a programb\xF3l val\xF3 azonnali kil\xE9p\xE9s!\r\n";
// (F), after the path of the student settings file.
inline constexpr char kFileNotAccessibleSuffix[] =
    " f\xE1jl nem hozz\xE1"
    "f\xE9rhet\xF5!";
// The retry question of the reachability check, after the path and CR LF.
inline constexpr char kNotReachableRetryText[] =
    "nem el\xE9rhet\xF5. \xDAjabb pr\xF3"
    "b\xE1lkoz\xE1s?";

// Status bar texts after the student folder set-up ("Nics" is how the
// program has always spelled it).
inline constexpr char kAccessErrorStatus[] =
    "Hiba t\xF6rt\xE9nt! Nics hozz\xE1"
    "f\xE9r\xE9se a Billora mapp\xE1khoz!";
inline constexpr char kAccessOkStatus[] =
    "Hozz\xE1"
    "f\xE9r\xE9si jogosults\xE1gok rendben";

inline ShellMessage FolderAccessError(std::string_view folder) {  // (A)
  return {MessageKind::kError, kNoFolderAccessText + std::string(folder)};
}

inline ShellMessage DataRootAccessWarning(std::string_view data_root) {  // (B)
  return {MessageKind::kWarning, kNoFolderAccessText + std::string(data_root)};
}

inline ShellMessage DataRootPermissionError(
    std::string_view data_root) {  // (C)
  return {MessageKind::kError,
          kNoFoldersPermissionText + std::string(data_root) + "\r\n\r\n"};
}

inline ShellMessage FolderMissingError(std::string_view folder) {  // (D)
  return {MessageKind::kError, kFolderMissingText + std::string(folder)};
}

inline ShellMessage SevereAccessErrorsQuestion() {  // (E)
  return {MessageKind::kError, kSevereAccessErrorsText};
}

inline ShellMessage SettingsFileNotAccessible(std::string_view path) {  // (F)
  return {MessageKind::kError, std::string(path) + kFileNotAccessibleSuffix};
}

inline ShellMessage NotReachableRetryQuestion(std::string_view path) {
  return {MessageKind::kInformation,
          std::string(path) + "\r\n" + kNotReachableRetryText};
}

inline std::string_view AccessStatusText(bool access_error) {
  return access_error ? kAccessErrorStatus : kAccessOkStatus;
}

}  // namespace billora
