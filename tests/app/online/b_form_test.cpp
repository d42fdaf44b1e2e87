// The package preview: its buttons after no, one and two manual uploads of
// the work.

#include "app/online/b_form.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "engine/online/manual_upload.h"

namespace billora {

class BFormTest : public QObject {
  Q_OBJECT

 private slots:
  // Test mode sends QStandardPaths to test-only locations, so the dialog never touches the user's
  // real folders.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  // A receipt is named with the work's code written backwards ("AB12CD" becomes "DC21BA"). Its
  // .dat file marks one upload and its .bak file a second. The last row shows that a receipt for
  // another code enables Upload just as having none does.
  void ButtonsFollowTheReceipts_data() {
    QTest::addColumn<QStringList>("receipts");
    QTest::addColumn<bool>("upload");
    QTest::addColumn<bool>("again");
    QTest::addColumn<bool>("warned");
    QTest::newRow("never uploaded") << QStringList() << true << false << false;
    QTest::newRow("uploaded once")
        << QStringList({"DC21BA.dat"}) << false << true << false;
    QTest::newRow("uploaded twice")
        << QStringList({"DC21BA.dat", "DC21BA.bak"}) << false << false << true;
    QTest::newRow("another work's receipt")
        << QStringList({"AB12CD.dat", "DC21BB.bak"}) << true << false << false;
  }
  void ButtonsFollowTheReceipts() {
    QFETCH(QStringList, receipts);
    QFETCH(bool, upload);
    QFETCH(bool, again);
    QFETCH(bool, warned);
    QTemporaryDir data;
    for (const QString& name : receipts) {
      std::ofstream((data.path() + '/' + name).toStdString()) << "x\r\n";
    }
    ScriptedPrompter prompter;
    // The title is the path after a single space, and the memo turns the CRLF line ends into plain
    // newlines.
    TBForm form("/home/a/Kis Anna-AB12CD.BIN", "sor 2\r\nsor 3\r\n....",
                "AB12CD", data.path().toStdString(), prompter);
    form.show();

    QCOMPARE(form.windowTitle(), " /home/a/Kis Anna-AB12CD.BIN");
    QCOMPARE(form.Memo()->toPlainText(), "sor 2\nsor 3\n....");
    QVERIFY(form.Memo()->isReadOnly());
    QVERIFY(form.Memo()->textCursor().atEnd());
    QCOMPARE(form.UploadButton()->text(), "Feltöltöm");
    QCOMPARE(form.CancelButton()->text(), "Mégse");
    QCOMPARE(form.UploadAgainButton()->text(), "Feltöltés ismét");
    QCOMPARE(form.UploadButton()->isEnabled(), upload);
    QCOMPARE(form.UploadAgainButton()->isEnabled(), again);
    QVERIFY(form.CancelButton()->isEnabled());
    // Focus is only checked when Upload is off, since it then moves to Cancel.
    if (!upload) QCOMPARE(form.focusWidget(), form.CancelButton());
    if (warned) {
      QCOMPARE(prompter.shown().size(), 1u);
      QCOMPARE(prompter.shown()[0].kind, MessageKind::kWarning);
      QCOMPARE(prompter.shown()[0].text, UploadedTwiceWarning("AB12CD"));
    } else {
      QVERIFY(prompter.shown().empty());
    }
  }

  // All three dialogs share one folder holding a .dat receipt for AB12CD. "XYZ" matches no
  // receipt, so Upload is enabled for the second and third dialogs.
  void EachButtonGivesItsResult() {
    ScriptedPrompter prompter;
    QTemporaryDir data;
    std::ofstream((data.path() + "/DC21BA.dat").toStdString()) << "x\r\n";
    TBForm again("p", "....", "AB12CD", data.path().toStdString(), prompter);
    again.show();
    QTest::mouseClick(again.UploadAgainButton(), Qt::LeftButton);
    QCOMPARE(again.result(), int(TBForm::kUploadAgain));

    TBForm first("p", "....", "XYZ", data.path().toStdString(), prompter);
    first.show();
    QTest::mouseClick(first.UploadButton(), Qt::LeftButton);
    QCOMPARE(first.result(), int(TBForm::kUpload));

    TBForm cancel("p", "....", "XYZ", data.path().toStdString(), prompter);
    cancel.show();
    QTest::mouseClick(cancel.CancelButton(), Qt::LeftButton);
    QCOMPARE(cancel.result(), int(QDialog::Rejected));
  }
};

}  // namespace billora

QTEST_MAIN(billora::BFormTest)
#include "b_form_test.moc"
