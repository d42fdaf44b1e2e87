// The contestant sign-in dialog: what it shows, how its fields steer the
// focus, and the sign-in against the real billora-server, with the buttons
// and caption it keeps while the check runs.

#include "app/online/az_form.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "engine/online/address_scrambling.h"
#include "engine/online/contestant_sign_in_texts.h"
#include "engine/online/endpoints.h"
#include "engine/online/upload_proof.h"
#include "tests/engine/online/loopback_server.h"
#include "tests/support/server_process.h"
#include "tests/support/whole_file.h"

// Registers std::string with Qt's meta-type system so the test framework can carry it in a
// QVariant.
Q_DECLARE_METATYPE(std::string)

namespace billora {
namespace {

// Counts the paint events of the widget it filters while `when` holds.
class PaintCounter : public QObject {
 public:
  // The counter only counts while this returns true; left empty, no paint is counted at all.
  std::function<bool()> when;
  int count = 0;

 protected:
  // The event is passed on rather than consumed, so the widget still paints while it is being
  // counted.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && when && when()) ++count;
    return QObject::eventFilter(watched, event);
  }
};

namespace fs = std::filesystem;

// A dial that never gets a line.
class NoLine : public InternetDial {
 public:
  // Reports no line and ignores dialling, so the dialog finds itself offline however often it
  // tries.
  bool Connected() override { return false; }
  void Dial() override {}
  void HangUp() override {}
};

// The online side of the main window as the dialog meets it: the channel
// with its statuses and boxes, and what the dialog looked like during each
// wait of the check.
class Station {
 public:
  // The subfolders are created inside a fresh temporary folder, so every station starts with empty
  // work, personal and data folders. The endpoint addresses for the base are stored scrambled and
  // are descrambled before they reach the dialog.
  explicit Station(const std::string& base) {
    folder_ = fs::path(dir_.path().toStdString());
    fs::create_directories(folder_ / "work");
    fs::create_directories(folder_ / "personal");
    fs::create_directories(folder_ / "data");
    const StoredEndpoints endpoints = *EndpointsForBase(base);
    environment.catalogue_address = DescrambleAddress(endpoints.catalogue);
    environment.marker_address = DescrambleAddress(endpoints.marker);
    environment.work_file = folder_ / "work/Temp.RTF";
    environment.personal_folder = folder_ / "personal";
    environment.data_root = folder_ / "data";
  }

  // An empty dial leaves the form to its default dial. The title callback only counts its calls.
  // The raw pointer is kept so that Pause can sample the form's buttons and caption during the
  // channel's waits.
  std::unique_ptr<TAzForm> MakeForm(std::unique_ptr<InternetDial> dial = {}) {
    auto form = std::make_unique<TAzForm>(
        channel, state, environment, [this] { ++titles_cleared; }, nullptr,
        std::move(dial));
    form_ = form.get();
    return form;
  }

  struct Moment {
    bool ok_enabled;
    bool cancel_enabled;
    QString caption;
  };

  fs::path folder() const { return folder_; }

  ContestantSignInInput environment;
  ScriptedPrompter prompter;
  std::vector<std::string> statuses;
  std::vector<Moment> moments;  // at every wait of 100 ms or more
  int titles_cleared = 0;
  UploadState state;
  // Inside a wait of the channel, which hands events to the event loop on
  // its own.
  bool in_pause = false;

 private:
  // Each wait sets in_pause around a single pass of the event loop. A snapshot is taken only for
  // waits of 100 ms or more, and only once a form exists. The thread sleeps only for waits of 1 to
  // 10 ms. For example, Pause(250) records a Moment and does not sleep, while Pause(5) sleeps 5 ms
  // and records nothing.
  void Pause(int ms) {
    in_pause = true;
    if (ms >= 100 && form_ != nullptr) {
      moments.push_back({form_->OKBtn()->isEnabled(),
                         form_->CancelBtn()->isEnabled(),
                         form_->windowTitle()});
    }
    QCoreApplication::processEvents();
    if (ms > 0 && ms <= 10)
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    in_pause = false;
  }

  // Statuses are collected in order. Boxes go to the scripted prompter by kind, and a kind other
  // than warning, error or information shows nothing.
  ChannelUi Ui() {
    ChannelUi ui;
    ui.set_status = [this](std::string_view text) {
      statuses.emplace_back(text);
    };
    ui.show_box = [this](BoxKind kind, std::string_view text) {
      const std::string message(text);
      if (kind == BoxKind::kWarning) prompter.Warn(message);
      if (kind == BoxKind::kError) prompter.Error(message);
      if (kind == BoxKind::kInformation) prompter.Inform(message);
    };
    return ui;
  }

  // Members are destroyed in reverse order, so the channel, waiter and session go before the
  // temporary folder is removed.
  QTemporaryDir dir_;
  fs::path folder_;
  TAzForm* form_ = nullptr;

 public:
  // The order matters here: the waiter points at the session and the channel uses both, so each
  // must be declared after what it uses.
  HttpSession session;
  Waiter waiter{[this](int ms) { Pause(ms); }, &session};
  DownloadChannel channel{session, waiter, Ui()};
};

// This sets the fields directly, with no key events, so no focus change or typing signal is
// simulated.
void Type(TAzForm& form, const char* id, const char* password) {
  form.Edit1()->setText(QString::fromLatin1(id));
  form.Edit2()->setText(QString::fromLatin1(password));
}

// Keeps only the texts of what the prompter showed, in the order it showed them.
std::vector<std::string> Texts(const ScriptedPrompter& prompter) {
  std::vector<std::string> texts;
  for (const ScriptedPrompter::Shown& shown : prompter.shown()) {
    texts.push_back(shown.text);
  }
  return texts;
}

#if defined(BILLORA_SERVER_BIN) && defined(BILLORA_SAMPLE_CONTENT)
// A fresh billora-server on the sample content, in a folder of its own;
// `adjust` may change the copied content before it starts.
class SampleServer {
 public:
  // The hook runs on the copied setup before the process starts, so changed content is what the
  // server serves from its first request.
  explicit SampleServer(
      const std::function<void(test::ServerSetup&)>& adjust = {}) {
    test::ServerSetup setup = test::FreshServerSetup(
        BILLORA_SERVER_BIN, BILLORA_SAMPLE_CONTENT, dir_.path().toStdString());
    if (adjust) adjust(setup);
    process_ = std::make_unique<test::ServerProcess>(std::move(setup));
    process_->Start();
  }
  bool Running() const { return process_->Running(); }
  std::string Base() const { return process_->Base(); }

 private:
  // Declared before the process so that, in reverse destruction, the process goes first and its
  // folder after it.
  QTemporaryDir dir_;
  std::unique_ptr<test::ServerProcess> process_;
};
#endif

}  // namespace

class AzFormTest : public QObject {
  Q_OBJECT

 private slots:
  void ShowsEmptyFieldsInCourierNew() {
    Station station(testing::DeadAddress());
    auto form = station.MakeForm();
    form->show();
    QCOMPARE(form->windowTitle(), QString::fromUtf8("Versenyző azonosítása"));
    QCOMPARE(form->Edit1()->text(), QString());
    QCOMPARE(form->Edit2()->text(), QString());
    QCOMPARE(form->Edit1()->font().family(), QStringLiteral("Courier New"));
    QCOMPARE(form->Edit2()->font().family(), QStringLiteral("Courier New"));
    QCOMPARE(form->Edit2()->echoMode(), QLineEdit::Password);
    QCOMPARE(form->Edit1()->echoMode(), QLineEdit::Normal);
    QCOMPARE(form->OKBtn()->text(), QStringLiteral("OK"));
    QVERIFY(form->OKBtn()->isDefault());
    QCOMPARE(form->CancelBtn()->text(), QString::fromUtf8("Mégse"));
    // The competition's window title has no practice title.
    QCOMPARE(station.titles_cleared, 1);
    QVERIFY(!form->SignedIn());
  }

  // The rows imply an ID of 6 characters and a password of 5. The ID is judged first: with
  // "VA1234" (6) and "alm" (3) the focus lands on the password, while with "VA123" (5) the ID
  // takes the focus even though "alma5" is fine.
  void AFieldOfTheWrongLengthKeepsTheDialogOpen_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("focus_on_password");
    QTest::newRow("6 and 3: the password") << "VA1234"
                                           << "alm" << true;
    QTest::newRow("6 and 6: the password") << "VA1234"
                                           << "alma55" << true;
    QTest::newRow("5 and 5: the ID") << "VA123"
                                     << "alma5" << false;
    QTest::newRow("7 and 3: the ID") << "VA12345"
                                     << "alm" << false;
  }
  void AFieldOfTheWrongLengthKeepsTheDialogOpen() {
    QFETCH(QString, id);
    QFETCH(QString, password);
    QFETCH(bool, focus_on_password);
    Station station(testing::DeadAddress());
    auto form = station.MakeForm();
    form->show();
    // Waiting for activation makes focusWidget meaningful once the warning has been shown.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->Edit1()->setText(id);
    form->Edit2()->setText(password);
    QTest::mouseClick(form->OKBtn(), Qt::LeftButton);
    QCOMPARE(Texts(station.prompter),
             std::vector<std::string>{kFieldLengthWarning});
    QCOMPARE(station.prompter.shown()[0].kind, MessageKind::kWarning);
    QVERIFY(form->isVisible());
    QCOMPARE(form->LastOutcome(), ContestantSignInOutcome::kWrongLength);
    QCOMPARE(form->focusWidget(),
             focus_on_password ? form->Edit2() : form->Edit1());
    QVERIFY(form->OKBtn()->isEnabled());
    // No status means the channel was never used for a field-length refusal.
    QVERIFY(station.statuses.empty());
  }

  // Unlike a wrong length, an empty password closes the dialog silently, with no warning and no
  // channel use.
  void AnEmptyFieldClosesNotSignedIn() {
    Station station(testing::DeadAddress());
    auto form = station.MakeForm();
    form->show();
    Type(*form, "VA1234", "");
    QTest::mouseClick(form->OKBtn(), Qt::LeftButton);
    QVERIFY(!form->isVisible());
    QCOMPARE(form->result(), int(QDialog::Rejected));
    QVERIFY(station.prompter.shown().empty());
    QVERIFY(station.statuses.empty());
  }

  void CancelClosesNotSignedIn() {
    Station station(testing::DeadAddress());
    auto form = station.MakeForm();
    form->show();
    Type(*form, "VA1234", "alma5");
    QTest::mouseClick(form->CancelBtn(), Qt::LeftButton);
    QCOMPARE(form->result(), int(QDialog::Rejected));
    QVERIFY(!form->SignedIn());
    QVERIFY(station.statuses.empty());
  }

  // The dead address is never reached, because the dial reports no line before any request is
  // made. After the refusal, OK stays off and the waiting caption stays, leaving only Cancel.
  void NoConnectionLeavesOnlyCancel() {
    Station station(testing::DeadAddress());
    auto form = station.MakeForm(std::make_unique<NoLine>());
    form->show();
    Type(*form, "VA1234", "alma5");
    // Called directly rather than through a mouse click, since the result is checked straight
    // after it.
    form->OKBtnClick();
    QCOMPARE(form->result(), int(QDialog::Rejected));
    QCOMPARE(form->LastOutcome(), ContestantSignInOutcome::kNoConnection);
    QVERIFY(!form->OKBtn()->isEnabled());
    QVERIFY(form->CancelBtn()->isEnabled());
    QCOMPARE(form->windowTitle(), ToQString(kSignInWaitCaption));
  }

#if defined(BILLORA_SERVER_BIN) && defined(BILLORA_SAMPLE_CONTENT)
  // For the sample contestant the derived upload key depends on both the ID and the password. An
  // empty moments list would mean no wait of 100 ms or more was ever sampled.
  void ASampleContestantSignsInAgainstTheServer() {
    const SampleServer server;
    QVERIFY(server.Running());
    Station station(server.Base());
    auto form = station.MakeForm();
    form->show();
    Type(*form, "VA1234", "alma5");
    QTest::mouseClick(form->OKBtn(), Qt::LeftButton);
    QCOMPARE(form->result(), int(QDialog::Accepted));
    QVERIFY(form->SignedIn());
    QVERIFY(!form->isVisible());
    QCOMPARE(station.state.upload_id, std::string("VA1234"));
    QCOMPARE(station.state.upload_key, DeriveUploadKey("VA1234", "alma5"));
    QVERIFY(station.prompter.shown().empty());
    // Throughout the check both buttons are off under the waiting caption.
    QVERIFY(!station.moments.empty());
    for (const Station::Moment& moment : station.moments) {
      QVERIFY(!moment.ok_enabled);
      QVERIFY(!moment.cancel_enabled);
      QCOMPARE(moment.caption,
               QString::fromUtf8(" Várjon, kapcsolódás az internethez"));
    }
    const auto showed = [&](const char* status) {
      return std::find(station.statuses.begin(), station.statuses.end(),
                       std::string(status)) != station.statuses.end();
    };
    QVERIFY(showed(kConnectedShortText));
    QVERIFY(showed(kListDownloadSucceededText));
  }

  // Each case gets its own station, so the data folder of the first case cannot affect the second.
  void AWrongPasswordOrAWrittenCompetitionIsRefused() {
    const SampleServer server;
    QVERIFY(server.Running());
    {
      Station station(server.Base());
      auto form = station.MakeForm();
      form->show();
      Type(*form, "VA1234", "korte");
      QTest::mouseClick(form->OKBtn(), Qt::LeftButton);
      QCOMPARE(form->result(), int(QDialog::Rejected));
      QCOMPARE(Texts(station.prompter),
               std::vector<std::string>{kNotAdmittedMessage});
      QVERIFY(station.state.upload_id.empty());
    }
    {
      Station station(server.Base());
      // The file is named with the ID written backwards ("VB2025" becomes "5202BV"), and only its
      // presence is set up here.
      std::ofstream(station.folder() / "data/5202BV.txt") << "x";
      auto form = station.MakeForm();
      form->show();
      Type(*form, "VB2025", "korte");
      QTest::mouseClick(form->OKBtn(), Qt::LeftButton);
      QCOMPARE(form->result(), int(QDialog::Rejected));
      // The box text is framed by CRLF pairs, while the last status carries the same words without
      // them.
      QCOMPARE(Texts(station.prompter),
               std::vector<std::string>{std::string("\r\nVB2025") +
                                        kAlreadyWrittenText + "\r\n"});
      QCOMPARE(station.statuses.back(),
               std::string("VB2025") + kAlreadyWrittenText);
      QVERIFY(station.state.upload_id.empty());
    }
  }

  // A zero-delay timer fires inside the event processing that the check does, because OKBtnClick
  // does not return until the check ends. The Escape key and close() arriving there leave the
  // dialog open, and the sign-in still completes as accepted.
  void ClosingDuringTheCheckIsIgnored() {
    const SampleServer server;
    QVERIFY(server.Running());
    Station station(server.Base());
    auto form = station.MakeForm();
    form->show();
    Type(*form, "VC0007", "szilv");
    bool escaped = false;
    bool still_open = false;
    QTimer::singleShot(0, form.get(), [&] {
      QTest::keyClick(form.get(), Qt::Key_Escape);
      form->close();
      escaped = true;
      still_open = form->isVisible();
    });
    form->OKBtnClick();
    QVERIFY(escaped);
    QVERIFY(still_open);
    QCOMPARE(form->result(), int(QDialog::Accepted));
    QVERIFY(form->SignedIn());
  }

  // The password check and the key take a second or more each: the window
  // goes on handling its events (timers, painting) outside the channel's
  // own waits, where before it stood still.
  void TheWindowKeepsPaintingDuringThePasswordCheck() {
    const SampleServer server;
    QVERIFY(server.Running());
    Station station(server.Base());
    auto form = station.MakeForm();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    Type(*form, "VA1234", "alma5");
    // Channel waits are excluded, so anything counted here was handled outside the channel's own
    // event processing.
    const auto in_check = [&] { return form->Checking() && !station.in_pause; };
    PaintCounter paints;
    paints.when = in_check;
    form->installEventFilter(&paints);
    int ticks_in_check = 0;
    // With an interval of 0 the timer fires on every pass of the event loop. Each tick during the
    // check asks for a repaint, which the filter then counts.
    QTimer tick;
    tick.setInterval(0);
    connect(&tick, &QTimer::timeout, form.get(), [&] {
      if (!in_check()) return;
      ++ticks_in_check;
      form->update();
    });
    tick.start();
    QTest::mouseClick(form->OKBtn(), Qt::LeftButton);
    tick.stop();
    QCOMPARE(form->LastOutcome(), ContestantSignInOutcome::kSignedIn);
    QVERIFY(ticks_in_check > 0);
    QVERIFY(paints.count > 0);
  }

  // Too little memory for the check is not a wrong password: the dialog
  // says so and stays with what was typed, for another try.
  void TooLittleMemoryKeepsTheDialogAndItsFields() {
    // Reads the first character of the kernel's overcommit mode. A value of 1 would grant the huge
    // allocation and hide the failure.
    if (std::ifstream("/proc/sys/vm/overcommit_memory").get() == '1') {
      QSKIP("with overcommit always on, 4 TiB would be granted");
    }
    // VA1234's verifier asks for 4 TiB, which no machine grants, and the
    // station's limits let it through.
    bool replaced = false;
    // The 16 replaced characters are exactly "m=524288,t=3,p=1". If that text is missing, replaced
    // stays false and the test fails on the next check instead of running against unchanged
    // content.
    const SampleServer server([&replaced](test::ServerSetup& setup) {
      const fs::path contestants = setup.content / "contestants.txt";
      std::string list = test::ReadWholeFile(contestants);
      const std::size_t limits = list.find("m=524288,t=3,p=1");
      if (limits == std::string::npos) return;
      list.replace(limits, 16, "m=4294967295,t=1,p=1");
      test::WriteWholeFile(contestants, list);
      replaced = true;
    });
    QVERIFY(replaced);
    QVERIFY(server.Running());
    Station station(server.Base());
    // 4294967295 times 1024 bytes is just under 4 TiB, which matches the m value in KiB. The
    // std::size_t operand keeps the product in size_t.
    station.environment.verifier_limits.max_memlimit =
        std::size_t{4294967295} * 1024;
    auto form = station.MakeForm();
    form->show();
    Type(*form, "VA1234", "alma5");
    QTest::mouseClick(form->OKBtn(), Qt::LeftButton);
    QCOMPARE(form->LastOutcome(), ContestantSignInOutcome::kNoMemory);
    QVERIFY(form->isVisible());
    QCOMPARE(Texts(station.prompter),
             std::vector<std::string>{kNoMemoryMessage});
    QCOMPARE(station.prompter.shown()[0].kind, MessageKind::kError);
    QVERIFY(station.prompter.shown()[0].text.find("Hib\xE1s azonos") ==
            std::string::npos);
    QCOMPARE(form->Edit1()->text(), QStringLiteral("VA1234"));
    QCOMPARE(form->Edit2()->text(), QStringLiteral("alma5"));
    QVERIFY(form->OKBtn()->isEnabled());
    QVERIFY(form->CancelBtn()->isEnabled());
    QCOMPARE(form->windowTitle(), QString::fromUtf8("Versenyző azonosítása"));
    // After the memory error, the focus returns to the password field with both typed values
    // intact.
    QCOMPARE(form->focusWidget(), form->Edit2());
    QVERIFY(station.state.upload_id.empty());
    QVERIFY(station.state.upload_key.empty());
  }
#endif
};

}  // namespace billora

QTEST_MAIN(billora::AzFormTest)
#include "az_form_test.moc"
