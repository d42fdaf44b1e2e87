// The package browser on a folder of its own whose files have the
// modification times the cases need.

#include "app/online/lw_form.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "engine/online/manual_upload_texts.h"

namespace billora {

class LwFormTest : public QObject {
  Q_OBJECT

 private:
  // Creates a file of the given size in the shared folder and sets its modification time days_back
  // days before now; that age decides whether it is a candidate. Results of open and write are not
  // checked.
  QString Make(const QString& name, int days_back, int bytes = 300) {
    const QString path = dir_.path() + QLatin1Char('/') + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray(bytes, 'x'));
    file.flush();
    // The time is set only after flush, so a later write of buffered data cannot change it again.
    file.setFileTime(QDateTime::currentDateTime().addDays(-days_back),
                     QFileDevice::FileModificationTime);
    return path;
  }

  // Looks for an exact name match in the kFile column and returns null when there is none, so
  // callers QVERIFY the pointer before using it.
  QTreeWidgetItem* Row(TLWForm& form, const QString& name) {
    const auto found =
        form.ListView()->findItems(name, Qt::MatchExactly, TLWForm::kFile);
    return found.isEmpty() ? nullptr : found.first();
  }

  // The folder path is passed as both the first and the third argument. The form is shown so that
  // focus and visibility checks work, and it is returned as a unique_ptr so that one case can keep
  // several forms open at once.
  std::unique_ptr<TLWForm> Open(const std::string& upload_id) {
    auto form = std::make_unique<TLWForm>(FromQString(dir_.path()), upload_id,
                                          FromQString(dir_.path()), prompter_);
    form->show();
    return form;
  }

  // A single folder for the whole test object, filled once in initTestCase; the cases only read
  // it.
  QTemporaryDir dir_;
  // Shared by every case and emptied by init() before each one, so shown() holds only that case's
  // messages.
  ScriptedPrompter prompter_;

 private slots:
  void initTestCase() {
    // Test mode makes QStandardPaths return test locations, so looking up standard folders does
    // not reach the user's real ones.
    QStandardPaths::setTestModeEnabled(true);
    QDir(dir_.path()).mkdir(QStringLiteral("mappa"));
    Make(QStringLiteral("Kis Anna-AB12CD.BIN"), 0, 1025);
    // One day old and three days old fall on either side of the candidate window checked below.
    Make(QStringLiteral("Kis Anna-GY-11111111.bin"), 1);
    Make(QStringLiteral("Kis Anna-GY-22222222.BIN"), 3);
    Make(QStringLiteral("jegyzet.txt"), 0);
    // A name starting with a dot is listed with an H attribute and struck out.
    Make(QStringLiteral(".rejtett"), 0);
    Make(QStringLiteral("mappa/regi.txt"), 0);
  }

  void init() { prompter_.Clear(); }

  void ListsTheFolderWithItsColumns() {
    auto form = Open("AB12CD");
    QTreeWidget* list = form->ListView();
    QStringList headers;
    for (int c = 0; c < list->columnCount(); ++c) {
      headers << list->headerItem()->text(c);
    }
    QCOMPARE(headers, QStringList({"Fájl", "Méret", "Típus", "Módosítva",
                                   "Attribútum"}));
    QCOMPARE(list->header()->sectionSize(TLWForm::kFile), 240);
    // Six rows: the subfolder and five files. The file inside the subfolder is not a top-level
    // row.
    QCOMPARE(list->topLevelItemCount(), 6);
    // Folders are listed before files and have an empty size.
    QCOMPARE(list->topLevelItem(0)->text(TLWForm::kFile), "mappa");
    QCOMPARE(list->topLevelItem(0)->text(TLWForm::kSize), QString());

    QTreeWidgetItem* package = Row(*form, "Kis Anna-AB12CD.BIN");
    QVERIFY(package);
    // 1025 bytes show as 2KB and 300 bytes as 1KB, so sizes are rounded up to whole kilobytes.
    QCOMPARE(package->text(TLWForm::kSize), "2KB");
    QCOMPARE(package->text(TLWForm::kType), "BIN fájl");
    QCOMPARE(Row(*form, "jegyzet.txt")->text(TLWForm::kSize), "1KB");
    QVERIFY(!Row(*form, "jegyzet.txt")->text(TLWForm::kType).contains("BIN "));
    QVERIFY(Row(*form, ".rejtett")->text(TLWForm::kAttributes).contains('H'));
    QVERIFY(Row(*form, ".rejtett")->font(TLWForm::kFile).strikeOut());
    // The path combo holds the folder in QDir::cleanPath form.
    QCOMPARE(form->cbPath()->currentText(), QDir::cleanPath(dir_.path()));
    QCOMPARE(form->MyDocumentsButton()->text(), "Az én dokumentumaim");
    QCOMPARE(form->BrowseButton()->text(), "Mappák tallózása");
    QCOMPARE(form->UpButton()->text(), "Feljebb");
    QCOMPARE(form->windowTitle(), "Gyakorló- vagy versenyfeladat feltöltése");
  }

  void TodaysAndYesterdaysPackagesAreCandidates_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("candidate");
    // A candidate is a .BIN or .bin file modified today or yesterday; the case of the extension
    // does not matter.
    QTest::newRow("today's .BIN") << "Kis Anna-AB12CD.BIN" << true;
    QTest::newRow("yesterday's .bin") << "Kis Anna-GY-11111111.bin" << true;
    QTest::newRow("three days old") << "Kis Anna-GY-22222222.BIN" << false;
    QTest::newRow("today's text") << "jegyzet.txt" << false;
    QTest::newRow("folder") << "mappa" << false;
  }
  void TodaysAndYesterdaysPackagesAreCandidates() {
    QFETCH(QString, name);
    QFETCH(bool, candidate);
    auto form = Open("x");
    QTreeWidgetItem* item = Row(*form, name);
    QVERIFY(item);
    QCOMPARE(TLWForm::IsCandidate(*item), candidate);
    QCOMPARE(item->foreground(TLWForm::kFile).color() == QColor(Qt::red),
             candidate);
    if (candidate) {
      QCOMPARE(item->font(TLWForm::kFile).family(), "Courier New");
      QCOMPARE(item->font(TLWForm::kFile).pointSize(), 10);
    }
  }

  void FocusGoesToTodaysPackageOfTheId() {
    auto today = Open("AB12CD");
    // Today's file whose name holds the ID becomes the current row, and the list takes focus.
    QCOMPARE(today->ListView()->currentItem()->text(TLWForm::kFile),
             "Kis Anna-AB12CD.BIN");
    QCOMPARE(today->focusWidget(), today->ListView());
    // No package of today holds this ID: yesterday's one is taken.
    auto yesterday = Open("GY-1111");
    QCOMPARE(yesterday->ListView()->currentItem()->text(TLWForm::kFile),
             "Kis Anna-GY-11111111.bin");
    auto none = Open("GY-2222");
    // The three-day-old file is not a candidate, so it is never preselected, whatever else might
    // be.
    QVERIFY(none->ListView()->currentItem() == nullptr ||
            none->ListView()->currentItem()->text(TLWForm::kFile) !=
                "Kis Anna-GY-22222222.BIN");
  }

  void UploadButtonFollowsTheFolder() {
    auto form = Open("AB12CD");
    QVERIFY(form->UploadButton()->isVisible());
    form->ListView()->setCurrentItem(Row(*form, "mappa"));
    // Return on a folder opens it; Backspace goes back up.
    QTest::keyClick(form->ListView(), Qt::Key_Return);
    QCOMPARE(form->current_folder(), QDir::cleanPath(dir_.path() + "/mappa"));
    // Inside the subfolder the upload button is hidden and its single file is listed.
    QVERIFY(!form->UploadButton()->isVisible());
    QCOMPARE(form->ListView()->topLevelItemCount(), 1);
    QTest::keyClick(form->ListView(), Qt::Key_Backspace);
    QCOMPARE(form->current_folder(), QDir::cleanPath(dir_.path()));
    QVERIFY(form->UploadButton()->isVisible());
    // The folder just visited is added to the path combo at index 1.
    QCOMPARE(form->cbPath()->itemText(1),
             QDir::cleanPath(dir_.path() + "/mappa"));
  }

  void EnterOnAFileShowsItsPathAndTime() {
    auto form = Open("AB12CD");
    QTreeWidgetItem* text = Row(*form, "jegyzet.txt");
    form->ListView()->setCurrentItem(text);
    QTest::keyClick(form->ListView(), Qt::Key_Return);
    // Return on a plain file only shows a message: the full path, CR-LF, and the text of the
    // Modified column.
    QCOMPARE(prompter_.shown().size(), 1u);
    QCOMPARE(prompter_.shown()[0].kind, MessageKind::kInformation);
    QCOMPARE(ToQString(prompter_.shown()[0].text),
             dir_.path() + "/jegyzet.txt\r\n" + text->text(TLWForm::kModified));
  }

  void TypingJumpsToTheFirstNameWithThePrefix() {
    auto form = Open("x");
    // Matching is case-insensitive: "JEG" selects the lowercase name.
    QTest::keyClicks(form->ListView(), QStringLiteral("JEG"));
    QCOMPARE(form->ListView()->currentItem()->text(TLWForm::kFile),
             "jegyzet.txt");
  }

  void OnlyACandidateIsTaken() {
    auto form = Open("AB12CD");
    form->ListView()->setCurrentItem(Row(*form, "Kis Anna-GY-22222222.BIN"));
    // A file that is not a candidate gives one message; the form stays open and no path is chosen.
    QTest::mouseClick(form->UploadButton(), Qt::LeftButton);
    QCOMPARE(prompter_.shown().size(), 1u);
    QCOMPARE(prompter_.shown()[0].text, std::string(kChooseCandidateMessage));
    QVERIFY(form->isVisible());
    QVERIFY(form->chosen_path().empty());

    form->ListView()->setCurrentItem(Row(*form, "Kis Anna-GY-11111111.bin"));
    QTest::mouseClick(form->UploadButton(), Qt::LeftButton);
    // A candidate accepts the dialog, and chosen_path is the cleaned folder path joined with the
    // file name.
    QCOMPARE(form->result(), int(QDialog::Accepted));
    QCOMPARE(ToQString(form->chosen_path()),
             QDir::cleanPath(dir_.path()) + "/Kis Anna-GY-11111111.bin");
  }

  void AFullFolderMakesTheWindowTall() {
    QTemporaryDir many;
    // Twenty-four empty files are enough to bring the window to a height of 700.
    for (int i = 0; i < 24; ++i) {
      QFile file(many.path() + QStringLiteral("/f%1.txt").arg(i));
      file.open(QIODevice::WriteOnly);
    }
    TLWForm form(FromQString(many.path()), "x", FromQString(many.path()),
                 prompter_);
    form.show();
    QCOMPARE(form.height(), 700);
  }
};

}  // namespace billora

QTEST_MAIN(billora::LwFormTest)
#include "lw_form_test.moc"
