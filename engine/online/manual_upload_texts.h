#pragma once
// Texts of the manual upload of a stored work package and of the upload
// error list, CP1250 with CR LF, exactly as the user sees them.

namespace billora {

inline constexpr char kManualUploadCaption[] =
    "Adja meg a nev\xE9t vagy az azonos\xEDt\xF3j\xE1t";
inline constexpr char kManualUploadPrompt[] =
    "Versenyfeladtn\xE1l az azonos\xEDt\xF3t kell megadni, "
    "gyakorl\xE1sn\xE1l a nevet.";
inline constexpr char kManualUploadDefault[] = "N\xE9v ill. azonos\xEDt\xF3";
inline constexpr char kManualUploadConfirmPrefix[] =
    "\r\nFelt\xF6ltend\xF5: \r\n\r\n";
inline constexpr char kPackageSizePrefix[] =
    "\r\nA felt\xF6ltend\xF5 f\xE1jl m\xE9rete: ";
inline constexpr char kPackageSizeSuffix[] = " KB\r\n\r\n";

inline constexpr char kManualUploadingText[] = "K\xE9zi felt\xF6lt\xE9s..";
inline constexpr char kManualUploadOkFirstText[] =
    "K\xE9zi felt\xF6lt\xE9s......OK";
inline constexpr char kManualUploadOkSecondText[] =
    "K\xE9zi felt\xF6lt\xE9s.......OK";
inline constexpr char kManualUploadFailedText[] =
    "Hiba! K\xE9zi felt\xF6lt\xE9s sikertelen";
// The browser's reason follows, as it gives it.
inline constexpr char kUploadPageErrorPrefix[] =
    "\r\nA felt\xF6lt\xE9si oldal nem haszn\xE1lhat\xF3, oka: ";
inline constexpr char kManualUploadDoneMessage[] =
    "\r\nA munka k\xE9zi felt\xF6lt\xE9se \"l\xE1tsz\xF3lag\" eredm\xE9nyes "
    "volt.\r\nEllem\xF5rizze az eredm\xE9nyjegyz\xE9kben 2-4 perc "
    "m\xFAlve!\r\n";

// A competition work sent by hand proves its contestant with the password.
inline constexpr char kContestantPasswordCaption[] = "Versenyz\xF5 jelszava";
inline constexpr char kContestantPasswordPrompt[] =
    "A versenyfeladat felt\xF6lt\xE9s\xE9hez adja meg a jelszav\xE1t.";

inline constexpr char kPreviewEndLine[] = "....";
inline constexpr char kWorkFinishedMark[] = "Dolgozat befejezve:";

// The file browser of the packages.
inline constexpr char kLwFormCaption[] =
    "Gyakorl\xF3- vagy versenyfeladat felt\xF6lt\xE9se";
inline constexpr char kMyDocumentsButton[] = "Az \xE9n dokumentumaim";
inline constexpr char kBrowseFoldersButton[] = "Mapp\xE1k tall\xF3z\xE1sa";
inline constexpr char kUpButton[] = "Feljebb";
inline constexpr char kUploadButton[] = "Felt\xF6lt\xE9s";
inline constexpr char kChooseCandidateMessage[] =
    "\r\nEl\xF5"
    "bb ki kell jel\xF6lni egy mai vagy tegnapi d\xE1tum\xFA "
    "BIN-f\xE1jlt\r\n";

// The preview of a package.
inline constexpr char kUploadItButton[] = "Felt\xF6lt\xF6m";
inline constexpr char kCancelButton[] = "M\xE9gse";
inline constexpr char kUploadAgainButton[] = "Felt\xF6lt\xE9s ism\xE9t";

// The error-log list.
inline constexpr char kErrorLogMark[] = "_Hiba-";
inline constexpr char kNoErrorLogSuffix[] =
    " mapp\xE1"
    "ban nem tal\xE1lhat\xF3 bejegyz\xE9s felt\xF6lt\xE9si "
    "hib\xE1r\xF3l.";
inline constexpr char kErrorLogCountPrefix[] =
    " mapp\xE1"
    "ban ";
inline constexpr char kErrorLogCountSuffix[] =
    "\r\nbejegyz\xE9s tal\xE1lhat\xF3 felt\xF6lt\xE9si hib\xE1r\xF3l.";

}  // namespace billora
