#include "app/window/recovery_keeper.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include "app/measures/evaluation_command.h"
#include "app/shell/editor_text.h"
#include "app/shell/main_form.h"
#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "app/shell/rich_text_bridge.h"
#include "app/shell/typing_layout.h"
#include "app/typing/stopwatch_controller.h"
#include "app/typing/typing_controller.h"
#include "app/typing/writing_aids.h"
#include "engine/measures/evaluation_rules.h"
#include "engine/records/durable_file.h"
#include "engine/records/etalon_analysis.h"
#include "engine/records/etalon_choice.h"
#include "engine/records/typing_width.h"
#include "engine/records/work_marker.h"
#include "engine/shell/document_rules.h"
#include "engine/shell/rtf_reader.h"
#include "engine/shell/rtf_writer.h"
#include "engine/shell/storage_layout.h"
#include "engine/shell/storage_paths.h"
#include "engine/text/cp1250.h"
#include "engine/text/lines.h"
#include "engine/typing/known_words.h"
#include "engine/typing/stopwatch.h"

namespace billora {
namespace {

constexpr char kOfferStart[] =
    "\r\nA program legut\xF3"
    "bb nem z\xE1rult le rendben, egy megkezdett munka megmaradt.\r\n\r\n";
constexpr char kOfferQuestion[] =
    "\r\n\r\nVisszat\xF6lti a f\xE9lbemaradt sz\xF6veget?\r\n\r\nMentve: ";

// The question names whose work it is (an anonymous work names nobody).
std::string OfferText(const RecoveryInfo& info) {
  std::string who;
  const bool named =
      !info.student_name.empty() && info.student_name != kDefaultStudentName;
  if (named) who += "Tanul\xF3: " + info.student_name;
  if (named && !info.student_class.empty()) {
    who += (who.empty() ? "" : "   ") + std::string("Oszt\xE1ly: ") +
           info.student_class;
  }
  if (!info.etalon_path.empty()) {
    who += (who.empty() ? "" : "\r\n") + std::string("Etalon: ") +
           FileNameOf(info.etalon_path);
  }
  return kOfferStart + who + kOfferQuestion + info.saved_at;
}

// The etalon text as the editor holds a loaded file: an RTF document's
// text, a text file decoded; CR LF line ends. Nothing when unreadable.
std::optional<std::string> EtalonFileText(const std::string& path,
                                          QTextEdit& view) {
  const Expected<std::string> file = ReadWholeFile(NativePath(path));
  if (!file) return std::nullopt;
  if (IsRtfBytes(*file)) {
    if (!LoadRtfBytes(*file, *view.document())) return std::nullopt;
  } else {
    view.setPlainText(
        ToQString(NormalizeLineEnds(DecodeTextFile(*file)))
            .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  }
  return EditorText(&view).Text();
}

}  // namespace

RecoveryKeeper::RecoveryKeeper(TMainForm& form, std::string path)
    : QObject(&form), form_(form), path_(std::move(path)) {
  writer_ = std::thread([this] { WriterLoop(); });
}

RecoveryKeeper::~RecoveryKeeper() {
  {
    std::lock_guard lock(mutex_);
    pending_ = Job{true, {}, {}};
    stopping_ = true;
  }
  wake_.notify_one();
  writer_.join();
}

bool RecoveryKeeper::OfferRecoveredWork() {
  if (path_.empty()) return false;
  const StudentIdentity& student = form_.state().startup.identity;
  std::optional<RecoveredWork> work = ReadRecoveryCopy(NativePath(path_));
  if (work &&
      !WrittenBy(work->info, student.student_name, student.student_class)) {
    // Another student's work waits here for its writer; this student's copy
    // goes beside it, and one left there earlier is this student's to take.
    path_ = OwnRecoveryFilePath(FolderOf(path_) + "/", student.monogram);
    work = ReadRecoveryCopy(NativePath(path_));
    if (work &&
        !WrittenBy(work->info, student.student_name, student.student_class)) {
      work.reset();
    }
  }
  if (!work || work->info.competition) return false;
  const Expected<StyledDocument> document = ReadRtf(work->rtf);
  if (!document || PlainText(*document).empty()) return false;
  if (!form_.prompter().Confirm(OfferText(work->info))) {
    DeleteRecoveryCopy(NativePath(path_));
    return false;
  }
  QTextEdit* editor = form_.Editor();
  RestoreWorkState(work->info);
  LoadStyledDocument(*document, *editor->document());
  editor->moveCursor(QTextCursor::End);
  editor->document()->setModified(true);
  form_.typing().ShowModified(true);
  form_.typing().UpdateStatusCounters();
  copy_exists_ = true;
  written_revision_ = editor->document()->revision();
  return true;
}

// The work goes on as it was: its etalon chosen again, its header, its kind
// and the time it has been written.
void RecoveryKeeper::RestoreWorkState(const RecoveryInfo& info) {
  ProgramState& state = form_.state();
  // Only the side margins belong to the work: they set its typing width.
  state.page_margins.left_cm = info.left_margin_cm;
  state.page_margins.right_cm = info.right_margin_cm;
  ApplyTypingWidth(form_.Editor(), TypingWidthFor(state.page_margins));
  if (!info.etalon_path.empty()) RestoreEtalon(info.etalon_path);
  if (!info.title.empty()) state.title_name = info.title;
  form_.evaluation().environment().header_form = info.header_lines;
  if (info.correction_keys != state.correction_keys_on)
    form_.typing().JavBilClick();
  state.online_text = info.online_text;
  state.task_series_mode = info.task_series;
  state.kept_lines = info.kept_lines;
  state.timed_armed = info.timed;
  if (info.time_limit_minutes > 0) {
    form_.aids().stopwatch().state().time_limit_days =
        LimitDays(info.time_limit_minutes);
  }
  state.elapsed_ms = info.elapsed_ms;
  if (info.elapsed_ms > 0) {
    // The clock goes on from where the work stopped.
    const TypingClock& clock = form_.aids().clock();
    state.work_start_tick = clock.tick_ms() - info.elapsed_ms;
    state.work_start_time = clock.now().addMSecs(-info.elapsed_ms);
    state.work_end_time = clock.now();
    state.timing_running = info.timed;
  }
}

void RecoveryKeeper::RestoreEtalon(const std::string& path) {
  ProgramState& state = form_.state();
  QTextEdit* view = form_.EditorE();
  const std::optional<std::string> text = EtalonFileText(path, *view);
  if (!text) return;
  EtalonSettings settings;
  settings.width = kTypingWidth;
  settings.short_task_repeats = state.startup.setup.short_task_repeats;
  settings.plain_text = IsPlainTextEtalon(path);
  EtalonAnalysis analysis = AnalyseEtalon(*text, settings);
  view->setPlainText(
      ToQString(analysis.editor_text)
          .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  // As the etalon choice leaves them: the etalon's lines whole, its words
  // known to the live spelling check.
  ApplyTypingWidth(view, analysis.width);
  state.etalon_words = EtalonWordList(analysis.display_lines);
  state.etalon = std::move(analysis);
  state.etalon_chosen = true;
  state.last_etalon_path = path;
  form_.EnableAction("EtlMegnzItem", true);
  form_.EnableAction("JavtsMenuItem", true);
}

void RecoveryKeeper::Start() {
  if (path_.empty() || timer_ != nullptr) return;
  timer_ = new QTimer(this);
  timer_->setInterval(kIntervalMs);
  connect(timer_, &QTimer::timeout, this, &RecoveryKeeper::Keep);
  timer_->start();
  form_.Editor()->installEventFilter(this);
}

bool RecoveryKeeper::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // After the Enter has gone in.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      QTimer::singleShot(0, this, &RecoveryKeeper::Keep);
    }
  }
  return QObject::eventFilter(watched, event);
}

void RecoveryKeeper::Keep() {
  const ProgramState& state = form_.state();
  QTextDocument* document = form_.Editor()->document();
  const bool in_progress =
      !state.read_only_view && document->isModified() && !document->isEmpty();
  if (!in_progress) {
    if (copy_exists_) {
      Post(Job{true, {}, {}});
      copy_exists_ = false;
      written_revision_ = -1;
    }
    return;
  }
  if (document->revision() == written_revision_) return;
  written_revision_ = document->revision();
  copy_exists_ = true;
  Job job;
  job.rtf = WriteRtf(ToStyledDocument(*document));
  RecoveryInfo& info = job.info;
  info.competition = state.competition_mode;
  info.saved_at = FromQString(QDateTime::currentDateTime().toString(
      QStringLiteral("yyyy.MM.dd. HH:mm:ss")));
  const StudentIdentity& student = state.startup.identity;
  info.student_name = student.student_name;
  info.student_class = student.student_class;
  info.monogram = student.monogram;
  info.title = state.title_name;
  info.header_lines = form_.evaluation().environment().header_form;
  if (state.etalon_chosen) info.etalon_path = state.last_etalon_path;
  info.timed = state.timed_armed;
  info.correction_keys = state.correction_keys_on;
  info.online_text = state.online_text;
  info.task_series = state.task_series_mode;
  info.kept_lines = state.kept_lines;
  info.elapsed_ms = state.elapsed_ms;
  info.time_limit_minutes =
      LimitMinutes(form_.aids().stopwatch().state().time_limit_days);
  info.left_margin_cm = state.page_margins.left_cm;
  info.right_margin_cm = state.page_margins.right_cm;
  Post(std::move(job));
}

void RecoveryKeeper::Post(Job job) {
  {
    std::lock_guard lock(mutex_);
    pending_ = std::move(job);  // a newer copy makes an unwritten one moot
  }
  wake_.notify_one();
}

void RecoveryKeeper::Flush() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !pending_ && !busy_; });
}

void RecoveryKeeper::WriterLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return pending_ || stopping_; });
    if (pending_) {
      Job job = std::move(*pending_);
      pending_.reset();
      busy_ = true;
      lock.unlock();
      if (job.remove) {
        DeleteRecoveryCopy(NativePath(path_));
      } else {
        WriteRecoveryCopy(NativePath(path_), job.rtf, job.info);
      }
      lock.lock();
      busy_ = false;
    }
    idle_.notify_all();
    if (stopping_ && !pending_) return;
  }
}

}  // namespace billora
