#pragma once
// The aids around the typing: the stopwatch with its clock window and
// time-up notice, the etalon window, and the key sounds. Built once by the
// main window after its typing rules; it plugs itself into their hooks.

namespace billora {

class TMainForm;

class WritingAids {
 public:
  explicit WritingAids(TMainForm& form);
  ~WritingAids();

 private:
  TMainForm& form_;
};

}  // namespace billora
