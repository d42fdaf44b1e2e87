#include "app/shell/server_pages.h"

#include <QDesktopServices>
#include <QTest>

#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"

namespace billora {

// Stands for the system's browser: keeps what it was asked to open.
class PageCatcher : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> urls;

 public slots:
  void Open(const QUrl& url) { urls << url; }
};

class ServerPagesTest : public QObject {
  Q_OBJECT

 private slots:
  void PagesLieUnderTheServersBase_data() {
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("page");
    QTest::newRow("local server")
        << ""
        << "http://127.0.0.1:8077/eredmenyek/gyakorlas";
    QTest::newRow("deployment")
        << "https://gepiras.example.org/billora"
        << "https://gepiras.example.org/billora/eredmenyek/gyakorlas";
    QTest::newRow("not a web address")
        << "file:///etc/"
        << "http://127.0.0.1:8077/eredmenyek/gyakorlas";
  }
  void PagesLieUnderTheServersBase() {
    QFETCH(QString, variable);
    QFETCH(QString, page);
    qputenv("BILLORA_SERVER", variable.toUtf8());
    QCOMPARE(ServerPageUrl(kPracticeResultsPage).toString(), page);
    qunsetenv("BILLORA_SERVER");
  }

  // Without a browser the results menu item says so and where the board is.
  void WithoutABrowserTheUserIsToldWhereThePageIs() {
    ScriptedPrompter prompter;
    // A handler that cannot take the address stands for a machine on which
    // no browser starts.
    QObject nobody;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &nobody,
                                    "NoSuchSlot");
    ShowServerPage(kPracticeResultsPage, prompter);
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QCOMPARE(prompter.shown().size(), 1u);
    QCOMPARE(prompter.shown()[0].kind, MessageKind::kInformation);
    QCOMPARE(ToQString(prompter.shown()[0].text),
             QString::fromUtf8("Nincs beállítva webböngésző a gépen, ezért az "
                               "oldal nem nyitható meg.\r\n\r\nAz oldal "
                               "címe:\r\n") +
                 ServerPageUrl(kPracticeResultsPage).toString());

    // With one, the page opens and nothing is said.
    PageCatcher browser;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "Open");
    ShowServerPage(kCompetitionResultsPage, prompter);
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QCOMPARE(prompter.shown().size(), 1u);
    QCOMPARE(browser.urls, QList<QUrl>{ServerPageUrl(kCompetitionResultsPage)});
  }
};

}  // namespace billora

QTEST_MAIN(billora::ServerPagesTest)
#include "server_pages_test.moc"
