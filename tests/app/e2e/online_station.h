#pragma once
// An online station against the real billora-server: the server on a free
// loopback port with a copy of the sample content and a fresh database,
// the program's folder set up by billora-station as an online station, and
// the window started as main.cpp starts it, the online start included.

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/online/fejlec_form.h"
#include "app/online/online_commands.h"
#include "app/online/pers_form.h"
#include "app/online/practice_chooser.h"
#include "app/shell/main_form.h"
#include "app/typing/typing_hooks.h"
#include "app/typing/writing_aids.h"
#include "app/window/recovery_keeper.h"
#include "app/window/startup.h"
#include "engine/records/recovery_copy.h"
#include "engine/shell/storage_paths.h"
#include "tests/app/gui/gui_support.h"
#include "tests/support/server_process.h"

namespace billora::gui_test {

using test::ServerProcess;

// One value from the server's results database, through the sqlite3
// program.
inline QString QueryResults(const ServerProcess& server, const QString& sql) {
  QProcess sqlite;
  sqlite.start(QStringLiteral("sqlite3"),
               {QStringLiteral("-readonly"),
                QString::fromStdString(server.database().string()), sql});
  sqlite.waitForFinished(10000);
  return QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed();
}

// A page of the server, as a browser gets it.
inline QString FetchPage(const ServerProcess& server, const QString& path) {
  QProcess curl;
  curl.start(
      QStringLiteral("curl"),
      {QStringLiteral("-fsS"), QString::fromStdString(server.Base()) + path});
  curl.waitForFinished(10000);
  return QString::fromUtf8(curl.readAllStandardOutput());
}

// The station's clock runs with real time plus a lead the test gives it, so
// a writing's minutes pass when the test says and never while it types.
class LeadingClock {
 public:
  void Attach(TMainForm& form) {
    TypingClock clock;
    clock.tick_ms = [this] { return steady_.elapsed() + lead_ms_; };
    clock.now = [this] {
      return QDateTime::currentDateTime().addMSecs(lead_ms_);
    };
    form.aids().SetClock(clock);
  }
  void Lead(qint64 ms) { lead_ms_ += ms; }

 private:
  QElapsedTimer steady_ = [] {
    QElapsedTimer timer;
    timer.start();
    return timer;
  }();
  qint64 lead_ms_ = 0;
};

// The program's folder as an online station, home and the temporary
// folder beside it, and BILLORA_SERVER naming the server.
class OnlineStation {
 public:
  OnlineStation()
      : server_(test::FreshServerSetup(
            BILLORA_SERVER_BIN, BILLORA_SAMPLE_CONTENT,
            std::filesystem::path(dir_.path().toStdString()) / "server")) {
    server_.Start();
    QStandardPaths::setTestModeEnabled(true);
    root_ = dir_.path() + QLatin1Char('/');
    std::filesystem::create_directories((root_ + "program").toStdString());
    std::filesystem::create_directories((root_ + "home").toStdString());
    qputenv("HOME", (root_ + "home").toLocal8Bit());
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("tmp");
    qputenv("BILLORA_SERVER", QByteArray::fromStdString(server_.Base()));
    station_set_ = QProcess::execute(QStringLiteral(BILLORA_STATION_BIN),
                                     {QStringLiteral("--config-dir"), Program(),
                                      QStringLiteral("--classroom"),
                                      QStringLiteral("off")}) == 0;
  }

  bool station_set() const { return station_set_ && server_.Running(); }
  QString Program() const { return root_ + "program/"; }
  QString Root() const { return root_; }
  ServerProcess& server() { return server_; }

  // The window and its start-up, as main.cpp starts the program; the
  // countdown steps `countdown_step_ms` apart.
  TMainForm& Start(int countdown_step_ms = 200) {
    form_ = std::make_unique<TMainForm>();
    form_->online().countdown_step_ms = countdown_step_ms;
    StartupOptions options = RealStartupOptions(FromQString(Program()));
    // The station's setup file is the one billora-station wrote here; the
    // test's own folders belong to whoever runs the tests.
    options.storage.station_config_folder = FromQString(Program());
    options.storage.station_config_user.reset();
    options.command_line_file.clear();
    startup_ = new Startup(*form_, std::move(options));
    TMainForm* form = form_.get();
    QObject::connect(startup_, &Startup::Ready, form, [this, form] {
      ready_ = true;
      form->online().OnlineStart();
    });
    if (startup_->FormCreate()) {
      form_->show();
      startup_->FormShow();
    }
    return *form_;
  }
  bool ready() const { return ready_; }
  TMainForm& form() { return *form_; }

  // The program dies while a work is typed: its recovery copy is written
  // and stays on disk as it was (a normal end would take it away).
  void Crash() {
    RecoveryKeeper& keeper = *startup_->recovery();
    keeper.Keep();
    keeper.Flush();
    const std::filesystem::path copy = NativePath(keeper.path());
    std::filesystem::path info = copy;
    info.replace_extension(kRecoveryInfoExtension);
    for (const std::filesystem::path& file : {copy, info}) {
      std::filesystem::copy_file(file, file.string() + ".kept");
    }
    form_.reset();
    startup_ = nullptr;
    ready_ = false;
    for (const std::filesystem::path& file : {copy, info}) {
      std::filesystem::rename(file.string() + ".kept", file);
    }
  }

 private:
  QTemporaryDir dir_;
  ServerProcess server_;
  QString root_;
  bool station_set_ = false;
  std::unique_ptr<TMainForm> form_;
  Startup* startup_ = nullptr;  // owned by the window
  bool ready_ = false;
};

// The text to copy of a sample text as a student types it: the lines after
// the title, from the "*" on, flowing as one paragraph.
inline QString FlowingText(const QString& path) {
  QFile sample(path);
  if (!sample.open(QIODevice::ReadOnly)) return {};
  QStringList lines = QString::fromUtf8(sample.readAll())
                          .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  lines.removeFirst();
  lines[0].remove(0, 1);
  return lines.join(QLatin1Char(' '));
}

inline bool SawMessage(const DialogAnswerer& answerer, const QString& part) {
  const std::vector<QString> texts = answerer.MessageTexts();
  return std::any_of(texts.begin(), texts.end(), [&part](const QString& text) {
    return text.contains(part);
  });
}

// Waits until the writing of a downloaded text has begun: the countdown is
// over and the clock runs.
inline bool WritingStarted(TMainForm& form, int timeout_ms = 60000) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < timeout_ms) {
    if (form.state().timing_running && form.state().online_text &&
        !form.Editor()->isReadOnly() &&
        QApplication::activeModalWidget() == nullptr) {
      return true;
    }
    QTest::qWait(50);
  }
  return false;
}

// The student types `text` at a person's pace on the station's clock: a
// second passes for every five characters (300 a minute), so the work's
// speed is one that the server takes from a typist.
inline bool TypeAtAPersonsPace(LeadingClock& clock, const QString& text) {
  for (qsizetype at = 0; at < text.size(); at += 5) {
    if (at > 0) clock.Lead(1000);
    if (!TypeText(text.mid(at, 5))) return false;
  }
  return true;
}

// The student types `text` into the writing and evaluates it with Ctrl+J.
inline bool TypeAndEvaluate(TMainForm& form, LeadingClock& clock,
                            const QString& text) {
  return (form.isActiveWindow() || ClickBackInto(form)) &&
         TypeAtAPersonsPace(clock, text) &&
         KeyToFocus(Qt::Key_J, QString(), Qt::ControlModifier);
}

// How a student answers what an online station asks: both consents, No to
// the keyboard layout, OK to every notice, the member ID (or the anonymous
// entry), the user-data form accepted the first time and cancelled after,
// the first practice text, Yes to the practice upload. `intercept` sees
// every dialog first and may answer it itself (true: answered).
struct OnlineStudent {
  QString member_id;  // empty: "Névtelen belépés"
  int forms_to_accept = 1;
  int chosen_text = 0;  // the row of the practice chooser
  bool upload = true;
  bool competition = false;  // Yes to writing the competition text
  std::function<bool(QWidget*)> intercept;

  int forms_seen = 0;

  bool Answer(QWidget* shown) {
    if (intercept && intercept(shown)) return true;
    if (auto* box = qobject_cast<QMessageBox*>(shown)) {
      if (box->button(QMessageBox::Ok) != nullptr) {
        ClickButtonLater(box, QMessageBox::Ok);
        return true;
      }
      const QString text = box->text();
      const bool yes =
          (upload && text.contains(QString::fromUtf8("Feltölti"))) ||
          (competition && text.contains(QStringLiteral("versenyfeladatot")));
      ClickButtonLater(box, yes ? QMessageBox::Yes : QMessageBox::No);
      return true;
    }
    const QString name = shown->objectName();
    if (name == QLatin1String("TAboutBox")) return GiveConsent(shown);
    if (auto* form = qobject_cast<TPersForm*>(shown)) {
      if (member_id.isEmpty()) {
        ClickLater(form->NevtelenBtn());
        return true;
      }
      if (!form->property("typed").toBool()) {
        form->setProperty("typed", true);
        QTest::keyClicks(form->AzonositoE(), member_id);
        ClickLater(form->CheckBtn());
        return false;
      }
      if (!form->OkBtn()->isEnabled()) return false;
      ClickLater(form->OkBtn());
      return true;
    }
    if (auto* form = qobject_cast<TFejlecForm*>(shown)) {
      ++forms_seen;
      ClickLater(forms_seen <= forms_to_accept ? form->BitBtn1()
                                               : form->BitBtn2());
      return true;
    }
    if (auto* chooser = qobject_cast<TPracticeChooser*>(shown)) {
      chooser->ListBox1()->setCurrentRow(chosen_text);
      ClickLater(chooser->BitBtn1());
      return true;
    }
    if (name == QLatin1String("TTForm")) {
      ClickLater(shown->findChild<QPushButton*>());
      return true;
    }
    // The countdown and the summary window close themselves.
    if (name == QLatin1String("TCForm") || name == QLatin1String("TShForm")) {
      return true;
    }
    qWarning() << "unexpected dialog" << shown;
    EscapeLater(shown);
    return true;
  }
};

}  // namespace billora::gui_test
