/*
 * Keeps a recovery copy of the work being typed in a file, and offers it back at the next start.
 * On the GUI thread, Keep builds a Job from the editor document as RTF and a RecoveryInfo of the
 * program state; it runs on a timer and after each Enter. Post hands the Job to a writer thread
 * through one pending slot guarded by mutex_, and WriterLoop writes or deletes the file outside
 * the lock. OfferRecoveredWork reads the copy, checks whose it is, and with the user's consent
 * restores etalon or download, header, timing, text and counters. Start must be called for copies
 * to be kept. The destructor replaces any pending write with a removal and joins the writer.
 */
#include "app/window/recovery_keeper.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>

#include "app/measures/evaluation_command.h"
#include "app/online/online_commands.h"
#include "app/shell/document_commands.h"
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
#include "engine/measures/keystrokes.h"
#include "engine/online/downloaded_text.h"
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
#include "engine/typing/typing_rules.h"

namespace billora {
namespace {

// Adjacent literals are split after an escape followed by a letter that is also a hex digit ("bb",
// "d"). A single hex escape would otherwise swallow that letter.
constexpr char kOfferStart[] =
    "\r\nA program legut\xF3"
    "bb nem z\xE1rult le rendben, egy megkezdett munka megmaradt.\r\n\r\n";
constexpr char kOfferQuestion[] =
    "\r\n\r\nVisszat\xF6lti a f\xE9lbemaradt sz\xF6veget?\r\n\r\nMentve: ";

constexpr char kCompetitionLostText[] =
    "\r\nA program legut\xF3"
    "bb nem z\xE1rult le rendben: a f\xE9lbemaradt versenymunka nem "
    "t\xF6lthet\xF5 vissza.\r\n";
constexpr char kEtalonLostText[] =
    "\r\nA munka etalonja nem olvashat\xF3, a munka etalon n\xE9lk\xFCl "
    "t\xF6lt\xF5"
    "d\xF6tt vissza:\r\n\r\n";

// The question names whose work it is (an anonymous work names nobody).
std::string OfferText(const RecoveryInfo& info) {
  // A student counts as named when the name is neither empty nor kDefaultStudentName, and the
  // class is shown only with a name. Name and class share a line three spaces apart, with the
  // etalon's file name on the next line. With neither, the text goes straight from the opening to
  // the question and the save time.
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
  // An unreadable file gives nothing, and the caller warns about it.
  const Expected<std::string> file = ReadWholeFile(NativePath(path));
  if (!file) return std::nullopt;
  // RTF bytes load into the view's document. Other bytes are decoded, their line ends normalised,
  // then CR LF turned into LF for the editor. Either way, the text is read back from the view,
  // which is left filled.
  if (IsRtfBytes(*file)) {
    if (!LoadRtfBytes(*file, *view.document())) return std::nullopt;
  } else {
    view.setPlainText(
        ToQString(NormalizeLineEnds(DecodeTextFile(*file)))
            .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  }
  return EditorText(&view).Text();
}

// A downloaded text kept as its lines (CP1250, CR LF); nothing when it
// cannot be read.
std::optional<std::vector<std::string>> DownloadedTextLines(
    const std::string& path) {
  // The lines are split from the raw bytes, with no decoding.
  const Expected<std::string> file = ReadWholeFile(NativePath(path));
  if (!file) return std::nullopt;
  return AllLines(*file);
}

}  // namespace

RecoveryKeeper::RecoveryKeeper(TMainForm& form, std::string path)
    : QObject(&form), form_(form), path_(std::move(path)) {
  // The writer thread runs from construction to destruction, even if Start is never called; it
  // sleeps on wake_ until a job or a stop arrives.
  writer_ = std::thread([this] { WriterLoop(); });
}

RecoveryKeeper::~RecoveryKeeper() {
  {
    // The removal and stopping_ are set under one lock, so the writer sees both together. join
    // returns only after the removal is done.
    std::lock_guard lock(mutex_);
    pending_ = Job{true, {}, {}};
    stopping_ = true;
  }
  wake_.notify_one();
  writer_.join();
}

bool RecoveryKeeper::OfferRecoveredWork() {
  // An empty path means no copies are kept, so there is nothing to offer.
  if (path_.empty()) return false;
  const StudentIdentity& student = form_.state().startup.identity;
  std::optional<RecoveredWork> work = ReadRecoveryCopy(NativePath(path_));
  // When the copy belongs to someone else, path_ is switched to this student's own file by
  // monogram. It stays switched, so later copies go there too.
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
  if (!work) return false;
  // An unreadable RTF, or one with no text, offers nothing and leaves the file where it is.
  const Expected<StyledDocument> document = ReadRtf(work->rtf);
  if (!document || PlainText(*document).empty()) return false;
  if (work->info.competition) {
    // A contestant does not write the competition text twice; the copy
    // would only say so again at every start.
    form_.prompter().Warn(kCompetitionLostText);
    DeleteRecoveryCopy(NativePath(path_));
    return false;
  }
  // A refused offer deletes the copy, so it is not offered again.
  if (!form_.prompter().Confirm(OfferText(work->info))) {
    DeleteRecoveryCopy(NativePath(path_));
    return false;
  }
  QTextEdit* editor = form_.Editor();
  // The state goes first, because the margins set the typing width and the etalon for the text.
  // RestoreCounters counts from the loaded text, so it must follow LoadStyledDocument.
  RestoreWorkState(work->info);
  LoadStyledDocument(*document, *editor->document());
  editor->moveCursor(QTextCursor::End);
  RestoreCounters(work->info);
  // Marked modified so Keep treats it as work in progress. written_revision_ is set to the loaded
  // revision, so an unchanged document is not written again, while copy_exists_ lets a later clear
  // remove the file.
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
  // A downloaded text takes precedence; with no etalon path either, no etalon is restored.
  if (info.online_text) {
    RestoreDownload(info);
  } else if (!info.etalon_path.empty()) {
    RestoreEtalon(info.etalon_path);
  }
  if (!info.title.empty()) state.title_name = info.title;
  form_.evaluation().environment().header_form = info.header_lines;
  // JavBilClick is called only when the copy's correction-key setting differs from the current
  // one.
  if (info.correction_keys != state.correction_keys_on)
    form_.typing().JavBilClick();
  state.online_text = info.online_text;
  state.task_series_mode = info.task_series;
  state.kept_lines = info.kept_lines;
  state.timed_armed = info.timed;
  // A limit of 0 or less leaves the stopwatch's current limit in place.
  if (info.time_limit_minutes > 0) {
    form_.aids().stopwatch().state().time_limit_days =
        LimitDays(info.time_limit_minutes);
  }
  state.elapsed_ms = info.elapsed_ms;
  if (info.elapsed_ms > 0) {
    // The work is evaluated with the time it had been written; its clock
    // stands through the restart and goes on at the next keystroke.
    const TypingClock& clock = form_.aids().clock();
    // Start is moved back by the elapsed time: with 90000 ms elapsed and a tick of 500000,
    // work_start_tick becomes 410000, the start time 90 s before now and the end time now.
    state.work_start_tick = clock.tick_ms() - info.elapsed_ms;
    state.work_start_time = clock.now().addMSecs(-info.elapsed_ms);
    state.work_end_time = clock.now();
    state.timing_running = false;
    state.clock_resumes = true;
  }
}

// The work's first keystroke is behind it: the counters go on from what
// the text holds, so its next letter is not taken for a first one.
void RecoveryKeeper::RestoreCounters(const RecoveryInfo& info) {
  ProgramState& state = form_.state();
  const std::string text = EditorText(form_.Editor()).Text();
  // A negative count in the copy is replaced by the text's keystrokes plus one for each CR. A text
  // with two line ends adds 2.
  state.current_keystrokes =
      info.keystrokes >= 0
          ? info.keystrokes
          : CountKeystrokes(text) +
                static_cast<int>(std::count(text.begin(), text.end(), '\r'));
  state.correction_count = info.corrections;
  // Every character IsTypedCharacter accepts is pushed in text order, so the text's last
  // characters are pushed last.
  for (const char c : text) {
    if (IsTypedCharacter(static_cast<unsigned char>(c)))
      PushRecentChar(state.recent_chars, static_cast<unsigned char>(c));
  }
  state.text_snapshot = text;
  state.snapshot_valid = true;
}

// A downloaded text's writing goes on as the download left it: the text it
// is evaluated against, and what its upload names.
void RecoveryKeeper::RestoreDownload(const RecoveryInfo& info) {
  ProgramState& state = form_.state();
  const RecoveredOnlineText& kept = info.online;
  // An empty text_path falls back to the etalon path.
  const std::string& path =
      kept.text_path.empty() ? info.etalon_path : kept.text_path;
  const std::optional<std::vector<std::string>> lines =
      DownloadedTextLines(path);
  DownloadedText text;
  const int width = TypingWidthFor(state.page_margins);
  if (lines) text = AnalyseDownloadedText(*lines, width);
  // Unreadable lines leave text default-built with an empty stream. The user is warned and the
  // work goes on without an etalon, but the online state below is still restored.
  if (text.etalon.stream.empty()) {
    form_.prompter().Warn(kEtalonLostText + path + "\r\n");
  } else {
    QTextEdit* view = form_.EditorE();
    view->setPlainText(ToQString(text.etalon.editor_text));
    ApplyTypingWidth(view, width);
    state.etalon_words = std::move(text.etalon_words);
    state.etalon = std::move(text.etalon);
    state.etalon_chosen = true;
    state.last_etalon_path = path;
    form_.EnableAction("EtlMegnzItem", true);
    form_.EnableAction("JavtsMenuItem", true);
  }
  // Both competition flags are cleared; a competition copy never reaches this point, because the
  // offer deletes it.
  state.competition_mode = false;
  if (!kept.writer_name.empty()) state.student_name = kept.writer_name;
  OnlineSession& online = form_.online().session();
  CopyTextState& copy_text = online.copy_text();
  copy_text.text_letter = kept.text_letter;
  copy_text.text_number = kept.text_number;
  // The copy keeps the language as an int; Keep writes it with the reverse cast.
  copy_text.language = static_cast<TextLanguage>(kept.language);
  copy_text.category_code = kept.category_code;
  copy_text.sender_address = kept.sender_address;
  copy_text.work_code = kept.work_code;
  copy_text.download_time_text = kept.download_time_text;
  copy_text.time_digits = kept.time_digits;
  copy_text.download_milliseconds = kept.download_milliseconds;
  copy_text.practice_title = kept.practice_title;
  online.upload_state().upload_id = kept.upload_id;
  online.upload_state().competition_mode = false;
  EvaluationEnvironment& evaluation = form_.evaluation().environment();
  evaluation.downloaded_at = kept.download_time_text;
  evaluation.language = copy_text.language;
  form_.documents().environment().practice_text_title = kept.practice_title;
  // With an unreadable text, last_etalon_path still holds its earlier value.
  form_.documents().ShowDocumentTitle(state.last_etalon_path);
}

void RecoveryKeeper::RestoreEtalon(const std::string& path) {
  ProgramState& state = form_.state();
  QTextEdit* view = form_.EditorE();
  const std::optional<std::string> text = EtalonFileText(path, *view);
  if (!text) {
    form_.prompter().Warn(kEtalonLostText + path + "\r\n");
    return;
  }
  EtalonSettings settings;
  // Analysis runs at kTypingWidth, but the view takes the width the analysis returns.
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
  // A second call, or one with no path, does nothing, so only one timer and one filter are ever
  // installed.
  if (path_.empty() || timer_ != nullptr) return;
  timer_ = new QTimer(this);
  timer_->setInterval(kIntervalMs);
  connect(timer_, &QTimer::timeout, this, &RecoveryKeeper::Keep);
  timer_->start();
  form_.Editor()->installEventFilter(this);
}

bool RecoveryKeeper::eventFilter(QObject* watched, QEvent* event) {
  // The filter sees the key before the editor does. The zero-delay shot runs Keep only once the
  // line break is in the document. The base call returns false, so no key is ever swallowed.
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
  // Once the document is read-only, unmodified or empty, an existing copy gets one removal job and
  // the flags are reset, so later ticks post nothing.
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
  // An unchanged revision writes nothing, so idle ticks, or an Enter right after a tick, cost no
  // disk work.
  if (document->revision() == written_revision_) return;
  written_revision_ = document->revision();
  copy_exists_ = true;
  Job job;
  // The job carries only plain data built here, so the writer thread never touches the document.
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
  // The etalon path is kept only when an etalon is chosen.
  if (state.etalon_chosen) info.etalon_path = state.last_etalon_path;
  info.timed = state.timed_armed;
  info.correction_keys = state.correction_keys_on;
  info.online_text = state.online_text;
  info.task_series = state.task_series_mode;
  info.kept_lines = state.kept_lines;
  info.elapsed_ms = state.elapsed_ms;
  // Stored as minutes; RestoreWorkState turns them back with LimitDays.
  info.time_limit_minutes =
      LimitMinutes(form_.aids().stopwatch().state().time_limit_days);
  info.left_margin_cm = state.page_margins.left_cm;
  info.right_margin_cm = state.page_margins.right_cm;
  info.keystrokes = state.current_keystrokes;
  info.corrections = state.correction_count;
  // Online fields are filled only for a downloaded text; RestoreDownload reads them back field by
  // field.
  if (state.online_text) {
    OnlineSession& online = form_.online().session();
    const CopyTextState& copy_text = online.copy_text();
    RecoveredOnlineText& kept = info.online;
    kept.text_path = state.last_etalon_path;
    kept.text_letter = copy_text.text_letter;
    kept.text_number = copy_text.text_number;
    kept.language = static_cast<int>(copy_text.language);
    kept.category_code = copy_text.category_code;
    kept.sender_address = copy_text.sender_address;
    kept.writer_name = state.student_name;
    kept.work_code = copy_text.work_code;
    kept.upload_id = online.upload_state().upload_id;
    kept.download_time_text = copy_text.download_time_text;
    kept.time_digits = copy_text.time_digits;
    kept.download_milliseconds = copy_text.download_milliseconds;
    kept.practice_title = copy_text.practice_title;
  }
  Post(std::move(job));
}

void RecoveryKeeper::Post(Job job) {
  {
    std::lock_guard lock(mutex_);
    pending_ = std::move(job);  // a newer copy makes an unwritten one moot
  }
  wake_.notify_one();
}

// Returns at once when nothing is pending or being written; otherwise it waits on idle_, which the
// writer signals after each pass.
void RecoveryKeeper::Flush() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !pending_ && !busy_; });
}

void RecoveryKeeper::WriterLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // The wait releases mutex_ and rechecks its condition, so a spurious wake changes nothing.
    wake_.wait(lock, [this] { return pending_ || stopping_; });
    if (pending_) {
      Job job = std::move(*pending_);
      pending_.reset();
      busy_ = true;
      // The file work runs unlocked, so Post never waits on the disk. busy_ keeps Flush waiting
      // meanwhile, and a newer job can fill the slot.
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
    // The writer returns only when stopping with nothing left, so the destructor's removal is
    // always carried out.
    if (stopping_ && !pending_) return;
  }
}

}  // namespace billora
