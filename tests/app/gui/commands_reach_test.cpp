// Every command of the main window reached the ways a person reaches it:
// its menu item clicked in the opened menu, its shortcut pressed on the
// focused window, its toolbar button clicked. Each way must show the
// command's own immediate effect, so a menu item, a key or a button that is
// not connected fails here. The window uses the real message boxes and Qt's
// file dialogs; they are answered with clicks and typed file names.

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "app/measures/evaluation_command.h"
#include "app/records/choice_commands.h"
#include "app/shell/document_commands.h"
#include "app/shell/server_pages.h"
#include "app/typing/etalon_window.h"
#include "app/typing/etalon_window_control.h"
#include "app/typing/sound_player.h"
#include "app/typing/writing_aids.h"
#include "engine/measures/status_texts.h"
#include "engine/records/evaluation_files.h"
#include "engine/records/work_marker.h"
#include "engine/shell/rtf_reader.h"
#include "engine/shell/styled_document.h"
#include "tests/app/gui/gui_support.h"

namespace billora {

using namespace gui_test;

namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }
// Turns a UTF-8 literal into the std::string form produced by FromQString, the form the checks
// compare with state fields and with text read back from RTF files.
std::string Cp(const char* utf8) {
  return FromQString(QString::fromUtf8(utf8));
}

// Binary mode keeps the RTF bytes unchanged by line-end translation; a missing file makes the
// stream fail, the iterator range is empty and an empty string comes back.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// Receives the addresses the program asks the desktop to open.
class UrlCatcher : public QObject {
  Q_OBJECT

 public:
  // Every address asked for, in order; the checks compare it with a one-element list, so a page
  // opened twice or not at all fails.
  QList<QUrl> urls;

 public slots:
  // The slot is registered by its name "Open" with QDesktopServices::setUrlHandler, so renaming it
  // breaks that registration.
  void Open(const QUrl& url) { urls << url; }
};

namespace {

// The main window in a temporary folder, shown and active, its dialogs
// answered as the case says.
class CommandWindow {
 public:
  // The answerer is built from a lambda that calls Answer on this object, and Answer reads the
  // public answer fields only when a dialog shows, so a case's prepare step can still set them
  // after construction.
  CommandWindow()
      : answerer_([this](QWidget* shown) { return Answer(shown); }) {
    // Test mode moves QStandardPaths locations away from the runner's own folders, and it is
    // switched on before TMainForm is created.
    QStandardPaths::setTestModeEnabled(true);
    form_ = std::make_unique<TMainForm>();
    DocumentCommands& documents = form_->documents();
    // Both the temporary folder and the work file lie inside dir_, so each data row starts in an
    // empty folder of its own.
    documents.environment().temp_folder = Folder();
    documents.environment().work_file = Path("Temp.RTF");
    // Quitting, the warning sound and the beep are counted, not performed; FileExit expects one
    // quit, JavtsMenuItem two warnings, and EtlMegnzItem and DMegnezItem one beep each.
    documents.hooks().quit_application = [this] { ++quits; };
    form_->evaluation().hooks().play_warning_sound = [this] { ++warnings; };
    form_->choices().hooks().beep = [this] { ++beeps; };
    // The pause hook is replaced with one that returns at once, whatever its argument.
    form_->choices().hooks().pause = [](int) {};
    form_->state().title_name = Cp("Névtelen");
    form_->state().last_work_path = Path("munka.rtf");
    // Addresses with the http scheme go to pages.Open instead of the desktop; the GyakItem and
    // VersenyItem checks read them from pages.urls.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &pages, "Open");
    form_->show();
    form_->activateWindow();
    // Shortcuts reach the window through KeyToFocus, which needs a focused window, so the test
    // stops at once when the window never became active.
    active_ = QTest::qWaitForWindowActive(form_.get());
  }
  // The handler is removed before pages is destroyed, so a later opened address cannot reach a
  // dead object.
  ~CommandWindow() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
  }

  TMainForm& form() { return *form_; }
  QTextEdit* editor() { return form_->Editor(); }
  bool active() const { return active_; }
  // The trailing slash lets Path append a bare file name.
  std::string Folder() const { return FromQString(dir_.path()) + "/"; }
  std::string Path(const char* name) const { return Folder() + name; }
  const std::vector<Seen>& seen() const { return answerer_.seen(); }

  // Text in the editor as if typed; the document is left modified or not.
  void PutText(const char* utf8, bool modified) {
    QTextCursor cursor(editor()->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(Utf8(utf8));
    editor()->document()->setModified(modified);
  }

  // Whether a dialog or menu of this class or object name, or a message box
  // with this text in it, was shown; `title` names the window title too.
  bool Showed(const QString& what, const QString& title = QString()) const {
    // One string can match a class name, an object name or part of a message box's text; with a
    // title both must agree, which tells the open dialog from the one titled "Etalon kijelölése".
    for (const Seen& shown : answerer_.seen()) {
      const bool named =
          shown.kind == what || shown.name == what || shown.text.contains(what);
      if (named && (title.isEmpty() || shown.title == title)) return true;
    }
    return false;
  }

  // How the dialogs are answered.
  QMessageBox::StandardButton question_answer = QMessageBox::No;
  QString file_to_choose;  // empty: the file dialog is cancelled
  QString menu_item;       // the item chosen in a pop-up menu

  int quits = 0;
  int warnings = 0;
  int beeps = 0;
  UrlCatcher pages;

 private:
  // Returning true tells DialogAnswerer that the final click is queued and the widget is not to be
  // answered again; returning false for a menu makes it look again on its next tick.
  bool Answer(QWidget* shown) {
    if (auto* menu = qobject_cast<QMenu*>(shown)) {
      // The menu bar's own menus are clicked by the test itself.
      QAction* item = menu->findChild<QAction*>(menu_item);
      // With no item asked for, or no item of that object name, the menu is left open: the menu
      // bar's own menus, which the test clicks itself, must not be answered here.
      if (menu_item.isEmpty() || item == nullptr) return false;
      ClickMenuItemLater(menu, item);
      return true;
    }
    if (auto* box = qobject_cast<QMessageBox*>(shown)) {
      // A box with an OK button is acknowledged. Any other box gets question_answer, No by
      // default, and the FileNew case relies on that answer.
      ClickButtonLater(box, box->button(QMessageBox::Ok) ? QMessageBox::Ok
                                                         : question_answer);
      return true;
    }
    if (auto* dialog = qobject_cast<QFileDialog*>(shown)) {
      // A typed name is entered in the dialog's file name field. With nothing to type, Cancel is
      // clicked. A dialog without a button box still counts as answered.
      if (!file_to_choose.isEmpty()) {
        ChooseFileLater(dialog, file_to_choose);
      } else if (auto* buttons = dialog->findChild<QDialogButtonBox*>()) {
        ClickLater(buttons->button(QDialogButtonBox::Cancel));
      }
      return true;
    }
    // Any other dialog, such as the HangForm the sound command shows, is recorded in seen and
    // closed with Escape.
    EscapeLater(shown);
    return true;
  }

  // Declared first, so the folder exists before the window is made and outlives it, since members
  // are destroyed in reverse order.
  QTemporaryDir dir_;
  std::unique_ptr<TMainForm> form_;
  DialogAnswerer answerer_;
  bool active_ = false;
};

// Opens the menu bar's menu that holds `action` with a click and clicks
// the item.
bool ClickMenuItem(TMainForm& form, QAction* action) {
  // The last QMenu among the action's associated objects is taken; the toolbar also holds the
  // action, and widgets that are not menus are skipped.
  QMenu* menu = nullptr;
  for (QObject* holder : action->associatedObjects()) {
    if (auto* candidate = qobject_cast<QMenu*>(holder)) menu = candidate;
  }
  if (menu == nullptr) return false;
  QMenuBar* bar = form.menuBar();
  const QRect title = bar->actionGeometry(menu->menuAction());
  // An action whose menu has no title in the bar gives an invalid rectangle, and the row fails
  // instead of clicking nowhere.
  if (!title.isValid()) return false;
  // The title is clicked as a person would click it. The menu then has up to two seconds to open
  // before its item is clicked at the centre of the item's drawn rectangle.
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, title.center());
  if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000))
    return false;
  QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                    menu->actionGeometry(action).center());
  return true;
}

// Only the first key combination of the shortcut is pressed, with empty event text, on whichever
// window has the focus. No shortcut, or no focused window, gives false.
bool PressShortcut(QAction* action) {
  if (action->shortcut().isEmpty()) return false;
  const QKeyCombination keys = action->shortcut()[0];
  return KeyToFocus(keys.key(), QString(), keys.keyboardModifiers());
}

// The name is looked up among the actions of StandardToolBar, so it must be the object name of the
// toolbar's action. A hidden or disabled button fails the row.
bool ClickToolButton(TMainForm& form, const QString& name) {
  QToolButton* button = ToolButtonOf(form, name.toLatin1().constData());
  if (button == nullptr || !button->isVisible() || !button->isEnabled())
    return false;
  QTest::mouseClick(button, Qt::LeftButton);
  return true;
}

// The file is written by SaveMarkedDocument from plain text with a default CharFormat, so opening
// it must show exactly the given text.
void WriteWork(const std::string& path, const char* utf8) {
  SaveMarkedDocument(DocumentFromText(Cp(utf8), CharFormat{}), path);
}

// What a command needs before it is reached, and the effect it must have.
struct Command {
  // prepare runs on the active window before the command is reached; check runs after the 50 ms
  // wait that follows.
  std::function<void(CommandWindow&)> prepare;
  std::function<void(CommandWindow&)> check;
};

// The document is saved through the save dialog under the name typed there.
void ExpectSavedThroughTheDialog(CommandWindow& window) {
  // The dialog was typed "mentett" without an extension, so the check expects ".rtf" added to the
  // typed name and the file in the temporary folder.
  const std::string saved = window.Path("mentett.rtf");
  QVERIFY(window.Showed(QStringLiteral("QFileDialog")));
  QVERIFY(HasWorkMarker(saved));
  QCOMPARE(ReadRtfText(ReadBytes(saved)).value_or(std::string()),
           Cp("Mentendő levél"));
  QVERIFY(!window.editor()->document()->isModified());
  QCOMPARE(window.form().state().document_path, saved);
}

// Shared by FileSave and FileSaveAs, so FileSave on this document is expected to go through the
// save dialog too.
void PrepareTextToSave(CommandWindow& window) {
  window.PutText("Mentendő levél", true);
  window.file_to_choose = QStringLiteral("mentett");
}

// Each key is a QAction object name, looked up by ActionNamed. The map is built once, on the first
// call. A data row naming a command missing here makes at() throw.
const std::map<QString, Command>& Commands() {
  static const std::map<QString, Command> commands = {
      {QStringLiteral("FileNew"),
       {[](CommandWindow& window) {
          // The document gets a path before modified text is put in, so FileNew faces a named,
          // changed document.
          window.form().documents().ShowDocumentTitle(window.Path("level.rtf"));
          window.PutText("Nem mentett", true);
          window.question_answer = QMessageBox::No;
        },
        [](CommandWindow& window) {
          // The real question was asked and answered No with a click.
          QVERIFY(window.Showed(Utf8(" dokumentum megváltozott, menti?")));
          QVERIFY(window.editor()->document()->isEmpty());
          QVERIFY(!window.editor()->document()->isModified());
        }}},
      {QStringLiteral("FileOpen"),
       {[](CommandWindow& window) {
          WriteWork(window.Path("level.rtf"), "Megnyitott levél");
          // The name is typed relative to the dialog's folder; the check requires that it resolved
          // to the file in the temporary folder.
          window.file_to_choose = QStringLiteral("level.rtf");
        },
        [](CommandWindow& window) {
          QVERIFY(
              window.Showed(QStringLiteral("QFileDialog"), Utf8("Megnyitás")));
          QCOMPARE(window.editor()->toPlainText(), Utf8("Megnyitott levél"));
          QCOMPARE(window.form().state().document_path,
                   window.Path("level.rtf"));
        }}},
      {QStringLiteral("FileSave"),
       {PrepareTextToSave, ExpectSavedThroughTheDialog}},
      {QStringLiteral("FileSaveAs"),
       {PrepareTextToSave, ExpectSavedThroughTheDialog}},
      {QStringLiteral("FileExit"),
       {[](CommandWindow&) {},
        [](CommandWindow& window) {
          QVERIFY(!window.form().isVisible());
          QCOMPARE(window.quits, 1);
        }}},
      {QStringLiteral("Leutmenu"),
       {[](CommandWindow& window) { window.PutText("Alma körte", false); },
        [](CommandWindow& window) {
          // "A" counts two: 11 keystrokes, shown in a message and in panel 3.
          QVERIFY(window.Showed(MessageText(KeystrokeCountMessage(11, 0))));
          // Panel 3 must show the same count as the message, formatted by KeystrokeCountStatus
          // with the same arguments.
          QCOMPARE(window.form().PanelText(3), KeystrokeCountStatus(11, 0));
        }}},
      {QStringLiteral("SetJavBillItem"),
       {[](CommandWindow&) {},
        [](CommandWindow& window) {
          QVERIFY(window.form().state().correction_keys_on);
          QVERIFY(window.form()
                      .ActionNamed(QStringLiteral("SetJavBillItem"))
                      ->isChecked());
        }}},
      {QStringLiteral("HangMenuitem"),
       {[](CommandWindow&) {},
        [](CommandWindow& window) {
          QVERIFY(window.Showed(QStringLiteral("HangForm")));
        }}},
      {QStringLiteral("HangtesztMItem"),
       {[](CommandWindow&) {},
        [](CommandWindow& window) {
          QVERIFY(window.Showed(QStringLiteral("HangTesztForm")));
        }}},
      {QStringLiteral("HangBtn"),
       {[](CommandWindow&) {},
        [](CommandWindow& window) {
          QCOMPARE(window.form().aids().sounds().sound_mode(),
                   int(kSoundOnKeys));
        }}},
      {QStringLiteral("TablaAuto"),
       {[](CommandWindow& window) {
          // The etalon window is shown and verified visible first, so its hidden state in the
          // check comes from unticking TablaAuto.
          window.form().state().etalon_chosen = true;
          window.form().aids().etalon_window().ShowTabla();
          QVERIFY(window.form().aids().etalon_window().window()->isVisible());
        },
        [](CommandWindow& window) {
          // Unticked, it hides the etalon window.
          QVERIFY(!window.form()
                       .ActionNamed(QStringLiteral("TablaAuto"))
                       ->isChecked());
          TTablaForm* tabla = window.form().aids().etalon_window().window();
          QVERIFY(tabla != nullptr);
          QVERIFY(!tabla->isVisible());
        }}},
      {QStringLiteral("MutatItem"),
       {[](CommandWindow&) {},
        [](CommandWindow& window) {
          QVERIFY(!window.form()
                       .ActionNamed(QStringLiteral("MutatItem"))
                       ->isChecked());
        }}},
      {QStringLiteral("KijelMenuItem"),
       {[](CommandWindow& window) {
          // The action is enabled first, because a disabled QAction triggers from neither its menu
          // item nor its shortcut.
          window.form().EnableAction("KijelMenuItem", true);
        },
        [](CommandWindow& window) {
          QVERIFY(window.Showed(QStringLiteral("QFileDialog"),
                                Utf8("Etalon kijelölése")));
        }}},
      {QStringLiteral("EtlMegnzItem"),
       {[](CommandWindow& window) {
          window.form().EnableAction("EtlMegnzItem", true);
        },
        [](CommandWindow& window) {
          QCOMPARE(window.beeps, 1);
        }}},  // no etalon yet
      {QStringLiteral("BetoltMenuItem"),
       {[](CommandWindow& window) {
          window.form().EnableAction("BetoltMenuItem", true);
        },
        [](CommandWindow& window) {
          QVERIFY(window.Showed(QStringLiteral("QFileDialog"),
                                Utf8("Dolgozat kijelölése")));
        }}},
      {QStringLiteral("DMegnezItem"),
       {[](CommandWindow& window) {
          window.form().EnableAction("DMegnezItem", true);
        },
        [](CommandWindow& window) {
          QCOMPARE(window.beeps, 1);
        }}},  // no work yet
      {QStringLiteral("JavtsMenuItem"),
       {[](CommandWindow& window) {
          window.form().EnableAction("JavtsMenuItem", true);
          // Panel 2 gets a text so the check can see the command empty it.
          window.form().SetPanelText(2, "Etalon");
        },
        [](CommandWindow& window) {
          // Nothing to evaluate without an etalon: panel 2 emptied, two
          // warnings.
          QCOMPARE(window.form().PanelText(2), std::string());
          QCOMPARE(window.warnings, 2);
        }}},
      {QStringLiteral("HibaTerkepItem"),
       {[](CommandWindow&) {},
        [](CommandWindow& window) {
          QVERIFY(window.Showed(Utf8("Nincs megjelenített értékelés")));
        }}},  // nothing evaluated yet
      {QStringLiteral("MinuteChartItem"),
       {[](CommandWindow&) {},
        [](CommandWindow& window) {
          QVERIFY(window.Showed(Utf8("egy időre írt munka javítása után")));
        }}},
      {QStringLiteral("StopperMenuItem"),
       {[](CommandWindow& window) {
          // The stopwatch's pop-up menu is answered with the item of this object name; the check
          // expects " 2 perc" in Label1 and timed_armed set.
          window.menu_item = QStringLiteral("N2perc1");
        },
        [](CommandWindow& window) {
          QVERIFY(window.Showed(QStringLiteral("PopupMenu2")));
          QVERIFY(window.form().state().timed_armed);
          QCOMPARE(window.form()
                       .findChild<QLabel*>(QStringLiteral("Label1"))
                       ->text(),
                   QStringLiteral(" 2 perc"));
        }}},
      {QStringLiteral("GyakItem"),
       {[](CommandWindow&) {},
        [](CommandWindow& window) {
          QCOMPARE(window.pages.urls,
                   QList<QUrl>{ServerPageUrl(kPracticeResultsPage)});
        }}},
      {QStringLiteral("VersenyItem"),
       {[](CommandWindow&) {},
        [](CommandWindow& window) {
          QCOMPARE(window.pages.urls,
                   QList<QUrl>{ServerPageUrl(kCompetitionResultsPage)});
        }}},
      {QStringLiteral("BoldButton"),
       {[](CommandWindow&) {},
        [](CommandWindow& window) {
          // The editor is empty, so the toolbar click changes the format for text yet to be typed,
          // which currentCharFormat reports.
          QCOMPARE(window.editor()->currentCharFormat().fontWeight(),
                   int(QFont::Bold));
        }}},
      {QStringLiteral("ItalicButton"),
       {[](CommandWindow&) {},
        [](CommandWindow& window) {
          QVERIFY(window.editor()->currentCharFormat().fontItalic());
        }}},
      {QStringLiteral("UnderlineButton"),
       {[](CommandWindow&) {},
        [](CommandWindow& window) {
          QVERIFY(window.editor()->currentCharFormat().fontUnderline());
        }}},
      {QStringLiteral("CenterAlign"),
       {[](CommandWindow&) {},
        [](CommandWindow& window) {
          // CenterAlign is compared exactly; the other two checks use testFlag, so extra flags set
          // along with the direction do not fail them.
          QCOMPARE(window.editor()->alignment(), Qt::AlignHCenter);
        }}},
      {QStringLiteral("RightAlign"),
       {[](CommandWindow&) {},
        [](CommandWindow& window) {
          QVERIFY(window.editor()->alignment().testFlag(Qt::AlignRight));
        }}},
      {QStringLiteral("LeftAlign"),
       {[](CommandWindow& window) {
          // Right alignment is set first, so a left result can only come from the LeftAlign
          // button.
          window.editor()->setAlignment(Qt::AlignRight);
        },
        [](CommandWindow& window) {
          QVERIFY(window.editor()->alignment().testFlag(Qt::AlignLeft));
        }}},
      {QStringLiteral("BulletsButton"),
       {[](CommandWindow&) {},
        [](CommandWindow& window) {
          QVERIFY(window.editor()->textCursor().currentList() != nullptr);
        }}},
  };
  return commands;
}

}  // namespace

class CommandsReachTest : public QObject {
  Q_OBJECT

 private slots:
  // A row's title joins its fields. row("FileNew", "button", "ToolButton1") gives "FileNew by
  // button ToolButton1", and row("FileNew", "menu") gives "FileNew by menu", because an empty
  // button adds no space.
  void CommandTakesEffectWhereverItIsReached_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("button");  // the toolbar button, for "button"
    const auto row = [](const char* command, const char* way,
                        const char* button = "") {
      QTest::addRow("%s by %s%s%s", command, way, *button ? " " : "", button)
          << QString::fromLatin1(command) << QString::fromLatin1(way)
          << QString::fromLatin1(button);
    };
    row("FileNew", "menu");
    row("FileNew", "shortcut");
    row("FileNew", "button", "ToolButton1");
    row("FileOpen", "menu");
    row("FileOpen", "shortcut");
    row("FileOpen", "button", "OpenButton");
    row("FileSave", "menu");
    row("FileSave", "shortcut");
    row("FileSave", "button", "SaveButton");
    row("FileSaveAs", "menu");
    row("FileExit", "menu");
    row("FileExit", "shortcut");
    row("Leutmenu", "menu");
    row("Leutmenu", "shortcut");
    row("Leutmenu", "button", "ToolButton6");
    row("SetJavBillItem", "menu");
    row("SetJavBillItem", "button", "ToolButton5");
    row("HangMenuitem", "menu");
    row("HangtesztMItem", "menu");
    row("HangBtn", "button", "HangBtn");
    row("TablaAuto", "menu");
    row("MutatItem", "menu");
    row("BetoltMenuItem", "menu");
    row("BetoltMenuItem", "shortcut");
    row("DMegnezItem", "menu");
    row("JavtsMenuItem", "menu");
    row("JavtsMenuItem", "shortcut");
    row("JavtsMenuItem", "button", "ToolButton7");
    row("KijelMenuItem", "menu");
    row("KijelMenuItem", "shortcut");
    row("EtlMegnzItem", "menu");
    row("HibaTerkepItem", "menu");
    row("MinuteChartItem", "menu");
    row("StopperMenuItem", "menu");
    row("StopperMenuItem", "button", "ToolButton3");
    row("GyakItem", "menu");
    row("VersenyItem", "menu");
    // The formatting commands are reached only through their buttons, and each button's action has
    // the command's name.
    for (const char* button :
         {"BoldButton", "ItalicButton", "UnderlineButton", "LeftAlign",
          "CenterAlign", "RightAlign", "BulletsButton"}) {
      row(button, "button", button);
    }
  }

  void CommandTakesEffectWhereverItIsReached() {
    QFETCH(QString, command);
    QFETCH(QString, way);
    QFETCH(QString, button);
    const Command& expected = Commands().at(command);
    // Each row gets a fresh window in a fresh folder, so no state carries from one row to the
    // next.
    CommandWindow window;
    QVERIFY(window.active());
    expected.prepare(window);
    QAction* action = window.form().ActionNamed(command);
    QVERIFY(action != nullptr);
    // Any way other than "menu" or "shortcut" is taken as the toolbar button named in the row.
    if (way == QLatin1String("menu")) {
      QVERIFY(ClickMenuItem(window.form(), action));
    } else if (way == QLatin1String("shortcut")) {
      QVERIFY(PressShortcut(action));
    } else {
      QVERIFY(ClickToolButton(window.form(), button));
    }
    // Clicks that open modal dialogs return only after the answerer closes them. The wait then
    // lets events the command queued, and the answerer's zero-delay clicks, run before the check.
    QTest::qWait(50);
    expected.check(window);
  }
};

}  // namespace billora

// QTEST_MAIN creates the QApplication that the windows, timers and dialogs need.
QTEST_MAIN(billora::CommandsReachTest)
#include "commands_reach_test.moc"
