/*
 * Runs one result upload as a single pass of a run object. Run fixes the package's name line and
 * sender, then Prepare writes the package, its shared copy, a .bak beside the work text and the
 * error log, and shows the summary. Upload then sends the short upload and the full one through
 * the channel, each retried once after a dotted wait, and Finish posts the final notice. state_ is
 * shared with the channel, which sets upload_confirmed on a confirmed full upload. Prepare must
 * come first, because Upload and Finish read the package and log paths it stores in outcome_.
 */
#include "engine/online/result_upload.h"

#include <fstream>
#include <system_error>

#include "engine/online/result_upload_texts.h"
#include "engine/online/upload_error_log.h"
#include "engine/online/work_package.h"
#include "engine/shell/storage_paths.h"

namespace billora {
namespace {

namespace fs = std::filesystem;

// The retry after a failed upload: ten dots, 500 ms apart.
constexpr int kRetryDots = 10;
// Ten dots at 500 ms make the wait before the second try about 5 s, and the status line grows by
// one dot per step.
constexpr int kRetryDotMs = 500;

bool WriteBytes(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // The stream state after close reflects a failure in opening, writing or flushing, so false
  // means the file may be missing or partial.
  return static_cast<bool>(out);
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // The extra parentheses keep this from parsing as a function declaration. A file that cannot be
  // opened yields an empty string.
  return std::string((std::istreambuf_iterator<char>(in)),
                     std::istreambuf_iterator<char>());
}

bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code error;
  // The error_code overload gives false instead of throwing, so a temporary that was never written
  // counts as a different file.
  return fs::equivalent(a, b, error);
}

// The package goes through a temporary file to both of its places, so that
// neither place ever holds half of it.
void WritePackageFiles(const std::string& content, const fs::path& temporary,
                       const std::vector<fs::path>& places) {
  // Staging happens only with a temporary path and a successful write; otherwise every place gets
  // the content written directly.
  const bool staged = !temporary.empty() && WriteBytes(temporary, content);
  for (const fs::path& place : places) {
    // An empty place, such as the shared copy when DataRoot is empty, is skipped.
    if (place.empty()) continue;
    std::error_code error;
    // A place that is the temporary itself is not copied onto itself. The error_code keeps
    // copy_file from throwing.
    if (staged && !SameFile(temporary, place)) {
      fs::copy_file(temporary, place, fs::copy_options::overwrite_existing,
                    error);
    } else if (!staged) {
      WriteBytes(place, content);
    }
  }
}

std::string FolderText(const fs::path& file) {
  return PathText(file.parent_path().string());
}

std::string FileText(const fs::path& file) {
  return PathText(file.filename().string());
}

class ResultUploadRun {
 public:
  // ui_ is taken once from the download channel, so every status and box of the run goes through
  // that window. The referenced arguments must outlive the run.
  ResultUploadRun(UploadChannel& channel, UploadState& state,
                  const ResultUploadInput& input,
                  const ResultUploadHooks& hooks)
      : channel_(channel),
        ui_(channel.download_channel().ui()),
        state_(state),
        input_(input),
        hooks_(hooks) {}

  ResultUploadOutcome Run();

 private:
  void Pause(int ms) const { channel_.download_channel().Pause(ms); }
  void IdleTimer(bool on) const {
    if (hooks_.set_idle_timer) hooks_.set_idle_timer(on);
  }
  // Without a tick hook every tick is 0, so the outcome's seconds stay 0.
  std::int64_t Tick() const { return hooks_.tick_ms ? hooks_.tick_ms() : 0; }

  void Prepare();
  void Upload(bool short_upload);
  bool Send(bool short_upload);
  void Succeeded(bool short_upload);
  void Finish();

  UploadChannel& channel_;
  const ChannelUi& ui_;
  UploadState& state_;
  const ResultUploadInput& input_;
  const ResultUploadHooks& hooks_;
  ResultUploadOutcome outcome_;
  std::string name_line_;
  std::string sender_;
};

ResultUploadOutcome ResultUploadRun::Run() {
  const std::int64_t start = Tick();
  // Cleared first so that only a confirmed full upload in this run leaves it true.
  state_.upload_confirmed = false;
  name_line_ = PackageNameLine(input_.student_name, state_.upload_id,
                               state_.competition_mode, input_.language,
                               input_.category_code);
  // An explicit sender wins; otherwise the mode picks the competition or practice address.
  sender_ = !input_.sender_address.empty() ? input_.sender_address
            : state_.competition_mode      ? kCompetitionSenderEmail
                                           : kPracticeSenderEmail;
  Prepare();
  // The short upload comes first. Its failure does not stop the full upload.
  Upload(true);
  Pause(100);
  Upload(false);
  Pause(100);
  Finish();
  outcome_.full_upload_confirmed = state_.upload_confirmed;
  // Example: ticks of 1000 and 73500 give 72 seconds, because integer division drops the rest.
  outcome_.seconds = static_cast<int>((Tick() - start) / 1000);
  return outcome_;
}

void ResultUploadRun::Prepare() {
  WorkPackageInput package;
  package.preliminary_result = input_.preliminary_result;
  package.work_text = ReadBytes(input_.work_text_file);
  package.editor_text = input_.editor_text;
  package.irregularity_marks = input_.irregularity_marks;
  package.minutes = input_.minutes;
  package.name_line = name_line_;
  if (input_.served_text) {
    package.served_text_line = ServedTextLine(*input_.served_text);
  }
  // The lines are built once and written in two forms: WorkPackageText beside the work text and
  // WorkPackageFileContent to the package places.
  const std::vector<std::string> lines = WorkPackageLines(package);
  if (!input_.work_text_file.empty()) {
    fs::path scrambled = input_.work_text_file;
    // replace_extension changes only the copy in scrambled, so w.txt gives w.bak and the work text
    // file stays as it is.
    WriteBytes(scrambled.replace_extension(".bak"), WorkPackageText(lines));
  }
  Pause(500);

  outcome_.package_file =
      PackageFilePath(input_.personal_folder, input_.work_file,
                      input_.student_name, state_.upload_id);
  // The shared copy keeps the package's file name. An empty DataRoot makes it empty, and
  // WritePackageFiles then skips it.
  const fs::path shared_copy =
      input_.data_root.empty()
          ? fs::path()
          : input_.data_root / outcome_.package_file.filename();
  // A download stamp S gives TempFolder/S.bin; without a stamp the name is package.bin. An empty
  // TempFolder means no staging.
  const fs::path temporary =
      input_.temp_folder.empty()
          ? fs::path()
          : input_.temp_folder / (input_.download_stamp.empty()
                                      ? std::string("package.bin")
                                      : input_.download_stamp + ".bin");
  WritePackageFiles(WorkPackageFileContent(lines), temporary,
                    {outcome_.package_file, shared_copy});
  Pause(100);
  // Removed whether or not staging succeeded; the error_code overload keeps a missing file from
  // throwing.
  if (!temporary.empty()) {
    std::error_code error;
    fs::remove(temporary, error);
  }

  UploadSummaryInput summary;
  summary.competition = state_.competition_mode;
  summary.student_name = input_.student_name;
  summary.upload_id = state_.upload_id;
  summary.download_time_text = input_.download_time_text;
  summary.finish_time_text = input_.finish_time_text;
  summary.preliminary_result = input_.preliminary_result;
  summary.package_file = outcome_.package_file;
  const std::vector<std::string> summary_lines = UploadSummaryLines(summary);

  // The error log exists before any upload. Succeeded deletes it only after a confirmed full
  // upload, so its presence marks an upload that has not gone through.
  outcome_.error_log = UploadErrorLogPath(
      outcome_.package_file, state_.competition_mode, input_.finish_time_text,
      input_.student_name, state_.upload_id);
  WriteBytes(
      outcome_.error_log,
      UploadErrorLogText(UploadErrorLogLines(
          outcome_.package_file, input_.finish_time_text, input_.user_name)));

  // The idle timer stays off while the summary window is open, since show_summary returns only
  // when that window has closed.
  IdleTimer(false);
  if (hooks_.show_summary) {
    hooks_.show_summary(summary_lines, outcome_.package_file);
  }
  IdleTimer(true);
}

bool ResultUploadRun::Send(bool short_upload) {
  // The leading underscore is what IsShortUpload checks in the channel. The empty message leaves
  // the channel to take the text from the package or the editor, depending on the name.
  const std::string name = (short_upload ? "_" : "") + name_line_;
  return channel_.SendFile(state_, sender_, name, "", outcome_.package_file);
}

void ResultUploadRun::Succeeded(bool short_upload) {
  // successful_uploads also chooses the channel's next probe address, so each success moves the
  // next upload to another extension.
  ++state_.successful_uploads;
  outcome_.any_upload_succeeded = true;
  ui_.Status(kUploadSucceededStatus);
  // Only a full upload's success deletes the error log, and competition_enabled is set only when
  // the log existed at that moment.
  if (short_upload) return;
  std::error_code error;
  if (fs::exists(outcome_.error_log, error)) {
    outcome_.competition_enabled = true;
    fs::remove(outcome_.error_log, error);
  }
}

void ResultUploadRun::Upload(bool short_upload) {
  std::error_code error;
  // A package missing since Prepare is reported in a box and not sent: no retry, no failure
  // warning.
  if (!fs::exists(outcome_.package_file, error)) {
    ui_.Box(BoxKind::kInformation, MissingPackageText(outcome_.package_file));
    return;
  }
  if (Send(short_upload)) {
    Succeeded(short_upload);
    return;
  }
  // The status starts as the retry text and gains one dot each 500 ms before the single second
  // try.
  std::string status = kUploadRetryStatus;
  ui_.Status(status);
  for (int dot = 0; dot < kRetryDots; ++dot) {
    Pause(kRetryDotMs);
    status += ".";
    ui_.Status(status);
  }
  if (Send(short_upload)) {
    Succeeded(short_upload);
    return;
  }
  ui_.Status(kUploadFailedStatus);
  ui_.Box(BoxKind::kWarning, kUploadFailedWarning);
}

void ResultUploadRun::Finish() {
  const char* text = outcome_.any_upload_succeeded ? kResultUploadSucceededText
                                                   : kResultUploadFailedText;
  ui_.Status(text);
  if (hooks_.set_title) hooks_.set_title(text);
  // After any success the notice ends here. Only when every upload failed and the package still
  // exists is its place shown and its folder opened.
  if (outcome_.any_upload_succeeded) return;
  std::error_code error;
  if (!fs::exists(outcome_.package_file, error)) return;
  ui_.Box(BoxKind::kInformation, FailedUploadNotice(outcome_.package_file));
  if (hooks_.open_folder)
    hooks_.open_folder(outcome_.package_file.parent_path());
}

}  // namespace

// Example: dir/pkg.bin with 42 gives dir/pkg-42.bmp; the number is not padded.
fs::path SummaryBitmapFile(const fs::path& package_file, int millisecond) {
  fs::path bitmap = package_file;
  bitmap.replace_extension();
  bitmap += "-" + std::to_string(millisecond) + ".bmp";
  return bitmap;
}

// CR LF breaks suit the information box. The folder and the file name go on separate lines, each
// through PathText.
std::string MissingPackageText(const fs::path& package_file) {
  return "\r\nA felt\xF6lt\xE9st nem lehet v\xE9grehajtani!\r\n\r\n"
         "Az al\xE1\x62\x62i f\xE1jl nem tal\xE1lhat\xF3:\r\n\r\n" +
         FolderText(package_file) + "\r\n\r\n" +
         "F\xE1jl: " + FileText(package_file) + "\r\n\r\n";
}

// Same layout as the missing-package text, with a closing line after the file name.
std::string FailedUploadNotice(const fs::path& package_file) {
  return "\r\nA felt\xF6lt\xE9s sikertelen!\r\n\r\n"
         "Munk\xE1\x64 biztons\xE1gi m\xE1solata itt tal\xE1lhat\xF3:\r\n\r\n" +
         FolderText(package_file) + "\r\n\r\n" +
         "F\xE1jl: " + FileText(package_file) + "\r\n\r\n" +
         "Tov\xE1\x62\x62\xEDtsd a verseny szervez\xF5j\xE9nek." + "\r\n";
}

ResultUploadOutcome RunResultUpload(UploadChannel& channel, UploadState& state,
                                    const ResultUploadInput& input,
                                    const ResultUploadHooks& hooks) {
  // The run object lives only for this call, so the references it keeps to the arguments stay
  // valid throughout.
  return ResultUploadRun(channel, state, input, hooks).Run();
}

}  // namespace billora
