#pragma once
// The fields of a result upload as the client fills them: the work
// package's plain lines (preliminary result, the work twice, marks and
// minutes, the name line), made into the short or the full message.

#include <fstream>
#include <string>
#include <vector>

#include "engine/online/no_ekezet.h"
#include "engine/online/upload_message.h"
#include "engine/online/upload_proof.h"
#include "engine/text/cp1250.h"

namespace billora::test {

struct Writing {
  std::string student = "Kiss Anna";
  std::string upload_id = "GY-12345678";
  bool competition = false;
  std::string language = "magyar";
  std::string category = "KOZ";
  int keystrokes = 1534;
  int errors = 3;
  int speed = 153;
  int minutes = 10;
  std::string marks;
};

// UTF-8 throughout; the client converts from CP1250 the same way.
inline std::string NameLine(const Writing& w) {
  return w.student + " (" + w.upload_id + ")" + (w.competition ? "-v-" : "-") +
         w.language + "-" + w.category;
}

inline std::vector<std::string> PackageLines(const Writing& w) {
  const int net = std::max(0, w.keystrokes - 100 * w.errors);
  char figures[160];
  std::snprintf(figures, sizeof figures,
                "Nettó leütés:%5d (%d/%d), %d leütés percenként - magyar "
                "gépíró verseny",
                net, w.keystrokes, w.errors, w.speed);
  const std::vector<std::string> work = {
      w.student + ", Kategória: Középiskola",
      "Isk:_Bolyai János Gimnázium, Kecskemét",
      "Letöltés időpontja: 2024.03.15. 9:05:07",
      "",
      "A vasútállomás a kisváros szíve volt, bár ezt kevesen mondták ki",
      "hangosan. Reggelente itt találkoztak a diákok, akik a szomszédos",
      "városba jártak gimnáziumba, a hivatalnokok, akik a megyeszékhelyre",
      "ingáztak, és a piacra igyekvő asszonyok."};
  std::vector<std::string> lines = {"", figures};
  lines.insert(lines.end(), work.begin(), work.end());
  lines.insert(lines.end(), {"", ""});
  lines.insert(lines.end(), work.begin(), work.end());
  lines.push_back(w.marks + std::to_string(w.minutes) + "p");
  lines.push_back(NameLine(w));
  for (std::string& line : lines) line = Utf8ToCp1250(line);
  return lines;
}

// "_" + name line for the short upload, "-" + name line for the manual one.
inline std::string NameField(const std::string& prefix, const Writing& w) {
  return Cp1250ToUtf8(SetNoEkezet(Utf8ToCp1250(prefix + NameLine(w)), 50));
}

inline std::string Message(const Writing& w, bool short_upload) {
  return Cp1250ToUtf8(UploadMessageText(PackageLines(w), short_upload));
}

// The upload key billora-pack made for a sample contestant (raw bytes), as
// the client derives it from the typed password; empty for other IDs.
inline std::string SampleUploadKey(const std::string& id) {
  std::ifstream in(std::string(BILLORA_SAMPLE_CONTENT) +
                   "/contestant-keys.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(id + " ", 0) == 0) {
      return BytesFromHex(line.substr(id.size() + 1));
    }
  }
  return {};
}

// The "proof" field of a competition upload of these name and message
// fields under the contestant's key.
inline std::string Proof(const std::string& id, const std::string& name,
                         const std::string& message) {
  return UploadProof(SampleUploadKey(id), name, message);
}

}  // namespace billora::test
