// The history views through the main window: today's work with the day's
// summary and its task series, an earlier day of the student or of another
// one, the history of a task series with the works of its best attempts,
// the lists and their progress chart, and the "Előzmények" menu enabled
// when there is something to show.

#include "app/records/history_commands.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QValueAxis>
#include <fstream>

#include "app/records/history_export_form.h"
#include "app/records/key_map_period_form.h"
#include "app/records/progress_chart.h"
#include "app/records/sel_file_form.h"
#include "app/shell/rich_text_bridge.h"
#include "app/typing/key_error_map_form.h"
#include "engine/measures/evaluation.h"
#include "engine/measures/evaluation_document.h"
#include "engine/measures/summary_rows.h"
#include "engine/records/daily_summary_series.h"
#include "engine/records/evaluation_files.h"
#include "engine/records/series_record.h"
#include "engine/records/work_code.h"
#include "engine/shell/rtf_writer.h"
#include "engine/shell/storage_paths.h"
#include "engine/text/lines.h"
#include "engine/typing/key_error_map.h"
#include "tests/app/measures/evaluation_test_support.h"
#include "tests/engine/records/day_file_fixture.h"

namespace billora {

using day_fixture::Work;
using evaluation_test::Cp;
using evaluation_test::RecordingPrompter;
using evaluation_test::Utf8;

namespace {

// A series name long enough that ShortEtalonPath's last 40 characters cannot hold it.
const char kLongSeries[] = "1. Feladatsor az alaptartás betűinek gyakorlására";

// Converts to QColor so that text formats can be compared.
QColor Rgb(RgbColor c) { return QColor(c.red, c.green, c.blue); }

// A timed work at speed 100. The device flag selects the scale row the totals are shown under.
Work Timed(int keystrokes, int errors, bool device = false) {
  Work work;
  work.keystrokes = keystrokes;
  work.errors = errors;
  work.speed = 100;
  work.device = device;
  return work;
}

Work Exercise(const std::string& etalon_path, const char* label,
              std::vector<std::string> typed) {
  // Every exercise work has 60 keystrokes, no error and the device flag, plus its etalon, label
  // and typed lines.
  Work work = Timed(60, 0, /*device=*/true);
  work.etalon_path = etalon_path;
  work.exercise = label;
  work.typed = std::move(typed);
  return work;
}

// A student's station in a temporary data root, as start-up leaves it.
class HistoryStation {
 public:
  HistoryStation() {
    QStandardPaths::setTestModeEnabled(true);
    form_ = std::make_unique<TMainForm>(&prompter_);
    StorageLayout& layout = form_->state().startup.layout;
    layout.data_root = Root();
    layout.temp_folder = Root();
    layout.user_work_folder = Root() + "Billora/9A/KissAnna/";
    layout.student_folder = Root() + "DOLGOZAT/9A/KissAnna/";
    // The day file's name joins the date that the today hook returns (12-13) with the monogram KA.
    layout.daily_file = layout.user_work_folder + "1213KA.RTF";
    layout.shared_daily_file = layout.student_folder + "1213KA.RTF";
    std::filesystem::create_directories(NativePath(layout.user_work_folder));
    std::filesystem::create_directories(NativePath(layout.student_folder));
    ProgramState& state = form_->state();
    state.startup.identity.monogram = "KA";
    state.student_name = "Kiss Anna";
    state.title_name = "Kiss Anna   9.A";
    history().hooks().beep = [this] { ++beeps_; };
    // The pause hook does nothing, so the tests do not wait.
    history().hooks().pause = [](int) {};
    history().hooks().today = [] { return QDate(2026, 12, 13); };
  }

  TMainForm& form() { return *form_; }
  HistoryCommands& history() { return form_->history(); }
  RecordingPrompter& prompter() { return prompter_; }
  const StorageLayout& layout() { return form_->state().startup.layout; }
  int beeps() const { return beeps_; }
  std::string Root() const { return FromQString(dir_.path()) + "/"; }

  // A marked day file with the rows (CP1250), as the evaluation saves it.
  void WriteDayFile(const std::string& path,
                    const std::vector<std::string>& rows,
                    RgbColor colour = kBlack, bool marked = true) {
    CharFormat format;
    format.color = colour;
    const StyledDocument document = DocumentFromText(JoinCrLf(rows), format);
    // Marked files go through SaveMarkedDocument. Unmarked ones are plain RTF, which the program
    // refuses as not made in it.
    if (marked) {
      QVERIFY(SaveMarkedDocument(document, NativePath(path)).ok());
    } else {
      QVERIFY(ReplaceFileDurably(NativePath(path), WriteRtf(document)).ok());
    }
  }

  void WriteProgressFile(const std::string& path,
                         const std::vector<std::string>& records) {
    // Each record is appended on its own, and every write must succeed.
    for (const std::string& record : records) {
      QVERIFY(AppendSeriesRecord(NativePath(path), {}, record).written.ok());
    }
  }

  // Today's work file as start-up loads it.
  void LoadToday(const std::vector<std::string>& rows) {
    WriteDayFile(layout().shared_daily_file, rows);
    // Loads today's shared file into EditorP and enables MaiMunka, as start-up does.
    QVERIFY(
        LoadRtfFile(layout().shared_daily_file, *form_->EditorP()->document()));
    form_->EnableAction("MaiMunka", true);
  }

  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    for (QTextBlock block = form_->Editor()->document()->begin();
         block.isValid(); block = block.next()) {
      lines.push_back(FromQString(block.text()));
    }
    return lines;
  }

  // The index of the first line equal to the text, or -1.
  int LineOf(const std::string& text) {
    const std::vector<std::string> lines = Lines();
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i] == text) return static_cast<int>(i);
    }
    return -1;
  }

  QTextCharFormat FormatAt(int line, int column) {
    // Selects the single character at the column, so charFormat gives that character's own format.
    QTextCursor cursor(form_->Editor()->document()->findBlockByNumber(line));
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
    cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor);
    return cursor.charFormat();
  }

  // A history view is read-only, unmodified, named in panel 2, and keeps the window title.
  void ExpectReadOnlyView(const char* panel) {
    QCOMPARE(form_->PanelText(2), std::string(panel));
    QVERIFY(form_->Editor()->isReadOnly());
    QVERIFY(form_->state().read_only_view);
    QVERIFY(!form_->Editor()->document()->isModified());
    QCOMPARE(form_->windowTitle(), QStringLiteral("Kiss Anna   9.A"));
  }

 private:
  // Members are destroyed in reverse order, so the form goes before the prompter it points to and
  // before the temporary folder it writes in.
  QTemporaryDir dir_;
  RecordingPrompter prompter_;
  std::unique_ptr<TMainForm> form_;
  int beeps_ = 0;
};

std::string Record(const char* text) { return Cp(text); }

}  // namespace

class HistoryCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void TodaysWorkTotalsPerScale_data() {
    QTest::addColumn<std::vector<int>>("keystrokes");
    QTest::addColumn<std::vector<int>>("errors");
    QTest::addColumn<QString>("row");
    // 1000 keystrokes with 3 errors give 3.0 per mille and Jó (4). 150 with one error gets no
    // grade, and 150 with none gets Jeles (5).
    QTest::newRow("three works, 3.0 per mille: Jó (4)")
        << std::vector<int>{400, 350, 250} << std::vector<int>{0, 1, 2}
        << QString::fromUtf8(
               "     javítószerkezet nélkül:  1000 / 3    Jó (4)");
    QTest::newRow("150 keystrokes, one error: no grade")
        << std::vector<int>{150} << std::vector<int>{1}
        << QString::fromUtf8("     javítószerkezet nélkül:   150 / 1");
    QTest::newRow("150 keystrokes, no error: Jeles (5)")
        << std::vector<int>{150} << std::vector<int>{0}
        << QString::fromUtf8(
               "     javítószerkezet nélkül:   150 / 0    Jeles (5)");
  }

  void TodaysWorkTotalsPerScale() {
    QFETCH(std::vector<int>, keystrokes);
    QFETCH(std::vector<int>, errors);
    QFETCH(QString, row);
    HistoryStation station;
    std::vector<Work> works;
    for (size_t i = 0; i < keystrokes.size(); ++i) {
      works.push_back(Timed(keystrokes[i], errors[i]));
    }
    station.LoadToday(day_fixture::DayRows(works));
    // Triggered through the menu action, as the student would.
    station.form().ActionNamed(QStringLiteral("MaiMunka"))->trigger();

    station.ExpectReadOnlyView("Mai munka");
    const std::vector<std::string> lines = station.Lines();
    const std::string count = "  Kiss Anna mai munk\xE1ja \xF6sszesen: " +
                              std::to_string(works.size()) + " feladat";
    const int count_line = station.LineOf(count);
    // The count row follows the day's last row directly.
    QCOMPARE(count_line, static_cast<int>(day_fixture::DayRows(works).size()));
    // The count row is red and bold.
    QCOMPARE(station.FormatAt(count_line, 2).foreground().color(), Rgb(kRed));
    QVERIFY(station.FormatAt(count_line, 2).fontWeight() >= QFont::Bold);
    QCOMPARE(ToQString(lines[count_line + 1]), row);
    // No series, no device: the scale row ends the view with an empty grade
    // row.
    QCOMPARE(static_cast<int>(lines.size()), count_line + 3);
    QCOMPARE(lines.back(), std::string());
  }

  void TodaysWorkWithASeriesBehindALongEtalonPath() {
    HistoryStation station;
    const std::string series = Cp(kLongSeries);
    const std::string etalon = "C:/Billora/ETALON/" + series + ".txt";
    // The rate row keeps only the path's last 40 characters.
    QVERIFY(ShortEtalonPath(etalon).find(series) == std::string::npos);
    station.LoadToday(day_fixture::DayRows(
        {Timed(400, 0), Exercise(etalon, "1.1", {"asdf jkl"}),
         Exercise(etalon, "1.2", {"fdsa lkj"})}));
    // One record from the day before and two from today, which appear bold in the table.
    const std::vector<std::string> records = {
        Record("1.1_62/60-0=(80)1212KA.RTF=0*300*J"),
        Record("1.1_62/60-0=(80)1213KA.RTF=500*900*J"),
        Record("-1.2_62/40-5=(70)1213KA.RTF=901*1300*J")};
    station.WriteProgressFile(
        station.layout().user_work_folder + series + ".FSR", records);
    // A second series with a record dated today.
    station.WriteProgressFile(station.layout().user_work_folder + "masik.FSR",
                              {Record("2.1_62/60-0=(80)1213KA.RTF=0*1*N")});

    station.history().MaiMunkaClick();

    station.ExpectReadOnlyView("Mai munka");
    const std::vector<std::string> lines = station.Lines();
    QVERIFY(station.LineOf(
                "  Kiss Anna mai munk\xE1ja \xF6sszesen: 3 feladat") > 0);
    const int heading = station.LineOf("   1. FELADATSOR: \"" + series + "\"");
    QVERIFY2(heading > 0, "the series of the shortened path has its table");
    QCOMPARE(station.FormatAt(heading, 3).foreground().color(), Rgb(kGreen));
    QCOMPARE(lines[heading + 2], std::string(kSeriesTableHeading));
    // The earlier day's record plain, today's bold with one more space.
    const int earlier = heading + 4;
    // A table row is one space followed by SeriesTableRow of the parsed record. Today's rows also
    // get a trailing space.
    auto row = [&](int i) {
      return " " + SeriesTableRow(ParseSeriesRecord(records[i]));
    };
    QCOMPARE(lines[earlier], row(0));
    QVERIFY(station.FormatAt(earlier, 3).fontWeight() < QFont::Bold);
    QCOMPARE(lines[earlier + 1], row(1) + " ");
    QVERIFY(station.FormatAt(earlier + 1, 3).fontWeight() >= QFont::Bold);
    QCOMPARE(lines[earlier + 2], row(2) + " ");
    // Today's best attempts: 1.1 passed, and 1.2 whose only attempt failed.
    const int evaluation =
        station.LineOf("  MAI FELADATSOROK \xC9RT\xC9KEL\xC9SE (2 gyakorlat):");
    QVERIFY(evaluation > earlier);
    QCOMPARE(station.FormatAt(evaluation, 3).foreground().color(), Rgb(kBlue));
    QVERIFY(station.FormatAt(evaluation, 3).fontWeight() >= QFont::Bold);
    // The totals add today's best attempt of each exercise: 60 keystrokes with 0 errors for 1.1
    // and 40 with 5 for 1.2, giving 100 and 5.
    QCOMPARE(lines[evaluation + 1], Cp("    Leütésszám:   100"));
    QCOMPARE(lines[evaluation + 2], Cp("    Hibaszám:       5"));
    // 100 keystrokes, 5 errors with the device: no grade, an empty row.
    QCOMPARE(lines[evaluation + 3], std::string());
    // Only the series behind today's works gets a table. The other progress file's record gets
    // none, although it is dated today.
    QVERIFY(station.LineOf("   2. FELADATSOR: \"masik\"") < 0);
  }

  void EarlierDayOfTheStudentEndsWithItsDate() {
    HistoryStation station;
    const std::string folder = station.layout().student_folder;
    station.WriteDayFile(folder + "1209KA.RTF",
                         day_fixture::DayRows({Timed(500, 1)}));
    station.WriteDayFile(folder + "1210KA.RTF",
                         day_fixture::DayRows({Timed(400, 0), Timed(350, 1)}));
    station.WriteDayFile(station.layout().shared_daily_file,
                         day_fixture::DayRows({Timed(300, 0)}));
    QString caption;
    station.history().hooks().run_day_list = [&](TSelFileForm& list) {
      // Today's file exists: the day before it is offered first.
      caption = list.windowTitle();
      // Accepting without a selection takes the day offered first.
      return int{QDialog::Accepted};
    };
    station.form().ActionNamed(QStringLiteral("OldItem"))->trigger();

    QCOMPARE(caption, QStringLiteral("Kiss Anna - 12.10."));
    station.ExpectReadOnlyView("Napi munka");
    const std::vector<std::string> lines = station.Lines();
    QVERIFY(station.LineOf(
                "  Kiss Anna napi munk\xE1ja \xF6sszesen: 2 feladat") > 0);
    // The two works of 12.10. add up to 400 + 350 = 750 keystrokes with 1 error.
    QVERIFY(station.LineOf(
                Cp("     javítószerkezet nélkül:   750 / 1    Jeles (5)")) > 0);
    QCOMPARE(lines[lines.size() - 2], std::string());
    QCOMPARE(lines.back(), Cp("   Napi munka dátuma: 12.10."));
    // A day of the student's own is shown without any message.
    QVERIFY(station.prompter().texts().empty());
  }

  void EarlierDayOfAnotherStudentIsShownWithAWarning() {
    HistoryStation station;
    const std::vector<std::string> rows = day_fixture::DayRows({Timed(400, 0)});
    // A KB file in KA's folder: another student's day.
    station.WriteDayFile(station.layout().student_folder + "1210KB.RTF", rows);
    station.history().hooks().run_day_list = [](TSelFileForm& list) {
      list.Select(0);
      return int{QDialog::Accepted};
    };
    station.history().OldItemClick();

    QCOMPARE(station.prompter().texts(),
             std::vector<std::string>{Cp("\r\nA megnyitott fájl nem Kiss Anna "
                                         "napi munkáját tartalmazza")});
    QCOMPARE(station.prompter().shown()[0].kind, MessageKind::kWarning);
    // The file stays on display, without a summary.
    QCOMPARE(station.Lines(), rows);
    QVERIFY(station.form().Editor()->isReadOnly());
  }

  void AFileNotMadeHereIsRefused() {
    HistoryStation station;
    // Unmarked, so the program refuses it: one beep, an information message, and the editor text
    // is kept.
    station.WriteDayFile(station.layout().student_folder + "1210KA.RTF",
                         {"idegen"}, kBlack, /*marked=*/false);
    station.form().Editor()->setPlainText(QStringLiteral("marad"));
    station.history().hooks().run_day_list = [](TSelFileForm& list) {
      list.Select(0);
      return int{QDialog::Accepted};
    };
    station.history().OldItemClick();

    QCOMPARE(station.beeps(), 1);
    QCOMPARE(station.prompter().texts(),
             std::vector<std::string>{Cp("\r\nNem a Billoraban készült!")});
    QCOMPARE(station.prompter().shown()[0].kind, MessageKind::kInformation);
    QCOMPARE(station.form().Editor()->toPlainText(), QStringLiteral("marad"));
  }

  // With no day files and no progress files, both lists come up empty. Accepting them acts as
  // cancel, Cancel is the default button, and the editor is left alone.
  void AnEmptyListActsAsCancel() {
    HistoryStation station;
    station.form().Editor()->setPlainText(QStringLiteral("marad"));
    int lists = 0;
    bool cancel_default = false;
    QString series_caption;
    station.history().hooks().run_day_list = [&](TSelFileForm& list) {
      ++lists;
      cancel_default = list.CancelButton()->isDefault();
      return int{QDialog::Accepted};
    };
    station.history().hooks().run_series_list = [&](TSelFileForm2& list) {
      ++lists;
      series_caption = list.windowTitle();
      return int{QDialog::Accepted};
    };
    station.history().OldItemClick();
    station.history().FSRItemClick();

    QCOMPARE(lists, 2);
    QVERIFY(cancel_default);
    QCOMPARE(series_caption, QStringLiteral(" Kiss Anna"));
    QCOMPARE(station.form().Editor()->toPlainText(), QStringLiteral("marad"));
    QVERIFY(!station.form().Editor()->isReadOnly());
    QVERIFY(station.prompter().texts().empty());
  }

  void SeriesHistoryCopiesTheWorksOfTheBestAttempts() {
    HistoryStation station;
    const std::string folder = station.layout().student_folder;
    const std::vector<std::string> day = day_fixture::DayRows(
        {Exercise("C:/E/sor.txt", "1.1", {"asdf jkl"}),
         Exercise("C:/E/sor.txt", "1.1", {"asdf jkk"}),
         Exercise("C:/E/sor.txt", "1.2", {"fdsa lkj", "jjj fff"})});
    station.WriteDayFile(folder + "1212KA.RTF", day, kBlue);
    // Entry positions as the editor counts them: one per paragraph break.
    std::vector<int> starts;
    // Each row adds its length plus one paragraph break. The positions where a work's first row
    // starts are what the records point to.
    int position = 0;
    for (const std::string& row : day) {
      if (row == day[0]) starts.push_back(position);
      position += static_cast<int>(row.size()) + 1;
    }
    QCOMPARE(starts.size(), size_t{3});
    // A record's entry runs from start to start + 200 of the day file.
    auto record = [](const std::string& head, int start) {
      return Cp(head.c_str()) + "=" + std::to_string(start) + "*" +
             std::to_string(start + 200) + "*N";
    };
    // Two attempts at 1.1, with one error and with none, one attempt at 1.2, and 1.3 on a day with
    // no file.
    station.WriteProgressFile(folder + "sor.FSR",
                              {record("1.1_10/60-1=(80)1212KA.RTF", starts[0]),
                               record("1.1_10/60-0=(80)1212KA.RTF", starts[1]),
                               record("1.2_10/66-0=(90)1212KA.RTF", starts[2]),
                               record("1.3_10/50-0=(90)1201KA.RTF", 0)});
    QString caption;
    station.history().hooks().run_series_list = [&](TSelFileForm2& list) {
      caption = list.windowTitle();
      return int{QDialog::Accepted};
    };
    station.form().ActionNamed(QStringLiteral("FSRItem"))->trigger();

    QCOMPARE(caption, QStringLiteral("Kiss Anna - sor"));
    station.ExpectReadOnlyView("FELADATSOR");
    const std::string label(26, ' ');
    // Only the better attempt of 1.1, the one without errors, is copied, which is why its typed
    // line is "asdf jkk".
    const std::vector<std::string> expected_top = {
        label + "1.1", day[0], "  asdf jkk    42", "", label + "1.2", day[0],
        "  fdsa lkj    42", "  jjj fff    42", "",
        // The day file of 1.3 is missing: its label row alone.
        label + "1.3", ""};
    const std::vector<std::string> lines = station.Lines();
    QVERIFY(lines.size() > expected_top.size());
    QCOMPARE(std::vector<std::string>(lines.begin(),
                                      lines.begin() + expected_top.size()),
             expected_top);
    // The works keep their formatting.
    QCOMPARE(station.FormatAt(2, 3).foreground().color(), Rgb(kBlue));
    // The series table follows the copied works after two more rows.
    QCOMPARE(station.LineOf("   1. FELADATSOR: \"sor\""),
             static_cast<int>(expected_top.size()) + 2);
    const int evaluation =
        station.LineOf("  FELADATSOROK \xC9RT\xC9KEL\xC9SE (3 gyakorlat):");
    QVERIFY(evaluation > 0);
    QCOMPARE(station.FormatAt(evaluation, 3).foreground().color(), Rgb(kBlue));
    // The totals add every exercise's best record: 60 + 66 + 50 = 176 with 0 errors. This includes
    // 1.3, whose day file is missing.
    QCOMPARE(lines[evaluation + 1], Cp("    Leütésszám:   176"));
    QCOMPARE(lines[evaluation + 2], Cp("    Hibaszám:       0"));
    QCOMPARE(lines[evaluation + 3], Cp("    Osztályzat: Jeles (5)"));
  }

  void TheChartShowsTheStudentsDays() {
    HistoryStation station;
    const std::string folder = station.layout().student_folder;
    Work fast = Timed(400, 0);
    fast.speed = 200;  // net 400 in 2 minutes
    station.WriteDayFile(folder + "1209KA.RTF",
                         day_fixture::DayRows({fast, Timed(300, 1)}));
    station.WriteDayFile(folder + "1210KA.RTF",
                         day_fixture::DayRows({Timed(500, 2)}));
    // Another student's day is not this student's progress.
    station.WriteDayFile(folder + "1211KB.RTF",
                         day_fixture::DayRows({Timed(900, 0)}));
    station.WriteProgressFile(folder + "sor.FSR",
                              {Record("1.1_62/120-1=(60)1208KA.RTF=0*1*N")});
    QList<QPointF> speed;
    QList<QPointF> rate;
    QStringList titles;
    std::pair<QDateTime, QDateTime> date_range;
    int date_ticks = 0;
    // The hook inspects the chart instead of showing it: the two line series, the axis titles, and
    // the date axis range and ticks.
    station.history().hooks().run_chart = [&](ProgressChartForm& chart) {
      const auto series = chart.chart()->series();
      if (series.size() != 2) return 0;
      speed = static_cast<QLineSeries*>(series[0])->points();
      rate = static_cast<QLineSeries*>(series[1])->points();
      titles << series[0]->name() << series[1]->name();
      for (QAbstractAxis* axis : chart.chart()->axes()) {
        titles << axis->titleText();
        if (auto* dates = qobject_cast<QDateTimeAxis*>(axis)) {
          date_range = {dates->min(), dates->max()};
          date_ticks = dates->tickCount();
        }
      }
      return 0;
    };
    station.history().hooks().run_series_list = [](TSelFileForm2& list) {
      // The chart is opened from the series list, and the list is then closed.
      list.ChartButton()->click();
      return int{QDialog::Rejected};
    };
    station.history().FSRItemClick();

    QCOMPARE(titles, (QStringList{QString::fromUtf8("Nettó leütés percenként"),
                                  QString::fromUtf8("Hibaezrelék (‰)"),
                                  QString::fromUtf8("Dátum"),
                                  QString::fromUtf8("Nettó leütés / perc"),
                                  QString::fromUtf8("Hibaezrelék (‰)")}));
    // Each day's point sits at noon, in milliseconds since the epoch.
    auto day = [](int month, int day) {
      return static_cast<qreal>(
          QDateTime(QDate(2026, month, day), QTime(12, 0)).toMSecsSinceEpoch());
    };
    // 8 December from the progress record: net 20 in 2 minutes, 1 error in
    // 120; 9 December: net 600 in 5 minutes, 1 error in 700; 10 December:
    // net 300 in 5 minutes, 4.0 per mille.
    QCOMPARE(speed, (QList<QPointF>{{day(12, 8), 10.0},
                                    {day(12, 9), 120.0},
                                    {day(12, 10), 60.0}}));
    // A day on both sides, a tick on every day.
    QCOMPARE(date_range.first.toMSecsSinceEpoch(),
             static_cast<qint64>(day(12, 7)));
    QCOMPARE(date_range.second.toMSecsSinceEpoch(),
             static_cast<qint64>(day(12, 11)));
    // Five ticks, one for each day from 7 to 11 December.
    QCOMPARE(date_ticks, 5);
    QCOMPARE(rate.size(), 3);
    // The rate is 1000 × errors / keystrokes for each day.
    QCOMPARE(rate[0].y(), 1000.0 / 120);
    QCOMPARE(rate[1].y(), 1000.0 / 700);
    QCOMPARE(rate[2].y(), 4.0);
  }

  // "Táblázat (CSV)": the student's works of the fortnight the dialog
  // offers, or the whole class's, into the file chosen; a cancelled dialog
  // writes nothing.
  void SpreadsheetExportWritesTheWorksOfThePeriod_data() {
    QTest::addColumn<bool>("whole_class");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("rows");
    // The student has two works in the fortnight. The class adds the classmate's one, for three.
    QTest::newRow("student") << false << true << 2;
    QTest::newRow("class") << true << true << 3;
    QTest::newRow("cancelled") << false << false << -1;
  }

  void SpreadsheetExportWritesTheWorksOfThePeriod() {
    QFETCH(bool, whole_class);
    QFETCH(bool, accepted);
    QFETCH(int, rows);
    HistoryStation station;
    StorageLayout& layout = station.form().state().startup.layout;
    StartupValues& startup = station.form().state().startup;
    startup.identity.student_class = "9.A";
    layout.class_list_file = station.Root() + "Nevsor.txt";
    {
      std::ofstream list(layout.class_list_file, std::ios::binary);
      // The class list, with the class heading and one "name, monogram" line per student.
      list << "-9.A-\r\nKiss Anna, KA\r\nNagy Bence, NB\r\n";
    }
    // The class's folders as start-up makes them from the class list
    // (eight characters without long names).
    layout.student_folder = station.Root() + "DOLGOZAT/9.A/KissAnna/";
    const std::string classmate = station.Root() + "DOLGOZAT/9.A/NagyBenc/";
    std::filesystem::create_directories(NativePath(layout.student_folder));
    std::filesystem::create_directories(NativePath(classmate));
    // Today is 2026-12-13; the fortnight starts on the 30th of November.
    station.WriteDayFile(layout.student_folder + "1213KA.RTF",
                         day_fixture::DayRows({Timed(1210, 3)}));
    station.WriteDayFile(layout.student_folder + "1130KA.RTF",
                         day_fixture::DayRows({Timed(500, 0)}));
    station.WriteDayFile(layout.student_folder + "1129KA.RTF",
                         day_fixture::DayRows({Timed(900, 0)}));
    station.WriteDayFile(classmate + "1201NB.RTF",
                         day_fixture::DayRows({Timed(700, 1)}));
    // Refreshes the menu so that the CSV item reflects the files just written.
    station.form().history().RefreshMenu();
    station.history().hooks().run_export_form = [&](HistoryExportForm& form) {
      form.WholeClass()->setChecked(whole_class);
      return int(accepted ? QDialog::Accepted : QDialog::Rejected);
    };
    std::string suggested;
    const std::string csv = station.Root() + "tortenet.csv";
    // The hook records the offered name and returns a fixed path.
    station.history().hooks().choose_csv_path = [&](const std::string& offer) {
      suggested = offer;
      return csv;
    };
    QAction* item =
        station.form().ActionNamed(QStringLiteral("HistoryCsvItem"));
    QVERIFY(item->isEnabled());
    item->trigger();
    if (rows < 0) {
      QVERIFY(!std::filesystem::exists(csv));
      return;
    }
    // The suggested file goes in the student's folder, named by monogram or class and today's
    // date.
    QCOMPARE(suggested, layout.student_folder + (whole_class ? "9.A" : "KA") +
                            "_20261213.csv");
    std::vector<std::string> lines;
    const std::string text = evaluation_test::ReadBytes(csv);
    // Splits on CRLF. The header line comes first, so there is one line more than rows.
    for (std::size_t from = 0, end;
         (end = text.find("\r\n", from)) != std::string::npos; from = end + 2) {
      lines.push_back(text.substr(from, end - from));
    }
    QCOMPARE(int(lines.size()), rows + 1);
    // 29 November falls before the fortnight. The rows run by date, 11-30 before 12-13.
    QCOMPARE(lines[1].substr(0, 21), std::string("Kiss Anna,2026-11-30,"));
    QCOMPARE(lines[2].substr(0, 21), std::string("Kiss Anna,2026-12-13,"));
    // 1210 keystrokes with 3 errors: 3000 / 1210 is 2.48 per mille, and 1210 − 3 × 100 gives a net
    // of 910.
    QVERIFY2(lines[2].find(",1210,3,2.48,910,100,4,") != std::string::npos,
             lines[2].c_str());
    if (whole_class) {
      QCOMPARE(lines[3].substr(0, 22), std::string("Nagy Bence,2026-12-01,"));
    }
    QCOMPARE(station.prompter().shown().back().kind, MessageKind::kInformation);
  }

  void TheMenuIsEnabledWhenThereIsSomethingToShow() {
    evaluation_test::Station station;
    TMainForm& form = station.form();
    form.state().startup.layout = station.layout();
    form.state().student_name = "Kiss Anna";
    QMenu* menu = form.findChild<QMenu*>(QStringLiteral("HistoryMenu"));
    QVERIFY(menu != nullptr);
    form.history().RefreshMenu();
    // With no works, the menu and its items are disabled.
    QVERIFY(!menu->isEnabled());
    QVERIFY(!form.ActionNamed(QStringLiteral("OldItem"))->isEnabled());

    station.TypeWork(
        evaluation_test::EtalonTextLines(evaluation_test::Station::kEtalon));
    station.command().JavitasClick();
    // Lets pending events run before the menu is checked.
    QCoreApplication::processEvents();

    QVERIFY(menu->isEnabled());
    QVERIFY(form.ActionNamed(QStringLiteral("MaiMunka"))->isEnabled());
    QVERIFY(form.ActionNamed(QStringLiteral("OldItem"))->isEnabled());
    QVERIFY(form.ActionNamed(QStringLiteral("FSRItem"))->isEnabled());
    QVERIFY(form.ActionNamed(QStringLiteral("HistoryCsvItem"))->isEnabled());
    // Ctrl+M, as the student presses it.
    form.show();
    // The shortcut fires only in the active window.
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(form.Editor(), Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(form.PanelText(2), std::string("Mai munka"));
    const QString text = form.Editor()->toPlainText();
    QVERIFY(text.contains(
        QString::fromUtf8("  Kiss Anna mai munkája összesen: 1 feladat\n")));
  }

  // "Hibatérkép az időszakra": the fortnight's map adds up the work just
  // evaluated and an earlier day's, leaves out an older day, tells of a
  // work whose etalon is gone, and opens the error map's window with it.
  void PeriodKeyMapShowsTheWorksOfThePeriod() {
    evaluation_test::Station station;
    TMainForm& form = station.form();
    form.state().startup.layout = station.layout();
    form.state().startup.identity.monogram = "KA";
    form.state().student_name = "Kiss Anna";
    HistoryHooks& hooks = form.history().hooks();
    hooks.today = [] { return QDate(2026, 12, 13); };
    const std::vector<std::string> etalon_lines =
        evaluation_test::EtalonTextLines(evaluation_test::Station::kEtalon);
    std::vector<std::string> typed = etalon_lines;
    // A changed line gives the evaluated work some errors.
    typed[4] = Cp("Érdemes rövid szakaszokban dolgozni, pihenökkel tagolva.");
    station.TypeWork(typed);
    station.command().JavitasClick();
    QVERIFY(station.command().shown() != nullptr);
    // The expected map starts from the work just evaluated.
    KeyErrorMap want =
        MapKeyErrors(station.command().shown()->evaluation.tables);

    // Earlier days' works, evaluated and appended as a stored work is.
    const auto earlier = [&](const std::string& day_file,
                             const std::vector<std::string>& lines,
                             const std::string& etalon_path) {
      StoredEvaluationOptions options;
      options.etalon_path = etalon_path;
      const Evaluation ev = EvaluateStoredWork(
          "Kiss Anna   9.A\r\n\r\n" + JoinCrLf(lines) + "\r\n",
          evaluation_test::ReadFixture(evaluation_test::Station::kEtalon),
          options);
      const std::string folder = station.layout().student_folder;
      AppendToDailyFile(BuildEvaluationDocument(ev.tables, ev.score),
                        NativePath(folder + day_file),
                        NativePath(station.Root() + day_file), folder);
      return MapKeyErrors(ev.tables);
    };
    std::vector<std::string> other = etalon_lines;
    other[1] = Cp("legalább órát gyakorol, néhány hét alatt biztosan halad.");
    const std::string etalon =
        evaluation_test::FixturePath(evaluation_test::Station::kEtalon);
    // Of the three earlier days, only 12.05. is added to the map. 11.20. falls before the
    // fortnight, and 12.06.'s etalon path does not exist.
    AddKeyErrors(want, earlier("1205KA.RTF", other, etalon));
    earlier("1120KA.RTF", other, etalon);  // before the fortnight
    earlier("1206KA.RTF", other, station.Root() + "regi/etalon.txt");

    bool asked = false;
    hooks.run_key_map_period = [&](KeyMapPeriodForm& dialog) {
      asked = true;
      // QVERIFY returns from its enclosing function, which must return void, so it runs inside an
      // immediately called lambda.
      [&] { QVERIFY(dialog.Fortnight()->isChecked()); }();
      return int(QDialog::Accepted);
    };
    QString title;
    QStringList weakest, fingers, keys;
    const auto items = [](QListWidget* list) {
      QStringList texts;
      for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
      return texts;
    };
    hooks.run_key_error_map = [&](KeyErrorMapForm& window) {
      title = window.windowTitle();
      weakest = items(window.WeakestKeys());
      fingers = items(window.Fingers());
      for (int k = 0; k < kKeyboardButtonCount; ++k)
        keys << window.Key(k)->toolTip();
      return int(QDialog::Accepted);
    };
    const std::size_t messages = station.prompter().shown().size();
    form.history().RefreshMenu();
    QAction* item = form.ActionNamed(QStringLiteral("HibaTerkepPeriodItem"));
    QVERIFY(item != nullptr && item->isEnabled());
    item->trigger();

    QVERIFY(asked);
    QCOMPARE(title, QString::fromUtf8(
                        "Hibatérkép – Kiss Anna – utolsó 14 nap (2 dolgozat)"));
    // Built from the expected map, so the lists and tooltips can be compared with the same
    // rendering.
    KeyErrorMapForm expected(want, QStringLiteral("-"));
    QCOMPARE(weakest, items(expected.WeakestKeys()));
    QCOMPARE(fingers, items(expected.Fingers()));
    QStringList want_keys;
    for (int k = 0; k < kKeyboardButtonCount; ++k)
      want_keys << expected.Key(k)->toolTip();
    QCOMPARE(keys, want_keys);
    QCOMPARE(weakest.size(), 4);  // Ő, F, Shift, É as the works typed them
    // The work whose etalon is gone is named, not counted.
    QCOMPARE(station.prompter().shown().size(), messages + 1);
    const std::string& told = station.prompter().shown().back().text;
    QVERIFY2(told.find(Cp("12.06. 1. munka: nem található az etalonja")) !=
                 std::string::npos,
             told.c_str());
  }

  // The period dialog's choices: the works each one stands for, and how the
  // map's title names it.
  void PeriodChoiceGivesItsWorks_data() {
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QString>("series");
    QTest::addColumn<QString>("name");
    const QDate today(2026, 12, 13);
    // 30 November to 13 December inclusive is fourteen days.
    QTest::newRow("fortnight") << "Fortnight" << QDate(2026, 11, 30) << today
                               << "" << QString::fromUtf8("utolsó 14 nap");
    QTest::newRow("today") << "Today" << today << today << ""
                           << "ma";
    QTest::newRow("days") << "Span" << QDate(2026, 12, 1) << QDate(2026, 12, 5)
                          << "" << QString::fromUtf8("2026.12.01.–2026.12.05.");
    // Index 1 of the series list is FS_ALAP. A series choice gives no days.
    QTest::newRow("series") << "Series" << QDate() << QDate() << "FS_ALAP"
                            << "FS_ALAP feladatsor";
  }

  void PeriodChoiceGivesItsWorks() {
    QFETCH(QString, choice);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QString, series);
    QFETCH(QString, name);
    KeyMapPeriodForm dialog(QStringLiteral("Kiss Anna"), QDate(2026, 12, 13),
                            {"FS_ABC", "FS_ALAP"});
    if (choice == "Span") {
      dialog.FirstDay()->setDate(QDate(2026, 12, 1));
      dialog.LastDay()->setDate(QDate(2026, 12, 5));
    } else if (choice == "Series") {
      dialog.SeriesList()->setCurrentIndex(1);
    }
    // Each radio button's object name is the choice's name.
    dialog.findChild<QRadioButton*>(choice)->setChecked(true);
    const KeyErrorPeriod period = dialog.Period();
    QCOMPARE(QString::fromStdString(period.series), series);
    // A period has days exactly when no series is chosen.
    QCOMPARE(period.days.has_value(), series.isEmpty());
    if (period.days) {
      QCOMPARE(QDate(period.days->first.year, period.days->first.month,
                     period.days->first.day),
               first);
      QCOMPARE(QDate(period.days->last.year, period.days->last.month,
                     period.days->last.day),
               last);
    }
    QCOMPARE(dialog.PeriodName(), name);
  }
};

}  // namespace billora

QTEST_MAIN(billora::HistoryCommandsTest)
#include "history_commands_test.moc"
