// Start-up of a classroom station, from creating the main window to the
// ready state: the machine checks, the folders, the consent box, the
// identification, the student folders and today's results. The dialogs
// are answered at once, as a student clicking through them would be
// answered by the dialogs' own code. Target: under 1 s.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/shell/about_box.h"
#include "app/shell/main_form.h"
#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "app/shell/users_form.h"
#include "app/window/startup.h"
#include "engine/shell/config_files.h"
#include "engine/shell/station_setup.h"
#include "engine/text/lines.h"

namespace billora {
namespace {

void ClassroomStartToReady(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir dir;
    const std::string root = FromQString(dir.path()) + "/";
    std::filesystem::create_directories(root + "program");
    std::filesystem::create_directories(root + "tmp");
    const std::string setup =
        JoinCrLf(WithStationSetup({}, StationSetup{true, ""})) + "\r\n";
    std::ofstream(root + "program/" + kSetupFileName, std::ios::binary)
        << setup;
    std::ofstream(root + "program/Nevsor.txt", std::ios::binary)
        << "-9.A-\r\nKiss Anna, KA\r\nNagy Peter, NP\r\n";
    StartupOptions options;
    options.storage.program_folder = root + "program/";
    options.storage.tmp = root + "tmp";
    options.storage.home = root;
    options.storage.login_name = "tanulo";
    options.today = StorageDate{2026, 12, 13};
    options.platform.keyboard_layout = [] { return QStringLiteral("hu"); };
    options.platform.language_name = [] { return QStringLiteral("magyar"); };
    options.platform.date_time_text = [] {
      return QStringLiteral("2026. 12. 13. 3:00:00");
    };
    options.run_consent = [](TAboutBox& box) {
      box.CheckBox1()->setChecked(true);
      box.CheckBox2()->setChecked(true);
      box.CheckDateFormat();
      return 1;
    };
    options.run_users = [](TUsersForm& users) {
      users.OkClick();
      return users.result();
    };
    ScriptedPrompter prompter;
    state.ResumeTiming();

    auto form = std::make_unique<TMainForm>(&prompter);
    auto* startup = new Startup(*form, options);
    bool ready = startup->FormCreate();
    form->show();
    startup->FormShow(false);
    ready = ready && startup->Continuation();
    QApplication::processEvents();
    benchmark::DoNotOptimize(ready);

    state.PauseTiming();
    if (!ready) state.SkipWithError("start-up did not reach the ready state");
    form.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(ClassroomStartToReady)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace billora

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
