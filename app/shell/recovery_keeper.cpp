/*
 * Keeps a crash-recovery copy of the work being typed. A timer and every Enter key call Keep on
 * the GUI thread, which snapshots the editor as RTF into a single pending job; a writer thread
 * then writes or deletes the copy at `path_`. At start-up, OfferRecoveredWork loads an earlier
 * copy into the editor if the user agrees. The mutex guards pending_, busy_ and stopping_, and
 * Flush blocks until the writer is idle.
 */
#include "shell/recovery_keeper.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include "shell/main_form.h"
#include "shell/prompter.h"
#include "shell/qt_text.h"
#include "shell/rich_text_bridge.h"
#include "shell/rtf_reader.h"
#include "shell/rtf_writer.h"
#include "shell/storage_paths.h"
#include "typing/typing_controller.h"

namespace billora {
namespace {

constexpr char kOfferText[] =
    "\r\nA program legut\xF3"
    "bb nem z\xE1rult le rendben, egy megkezdett munka megmaradt.\r\n"
    "Visszat\xF6lti a f\xE9lbemaradt sz\xF6veget?\r\n\r\nMentve: ";

}  // namespace

RecoveryKeeper::RecoveryKeeper(TMainForm& form, std::string path)
    : QObject(&form), form_(form), path_(std::move(path)) {
  writer_ = std::thread([this] { WriterLoop(); });
}

// The last job is a delete, replacing any unwritten copy, so a normal shutdown leaves no recovery
// copy. The join waits for the writer to finish that delete.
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
  // Each of these returns false silently: no path, no readable copy, a competition copy,
  // unreadable RTF, or an empty text.
  if (path_.empty()) return false;
  std::optional<RecoveredWork> work = ReadRecoveryCopy(NativePath(path_));
  if (!work || work->info.competition) return false;
  RtfReadResult document = ReadRtf(work->rtf);
  if (!document.ok || PlainText(document.document).empty()) return false;
  // Declining deletes the copy at once, on this thread, so it is not offered again.
  if (!form_.prompter().Confirm(kOfferText + work->info.saved_at)) {
    DeleteRecoveryCopy(NativePath(path_));
    return false;
  }
  QTextEdit* editor = form_.Editor();
  LoadStyledDocument(document.document, *editor->document());
  editor->moveCursor(QTextCursor::End);
  editor->document()->setModified(true);
  form_.typing().ShowModified(true);
  form_.typing().UpdateStatusCounters();
  copy_exists_ = true;
  // Recording the loaded revision stops Keep from rewriting the same text on its next tick.
  written_revision_ = editor->document()->revision();
  return true;
}

void RecoveryKeeper::Start() {
  // A second call does nothing, so only one timer and one filter are ever installed.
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
      // Deferred with a zero-delay shot because the filter sees the key before the editor inserts
      // the line break.
      QTimer::singleShot(0, this, &RecoveryKeeper::Keep);
    }
  }
  return QObject::eventFilter(watched, event);
}

void RecoveryKeeper::Keep() {
  const ProgramState& state = form_.state();
  QTextDocument* document = form_.Editor()->document();
  const bool in_progress = !state.read_only_view && document->isModified() &&
                           !document->isEmpty();
  // Once no work is in progress, the copy is deleted a single time, and later ticks do nothing.
  if (!in_progress) {
    if (copy_exists_) {
      Post(Job{true, {}, {}});
      copy_exists_ = false;
      written_revision_ = -1;
    }
    return;
  }
  // An unchanged revision skips both the RTF conversion and the write.
  if (document->revision() == written_revision_) return;
  written_revision_ = document->revision();
  copy_exists_ = true;
  Job job;
  job.rtf = WriteRtf(ToStyledDocument(*document));
  job.info.competition = state.competition_mode;
  job.info.saved_at = FromQString(QDateTime::currentDateTime().toString(
      QStringLiteral("yyyy.MM.dd. HH:mm:ss")));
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
      // The file work runs unlocked, so Keep can post a newer job meanwhile; busy_ keeps Flush
      // waiting until the write ends.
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
    // On stopping, the loop exits only after the pending job, the final delete, has been done.
    if (stopping_ && !pending_) return;
  }
}

}  // namespace billora
