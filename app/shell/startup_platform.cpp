/*
 * Fills a StartupPlatform with functions that query the running machine through Qt, external
 * command-line tools and a system settings file. Screen queries fall back to fixed values when
 * there is no primary screen. The printer and keyboard-layout queries run tools through
 * ToolOutput, which bounds every wait by kToolTimeoutMs. Each function asks the machine when it is
 * called, not when the struct is built.
 */
#include "app/shell/startup_platform.h"

#include <QDateTime>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QSysInfo>

#include "app/shell/office_session.h"

namespace billora {

namespace {
constexpr int kToolTimeoutMs = 2000;
}  // namespace

// The standard output of a short-lived tool; empty when it is missing,
// fails or hangs.
QString ToolOutput(const QString& program, const QStringList& arguments) {
  // A tool missing from PATH gives an empty answer without any attempt to start it.
  if (QStandardPaths::findExecutable(program).isEmpty()) return {};
  QProcess process;
  process.start(program, arguments);
  // On timeout the process is killed and waited for again, so it has ended before the QProcess
  // object is destroyed. The answer is still empty.
  if (!process.waitForFinished(kToolTimeoutMs)) {
    process.kill();
    process.waitForFinished(kToolTimeoutMs);
    return {};
  }
  // A crash or a non-zero exit code gives an empty answer, even when the tool printed something.
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    return {};
  return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QString SystemDateTimeText() {
  const QLocale locale = QLocale::system();
  const QDateTime now = QDateTime::currentDateTime();
  return locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
         locale.toString(now.time(), QLocale::LongFormat);
}

namespace {

QScreen* Screen() { return QGuiApplication::primaryScreen(); }

// "layout:     us,hu" from setxkbmap; the first layout of the group is the
// active one on a freshly started session.
QString XkbLayoutFromSetxkbmap() {
  const QString query =
      ToolOutput(QStringLiteral("setxkbmap"), {QStringLiteral("-query")});
  // Compiled once. With the multiline option, ^ matches at the start of every line. The capture
  // stops at the first comma or blank: "layout:     us,hu" gives "us".
  static const QRegularExpression line(QStringLiteral("^layout:\\s*([^,\\s]+)"),
                                       QRegularExpression::MultilineOption);
  const QRegularExpressionMatch match = line.match(query);
  return match.hasMatch() ? match.captured(1) : QString();
}

QString XkbLayoutFromSystemSettings() {
  const QString variable = qEnvironmentVariable("XKB_DEFAULT_LAYOUT");
  // The environment variable takes precedence over the file. "hu,us" gives "hu".
  if (!variable.isEmpty()) return variable.section(QLatin1Char(','), 0, 0);
  QFile file(QStringLiteral("/etc/default/keyboard"));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  // The quote is optional: both XKBLAYOUT="hu,us" and XKBLAYOUT=hu give "hu".
  static const QRegularExpression line(
      QStringLiteral("^XKBLAYOUT=\"?([^,\"\\s]+)"),
      QRegularExpression::MultilineOption);
  const QRegularExpressionMatch match =
      line.match(QString::fromUtf8(file.readAll()));
  return match.hasMatch() ? match.captured(1) : QString();
}

}  // namespace

StartupPlatform RealStartupPlatform() {
  StartupPlatform platform;
  platform.work_area = [] {
    // With no primary screen, every screen query returns a fixed fallback instead of dereferencing
    // null.
    return Screen() ? Screen()->availableGeometry() : QRect(0, 0, 1024, 768);
  };
  platform.screen_dpi = [] {
    return Screen() ? qRound(Screen()->logicalDotsPerInchY()) : 96;
  };
  platform.colour_depth = [] { return Screen() ? Screen()->depth() : 32; };
  platform.font_families = [] { return QFontDatabase::families(); };
  platform.resolved_font_family = [](const QString& family) {
    // QFontInfo reports the family actually matched, which can differ from the one asked for.
    return QFontInfo(QFont(family)).family();
  };
  platform.word_processor_present = [] { return OfficeSession::Installed(); };
  platform.count_office_processes = CountForeignOfficeProcesses;
  platform.os_name = [] { return QSysInfo::prettyProductName(); };
  platform.default_printer = [] {
    // "system default destination: NAME" (CUPS); nothing without CUPS.
    const QString answer =
        ToolOutput(QStringLiteral("lpstat"), {QStringLiteral("-d")});
    const int colon = answer.indexOf(QLatin1Char(':'));
    // Everything after the first colon, trimmed: "system default destination: lp0" gives "lp0". An
    // empty or colon-free answer gives an empty name.
    return colon < 0 ? QString() : answer.mid(colon + 1).trimmed();
  };
  platform.language_name = [] {
    return QLocale::system().nativeLanguageName();
  };
  platform.keyboard_layout = [] {
    const QString layout = XkbLayoutFromSetxkbmap();
    // setxkbmap's live answer is preferred; the environment and settings file are used only when
    // it gives nothing.
    return layout.isEmpty() ? XkbLayoutFromSystemSettings() : layout;
  };
  platform.switch_to_hungarian = [] {
    if (QStandardPaths::findExecutable(QStringLiteral("setxkbmap")).isEmpty())
      return false;
    // QProcess::execute returns the exit code, or a negative value when the tool cannot be run.
    // Only 0 counts as success.
    return QProcess::execute(QStringLiteral("setxkbmap"),
                             {QStringLiteral("hu")}) == 0;
  };
  platform.date_time_text = SystemDateTimeText;
  return platform;
}

}  // namespace billora
