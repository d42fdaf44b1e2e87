// The keyboard practice window on a real X display: opened from the Súgó
// menu with the mouse, it covers the screen, and keys typed on the X
// server's keyboard (xdotool) light the right key in the right finger's
// colour — the key sound of each one is the moment the lights are read.

#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <vector>

#include "app/typing/btn_form.h"
#include "app/typing/key_cap.h"
#include "app/typing/sound_player.h"
#include "app/typing/writing_aids.h"
#include "tests/app/gui/gui_support.h"

namespace billora {

using namespace gui_test;

namespace {

struct Lights {
  std::vector<int> lit;
  QColor colour;  // of the lit character key
};

// Reads the keyboard window's lights whenever a key sound is played.
class LightsAtEverySound : public SoundOutput {
 public:
  explicit LightsAtEverySound(std::vector<Lights>& seen) : seen_(seen) {}
  void PlayBuiltIn() override { Look(); }
  void PlayFile(const QString&) override { Look(); }
  void Beep() override { Look(); }

 private:
  void Look() {
    auto* window = qobject_cast<TBtnForm*>(QApplication::activeModalWidget());
    if (window == nullptr) return;
    Lights lights;
    for (int index = 0; index < kKeyboardButtonCount; ++index) {
      if (!window->Button(index)->isDown()) continue;
      lights.lit.push_back(index);
      if (index < 48) lights.colour = window->Button(index)->CaptionColour();
    }
    seen_.push_back(lights);
  }

  std::vector<Lights>& seen_;
};

}  // namespace

class KeyboardWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void TypedKeysLightInTheirFingerColour() {
    const QString xdotool =
        QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    QVERIFY2(!xdotool.isEmpty(),
             "xdotool is missing (scripts/install-deps.sh installs it)");
    ClassroomStation station;
    QVERIFY(station.station_set());
    Student student;
    bool opening = false;
    bool covers_screen = false;
    QProcess typist;
    // xdotool reads its text in the locale's encoding.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    typist.setProcessEnvironment(environment);
    DialogAnswerer answerer([&](QWidget* shown) {
      if (!opening) return student.Answer(shown);
      auto* window = qobject_cast<TBtnForm*>(shown);
      if (window == nullptr) {
        EscapeLater(shown);
        return true;
      }
      if (typist.state() == QProcess::NotRunning && typist.exitCode() == 0 &&
          typist.arguments().isEmpty()) {
        covers_screen = window->frameGeometry().contains(
            window->screen()->availableGeometry());
        // The keys go to the window under the pointer.
        QCursor::setPos(window->frameGeometry().center());
        typist.start(xdotool,
                     {QStringLiteral("type"), QStringLiteral("--delay"),
                      QStringLiteral("150"), QString::fromUtf8("ő@")});
        return false;
      }
      if (typist.state() != QProcess::NotRunning) return false;
      EscapeLater(window);
      return true;
    });
    TMainForm& form = station.Start();
    QTRY_VERIFY_WITH_TIMEOUT(station.ready(), 30000);
    std::vector<Lights> seen;
    SoundPlayer& sounds = form.aids().sounds();
    sounds.SetOutput(std::make_unique<LightsAtEverySound>(seen));
    sounds.set_sound_mode(kSoundOnKeys);
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    opening = true;
    QAction* item = form.ActionNamed(QStringLiteral("BillItem"));
    QMenu* help = nullptr;
    for (QObject* holder : item->associatedObjects()) {
      if (auto* menu = qobject_cast<QMenu*>(holder)) help = menu;
    }
    QVERIFY(help != nullptr);
    QMenuBar* bar = form.menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                      bar->actionGeometry(help->menuAction()).center());
    QVERIFY(QTest::qWaitFor([help] { return help->isVisible(); }, 2000));
    // The window runs until the answerer closes it with Esc.
    QTest::mouseClick(help, Qt::LeftButton, Qt::NoModifier,
                      help->actionGeometry(item).center());

    QCOMPARE(typist.exitCode(), 0);
    QVERIFY(covers_screen);
    QCOMPARE(seen.size(), std::size_t{2});
    QCOMPARE(seen[0].lit, std::vector<int>{23});  // Ő
    QCOMPARE(seen[0].colour, QColor(0x00, 0x80, 0x00));
    // "@": V and Alt Gr, whatever this display's keyboard needed (a Shift
    // may be lit too).
    std::vector<int> keys;
    for (int index : seen[1].lit) {
      if (index < 48 || index == kAltGrButton) keys.push_back(index);
    }
    QCOMPARE(keys, (std::vector<int>{41, kAltGrButton}));
    QCOMPARE(seen[1].colour, QColor(0xFF, 0x00, 0x00));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
  }
};

}  // namespace billora

QTEST_MAIN(billora::KeyboardWindowTest)
#include "keyboard_window_test.moc"
