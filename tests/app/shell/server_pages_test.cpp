#include "app/shell/server_pages.h"

#include <QTest>

namespace billora {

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
};

}  // namespace billora

QTEST_MAIN(billora::ServerPagesTest)
#include "server_pages_test.moc"
