#pragma once
// TPersForm: the sign-in of the association's members with their member ID.
// The ID is looked up in the member list brought by the start-up check; a
// member found signs in with the registered data, everybody else enters
// anonymously.

#include <QDialog>
#include <functional>

#include "engine/online/member_sealing.h"
#include "engine/online/online_settings.h"
#include "engine/online/sign_in_name.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace billora {

class TPersForm : public QDialog {
  Q_OBJECT

 public:
  // The dialog's result after "&Névtelen belépés" (QDialog::Accepted after
  // "&Belépés névvel", QDialog::Rejected when closed otherwise).
  static constexpr int kAnonymousResult = 2;
  // The wait after a successful check.
  static constexpr int kCheckPauseMs = 500;

  enum class SignInResult { kCancelled, kMember, kAnonymous };

  // Pause(ms): waits while the window keeps handling its events.
  using PauseFunction = std::function<void(int ms)>;

  // `directory` must outlive the dialog. An empty `pause` waits with events.
  TPersForm(const DirectoryLists& directory, PauseFunction pause = {},
            QWidget* parent = nullptr);

  QGroupBox* RadioGroup1() const { return radio_group1_; }
  QRadioButton* VanRBtn() const { return van_rbtn_; }
  QRadioButton* NincsRBtn() const { return nincs_rbtn_; }
  QLineEdit* AzonositoE() const { return azonosito_e_; }
  QPushButton* CheckBtn() const { return check_btn_; }
  QLineEdit* NevemE() const { return nevem_e_; }
  QLineEdit* IskolamE() const { return iskolam_e_; }
  QLineEdit* TanaromE() const { return tanarom_e_; }
  QLineEdit* KorcsopE() const { return korcsop_e_; }
  QCheckBox* NagyKoruCBox() const { return nagy_koru_cbox_; }
  QPushButton* NevtelenBtn() const { return nevtelen_btn_; }
  QPushButton* OkBtn() const { return ok_btn_; }
  // The status line: "Regisztrált felhasználók száma: " and the count.
  QLabel* StatusBar1() const { return status_bar1_; }

  // "&Ellenőriz": looks the typed ID up and shows the member's data.
  void CheckBtnClick();

  // How the dialog was left.
  SignInResult Result() const;
  // True while "&Ellenőriz" looks the ID up.
  bool Checking() const { return checking_; }
  // The last check found a member (MemberSignedIn).
  bool MemberSignedIn() const { return member_signed_in_; }
  // The registered data of that member; empty otherwise.
  const MemberFields& Member() const { return member_; }
  // What the sign-in leaves for the downloads: the member's data and
  // SignInName (the registered name, or a younger member's initials); not
  // signed in with empty data otherwise.
  MemberSignIn SignIn() const;

 public slots:
  // Closing is not possible while the lookup runs.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ClearData();
  void SetIdEntry(bool enabled);
  void ChooseMember();
  void ChooseAnonymous();

  const DirectoryLists& directory_;
  bool checking_ = false;
  PauseFunction pause_;
  bool member_signed_in_ = false;
  MemberFields member_;
  QGroupBox* radio_group1_ = nullptr;
  QRadioButton* van_rbtn_ = nullptr;
  QRadioButton* nincs_rbtn_ = nullptr;
  QLineEdit* azonosito_e_ = nullptr;
  QPushButton* check_btn_ = nullptr;
  QLineEdit* nevem_e_ = nullptr;
  QLineEdit* iskolam_e_ = nullptr;
  QLineEdit* tanarom_e_ = nullptr;
  QLineEdit* korcsop_e_ = nullptr;
  QCheckBox* nagy_koru_cbox_ = nullptr;
  QPushButton* nevtelen_btn_ = nullptr;
  QPushButton* ok_btn_ = nullptr;
  QLabel* status_bar1_ = nullptr;
};

}  // namespace billora
