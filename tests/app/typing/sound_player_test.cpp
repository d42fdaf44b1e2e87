// The key sounds: the toolbar toggle, the sound mode and rhythm dialogs, the
// rhythm on Timer1, the sound test dialog, and the sounds of the time-up.

#include "app/typing/sound_player.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/shell/main_form.h"
#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "app/typing/hang_form.h"
#include "app/typing/hang_test_form.h"
#include "app/typing/rhythm_form.h"
#include "app/typing/writing_aids.h"
#include "engine/typing/key_sound.h"
#include "tests/app/typing/typing_test_support.h"

namespace billora {

using namespace typing_test;

namespace {

// Counts by kind, plus every sound in the order heard, so order.size() is the total across all
// kinds.
struct Heard {
  int built_in = 0;
  int beeps = 0;
  QStringList files;
  QStringList order;
};

// Records each call of the player's output into a shared Heard.
class RecordingOutput : public SoundOutput {
 public:
  explicit RecordingOutput(Heard& heard) : heard_(heard) {}
  void PlayBuiltIn() override {
    ++heard_.built_in;
    heard_.order << QStringLiteral("built-in");
  }
  void PlayFile(const QString& path) override {
    heard_.files << path;
    heard_.order << QStringLiteral("file");
  }
  void Beep() override {
    ++heard_.beeps;
    heard_.order << QStringLiteral("beep");
  }

 private:
  // A reference, so the test body reads what the player's output recorded.
  Heard& heard_;
};

SoundPlayer& Sounds(TMainForm& form) { return form.aids().sounds(); }

// The recorder is handed over as a unique_ptr and replaces the player's current output.
void Listen(TMainForm& form, Heard& heard) {
  Sounds(form).SetOutput(std::make_unique<RecordingOutput>(heard));
}

}  // namespace

class SoundPlayerTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  // Trace: mode 0 at start gives silence. Pressing the button gives kSoundOnKeys and two built-in
  // sounds. A file then takes their place, and plain_beep wins over the file. Releasing the button
  // silences "g", so 2 + 1 + 1 = 4.
  void ToolbarToggleSoundsEveryKeystroke() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    Heard heard;
    Listen(form, heard);
    Sounds(form).set_plain_beep(false);
    Type(form, "ab");
    QCOMPARE(heard.built_in, 0);  // mode 0 at start

    Sounds(form).hang_btn()->trigger();  // down
    QCOMPARE(Sounds(form).sound_mode(), int(kSoundOnKeys));
    Type(form, "cd");
    QCOMPARE(heard.built_in, 2);
    Sounds(form).set_key_sound_file("/data/klikk.wav");
    Type(form, "e");
    QCOMPARE(heard.files, QStringList{QStringLiteral("/data/klikk.wav")});
    Sounds(form).set_plain_beep(true);
    Type(form, "f");
    QCOMPARE(heard.beeps, 1);

    Sounds(form).hang_btn()->trigger();  // up
    QCOMPARE(Sounds(form).sound_mode(), int(kSoundNone));
    Type(form, "g");
    QCOMPARE(heard.order.size(), 4);
  }

  // choice is the radio button index. A cancelled dialog leaves mode 0 and the button up, though
  // button 1 was checked.
  void SoundModeDialog_data() {
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("button_down");
    QTest::newRow("none") << 0 << true << 0 << false;
    QTest::newRow("keyboard") << 1 << true << 1 << true;
    QTest::newRow("cancelled") << 1 << false << 0 << false;
  }

  void SoundModeDialog() {
    QFETCH(int, choice);
    QFETCH(bool, accepted);
    QFETCH(int, mode);
    QFETCH(bool, button_down);
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    QString caption;
    // The hook takes the place of the modal run: it sets the chosen radio button and returns the
    // dialog's result code.
    Sounds(form).exec_dialog = [&](QDialog& dialog) {
      auto& mode_form = dynamic_cast<THangForm&>(dialog);
      caption = mode_form.windowTitle();
      mode_form.Button(choice)->setChecked(true);
      return accepted ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    form.ActionNamed(QStringLiteral("HangMenuitem"))->trigger();
    QCOMPARE(caption, QStringLiteral("Ritmavo"));
    QCOMPARE(Sounds(form).sound_mode(), mode);
    QCOMPARE(Sounds(form).hang_btn()->isChecked(), button_down);
  }

  // Two dialogs run in turn: the mode form, then the rhythm form.
  void RhythmDialogSetsTheBeat() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    QString shown_value;
    QStringList answers{QStringLiteral("201"), QStringLiteral("120")};
    Sounds(form).exec_dialog = [&](QDialog& dialog) {
      if (auto* mode_form = dynamic_cast<THangForm*>(&dialog)) {
        mode_form->Button(kSoundRhythm)->setChecked(true);
        return int(QDialog::Accepted);
      }
      auto& rhythm = dynamic_cast<TUtemForm&>(dialog);
      shown_value = rhythm.Edit1()->text();
      // "201" is refused with a warning and the dialog stays open. "120" is accepted and ends the
      // loop.
      for (const QString& answer : answers) {
        rhythm.Edit1()->setText(answer);
        rhythm.OkClick();
        if (rhythm.result() == QDialog::Accepted) break;
      }
      return rhythm.result();
    };
    form.ActionNamed(QStringLiteral("HangMenuitem"))->trigger();
    QCOMPARE(shown_value, QStringLiteral("60"));
    QCOMPARE(int(prompter.shown().size()), 1);
    QCOMPARE(prompter.shown()[0].kind, MessageKind::kWarning);
    QCOMPARE(prompter.shown()[0].text, Cp("Hibás érték"));
    // The interval is 60000 ms divided by the beat: 120 gives 500, and the starting 60 gives 1000.
    QCOMPARE(form.aids().timer1().interval(), 500);
    QCOMPARE(Sounds(form).sound_mode(), int(kSoundRhythm));
    QVERIFY(Sounds(form).hang_btn()->isChecked());

    // The beat sounds on Timer1's ticks.
    Heard heard;
    Listen(form, heard);
    Sounds(form).set_plain_beep(false);
    // Each Timer1 tick in rhythm mode sounds once, so two ticks give two built-in sounds.
    form.aids().Timer1Timer();
    form.aids().Timer1Timer();
    QCOMPARE(heard.built_in, 2);
  }

  // Rejecting the rhythm dialog still sets the rhythm mode. The interval keeps 1000 ms from the
  // starting beat of 60.
  void CancelledRhythmStillSwitchesTheRhythmOn() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    Sounds(form).exec_dialog = [&](QDialog& dialog) {
      if (auto* mode_form = dynamic_cast<THangForm*>(&dialog)) {
        mode_form->Button(kSoundRhythm)->setChecked(true);
        return int(QDialog::Accepted);
      }
      return int(QDialog::Rejected);
    };
    form.ActionNamed(QStringLiteral("HangMenuitem"))->trigger();
    QCOMPARE(Sounds(form).sound_mode(), int(kSoundRhythm));
    QCOMPARE(form.aids().timer1().interval(), 1000);
  }

  void RhythmBoxTakesDigitsOnly() {
    ScriptedPrompter prompter;
    TUtemForm rhythm(prompter, 60);
    int beeps = 0;
    // The beep hook counts each refused key.
    rhythm.beep = [&] { ++beeps; };
    // "a" and "-" are both refused, so the text stays "60" and there are two beeps.
    QTest::keyClicks(rhythm.Edit1(), QStringLiteral("a-"));
    QCOMPARE(rhythm.Edit1()->text(), QStringLiteral("60"));
    QCOMPARE(beeps, 2);
    // Backspace takes the 0 and "5" is added, giving "65". Neither key beeps.
    QTest::keyClick(rhythm.Edit1(), Qt::Key_Backspace);
    QTest::keyClicks(rhythm.Edit1(), QStringLiteral("5"));
    QCOMPARE(rhythm.Edit1()->text(), QStringLiteral("65"));
    QCOMPARE(beeps, 2);
  }

  void SoundTestChoosesAndRestores() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    Heard heard;
    Listen(form, heard);
    QTemporaryDir root;
    // The built-in wave's bytes make klikk.wav a readable sound file in the data root.
    const std::string wave = BuiltInKeySoundWave();
    QFile file(root.filePath(QStringLiteral("klikk.wav")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(wave.data(), qint64(wave.size()));
    file.close();
    // The root ends in '/' because sound paths are built by appending the file name to it.
    const std::string data_root = FromQString(root.path()) + "/";
    Sounds(form).set_data_root(data_root);
    Sounds(form).set_plain_beep(true);

    THangTesztForm dialog(Sounds(form));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Hangteszt"));
    QListWidget* list = dialog.ListBox();
    // The rows are the built-in sound, each file in the data root, then the PC speaker. plain_beep
    // is on, so the list starts on row 2.
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->item(0)->text(), QString::fromUtf8("Alapértelmezett"));
    QCOMPARE(list->item(1)->text(), QStringLiteral("klikk.wav"));
    QCOMPARE(list->item(2)->text(), QString::fromUtf8("PC hangszóró"));
    QCOMPARE(list->currentRow(), 2);  // PlainBeep

    list->setCurrentRow(1);
    // Testing the file row chooses that file, turns plain_beep off and plays the file once.
    dialog.TesztClick();
    QVERIFY(!Sounds(form).plain_beep());
    QCOMPARE(Sounds(form).key_sound_file(), data_root + "klikk.wav");
    QCOMPARE(heard.files.size(), 1);
    list->setCurrentRow(0);
    // Clicking the default row clears the file and plays the built-in sound.
    dialog.ListBoxClick1();
    QCOMPARE(Sounds(form).key_sound_file(), std::string());
    QCOMPARE(heard.built_in, 1);

    // Cancel restores the settings the dialog opened with.
    dialog.reject();  // Mégse
    QVERIFY(Sounds(form).plain_beep());
    QCOMPARE(Sounds(form).key_sound_file(), std::string());

    // Opened again on a chosen file, it starts on that file; Alkalmaz keeps.
    Sounds(form).set_plain_beep(false);
    Sounds(form).set_key_sound_file(data_root + "klikk.wav");
    THangTesztForm again(Sounds(form));
    QCOMPARE(again.ListBox()->currentRow(), 1);
    again.ListBox()->setCurrentRow(2);
    // Testing the speaker row gives the only beep. Accepting keeps plain_beep on.
    again.TesztClick();
    again.accept();
    QVERIFY(Sounds(form).plain_beep());
    QCOMPARE(heard.beeps, 1);
  }

  // The settings of a station whose file system ignored case name
  // "KATT.WAV"; the disk holds "katt.wav".
  void SoundFileFoundWhateverItsCase() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    Heard heard;
    Listen(form, heard);
    QTemporaryDir root;
    QFile file(root.filePath(QStringLiteral("katt.wav")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    const std::string wave = BuiltInKeySoundWave();
    file.write(wave.data(), qint64(wave.size()));
    file.close();
    const std::string data_root = FromQString(root.path()) + "/";
    Sounds(form).set_data_root(data_root);
    Sounds(form).set_plain_beep(false);
    // The file is named in upper case, but the recorded path is the lower-case one on disk.
    Sounds(form).set_key_sound_file(data_root + "KATT.WAV");
    Sounds(form).set_sound_mode(kSoundOnKeys);
    Sounds(form).PlayKeySound();
    QCOMPARE(heard.files,
             QStringList{root.filePath(QStringLiteral("katt.wav"))});
    // The sound test starts on that file.
    THangTesztForm dialog(Sounds(form));
    QCOMPARE(dialog.ListBox()->currentItem()->text(),
             QStringLiteral("katt.wav"));
  }

  // The real output is kept. The test passes if playing the built-in sound and a missing file does
  // not crash, and qWait gives any queued playback time to run.
  void RealOutputPlaysWithoutADevice() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    Sounds(form).set_sound_mode(kSoundOnKeys);
    Sounds(form).set_plain_beep(false);
    Sounds(form).PlayKeySound();
    Sounds(form).set_key_sound_file("/nowhere/missing.wav");
    Sounds(form).PlayKeySound();
    QTest::qWait(50);
  }
};

}  // namespace billora

// QTEST_MAIN gives the test its main() and application object.
QTEST_MAIN(billora::SoundPlayerTest)
#include "sound_player_test.moc"
