#pragma once
// TFejlecForm "Internetes másolószöveg letöltése - Felhasználói adatok
// megadása": the user's data before a copy-text download (name, category,
// class, school, teacher, language) and the display options of the writing.
// OK may first run the test upload of the practice results.

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "engine/online/copy_text_catalogue.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace billora {

class Prompter;

// What the form starts from: the downloaded lists and the values kept
// through the program run.
struct FejlecFormInput {
  CategoryTable categories;
  std::vector<std::string> school_list;  // SchoolList
  std::string sign_in_name;              // SignInName
  bool member_signed_in = false;         // MemberSignedIn
  std::string member_school;             // MemberSchool
  std::string member_teacher;            // MemberTeacher
  std::string member_category;           // MemberCategory: a category code
  int category_index = 0;                // CategoryIndex
  int class_index = 0;                   // ClassIndex
  std::string school_name;               // SchoolName: the last form's school
  bool test_upload_available = false;    // online setting 5 is "+"
  bool test_upload_done = false;         // TestUploadDone
  bool auto_mozgat = false;              // the main window's AutoMozgat
  bool competition_enabled = false;      // CompetitionEnabled
};

// What the form leaves for the download.
struct FejlecFormOutput {
  std::string name;             // the name field (trimmed by OK)
  std::string contestant_name;  // ContestantName
  std::string summary;          // name, school, teacher for the test upload
  int category_index = 0;       // CategoryIndex; -1 without categories
  std::string category_code;    // CategoryCode; empty without a category
  std::string category_label;   // as listed, final "." included
  int writing_minutes = kDefaultWritingMinutes;  // WritingTimeLimit
  int class_index = 0;                           // ClassIndex
  std::string class_text;                        // "-", "14." ... "1."
  std::string school;                            // SchoolName
  std::string teacher;                           // TeacherName
  TextLanguage language = TextLanguage::kHungarian;
  bool competition_mode = false;      // CompetitionMode
  bool competition_possible = false;  // CheckBoxVerseny still enabled
  bool test_upload_done = false;      // TestUploadDone
  bool line_guide = true;             // CheckBoxSorvezeto
  bool show_marks = true;             // CheckBoxMutat
  bool moving_window = false;         // CheckBoxMozgat
  bool copy_with_enter = false;       // CheckBoxEnter
};

class TFejlecForm : public QDialog {
  Q_OBJECT

 public:
  // SendFile3 of the test upload: true when the server took it.
  using TestUpload =
      std::function<bool(const std::string& name, const std::string& summary)>;

  // The contestant sign-in (TAzForm): true when signed in.
  using ContestantSignIn = std::function<bool()>;
  using PauseFunction = std::function<void(int ms)>;

  TFejlecForm(const FejlecFormInput& input, Prompter& prompter,
              TestUpload test_upload, QWidget* parent = nullptr);

  // What OK needs for a competition text; without a sign-in nobody is
  // signed in.
  void SetContestantSignIn(ContestantSignIn sign_in) {
    contestant_sign_in_ = std::move(sign_in);
  }
  void SetPause(PauseFunction pause) { pause_ = std::move(pause); }
  // The contestant sign-in was given up: the program ends.
  bool ProgramEnds() const { return program_ends_; }

  QLineEdit* Edit1() const { return edit1_; }
  QComboBox* Edit2() const { return edit2_; }
  QComboBox* Edit9() const { return edit9_; }
  QLineEdit* Edit5() const { return edit5_; }
  QComboBox* Edit5CB() const { return edit5cb_; }
  QLineEdit* Edit7() const { return edit7_; }
  QLabel* Edit7Label() const { return edit7_label_; }
  QRadioButton* RadioButton1() const { return radio_button1_; }
  QRadioButton* RadioButton2() const { return radio_button2_; }
  QRadioButton* RadioButton3() const { return radio_button3_; }
  QCheckBox* CheckBoxVerseny() const { return check_box_verseny_; }
  QCheckBox* CheckBoxTestUpload() const { return check_box_test_upload_; }
  QCheckBox* CheckBoxSorvezeto() const { return check_box_sorvezeto_; }
  QCheckBox* CheckBoxMutat() const { return check_box_mutat_; }
  QCheckBox* CheckBoxMozgat() const { return check_box_mozgat_; }
  QCheckBox* CheckBoxEnter() const { return check_box_enter_; }
  QLabel* Label10() const { return label10_; }
  QPushButton* BitBtn1() const { return bit_btn1_; }
  QPushButton* BitBtn2() const { return bit_btn2_; }

  // "OK": the optional test upload, then the form closes accepted.
  void BitBtn1Click();
  // "Mégse": the name is kept as it stands; the form closes rejected.
  void BitBtn2Click();

  // The form's values; complete after either button.
  FejlecFormOutput Output() const;

 public slots:
  // Closing without OK keeps the name as it stands, like "Mégse".
  void reject() override;

 private:
  void BuildControls();
  void LayOut();
  void UpdateMinutes();
  void KeepCompetitionInTenMinutes();
  bool ConfirmCompetition();
  void SignInContestant();
  void SettingChanged();
  TextLanguage Language() const;

  FejlecFormInput input_;
  Prompter& prompter_;
  TestUpload test_upload_;
  ContestantSignIn contestant_sign_in_;
  PauseFunction pause_;
  bool program_ends_ = false;
  int writing_minutes_ = kDefaultWritingMinutes;
  bool competition_mode_ = false;
  bool test_upload_done_ = false;
  std::string contestant_name_;
  std::string summary_;
  QLineEdit* edit1_ = nullptr;
  QComboBox* edit2_ = nullptr;
  QComboBox* edit9_ = nullptr;
  QLineEdit* edit5_ = nullptr;
  QComboBox* edit5cb_ = nullptr;
  QLineEdit* edit7_ = nullptr;
  QLabel* edit7_label_ = nullptr;
  QRadioButton* radio_button1_ = nullptr;
  QRadioButton* radio_button2_ = nullptr;
  QRadioButton* radio_button3_ = nullptr;
  QCheckBox* check_box_verseny_ = nullptr;
  QCheckBox* check_box_test_upload_ = nullptr;
  QCheckBox* check_box_sorvezeto_ = nullptr;
  QCheckBox* check_box_mutat_ = nullptr;
  QCheckBox* check_box_mozgat_ = nullptr;
  QCheckBox* check_box_enter_ = nullptr;
  QLabel* label10_ = nullptr;
  QPushButton* bit_btn1_ = nullptr;
  QPushButton* bit_btn2_ = nullptr;
};

}  // namespace billora
