/*
 * Runs the key sound test dialog against a shared SoundPlayer. The constructor remembers the
 * player's current file and beep flag, lists the entries SoundTestEntries builds from the data
 * folder's wave files, and selects the one InitialSoundEntry matches to the remembered sound. Each
 * Teszt press or list click writes the highlighted choice into the player and plays it, so
 * Alkalmaz only has to accept. Cancelling writes the remembered values back.
 */
#include "app/typing/hang_test_form.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/shell/qt_text.h"
#include "app/typing/sound_player.h"
#include "engine/typing/key_sound_choice.h"

namespace billora {

THangTesztForm::THangTesztForm(SoundPlayer& sounds, QWidget* parent)
    : QDialog(parent), sounds_(sounds) {
  setObjectName(QStringLiteral("HangTesztForm"));
  setWindowTitle(QStringLiteral("Hangteszt"));
  auto* label = new QLabel(QString::fromUtf8("Hangfájl kijelölése"), this);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("ListBox1"));
  test_ = new QPushButton(QStringLiteral("&Teszt"), this);
  apply_ = new QPushButton(QStringLiteral("&Alkalmaz"), this);
  cancel_ = new QPushButton(QString::fromUtf8("Mégse"), this);
  connect(test_, &QPushButton::clicked, this, &THangTesztForm::TesztClick);
  // A click on a list item tests it at once, through the same path as the Teszt button.
  connect(list_, &QListWidget::itemClicked, this,
          &THangTesztForm::ListBoxClick1);
  connect(apply_, &QPushButton::clicked, this, &QDialog::accept);
  // Cancel goes through the overridden reject, which puts the remembered sound back; Alkalmaz only
  // accepts and keeps whatever the last test set.
  connect(cancel_, &QPushButton::clicked, this, &THangTesztForm::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(test_);
  buttons->addWidget(apply_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(list_);
  layout->addLayout(buttons);
  TestFormCreate();
}

void THangTesztForm::TestFormCreate() {
  // Remembered before any test, so reject undoes every test of this dialog session, not just the
  // last one.
  saved_file_ = sounds_.key_sound_file();
  saved_beep_ = sounds_.plain_beep();
  std::vector<std::string> waves;
  // Without a data folder no wave file is listed, and SoundTestEntries gets an empty list.
  if (!sounds_.data_root().empty()) {
    const QDir root(ToQString(sounds_.data_root()));
    const QStringList names = root.entryList(
        {QStringLiteral("*.wav")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) waves.push_back(FromQString(name));
  }
  const std::vector<std::string> entries = SoundTestEntries(waves);
  for (const std::string& entry : entries) list_->addItem(ToQString(entry));
  list_->setCurrentRow(InitialSoundEntry(entries, saved_file_, saved_beep_));
}

void THangTesztForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The focus lands on Teszt each time the dialog is shown, so the keyboard acts on the test
  // button first.
  test_->setFocus();
}

void THangTesztForm::TesztClick() {
  const QListWidgetItem* item = list_->currentItem();
  // With no current row there is nothing to test.
  if (item == nullptr) return;
  const SoundChoice choice =
      ChooseSoundEntry(FromQString(item->text()), sounds_.data_root());
  // The choice goes into the player itself, not into this dialog, so PlayChosen plays it and
  // accept needs no further step.
  sounds_.set_plain_beep(choice.plain_beep);
  sounds_.set_key_sound_file(choice.key_sound_file);
  sounds_.PlayChosen();
  // After a test, the focus moves on to Alkalmaz.
  apply_->setFocus();
}

void THangTesztForm::ListBoxClick1() { TesztClick(); }

void THangTesztForm::reject() {
  sounds_.set_key_sound_file(saved_file_);
  sounds_.set_plain_beep(saved_beep_);
  QDialog::reject();
}

}  // namespace billora
