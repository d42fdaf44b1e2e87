#pragma once
// A start-up on a made-up machine: the program, temporary and home folders
// inside one temporary folder, the screen, fonts, language and keyboard as
// each test sets them, the consent given unless a test says otherwise.

#include <QCheckBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/shell/about_box.h"
#include "app/shell/main_form.h"
#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "app/window/startup.h"

namespace billora::startup_test {

inline std::string Cp(const char* utf8) {
  return FromQString(QString::fromUtf8(utf8));
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(
      std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

class Machine {
  // First, so that it goes last: the window's files are in it.
  QTemporaryDir dir_;
  std::string root_;

 public:
  explicit Machine(std::string root = {}) : root_(std::move(root)) {
    QStandardPaths::setTestModeEnabled(true);
    if (root_.empty()) root_ = FromQString(dir_.path()) + "/";
    std::filesystem::create_directories(root_ + "program");
    std::filesystem::create_directories(root_ + "tmp");
    std::filesystem::create_directories(root_ + "home");
    options.storage.program_folder = root_ + "program/";
    options.storage.station_config_folder = root_ + "program/";
    options.storage.tmp = root_ + "tmp";
    options.storage.home = root_ + "home";
    options.storage.data_home = root_ + "home/.local/share";
    options.storage.login_name = "kissanna";
    options.today = StorageDate{2026, 12, 13};
    StartupPlatform& platform = options.platform;
    platform.work_area = [this] { return QRect(0, 0, width, height); };
    platform.screen_dpi = [this] { return dpi; };
    platform.colour_depth = [this] { return depth; };
    platform.font_families = [this] { return fonts; };
    // The face drawn for a family: itself when installed, else the
    // stand-in a test names.
    platform.resolved_font_family = [this](const QString& family) {
      return fonts.contains(family) ? family : stand_in_font;
    };
    platform.word_processor_present = [this] { return word_present; };
    platform.count_office_processes = [this](const std::vector<int>&) {
      return office_processes;
    };
    platform.os_name = [] { return QStringLiteral("Debian GNU/Linux 12"); };
    platform.default_printer = [] { return QString(); };
    platform.language_name = [this] { return language; };
    platform.keyboard_layout = [this] { return layout; };
    platform.switch_to_hungarian = [this] {
      ++layout_switches;
      return true;
    };
    platform.date_time_text = [this] { return date_time; };
    options.run_consent = [this](TAboutBox& box) {
      if (consent) {
        box.CheckBox1()->setChecked(true);
        box.CheckBox2()->setChecked(true);
      }
      box.CheckDateFormat();
      box.UpdateOk();
      consent_ok_enabled = box.OkButton()->isEnabled();
      return consent ? 1 : 0;
    };
  }

  // Program folder, temporary folder ("tmp") and home, ending with "/".
  std::string Root() const { return root_; }
  std::string Program() const { return root_ + "program/"; }
  std::string Temp() const { return root_ + "tmp/"; }

  // Builds the window and runs the three stages; false when start-up ended.
  bool Start() {
    form = std::make_unique<TMainForm>(&prompter);
    if (on_window) on_window(*form);
    startup = new Startup(*form, options);
    if (!startup->FormCreate()) return false;
    startup->FormShow(false);
    return startup->Continuation();
  }

  bool Shown(const std::string& text) const {
    for (const auto& shown : prompter.shown()) {
      if (shown.text == text) return true;
    }
    return false;
  }

  int width = 1024, height = 768, dpi = 96, depth = 32;
  QStringList fonts = {QStringLiteral("Courier New"),
                       QStringLiteral("DejaVu Sans")};
  QString stand_in_font = QStringLiteral("DejaVu Sans Mono");
  bool word_present = true;
  int office_processes = 0;  // foreign office processes running
  QString language = QStringLiteral("magyar");
  QString layout = QStringLiteral("hu");
  QString date_time = QStringLiteral("2026. 12. 13. 3:00:00");
  bool consent = true;
  bool consent_ok_enabled = false;
  int layout_switches = 0;

  StartupOptions options;
  // Sees the window before start-up runs (a test's clock, for instance).
  std::function<void(TMainForm&)> on_window;
  ScriptedPrompter prompter;
  std::unique_ptr<TMainForm> form;
  Startup* startup = nullptr;  // owned by the window
};

}  // namespace billora::startup_test
