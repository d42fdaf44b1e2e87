#pragma once
// One real server per test, on the sample content, and the client side of
// its pages: the client's own HTML reading and form submission.

#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/online/form_submission.h"
#include "engine/online/html_document.h"
#include "engine/online/package_codec.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/server_process.h"

namespace billora::test {

namespace fs = std::filesystem;

struct FormAnswer {
  int status = 0;  // 0: no answer
  HtmlDocument page;
};

class ServerFixture : public testing::Test {
 protected:
  void SetUp() override {
    // httplib's client writes without MSG_NOSIGNAL; a server that refuses
    // a body on its head and closes would end the test with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    ASSERT_FALSE(temp_.path().empty());
    content_ = CopyContent(BILLORA_SAMPLE_CONTENT, temp_.path());
    PrepareContent(content_);
    database_ = temp_.path() / "billora.db";
    server_ = std::make_unique<ServerProcess>(
        ServerSetup{BILLORA_SERVER_BIN, content_, database_,
                    temp_.path() / "run", ServerArgs()});
    ASSERT_TRUE(server_->Start()) << server_->ErrorOutput();
  }

  // Changes to the content before the server starts.
  virtual void PrepareContent(const fs::path&) {}
  virtual std::vector<std::string> ServerArgs() { return {}; }

  std::string Base() const {
    return "http://127.0.0.1:" + std::to_string(server_->port());
  }

  httplib::Client Client() const {
    httplib::Client client("127.0.0.1", server_->port());
    client.set_read_timeout(10, 0);
    return client;
  }

  // A GET; the status is 0 when there was no answer.
  httplib::Result Get(const std::string& path) const {
    return Client().Get(path.c_str());
  }

  PackageContent DownloadPackage(const std::string& path) const {
    const httplib::Result result = Get(path);
    EXPECT_TRUE(result) << path;
    if (!result) return {};
    EXPECT_EQ(result->status, 200) << path;
    Expected<PackageContent> content = DecodePackage(result->body);
    EXPECT_TRUE(content) << path << ": " << content.error();
    return content ? *content : PackageContent{};
  }

  // Loads an upload page, fills its first form as the client does and
  // submits it; the answer page as the client reads it. `extra` fields must
  // be on the form (as the client can only fill what the page has).
  FormAnswer SubmitUploadForm(
      const std::string& page_path, const std::string& email,
      const std::string& name, const std::string& message,
      const std::vector<std::pair<std::string, std::string>>& extra = {})
      const {
    FormAnswer answer;
    const httplib::Result page = Get(page_path);
    if (!page || page->status != 200) return answer;
    HtmlDocument document = ParseHtmlDocument(
        page->body, Base() + page_path, page->get_header_value("Content-Type"));
    if (document.forms.empty()) return answer;
    HtmlForm& form = document.forms[0];
    for (const auto& [field, value] :
         {std::pair{"email", email}, {"name", name}, {"message", message}}) {
      FormControl* control = form.Element(field);
      if (control == nullptr) return answer;
      control->value = value;
    }
    for (const auto& [field, value] : extra) {
      FormControl* control = form.Element(field);
      if (control == nullptr) return answer;
      control->value = value;
    }
    const Expected<HttpRequest> request = BuildFormSubmission(document, form);
    if (!request || !request->post) return answer;
    const std::string prefix = Base();
    if (request->url.rfind(prefix, 0) != 0) return answer;
    const httplib::Result result =
        Client().Post(request->url.substr(prefix.size()).c_str(), request->body,
                      request->content_type.c_str());
    if (!result) return answer;
    answer.status = result->status;
    answer.page = ParseHtmlDocument(result->body, request->url,
                                    result->get_header_value("Content-Type"));
    return answer;
  }

  // One number from the server's database, read beside the running server.
  long long QueryNumber(const std::string& sql) const {
    sqlite3* db = nullptr;
    long long value = -1;
    if (sqlite3_open_v2(database_.c_str(), &db, SQLITE_OPEN_READONLY,
                        nullptr) == SQLITE_OK) {
      sqlite3_stmt* statement = nullptr;
      if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) ==
              SQLITE_OK &&
          sqlite3_step(statement) == SQLITE_ROW) {
        value = sqlite3_column_int64(statement, 0);
      }
      sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
  }

  long long SubmissionCount() const {
    return QueryNumber("SELECT count(*) FROM submissions");
  }

  ScratchFolder temp_{"billora-server-test"};
  fs::path content_;
  fs::path database_;
  std::unique_ptr<ServerProcess> server_;
};

}  // namespace billora::test
