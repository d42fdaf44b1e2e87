#pragma once
// The program's one LibreOffice instance as the desktop program uses it:
// conversions for the editor and exports for printing and editing. The
// office types stay behind this file, so the window's code needs none of
// them.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/expected.h"

namespace billora {

class OfficeWorker;

// Page margins in centimetres on A4.
struct OfficeMargins {
  double left_cm = 2.5, right_cm = 2.5, top_cm = 2.5, bottom_cm = 2.5;
};

// What a conversion for the editor left ("tmp.rtf", "tmp2.rtf", "tmp.txt").
struct EditorConversion {
  // An error's message is the failure text (CP1250, "Word RTF " and the
  // reason); none made yet is a failure without a text.
  Expected<void> converted = Expected<void>::Failure("");
  bool newer = true;
  bool courier_document = false;
  std::vector<std::string> header_lines;  // CP1250
  std::vector<std::string> layout_lines;  // CP1250
};

// One export of a document: its format by the extension, A4 with `page`
// when set.
struct OfficeExport {
  std::string path;
  std::optional<OfficeMargins> page;
};

class OfficeSession {
 public:
  // `profile_folder`: the instance's LibreOffice profile, kept between runs.
  explicit OfficeSession(std::string profile_folder);
  ~OfficeSession();
  OfficeSession(const OfficeSession&) = delete;
  OfficeSession& operator=(const OfficeSession&) = delete;

  static bool Installed();
  void Warm();
  std::vector<int> OwnProcessIds() const;
  // The instance runs on the kept profile (false before it is started, and
  // when another program's instance had that profile).
  bool UsesKeptProfile() const { return worker_ && profile_lock_ >= 0; }

  // `source` into `temp_folder` (ending in "/"): native paths.
  EditorConversion ConvertForEditor(const std::string& source,
                                    const std::string& temp_folder);
  // Every export of `source`; an error's message is the failure text
  // (CP1250).
  Expected<void> Export(const std::string& source,
                        const std::vector<OfficeExport>& exports);

 private:
  OfficeWorker& Worker();

  std::string profile_folder_;
  int profile_lock_ = -1;  // held while the instance uses the kept profile
  std::unique_ptr<OfficeWorker> worker_;  // made on first use
};

// Office processes running, less the ones in `own`.
int CountForeignOfficeProcesses(const std::vector<int>& own);

}  // namespace billora
