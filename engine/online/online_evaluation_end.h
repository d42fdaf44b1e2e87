#pragma once
// What the end of an evaluation of a downloaded text says and removes: the
// practice upload question, the notices after the upload, and the files an
// online writing leaves that nobody needs once it is evaluated. Texts are
// CP1250.

#include <string>
#include <string_view>
#include <vector>

namespace billora {

inline constexpr char kPracticeUploadTitle[] =
    "Gyakorl\xE1s felt\xF6lt\xE9se az Internetre";
inline constexpr char kPracticeUploadQuestion[] =
    "\r\nFelt\xF6lti a gyakorl\xE1s eredm\xE9ny\xE9t az online "
    "eredm\xE9nyjegyz\xE9kbe?\r\n";
inline constexpr char kWholeWorkUploadedText[] = "Teljes munka felt\xF6ltve";
inline constexpr char kSlowUploadWarning[] =
    "\r\nA f\xE1jl felt\xF6lt\xE9se t\xF6"
    "bb mint 30 m\xE1sodpercig tartott, ami hib\xE1ra utal.\r\n\r\n"
    "Ennek ok\xE1t c\xE9lszer\xFB tiszt\xE1zni \xE9s a munka "
    "felt\xF6lt\xF6tts\xE9g\xE9t ellen\xF5rizni!";
// An upload that took longer than this points to a fault.
inline constexpr int kSlowUploadSeconds = 30;

// Only a student who gave a name is asked whether to upload a practice.
bool AsksPracticeUpload(std::string_view student_name);

// The information box after a confirmed upload: how long it took, where
// to look for the result.
std::string UploadDoneNotice(bool competition, int seconds);

struct OnlineLeftovers {
  std::string user_work_folder;   // UserWorkFolder (ends with "/")
  std::string monogram;           // of the evaluation copies
  int evaluation_copy_count = 0;  // EvaluationCopyCount
  std::string daily_file;         // DailyFile
  std::string shared_daily_file;  // SharedDailyFile
  std::string work_file;          // WorkFile of the writing
};

// The evaluation copy in the working folder and beside the shared daily
// file, the daily file and its shared copy, and the work's ".dat" and ".dt"
// companions. The work file and its text file stay for the upload.
std::vector<std::string> OnlineEvaluationLeftovers(
    const OnlineLeftovers& files);

}  // namespace billora
