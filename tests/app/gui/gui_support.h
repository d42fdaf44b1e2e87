#pragma once
// The program as a person meets it on a real X display: a classroom station
// in a temporary folder, the window started as the program starts it, keys
// delivered through the window system's path to the focused window, and the
// modal dialogs, message boxes, file dialogs and pop-up menus answered with
// clicks and keys while they are open.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/main_form.h"
#include "app/shell/qt_text.h"
#include "app/window/startup.h"

namespace billora::gui_test {

// A click that lands once the caller has returned: a click that opens a
// modal dialog must not block the code that looks for dialogs.
inline void ClickLater(QWidget* widget, QPoint at = QPoint()) {
  QPointer<QWidget> target(widget);
  QTimer::singleShot(0, [target, at] {
    if (target) QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
  });
}

inline void ClickButtonLater(QMessageBox* box,
                             QMessageBox::StandardButton which) {
  if (QAbstractButton* button = box->button(which)) ClickLater(button);
}

// Clicks the item of a pop-up menu where it is drawn.
inline void ClickMenuItemLater(QMenu* menu, QAction* item) {
  ClickLater(menu, menu->actionGeometry(item).center());
}

// Escape pressed on a dialog: it closes as cancelled.
inline void EscapeLater(QWidget* dialog) {
  QPointer<QWidget> target(dialog);
  QTimer::singleShot(0, [target] {
    if (target) QTest::keyClick(target, Qt::Key_Escape);
  });
}

// Types a file name into Qt's file dialog and presses Enter.
inline void ChooseFileLater(QFileDialog* dialog, const QString& name) {
  QPointer<QFileDialog> target(dialog);
  QTimer::singleShot(0, [target, name] {
    if (!target) return;
    auto* edit = target->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (edit == nullptr) return;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, name);
    QTest::keyClick(edit, Qt::Key_Return);
  });
}

// What a person sees come up: a modal dialog or a pop-up menu.
struct Seen {
  QString kind;   // the class name ("QMessageBox", "billora::TTForm", "QMenu")
  QString name;   // the object name ("TTForm", "PopupMenu2")
  QString title;  // window title
  QString text;   // a message box's text
};

// Watches for modal dialogs and pop-up menus and answers each once through
// `answer`, which returns true when it has queued its final click (false:
// look again at the next round, e.g. until a button is enabled).
class DialogAnswerer : public QObject {
 public:
  using Answer = std::function<bool(QWidget* shown)>;

  explicit DialogAnswerer(Answer answer) : answer_(std::move(answer)) {
    connect(&timer_, &QTimer::timeout, this, [this] { Look(); });
    timer_.start(25);
  }

  const std::vector<Seen>& seen() const { return seen_; }
  std::vector<QString> MessageTexts() const {
    std::vector<QString> texts;
    for (const Seen& shown : seen_) {
      if (shown.kind == QLatin1String("QMessageBox"))
        texts.push_back(shown.text);
    }
    return texts;
  }

 private:
  void Look() {
    QWidget* shown = QApplication::activePopupWidget();
    if (shown == nullptr) shown = QApplication::activeModalWidget();
    if (shown == nullptr || !shown->isVisible()) return;
    if (shown->windowHandle() == nullptr || !shown->windowHandle()->isExposed())
      return;
    for (const QPointer<QWidget>& done : done_) {
      if (done == shown) return;
    }
    if (current_ != shown) {
      current_ = shown;
      Seen seen{QString::fromLatin1(shown->metaObject()->className()),
                shown->objectName(), shown->windowTitle(), QString()};
      if (auto* box = qobject_cast<QMessageBox*>(shown))
        seen.text = box->text();
      seen_.push_back(seen);
    }
    if (answer_ && answer_(shown)) done_.push_back(shown);
  }

  Answer answer_;
  QTimer timer_;
  QPointer<QWidget> current_;
  std::vector<QPointer<QWidget>> done_;
  std::vector<Seen> seen_;
};

// A key press and release as the window system delivers them to the window
// that has the keyboard focus; Hungarian letters travel as the event's text.
// False when no window has the focus.
inline bool KeyToFocus(Qt::Key key, const QString& text,
                       Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWindow* window = QGuiApplication::focusWindow();
  if (window == nullptr) return false;
  QTest::sendKeyEvent(QTest::Press, window, key, text, modifiers);
  QTest::sendKeyEvent(QTest::Release, window, key, text, modifiers);
  return true;
}

inline Qt::Key KeyOf(QChar ch) {
  if (ch == QLatin1Char('\n')) return Qt::Key_Return;
  const QChar upper = ch.toUpper();
  // Qt's key codes of Latin-1 characters are their upper-case code points.
  if (upper.unicode() >= 0x20 && upper.unicode() <= 0xff)
    return Qt::Key(upper.unicode());
  return Qt::Key_unknown;
}

// Types every character of `text` as one keystroke ("\n" is Enter), the
// events flowing between keys as they would for a typist.
// False when a key found no focused window.
inline bool TypeText(const QString& text) {
  for (const QChar ch : text) {
    bool delivered = false;
    if (ch == QLatin1Char('\n')) {
      delivered = KeyToFocus(Qt::Key_Return, QStringLiteral("\r"));
    } else {
      const bool shifted = ch.isUpper();
      delivered = KeyToFocus(KeyOf(ch), QString(ch),
                             shifted ? Qt::ShiftModifier : Qt::NoModifier);
    }
    if (!delivered) return false;
    QCoreApplication::processEvents();
  }
  return true;
}

// Without a window manager nothing gives the focus back to the main window
// when a dialog closes: the person clicks into it.
inline bool ClickBackInto(QWidget& window) {
  if (QGuiApplication::focusWindow() != nullptr) return true;
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window);
}

inline QString SourcePath(const char* relative) {
  return QStringLiteral(BILLORA_SOURCE_DIR "/") + QString::fromLatin1(relative);
}

// A classroom station as scripts/run.sh sets one up: the program's folder
// with the sample etalon in ETALON/, a class list and the classroom setting
// written by billora-station; home and the temporary folder beside it.
class ClassroomStation {
 public:
  ClassroomStation() {
    QStandardPaths::setTestModeEnabled(true);
    root_ = dir_.path() + QLatin1Char('/');
    std::filesystem::create_directories(
        (root_ + "program/ETALON").toStdString());
    std::filesystem::create_directories((root_ + "home").toStdString());
    qputenv("HOME", (root_ + "home").toLocal8Bit());
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("tmp");
    QFile::copy(SourcePath("samples/etalon.txt"), Etalon());
    QFile list(Program() + "Nevsor.txt");
    if (list.open(QIODevice::WriteOnly)) {
      QStringEncoder cp1250("windows-1250");
      list.write(cp1250.encode(
          QString::fromUtf8("-9.A-\r\nKiss Anna, KA\r\nNagy Péter, "
                            "NP\r\n\r\n-10.B-\r\nSzabó Éva, SZE\r\n")));
    }
    list.close();
    station_set_ = QProcess::execute(QStringLiteral(BILLORA_STATION_BIN),
                                     {QStringLiteral("--config-dir"), Program(),
                                      QStringLiteral("--classroom"),
                                      QStringLiteral("on")}) == 0;
  }

  bool station_set() const { return station_set_; }
  QString Program() const { return root_ + "program/"; }
  QString Etalon() const { return Program() + "ETALON/Minta_etalon.txt"; }

  // The window and its start-up, as main.cpp starts the program.
  TMainForm& Start() {
    form_ = std::make_unique<TMainForm>();
    StartupOptions options = RealStartupOptions(FromQString(Program()));
    // The station's setup file is the one billora-station wrote here; the
    // test's own folders belong to whoever runs the tests.
    options.storage.station_config_folder = FromQString(Program());
    options.storage.station_config_user.reset();
    options.command_line_file
        .clear();  // the test runner's arguments are no file
    startup_ = new Startup(*form_, std::move(options));
    QObject::connect(startup_, &Startup::Ready, [this] { ready_ = true; });
    if (startup_->FormCreate()) {
      form_->show();
      startup_->FormShow();
    }
    return *form_;
  }
  bool ready() const { return ready_; }
  TMainForm& form() { return *form_; }

 private:
  QTemporaryDir dir_;
  QString root_;
  bool station_set_ = false;
  std::unique_ptr<TMainForm> form_;
  Startup* startup_ = nullptr;  // owned by the window
  bool ready_ = false;
};

// Both consents of the start-up's TAboutBox ticked, then OK once it is
// enabled; false until then.
inline bool GiveConsent(QWidget* about_box) {
  for (const char* box : {"CheckBox1", "CheckBox2"}) {
    auto* check =
        about_box->findChild<QAbstractButton*>(QString::fromLatin1(box));
    if (check != nullptr && !check->isChecked() &&
        !check->property("clicked").toBool()) {
      check->setProperty("clicked", true);
      ClickLater(check);
    }
  }
  auto* ok = about_box->findChild<QPushButton*>(QStringLiteral("OKButton"));
  if (ok == nullptr || !ok->isEnabled()) return false;
  ClickLater(ok);
  return true;
}

// How Kiss Anna of 9.A answers what the program asks at a classroom
// station: both consents, her class and name, the etalon's file name, Yes to
// writing the work here, the timed writing as asked, a duration from the
// stopwatch's menu instead of the preset one, OK to every notice. A dialog
// she does not expect is closed with Escape, and the test fails on what it
// then misses.
struct Student {
  QString etalon_name = QStringLiteral("Minta_etalon.txt");
  bool timed = false;
  QString duration_item;  // e.g. "N1perc1"; empty: the preset suits
  QString notice;         // the time-up notice's text

  bool Answer(QWidget* shown) {
    if (auto* menu = qobject_cast<QMenu*>(shown)) {
      QAction* item = duration_item.isEmpty()
                          ? nullptr
                          : menu->findChild<QAction*>(duration_item);
      if (item == nullptr) return false;
      ClickMenuItemLater(menu, item);
      return true;
    }
    if (auto* box = qobject_cast<QMessageBox*>(shown)) {
      if (box->button(QMessageBox::Ok) != nullptr) {
        ClickButtonLater(box, QMessageBox::Ok);
        return true;
      }
      const QString text = box->text();
      bool yes = text.contains(
          QString::fromUtf8("Dolgozat megírása ebben a szerkesztőben?"));
      if (text.contains(QString::fromUtf8("Másolás írása időre"))) yes = timed;
      if (text.contains(QString::fromUtf8("A stopper beállítása:")))
        yes = duration_item.isEmpty();
      ClickButtonLater(box, yes ? QMessageBox::Yes : QMessageBox::No);
      return true;
    }
    if (auto* dialog = qobject_cast<QFileDialog*>(shown)) {
      ChooseFileLater(dialog, etalon_name);
      return true;
    }
    const QString name = shown->objectName();
    if (name == QLatin1String("TAboutBox")) return GiveConsent(shown);
    if (name == QLatin1String("TUsersForm")) {
      // The class picked with the arrow keys; its first student is hers.
      auto* classes = shown->findChild<QComboBox*>(QStringLiteral("OsztCBox"));
      const int index = classes->findText(QStringLiteral("9.A"));
      while (classes->currentIndex() != index) {
        QTest::keyClick(classes, classes->currentIndex() < index ? Qt::Key_Down
                                                                 : Qt::Key_Up);
      }
      ClickLater(shown->findChild<QPushButton*>(QStringLiteral("Button2")));
      return true;
    }
    if (name == QLatin1String("TTForm")) {
      if (auto* label = shown->findChild<QLabel*>(QStringLiteral("Label1")))
        notice = label->text();
      ClickLater(shown->findChild<QPushButton*>());
      return true;
    }
    qWarning() << "unexpected dialog" << shown;
    EscapeLater(shown);
    return true;
  }
};

// The toolbar button that shows `action_name`'s copy on the main toolbar.
inline QToolButton* ToolButtonOf(TMainForm& form, const char* name) {
  auto* bar = form.findChild<QToolBar*>(QStringLiteral("StandardToolBar"));
  if (bar == nullptr) return nullptr;
  auto* action = bar->findChild<QAction*>(QString::fromLatin1(name));
  if (action == nullptr) return nullptr;
  return qobject_cast<QToolButton*>(bar->widgetForAction(action));
}

}  // namespace billora::gui_test
