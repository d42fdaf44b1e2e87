// Every dialog the program opens speaks Hungarian, Qt's own ones included:
// each is opened as the program opens it, its visible texts (title, labels,
// buttons and their tips, list rows and headers) are read while it is on
// screen, and none may hold a word of Qt's English dialogs.

#include "app/shell/qt_translations.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "app/measures/szotag_form.h"
#include "app/online/az_form.h"
#include "app/online/fejlec_form.h"
#include "app/online/lw_form.h"
#include "app/online/online_commands.h"
#include "app/online/pers_form.h"
#include "app/online/practice_chooser.h"
#include "app/online/upload_commands.h"
#include "app/records/eredm_form.h"
#include "app/shell/about_box.h"
#include "app/shell/document_dialogs.h"
#include "app/shell/main_form.h"
#include "app/shell/margo_form.h"
#include "app/shell/password_form.h"
#include "app/shell/prompter.h"
#include "app/shell/qt_text.h"
#include "app/shell/users_form.h"
#include "app/typing/hang_form.h"
#include "app/typing/hang_test_form.h"
#include "app/typing/writing_aids.h"
#include "engine/online/directory_lists.h"
#include "engine/online/download_channel.h"
#include "engine/online/http_session.h"
#include "engine/online/manual_upload_texts.h"
#include "engine/online/wait.h"
#include "engine/shell/margin_rules.h"

namespace billora {
namespace {

// Words of Qt's English dialogs, and the English month names a date in the
// system's "C" locale is written with.
const QRegularExpression kEnglish(QStringLiteral(
    "\\b(Folder|Cancel|Open|Save|File name|Look in|Yes|No|OK to|Directory|"
    "Files of type|Back|Forward|Parent Directory|Create New Folder|List View|"
    "Detail View|Name|Size|Type|Date Modified|bytes?|KiB|Choose|Computer|"
    "Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)\\b"));

// Reads the display and tooltip text of every cell directly under `parent`. It does not descend
// into child rows, so a tree contributes only the level its view is rooted at.
void AddModelTexts(const QAbstractItemModel& model, const QModelIndex& parent,
                   QStringList& texts) {
  for (int row = 0; row < model.rowCount(parent); ++row) {
    for (int column = 0; column < model.columnCount(parent); ++column) {
      const QModelIndex index = model.index(row, column, parent);
      texts << index.data().toString()
            << index.data(Qt::ToolTipRole).toString();
    }
  }
}

// What the user can read in `window` now.
QStringList VisibleTexts(QWidget& window) {
  // The window title is always the first entry, so a result of only one text means nothing else
  // was readable.
  QStringList texts{window.windowTitle()};
  // findChildren searches recursively. Hidden widgets are skipped because only what is on screen
  // counts.
  for (QLabel* label : window.findChildren<QLabel*>()) {
    if (label->isVisible()) texts << label->text();
  }
  for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
    if (button->isVisible()) texts << button->text() << button->toolTip();
  }
  for (QGroupBox* box : window.findChildren<QGroupBox*>()) {
    if (box->isVisible()) texts << box->title();
  }
  for (QComboBox* box : window.findChildren<QComboBox*>()) {
    if (!box->isVisible()) continue;
    // Every item of the combo is read, not only the current one, since any of them can be dropped
    // down.
    for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
  }
  for (QLineEdit* edit : window.findChildren<QLineEdit*>()) {
    // Only the placeholder is read; an edit's own text is typed or filled in rather than being a
    // dialog word.
    if (edit->isVisible()) texts << edit->placeholderText();
  }
  // Item views are read through their model from the view's root index, so a file dialog
  // contributes the rows of the folder it currently shows.
  for (QAbstractItemView* view : window.findChildren<QAbstractItemView*>()) {
    if (!view->isVisible() || view->model() == nullptr) continue;
    AddModelTexts(*view->model(), view->rootIndex(), texts);
  }
  // Headers are read on their own because their titles come from headerData rather than from any
  // cell.
  for (QHeaderView* header : window.findChildren<QHeaderView*>()) {
    if (!header->isVisible() || header->model() == nullptr) continue;
    for (int i = 0; i < header->count(); ++i) {
      texts << header->model()->headerData(i, header->orientation()).toString();
    }
  }
  return texts;
}

// Returns each text that contains an English dialog word. An empty list means the window passed.
QStringList EnglishIn(const QStringList& texts) {
  QStringList english;
  // Each text is taken by value so that removing the mnemonic markers does not touch the caller's
  // list: "&Open" becomes "Open" and then matches.
  for (QString text : texts) {
    text.remove(QLatin1Char('&'));
    // The pattern's word boundaries keep Hungarian words from matching by prefix. "Nota" does not
    // hit "No", while "14 Dec 2026" hits "Dec".
    if (kEnglish.match(text).hasMatch()) english << text;
  }
  return english;
}

// A file list is read in the background: its rows are there once a view
// shows `entry` of the folder. Counting rows is not enough: the side bar's
// places are listed at once.
std::function<bool(QWidget&)> Listing(const QString& entry) {
  // `entry` is captured by value because the predicate is called long after Listing has returned.
  return [entry](QWidget& window) {
    for (QAbstractItemView* view : window.findChildren<QAbstractItemView*>()) {
      if (!view->isVisible() || view->model() == nullptr) continue;
      const QAbstractItemModel& model = *view->model();
      // Only column 0 under the root index is compared, which is where a file dialog lists names.
      for (int row = 0; row < model.rowCount(view->rootIndex()); ++row) {
        if (model.index(row, 0, view->rootIndex()).data().toString() == entry) {
          return true;
        }
      }
    }
    return false;
  };
}

// Runs `open`, which shows a modal dialog, and reads the dialog's texts once
// `ready` holds for it (or after 10 s), then closes it.
QStringList TextsOfModal(const std::function<void()>& open,
                         const std::function<bool(QWidget&)>& ready) {
  // The timer has to act inside the dialog's own event loop, because open() blocks until the modal
  // is closed.
  QStringList texts;
  bool read = false;
  int polls = 0;
  QTimer poll;
  // At 20 ms a poll, the cap of 500 below gives up waiting after about 10 s and reads whatever is
  // shown by then.
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    // Once read is set, any further ticks before poll.stop() do nothing, so the texts are captured
    // only once.
    if (modal == nullptr || read) return;
    // The counter grows only while `ready` is false, so a ready dialog is read on its first tick.
    if (!ready(*modal) && ++polls < 500) return;
    texts = VisibleTexts(*modal);
    read = true;
    // A QDialog is rejected, so its exec() returns as if cancelled and open() can finish. Any
    // other modal widget is closed instead.
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    } else {
      modal->close();
    }
  });
  poll.start();
  open();
  // If no modal ever appeared, texts stays empty, and the callers' checks for particular texts
  // then fail.
  poll.stop();
  return texts;
}

// A predicate that is ready at once, for dialogs whose texts are all there as soon as they appear.
bool Shown(QWidget&) { return true; }

// The English texts of a dialog the program shows without waiting on it.
QStringList EnglishOfShown(QWidget& dialog) {
  dialog.show();
  const QStringList texts = VisibleTexts(dialog);
  dialog.close();
  // Fewer than two texts means only the title was read. That is reported as a finding, so a window
  // that showed nothing cannot pass an empty-list comparison.
  if (texts.size() < 2) return {QStringLiteral("<nothing read>")};
  return EnglishIn(texts);
}

}  // namespace

class QtTranslationsTest : public QObject {
  Q_OBJECT

 private:
  // The temporary folder lives as long as the test object, so every slot can use the same files.
  QTemporaryDir dir_;

  // A folder with a sub-folder and a file, for the file lists.
  QString Folder() const { return dir_.path() + QStringLiteral("/munkak"); }

 private slots:
  // The test paths, the locale and the installed translations are all set before any dialog is
  // built. The file written below is nine bytes long, which SaveDialog expects to see as "9 bájt".
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    UseHungarianLocale();
    QVERIFY(InstallQtTranslations(*QCoreApplication::instance()));
    QVERIFY(QDir().mkpath(Folder() + QStringLiteral("/regi")));
    QFile file(Folder() + QStringLiteral("/dolgozat.rtf"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{\\rtf1 x}");
  }

  void MessageBoxes_data() {
    QTest::addColumn<int>("buttons");
    QTest::newRow("OK") << int(MessageButtons::kOk);
    QTest::newRow("Yes/No") << int(MessageButtons::kYesNo);
    QTest::newRow("Yes/Cancel") << int(MessageButtons::kYesCancel);
    QTest::newRow("Yes/No/Cancel") << int(MessageButtons::kYesNoCancel);
    QTest::newRow("No/OK") << int(MessageButtons::kNoOk);
  }

  // DialogPrompter gets a null parent, so its box is the active modal that TextsOfModal finds.
  void MessageBoxes() {
    QFETCH(int, buttons);
    DialogPrompter prompter(nullptr);
    const QStringList texts = TextsOfModal(
        [&] {
          prompter.Ask(MessageKind::kConfirmation,
                       static_cast<MessageButtons>(buttons), "Folytatja?");
        },
        Shown);
    // More than the title must have been read, so a box with no readable buttons does not pass as
    // Hungarian.
    QVERIFY(texts.size() > 1);
    QCOMPARE(EnglishIn(texts), QStringList());
  }

  void TitledQuestion() {
    DialogPrompter prompter(nullptr);
    const QStringList texts = TextsOfModal(
        [&] { prompter.ConfirmTitled("Billora", "Folytatja?"); }, Shown);
    // The expected text keeps its '&' because VisibleTexts reads button texts with their mnemonic
    // markers.
    QVERIFY(texts.contains(QStringLiteral("&Igen")));
    QCOMPARE(EnglishIn(texts), QStringList());
  }

  void OpenDialog() {
    FileDialogs dialogs(nullptr);
    const QStringList texts = TextsOfModal(
        [&] {
          dialogs.ChooseFileToOpen({"Megnyit\xE1s", Folder().toStdString(),
                                    "Dokumentum|*.rtf;*.txt"});
        },
        Listing(QStringLiteral("regi")));
    QVERIFY(texts.contains(QStringLiteral("regi")));
    // A Hungarian label from Qt's own file dialog, which shows that the installed translations
    // reached it.
    QVERIFY(texts.contains(QString::fromUtf8("Fájlmappa")));
    QCOMPARE(EnglishIn(texts), QStringList());
  }

  void SaveDialog() {
    FileDialogs dialogs(nullptr);
    const QStringList texts = TextsOfModal(
        [&] {
          dialogs.ChooseFileToSave(
              {Folder().toStdString(), "Dokumentum|*.rtf", "rtf", "uj.rtf"});
        },
        Listing(QStringLiteral("dolgozat.rtf")));
    QVERIFY(texts.contains(QStringLiteral("dolgozat.rtf")));
    QVERIFY(texts.contains(QString::fromUtf8("9 bájt")));
    QCOMPARE(EnglishIn(texts), QStringList());
  }

  // The package browser's own list and its folder choice.
  void PackageBrowserAndItsFolderDialog() {
    ScriptedPrompter prompter;
    TLWForm browser(Folder().toStdString(), "123", Folder().toStdString(),
                    prompter);
    browser.show();
    QCOMPARE(EnglishIn(VisibleTexts(browser)), QStringList());
    const QStringList texts =
        TextsOfModal([&] { browser.BrowseButton()->click(); },
                     Listing(QStringLiteral("regi")));
    QVERIFY(texts.contains(QStringLiteral("regi")));
    QCOMPARE(EnglishIn(texts), QStringList());
  }

  // The margins in the decimal comma, and read back from it.
  void MarginDialog() {
    // The margins are passed as top, left, bottom and right, judging by the boxes checked below.
    TMargoForm form(PageMargins{2.5, 2.0, 2.5, 2.5});
    form.show();
    // The box shows a leading space and a decimal comma, so 2.5 reads as " 2,5".
    QCOMPARE(form.Box(TMargoForm::kTop)->text(), QStringLiteral(" 2,5"));
    QCOMPARE(EnglishIn(VisibleTexts(form)), QStringList());
    form.Box(TMargoForm::kLeft)->setText(QStringLiteral("1,5"));
    form.ApplyButton()->click();
    // Typing "1,5" into the left box and applying reads it back as 1.5, which shows the comma is
    // parsed as well as written.
    QCOMPARE(form.Margins().left_cm, 1.5);
  }

  void SmallDialogs() {
    THangForm sounds;
    sounds.show();
    QCOMPARE(EnglishIn(VisibleTexts(sounds)), QStringList());
    TPasswordForm password;
    password.show();
    QCOMPARE(EnglishIn(VisibleTexts(password)), QStringList());
  }

  void DownloadForms() {
    ScriptedPrompter prompter;
    FejlecFormInput input;
    input.categories = {{15, "A", "Kezd\xF5"}, {20, "FELN", "Feln\xF5tt"}};
    input.school_list = {"Bolyai Gimn\xE1zium"};
    input.sign_in_name = "N31591250";
    TFejlecForm header(
        input, prompter,
        [](const std::string&, const std::string&) { return true; });
    QCOMPARE(EnglishOfShown(header), QStringList());

    TPersForm members(SplitDirectory({"Bolyai Gimn\xE1zium", "***", "Tagok",
                                      "PK00000001;T\xF3th R\xE9ka;;Varga "
                                      "Ildik\xF3;Bolyai Gimn\xE1zium;KOZ"}));
    QCOMPARE(EnglishOfShown(members), QStringList());

    HttpSession session;
    // The waiter's callback does nothing; the sign-in form only needs a channel to be built over,
    // not a live connection.
    Waiter waiter([](int) {}, &session);
    DownloadChannel channel(session, waiter, ChannelUi{});
    UploadState state;
    TAzForm sign_in(channel, state, ContestantSignInInput{});
    QCOMPARE(EnglishOfShown(sign_in), QStringList());
  }

  void PracticeChoosers() {
    const PracticeList list{{"1. \xC1llatok", "2. Id\xF5j\xE1r\xE1s"}};
    TESForm hungarian(list);
    QCOMPARE(EnglishOfShown(hungarian), QStringList());
    TEAForm english(list);
    QCOMPARE(EnglishOfShown(english), QStringList());
    TENForm german(list);
    QCOMPARE(EnglishOfShown(german), QStringList());
  }

  void TeacherAndRecordForms() {
    TEredmForm result({"Kiss Anna", "-", "-", "1200", "3", "900"},
                      {"Kiss Anna 9.A"});
    QCOMPARE(EnglishOfShown(result), QStringList());
    TSzotagForm syllables(SyllableOptions{});
    QCOMPARE(EnglishOfShown(syllables), QStringList());

    ScriptedPrompter prompter;
    StorageLayout layout;
    layout.data_root = (dir_.path() + QStringLiteral("/adat/")).toStdString();
    layout.class_list_file = layout.data_root + "Nevsor.txt";
    QVERIFY(QDir().mkpath(dir_.path() + QStringLiteral("/adat")));
    QFile roster(QString::fromStdString(layout.class_list_file));
    QVERIFY(roster.open(QIODevice::WriteOnly));
    // The roster starts with a class line and then a member, with CRLF line ends.
    roster.write("-9.A-\r\nKiss Anna\r\n");
    roster.close();
    TUsersForm users(prompter, layout, false);
    QCOMPARE(EnglishOfShown(users), QStringList());
  }

  // The dialogs that hang on the main window: the about box, the sound
  // test and the manual upload's name question.
  void MainWindowDialogs() {
    ScriptedPrompter prompter;
    TMainForm window(&prompter);
    TAboutBox about(window.state(), prompter,
                    [] { return QStringLiteral("2026. 03. 14. 10:00"); });
    QCOMPARE(EnglishOfShown(about), QStringList());
    THangTesztForm sounds(window.aids().sounds());
    QCOMPARE(EnglishOfShown(sounds), QStringList());

    UploadCommands upload(window, window.online().session());
    const QStringList texts = TextsOfModal(
        [&] {
          upload.input_box(ToQString(kManualUploadCaption),
                           ToQString(kManualUploadPrompt),
                           ToQString(kManualUploadDefault));
        },
        Shown);
    // Either form of the cancel button's text passes, so the check holds with or without a
    // mnemonic marker.
    QVERIFY(texts.contains(QString::fromUtf8("&Mégse")) ||
            texts.contains(QString::fromUtf8("Mégse")));
    QCOMPARE(EnglishIn(texts), QStringList());
  }

  void TheWordListCatchesQtsEnglish() {
    // All five hit: "Folder", "Open" once its '&' is removed, "Look in", "Dec" and "bytes".
    QCOMPARE(EnglishIn({QStringLiteral("Folder"), QStringLiteral("&Open"),
                        QStringLiteral("Look in:"),
                        QStringLiteral("14 Dec 2026 07:00"),
                        QStringLiteral("0 bytes")})
                 .size(),
             5);
    // Hungarian words must not hit, including "Nota", which begins like the English "No".
    QCOMPARE(EnglishIn({QString::fromUtf8("&Megnyitás"),
                        QString::fromUtf8("Nem"), QStringLiteral("Nota")}),
             QStringList());
  }
};

}  // namespace billora

QTEST_MAIN(billora::QtTranslationsTest)
#include "qt_translations_test.moc"
