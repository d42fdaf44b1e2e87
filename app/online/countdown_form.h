#pragma once
// TCForm "Visszaszámlálás": the five seconds before the clock of an online
// writing starts. It counts 5, 4, 3, 2, 1, 0, one step a tick, and closes
// itself (accepted) one tick after showing 0.

#include <QDialog>
#include <QTimer>

class QLabel;

namespace billora {

class TCForm : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kTickMs = 1000;
  static constexpr int kStartCount = 5;

  explicit TCForm(bool competition, QWidget* parent = nullptr,
                  int tick_ms = kTickMs);

  // " Versenyfeladat" or " Gyakorlófeladat".
  QLabel* Caption() const { return caption_; }
  QLabel* Label1() const { return label1_; }  // "Az időmérés indul: "
  QLabel* Label2() const { return label2_; }  // the number
  // "A program leáll 30 másodperc szünet után", shown in a competition.
  QLabel* Label3() const { return label3_; }
  QTimer& Timer1() { return timer1_; }

  int Count() const { return count_; }

 signals:
  // A number has been put on show.
  void Counted(int count);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Tick();
  void Show(int count);

  QLabel* caption_ = nullptr;
  QLabel* label1_ = nullptr;
  QLabel* label2_ = nullptr;
  QLabel* label3_ = nullptr;
  QTimer timer1_;
  int count_ = kStartCount;
};

}  // namespace billora
