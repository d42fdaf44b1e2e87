// The program's LibreOffice instance keeps its profile between runs, but a
// second program on the same account, whose instance could not share it,
// gets a throw-away profile and still converts.

#include "app/shell/office_session.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>

namespace billora {

class OfficeSessionTest : public QObject {
  Q_OBJECT

 private slots:
  void SecondSessionTakesItsOwnProfile() {
    QTemporaryDir dir;
    const std::string root = dir.path().toStdString() + "/";
    const std::string profile = root + "office-profile";
    {
      OfficeSession first(profile);
      first.Warm();
      QVERIFY(first.UsesKeptProfile());
      OfficeSession second(profile);
      second.Warm();
      QVERIFY(!second.UsesKeptProfile());

      std::ofstream(root + "level.txt") << "Masodik program\n";
      QCOMPARE(
          second.Export(root + "level.txt", {{root + "level.pdf"}}).error(),
          std::string());
      QVERIFY(std::filesystem::exists(root + "level.pdf"));
      QCOMPARE(first.Export(root + "level.txt", {{root + "elso.pdf"}}).error(),
               std::string());
      QVERIFY(std::filesystem::exists(profile + "/user"));
    }
    // Let go with the program: the next one has the kept profile again.
    OfficeSession next(profile);
    next.Warm();
    QVERIFY(next.UsesKeptProfile());
  }
};

}  // namespace billora

QTEST_MAIN(billora::OfficeSessionTest)
#include "office_session_test.moc"
