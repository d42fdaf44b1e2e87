// "Gyakorló szöveg…" of the error map window, reached from the work menu of
// a real main window after a real evaluation: the drill of the keys the
// window lists, saved as an etalon of the station's etalon folder and added
// to a task series.

#include "app/typing/weak_key_drill_command.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "app/measures/key_error_map_command.h"
#include "app/shell/document_commands.h"
#include "app/shell/document_dialogs.h"
#include "app/typing/key_error_map_form.h"
#include "app/typing/weak_key_drill_form.h"
#include "engine/measures/evaluation.h"
#include "engine/records/series_exercise.h"
#include "engine/records/task_series.h"
#include "tests/app/measures/evaluation_test_support.h"

namespace billora {

using evaluation_test::Cp;
using evaluation_test::EtalonTextLines;
using evaluation_test::ReadBytes;
using evaluation_test::Station;
using evaluation_test::WorkWithErrorOn;

namespace {

// A station whose etalon folder holds the comparison etalons and whose
// shown evaluation has "ő" typed as "ö" and a small letter for a capital:
// the weakest keys are the left Shift and Ő.
class DrillStation {
 public:
  explicit DrillStation(bool etalons = true) {
    station_.state().startup.layout.data_root = station_.Root();
    std::filesystem::create_directories(EtalonFolder());
    if (etalons) {
      for (const char* name :
           {"etalon_lines.txt", "etalon_flowing.txt",
            "examiner_letter.etalon.txt", "examiner_garden.etalon.txt"}) {
        std::filesystem::copy_file(
            std::string(BILLORA_TEST_DATA) + "/comparison/" + name,
            EtalonFolder() + name);
      }
    }
    station_.form().documents().SetDialogs(&dialogs_);
    station_.TypeWork(
        WorkWithErrorOn(EtalonTextLines(Station::kEtalon), 4,
                        Cp("Érdemes rövid szakaszokban dolgozni, pihenőkkel"),
                        Cp("érdemes rövid szakaszokban dolgozni, pihenökkel")));
    station_.command().JavitasClick();
  }

  Station& station() { return station_; }
  ScriptedDocumentDialogs& dialogs() { return dialogs_; }
  KeyErrorMapCommand& map_command() { return station_.form().key_error_map(); }
  std::string EtalonFolder() { return station_.Root() + "ETALON/"; }

  // Opens the error map from the work menu and clicks its drill button;
  // `on_drill` sees the drill window and gives its result.
  void ClickDrillButton(const std::function<int(WeakKeyDrillForm&)>& on_drill) {
    map_command().drill().exec_form = on_drill;
    map_command().exec_form = [this](KeyErrorMapForm& window) {
      button_shown_ = window.DrillButton()->isVisibleTo(&window);
      button_enabled_ = window.DrillButton()->isEnabled();
      QTest::mouseClick(window.DrillButton(), Qt::LeftButton);
      return 0;
    };
    station_.form().ActionNamed(QStringLiteral("HibaTerkepItem"))->trigger();
  }

  bool button_shown_ = false;
  bool button_enabled_ = false;

 private:
  Station station_;
  ScriptedDocumentDialogs dialogs_;
};

}  // namespace

class WeakKeyDrillCommandTest : public QObject {
  Q_OBJECT

 private slots:
  // The drill window shows the keys of the map and their shares; saved
  // under the name offered in the etalon folder, the drill is an etalon that
  // a faultless copy passes without an error, and the series it is added to
  // gets it as exercise 1.1 with its targets.
  void DrillOfTheListedKeysIsSavedAsEtalonAndExercise() {
    DrillStation drill_station;
    const std::string etalon_path =
        drill_station.EtalonFolder() + "Gyakorlo_balShift_o3.txt";
    const std::string series_path =
        drill_station.EtalonFolder() + kDrillSeriesFileName;
    drill_station.dialogs().QueueSave(etalon_path);
    drill_station.dialogs().QueueSave(series_path);

    QString keys;
    QString not_covered;
    QStringList shares;
    std::string shown_text;
    drill_station.ClickDrillButton([&](WeakKeyDrillForm& window) {
      keys = window.Keys()->text();
      not_covered = window.NotCovered()->text();
      for (int i = 0; i < window.Shares()->count(); ++i)
        shares << window.Shares()->item(i)->text();
      shown_text = FromQString(window.Text()->toPlainText());
      window.AsExercise()->setChecked(true);
      return QDialog::Accepted;
    });
    QVERIFY(drill_station.button_shown_);
    QVERIFY(drill_station.button_enabled_);
    QCOMPARE(keys, QString::fromUtf8("Gyakorolt billentyűk: bal Shift, Ő"));
    QVERIFY(not_covered.isEmpty());
    QCOMPARE(shares.size(), 2);
    QVERIFY(shares[1].startsWith(QString::fromUtf8("Ő  ")));

    const std::vector<SaveDialogRequest>& requests =
        drill_station.dialogs().save_requests();
    QCOMPARE(requests.size(), size_t{2});
    QCOMPARE(requests[0].folder, drill_station.EtalonFolder());
    QCOMPARE(requests[0].proposed, std::string("Gyakorlo_balShift_o3.txt"));
    QCOMPARE(requests[1].proposed, std::string(kDrillSeriesFileName));

    const std::string saved = ReadBytes(etalon_path);
    QVERIFY(saved.starts_with(std::string(kDrillTitle) + ": bal Shift, " +
                              Cp("Ő") + "\r\n\r\n*"));
    std::string shown_crlf;
    for (const char c : shown_text) {
      if (c == '\n') shown_crlf += '\r';
      shown_crlf += c;
    }
    QCOMPARE(shown_crlf, saved);

    // Typed exactly, below a header, as a stored work.
    std::vector<std::string> body = SplitParagraphs(saved);
    body.erase(body.begin(), body.begin() + 2);
    body.front().erase(0, 1);  // the start mark
    while (body.back().empty()) body.pop_back();
    const Evaluation exact = EvaluateStoredWork(
        "Kiss Anna 9.A\r\n\r\n" + JoinCrLf(body) + "\r\n", saved, {});
    QVERIFY(exact.evaluated.ok());
    QCOMPARE(exact.tables.total_errors, 0);

    const std::string series = ReadBytes(series_path);
    QVERIFY(series.starts_with(kDrillSeriesTitle));
    const std::vector<std::string> paragraphs = SplitParagraphs(series);
    const std::vector<std::string> table =
        SeriesLineTable(paragraphs, static_cast<int>(paragraphs.size()));
    QCOMPARE(ExerciseLabels(table), std::vector<std::string>{"1.1"});
    QCOMPARE(ExerciseLines(table, "1.1"), body);

    const std::vector<std::string> texts =
        drill_station.station().prompter().texts();
    QVERIFY(texts.size() >= 2);
    QVERIFY(texts[texts.size() - 2].find(etalon_path) != std::string::npos);
    QCOMPARE(texts.back(),
             "\r\nA feladatsor \xFAj gyakorlata: 1.1\r\n\r\n" + series_path +
                 "\r\n\r\nLe\xFCt\xE9s: " +
                 std::to_string(ExerciseKeystrokes(body)) +
                 ", megengedett hib\xE1k: " + std::to_string(body.size()));
  }

  // Cancelled in the drill window, in the file dialog, or at the question
  // about a file already there: nothing is written.
  void CancelledOrRefusedDrillWritesNothing() {
    DrillStation drill_station;
    const std::string path = drill_station.EtalonFolder() + "Gyakorlo.txt";
    drill_station.ClickDrillButton(
        [](WeakKeyDrillForm&) { return QDialog::Rejected; });
    QVERIFY(drill_station.dialogs().save_requests().empty());

    drill_station.ClickDrillButton(
        [](WeakKeyDrillForm&) { return QDialog::Accepted; });
    QCOMPARE(drill_station.dialogs().save_requests().size(), size_t{1});

    std::filesystem::copy_file(
        std::string(BILLORA_TEST_DATA) + "/comparison/etalon_lines.txt", path);
    const std::string before = ReadBytes(path);
    drill_station.dialogs().QueueSave(path);
    drill_station.ClickDrillButton(
        [](WeakKeyDrillForm&) { return QDialog::Accepted; });
    QVERIFY(drill_station.station().prompter().texts().back().find(
                "Fel\xFCl\xEDrja?") != std::string::npos);
    QCOMPARE(ReadBytes(path), before);
  }

  // No etalon holds a word for the keys (and no sample text is installed
  // beside the test): the keys are named instead of a drill.
  void KeysWithoutWordsAreNamed() {
    DrillStation drill_station(/*etalons=*/false);
    bool opened = false;
    drill_station.ClickDrillButton([&](WeakKeyDrillForm&) {
      opened = true;
      return QDialog::Rejected;
    });
    QVERIFY(!opened);
    QCOMPARE(drill_station.station().prompter().texts().back(),
             NoDrillWordsMessage({kLeftShiftButton, 23}));
  }

  // A window no command attached shows no button that would do nothing;
  // a map without errors offers no drill.
  void ButtonOnlyWithAnActionAndWeakKeys() {
    KeyErrorMap map;
    map.keys[23] = {10, 1, 0};
    KeyErrorMapForm alone(map, QStringLiteral("x"));
    QVERIFY(!alone.DrillButton()->isVisibleTo(&alone));
    alone.SetDrillAction([](const KeyErrorMap&, QWidget*) {});
    QVERIFY(alone.DrillButton()->isVisibleTo(&alone));
    QVERIFY(alone.DrillButton()->isEnabled());
    KeyErrorMapForm faultless(KeyErrorMap{}, QStringLiteral("x"));
    QVERIFY(!faultless.DrillButton()->isEnabled());
  }
};

}  // namespace billora

QTEST_MAIN(billora::WeakKeyDrillCommandTest)
#include "weak_key_drill_command_test.moc"
