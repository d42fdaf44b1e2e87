// A student's exam on a real X display, from the identification at a
// classroom station to the evaluation on screen: the etalon chosen with
// Ctrl+E through Qt's file dialog, the questions and the stopwatch's menu
// answered with clicks, the text typed key by key into the focused window, a
// one-minute clock left to run out. What the window shows at the end is
// checked figure by figure, and while the student types the etalon window
// must leave the typing line, the menu bar and the toolbar free.

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <algorithm>

#include "app/measures/evaluation_command.h"
#include "app/typing/etalon_window.h"
#include "app/typing/etalon_window_control.h"
#include "app/typing/writing_aids.h"
#include "engine/measures/evaluation.h"
#include "engine/shell/document_rules.h"
#include "tests/app/gui/gui_support.h"

namespace billora {

using namespace gui_test;

namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// The first four lines of the sample etalon with two misspelt words.
QString TypedText(const QString& etalon) {
  QStringList lines = etalon.split(QLatin1Char('\n')).mid(0, 4);
  lines[0].replace(Utf8("vízimalom"), QStringLiteral("vizimalom"));
  lines[2].replace(Utf8("megnézzék"), Utf8("megnézék"));
  return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The caret's line across the whole typing area, in screen coordinates.
QRect TypingLine(QTextEdit* editor) {
  const QRect caret = editor->cursorRect();
  QWidget* viewport = editor->viewport();
  return QRect(viewport->mapToGlobal(QPoint(0, caret.top())),
               QSize(viewport->width(), caret.height()));
}

QRect OnScreen(QWidget* widget) {
  return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// What of the main window's working parts the etalon window covers: the
// typing line, the menu bar, the toolbar; empty when it leaves them free.
QString CoveredBy(QWidget* etalon_window, TMainForm& form) {
  const QRect window = etalon_window->frameGeometry();
  QStringList covered;
  if (window.intersects(TypingLine(form.Editor())))
    covered << QStringLiteral("the typing line");
  if (window.intersects(OnScreen(form.menuBar())))
    covered << QStringLiteral("the menu bar");
  if (window.intersects(OnScreen(
          form.findChild<QToolBar*>(QStringLiteral("StandardToolBar"))))) {
    covered << QStringLiteral("the toolbar");
  }
  return covered.join(QStringLiteral(", "));
}

}  // namespace

class StudentExamTest : public QObject {
  Q_OBJECT

 private slots:
  void StudentWritesAOneMinuteWorkAtAClassroomStation() {
    ClassroomStation station;
    QVERIFY(station.station_set());
    Student student;
    student.timed = true;
    student.duration_item = QStringLiteral("N1perc1");
    DialogAnswerer answerer(
        [&student](QWidget* shown) { return student.Answer(shown); });

    TMainForm& form = station.Start();
    QTRY_VERIFY_WITH_TIMEOUT(station.ready(), 30000);
    // The display has no window manager to activate a new window: the
    // student clicks into it.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(form.windowTitle(), QStringLiteral("Kiss Anna   9.A"));

    // The window asks to fill the work area (the display has no window
    // manager to carry that out, so its size stays as it was made).
    QVERIFY(form.isMaximized());

    QVERIFY(KeyToFocus(Qt::Key_E, QString(), Qt::ControlModifier));
    QVERIFY(form.state().timed_armed);
    QVERIFY(form.state().etalon_window_shown);
    TTablaForm* etalon_window = form.aids().etalon_window().window();
    QVERIFY(etalon_window != nullptr);
    QTRY_VERIFY(etalon_window->isVisible());
    QTextEdit* editor = form.Editor();
    QVERIFY(!editor->isReadOnly());
    QVERIFY(editor->document()->isEmpty());

    QFile sample(station.Etalon());
    QVERIFY(sample.open(QIODevice::ReadOnly));
    const QStringList lines = TypedText(QString::fromUtf8(sample.readAll()))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Shown, the etalon window does not take the keyboard.
    QVERIFY(QGuiApplication::focusWindow() != etalon_window->windowHandle());
    QVERIFY(ClickBackInto(form));
    for (const QString& line : lines) {
      QVERIFY(TypeText(line + QLatin1Char('\n')));
      QTest::qWait(50);
      // The keys went to the editor, not to the etalon window under the mouse.
      QCOMPARE(QGuiApplication::focusWindow(), form.windowHandle());
      const QString covered = CoveredBy(etalon_window, form);
      QVERIFY2(
          covered.isEmpty(),
          qPrintable(QStringLiteral("the etalon window covers ") + covered));
    }
    QVERIFY(form.state().timing_running);
    // Every key reached the editor.
    QCOMPARE(editor->toPlainText(),
             lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));

    // The clock runs out by itself; the notice and the evaluation follow.
    QTRY_VERIFY_WITH_TIMEOUT(
        form.PanelText(2) == std::string(kEvaluationViewMode), 90000);
    QCOMPARE(student.notice, QStringLiteral("A(z) 1 perc letelt."));
    QVERIFY(editor->isReadOnly());
    // The questions of the etalon choice came as message boxes, the minutes
    // from the stopwatch's menu.
    const std::vector<QString> asked = answerer.MessageTexts();
    for (const char* question :
         {"Dolgozat megírása ebben a szerkesztőben?", "Másolás írása időre ?",
          "A stopper beállítása: 10 perc."}) {
      QVERIFY2(std::any_of(asked.begin(), asked.end(),
                           [question](const QString& text) {
                             return text.contains(Utf8(question));
                           }),
               question);
    }
    QVERIFY(std::any_of(answerer.seen().begin(), answerer.seen().end(),
                        [](const Seen& shown) {
                          return shown.name == QLatin1String("PopupMenu2");
                        }));
    const Evaluation* evaluation = form.evaluation().last_evaluation();
    QVERIFY(evaluation != nullptr);

    // Rows end in paragraph or line breaks, as the view lays them out.
    const QStringList shown = editor->toPlainText().split(
        QRegularExpression(QStringLiteral("[\n\u2028\u2029]")));
    const auto row = [&shown](const QString& start) {
      for (const QString& line : shown) {
        if (line.startsWith(start)) return line;
      }
      return QString();
    };
    // The header row, then the typed lines compared, the faulty ones marked
    // ("1>", the missing letter as the Symbol font's mark), each with its
    // running count.
    QVERIFY2(shown.size() > 12, qPrintable(shown.join(QLatin1Char('\n'))));
    QVERIFY(shown.at(0).startsWith(QStringLiteral("Kiss Anna   9.A ")));
    const int first =
        shown.indexOf(QRegularExpression(QStringLiteral("1>A kis.*")));
    QVERIFY2(first > 0, qPrintable(shown.join(QLatin1Char('\n'))));
    QCOMPARE(shown.mid(1, first - 1).join(QString()), QString());
    QCOMPARE(shown.mid(first, 5),
             QStringList({Utf8("1>A kis falu szélén, a domb lábánál állt egy "
                               "régi vizimalom.         60"),
                          Utf8("  Kerekét évtizedek óta nem hajtotta a patak, "
                               "mégis minden reggel   125"),
                          Utf8("1>odajártak a gyerekek, hogy megnéz√ék a mohás "
                               "lapátokat.           180"),
                          Utf8("  A molnár unokája, Zsófi, vasárnaponként "
                               "kinyitotta az ajtót,      242"),
                          QStringLiteral("  **")}));
    QCOMPARE(row(Utf8("  Leütésszám:")).left(44),
             Utf8("  Leütésszám:    242      Dolgozat: KA_1.rtf"));
    QCOMPARE(row(Utf8("  Hibaszám:")), Utf8("  Hibaszám:        2"));
    QCOMPARE(row(Utf8("  Hibaezrelék:")).left(20),
             Utf8("  Hibaezrelék:  8,26"));
    QCOMPARE(row(Utf8("  Nettó leütés:")).left(20),
             Utf8("  Nettó leütés:   42"));
    // Written without the correction keys: the stricter scale, in parentheses.
    QCOMPARE(row(Utf8("  Osztályzat:")),
             Utf8("  Osztályzat:  Elégtelen (1)  (Javítószerkezet nélkül)  - 1 "
                  "perces -"));
    QVERIFY(form.isMaximized());
  }
};

}  // namespace billora

QTEST_MAIN(billora::StudentExamTest)
#include "student_exam_test.moc"
