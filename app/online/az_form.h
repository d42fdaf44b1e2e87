#pragma once
// TAzForm "Versenyző azonosítása": the contestant's ID and password before
// a competition writing. OK checks them against the contestant list and the
// markers of a competition already written; the dialog closes accepted only
// for a contestant who may write.

#include <QDialog>
#include <functional>
#include <memory>

#include "engine/online/contestant_sign_in.h"
#include "engine/online/download_channel.h"
#include "engine/online/internet_dial.h"
#include "engine/online/upload_channel.h"

class QLineEdit;
class QPushButton;

namespace billora {

class TAzForm : public QDialog {
  Q_OBJECT

 public:
  // `environment`: the addresses and folders of the sign-in (its ID and
  // password are taken from the fields). `channel` and `state` must outlive
  // the dialog; the channel's window shows the statuses, the hourglass and
  // the boxes. `clear_practice_text_title` runs when the dialog is shown:
  // the window title of a competition writing has no practice title. An
  // empty `dial` gives the dialog its own PermanentConnection.
  TAzForm(DownloadChannel& channel, UploadState& state,
          ContestantSignInInput environment,
          std::function<void()> clear_practice_text_title = {},
          QWidget* parent = nullptr,
          std::unique_ptr<InternetDial> dial = nullptr);
  ~TAzForm() override;

  QLineEdit* Edit1() const { return edit1_; }  // "Azonosító"
  QLineEdit* Edit2() const { return edit2_; }  // "Jelszó"
  QPushButton* OKBtn() const { return ok_btn_; }
  QPushButton* CancelBtn() const { return cancel_btn_; }
  InternetDial& ID1() { return *id1_; }

  // "OK": the whole sign-in; closes the dialog unless a field has the wrong
  // length.
  void OKBtnClick();

  bool SignedIn() const { return signed_in_; }
  // True while OK's sign-in runs.
  bool Checking() const { return checking_; }
  // How the last OK ended (kEmptyField before any).
  ContestantSignInOutcome LastOutcome() const { return last_outcome_; }

 public slots:
  // Closing is not possible while the check runs.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  DownloadChannel& channel_;
  UploadState& state_;
  ContestantSignInInput environment_;
  std::function<void()> clear_practice_text_title_;
  std::unique_ptr<InternetDial> id1_;
  bool checking_ = false;
  bool signed_in_ = false;
  ContestantSignInOutcome last_outcome_ = ContestantSignInOutcome::kEmptyField;
  QLineEdit* edit1_ = nullptr;
  QLineEdit* edit2_ = nullptr;
  QPushButton* ok_btn_ = nullptr;
  QPushButton* cancel_btn_ = nullptr;
};

}  // namespace billora
