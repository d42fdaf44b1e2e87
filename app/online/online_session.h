#pragma once
// The online side of the program for one run: the HTTP session driven from
// the window's event loop, the download channel, the form browser and the
// upload channel on top of it, the dial component, the servers' addresses,
// what the start-up check brought, and the program-wide values the
// copy-text downloads share from one download to the next.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/online/channel_ui.h"
#include "engine/online/copy_text_catalogue.h"
#include "engine/online/download_channel.h"
#include "engine/online/endpoints.h"
#include "engine/online/form_browser.h"
#include "engine/online/http_session.h"
#include "engine/online/internet_dial.h"
#include "engine/online/online_settings.h"
#include "engine/online/upload_channel.h"
#include "engine/online/wait.h"

class QWidget;

namespace billora {

class WindowContext;

// Who is writing: a registered member, or someone anonymous.
struct SignInState {
  bool member_signed_in = false;  // MemberSignedIn
  std::string sign_in_name;       // SignInName
  std::string member_school;      // MemberSchool
  std::string member_teacher;     // MemberTeacher
  std::string member_category;    // MemberCategory
};

// What one copy-text download leaves for the writing, the evaluation and
// the next download.
struct CopyTextState {
  CategoryTable categories;                          // CategoryTable
  int category_index = 0;                            // CategoryIndex
  int class_index = 0;                               // ClassIndex
  TextLanguage language = TextLanguage::kHungarian;  // TextLanguage
  int writing_minutes = kDefaultWritingMinutes;      // WritingTimeLimit
  std::string contestant_name;                       // ContestantName
  std::string school_name;                           // SchoolName
  std::string teacher_name;                          // TeacherName
  std::string category_code;                         // CategoryCode
  std::string sender_address;                        // SenderAddress
  std::string work_code;                             // WorkCode
  std::string download_time_text;                    // of DownloadTime
  std::string time_digits;  // of DownloadTime, as the work code has them
  int download_milliseconds = 0;
  std::string practice_title;  // PracticeTextTitle
  // The downloaded text's letter and number, as its address has them.
  char text_letter = 'f';
  int text_number = 0;
  bool test_upload_done = false;     // TestUploadDone
  bool competition_enabled = false;  // CompetitionEnabled
};

class OnlineSession {
 public:
  // `set_idle_timer` turns the competition's 30-second idle timer off
  // (false) or on (true) around an upload.
  OnlineSession(WindowContext& form, std::function<void(bool)> set_idle_timer);
  ~OnlineSession();
  OnlineSession(const OnlineSession&) = delete;
  OnlineSession& operator=(const OnlineSession&) = delete;

  DownloadChannel& channel() { return *channel_; }
  FormBrowser& browser() { return *browser_; }
  InternetDial& dial() { return *dial_; }
  // The upload channel; made afresh for each upload (WorkFile and DataRoot
  // are those of now), but kept while a transfer runs.
  UploadChannel& uploads();
  const StoredEndpoints& endpoints() const { return endpoints_; }
  // The plain catalogue and text addresses.
  std::string CatalogueAddress() const;
  std::string TextAddress() const;

  OnlineState& online() { return online_; }
  UploadState& upload_state() { return upload_state_; }
  SignInState& sign_in() { return sign_in_; }
  CopyTextState& copy_text() { return copy_text_; }
  bool internet_ok() const { return internet_ok_; }
  void set_internet_ok(bool ok) { internet_ok_ = ok; }

  // A download or an upload under way: until the last one ends, the
  // commands that would start another are disabled and the upload channel
  // is not replaced under it.
  class Transfer {
   public:
    explicit Transfer(OnlineSession& session);
    ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

   private:
    OnlineSession& session_;
  };
  bool transfer_running() const { return transfers_ > 0; }

  // WorkFile as the download files are named after it.
  std::filesystem::path WorkFile() const;
  // The channel's status texts, hourglass and boxes on the main window.
  ChannelUi Ui();

 private:
  void SetBusy(bool busy);
  void BeginTransfer();
  void EndTransfer();

  WindowContext& form_;
  StoredEndpoints endpoints_;
  HttpSession session_;
  std::unique_ptr<Waiter> waiter_;
  std::unique_ptr<DownloadChannel> channel_;
  std::unique_ptr<FormBrowser> browser_;
  std::unique_ptr<InternetDial> dial_;
  std::unique_ptr<UploadChannel> uploads_;
  OnlineState online_;
  UploadState upload_state_;
  SignInState sign_in_;
  CopyTextState copy_text_;
  bool internet_ok_ = false;
  bool busy_ = false;
  std::function<void(bool)> set_idle_timer_;
  int transfers_ = 0;
  // Whether each transfer command was enabled when the first transfer began.
  std::vector<std::pair<std::string, bool>> transfer_commands_;
};

}  // namespace billora
