/*
 * Routes key sounds, beeps and rhythm beats to a SoundOutput, and handles the sound menu items and
 * the HangBtn toolbar toggle. The constructor finds the toggle and the two menu actions on the
 * main window and connects them to the handlers. sound_mode_ then decides whether PlayKeySound and
 * RhythmTick make any sound. The mode dialog can open a rhythm dialog that sets timer1_'s
 * interval, which is the rhythm. Every dialog runs through Exec, so exec_dialog can answer it in
 * place of QDialog::exec.
 */
#include "app/typing/sound_player.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMainWindow>
#include <QSoundEffect>
#include <QTemporaryFile>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include "app/shell/action_hint.h"
#include "app/shell/qt_text.h"
#include "app/shell/window_context.h"
#include "app/typing/hang_form.h"
#include "app/typing/hang_test_form.h"
#include "app/typing/rhythm_form.h"
#include "engine/shell/file_name_case.h"
#include "engine/typing/key_sound.h"
#include "engine/typing/rhythm.h"

namespace billora {
namespace {

// Uses two effects: one for the built-in click, written once into a temporary wave file, and one
// that is reused for the last key sound file played.
class QtSoundOutput : public SoundOutput {
 public:
  QtSoundOutput() {
    // QSoundEffect reads from a URL only, so the click goes through a file.
    wave_file_.setFileTemplate(QDir::tempPath() +
                               QStringLiteral("/billora-click-XXXXXX.wav"));
    // If the temporary file cannot be opened, built_in_ gets no source and PlayBuiltIn stays
    // silent.
    if (wave_file_.open()) {
      const std::string wave = BuiltInKeySoundWave();
      wave_file_.write(wave.data(), static_cast<qint64>(wave.size()));
      // The data is flushed to disk before the file becomes the effect's source.
      wave_file_.flush();
      built_in_.setSource(QUrl::fromLocalFile(wave_file_.fileName()));
    }
  }

  void PlayBuiltIn() override {
    if (built_in_.source().isValid()) built_in_.play();
  }

  void PlayFile(const QString& path) override {
    // The source is set only when the path changes, so repeated keys with the same file just call
    // play again.
    if (path != file_path_) {
      file_path_ = path;
      file_.setSource(QUrl::fromLocalFile(path));
    }
    file_.play();
  }

  void Beep() override { QApplication::beep(); }

 private:
  QTemporaryFile wave_file_;
  QSoundEffect built_in_;
  QSoundEffect file_;
  QString file_path_;  // of file_'s source
};

}  // namespace

std::unique_ptr<SoundOutput> MakeQtSoundOutput() {
  return std::make_unique<QtSoundOutput>();
}

SoundPlayer::SoundPlayer(WindowContext& form, QTimer& timer1)
    : form_(form), timer1_(timer1), output_(MakeQtSoundOutput()) {
  // The toolbar's toggle: the copy on the bar is the checkable one.
  if (auto* bar = form.widget().findChild<QToolBar*>(
          QStringLiteral("StandardToolBar"))) {
    hang_btn_ = bar->findChild<QAction*>(QStringLiteral("HangBtn"));
  }
  if (hang_btn_ != nullptr) {
    SetActionHint(hang_btn_,
                  QString::fromUtf8("Hang| Hangjelzés ki- és bekapcsolása"));
    connect(hang_btn_, &QAction::triggered, this, &SoundPlayer::OnClickHangBtn);
  }
  if (QAction* item = form.ActionNamed(QStringLiteral("HangMenuitem"))) {
    connect(item, &QAction::triggered, this, &SoundPlayer::HangMenuitemClick);
  }
  if (QAction* item = form.ActionNamed(QStringLiteral("HangtesztMItem"))) {
    connect(item, &QAction::triggered, this, &SoundPlayer::HangtesztMItemClick);
  }
}

SoundPlayer::~SoundPlayer() = default;

int SoundPlayer::rhythm_interval() const { return timer1_.interval(); }

int SoundPlayer::Exec(QDialog& dialog) {
  return exec_dialog ? exec_dialog(dialog) : dialog.exec();
}

void SoundPlayer::PlayKeySound() {
  if (sound_mode_ == kSoundNone) return;
  PlayChosen();
}

// plain_beep_ takes precedence over a key sound file, and the built-in click plays only when
// neither is set. This ignores sound_mode_; PlayKeySound is the entry point that checks it.
void SoundPlayer::PlayChosen() {
  if (plain_beep_) {
    Beep();
  } else if (!key_sound_file_.empty()) {
    output_->PlayFile(key_sound_path_);
  } else {
    PlayBuiltIn();
  }
}

void SoundPlayer::set_key_sound_file(const std::string& path) {
  // "KATT.WAV" of a setting is the "katt.wav" on the disk.
  const std::optional<std::string> found = FindFileIgnoringCase(path);
  // If no file on disk matches, ignoring case, the path is kept exactly as given.
  key_sound_file_ = found ? *found : path;
  key_sound_path_ = ToQString(key_sound_file_);
}

void SoundPlayer::PlayBuiltIn() { output_->PlayBuiltIn(); }
void SoundPlayer::Beep() { output_->Beep(); }

void SoundPlayer::OnClickHangBtn(bool down) {
  sound_mode_ = down ? kSoundOnKeys : kSoundNone;
}

void SoundPlayer::SetHangBtn(bool down) {
  if (hang_btn_ != nullptr) hang_btn_->setChecked(down);
}

void SoundPlayer::HangMenuitemClick() {
  THangForm mode_form(&form_.widget());
  mode_form.SetMode(sound_mode_);
  // A cancelled mode dialog leaves both the mode and the toggle unchanged.
  if (Exec(mode_form) != QDialog::Accepted) return;
  switch (mode_form.Mode()) {
    case kSoundNone:
      sound_mode_ = kSoundNone;
      SetHangBtn(false);
      return;
    case kSoundOnKeys:
      sound_mode_ = kSoundOnKeys;
      SetHangBtn(true);
      return;
    default:
      break;
  }
  // Only the rhythm choice gets here. The rhythm dialog opens with the beats per minute derived
  // from timer1_'s interval. A cancelled rhythm dialog keeps the old interval, but the mode still
  // becomes rhythm.
  SetHangBtn(true);
  TUtemForm rhythm_form(form_.prompter(), BeatsPerMinute(timer1_.interval()),
                        &form_.widget());
  rhythm_form.beep = [this] { Beep(); };
  if (Exec(rhythm_form) == QDialog::Accepted)
    timer1_.setInterval(rhythm_form.interval());
  sound_mode_ = kSoundRhythm;
}

void SoundPlayer::HangtesztMItemClick() {
  THangTesztForm test_form(*this, &form_.widget());
  Exec(test_form);
}

void SoundPlayer::RhythmTick() {
  if (sound_mode_ == kSoundRhythm) PlayKeySound();
}

}  // namespace billora
