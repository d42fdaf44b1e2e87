/*
 * Drives FormBrowser against a LoopbackServer whose pages hold forms of each kind. It also serves
 * a windows-1250 page, a redirect, a slow answer, a deeply nested page and a 404. One recorder
 * handler serves every submission target and stores what it received in seen_ under mutex_, which
 * LastSeen copies out for the test. Navigation and submission only start loading, so each test
 * calls WaitForPage before reading the document, its forms or its inner text; WaitForPage polls
 * page_loaded through the Waiter.
 */
#include "engine/online/form_browser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>

#include "engine/online/form_submission.h"
#include "engine/online/wait.h"
#include "tests/engine/online/loopback_server.h"

namespace billora {
namespace {

using testing::LoopbackServer;

// Holds three forms: a urlencoded POST whose relative action resolves from /pages/ to
// /recv/take.php, a GET form with preset values, and a multipart POST.
constexpr char kUploadPage[] = R"(<html><body>
<h1>Feltöltés</h1>
<form name="up" method="post" action="../recv/take.php">
  <input name="email"><input name="name"><textarea name="message"></textarea>
  <select name="lang"><option value="f">magyar</option><option value="a">angol</option></select>
  <button name="send">Küld</button>
</form>
<form method="get" action="search"><input name="q" value="old"><input name="n" value="1"></form>
<form method="post" action="multi" enctype="multipart/form-data"><input name="m"></form>
</body></html>)";

// What the server saw of the last submission.
struct Seen {
  std::string method, path, query_q, content_type, body;
};

class FormBrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& server = server_.server();
    server.Get("/pages/upload.html",
               [](const httplib::Request&, httplib::Response& res) {
                 res.set_content(kUploadPage, "text/html; charset=utf-8");
               });
    server.Get("/pages/latin2.html", [](const httplib::Request&,
                                        httplib::Response& res) {
      // Uses unquoted attributes and the windows-1250 charset; that charset decides how submitted
      // values are encoded.
      res.set_content("<form method=post action=take><input name=name></form>",
                      "text/html; charset=windows-1250");
    });
    server.Get("/pages/redirect",
               [](const httplib::Request&, httplib::Response& res) {
                 res.set_redirect("/pages/upload.html");
               });
    server.Get("/pages/slow",
               [](const httplib::Request&, httplib::Response& res) {
                 std::this_thread::sleep_for(std::chrono::milliseconds(200));
                 res.set_content("<body>late</body>", "text/html");
               });
    server.Get("/pages/deep",
               [](const httplib::Request&, httplib::Response& res) {
                 // The page holds text and a form before 20000 unclosed div tags, so the depth
                 // alone must make the browser refuse the whole page.
                 std::string page =
                     "<body><p>RENDBEN</p><form action=take><input "
                     "name=name></form>";
                 for (int i = 0; i < 20000; ++i) page += "<div>";
                 res.set_content(page, "text/html");
               });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("<body>Nincs ilyen oldal</body>", "text/html");
    });
    const auto record = [this](const httplib::Request& req,
                               httplib::Response& res) {
      std::lock_guard lock(mutex_);
      seen_.method = req.method;
      seen_.path = req.path;
      seen_.query_q = req.get_param_value("q");
      seen_.content_type = req.get_header_value("Content-Type");
      // A multipart body is reduced to "m=" plus the part's content so that tests can compare it
      // like a urlencoded one.
      seen_.body = req.is_multipart_form_data()
                       ? "m=" + req.get_file_value("m").content
                       : req.body;
      res.set_content("<body><p>Köszönjük!</p><p>RENDBEN</p></body>",
                      "text/html; charset=utf-8");
    };
    // One handler serves all four targets; /pages/search is the GET form's action.
    server.Post("/recv/take.php", record);
    server.Post("/pages/take", record);
    server.Post("/pages/multi", record);
    server.Get("/pages/search", record);
    server_.Start();
  }

  Seen LastSeen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }

  // Waits as the upload channel does: 100 ms steps, at most 100 of them.
  bool WaitForPage(FormBrowser& browser) {
    // Returns false as soon as navigation_failed is set, so a failed load does not wait out the
    // whole limit.
    for (int i = 0; i < 100 && !browser.page_loaded(); ++i) {
      if (browser.navigation_failed()) return false;
      waiter_.Pause(100);
    }
    return browser.page_loaded();
  }

  std::string Url(const std::string& path) { return server_.Base() + path; }

  LoopbackServer server_;
  HttpSession session_;
  Waiter waiter_{SleepingPause(), &session_};
  std::mutex mutex_;
  Seen seen_;
};

TEST_F(FormBrowserTest, LoadsAPageAndFindsItsFormsAndFields) {
  FormBrowser browser(session_);
  // No document exists before the first navigation.
  EXPECT_EQ(browser.document(), nullptr);
  browser.Navigate(Url("pages/upload.html"));
  // Navigate only starts the load: right after it, the page is not yet loaded but is loading.
  EXPECT_FALSE(browser.page_loaded());
  EXPECT_TRUE(browser.loading());
  ASSERT_TRUE(WaitForPage(browser));
  const HtmlDocument* document = browser.document();
  ASSERT_NE(document, nullptr);
  ASSERT_EQ(document->forms.size(), 3u);
  // Form indexes run from 0 to 2 here; 3 and -1 give null.
  EXPECT_NE(WebFormGet(0, *document), nullptr);
  EXPECT_EQ(WebFormGet(3, *document), nullptr);
  EXPECT_EQ(WebFormGet(-1, *document), nullptr);
  // The fields' contents are no part of the text; the button's label is.
  EXPECT_EQ(browser.BodyInnerText(), "Felt\xF6lt\xE9s\r\nK\xFCld");
}

TEST_F(FormBrowserTest, SubmitsAPostFormToItsRelativeAction) {
  FormBrowser browser(session_);
  browser.Navigate(Url("pages/upload.html"));
  ASSERT_TRUE(WaitForPage(browser));
  browser.WebFormSetFieldValue(0, "x@y.hu", "email");
  // On this utf-8 page the single-byte value is sent as UTF-8 percent escapes, whereas the
  // windows-1250 page sends its byte unchanged.
  browser.WebFormSetFieldValue(0, "\xC1rv\xEDz T\xFCk\xF6r", "name");
  browser.WebFormSetFieldValue(0, "sor 1\r\nsor 2 & 3", "message");
  browser.WebFormSetFieldValue(0, "a", "lang");
  // Missing fields, other tags and missing forms are left alone.
  browser.WebFormSetFieldValue(0, "x", "nothing");
  // "send" names a button and form 7 does not exist, so both calls change nothing.
  browser.WebFormSetFieldValue(0, "x", "send");
  browser.WebFormSetFieldValue(7, "x", "email");
  const HtmlForm* form = WebFormGet(0, *browser.document());
  // The last control is the button, whose value stays empty.
  EXPECT_EQ(form->controls.back().value, "");

  ASSERT_TRUE(browser.WebFormSubmit(0));
  // Submitting drops the loaded state until the answer arrives.
  EXPECT_FALSE(browser.page_loaded());
  ASSERT_TRUE(WaitForPage(browser));
  const Seen seen = LastSeen();
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.path, "/recv/take.php");
  EXPECT_EQ(seen.content_type, "application/x-www-form-urlencoded");
  // The body follows document order, percent-escapes '@', CR LF and '&', writes spaces as '+', and
  // leaves out the button.
  EXPECT_EQ(seen.body,
            "email=x%40y.hu&name=%C3%81rv%C3%ADz+T%C3%BCk%C3%B6r"
            "&message=sor+1%0D%0Asor+2+%26+3&lang=a");
  // The document's url becomes the resolved action.
  EXPECT_EQ(browser.document()->url, Url("recv/take.php"));
  // Separate paragraphs come out with an empty line between them.
  EXPECT_EQ(browser.BodyInnerText(), "K\xF6sz\xF6nj\xFCk!\r\n\r\nRENDBEN");
}

TEST_F(FormBrowserTest, SubmitsGetAndMultipartForms) {
  FormBrowser browser(session_);
  browser.Navigate(Url("pages/upload.html"));
  ASSERT_TRUE(WaitForPage(browser));
  browser.WebFormSetFieldValue(1, "k\xE9k \xE9g", "q");
  ASSERT_TRUE(browser.WebFormSubmit(1));
  ASSERT_TRUE(WaitForPage(browser));
  Seen seen = LastSeen();
  EXPECT_EQ(seen.method, "GET");
  EXPECT_EQ(seen.path, "/pages/search");
  // The server reads q from the query string of the GET request.
  EXPECT_EQ(seen.query_q, "kék ég");

  browser.Navigate(Url("pages/upload.html"));
  ASSERT_TRUE(WaitForPage(browser));
  browser.WebFormSetFieldValue(2, "v\xE9ge", "m");
  ASSERT_TRUE(browser.WebFormSubmit(2));
  ASSERT_TRUE(WaitForPage(browser));
  seen = LastSeen();
  EXPECT_EQ(seen.path, "/pages/multi");
  // rfind at position 0 is a prefix test, since the boundary varies.
  EXPECT_EQ(seen.content_type.rfind("multipart/form-data; boundary=", 0), 0u);
  EXPECT_EQ(seen.body, "m=vége");
}

TEST_F(FormBrowserTest, ACp1250PageGetsCp1250Values) {
  FormBrowser browser(session_);
  browser.Navigate(Url("pages/latin2.html"));
  ASSERT_TRUE(WaitForPage(browser));
  browser.WebFormSetFieldValue(0, "\xD5r", "name");
  ASSERT_TRUE(browser.WebFormSubmit(0));
  ASSERT_TRUE(WaitForPage(browser));
  EXPECT_EQ(LastSeen().body, "name=%D5r");
}

TEST_F(FormBrowserTest, ARefusedPageIsAnEmptyPageWithItsReason) {
  FormBrowser browser(session_);
  browser.Navigate(Url("pages/upload.html"));
  ASSERT_TRUE(WaitForPage(browser));
  ASSERT_EQ(browser.last_error(), "");

  browser.Navigate(Url("pages/deep"));
  ASSERT_TRUE(WaitForPage(browser));
  EXPECT_NE(browser.last_error().find("too deeply nested"), std::string::npos)
      << browser.last_error();
  // Neither the refused page nor the one before it can be read or sent.
  EXPECT_TRUE(browser.document()->forms.empty());
  EXPECT_EQ(browser.BodyInnerText(), "");
  EXPECT_FALSE(browser.WebFormSubmit(0));

  browser.Navigate(Url("pages/upload.html"));
  ASSERT_TRUE(WaitForPage(browser));
  // A good page afterwards clears last_error and brings back its forms.
  EXPECT_EQ(browser.last_error(), "");
  EXPECT_EQ(browser.document()->forms.size(), 3u);
}

TEST_F(FormBrowserTest, PageLoadedFlagFollowsEachNavigation) {
  FormBrowser browser(session_);
  // A redirect ends on the page it points at.
  browser.Navigate(Url("pages/redirect"));
  ASSERT_TRUE(WaitForPage(browser));
  EXPECT_EQ(browser.document()->url, Url("pages/upload.html"));
  // An error page is still a page.
  browser.Navigate(Url("missing"));
  ASSERT_TRUE(WaitForPage(browser));
  EXPECT_EQ(browser.BodyInnerText(), "Nincs ilyen oldal");
  // No server: no page, and the last document stays.
  browser.Navigate(testing::DeadAddress() + "x");
  EXPECT_FALSE(WaitForPage(browser));
  EXPECT_TRUE(browser.navigation_failed());
  // A failed navigation sets both navigation_failed and a reason in last_error.
  EXPECT_FALSE(browser.last_error().empty());
  EXPECT_EQ(browser.BodyInnerText(), "Nincs ilyen oldal");
  // A page given up on never arrives.
  browser.Navigate(Url("pages/slow"));
  waiter_.Pause(50);
  // Stopping after 50 ms, well inside the route's 200 ms delay, abandons the load.
  browser.Stop();
  EXPECT_FALSE(browser.loading());
  // Waiting 400 ms, past the server's answer, shows that a late reply is dropped rather than
  // shown.
  waiter_.Pause(400);
  EXPECT_FALSE(browser.page_loaded());
  EXPECT_EQ(browser.BodyInnerText(), "Nincs ilyen oldal");
  // Only web addresses are loaded.
  browser.Navigate("file:///etc/passwd");
  // A file address never loads, so WaitForPage ends false.
  EXPECT_FALSE(WaitForPage(browser));
  EXPECT_FALSE(browser.WebFormSubmit(0));  // the error page has no form
}

}  // namespace
}  // namespace billora
