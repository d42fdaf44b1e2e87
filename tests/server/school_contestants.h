#pragma once
// A school's contestants added to a content folder, with upload keys the
// test makes itself (no argon2id to run), and their competition uploads as
// the client posts them: the short and the full one of each, with proofs.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/online/form_submission.h"
#include "engine/online/html_document.h"
#include "engine/online/upload_channel.h"
#include "engine/online/upload_proof.h"
#include "tests/server/work_upload.h"

namespace billora::test {

// "SK0001", "SK0002", ...
inline std::string SchoolContestantId(int number) {
  const std::string digits = std::to_string(10000 + number % 10000);
  return "SK" + digits.substr(1);
}

// The upload key of a school contestant (raw bytes).
inline std::string SchoolUploadKey(const std::string& id) {
  std::string hex;
  while (hex.size() < 2 * kUploadKeyBytes) hex += HexBytes(id);
  hex.resize(2 * kUploadKeyBytes);
  return BytesFromHex(hex);
}

// Adds `count` contestants to the content's lists; their verifier is the
// first sample contestant's, as no test here signs them in.
inline void AddSchoolContestants(const std::filesystem::path& content,
                                 int count) {
  std::ifstream listed(content / "contestants.txt");
  std::string verifier;
  for (std::string line; std::getline(listed, line);) {
    if (line.starts_with("VA1234 ")) verifier = line.substr(7);
  }
  std::ofstream list(content / "contestants.txt", std::ios::app);
  std::ofstream keys(content / "contestant-keys.txt", std::ios::app);
  for (int i = 1; i <= count; ++i) {
    const std::string id = SchoolContestantId(i);
    list << id << ' ' << verifier << '\n';
    keys << id << ' ' << HexBytes(SchoolUploadKey(id)) << '\n';
  }
}

struct FormPost {
  std::string body;
  std::string content_type;
};

// A school contestant's short or full competition upload, filled into the
// competition page's form (`page` of `page_type`, as served at `url`) as
// the client fills it.
inline FormPost SchoolUpload(const std::string& page, const std::string& url,
                             const std::string& page_type, int number,
                             bool short_upload) {
  Writing writing;
  writing.student = "Iskola Ilona";
  writing.upload_id = SchoolContestantId(number);
  writing.competition = true;
  writing.keystrokes = short_upload ? 999 : 1534;
  const std::string name = NameField(short_upload ? "_" : "", writing);
  const std::string message = Message(writing, short_upload);
  HtmlDocument document = ParseHtmlDocument(page, url, page_type);
  if (document.forms.empty()) return {};
  HtmlForm& form = document.forms[0];
  for (const auto& [field, value] :
       {std::pair<std::string, std::string>{"email", kCompetitionSenderEmail},
        {"name", name},
        {"message", message},
        {kUploadProofField,
         UploadProof(SchoolUploadKey(writing.upload_id), name, message)}}) {
    FormControl* control = form.Element(field);
    if (control == nullptr) return {};
    control->value = value;
  }
  const Expected<HttpRequest> request = BuildFormSubmission(document, form);
  if (!request) return {};
  return {request->body, request->content_type};
}

}  // namespace billora::test
