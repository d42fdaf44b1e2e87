#pragma once
// Keeps the recovery copy of the work in the editor: every few seconds and
// after each Enter, when the text changed, the document is written to the
// temporary folder by a background thread, so the key path never waits for
// the disk. A saved, evaluated or emptied work takes the copy away; after a
// crash the next start offers it back.

#include <QObject>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/records/recovery_copy.h"

class QTimer;

namespace billora {

class TMainForm;

class RecoveryKeeper : public QObject {
  Q_OBJECT

 public:
  static constexpr int kIntervalMs = 3000;

  RecoveryKeeper(TMainForm& form, std::string path);
  // A normal end of the program: the work was saved or given up on purpose.
  ~RecoveryKeeper() override;

  // At start: a copy left by a crash is offered back, outside competition
  // work, to the student who wrote it, with its etalon, header, kind and
  // writing time. Another student's copy is left where it is for its writer.
  // True when it was put into the editor.
  bool OfferRecoveredWork();

  // Starts watching the editor.
  void Start();

  // One step of the timer: write the copy when the work changed, remove it
  // when there is no work in progress any more. Returns at once; the
  // writing is done in the background.
  void Keep();

  // Waits until the background writer has nothing left to do (tests).
  void Flush();

  const std::string& path() const { return path_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Job {
    bool remove = false;
    std::string rtf;
    RecoveryInfo info;
  };
  void RestoreWorkState(const RecoveryInfo& info);
  void RestoreEtalon(const std::string& path);
  void RestoreDownload(const RecoveryInfo& info);
  void RestoreCounters(const RecoveryInfo& info);
  void Post(Job job);
  void WriterLoop();

  TMainForm& form_;
  std::string path_;
  QTimer* timer_ = nullptr;
  int written_revision_ = -1;
  bool copy_exists_ = false;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::optional<Job> pending_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread writer_;
};

}  // namespace billora
