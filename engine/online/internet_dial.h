#pragma once
// The dial-up connection component: the three operations the channel needs.
// The program keeps one on the main window and one on the contestant dialog.

namespace billora {

class InternetDial {
 public:
  virtual ~InternetDial() = default;
  virtual bool Connected() = 0;
  // Returns at once when connected; otherwise brings the default
  // connection up.
  virtual void Dial() = 0;
  // Returns at once when not connected; otherwise takes the connection down.
  virtual void HangUp() = 0;
};

// A machine that is always on the network: there is nothing to dial, and
// whether a server answers shows only when it is asked.
class PermanentConnection : public InternetDial {
 public:
  bool Connected() override { return true; }
  void Dial() override {}
  void HangUp() override {}
};

}  // namespace billora
