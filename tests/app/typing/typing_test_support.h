#pragma once
// Typing into the main window's editor the way a keyboard does: a key press
// carrying the character, then its release. Hungarian letters go as text
// (QTest::keyClicks cannot send them).

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QString>
#include <QTextEdit>
#include <string>

#include "app/shell/main_form.h"
#include "app/shell/qt_text.h"
#include "app/typing/typing_hooks.h"
#include "app/typing/writing_aids.h"

namespace billora::typing_test {

inline void Key(TMainForm& form, int key, const QString& text = QString(),
                Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(form.Editor(), &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(form.Editor(), &release);
}

inline int KeyOf(QChar ch) {
  if (ch == QLatin1Char('\r')) return Qt::Key_Return;
  if (ch == QLatin1Char(' ')) return Qt::Key_Space;
  return Qt::Key_unknown;
}

// Every character of `utf8` as one keystroke; "\r" is the Enter key.
inline void Type(TMainForm& form, const char* utf8) {
  for (const QChar ch : QString::fromUtf8(utf8))
    Key(form, KeyOf(ch), QString(ch));
}

inline void Enter(TMainForm& form) {
  Key(form, Qt::Key_Return, QStringLiteral("\r"));
}

// The editor's text as UTF-8 with "\n" between paragraphs.
inline std::string EditorUtf8(const TMainForm& form) {
  return form.Editor()->toPlainText().toStdString();
}

inline std::string Cp(const char* utf8) {
  return FromQString(QString::fromUtf8(utf8));
}

// A monotonic tick and a wall clock that move only when told.
struct FakeClock {
  qint64 tick = 1000000;
  QDateTime now = QDateTime(QDate(2024, 3, 12), QTime(9, 15, 0));

  void Attach(TMainForm& form) {
    TypingClock clock;
    clock.tick_ms = [this] { return tick; };
    clock.now = [this] { return now; };
    form.aids().SetClock(clock);
  }
  void Advance(qint64 ms) {
    tick += ms;
    now = now.addMSecs(ms);
  }
};

}  // namespace billora::typing_test
