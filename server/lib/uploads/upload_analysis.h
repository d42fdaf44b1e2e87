#pragma once
// What a result upload says about the writing: whose it is, in which
// language and category, and its figures. Uploads are read as the client
// writes them: the "name" field is the package's name line (with "_" in
// front for the short upload, "-" for the manual one, accents removed and
// possibly shortened), the message the de-scrambled work package.

#include <optional>
#include <string>
#include <string_view>

#include "server/lib/uploads/submission.h"

namespace billora {

enum class UploadKind { kShort, kFull, kManual, kTest };

std::string_view KindName(UploadKind kind);  // "short", "full", ...

// StudentName " (" UploadId ")" ("-v-" | "-") language "-" CategoryCode
struct NameLine {
  std::string student;
  std::string upload_id;
  bool competition = false;
  std::string language;  // magyar, angol or nemet
  std::string category;  // code
};

// The first " (" whose rest has the shape above; nothing otherwise.
std::optional<NameLine> ParseNameLine(std::string_view text);

// The student as every upload of one writing names them: the name line
// made as the short upload's name field ("_" in front, cut to the field's
// length the way the client cuts it, accents removed), its student part.
// The short upload gives the cut, plain name; the full one the name line
// of the package whole.
std::string WriterOf(const NameLine& line);

// From the preliminary result line: "Nettó leütés: NET (TOTAL/ERRORS),
// SPEED leütés percenként - ...".
struct ResultFigures {
  long long net_keystrokes = 0;
  long long keystrokes = 0;
  long long errors = 0;
  long long speed = 0;  // keystrokes per minute
};

std::optional<ResultFigures> ParseResultFigures(std::string_view line);

struct UploadFacts {
  UploadKind kind = UploadKind::kFull;
  std::optional<NameLine> name_line;
  std::optional<ResultFigures> figures;
  std::optional<long long> minutes;  // of the per-minute breakdown
  std::string marks;                 // irregularity letters
};

UploadFacts AnalyseUpload(const Submission& submission);

}  // namespace billora
