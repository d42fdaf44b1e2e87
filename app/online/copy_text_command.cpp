// The copy-text download: LClick from the category list to the running
// stopwatch.

#include <QAction>
#include <QCheckBox>
#include <QMainWindow>

#include "app/online/fejlec_form.h"
#include "app/online/online_commands.h"
#include "app/shell/document_commands.h"
#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "app/shell/window_context.h"
#include "app/typing/etalon_window_control.h"
#include "app/typing/writing_aids.h"
#include "engine/online/copy_text_fetch.h"
#include "engine/online/copy_text_header.h"
#include "engine/online/copy_text_texts.h"

namespace billora {
namespace {

// Finds the check box by object name among the window's children. A missing box is passed over.
void SetChecked(WindowContext& form, const char* name, bool checked) {
  if (auto* box =
          form.widget().findChild<QCheckBox*>(QString::fromLatin1(name))) {
    box->setChecked(checked);
  }
}

// A missing box counts as unchecked.
bool IsChecked(WindowContext& form, const char* name) {
  auto* box = form.widget().findChild<QCheckBox*>(QString::fromLatin1(name));
  return box != nullptr && box->isChecked();
}

// Every stop of the download before the writing starts leaves the command
// usable again, so that the student can try once more.
class DownloadGuard {
 public:
  DownloadGuard(WindowContext& form, bool& running)
      : form_(form), running_(running) {
    running_ = true;
  }
  // downloading_ is cleared on every exit. EDLL is enabled again unless Started was called.
  ~DownloadGuard() {
    running_ = false;
    if (!started_) form_.EnableAction("EDLL", true);
  }
  void Started() { started_ = true; }

 private:
  WindowContext& form_;
  bool& running_;
  bool started_ = false;
};

}  // namespace

void OnlineCommands::LClick() {
  // Does nothing while a download or another transfer is running.
  if (downloading_ || session_->transfer_running()) return;
  DownloadGuard guard(form_, downloading_);
  ProgramState& state = form_.state();
  OnlineSession& online = *session_;
  DownloadChannel& channel = online.channel();
  CopyTextState& copy_text = online.copy_text();
  const std::filesystem::path work_file = online.WorkFile();

  // EDLL stays disabled for the whole download. The guard enables it again unless the writing
  // started.
  form_.EnableAction("EDLL", false);
  OnlineSession::Transfer transfer(online);
  // Resets to a Hungarian text, practice mode and an empty upload state before the category list
  // is fetched.
  copy_text.language = TextLanguage::kHungarian;
  state.competition_mode = false;
  online.upload_state() = UploadState{};
  form_.documents().environment().idle_end_mode = false;

  const CategoryListFetch categories =
      FetchCategoryList(channel, online.endpoints(), work_file);
  // A failed fetch ends here, and the guard makes the command usable again.
  if (categories.outcome != FetchOutcome::kOk) return;
  // The version check runs only while class_index is still 0.
  if (copy_text.class_index == 0) {
    RunVersionCheck(channel, online.endpoints(), work_file);
  }
  copy_text.categories = categories.table;

  FejlecFormInput input;
  input.categories = copy_text.categories;
  input.school_list = online.online().directory.school_list;
  const SignInState& sign_in = online.sign_in();
  input.sign_in_name = sign_in.sign_in_name;
  input.member_signed_in = sign_in.member_signed_in;
  input.member_school = sign_in.member_school;
  input.member_teacher = sign_in.member_teacher;
  input.member_category = sign_in.member_category;
  input.category_index = copy_text.category_index;
  input.class_index = copy_text.class_index;
  input.school_name = copy_text.school_name;
  input.test_upload_available = online.online().settings.TestUploadAvailable();
  input.test_upload_done = copy_text.test_upload_done;
  input.auto_mozgat = IsChecked(form_, "AutoMozgat");
  input.competition_enabled = copy_text.competition_enabled;
  TFejlecForm fejlec(
      input, form_.prompter(),
      [&online](const std::string& name, const std::string& summary) {
        // Redials with a 100 ms argument before sending. The reference to online stays valid
        // because the form runs only inside this call.
        online.channel().Redial(online.dial(), 100);
        return online.uploads().SendFile3(name, summary);
      },
      &form_.widget());
  fejlec.SetPause([&channel](int ms) { channel.Pause(ms); });
  fejlec.SetContestantSignIn([this] { return SignInContestant(); });
  const bool accepted = fejlec.exec() == QDialog::Accepted;
  // Ending the program takes priority: the window closes and none of the form's data is stored.
  if (fejlec.ProgramEnds()) {
    form_.widget().close();
    return;
  }
  const FejlecFormOutput data = fejlec.Output();

  // The form's settings hold whatever way it was closed.
  SetChecked(form_, "AutoMozgat", data.moving_window);
  SetChecked(form_, "HibazasJelzese", data.line_guide);
  EtalonWindowSettings& window = aids_.etalon_window().settings();
  // The line guide choice drives both line following and highlighting in the etalon window.
  window.line_follow = data.line_guide;
  window.highlight_on = data.line_guide;
  if (QAction* marks = form_.ActionNamed(QStringLiteral("MutatItem"))) {
    marks->setChecked(data.show_marks);
  }
  copy_text.category_index = data.category_index;
  copy_text.class_index = data.class_index;
  copy_text.category_code = data.category_code;
  copy_text.writing_minutes = data.writing_minutes;
  copy_text.contestant_name = data.contestant_name;
  copy_text.test_upload_done = data.test_upload_done;
  copy_text.language = data.language;
  state.competition_mode = data.competition_mode;
  // The sender address follows the chosen mode: the competition address for a competition, the
  // practice address otherwise.
  copy_text.sender_address =
      state.competition_mode ? kCompetitionSenderEmail : kPracticeSenderEmail;
  state.student_name = StudentNameFromField(data.name);

  CopyTextHeaderInput header;
  header.name = state.student_name;
  // An empty class text becomes kNoClass. The category label is set only for a chosen category,
  // with index 0 or more, and a non-empty label.
  header.class_name = data.class_text.empty() ? kNoClass : data.class_text;
  if (data.category_index >= 0 && !data.category_label.empty()) {
    header.category_label = data.category_label;
  }
  // School and teacher are stored only when given, so an empty field keeps the earlier name; the
  // header, however, takes the field as it is.
  if (!data.school.empty()) copy_text.school_name = data.school;
  header.school = data.school;
  if (!data.teacher.empty()) copy_text.teacher_name = data.teacher;
  header.teacher = data.teacher;
  std::vector<std::string> header_lines = CopyTextHeaderLines(header);

  // A cancelled form still keeps the settings stored above, but clears panel 3 and downloads
  // nothing.
  if (!accepted) {
    form_.SetPanelText(3, "");
    return;
  }
  form_.widget().setWindowTitle(ToQString(state.student_name));
  // Only a successful DownloadAndStart marks the guard as started, which keeps EDLL disabled.
  if (!DownloadAndStart(std::move(header_lines))) return;
  guard.Started();
}

}  // namespace billora
