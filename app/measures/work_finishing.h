#pragma once
// A freshly typed work made ready for its comparison: the header goes above
// the typed text, the work is saved to the work file (the user may retry or
// end the program when it cannot be written), a numbered backup copy is
// kept in the student's working folder, and the editor is read back from
// the saved file, so the comparison sees what was stored.

#include <string>

#include "engine/records/work_header.h"

namespace billora {

class WindowContext;
struct EvaluationEnvironment;
struct EvaluationHooks;

struct FinishedWork {
  bool program_ended = false;  // the user chose to leave the program
  std::string text;            // the editor's CR LF text, CP1250
  EvaluationHeader header;
  std::string backup_copy_name;  // "<monogram>_<n>.rtf"
};

class WorkFinisher {
 public:
  WorkFinisher(WindowContext& form, EvaluationEnvironment& environment,
               const EvaluationHooks& hooks);

  FinishedWork Finish();

 private:
  EvaluationHeader PutHeader();
  bool SaveWork();
  void SaveBackupCopy(FinishedWork& work);
  void Reload();

  WindowContext& form_;
  EvaluationEnvironment& environment_;
  const EvaluationHooks& hooks_;
};

}  // namespace billora
