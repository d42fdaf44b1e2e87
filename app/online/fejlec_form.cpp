/*
 * Builds the user-data dialog of a copy-text download, fills it from a FejlecFormInput and leaves
 * its results in a FejlecFormOutput. The constructor builds the widgets, lays them out and sets
 * the starting values before it connects any signal, so the initial selections do not run
 * SettingChanged. A change of category or language recomputes the writing minutes shown in
 * Label10, which OK reads again when it checks a competition. OK runs the competition check and
 * question, the optional test upload and the contestant sign-in, the last two through callbacks.
 * SetContestantSignIn and SetPause take effect only if called before OK, and Output is read once
 * the dialog has closed.
 */
#include "app/online/fejlec_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "app/online/dialog_placement.h"
#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"

namespace billora {
namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// Class choices: "-" at index 0, then "14." down to "1.", fifteen items in all.
constexpr int kClassCount = 14;
// Put before the contestant name as the name of a practice test upload; a competition upload uses
// kCompetitionTestUploadPrefix instead.
constexpr char kTestUploadPrefix[] = "Teszt-2.8.2 ";
// Warned when the practice test upload is not sent.
constexpr char kTestUploadFailed[] =
    "\r\nFELT\xD6LT\xC9S-teszt sikertelen\r\nGyakorl\xE1s nem t\xF6lthet\xF5 "
    "fel\r\n";
constexpr char kCompetitionTestUploadPrefix[] = "Teszt-V-2.8.2 ";
// Shown as an error when the competition test upload is not sent.
constexpr char kCompetitionTestUploadFailed[] =
    "\r\nFELT\xD6LT\xC9S-teszt sikertelen\r\nVersenyfeladat nem "
    "v\xE1laszthat\xF3\r\n";
// Warned when a competition is asked for while Label10 does not show ten minutes.
constexpr char kCompetitionCategoryWarning[] =
    "Versenyfeladat Teszt kateg\xF3ri\xE1"
    "ban nem \xEDrhat\xF3.\r\nA program a regisztr\xE1lt kateg\xF3ri\xE1t "
    "\xE1ll\xEDtja be.";
// Shown when the contestant sign-in is missing or fails.
constexpr char kProgramEndsText[] = "\r\nA program le\xE1ll\r\n";
// A competition is always written in this many minutes.
constexpr int kCompetitionMinutes = 10;
// How long OK waits after the category warning, through the pause callback when one is set.
constexpr int kCategoryWarningPauseMs = 2000;

// Trims only the space character, not tabs; an empty or all-space string gives an empty one.
// Example: "  ab c " gives "ab c".
std::string TrimSpaces(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

QCheckBox* CheckBox(const char* name, const char* caption, QWidget* parent) {
  auto* box = new QCheckBox(Utf8(caption), parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

// No word wrap: each note stays on one line and, with the fixed-size layout, widens the dialog to
// fit.
QLabel* Note(const char* text, QWidget* parent) {
  auto* label = new QLabel(Utf8(text), parent);
  label->setWordWrap(false);
  return label;
}

}  // namespace

// input_ is a copy, so later changes to the caller's input do not reach the form.
// test_upload_done_ starts from the value kept through the run.
TFejlecForm::TFejlecForm(const FejlecFormInput& input, Prompter& prompter,
                         TestUpload test_upload, QWidget* parent)
    : QDialog(parent),
      input_(input),
      prompter_(prompter),
      test_upload_(std::move(test_upload)),
      test_upload_done_(input.test_upload_done) {
  setObjectName(QStringLiteral("TFejlecForm"));
  setWindowTitle(
      Utf8("Internetes másolószöveg letöltése - Felhasználói adatok megadása"));
  BuildControls();
  LayOut();

  edit1_->setText(ToQString(input_.sign_in_name));
  for (const CategoryEntry& entry : input_.categories)
    edit2_->addItem(ToQString(entry.label));
  // Category pick: the first entry, or -1 for an empty table. A signed-in member's own category
  // overrides that, and a stored index above 0 that fits the list overrides both. Example: codes
  // A, B, C with member B and stored index 0 give 1; stored index 2 gives 2.
  int category = input_.categories.empty() ? -1 : 0;
  if (input_.member_signed_in) {
    const auto member =
        std::find_if(input_.categories.begin(), input_.categories.end(),
                     [&](const CategoryEntry& entry) {
                       return entry.code == input_.member_category;
                     });
    if (member != input_.categories.end()) {
      category = static_cast<int>(member - input_.categories.begin());
    }
  }
  if (input_.category_index > 0 && input_.category_index < edit2_->count()) {
    category = input_.category_index;
  }
  edit2_->setCurrentIndex(category);
  // Index 0, "-", is already current, so only a later class needs setting.
  if (input_.class_index > 0 && input_.class_index < edit9_->count()) {
    edit9_->setCurrentIndex(input_.class_index);
  }

  if (input_.member_signed_in) {
    edit5_->setText(ToQString(input_.member_school));
    edit7_->setText(ToQString(input_.member_teacher));
  } else {
    // Without a member, the school is an editable list showing the last school typed, or the first
    // listed school when none was typed.
    for (const std::string& school : input_.school_list)
      edit5cb_->addItem(ToQString(school));
    const QString school =
        input_.school_name.empty() && !input_.school_list.empty()
            ? ToQString(input_.school_list.front())
            : ToQString(input_.school_name);
    // An unlisted school gives -1, which clears the selection; setEditText then puts the text back
    // in the edit field.
    const int listed = edit5cb_->findText(school, Qt::MatchExactly);
    edit5cb_->setCurrentIndex(listed);
    edit5cb_->setEditText(school);
    edit5_->setText(school);
  }
  // Only the fields that apply are shown; both school fields stay filled.
  edit5_->setVisible(input_.member_signed_in);
  edit5cb_->setVisible(!input_.member_signed_in);
  edit7_->setVisible(input_.member_signed_in);
  edit7_label_->setVisible(input_.member_signed_in);

  check_box_mozgat_->setChecked(input_.auto_mozgat);
  const bool can_test = input_.test_upload_available;
  check_box_test_upload_->setEnabled(can_test);
  // Ticked at the start only while no test upload has been done in this run.
  check_box_test_upload_->setChecked(can_test && !input_.test_upload_done);
  // Fills Label10 for the starting category before any signal is connected.
  UpdateMinutes();

  connect(edit2_, &QComboBox::currentIndexChanged, this,
          &TFejlecForm::SettingChanged);
  for (QRadioButton* button :
       {radio_button1_, radio_button2_, radio_button3_}) {
    // toggled also fires for the button being turned off; only the one turned on counts, so each
    // change runs SettingChanged once.
    connect(button, &QRadioButton::toggled, this, [this](bool on) {
      if (on) SettingChanged();
    });
  }
  // Keeps the read-only school field in step with the list as the student types or picks.
  connect(edit5cb_, &QComboBox::currentTextChanged, edit5_,
          &QLineEdit::setText);
  connect(bit_btn1_, &QPushButton::clicked, this, &TFejlecForm::BitBtn1Click);
  connect(bit_btn2_, &QPushButton::clicked, this, &TFejlecForm::BitBtn2Click);
  edit2_->setFocus();
  FitAndCentre(*this);
}

void TFejlecForm::BuildControls() {
  edit1_ = new QLineEdit(this);
  edit1_->setObjectName(QStringLiteral("Edit1"));
  // The name is shown but cannot be edited here; it comes from the sign-in name.
  edit1_->setEnabled(false);
  edit2_ = new QComboBox(this);
  edit2_->setObjectName(QStringLiteral("Edit2"));
  edit9_ = new QComboBox(this);
  edit9_->setObjectName(QStringLiteral("Edit9"));
  edit9_->addItem(QStringLiteral("-"));
  for (int year = kClassCount; year >= 1; --year) {
    edit9_->addItem(QString::number(year) + QLatin1Char('.'));
  }
  edit5_ = new QLineEdit(this);
  edit5_->setObjectName(QStringLiteral("Edit5"));
  edit5_->setReadOnly(true);
  edit5cb_ = new QComboBox(this);
  edit5cb_->setObjectName(QStringLiteral("Edit5CB"));
  edit5cb_->setEditable(true);
  edit5cb_->setInsertPolicy(QComboBox::NoInsert);
  edit7_ = new QLineEdit(this);
  edit7_->setObjectName(QStringLiteral("Edit7"));
  edit7_->setEnabled(false);
  // Room for about 50 average characters in each text field.
  const int field_width = edit5_->fontMetrics().averageCharWidth() * 50;
  for (QWidget* field :
       {static_cast<QWidget*>(edit1_), static_cast<QWidget*>(edit2_),
        static_cast<QWidget*>(edit5_), static_cast<QWidget*>(edit5cb_),
        static_cast<QWidget*>(edit7_)}) {
    field->setMinimumWidth(field_width);
  }

  radio_button1_ = new QRadioButton(Utf8("&magyar"), this);
  radio_button1_->setObjectName(QStringLiteral("RadioButton1"));
  // Hungarian is the default language.
  radio_button1_->setChecked(true);
  radio_button2_ = new QRadioButton(Utf8("&angol"), this);
  radio_button2_->setObjectName(QStringLiteral("RadioButton2"));
  radio_button3_ = new QRadioButton(Utf8("&német"), this);
  radio_button3_->setObjectName(QStringLiteral("RadioButton3"));

  check_box_verseny_ =
      CheckBox("CheckBoxVerseny",
               "Versenyfeladat (azonosító és jelszó szükséges)", this);
  // Open once a practice result of this run has been uploaded.
  check_box_verseny_->setEnabled(input_.competition_enabled);
  check_box_test_upload_ =
      CheckBox("CheckBoxTestUpload",
               "Feltöltés &tesztelése (etalon letöltés előtt)", this);
  check_box_sorvezeto_ =
      CheckBox("CheckBoxSorvezeto", "&Sorvezető aktív", this);
  check_box_sorvezeto_->setChecked(true);
  check_box_mutat_ =
      CheckBox("CheckBoxMutat",
               "A sorvezető ablak mutassa a s&zóközöket, entereket", this);
  check_box_mutat_->setChecked(true);
  check_box_mozgat_ = CheckBox("CheckBoxMozgat", "Szövegablak mozo&g", this);
  check_box_enter_ =
      CheckBox("CheckBoxEnter", "Másolás enterhasználattal", this);
  check_box_enter_->setEnabled(false);

  label10_ = new QLabel(this);
  label10_->setObjectName(QStringLiteral("Label10"));
  bit_btn1_ = new QPushButton(QStringLiteral("OK"), this);
  bit_btn1_->setObjectName(QStringLiteral("BitBtn1"));
  bit_btn1_->setDefault(true);
  bit_btn2_ = new QPushButton(Utf8("Mégse"), this);
  bit_btn2_->setObjectName(QStringLiteral("BitBtn2"));
}

void TFejlecForm::LayOut() {
  auto* form = new QFormLayout;
  auto* contestant = new QLabel(Utf8("Versenyző "), this);
  QFont bold = contestant->font();
  bold.setBold(true);
  contestant->setFont(bold);
  form->addRow(contestant);
  form->addRow(Utf8("Név"), edit1_);
  auto buddy_row = [&](const char* caption, QWidget* field) {
    auto* label = new QLabel(Utf8(caption), this);
    label->setBuddy(field);
    form->addRow(label, field);
    return label;
  };
  buddy_row("&Kategória", edit2_);
  buddy_row("&Osztály", edit9_);
  auto* school = new QHBoxLayout;
  school->setContentsMargins(0, 0, 0, 0);
  school->addWidget(edit5_);
  school->addWidget(edit5cb_);
  auto* school_label = new QLabel(Utf8("&Iskola, munkahely"), this);
  // The label's shortcut goes to whichever school field is shown for this input.
  school_label->setBuddy(input_.member_signed_in ? static_cast<QWidget*>(edit5_)
                                                 : edit5cb_);
  form->addRow(school_label, school);
  edit7_label_ = buddy_row("Felkészítő tanár", edit7_);

  auto* languages = new QGroupBox(this);
  auto* language_row = new QHBoxLayout(languages);
  language_row->addWidget(radio_button1_);
  language_row->addWidget(radio_button2_);
  language_row->addWidget(radio_button3_);
  language_row->addStretch(1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(bit_btn1_);
  buttons->addWidget(bit_btn2_);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  // The notes speak of the data above and the settings below them.
  layout->addWidget(label10_);
  layout->addWidget(Note(
      "- A fenti adatok a dolgozat fejlécébe és a TESZT-feltöltésbe kerülnek.",
      this));
  layout->addWidget(
      Note("- Gyakorlásnál a TESZT-feltöltés kikapcsolható. ", this));
  layout->addWidget(
      Note("- Ellenőrizd, hogy a lenti beállítások megfelelőek-e!", this));
  layout->addWidget(
      Note("- Versenyzésnél max. 30 mp-re állhatsz meg gépelés közben.", this));
  layout->addWidget(languages);
  for (QCheckBox* box :
       {check_box_verseny_, check_box_test_upload_, check_box_sorvezeto_,
        check_box_mutat_, check_box_mozgat_, check_box_enter_}) {
    layout->addWidget(box);
  }
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // The tab chain starts at the category list, which takes the focus first, and runs on through
  // class, school, language, options and the two buttons.
  setTabOrder(edit2_, edit9_);
  setTabOrder(edit9_, edit5cb_);
  setTabOrder(edit5cb_, radio_button1_);
  setTabOrder(radio_button1_, check_box_test_upload_);
  setTabOrder(check_box_test_upload_, check_box_sorvezeto_);
  setTabOrder(check_box_sorvezeto_, check_box_mutat_);
  setTabOrder(check_box_mutat_, check_box_mozgat_);
  setTabOrder(check_box_mozgat_, bit_btn1_);
  setTabOrder(bit_btn1_, bit_btn2_);
}

void TFejlecForm::UpdateMinutes() {
  const int category = edit2_->currentIndex();
  // Any index outside the table, such as -1 for an empty one, gives kDefaultWritingMinutes.
  writing_minutes_ =
      category >= 0 && category < static_cast<int>(input_.categories.size())
          ? input_.categories[category].minutes
          : kDefaultWritingMinutes;
  label10_->setText(ToQString(WritingMinutesText(writing_minutes_)));
}

void TFejlecForm::SettingChanged() {
  UpdateMinutes();
  // After a change the focus moves on to the class list.
  edit9_->setFocus();
}

TextLanguage TFejlecForm::Language() const {
  if (radio_button2_->isChecked()) return TextLanguage::kEnglish;
  if (radio_button3_->isChecked()) return TextLanguage::kGerman;
  // With neither of the other language buttons checked, Hungarian is returned.
  return TextLanguage::kHungarian;
}

void TFejlecForm::BitBtn1Click() {
  // A competition is asked for only through an enabled, ticked box. The minute check runs before
  // the question, and answering no goes on as practice.
  competition_mode_ =
      check_box_verseny_->isEnabled() && check_box_verseny_->isChecked();
  if (competition_mode_) {
    KeepCompetitionInTenMinutes();
    competition_mode_ = ConfirmCompetition();
  }

  // The trimmed name is written back, so Output's name matches the name that is sent.
  contestant_name_ = TrimSpaces(FromQString(edit1_->text()));
  edit1_->setText(ToQString(contestant_name_));
  const FejlecFormOutput values = Output();
  // Empty parts are left out of the summary. Example: name "ab", school "S" and no teacher give
  // "ab, S".
  summary_ = contestant_name_;
  if (!values.school.empty()) summary_ += ", " + values.school;
  if (!values.teacher.empty()) summary_ += ", " + values.teacher;

  // The practice test upload runs only when its box is enabled and ticked and no competition is
  // going ahead.
  if (check_box_test_upload_->isEnabled() &&
      check_box_test_upload_->isChecked() && !competition_mode_) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A missing callback counts as a failed upload.
    const bool sent =
        test_upload_ &&
        test_upload_(kTestUploadPrefix + contestant_name_, summary_);
    QApplication::restoreOverrideCursor();
    if (sent) test_upload_done_ = true;
    // The box is cleared either way, so a second OK does not send the upload again.
    check_box_test_upload_->setChecked(false);
    if (!sent) {
      // After a failed upload no competition can be chosen in this form, and Output reports a
      // competition as not possible.
      check_box_verseny_->setEnabled(false);
      prompter_.Warn(kTestUploadFailed);
    }
  }
  if (competition_mode_) {
    SignInContestant();
    // QDialog::reject is called directly, skipping this class's reject, so the trimmed name is
    // kept.
    if (program_ends_) {
      QDialog::reject();
      return;
    }
  }
  accept();
}

// The competition text is written in ten minutes, in the member's own
// category.
void TFejlecForm::KeepCompetitionInTenMinutes() {
  // The check compares Label10's text, so it passes whenever Label10 already shows ten minutes.
  if (label10_->text() == ToQString(WritingMinutesText(kCompetitionMinutes))) {
    return;
  }
  prompter_.Warn(kCompetitionCategoryWarning);
  // If several entries share the member's code, the last one is selected; if none does, the
  // category stays as it was, and the minutes are still set to ten.
  for (int i = 0; i < static_cast<int>(input_.categories.size()); ++i) {
    if (input_.categories[i].code == input_.member_category) {
      // The blocker keeps SettingChanged from running, which would recompute the minutes from that
      // category and move the focus.
      const QSignalBlocker quiet(edit2_);
      edit2_->setCurrentIndex(i);
    }
  }
  // Ten minutes are set whatever the selected category's own minutes are.
  writing_minutes_ = kCompetitionMinutes;
  label10_->setText(ToQString(WritingMinutesText(kCompetitionMinutes)));
  if (pause_) pause_(kCategoryWarningPauseMs);
}

bool TFejlecForm::ConfirmCompetition() {
  // The label is empty when no category is selected.
  const std::string label =
      edit2_->currentIndex() >= 0 &&
              edit2_->currentIndex() <
                  static_cast<int>(input_.categories.size())
          ? input_.categories[edit2_->currentIndex()].label
          : std::string();
  return prompter_.Confirm(
      "\r\nBiztos, hogy most akarja a versenyfeladatot meg\xEDrni?\r\n\r\n"
      "A m\xE1sol\xF3sz\xF6veg nyelve: " +
      LanguageName(Language()) + "\r\n\r\nKateg\xF5ria: " + label +
      "\r\n\r\nHa csak gyakorol, kattintson a nemre.\r\n");
}

// Only a contestant who signs in writes the competition text; one who gives
// up the sign-in ends the program.
void TFejlecForm::SignInContestant() {
  // Practice mode holds until both the sign-in and the competition test upload succeed.
  competition_mode_ = false;
  // A missing sign-in callback ends the program just as a refused sign-in does.
  if (!contestant_sign_in_ || !contestant_sign_in_()) {
    prompter_.Error(kProgramEndsText);
    program_ends_ = true;
    return;
  }
  competition_mode_ = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool sent =
      test_upload_ &&
      test_upload_(kCompetitionTestUploadPrefix + contestant_name_, summary_);
  QApplication::restoreOverrideCursor();
  // A failed upload falls back to practice; the dialog still closes accepted.
  if (!sent) {
    check_box_verseny_->setEnabled(false);
    prompter_.Error(kCompetitionTestUploadFailed);
    competition_mode_ = false;
  }
}

void TFejlecForm::BitBtn2Click() { reject(); }

void TFejlecForm::reject() {
  // The name is kept untrimmed, as the field shows it; Escape and the close button also end up
  // here.
  contestant_name_ = FromQString(edit1_->text());
  QDialog::reject();
}

FejlecFormOutput TFejlecForm::Output() const {
  FejlecFormOutput output;
  output.name = FromQString(edit1_->text());
  output.contestant_name = contestant_name_;
  output.summary = summary_;
  output.category_index = edit2_->currentIndex();
  // Category code and label stay empty when no category is selected.
  if (output.category_index >= 0 &&
      output.category_index < static_cast<int>(input_.categories.size())) {
    output.category_code = input_.categories[output.category_index].code;
    output.category_label = input_.categories[output.category_index].label;
  }
  output.writing_minutes = writing_minutes_;
  output.class_index = edit9_->currentIndex();
  output.class_text = FromQString(edit9_->currentText());
  // The school comes, trimmed, from whichever field this input shows; the teacher comes only from
  // a signed-in member.
  output.school = TrimSpaces(FromQString(
      input_.member_signed_in ? edit5_->text() : edit5cb_->currentText()));
  output.teacher =
      input_.member_signed_in ? TrimSpaces(FromQString(edit7_->text())) : "";
  output.language = Language();
  output.competition_mode = competition_mode_;
  output.competition_possible = check_box_verseny_->isEnabled();
  output.test_upload_done = test_upload_done_;
  output.line_guide = check_box_sorvezeto_->isChecked();
  output.show_marks = check_box_mutat_->isChecked();
  output.moving_window = check_box_mozgat_->isChecked();
  output.copy_with_enter = check_box_enter_->isChecked();
  return output;
}

}  // namespace billora
