// The summary window: the texts it shows first, the summary it shows in a
// competition when its timer fires, and the capture it leaves beside the
// work package.

#include "app/online/sh_form.h"

#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/shell/qt_text.h"

namespace billora {
namespace {

namespace fs = std::filesystem;

// Summary lines as CP1250 escapes; every one of them must fit the width of a label line.
const std::vector<std::string> kSummary = {
    "Versenyz\xF5: Ruzide Zeze VA1234",
    "Let\xF6lt\xE9s: 2026.12.13. 12:00:00",
    "Befejezve: 2026.12.13. 12:11:00",
    "ELOZETES EREDM\xC9NY: Nett\xF3 le\xFCt\xE9s: 1450 (1500/5)",
    "A munka 1. sz. biztons\xE1gi ment\xE9se itt tal\xE1lhat\xF3:",
    "  /home/ruzide/Ruzide Zeze-VA1234.BIN",
    "Ellen\xF5rizze a felt\xF6lt\xE9s eredm\xE9nyess\xE9g\xE9t az online "
    "eredm\xE9nyjegyz\xE9kben.",
};

// Collects the text of all kLineCount labels, so a whole screen can be compared at once.
std::vector<QString> Shown(const TShForm& form) {
  std::vector<QString> texts;
  for (int i = 0; i < TShForm::kLineCount; ++i) {
    texts.push_back(form.Line(i)->text());
  }
  return texts;
}

// Only the .bmp files directly inside the folder; the capture tests expect exactly one or none.
std::vector<fs::path> Bitmaps(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".bmp") files.push_back(entry.path());
  }
  return files;
}

// A picture with something drawn on it: more than a few colours.
bool HasContent(const QImage& image) {
  // Every second pixel in each direction is sampled, stopping as soon as a third distinct colour
  // appears; two colours or fewer count as an empty picture.
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); y += 2) {
    for (int x = 0; x < image.width(); x += 2) {
      colours.insert(image.pixel(x, y));
      if (colours.size() > 2) return true;
    }
  }
  return false;
}

}  // namespace

class ShFormTest : public QObject {
  Q_OBJECT

 private slots:
  void ShowsTheReadyTextsCentredOnItsWindow() {
    QWidget main_window;
    main_window.setGeometry(100, 80, 1000, 700);
    main_window.show();
    // The form is given a parent window to centre on; the checks below allow one pixel of rounding
    // between the two centres.
    TShForm form(true, kSummary, "/tmp/x.BIN", &main_window);
    form.show();
    QCOMPARE(form.windowTitle(),
             QString::fromUtf8(" A munka feltöltésre kész"));
    const std::vector<QString> ready = {
        QString::fromUtf8("             A munka feltöltésre kész"),
        QString(),
        QString::fromUtf8(
            "A feltöltés folyamata  lent, a program állapotsorában látható."),
        QString(),
        QString::fromUtf8("Ellenőrizze a feltöltés eredményességét az online "
                          "eredményjegyzékben."),
        QString(),
        QString(),
    };
    QCOMPARE(Shown(form), ready);
    // Showing the form starts its timer with a 5000 ms interval.
    QVERIFY(form.Timer1().isActive());
    QCOMPARE(form.Timer1().interval(), 5000);
    const QPoint centre = main_window.frameGeometry().center();
    QVERIFY(qAbs(form.geometry().center().x() - centre.x()) <= 1);
    QVERIFY(qAbs(form.geometry().center().y() - centre.y()) <= 1);
    // Every summary line fits without being cut off.
    for (const std::string& line : kSummary) {
      QVERIFY(form.Line(0)->width() >=
              form.Line(0)->fontMetrics().horizontalAdvance(ToQString(line)));
    }
  }

  void InACompetitionTheSummaryIsShownAndCaptured() {
    QTemporaryDir dir;
    const fs::path package =
        fs::path(dir.path().toStdString()) / "Ruzide Zeze-VA1234.BIN";
    std::vector<int> pauses;
    std::vector<std::vector<QString>> shown_at_pause;
    TShForm* watched = nullptr;
    // The extra arguments give a 20 ms timer and a pause hook that records each requested pause
    // and what the labels show at that moment; watched is set only after construction, because the
    // hook cannot name the form before it exists.
    TShForm form(true, kSummary, package, nullptr, 20, [&](int ms) {
      pauses.push_back(ms);
      shown_at_pause.push_back(Shown(*watched));
    });
    watched = &form;
    form.show();
    // QTRY_VERIFY keeps the event loop running until the timer fires and the form closes itself.
    QTRY_VERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Accepted));
    // Exactly two 100 ms pauses, and the summary must already be on the labels at the first one.
    QCOMPARE(pauses, (std::vector<int>{100, 100}));
    std::vector<QString> summary;
    for (const std::string& line : kSummary) summary.push_back(ToQString(line));
    // The summary is on show before the capture is taken.
    QCOMPARE(shown_at_pause[0], summary);
    QCOMPARE(Shown(form), summary);

    const std::vector<fs::path> bitmaps = Bitmaps(package.parent_path());
    QCOMPARE(bitmaps.size(), size_t(1));
    QCOMPARE(form.BitmapFile(), bitmaps[0]);
    const std::string name = bitmaps[0].filename().string();
    // The capture's name starts with the package's base name and a dash, and it lies in the
    // package's folder.
    QVERIFY(name.rfind("Ruzide Zeze-VA1234-", 0) == 0);
    std::ifstream in(bitmaps[0], std::ios::binary);
    char magic[2] = {};
    in.read(magic, 2);
    // The first two bytes "BM" show a real bitmap file, not just a .bmp name.
    QCOMPARE(std::string(magic, 2), std::string("BM"));
    QImage image;
    QVERIFY(image.load(QString::fromStdString(bitmaps[0].string())));
    // The capture has the size of the form itself.
    QCOMPARE(image.size(), form.size());
    QVERIFY(HasContent(image));
  }

  void PracticeClosesWithoutSummaryOrCapture() {
    QTemporaryDir dir;
    const fs::path package = fs::path(dir.path().toStdString()) / "Gy-1.BIN";
    std::vector<int> pauses;
    // With false, the same fast timer must close the form without any pause, keeping the ready
    // texts and writing no bitmap.
    TShForm form(false, kSummary, package, nullptr, 20,
                 [&](int ms) { pauses.push_back(ms); });
    form.show();
    QTRY_VERIFY(!form.isVisible());
    QVERIFY(pauses.empty());
    QVERIFY(
        form.Line(0)->text().endsWith(QString::fromUtf8("feltöltésre kész")));
    QVERIFY(Bitmaps(package.parent_path()).empty());
    QVERIFY(form.BitmapFile().empty());
  }

  void TheUploadHookReturnsOnceTheWindowHasClosed() {
    QTemporaryDir dir;
    const fs::path package =
        fs::path(dir.path().toStdString()) / "V-VC0007.BIN";
    // ShowSummaryWindow must block until the window has closed: by its return the bitmap exists
    // and no modal widget remains.
    ShowSummaryWindow(nullptr, true, kSummary, package, 50);
    QCOMPARE(Bitmaps(package.parent_path()).size(), size_t(1));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
  }
};

}  // namespace billora

QTEST_MAIN(billora::ShFormTest)
#include "sh_form_test.moc"
