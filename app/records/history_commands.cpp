/*
 * Wires the history menu's actions to the views and exports built from a student's stored work.
 * Each command runs its dialogs through hooks_, reads daily (RTF) and progress (.FSR) files from
 * ListFolder, and then either appends rows to the editor and closes with FinishView, writes a CSV
 * file, or opens a key error map. RefreshMenu enables the items only while the folder holds
 * history files. It is re-run through a zero-interval single-shot timer whenever EditorP's text
 * changes, and also when the menu is about to show.
 */
#include "app/records/history_commands.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenu>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <map>
#include <memory>

#include "app/records/history_export_form.h"
#include "app/records/history_view.h"
#include "app/records/key_map_period_form.h"
#include "app/records/progress_chart.h"
#include "app/records/sel_file_form.h"
#include "app/shell/document_commands.h"
#include "app/shell/document_hooks.h"
#include "app/shell/document_reachable.h"
#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "app/shell/rich_text_bridge.h"
#include "app/shell/rich_text_edits.h"
#include "app/shell/typing_layout.h"
#include "app/shell/window_context.h"
#include "app/typing/key_error_map_form.h"
#include "app/typing/typing_controller.h"
#include "engine/records/class_list.h"
#include "engine/records/daily_summary.h"
#include "engine/records/daily_summary_series.h"
#include "engine/records/history_csv.h"
#include "engine/records/history_files.h"
#include "engine/records/period_key_errors.h"
#include "engine/records/series_record.h"
#include "engine/records/student_progress.h"
#include "engine/records/work_entry.h"
#include "engine/records/work_marker.h"
#include "engine/records/work_names.h"
#include "engine/shell/storage_layout.h"
#include "engine/shell/storage_paths.h"

namespace billora {
namespace {

constexpr char kNotOurFile[] = "\r\nNem a Billoraban k\xE9sz\xFClt!";
constexpr char kTodayPanel[] = "Mai munka";
constexpr char kEarlierDayPanel[] = "Napi munka";
constexpr char kSeriesPanel[] = "FELADATSOR";
// Files of this extension are the series lists; WithoutProgressExtension removes it by length
// alone.
constexpr std::string_view kProgressExtension = ".FSR";
// The views show their rows in the editor font at this height.
constexpr int kViewFontPoints = 11;
// The label row of an attempt in the series history.
constexpr std::size_t kLabelIndent = 26;

// Keeps the text after the last '/' or '\': "a\b\c.rtf" gives "c.rtf", and a path with no
// separator is returned whole.
std::string FileNameOf(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path
                                                     : path.substr(slash + 1));
}

// Drops the last four characters without checking what they are: "ABC.FSR" gives "ABC". A name of
// four characters or fewer is returned unchanged.
std::string WithoutProgressExtension(std::string name) {
  if (name.size() > kProgressExtension.size()) {
    name.resize(name.size() - kProgressExtension.size());
  }
  return name;
}

constexpr char kCsvSaved[] =
    "\r\nA t\xE1"
    "bl\xE1zat elk\xE9sz\xFClt (%1 munka):\r\n\r\n";
constexpr char kCsvNotSaved[] =
    "\r\nA t\xE1"
    "bl\xE1zat nem k\xE9sz\xFClt el:\r\n\r\n";

constexpr char kNoWorksForMap[] =
    "\r\nAz id\xF5szakban nincs kijav\xEDtott dolgozat.";
constexpr char kWorksLeftOut[] =
    "\r\nA hibat\xE9rk\xE9pbe nem ker\xFClt bele:\r\n\r\n";

// One line of a work left out of the period map (CP1250).
std::string LeftOutLine(const UnreadWork& work) {
  char date[16];
  // The month comes before the day: month 3, day 7 gives "03.07.".
  std::snprintf(date, sizeof date, "%02d.%02d.", work.day.month, work.day.day);
  std::string line = std::string("   ") + date + " ";
  // A work with no positive number gets no number prefix.
  if (work.number > 0) line += std::to_string(work.number) + ". munka: ";
  switch (work.cause) {
    case UnreadCause::kDayFile:
      line += "a napi f\xE1jl (" + work.day_file + ") nem olvashat\xF3";
      break;
    case UnreadCause::kEtalon:
      line += "nem tal\xE1lhat\xF3 az etalonja (" + work.etalon + ")";
      break;
    case UnreadCause::kFigures:
      line += "\xFAjra jav\xEDtva nem a t\xE1rolt eredm\xE9nyt adja";
      break;
  }
  return line + "\r\n";
}

CalendarDay DayOf(QDate date) {
  return {date.year(), date.month(), date.day()};
}

std::string OtherStudentWarning(const std::string& student_name) {
  return "\r\nA megnyitott f\xE1jl nem " + student_name +
         " napi munk\xE1j\xE1t tartalmazza";
}

}  // namespace

HistoryCommands::HistoryCommands(WindowContext& form) : form_(form) {
  // Each hook starts out as the real modal dialog; tests replace them. attach_drill is left empty
  // here and is checked before use, while today keeps the header's default.
  hooks_.run_day_list = [](TSelFileForm& list) { return list.exec(); };
  hooks_.run_series_list = [](TSelFileForm2& list) { return list.exec(); };
  hooks_.run_chart = [](ProgressChartForm& chart) { return chart.exec(); };
  hooks_.run_export_form = [](HistoryExportForm& form) { return form.exec(); };
  hooks_.choose_csv_path = [this](const std::string& suggested) {
    return QFileDialog::getSaveFileName(
               &form_.widget(), QString::fromUtf8("Táblázat mentése"),
               QString::fromStdString(suggested),
               QString::fromUtf8("CSV táblázat (*.csv)"))
        .toStdString();
  };
  hooks_.run_key_map_period = [](KeyMapPeriodForm& form) {
    return form.exec();
  };
  hooks_.run_key_error_map = [](KeyErrorMapForm& map) { return map.exec(); };
  hooks_.beep = [] { QApplication::beep(); };
  hooks_.pause = [](int ms) { PauseWithEvents(ms); };
  // Maps the action object names to the slots. An action that the window does not have is simply
  // left unconnected.
  const std::pair<const char*, void (HistoryCommands::*)()> commands[] = {
      {"MaiMunka", &HistoryCommands::MaiMunkaClick},
      {"OldItem", &HistoryCommands::OldItemClick},
      {"FSRItem", &HistoryCommands::FSRItemClick},
      {"HistoryCsvItem", &HistoryCommands::HistoryCsvClick},
      {"HibaTerkepPeriodItem", &HistoryCommands::PeriodKeyMapClick},
  };
  for (const auto& [name, command] : commands) {
    if (QAction* action = form.ActionNamed(QString::fromLatin1(name))) {
      connect(action, &QAction::triggered, this, command);
    }
  }
  // Today's work file is loaded into EditorP at start, after every
  // evaluation and on a change of student: the folder may hold new files
  // then. The re-check waits for the load to end.
  refresh_.setSingleShot(true);
  // With zero interval, the many contentsChanged signals of one load keep restarting the same
  // timer, so RefreshMenu runs once after control returns to the event loop.
  refresh_.setInterval(0);
  connect(&refresh_, &QTimer::timeout, this, &HistoryCommands::RefreshMenu);
  connect(form.EditorP()->document(), &QTextDocument::contentsChanged,
          &refresh_, qOverload<>(&QTimer::start));
  if (QAction* today = form.ActionNamed(QStringLiteral("MaiMunka"))) {
    // Enabling or disabling today's item changes whether the whole menu should be enabled.
    connect(today, &QAction::changed, this, &HistoryCommands::RefreshMenu);
  }
  if (auto* menu =
          form.widget().findChild<QMenu*>(QStringLiteral("HistoryMenu"))) {
    connect(menu, &QMenu::aboutToShow, this, &HistoryCommands::RefreshMenu);
  }
}

HistoryCommands::~HistoryCommands() = default;

std::string HistoryCommands::ListFolder() const {
  const StorageLayout& layout = form_.state().startup.layout;
  return HistoryFolder(layout.student_folder, layout.data_root);
}

void HistoryCommands::RefreshMenu() {
  // The flag stops a nested call from a signal that is raised while the actions are being updated.
  if (refreshing_) return;
  refreshing_ = true;
  const bool lists = HasHistoryFiles(ListFolder());
  form_.EnableAction("OldItem", lists);
  form_.EnableAction("FSRItem", lists);
  form_.EnableAction("HistoryCsvItem", lists);
  form_.EnableAction("HibaTerkepPeriodItem", lists);
  const QAction* today = form_.ActionNamed(QStringLiteral("MaiMunka"));
  if (auto* menu =
          form_.widget().findChild<QMenu*>(QStringLiteral("HistoryMenu"))) {
    // The menu stays usable if any list command is possible or if today's item is enabled.
    menu->setEnabled(lists || (today != nullptr && today->isEnabled()));
  }
  refreshing_ = false;
}

bool HistoryCommands::Reachable(const std::string& path) {
  // On a yes answer CheckDocumentReachable may try again, waiting through the pause hook.
  const auto ask_retry = [this](const std::string& question) {
    return form_.prompter().Ask(MessageKind::kInformation,
                                MessageButtons::kYesNo,
                                question) == Answer::kYes;
  };
  return CheckDocumentReachable(path, ask_retry, hooks_.pause);
}

void HistoryCommands::Beep() {
  if (hooks_.beep) hooks_.beep();
}

std::vector<DaySeries> HistoryCommands::LoadSeries(
    const std::vector<std::string>& names, const std::string& folder) {
  // Yields one DaySeries per name, in the same order. Its file stays empty when the .FSR file is
  // missing or unreachable, or when reading it fails.
  std::vector<DaySeries> series;
  for (const std::string& name : names) {
    DaySeries one{name, std::nullopt};
    const std::string path =
        WithTrailingSeparator(folder) + name + std::string(kProgressExtension);
    if (IsExistingFile(path) && Reachable(path)) {
      Expected<ProgressFile> file = ReadProgressFile(NativePath(path));
      if (file) one.file = std::move(*file);
    }
    series.push_back(std::move(one));
  }
  return series;
}

void HistoryCommands::AppendDaySummary(const DayViewInput& input,
                                       const std::string& series_folder) {
  // The day's evaluations are read from the text already in Editor, so the caller must load or
  // copy the day's work there first.
  QTextDocument& document = *form_.Editor()->document();
  const DayTotals totals = SumDay(ReadDailyEvaluations(ViewText(document)),
                                  ProgressNames(series_folder));
  RowAppender rows(document,
                   ToQString(form_.documents().environment().editor_font_name),
                   kViewFontPoints);
  rows.Rows(DaySummaryRows(
      totals, LoadSeries(totals.series_names, series_folder), input));
}

void HistoryCommands::FinishView(const char* panel_text) {
  ProgramState& state = form_.state();
  QTextEdit* editor = form_.Editor();
  ApplyNoWrap(editor);
  editor->moveCursor(QTextCursor::End);
  editor->ensureCursorVisible();
  // The view ends read-only with the cursor at its end. It is also marked unmodified, so the
  // appended summary is not taken for unsaved work.
  editor->setReadOnly(true);
  state.read_only_view = true;
  editor->document()->setModified(false);
  form_.documents().ShowModified(false);
  form_.widget().setWindowTitle(ToQString(state.title_name));
  form_.ClearPanel3();
  form_.SetPanelText(2, panel_text);
  editor->setFocus();
}

void HistoryCommands::MaiMunkaClick() {
  // When FileNew reports false, nothing is shown and the current document stays as it is.
  if (!form_.documents().FileNew()) return;
  ProgramState& state = form_.state();
  const StorageLayout& layout = state.startup.layout;
  // Today's work is copied from EditorP, because AppendDaySummary reads Editor.
  CopyEditorContent(form_.EditorP(), form_.Editor());
  DayViewInput input;
  input.student_name = state.student_name;
  input.view = DayView::kToday;
  // The personal daily file is used when it is set, and the shared one otherwise.
  input.day_file_name = FileNameOf(
      layout.daily_file.empty() ? layout.shared_daily_file : layout.daily_file);
  // A teacher looks at a student's files in the student folder.
  AppendDaySummary(input, state.teacher_mode ? layout.student_folder
                                             : layout.user_work_folder);
  // In teacher mode, showing a student's day clears the etalon choice.
  if (state.teacher_mode) state.etalon_chosen = false;
  FinishView(kTodayPanel);
}

void HistoryCommands::OldItemClick() {
  const ProgramState& state = form_.state();
  const StorageLayout& layout = state.startup.layout;
  const std::string& monogram = state.startup.identity.monogram;
  const std::string folder = ListFolder();
  TSelFileForm list(FolderFileNames(folder, kDayFileExtension),
                    state.student_name, monogram, &form_.widget());
  const bool today_exists = IsExistingFile(layout.shared_daily_file) ||
                            IsExistingFile(layout.daily_file);
  list.Select(PreselectedDayFile(list.names(), FileNameOf(layout.daily_file),
                                 today_exists));
  list.show_chart = [this](QWidget& parent) { ShowProgressChart(&parent); };
  // Any result other than Accepted, including a chart-only visit, ends the command.
  if (hooks_.run_day_list(list) != QDialog::Accepted) return;
  const std::optional<std::string> name = list.SelectedName();
  if (!name) return;
  const std::string path = folder + *name;
  if (!Reachable(path)) return;
  // The marker is checked before FileNew, so a foreign file does not cost the user the open
  // document.
  if (!HasWorkMarker(NativePath(path))) {
    Beep();
    form_.prompter().Inform(kNotOurFile);
    return;
  }
  if (!form_.documents().FileNew()) return;
  // By this point FileNew has succeeded, so a failed load leaves an empty document rather than the
  // previous one.
  if (!LoadRtfFile(path, *form_.Editor()->document())) {
    Beep();
    form_.prompter().Inform(kNotOurFile);
    return;
  }
  const std::optional<std::string> date = DayFileDate(*name, monogram);
  // A name that yields no date for this monogram belongs to another student. The text is shown
  // read-only with an empty panel and a warning, but without a summary.
  if (!date) {
    FinishView("");
    form_.prompter().Warn(OtherStudentWarning(state.student_name));
    return;
  }
  DayViewInput input;
  input.student_name = state.student_name;
  input.view = DayView::kEarlierDay;
  input.day_file_name = *name;
  input.date = *date;
  AppendDaySummary(input, folder);
  FinishView(kEarlierDayPanel);
}

void HistoryCommands::FSRItemClick() {
  const ProgramState& state = form_.state();
  const std::string folder = ListFolder();
  TSelFileForm2 list(FolderFileNames(folder, kProgressExtension),
                     state.student_name, &form_.widget());
  // The first series is preselected.
  list.Select(0);
  list.show_chart = [this](QWidget& parent) { ShowProgressChart(&parent); };
  if (hooks_.run_series_list(list) != QDialog::Accepted) return;
  const std::optional<std::string> name = list.SelectedName();
  if (!name) return;
  const std::string path = folder + *name;
  if (!Reachable(path)) return;
  // The file is read before FileNew, so an unreadable series leaves the open document untouched.
  const Expected<ProgressFile> read = ReadProgressFile(NativePath(path));
  if (!read) return;
  if (!form_.documents().FileNew()) return;

  QTextDocument& document = *form_.Editor()->document();
  const QString font =
      ToQString(form_.documents().environment().editor_font_name);
  {
    // The braces end this appender and free the day documents before HeaderBlankRows scans the
    // finished text.
    RowAppender rows(document, font, kViewFontPoints);
    // The day files are read into documents of their own: EditorE keeps
    // the etalon that may still be in use.
    std::map<std::string, std::unique_ptr<QTextDocument>> days;
    // Each best attempt gives a label row indented by kLabelIndent spaces, then its work copied
    // from the day file, then a blank row.
    for (const SeriesRecord& attempt : BestAttempts(read->records)) {
      rows.Row(std::string(kLabelIndent, ' ') + attempt.label);
      const std::string day_path = folder + attempt.day_file;
      // Each day file is loaded at most once. A missing, unreachable or unreadable file, or an
      // empty name, is cached as null, so later attempts from it get only their label and blank
      // row.
      auto found = days.find(attempt.day_file);
      if (found == days.end()) {
        std::unique_ptr<QTextDocument> day;
        if (!attempt.day_file.empty() && IsExistingFile(day_path) &&
            Reachable(day_path)) {
          day = std::make_unique<QTextDocument>();
          if (!LoadRtfFile(day_path, *day)) day.reset();
        }
        found = days.emplace(attempt.day_file, std::move(day)).first;
      }
      if (found->second) {
        TextRange entry = WorkEntryRange(ViewText(*found->second),
                                         attempt.start, state.student_name);
        // The attempt's end trims the entry only when it falls strictly inside it: start 100, end
        // 300 and entry end 500 give an entry end of 301. Otherwise the whole entry is copied.
        if (attempt.end > attempt.start && attempt.end < entry.end) {
          entry.end = attempt.end + 1;
        }
        rows.Copy(*found->second, entry);
      }
      rows.Row(std::string());
    }
  }
  RemoveRanges(document,
               HeaderBlankRows(ViewText(document), state.student_name));
  RowAppender tail(document, font, kViewFontPoints);
  // The series history follows the attempts, titled with the file name without its extension.
  tail.Rows(SeriesHistoryRows(WithoutProgressExtension(*name), *read));
  FinishView(kSeriesPanel);
}

void HistoryCommands::ShowProgressChart(QWidget* parent) {
  const ProgramState& state = form_.state();
  // Today comes from the hook so that the chart's time range can be fixed in tests.
  const QDate today = hooks_.today();
  const std::vector<ProgressPoint> points =
      StudentProgress(ListFolder(), state.startup.identity.monogram,
                      CalendarDay{today.year(), today.month(), today.day()});
  ProgressChartForm chart(points, state.student_name, parent);
  hooks_.run_chart(chart);
}

void HistoryCommands::HistoryCsvClick() {
  const ProgramState& state = form_.state();
  const StartupValues& startup = state.startup;
  const std::string& class_name = startup.identity.student_class;
  const QDate today = hooks_.today();
  HistoryExportForm dialog(ToQString(state.student_name), ToQString(class_name),
                           today, &form_.widget());
  if (hooks_.run_export_form(dialog) != QDialog::Accepted) return;
  const Period period{DayOf(dialog.FirstDay()->date()),
                      DayOf(dialog.LastDay()->date())};
  const bool whole_class = dialog.WholeClass()->isChecked();

  std::vector<HistoryWork> works;
  // students, names and folders are built in the same order, so folders[i] is the folder of
  // students[i].
  if (whole_class) {
    // Each classmate's folder as start-up would make it for them.
    const std::vector<std::string> lines =
        ClassListLines(ReadClassListFile(startup.layout.class_list_file).lines);
    const std::vector<ClassStudent> students =
        StudentsOfClass(lines, class_name);
    std::vector<std::string> names;
    for (const ClassStudent& student : students) names.push_back(student.name);
    const std::vector<std::string> folders =
        UniqueStudentFolderNames(names, startup.setup.long_names_enabled);
    for (std::size_t i = 0; i < students.size(); ++i) {
      const std::vector<HistoryWork> of_student = StudentHistory(
          StudentFolderFor(startup.layout.data_root,
                           ClassFolderName(class_name), folders[i]),
          students[i].monogram, students[i].name, period, DayOf(today));
      works.insert(works.end(), of_student.begin(), of_student.end());
    }
  } else {
    works = StudentHistory(ListFolder(), startup.identity.monogram,
                           state.student_name, period, DayOf(today));
  }

  const std::string stem =
      whole_class ? ClassFolderName(class_name) : startup.identity.monogram;
  // The name is stem_yyyyMMdd.csv in the list folder. It is built in CP1250, like the stored
  // paths, and converted to UTF-8 for the file dialog.
  const std::string suggested = Cp1250ToUtf8(
      ListFolder() + stem + "_" +
      today.toString(QStringLiteral("yyyyMMdd")).toStdString() + ".csv");
  const std::string path = hooks_.choose_csv_path(suggested);
  // An empty path means the save dialog was cancelled.
  if (path.empty()) return;
  const Expected<void> written =
      WriteHistoryCsv(std::filesystem::path(path), works);
  if (!written) {
    // The error text arrives in UTF-8 and the prompter takes CP1250.
    form_.prompter().Error(kCsvNotSaved + Utf8ToCp1250(written.error()));
    return;
  }
  // The number of works fills %1, and the written path follows the message.
  form_.prompter().Inform(FromQString(ToQString(kCsvSaved).arg(works.size())) +
                          Utf8ToCp1250(path));
}

}  // namespace billora

namespace billora {

void HistoryCommands::PeriodKeyMapClick() {
  const ProgramState& state = form_.state();
  const StartupValues& startup = state.startup;
  const std::string folder = ListFolder();
  const QDate today = hooks_.today();
  KeyMapPeriodForm dialog(ToQString(state.student_name), today,
                          ProgressNames(folder), &form_.widget());
  if (hooks_.run_key_map_period(dialog) != QDialog::Accepted) return;

  PeriodKeyErrorsInput input;
  input.folder = folder;
  input.monogram = startup.identity.monogram;
  input.period = dialog.Period();
  input.today = DayOf(today);
  // A summary names an etalon by its whole path, or shortened; a shortened
  // one is looked for among the station's etalons, where the etalon dialog
  // starts and beside the etalon chosen last.
  input.etalon_folders = {WithTrailingSeparator(startup.layout.data_root) +
                          kEtalonFolderName};
  for (const std::string& folder : {startup.layout.etalon_dialog_folder,
                                    FolderOf(state.last_etalon_path)}) {
    if (!folder.empty()) input.etalon_folders.push_back(folder);
  }
  input.short_task_repeats = startup.setup.short_task_repeats;
  const PeriodKeyErrors read = StudentPeriodKeyErrors(input);

  // A single message covers both cases. No works gives kNoWorksForMap, and works left out give
  // kWorksLeftOut with one line each; when both apply they are separated by an extra line break.
  if (!read.unread.empty() || read.works == 0) {
    std::string message = read.works == 0 ? kNoWorksForMap : "";
    if (!read.unread.empty()) {
      if (!message.empty()) message += "\r\n";
      message += kWorksLeftOut;
      for (const UnreadWork& work : read.unread) message += LeftOutLine(work);
    }
    form_.prompter().Inform(message);
  }
  // With no corrected works there is no map to show, so the message is all the user gets.
  if (read.works == 0) return;
  const QString subject = ToQString(state.student_name) +
                          QString::fromUtf8(" – ") + dialog.PeriodName() +
                          QString::fromUtf8(" (%1 dolgozat)").arg(read.works);
  KeyErrorMapForm window(read.map, subject, &form_.widget());
  // Without the hook the map opens with no drill button.
  if (hooks_.attach_drill) hooks_.attach_drill(window);
  hooks_.run_key_error_map(window);
}

}  // namespace billora
