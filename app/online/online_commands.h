#pragma once
// The online station's commands on the main window: the online start after
// start-up, the copy-text download (LClick, Etalon > "Letöltés az
// internetről"), the online spelling check (SpellingItemClick) and the
// online steps at the end of an evaluation.

#include <QObject>
#include <memory>
#include <string>
#include <vector>

#include "app/online/online_session.h"

namespace billora {

struct Evaluation;
class WindowContext;
class WritingAids;
class EvaluationCommand;
class TypingController;
class UploadCommands;

class OnlineCommands : public QObject {
  Q_OBJECT

 public:
  OnlineCommands(WindowContext& form, TypingController& typing,
                 EvaluationCommand& evaluation, WritingAids& aids);
  ~OnlineCommands() override;

  OnlineSession& session() { return *session_; }
  UploadCommands& uploads() { return *uploads_; }

  // The last stage of start-up at an online station: the internet check,
  // the sign-in and the first download; without a working connection the
  // program closes two seconds later.
  void OnlineStart();
  void LClick();
  void SpellingItemClick();
  // After an evaluation of a downloaded text: the practice upload question,
  // the upload, the clean-up of the online files.
  void AfterEvaluation(const Evaluation& evaluation);
  // The next text is offered once the evaluation has finished showing.
  // Only a station whose online start got through downloads.
  void OfferNextDownload();

  // The countdown's step; tests shorten it.
  int countdown_step_ms = 1000;

 private:
  void SignIn();
  // LClick from the connection on: the text downloaded, made the etalon,
  // the countdown and the running stopwatch. False when it stopped before
  // the writing started.
  bool DownloadAndStart(std::vector<std::string> header_lines);
  // The downloaded text as the etalon of the writing.
  bool TakeDownloadedText(const std::vector<std::string>& payload,
                          std::vector<std::string> header_lines);
  void StartWriting();
  // TAzForm: the contestant signs in for the competition text.
  bool SignInContestant();
  void ConnectActions();
  // The competition's idle timer off, or on again in idle-end mode.
  void SetIdleTimer(bool on);

  WindowContext& form_;
  TypingController& typing_;
  EvaluationCommand& evaluation_;
  WritingAids& aids_;
  std::unique_ptr<OnlineSession> session_;
  std::unique_ptr<UploadCommands> uploads_;
  bool downloading_ = false;
};

}  // namespace billora
