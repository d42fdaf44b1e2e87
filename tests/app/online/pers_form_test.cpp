// The member sign-in: the look-up of a typed ID in open and sealed member
// lists, what the dialog shows and which way it is left.

#include "app/online/pers_form.h"

#include <sys/resource.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <string>
#include <vector>

#include "app/shell/qt_text.h"
#include "engine/online/directory_lists.h"
#include "tests/support/memory_cap.h"

// QTest data columns of std::string need a registered metatype; without it QFETCH of std::string
// does not compile.
Q_DECLARE_METATYPE(std::string)

namespace billora {
namespace {

// Open member lines, as a directory without a member header lists them.
DirectoryLists OpenDirectory() {
  // After the school line, the "***" separator and one more line come member lines of six
  // semicolon-separated fields: ID, name, an adult mark, teacher, school and category. There are
  // four such lines, which is the count the status bar shows.
  return SplitDirectory({
      "Bolyai Gimn\xE1zium",
      "***",
      "Tagok",
      "PK00000001;T\xF3th R\xE9ka;;Varga Ildik\xF3;Bolyai Gimn\xE1zium;KOZ",
      "PK00000002;Nagy B\xE1lint;Nagykoru;-;Pet\xF5"
      "fi Szakgimn\xE1zium;FELN",
      "PK00000003;Fekete Lili;;Horv\xE1th Judit;K\xF5r\xF6si Iskola;",
      "PK00000004X;Kiss Anna;;-;Bolyai Gimn\xE1zium;KOZ",
  });
}

// Collects the requested pause lengths, so the wait after a found ID is checked without sleeping.
struct Recorder {
  std::vector<int> pauses;
  TPersForm::PauseFunction Pause() {
    return [this](int ms) { pauses.push_back(ms); };
  }
};

// Converts the byte string with ToQString, the same way the form's texts are compared elsewhere.
QString Text(const char* cp1250) { return ToQString(cp1250); }

// A radio button takes a click on its circle or its text, not on the empty
// rest of its row.
void ClickRadio(QRadioButton* button) {
  QTest::mouseClick(button, Qt::LeftButton, {},
                    QPoint(8, button->height() / 2));
}

}  // namespace

class PersFormTest : public QObject {
  Q_OBJECT

 private slots:
  void ShowsAnEmptyFormAndTheMemberCount() {
    const DirectoryLists directory = OpenDirectory();
    Recorder recorder;
    TPersForm form(directory, recorder.Pause());
    // An ID set before show() is cleared when the form is shown; it is checked to be empty below.
    form.AzonositoE()->setText(QStringLiteral("PK00000001"));
    form.show();
    QCOMPARE(
        form.windowTitle(),
        QString::fromUtf8(
            "  Írja be a PELIKOR-azonosítóját majd kattintson az Ellenőrizre"));
    QCOMPARE(form.StatusBar1()->text(),
             QString::fromUtf8("Regisztrált felhasználók száma: 4"));
    QVERIFY(form.VanRBtn()->isChecked());
    QVERIFY(form.AzonositoE()->text().isEmpty());
    QCOMPARE(form.focusWidget(), form.AzonositoE());
    QCOMPARE(form.AzonositoE()->toolTip(), QStringLiteral("10 karakter"));
    // OK stays disabled until a check finds an ID; Check is always available.
    QVERIFY(!form.OkBtn()->isEnabled());
    QVERIFY(form.CheckBtn()->isEnabled());
    for (QLineEdit* field :
         {form.NevemE(), form.IskolamE(), form.TanaromE(), form.KorcsopE()}) {
      QVERIFY(!field->isEnabled());
      QVERIFY(field->text().isEmpty());
    }
    QVERIFY(!form.NagyKoruCBox()->isChecked());
  }

  void CheckFindsOnlyTheWholeId_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("found");
    QTest::addColumn<std::string>("name");
    QTest::addColumn<bool>("adult");
    QTest::addColumn<std::string>("teacher");
    QTest::addColumn<std::string>("school");
    QTest::addColumn<std::string>("category");
    QTest::addColumn<std::string>("sign_in_name");
    // A member who is not marked adult signs in with the initials of the name's words, as "TR" and
    // "FL" show; an adult signs in with the full name.
    QTest::newRow("younger member signs in with initials")
        << "PK00000001" << true << std::string("T\xF3th R\xE9ka") << false
        << std::string("Varga Ildik\xF3") << std::string("Bolyai Gimn\xE1zium")
        << std::string("KOZ") << std::string("TR");
    // "Nagykoru" in the third field ticks the adult box, and "-" as teacher gives an empty
    // teacher.
    QTest::newRow("adult keeps the full name, teacher - is none")
        << "PK00000002" << true << std::string("Nagy B\xE1lint") << true
        << std::string()
        << std::string(
               "Pet\xF5"
               "fi Szakgimn\xE1zium")
        << std::string("FELN") << std::string("Nagy B\xE1lint");
    // An empty category field is shown as "teszt".
    QTest::newRow("empty category is teszt")
        << "PK00000003" << true << std::string("Fekete Lili") << false
        << std::string("Horv\xE1th Judit") << std::string("K\xF5r\xF6si Iskola")
        << std::string("teszt") << std::string("FL");
    // Only a whole ID matches: this one is the start of several registered IDs, and the next row's
    // ID is the start of the 11-character registered ID.
    QTest::newRow("prefix of a registered id")
        << "PK0000000" << false << std::string() << false << std::string()
        << std::string() << std::string() << std::string();
    QTest::newRow("registered id continues after the typed one")
        << "PK00000004" << false << std::string() << false << std::string()
        << std::string() << std::string() << std::string();
    QTest::newRow("unknown id")
        << "PK99999999" << false << std::string() << false << std::string()
        << std::string() << std::string() << std::string();
    // Nothing typed gives a different status text from an unknown ID.
    QTest::newRow("nothing typed")
        << "" << false << std::string() << false << std::string()
        << std::string() << std::string() << std::string();
  }

  void CheckFindsOnlyTheWholeId() {
    QFETCH(QString, typed);
    QFETCH(bool, found);
    QFETCH(std::string, name);
    QFETCH(bool, adult);
    QFETCH(std::string, teacher);
    QFETCH(std::string, school);
    QFETCH(std::string, category);
    QFETCH(std::string, sign_in_name);
    const DirectoryLists directory = OpenDirectory();
    Recorder recorder;
    TPersForm form(directory, recorder.Pause());
    form.show();
    form.AzonositoE()->setText(typed);

    form.CheckBtnClick();

    QCOMPARE(form.MemberSignedIn(), found);
    QCOMPARE(form.OkBtn()->isEnabled(), found);
    QCOMPARE(form.NevemE()->text(), ToQString(name));
    QCOMPARE(form.TanaromE()->text(), ToQString(teacher));
    QCOMPARE(form.IskolamE()->text(), ToQString(school));
    QCOMPARE(form.KorcsopE()->text(), ToQString(category));
    QCOMPARE(form.NagyKoruCBox()->isChecked(), adult);
    for (QLineEdit* field :
         {form.NevemE(), form.IskolamE(), form.TanaromE(), form.KorcsopE()}) {
      QVERIFY(!field->isEnabled());
    }
    const MemberSignIn sign_in = form.SignIn();
    QCOMPARE(sign_in.signed_in, found);
    QCOMPARE(sign_in.sign_in_name, sign_in_name);
    QCOMPARE(sign_in.school, school);
    QCOMPARE(sign_in.teacher, teacher);
    QCOMPARE(sign_in.category, found ? category : std::string());
    if (found) {
      QCOMPARE(form.AzonositoE()->text(), typed);
      // A find is followed by a single 500 ms pause, then focus moves to OkBtn, which becomes the
      // default so Enter signs in.
      QCOMPARE(recorder.pauses, std::vector<int>{500});
      QCOMPARE(form.focusWidget(), form.OkBtn());
      QVERIFY(form.OkBtn()->isDefault());
    } else {
      // Kept to be corrected, and said.
      QCOMPARE(form.AzonositoE()->text(), typed);
      // A failed check does not pause and keeps focus in the ID field for correction.
      QVERIFY(recorder.pauses.empty());
      QCOMPARE(form.focusWidget(), form.AzonositoE());
      QCOMPARE(
          form.StatusBar1()->text(),
          typed.isEmpty()
              ? QString::fromUtf8("Írja be a PELIKOR-azonosítóját!")
              : QString::fromUtf8("Nincs ilyen PELIKOR-azonosító: ") + typed);
    }
  }

  // Enter after a mistyped ID checks it again; it never enters anonymously.
  void EnterAfterAWrongIdSignsNobodyIn() {
    const DirectoryLists directory = OpenDirectory();
    Recorder recorder;
    TPersForm form(directory, recorder.Pause());
    form.show();
    // Nine characters, so the ID is not found.
    QTest::keyClicks(form.AzonositoE(), QStringLiteral("PK0000001"));
    QTest::keyClick(form.AzonositoE(), Qt::Key_Return);
    // Focus is still in the ID field, so the second Return checks again instead of signing in
    // anonymously.
    QTest::keyClick(form.focusWidget(), Qt::Key_Return);

    QVERIFY(form.isVisible());
    QCOMPARE(form.AzonositoE()->text(), QStringLiteral("PK0000001"));
    // Typed over, it finds the member.
    QTest::keyClicks(form.AzonositoE(), QStringLiteral("PK00000001"));
    QTest::keyClick(form.AzonositoE(), Qt::Key_Return);
    QCOMPARE(form.NevemE()->text(), QString::fromUtf8("Tóth Réka"));
  }

  void AWrongIdAfterARightOneSignsNobodyIn() {
    const DirectoryLists directory = OpenDirectory();
    Recorder recorder;
    TPersForm form(directory, recorder.Pause());
    form.show();
    form.AzonositoE()->setText(QStringLiteral("PK00000002"));
    form.CheckBtnClick();
    QVERIFY(form.OkBtn()->isEnabled());

    // A wrong ID after a right one clears the data found before and disables OK, so clicking OK
    // leaves the form open.
    form.AzonositoE()->setText(QStringLiteral("PK0000002"));
    form.CheckBtnClick();

    QVERIFY(!form.MemberSignedIn());
    QVERIFY(!form.OkBtn()->isEnabled());
    QVERIFY(form.NevemE()->text().isEmpty());
    QVERIFY(!form.NagyKoruCBox()->isChecked());
    QTest::mouseClick(form.OkBtn(), Qt::LeftButton);
    QVERIFY(form.isVisible());
  }

  void NoIdEmptiesTheDataAndOffersTheAnonymousEntry() {
    const DirectoryLists directory = OpenDirectory();
    Recorder recorder;
    TPersForm form(directory, recorder.Pause());
    form.show();
    form.AzonositoE()->setText(QStringLiteral("PK00000001"));
    form.CheckBtnClick();

    // NincsRBtn empties the found data, disables ID entry and the check, and moves focus to
    // NevtelenBtn.
    ClickRadio(form.NincsRBtn());

    QVERIFY(form.NincsRBtn()->isChecked());
    QVERIFY(!form.AzonositoE()->isEnabled());
    QVERIFY(!form.CheckBtn()->isEnabled());
    QVERIFY(form.NevemE()->text().isEmpty());
    QVERIFY(form.KorcsopE()->text().isEmpty());
    QVERIFY(!form.OkBtn()->isEnabled());
    QVERIFY(!form.MemberSignedIn());
    QCOMPARE(form.focusWidget(), form.NevtelenBtn());

    // Going back to VanRBtn enables ID entry and the check again.
    ClickRadio(form.VanRBtn());
    QVERIFY(form.AzonositoE()->isEnabled());
    QVERIFY(form.CheckBtn()->isEnabled());
  }

  void TheKeyboardSignsAMemberIn() {
    const DirectoryLists directory = OpenDirectory();
    Recorder recorder;
    TPersForm form(directory, recorder.Pause());
    form.show();
    QTest::keyClicks(form.AzonositoE(), QStringLiteral("PK00000003"));
    QTest::keyClick(form.AzonositoE(), Qt::Key_Return);
    QCOMPARE(form.NevemE()->text(), QStringLiteral("Fekete Lili"));
    QCOMPARE(form.focusWidget(), form.OkBtn());

    // Return on the focused default OkBtn accepts the dialog with kMember.
    QTest::keyClick(form.OkBtn(), Qt::Key_Return);

    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(form.Result(), TPersForm::SignInResult::kMember);
    QCOMPARE(form.SignIn().sign_in_name, std::string("FL"));
  }

  // A quick student clicks "&Belépés névvel" while the check still waits.
  void AClickDuringTheCheckPauseSignsIn() {
    const DirectoryLists directory = OpenDirectory();
    TPersForm* dialog = nullptr;
    // The pause callback clicks OK in the middle of the check. The lambda is created before the
    // form exists, so it reads dialog, which is set right after construction. The data are already
    // filled in when the pause comes, so the click signs the member in.
    TPersForm form(directory, [&dialog](int) {
      QTest::mouseClick(dialog->OkBtn(), Qt::LeftButton);
    });
    dialog = &form;
    form.show();
    form.AzonositoE()->setText(QStringLiteral("PK00000002"));
    form.CheckBtnClick();
    QVERIFY(!form.isVisible());
    QCOMPARE(form.Result(), TPersForm::SignInResult::kMember);
    QCOMPARE(form.SignIn().sign_in_name, std::string("Nagy B\xE1lint"));
  }

  void WaysOut_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("kind");
    // The anonymous exit ends with TPersForm::kAnonymousResult as the dialog result.
    QTest::newRow("anonymous entry")
        << "anonymous" << TPersForm::kAnonymousResult
        << int(TPersForm::SignInResult::kAnonymous);
    QTest::newRow("anonymous after a found member")
        << "found, anonymous" << TPersForm::kAnonymousResult
        << int(TPersForm::SignInResult::kAnonymous);
    QTest::newRow("escape") << "escape" << int(QDialog::Rejected)
                            << int(TPersForm::SignInResult::kCancelled);
    QTest::newRow("escape after a found member")
        << "found, escape" << int(QDialog::Rejected)
        << int(TPersForm::SignInResult::kCancelled);
    QTest::newRow("sign in with the name")
        << "found, member" << int(QDialog::Accepted)
        << int(TPersForm::SignInResult::kMember);
  }

  void WaysOut() {
    QFETCH(QString, way);
    QFETCH(int, result);
    QFETCH(int, kind);
    const DirectoryLists directory = OpenDirectory();
    Recorder recorder;
    TPersForm form(directory, recorder.Pause());
    form.show();
    // A way starting with "found" checks a right ID first; the ending of the way picks the exit.
    if (way.startsWith(QStringLiteral("found"))) {
      form.AzonositoE()->setText(QStringLiteral("PK00000001"));
      form.CheckBtnClick();
    }
    if (way.endsWith(QStringLiteral("anonymous"))) {
      QTest::mouseClick(form.NevtelenBtn(), Qt::LeftButton);
    } else if (way.endsWith(QStringLiteral("escape"))) {
      QTest::keyClick(&form, Qt::Key_Escape);
    } else {
      QTest::mouseClick(form.OkBtn(), Qt::LeftButton);
    }
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), result);
    QCOMPARE(int(form.Result()), kind);
  }

  // A member list that cannot be read is not "no such ID": the form says
  // what is wrong and keeps the ID.
  void AnUnreadableMemberHeaderIsSaidAndTheIdKept() {
    DirectoryLists directory = OpenDirectory();
    // With this header the member list cannot be read; the check must say so and keep the ID
    // instead of reporting it unknown.
    directory.member_list_header = "BQM1;" + std::string(31, 'a') + ";1;8192";
    Recorder recorder;
    TPersForm form(directory, recorder.Pause());
    form.show();
    form.AzonositoE()->setText(QStringLiteral("PK00000001"));

    form.CheckBtnClick();

    QVERIFY(!form.MemberSignedIn());
    QVERIFY(!form.OkBtn()->isEnabled());
    QVERIFY(form.CheckBtn()->isEnabled());
    QVERIFY(form.NevemE()->text().isEmpty());
    QCOMPARE(form.AzonositoE()->text(), QStringLiteral("PK00000001"));
    QCOMPARE(form.StatusBar1()->text(),
             QString::fromUtf8("A tagnévsor nem olvasható, az azonosító nem "
                               "ellenőrizhető."));
    QCOMPARE(form.focusWidget(), form.AzonositoE());
  }

  // As under "ulimit -v": the member key's 256 MiB cannot be had, and a
  // right ID must not read as unknown.
  void TooLittleMemoryIsSaidAndTheIdKept() {
    // The address-space cap below cannot run under AddressSanitizer, so the case is skipped there.
    if (test::kAddressSanitizer) {
      QSKIP("a cap on the address space breaks AddressSanitizer");
    }
    // The moderate limits the server seals with; the line need not open, as
    // the memory is asked for first.
    const MemberLimits limits = SealingMemberLimits();
    // The member line is filler of fixed field lengths, as the check fails while asking for memory
    // before it reads the line.
    const DirectoryLists directory = SplitDirectory(
        {"Bolyai Gimn\xE1zium", "***", BucketedMemberHeaderLine({limits, 0}),
         "0;" + std::string(32, 'a') + ";" + std::string(32, 'b') + ";" +
             std::string(160, 'c')});
    Recorder recorder;
    TPersForm form(directory, recorder.Pause());
    form.show();
    form.AzonositoE()->setText(QStringLiteral("AB12345678"));
    {
      // Only the soft limit is lowered, so that it can be raised again.
      rlimit before{};
      QCOMPARE(getrlimit(RLIMIT_AS, &before), 0);
      rlimit capped = before;
      // The cap is the address space in use plus 128 MiB (128u << 20 = 134,217,728 bytes), less
      // than the 256 MiB the key needs, so that request fails.
      capped.rlim_cur = test::AddressSpaceInUse() + (128u << 20);
      QCOMPARE(setrlimit(RLIMIT_AS, &capped), 0);
      form.CheckBtnClick();
      // The limit is restored straight after the check, before any other comparison can fail and
      // leave the function with the cap still in place.
      QCOMPARE(setrlimit(RLIMIT_AS, &before), 0);
    }
    QVERIFY(!form.MemberSignedIn());
    QCOMPARE(form.AzonositoE()->text(), QStringLiteral("AB12345678"));
    QCOMPARE(form.StatusBar1()->text(),
             QString::fromUtf8("Nincs elég memória az azonosító "
                               "ellenőrzéséhez. Zárjon be más programokat, "
                               "majd próbálja újra!"));
    // Both buttons stay enabled, so the user can try again or enter anonymously.
    QVERIFY(form.CheckBtn()->isEnabled());
    QVERIFY(form.NevtelenBtn()->isEnabled());
  }

  void ASealedLineOpensWithItsId() {
    // The smallest limits keep the derivation quick; the scheme is the same.
    MemberSealing sealing = NewMemberSealing();
    // The smallest cost settings keep the key derivation in this case fast.
    sealing.opslimit = 1;
    sealing.memlimit = 8192;
    const std::string fields =
        "Szab\xF3 Zsolt;Nagykoru;Kov\xE1"
        "cs P\xE9ter;Bolyai Gimn\xE1zium;";
    // The line is sealed with the key derived from "AB12345678", so only that exact ID opens it.
    const DirectoryLists directory = SplitDirectory(
        {"Bolyai Gimn\xE1zium", "***", MemberHeaderLine(sealing),
         SealMemberLine(*DeriveMemberKey(sealing, "AB12345678"), fields)});
    Recorder recorder;
    TPersForm form(directory, recorder.Pause());
    form.show();
    // A sealed line counts as a member too, giving 1.
    QCOMPARE(form.StatusBar1()->text(),
             QString::fromUtf8("Regisztrált felhasználók száma: 1"));

    // One character short, this ID derives a different key, so the line does not open.
    form.AzonositoE()->setText(QStringLiteral("AB1234567"));
    form.CheckBtnClick();
    QVERIFY(!form.MemberSignedIn());

    form.AzonositoE()->setText(QStringLiteral("AB12345678"));
    form.CheckBtnClick();
    QVERIFY(form.MemberSignedIn());
    QCOMPARE(form.NevemE()->text(), Text("Szab\xF3 Zsolt"));
    QCOMPARE(form.TanaromE()->text(), Text("Kov\xE1"
                                           "cs P\xE9ter"));
    // As with open lines, an empty category reads "teszt", the adult mark ticks the box, and an
    // adult signs in with the full name.
    QCOMPARE(form.KorcsopE()->text(), QStringLiteral("teszt"));
    QVERIFY(form.NagyKoruCBox()->isChecked());
    QCOMPARE(form.SignIn().sign_in_name, std::string("Szab\xF3 Zsolt"));
  }
};

}  // namespace billora

QTEST_MAIN(billora::PersFormTest)
#include "pers_form_test.moc"
