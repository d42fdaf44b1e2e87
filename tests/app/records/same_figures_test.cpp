// One work, three ways to its figures: typed key by key and evaluated at
// once, chosen later from its saved file through the work choice, and read
// by billora-eval. A student, her teacher and an examiner must see the same
// keystrokes, errors, rate, net and grade.

#include <QAction>
#include <QTest>
#include <QTextEdit>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "app/measures/evaluation_command.h"
#include "engine/measures/evaluation.h"
#include "engine/records/etalon_choice.h"
#include "tests/app/records/choice_test_support.h"
#include "tests/app/typing/typing_test_support.h"

namespace billora {

using namespace choice_test;

namespace {

struct Figures {
  int keystrokes = 0;
  int errors = 0;
  double rate = 0;
  int net = 0;
  QString grade;
};

Figures FiguresOf(const Evaluation& evaluation) {
  return Figures{evaluation.score.keystrokes, evaluation.tables.total_errors,
                 evaluation.score.error_rate.value_or(0),
                 evaluation.score.net_keystrokes, GradeShown(evaluation.score)};
}

// Yes to every question (the enter-use questions of a stored work
// included), OK to every notice.
void AnswerYes(ChoiceStation& station) {
  station.prompter().handler = [](const RecordingPrompter::Shown& shown) {
    return shown.buttons == MessageButtons::kOk ? Answer::kOk : Answer::kYes;
  };
}

// The work typed into the editor after the etalon was chosen from the menu
// (not timed, correction keys on as for a stored work's scale), evaluated
// from the menu; the saved work is copied to `saved`.
std::optional<Figures> TypedFresh(const std::string& etalon_bytes,
                                  const QString& typed, bool header,
                                  const std::string& saved) {
  ChoiceStation station;
  TMainForm& form = station.form();
  station.prompter().handler = [](const RecordingPrompter::Shown& shown) {
    if (shown.text == kWriteHereQuestion) return Answer::kYes;
    if (shown.buttons == MessageButtons::kOk) return Answer::kOk;
    return Answer::kNo;  // not timed
  };
  const std::string etalon = station.WriteEtalon("etalon.txt", etalon_bytes);
  form.ActionNamed(QStringLiteral("KijelMenuItem"))->setEnabled(true);
  station.dialogs().QueueOpen(OpenDialogChoice{etalon, false});
  form.ActionNamed(QStringLiteral("KijelMenuItem"))->trigger();
  form.state().correction_keys_on = true;
  const QStringList lines = typed.split(QLatin1Char('\n'));
  for (int i = 0; i < lines.size(); ++i) {
    if (i > 0) typing_test::Enter(form);
    typing_test::Type(form, lines[i].toUtf8().constData());
  }
  // A downloaded text without header lines gets no header.
  if (!header) form.state().online_text = true;
  form.ActionNamed(QStringLiteral("JavtsMenuItem"))->setEnabled(true);
  form.ActionNamed(QStringLiteral("JavtsMenuItem"))->trigger();
  const Evaluation* evaluation = form.evaluation().last_evaluation();
  if (evaluation == nullptr) return std::nullopt;
  std::filesystem::copy_file(station.state().startup.layout.work_file, saved,
                             std::filesystem::copy_options::overwrite_existing);
  return FiguresOf(*evaluation);
}

// The saved work chosen through the work choice, then the etalon.
std::optional<Figures> ChosenStored(const std::string& etalon_bytes,
                                    const std::string& saved) {
  ChoiceStation station;
  AnswerYes(station);
  const std::string etalon = station.WriteEtalon("etalon.txt", etalon_bytes);
  const std::string work =
      station.state().startup.layout.work_dialog_folder + "KA_1.rtf";
  std::filesystem::create_directories(
      station.state().startup.layout.work_dialog_folder);
  std::filesystem::copy_file(saved, work);
  station.ChooseWork(work);
  station.ChooseEtalon(etalon);
  const Evaluation* evaluation = station.form().evaluation().last_evaluation();
  if (evaluation == nullptr) return std::nullopt;
  return FiguresOf(*evaluation);
}

std::optional<Figures> ByTool(const std::string& etalon,
                              const std::string& saved) {
  const QJsonObject tool = RunEval(saved, etalon);
  if (tool.isEmpty()) return std::nullopt;
  return Figures{tool["keystrokes"].toInt(), tool["errors"].toInt(),
                 tool["error_rate"].toDouble(), tool["net_keystrokes"].toInt(),
                 tool["grade"].toString()};
}

std::string Sample() {
  std::ifstream in(std::string(BILLORA_TEST_DATA) + "/../../samples/etalon.txt",
                   std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Fixture(const char* name) {
  std::ifstream in(std::string(BILLORA_TEST_DATA) + "/comparison/" + name,
                   std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The first `count` paragraphs of a UTF-8 text, "\n" between them.
QString Paragraphs(const std::string& text, int from, int count) {
  return QString::fromUtf8(text.c_str())
      .remove(QLatin1Char('\r'))
      .split(QLatin1Char('\n'))
      .mid(from, count)
      .join(QLatin1Char('\n'));
}

}  // namespace

class SameFiguresTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void SameWorkSameFigures_data() {
    QTest::addColumn<QByteArray>("etalon");
    QTest::addColumn<QString>("typed");  // "\n": an Enter
    QTest::addColumn<bool>("header");
    QTest::addColumn<int>("keystrokes");  // -1: not pinned
    QTest::addColumn<int>("errors");
    const std::string sample = Sample();
    const QByteArray sample_bytes = QByteArray::fromStdString(sample);
    const QString half =
        QString::fromUtf8("A kis falu szélén, a domb lábánál.");
    // The student stops inside the etalon's first line: "lábánál." is the
    // half-typed last word, neither an error nor counted.
    QTest::newRow("half a line and Enter") << sample_bytes << half + "\n"
                                           << true << 26 << 0;
    QTest::newRow("half a line and Enter, no header")
        << sample_bytes << half + "\n"
        << false << 26 << 0;
    QTest::newRow("half a line, no Enter")
        << sample_bytes << half << true << 26 << 0;
    QTest::newRow("one line and Enter")
        << sample_bytes << Paragraphs(sample, 0, 1) + "\n"
        << true << -1 << 0;
    QTest::newRow("two lines with Enter")
        << sample_bytes << Paragraphs(sample, 0, 2) << true << -1 << 0;
    QTest::newRow("two lines with Enter and a trailing one, no header")
        << sample_bytes << Paragraphs(sample, 0, 2) + "\n"
        << false << -1 << 0;
    QTest::newRow("enter-use copy with a typo")
        << sample_bytes
        << Paragraphs(sample, 0, 5)
               .replace(QString::fromUtf8("patak"), QStringLiteral("ptak"))
        << true << -1 << 1;
    const std::string flowing = Fixture("etalon_flowing.txt");
    QTest::newRow("flowing paragraph")
        << QByteArray::fromStdString(flowing) << Paragraphs(flowing, 2, 1)
        << true << -1 << 0;
    QTest::newRow("flowing paragraph and Enter, no header")
        << QByteArray::fromStdString(flowing)
        << Paragraphs(flowing, 2, 1) + "\n"
        << false << -1 << 0;
    // A finger drill typed without a mistake: nothing capitalised; 19
    // keystrokes a line and the Enter between them.
    const QByteArray drill =
        QString::fromUtf8("asdf jklé asdf jklé\r\nasdf jklé asdf jklé\r\n")
            .toUtf8();
    QTest::newRow("finger drill typed perfectly")
        << drill
        << QString::fromUtf8("asdf jklé asdf jklé\nasdf jklé asdf jklé") << true
        << 39 << 0;
  }

  void SameWorkSameFigures() {
    QFETCH(QByteArray, etalon);
    QFETCH(QString, typed);
    QFETCH(bool, header);
    QFETCH(int, keystrokes);
    QFETCH(int, errors);
    QTemporaryDir dir;
    const std::string saved = FromQString(dir.path()) + "/work.rtf";
    const std::string etalon_file = FromQString(dir.path()) + "/etalon.txt";
    std::ofstream(etalon_file, std::ios::binary) << etalon.toStdString();

    const std::optional<Figures> fresh =
        TypedFresh(etalon.toStdString(), typed, header, saved);
    QVERIFY(fresh.has_value());
    const std::optional<Figures> stored =
        ChosenStored(etalon.toStdString(), saved);
    QVERIFY(stored.has_value());
    const std::optional<Figures> tool = ByTool(etalon_file, saved);
    QVERIFY(tool.has_value());
    for (const Figures* other : {&*stored, &*tool}) {
      QCOMPARE(other->keystrokes, fresh->keystrokes);
      QCOMPARE(other->errors, fresh->errors);
      QCOMPARE(other->rate, fresh->rate);
      QCOMPARE(other->net, fresh->net);
      QCOMPARE(other->grade, fresh->grade);
    }
    if (keystrokes >= 0) QCOMPARE(fresh->keystrokes, keystrokes);
    QCOMPARE(fresh->errors, errors);
    if (errors == 0) {
      QCOMPARE(fresh->rate, 0.0);
      QCOMPARE(fresh->net, fresh->keystrokes);
      QCOMPARE(fresh->grade, QString::fromUtf8("Jeles [5]"));
    }
  }
};

}  // namespace billora

QTEST_MAIN(billora::SameFiguresTest)
#include "same_figures_test.moc"
