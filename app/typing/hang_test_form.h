#pragma once
// THangTesztForm ("Hangteszt"): choose the key sound – the built-in click,
// a wave file of the data folder or the PC speaker – and hear it at once.
// "Mégse" brings the previous sound back.

#include <QDialog>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;

namespace billora {

class SoundPlayer;

class THangTesztForm : public QDialog {
  Q_OBJECT

 public:
  THangTesztForm(SoundPlayer& sounds, QWidget* parent = nullptr);

  QListWidget* ListBox() const { return list_; }
  QPushButton* TesztButton() const { return test_; }
  QPushButton* AlkalmazButton() const { return apply_; }
  QPushButton* MegseButton() const { return cancel_; }

  void TesztClick();
  void ListBoxClick1();

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;  // OnShowBox

 private:
  void TestFormCreate();

  SoundPlayer& sounds_;
  std::string saved_file_;
  bool saved_beep_ = false;
  QListWidget* list_ = nullptr;
  QPushButton* test_ = nullptr;
  QPushButton* apply_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace billora
