#pragma once
// SoundPlayer: the sound mode, the key sound and where it comes from, the
// HangBtn toggle, the sound mode and rhythm dialogs and the sound test.
// Sounds go to a SoundOutput; a machine without an audio device simply
// hears nothing.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QDialog;
class QTimer;

namespace billora {

class WindowContext;

enum SoundModes { kSoundNone = 0, kSoundOnKeys = 1, kSoundRhythm = 2 };

class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  virtual void PlayBuiltIn() = 0;
  virtual void PlayFile(const QString& path) = 0;
  virtual void Beep() = 0;
};

// Waves through QSoundEffect without waiting; the built-in click from a
// temporary file written once.
std::unique_ptr<SoundOutput> MakeQtSoundOutput();

class SoundPlayer : public QObject {
  Q_OBJECT

 public:
  // `timer1` is the main window's one-second timer whose interval is the
  // rhythm.
  SoundPlayer(WindowContext& form, QTimer& timer1);
  ~SoundPlayer() override;

  int sound_mode() const { return sound_mode_; }  // SoundMode
  void set_sound_mode(int mode) { sound_mode_ = mode; }
  const std::string& key_sound_file() const {
    return key_sound_file_;
  }  // KeySoundFile
  void set_key_sound_file(const std::string& path);
  bool plain_beep() const { return plain_beep_; }  // PlainBeep
  void set_plain_beep(bool on) { plain_beep_ = on; }
  // DataRoot (CP1250, ending with a separator): the sound test lists its waves.
  const std::string& data_root() const { return data_root_; }
  void set_data_root(const std::string& root) { data_root_ = root; }
  int rhythm_interval() const;

  void SetOutput(std::unique_ptr<SoundOutput> output) {
    output_ = std::move(output);
  }
  // The dialogs run through this (QDialog::exec by default); tests answer
  // them here.
  std::function<int(QDialog&)> exec_dialog;

  void PlayKeySound();
  // The built-in click and the system beep, whatever the sound mode.
  void PlayBuiltIn();
  void Beep();
  // Plays what a sound test choice stands for.
  void PlayChosen();

  void OnClickHangBtn(bool down);
  void HangMenuitemClick();
  void HangtesztMItemClick();
  // Timer1's beat.
  void RhythmTick();

  QAction* hang_btn() const { return hang_btn_; }

 private:
  int Exec(QDialog& dialog);
  void SetHangBtn(bool down);

  WindowContext& form_;
  QTimer& timer1_;
  QAction* hang_btn_ = nullptr;
  std::unique_ptr<SoundOutput> output_;
  int sound_mode_ = kSoundNone;
  std::string key_sound_file_;
  QString key_sound_path_;  // the same, converted once for every key
  bool plain_beep_ = true;
  std::string data_root_;
};

}  // namespace billora
