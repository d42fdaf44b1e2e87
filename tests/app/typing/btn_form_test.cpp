// The keyboard practice window: its keys, the key and finger colour each
// character lights, the Shift and AltGr captions and lights, the capitals
// warning, the home-row demonstration, Esc, and the window reached through
// Súgó > Billentyűzet with the key sound of the sound settings.

#include "app/typing/btn_form.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QStandardPaths>
#include <QTest>
#include <memory>
#include <vector>

#include "app/shell/main_form.h"
#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "app/typing/key_cap.h"
#include "app/typing/keyboard_command.h"
#include "app/typing/sound_player.h"
#include "app/typing/writing_aids.h"

namespace billora {
namespace {

// These are the caption colours that CaptionColour() is compared against in the tests below, one
// per finger group. For example, the letters j, k and l come out fuchsia, blue and yellow.
const QColor kCaptionGreen(0x00, 0x80, 0x00);
const QColor kCaptionYellow(0xFF, 0xFF, 0x00);
const QColor kCaptionBlue(0x00, 0x00, 0xFF);
const QColor kCaptionRed(0xFF, 0x00, 0x00);
const QColor kCaptionFuchsia(0xFF, 0x00, 0xFF);
const QColor kCaptionMaroon(0x80, 0x00, 0x00);

// sendEvent delivers the event synchronously, so the lights, captions and sound count can be
// checked on the very next line.
void Press(QWidget& window, int key, const QString& text = QString(),
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(&window, &press);
}

// This is the key-up counterpart of Press. The key code, text and modifiers are passed the same
// way, so a release can be matched to its press.
void Release(QWidget& window, int key, const QString& text = QString(),
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(&window, &release);
}

// Lets a single-shot timer run out now, through its own signal.
void Fire(QTimer& timer) {
  // The timer must already be running. It is stopped so it cannot fire a second time later, and
  // then its timeout signal is emitted at once through the meta-object, which runs the same slots
  // a real timeout would.
  QVERIFY(timer.isActive());
  timer.stop();
  QVERIFY(QMetaObject::invokeMethod(&timer, "timeout"));
}

// Collects the indices of all buttons drawn pressed, in ascending index order, so expected vectors
// must be written in that order.
std::vector<int> LitKeys(const TBtnForm& window) {
  std::vector<int> lit;
  for (int index = 0; index < kKeyboardButtonCount; ++index) {
    if (window.Button(index)->isDown()) lit.push_back(index);
  }
  return lit;
}

// Both ends are included, so the range 0 to 12 joins 13 captions.
QString Captions(const TBtnForm& window, int from, int to) {
  QString text;
  for (int index = from; index <= to; ++index) {
    text += window.Button(index)->text();
  }
  return text;
}

// Counts every way of making a sound, whether built-in, file or beep, as one play each. The
// counter is held by reference so the test can still read it after the sound player has taken
// ownership of this output.
class CountingOutput : public SoundOutput {
 public:
  explicit CountingOutput(int& played) : played_(played) {}
  void PlayBuiltIn() override { ++played_; }
  void PlayFile(const QString&) override { ++played_; }
  void Beep() override { ++played_; }

 private:
  int& played_;
};

}  // namespace

class BtnFormTest : public QObject {
  Q_OBJECT

 private slots:
  // Standard-paths test mode points any settings or files the window or main form touches at test
  // locations.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  // Each row gives the key code, the event text, the indices expected lit in ascending order, and
  // the caption colour of the struck key. A character outside the code page, such as ø, still
  // lights key 0 in green. The @ sign lights key 41 together with AltGr.
  void StruckKeyLightsInItsFingerColour_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::vector<int>>("lit");
    QTest::addColumn<QColor>("colour");
    const auto row = [](const char* name, int key, const char* text,
                        std::vector<int> lit, QColor colour) {
      QTest::newRow(name) << key << QString::fromUtf8(text) << lit << colour;
    };
    row("small o double acute", Qt::Key_unknown, "ő", {23}, kCaptionGreen);
    row("capital O double acute", Qt::Key_unknown, "Ő", {23}, kCaptionGreen);
    row("at sign is AltGr+V", Qt::Key_At, "@", {41, kAltGrButton}, kCaptionRed);
    row("u double acute", Qt::Key_unknown, "ű", {36}, kCaptionGreen);
    row("five", Qt::Key_5, "5", {5}, kCaptionRed);
    row("j", Qt::Key_J, "j", {31}, kCaptionFuchsia);
    row("k", Qt::Key_K, "k", {32}, kCaptionBlue);
    row("l", Qt::Key_L, "l", {33}, kCaptionYellow);
    row("question mark", Qt::Key_Question, "?", {45}, kCaptionBlue);
    row("space", Qt::Key_Space, " ", {kSpaceButton}, kCaptionMaroon);
    row("Enter", Qt::Key_Return, "\r", {kEnterButton}, kCaptionMaroon);
    row("Tab", Qt::Key_Tab, "\t", {kTabButton}, QColor(Qt::black));
    row("Backspace", Qt::Key_Backspace, "\b", {kBackSpaceButton},
        QColor(Qt::black));
    row("outside the code page", Qt::Key_unknown, "ø", {0}, kCaptionGreen);
  }

  // Every struck character plays the key sound exactly once, shows no message, and starts a 100 ms
  // highlight. After the release and that timer running out, the key light goes out.
  void StruckKeyLightsInItsFingerColour() {
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(std::vector<int>, lit);
    QFETCH(QColor, colour);
    ScriptedPrompter prompter;
    int sounds = 0;
    TBtnForm window(prompter, [&sounds] { ++sounds; });

    Press(window, key, text);

    QCOMPARE(LitKeys(window), lit);
    // The colour is read from the first lit index, which is the struck key itself and not AltGr.
    QCOMPARE(window.Button(lit.front())->CaptionColour(), colour);
    QCOMPARE(sounds, 1);
    QVERIFY(prompter.shown().empty());
    QCOMPARE(window.HighlightTimer().interval(), 100);
    Release(window, key, text);
    Fire(window.HighlightTimer());
    // The struck key goes dark; AltGr stays lit until the next key.
    std::vector<int> after;
    // Only rows that lit two buttons, the AltGr ones, keep AltGr lit after the highlight ends.
    if (lit.size() > 1) after.push_back(kAltGrButton);
    QCOMPARE(LitKeys(window), after);
  }

  // Shift alone swaps the captions, lights the right Shift, and makes no sound.
  void ShiftShowsTheShiftCaptions() {
    ScriptedPrompter prompter;
    int sounds = 0;
    TBtnForm window(prompter, [&sounds] { ++sounds; });
    // Keys 0 to 9 show digits and keys 10 to 12 show Ö, Ü and Ó. Under Shift, only the digit
    // captions change, while Ö, Ü and Ó stay the same.
    QCOMPARE(Captions(window, 0, 12), QString::fromUtf8("0123456789ÖÜÓ"));

    Press(window, Qt::Key_Shift, QString(), Qt::ShiftModifier);
    QCOMPARE(Captions(window, 0, 12), QString::fromUtf8("§´\"+!%/=()ÖÜÓ"));
    QCOMPARE(Captions(window, 45, 47), QStringLiteral("?:_"));
    QCOMPARE(LitKeys(window), std::vector<int>{kRightShiftButton});
    QCOMPARE(sounds, 0);

    // A shifted colon lights key 46 as well as the right Shift, which is still held.
    Press(window, Qt::Key_Colon, QStringLiteral(":"), Qt::ShiftModifier);
    QCOMPARE(LitKeys(window), (std::vector<int>{46, kRightShiftButton}));
    Release(window, Qt::Key_Colon, QStringLiteral(":"), Qt::ShiftModifier);
    // A key going up takes the Shift light; the captions wait for Shift.
    QCOMPARE(LitKeys(window), std::vector<int>{46});
    QCOMPARE(window.Button(0)->text(), QString::fromUtf8("§"));

    Release(window, Qt::Key_Shift);
    QCOMPARE(Captions(window, 0, 9), QStringLiteral("0123456789"));
    QCOMPARE(Captions(window, 45, 47), QStringLiteral(",.-"));
  }

  // Alt and Control each light their own key. Control with Alt lights AltGr, which stays lit after
  // both are released until another key is struck.
  void AltControlAndAltGrLight() {
    ScriptedPrompter prompter;
    TBtnForm window(prompter, nullptr);
    Press(window, Qt::Key_Alt, QString(), Qt::AltModifier);
    QCOMPARE(LitKeys(window), std::vector<int>{kAltButton});
    Release(window, Qt::Key_Alt);
    Press(window, Qt::Key_Control, QString(), Qt::ControlModifier);
    QCOMPARE(LitKeys(window), std::vector<int>{kLeftControlButton});
    // Control with Alt is AltGr.
    Press(window, Qt::Key_Alt, QString(),
          Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(LitKeys(window),
             (std::vector<int>{kLeftControlButton, kAltGrButton}));
    Release(window, Qt::Key_Alt);
    QCOMPARE(LitKeys(window), std::vector<int>{kAltGrButton});
    Release(window, Qt::Key_Control);
    QCOMPARE(LitKeys(window), std::vector<int>{kAltGrButton});
    // A plain letter clears the AltGr light that was left on, so only key 25 remains lit.
    Press(window, Qt::Key_A, QStringLiteral("a"));
    QCOMPARE(LitKeys(window), std::vector<int>{25});

    // The AltGr key of an X11 keyboard.
    Press(window, Qt::Key_AltGr);
    // Qt::Key_AltGr on its own lights AltGr next to the letter that is still lit.
    QCOMPARE(LitKeys(window), (std::vector<int>{25, kAltGrButton}));
  }

  // A shifted capital F raises one warning. The captions are back to their unshifted form (0, 1, 2
  // rather than the Shift captions), and key 28 still lights in red with one sound.
  void CapitalAToZWarnsThenLightsTheLetter() {
    ScriptedPrompter prompter;
    int sounds = 0;
    TBtnForm window(prompter, [&sounds] { ++sounds; });
    Press(window, Qt::Key_Shift, QString(), Qt::ShiftModifier);

    Press(window, Qt::Key_F, QStringLiteral("F"), Qt::ShiftModifier);

    QCOMPARE(prompter.shown().size(), std::size_t{1});
    QCOMPARE(prompter.shown()[0].kind, MessageKind::kWarning);
    QCOMPARE(ToQString(prompter.shown()[0].text),
             QString::fromUtf8("A nagybetűk nem gyakorolhatók"));
    QCOMPARE(Captions(window, 0, 2), QStringLiteral("012"));
    QCOMPARE(LitKeys(window), std::vector<int>{28});
    QCOMPARE(window.Button(28)->CaptionColour(), kCaptionRed);
    QCOMPARE(sounds, 1);
  }

  // The first timer starts only when the window is shown, as a 1200 ms single shot. When it fires,
  // the eight home-row keys light one at a time with pauses of 100, 100, 150 and 150 ms per hand.
  // After the last step nothing is lit, both timers are stopped, and no sound has played.
  void HomeRowDemonstrationAfterShowing() {
    ScriptedPrompter prompter;
    int sounds = 0;
    TBtnForm window(prompter, [&sounds] { ++sounds; });
    QVERIFY(!window.Timer1().isActive());
    window.show();
    QVERIFY(window.Timer1().isActive());
    QVERIFY(window.Timer1().isSingleShot());
    QCOMPARE(window.Timer1().interval(), 1200);
    QVERIFY(LitKeys(window).empty());

    Fire(window.Timer1());
    const std::vector<int> keys = {25, 26, 27, 28, 31, 32, 33, 34};
    const std::vector<int> pauses = {100, 100, 150, 150, 100, 100, 150, 150};
    for (std::size_t step = 0; step < keys.size(); ++step) {
      QCOMPARE(LitKeys(window), std::vector<int>{keys[step]});
      QCOMPARE(window.DemonstrationTimer().interval(), pauses[step]);
      Fire(window.DemonstrationTimer());
    }
    QVERIFY(LitKeys(window).empty());
    QVERIFY(!window.DemonstrationTimer().isActive());
    QVERIFY(!window.Timer1().isActive());
    QCOMPARE(sounds, 0);
  }

  // Esc hides the window and leaves the dialog result as Rejected.
  void EscCloses() {
    ScriptedPrompter prompter;
    TBtnForm window(prompter, nullptr);
    window.show();
    Press(window, Qt::Key_Escape, QStringLiteral("\x1b"));
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Rejected));
  }

  // Plain keys are 36 x 36 at a 40-pixel pitch from x = 12, so key 6 sits at 12 + 6 * 40 = 252.
  // Key 7 at 298 is 6 pixels beyond the 292 that pitch alone would give. The é key has no caption
  // text.
  void KeysTitleAndPlaces_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("caption");
    QTest::newRow("0") << 0 << QRect(12, 12, 36, 36) << QStringLiteral("0");
    QTest::newRow("6, last of the left hand")
        << 6 << QRect(252, 12, 36, 36) << QStringLiteral("6");
    QTest::newRow("7, right hand moves 6")
        << 7 << QRect(298, 12, 36, 36) << QStringLiteral("7");
    QTest::newRow("Z") << 18 << QRect(279, 52, 36, 36) << QStringLiteral("Z");
    QTest::newRow("H") << 30 << QRect(291, 92, 36, 36) << QStringLiteral("H");
    QTest::newRow("E acute, a picture")
        << 34 << QRect(451, 92, 36, 36) << QString();
    QTest::newRow("I acute")
        << 37 << QRect(61, 132, 36, 36) << QString::fromUtf8("Í");
    QTest::newRow("N") << 43 << QRect(307, 132, 36, 36) << QStringLiteral("N");
    QTest::newRow("space") << 48 << QRect(172, 172, 280, 36)
                           << QString::fromUtf8("K ö z b i l l e n t y ű");
    QTest::newRow("Enter") << 49 << QRect(573, 52, 54, 77)
                           << QStringLiteral("Enter");
    QTest::newRow("Back Space")
        << 50 << QRect(538, 12, 89, 36) << QStringLiteral("Back Space");
    QTest::newRow("left Shift")
        << 53 << QRect(12, 132, 47, 36) << QStringLiteral("Shift");
    QTest::newRow("right Shift")
        << 54 << QRect(507, 132, 120, 36) << QStringLiteral("Shift");
    QTest::newRow("right Control")
        << 56 << QRect(569, 172, 58, 36) << QStringLiteral("Control  ");
    QTest::newRow("Alt Gr")
        << 58 << QRect(456, 172, 52, 36) << QStringLiteral("Alt Gr");
  }

  // Every window has the same title and flags, with no close button, no system menu, and a
  // maximised state. It also keeps the focus button hidden. Each key shows a marker exactly when
  // its layout entry is on the home row.
  void KeysTitleAndPlaces() {
    QFETCH(int, index);
    QFETCH(QRect, place);
    QFETCH(QString, caption);
    ScriptedPrompter prompter;
    TBtnForm window(prompter, nullptr);
    QCOMPARE(window.windowTitle(),
             QString::fromUtf8("Ritmavo - Billentyűzet               "
                               "( K i l é p é s:  ESC )"));
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(window.windowState().testFlag(Qt::WindowMaximized));
    QCOMPARE(window.Button(index)->geometry(), place);
    QCOMPARE(window.Button(index)->text(), caption);
    QCOMPARE(window.Button(index)->HasMarker(), KeyboardKeyAt(index).home_row);
    QVERIFY(window.Button(kFocusButton)->isHidden());
  }

  // The help-menu action BillItem runs the keyboard command. Its exec_form hook stands in for the
  // modal run, so the window is driven from inside it. Three keys are struck (Ő, @ and Esc) but
  // only two sounds are counted, so Esc plays none under kSoundOnKeys.
  void ReachedFromTheHelpMenuWithTheKeySound() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    int played = 0;
    SoundPlayer& sounds = form.aids().sounds();
    sounds.SetOutput(std::make_unique<CountingOutput>(played));
    sounds.set_plain_beep(false);
    sounds.set_sound_mode(kSoundOnKeys);
    auto* command = &form.keyboard();
    QVERIFY(command != nullptr);
    bool maximised = false;
    std::vector<int> lit_for_o, lit_for_at;
    QColor colour_of_o, colour_of_at;
    bool closed_by_esc = false;
    // The values are captured inside the hook because the window exists only while exec_form runs.
    // The hook's return value stands in for the dialog result.
    command->exec_form = [&](TBtnForm& window) {
      window.show();
      maximised = window.windowState().testFlag(Qt::WindowMaximized);
      Press(window, Qt::Key_unknown, QString::fromUtf8("Ő"), Qt::ShiftModifier);
      lit_for_o = LitKeys(window);
      colour_of_o = window.Button(23)->CaptionColour();
      Press(window, Qt::Key_At, QStringLiteral("@"));
      lit_for_at = LitKeys(window);
      colour_of_at = window.Button(41)->CaptionColour();
      Press(window, Qt::Key_Escape, QStringLiteral("\x1b"));
      closed_by_esc = !window.isVisible();
      return window.result();
    };

    form.ActionNamed(QStringLiteral("BillItem"))->trigger();

    QVERIFY(maximised);
    QCOMPARE(lit_for_o, std::vector<int>{23});
    QCOMPARE(colour_of_o, kCaptionGreen);
    QCOMPARE(lit_for_at, (std::vector<int>{41, kAltGrButton}));
    QCOMPARE(colour_of_at, kCaptionRed);
    QVERIFY(closed_by_esc);
    QCOMPARE(played, 2);
    QVERIFY(prompter.shown().empty());
  }

  // With kSoundNone the key still lights, but the output is never called. This window is never
  // shown and the hook returns 0.
  void SilentWithTheSoundOff() {
    ScriptedPrompter prompter;
    TMainForm form(&prompter);
    int played = 0;
    form.aids().sounds().SetOutput(std::make_unique<CountingOutput>(played));
    form.aids().sounds().set_sound_mode(kSoundNone);
    std::vector<int> lit;
    form.keyboard().exec_form = [&lit](TBtnForm& window) {
      Press(window, Qt::Key_A, QStringLiteral("a"));
      lit = LitKeys(window);
      return 0;
    };
    form.ActionNamed(QStringLiteral("BillItem"))->trigger();
    QCOMPARE(lit, std::vector<int>{25});
    QCOMPARE(played, 0);
  }
};

}  // namespace billora

QTEST_MAIN(billora::BtnFormTest)
#include "btn_form_test.moc"
