// The user-data form of a copy-text download: its starting state for
// members and others, the writing time of the chosen category, the test
// upload on OK and the ways out.

#include "app/online/fejlec_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <optional>

#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"

// QTest data columns of std::string need a registered metatype; without this,
// addColumn<std::string> and QFETCH do not compile.
Q_DECLARE_METATYPE(std::string)

namespace billora {
namespace {

// Each row holds minutes, a code and a label. The minutes 15, 10 and 20 are what Label10 is
// checked against for indexes 0, 1 and 2, and the code of the third row matches the member's
// category set in Member().
const CategoryTable kCategories = {
    {15, "A", "Kezd\xF5"}, {10, "B", "Halad\xF3."}, {20, "FELN", "Feln\xF5tt"}};

// Input for someone who is not signed in as a member: the category table, two schools to choose
// from and a sign-in name, with every other field left at its default.
FejlecFormInput Visitor() {
  FejlecFormInput input;
  input.categories = kCategories;
  input.school_list = {"Bolyai Gimn\xE1zium", "K\xF5r\xF6si Iskola"};
  input.sign_in_name = "N31591250";
  return input;
}

// Builds on Visitor(), so the categories and school list stay the same, then marks the sign-in as
// a member's and fills in the registered school, teacher and category code; that code is the third
// table row, index 2.
FejlecFormInput Member() {
  FejlecFormInput input = Visitor();
  input.member_signed_in = true;
  input.sign_in_name = "T\xF3th R\xE9ka";
  // The literal is split because a hex escape takes in every hex digit that follows it: written as
  // one piece, the f after \xF5 would become part of the escape.
  input.member_school =
      "Pet\xF5"
      "fi Szakgimn\xE1zium";
  input.member_teacher = "Varga Ildik\xF3";
  input.member_category = "FELN";
  return input;
}

// The writing-time text as Label10 shows it, with the minutes put in place of %1;
// MinutesLabel(15), for example, is the text for the first category.
QString MinutesLabel(int minutes) {
  return QString::fromUtf8("- %1 perc  fog a rendelkezésedre állni.")
      .arg(minutes);
}

// The test upload as the form calls it; answers `sent`.
struct UploadRecorder {
  // The value each call of the hook returns to the form; set it to false to make the upload fail.
  bool sent = true;
  // Counts the calls, so a case can check that the upload ran exactly once or not at all.
  int calls = 0;
  std::string name;
  std::string summary;
  // The lambda captures this, so the recorder has to outlive the form that holds the hook; every
  // case declares the recorder before the form, so the form is destroyed first.
  TFejlecForm::TestUpload Hook() {
    return [this](const std::string& n, const std::string& s) {
      ++calls;
      name = n;
      summary = s;
      return sent;
    };
  }
};

// Clicks at x = 8, halfway down the button, which is on its indicator. A click on the empty rest
// of a radio button's row does not toggle it.
void ClickRadio(QRadioButton* button) {
  QTest::mouseClick(button, Qt::LeftButton, {},
                    QPoint(8, button->height() / 2));
}

}  // namespace

class FejlecFormTest : public QObject {
  Q_OBJECT

 private slots:
  void AVisitorChoosesASchoolAndSeesNoTeacher() {
    ScriptedPrompter prompter;
    UploadRecorder upload;
    FejlecFormInput input = Visitor();
    input.school_name = "K\xF5r\xF6si Iskola";
    TFejlecForm form(input, prompter, upload.Hook());
    QCOMPARE(form.windowTitle(),
             QString::fromUtf8("Internetes másolószöveg letöltése - "
                               "Felhasználói adatok megadása"));
    QCOMPARE(form.Edit1()->text(), QStringLiteral("N31591250"));
    // The sign-in name is shown but cannot be edited.
    QVERIFY(!form.Edit1()->isEnabled());
    // One entry for each row of kCategories. Index 0 is chosen at the start, which gives the 15
    // minutes checked next.
    QCOMPARE(form.Edit2()->count(), 3);
    QCOMPARE(form.Edit2()->currentIndex(), 0);
    QCOMPARE(form.Label10()->text(), MinutesLabel(15));
    // Edit9 holds "-" and then 14 entries counting down from "14." at index 1 to "1." at index 14,
    // so for i of 1 or more, index i reads 15 - i.
    QCOMPARE(form.Edit9()->count(), 15);
    QCOMPARE(form.Edit9()->itemText(0), QStringLiteral("-"));
    QCOMPARE(form.Edit9()->itemText(1), QStringLiteral("14."));
    QCOMPARE(form.Edit9()->itemText(14), QStringLiteral("1."));
    QCOMPARE(form.Edit9()->currentIndex(), 0);
    // For a visitor the school is picked in the Edit5CB combo and the Edit5 line is hidden; a
    // member sees the opposite.
    QVERIFY(form.Edit5CB()->isVisibleTo(&form));
    QVERIFY(!form.Edit5()->isVisibleTo(&form));
    QCOMPARE(form.Edit5CB()->count(), 2);
    QCOMPARE(form.Edit5CB()->currentText(), ToQString("K\xF5r\xF6si Iskola"));
    // A visitor gets no teacher field, which is why Output().teacher is empty below.
    QVERIFY(!form.Edit7()->isVisibleTo(&form));
    QVERIFY(!form.Edit7Label()->isVisibleTo(&form));

    // Picking in the combo copies its text into Edit5, and Output() reads the school from there.
    form.Edit5CB()->setCurrentIndex(0);
    QCOMPARE(form.Edit5()->text(), ToQString("Bolyai Gimn\xE1zium"));
    QCOMPARE(form.Output().school, std::string("Bolyai Gimn\xE1zium"));
    QCOMPARE(form.Output().teacher, std::string());
  }

  // With nothing remembered, the first listed school is used. A remembered name that is not in the
  // list is still shown, as the combo's current text.
  void TheSchoolStartsFromTheLastFormOrTheFirstListed_data() {
    QTest::addColumn<std::string>("remembered");
    QTest::addColumn<std::string>("shown");
    QTest::newRow("nothing remembered")
        << std::string() << std::string("Bolyai Gimn\xE1zium");
    QTest::newRow("a listed school") << std::string("K\xF5r\xF6si Iskola")
                                     << std::string("K\xF5r\xF6si Iskola");
    QTest::newRow("a typed school")
        << std::string("Saj\xE1t iskola") << std::string("Saj\xE1t iskola");
  }

  void TheSchoolStartsFromTheLastFormOrTheFirstListed() {
    QFETCH(std::string, remembered);
    QFETCH(std::string, shown);
    ScriptedPrompter prompter;
    UploadRecorder upload;
    FejlecFormInput input = Visitor();
    input.school_name = remembered;
    TFejlecForm form(input, prompter, upload.Hook());
    QCOMPARE(form.Edit5CB()->currentText(), ToQString(shown));
    QCOMPARE(form.Edit5()->text(), ToQString(shown));
    QCOMPARE(form.Output().school, shown);
  }

  void AMemberSeesTheRegisteredData() {
    ScriptedPrompter prompter;
    UploadRecorder upload;
    TFejlecForm form(Member(), prompter, upload.Hook());
    QCOMPARE(form.Edit1()->text(), ToQString("T\xF3th R\xE9ka"));
    // No category_index is given here: the member's category code is looked up in the table and
    // found at index 2, which gives 20 minutes.
    QCOMPARE(form.Edit2()->currentIndex(), 2);
    QCOMPARE(form.Label10()->text(), MinutesLabel(20));
    QVERIFY(form.Edit5()->isVisibleTo(&form));
    QVERIFY(form.Edit5()->isReadOnly());
    QVERIFY(!form.Edit5CB()->isVisibleTo(&form));
    QCOMPARE(form.Edit5()->text(), ToQString("Pet\xF5"
                                             "fi Szakgimn\xE1zium"));
    QVERIFY(form.Edit7()->isVisibleTo(&form));
    QVERIFY(form.Edit7Label()->isVisibleTo(&form));
    QVERIFY(!form.Edit7()->isEnabled());
    QCOMPARE(form.Edit7()->text(), ToQString("Varga Ildik\xF3"));
  }

  void RememberedChooserPositionsComeBack() {
    ScriptedPrompter prompter;
    UploadRecorder upload;
    FejlecFormInput input = Member();
    // A remembered category_index comes before the member's category: index 1 gives 10 minutes
    // instead of 20.
    input.category_index = 1;
    input.class_index = 3;
    TFejlecForm form(input, prompter, upload.Hook());
    QCOMPARE(form.Edit2()->currentIndex(), 1);
    QCOMPARE(form.Label10()->text(), MinutesLabel(10));
    // Under the 15 - i rule of Edit9, class_index 3 reads "12.".
    QCOMPARE(form.Edit9()->currentText(), QStringLiteral("12."));
    const FejlecFormOutput output = form.Output();
    QCOMPARE(output.category_index, 1);
    QCOMPARE(output.class_index, 3);
    QCOMPARE(output.class_text, std::string("12."));
  }

  // The competition text: offered once a practice was uploaded, written in
  // ten minutes in the member's category, confirmed, then the contestant
  // signs in and the competition test upload runs.
  void ACompetitionNeedsConfirmationSignInAndItsTestUpload_data() {
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<bool>("signed_in");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<bool>("competition");
    QTest::addColumn<bool>("program_ends");
    QTest::addColumn<int>("uploads");
    // The columns are, in order: the answer to the confirmation question, what the contestant
    // sign-in returns, what the upload returns, and then the expected competition mode, whether
    // the program ends, and the number of uploads.
    QTest::newRow("all well") << true << true << true << true << false << 1;
    QTest::newRow("only practising")
        << false << true << true << false << false << 1;
    // When sign-in is given up, nothing is uploaded, a closing message follows and the dialog is
    // rejected.
    QTest::newRow("sign-in given up")
        << true << false << true << false << true << 0;
    // When the test upload fails, the dialog is still accepted, but competition mode is off.
    QTest::newRow("test upload failed")
        << true << true << false << false << false << 1;
  }

  void ACompetitionNeedsConfirmationSignInAndItsTestUpload() {
    QFETCH(bool, confirmed);
    QFETCH(bool, signed_in);
    QFETCH(bool, sent);
    QFETCH(bool, competition);
    QFETCH(bool, program_ends);
    QFETCH(int, uploads);
    ScriptedPrompter prompter;
    UploadRecorder upload;
    upload.sent = sent;
    FejlecFormInput input = Member();
    input.competition_enabled = true;
    input.test_upload_available = true;
    TFejlecForm form(input, prompter, upload.Hook());
    std::vector<int> pauses;
    // SetPause replaces the wait with a recorder, so the single 2000 ms pause is checked without
    // sleeping.
    form.SetPause([&pauses](int ms) { pauses.push_back(ms); });
    // The sign-in hook returns the row's value without opening any dialog.
    form.SetContestantSignIn([signed_in] { return signed_in; });
    form.show();
    // Enabled because both competition_enabled and test_upload_available are set.
    QVERIFY(form.CheckBoxVerseny()->isEnabled());
    // The member's category gives 20 minutes: the competition takes 10.
    QCOMPARE(form.Label10()->text(), MinutesLabel(20));
    form.CheckBoxVerseny()->setChecked(true);
    // Queued answers are used in order: the first message only takes OK, and the confirmation
    // question gets yes or no.
    prompter.Queue(Answer::kOk);
    prompter.Queue(confirmed ? Answer::kYes : Answer::kNo);
    form.BitBtn1Click();

    // The messages are compared byte for byte, CR-LF line breaks included.
    QCOMPARE(prompter.shown().at(0).text,
             std::string("Versenyfeladat Teszt kateg\xF3ri\xE1"
                         "ban nem \xEDrhat\xF3.\r\nA program a regisztr\xE1lt "
                         "kateg\xF3ri\xE1t \xE1ll\xEDtja be."));
    QCOMPARE(pauses, std::vector<int>{2000});
    // By now the writing time is 10 minutes in every row, including the one answered no;
    // Output().writing_minutes is checked to be 10 for all of them.
    QCOMPARE(form.Label10()->text(), MinutesLabel(10));
    QCOMPARE(prompter.shown().at(1).text,
             std::string("\r\nBiztos, hogy most akarja a versenyfeladatot "
                         "meg\xEDrni?\r\n\r\nA m\xE1sol\xF3sz\xF6veg nyelve: "
                         "magyar\r\n\r\nKateg\xF5ria: Feln\xF5tt\r\n\r\nHa "
                         "csak gyakorol, kattintson a nemre.\r\n"));
    const FejlecFormOutput output = form.Output();
    QCOMPARE(output.competition_mode, competition);
    QCOMPARE(output.writing_minutes, 10);
    QCOMPARE(form.ProgramEnds(), program_ends);
    QCOMPARE(upload.calls, uploads);
    if (confirmed && signed_in) {
      // The uploaded name carries the prefix "Teszt-V-2.8.2 " before the member's name; the
      // practice upload in OkRunsTheTestUploadWithTheTrimmedData uses "Teszt-2.8.2 " instead.
      QCOMPARE(upload.name, std::string("Teszt-V-2.8.2 T\xF3th R\xE9ka"));
    }
    if (program_ends) {
      QCOMPARE(prompter.shown().back().text,
               std::string("\r\nA program le\xE1ll\r\n"));
      QCOMPARE(form.result(), int(QDialog::Rejected));
    } else {
      QCOMPARE(form.result(), int(QDialog::Accepted));
    }
    if (confirmed && signed_in && !sent) {
      QCOMPARE(prompter.shown().back().text,
               std::string("\r\nFELT\xD6LT\xC9S-teszt sikertelen\r\n"
                           "Versenyfeladat nem v\xE1laszthat\xF3\r\n"));
      // After a failed competition test upload the box is disabled, so competition cannot be
      // chosen again.
      QVERIFY(!form.CheckBoxVerseny()->isEnabled());
    }
  }

  void TheOptionBoxesStartAsTheRunLeftThem() {
    ScriptedPrompter prompter;
    UploadRecorder upload;
    FejlecFormInput input = Visitor();
    // auto_mozgat makes CheckBoxMozgat start checked.
    input.auto_mozgat = true;
    TFejlecForm form(input, prompter, upload.Hook());
    QVERIFY(form.CheckBoxVerseny()->isVisibleTo(&form));
    // With the defaults of Visitor(), the box is shown but disabled and unchecked.
    QVERIFY(!form.CheckBoxVerseny()->isEnabled());
    QVERIFY(!form.CheckBoxVerseny()->isChecked());
    QVERIFY(form.CheckBoxSorvezeto()->isChecked());
    QVERIFY(form.CheckBoxMutat()->isChecked());
    QVERIFY(form.CheckBoxMozgat()->isChecked());
    QVERIFY(!form.CheckBoxEnter()->isChecked());
    QVERIFY(!form.CheckBoxEnter()->isEnabled());

    // Unticking two boxes changes only line_guide and moving_window in the output; show_marks
    // keeps its starting value.
    form.CheckBoxSorvezeto()->setChecked(false);
    form.CheckBoxMozgat()->setChecked(false);
    const FejlecFormOutput output = form.Output();
    QVERIFY(!output.line_guide);
    QVERIFY(output.show_marks);
    QVERIFY(!output.moving_window);
    QVERIFY(!output.copy_with_enter);
    QVERIFY(!output.competition_possible);
  }

  void ChoosingACategorySetsTheWritingTime() {
    ScriptedPrompter prompter;
    UploadRecorder upload;
    TFejlecForm form(Visitor(), prompter, upload.Hook());
    form.show();
    form.Edit2()->setFocus();

    // Key_Down moves the combo from index 0 to 1, category "B" with 10 minutes, and the form then
    // moves focus on to Edit9.
    QTest::keyClick(form.Edit2(), Qt::Key_Down);

    QCOMPARE(form.Edit2()->currentIndex(), 1);
    QCOMPARE(form.Label10()->text(),
             QString::fromUtf8("- 10 perc  fog a rendelkezésedre állni."));
    QCOMPARE(form.focusWidget(), form.Edit9());
    const FejlecFormOutput output = form.Output();
    QCOMPARE(output.writing_minutes, 10);
    QCOMPARE(output.category_code, std::string("B"));
    QCOMPARE(output.category_label, std::string("Halad\xF3."));
  }

  void ALanguageButtonSetsTheLanguage_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("language");
    // A button value of 2 clicks RadioButton2; any other value clicks RadioButton3.
    QTest::newRow("angol") << 2 << int(TextLanguage::kEnglish);
    QTest::newRow("nemet") << 3 << int(TextLanguage::kGerman);
  }

  void ALanguageButtonSetsTheLanguage() {
    QFETCH(int, button);
    QFETCH(int, language);
    ScriptedPrompter prompter;
    UploadRecorder upload;
    TFejlecForm form(Visitor(), prompter, upload.Hook());
    form.show();
    // Choosing index 2 first lets the later minutes check show that picking a language keeps the
    // category's 20 minutes.
    form.Edit2()->setCurrentIndex(2);
    // Focus is put somewhere else first, so that the move of focus to Edit9 after the click can be
    // seen.
    form.Edit5CB()->setFocus();

    ClickRadio(button == 2 ? form.RadioButton2() : form.RadioButton3());

    QCOMPARE(int(form.Output().language), language);
    QCOMPARE(form.Label10()->text(), MinutesLabel(20));
    QCOMPARE(form.focusWidget(), form.Edit9());
    ClickRadio(form.RadioButton1());
    QCOMPARE(form.Output().language, TextLanguage::kHungarian);
  }

  void WithoutCategoriesTheTimeIsTenMinutes() {
    ScriptedPrompter prompter;
    UploadRecorder upload;
    FejlecFormInput input = Member();
    // With an empty table the member's code cannot be found: category_index becomes -1, the code
    // is empty, and the time falls back to 10 minutes.
    input.categories.clear();
    TFejlecForm form(input, prompter, upload.Hook());
    QCOMPARE(form.Label10()->text(), MinutesLabel(10));
    const FejlecFormOutput output = form.Output();
    QCOMPARE(output.category_index, -1);
    QCOMPARE(output.category_code, std::string());
    QCOMPARE(output.writing_minutes, 10);
  }

  void TheTestUploadBoxFollowsTheSettingAndTheRun_data() {
    QTest::addColumn<bool>("available");
    QTest::addColumn<bool>("done");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("enabled");
    // Not available gives a box that is unchecked and disabled; available gives checked and
    // enabled; already done earlier in the run gives enabled but unchecked, so OK then sends
    // nothing.
    QTest::newRow("setting 5 is not +") << false << false << false << false;
    QTest::newRow("setting 5 is +") << true << false << true << true;
    QTest::newRow("done earlier in the run") << true << true << false << true;
  }

  void TheTestUploadBoxFollowsTheSettingAndTheRun() {
    QFETCH(bool, available);
    QFETCH(bool, done);
    QFETCH(bool, checked);
    QFETCH(bool, enabled);
    ScriptedPrompter prompter;
    UploadRecorder upload;
    FejlecFormInput input = Visitor();
    input.test_upload_available = available;
    input.test_upload_done = done;
    TFejlecForm form(input, prompter, upload.Hook());
    QCOMPARE(form.CheckBoxTestUpload()->isChecked(), checked);
    QCOMPARE(form.CheckBoxTestUpload()->isEnabled(), enabled);

    form.BitBtn1Click();

    // Exactly one upload, and only when the box started checked.
    QCOMPARE(upload.calls, 0 + (checked ? 1 : 0));
    QCOMPARE(form.result(), int(QDialog::Accepted));
    // test_upload_done stays true once set, and it becomes true after this run's upload, which
    // succeeds because sent is left at true.
    QCOMPARE(form.Output().test_upload_done, done || checked);
  }

  void OkRunsTheTestUploadWithTheTrimmedData_data() {
    QTest::addColumn<bool>("member");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<std::string>("name");
    QTest::addColumn<std::string>("summary");
    const std::string member_summary =
        "T\xF3th R\xE9ka, Pet\xF5"
        "fi Szakgimn\xE1zium, Varga Ildik\xF3";
    QTest::newRow("member, taken")
        << true << true << std::string("T\xF3th R\xE9ka") << member_summary;
    QTest::newRow("member, refused")
        << true << false << std::string("T\xF3th R\xE9ka") << member_summary;
    QTest::newRow("visitor: no teacher")
        << false << true << std::string("N31591250")
        << std::string("N31591250, K\xF5r\xF6si Iskola");
  }

  void OkRunsTheTestUploadWithTheTrimmedData() {
    QFETCH(bool, member);
    QFETCH(bool, sent);
    QFETCH(std::string, name);
    QFETCH(std::string, summary);
    ScriptedPrompter prompter;
    UploadRecorder upload;
    upload.sent = sent;
    FejlecFormInput input = member ? Member() : Visitor();
    // Spaces are added around the name, the school and the teacher; the uploaded name and summary
    // must come out trimmed.
    input.sign_in_name = "  " + input.sign_in_name + " ";
    input.member_school = " " + input.member_school + "  ";
    input.member_teacher += " ";
    // A visitor's school comes from this field; a member's school comes from member_school.
    input.school_name = "K\xF5r\xF6si Iskola";
    input.test_upload_available = true;
    TFejlecForm form(input, prompter, upload.Hook());
    form.show();

    // One click on BitBtn1 both runs the upload and closes the dialog.
    QTest::mouseClick(form.BitBtn1(), Qt::LeftButton);

    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(upload.calls, 1);
    // The upload name is "Teszt-2.8.2 " followed by the trimmed name.
    QCOMPARE(upload.name, "Teszt-2.8.2 " + name);
    QCOMPARE(upload.summary, summary);
    // Edit1 is written back with the trimmed name.
    QCOMPARE(form.Edit1()->text(), ToQString(name));
    // The box is unticked after the attempt, whether the upload worked or not.
    QVERIFY(!form.CheckBoxTestUpload()->isChecked());
    const FejlecFormOutput output = form.Output();
    QCOMPARE(output.contestant_name, name);
    QCOMPARE(output.name, name);
    QCOMPARE(output.summary, summary);
    // test_upload_done follows the hook's return value.
    QCOMPARE(output.test_upload_done, sent);
    QVERIFY(!output.competition_mode);
    // With competition_enabled left false, the competition box stays disabled.
    QVERIFY(!form.CheckBoxVerseny()->isEnabled());
    if (sent) {
      // A successful upload is silent; a failed one gives exactly one warning.
      QVERIFY(prompter.shown().empty());
    } else {
      QCOMPARE(prompter.shown().size(), std::size_t{1});
      QCOMPARE(prompter.shown()[0].kind, MessageKind::kWarning);
      QCOMPARE(prompter.shown()[0].text,
               std::string("\r\nFELT\xD6LT\xC9S-teszt sikertelen\r\n"
                           "Gyakorl\xE1s nem t\xF6lthet\xF5 fel\r\n"));
    }
  }

  void AnUncheckedBoxSendsNothing() {
    ScriptedPrompter prompter;
    UploadRecorder upload;
    FejlecFormInput input = Member();
    input.test_upload_available = true;
    TFejlecForm form(input, prompter, upload.Hook());
    form.show();
    form.CheckBoxTestUpload()->setChecked(false);

    // Return in Edit9 triggers the OK action, and with the box unchecked no upload and no message
    // follow.
    QTest::keyClick(form.Edit9(), Qt::Key_Return);

    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(upload.calls, 0);
    QVERIFY(!form.Output().test_upload_done);
    QVERIFY(prompter.shown().empty());
  }

  void CancelKeepsTheNameAsItStands_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("Megse") << false;
    QTest::newRow("Escape") << true;
  }

  void CancelKeepsTheNameAsItStands() {
    QFETCH(bool, escape);
    ScriptedPrompter prompter;
    UploadRecorder upload;
    FejlecFormInput input = Member();
    // The spaces are kept on purpose: cancelling must not trim the name.
    input.sign_in_name = " T\xF3th R\xE9ka ";
    input.test_upload_available = true;
    TFejlecForm form(input, prompter, upload.Hook());
    form.show();

    if (escape) {
      // Escape goes through QDialog's reject, just as BitBtn2 does.
      QTest::keyClick(&form, Qt::Key_Escape);
    } else {
      QTest::mouseClick(form.BitBtn2(), Qt::LeftButton);
    }

    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Rejected));
    // contestant_name keeps the untrimmed name.
    QCOMPARE(form.Output().contestant_name, std::string(" T\xF3th R\xE9ka "));
    QCOMPARE(upload.calls, 0);
    QVERIFY(prompter.shown().empty());
  }
};

}  // namespace billora

QTEST_MAIN(billora::FejlecFormTest)
#include "fejlec_form_test.moc"
