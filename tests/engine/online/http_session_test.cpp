/*
 * Checks that transfer failures reach the user as Hungarian CP1250 text. TransferFailureText maps
 * curl result codes to phrases, and HttpSession reports a refused connection and an oversized
 * answer with those texts and an ErrorKind. Each text is converted to UTF-8 for comparison and
 * must contain no English words.
 */
#include "engine/online/http_session.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/text/cp1250.h"
#include "tests/engine/online/loopback_server.h"
#include "tests/support/english_words.h"

namespace billora {
namespace {

// What the station can meet: no server, a slow one, no name service, a
// broken certificate, a cut line, an oversized answer.
struct FailureCase {
  CURLcode code;
  // A fragment of the expected phrase in CP1250 bytes, compared with the raw result before any
  // conversion.
  const char* words;  // a part of the Hungarian phrase
};

constexpr FailureCase kFailures[] = {
    {CURLE_COULDNT_CONNECT, "nem \xE9rhet\xF5 el"},
    {CURLE_OPERATION_TIMEDOUT, "nem v\xE1laszolt id\xF5"},
    {CURLE_COULDNT_RESOLVE_HOST, "neve nem tal\xE1lhat\xF3"},
    {CURLE_PEER_FAILED_VERIFICATION, "TLS"},
    {CURLE_SSL_CONNECT_ERROR, "TLS"},
    {CURLE_RECV_ERROR, "megszakadt"},
    {CURLE_GOT_NOTHING, "megszakadt"},
    {CURLE_FILESIZE_EXCEEDED, "t\xFAl nagy"},
    {CURLE_TOO_MANY_REDIRECTS, "ir\xE1ny\xEDtott"},
    {CURLE_URL_MALFORMAT, "internetc\xEDm"},
};

TEST(TransferFailureText, NamesWhatTheStationMeetsInHungarian) {
  for (const FailureCase& c : kFailures) {
    const std::string text = TransferFailureText(c.code);
    // Puts the readable UTF-8 form of the text in any failure message of this iteration.
    SCOPED_TRACE(Cp1250ToUtf8(text));
    EXPECT_NE(text.find(c.words), std::string::npos) << c.code;
    EXPECT_TRUE(test::EnglishWordsIn(text).empty());
  }
  // A code not in the table falls back to a generic phrase that ends with the numeric code in
  // parentheses.
  EXPECT_EQ(Cp1250ToUtf8(TransferFailureText(CURLE_FTP_WEIRD_PASV_REPLY)),
            "hálózati hiba (kód: " +
                std::to_string(CURLE_FTP_WEIRD_PASV_REPLY) + ")");
}

HttpResponse Fetch(HttpSession& session, const std::string& url) {
  HttpRequest request;
  request.url = url;
  return FetchNow(session, std::move(request), nullptr);
}

TEST(HttpSession, AClosedPortIsRefusedInHungarian) {
  HttpSession session;
  // DeadAddress returns a loopback port that was released just before, so the connection is
  // refused rather than timing out.
  const HttpResponse response = Fetch(session, testing::DeadAddress());
  ASSERT_FALSE(response.answered());
  EXPECT_EQ(response.transfer.error_kind(), ErrorKind::kGeneral);
  const std::string shown = Cp1250ToUtf8(response.transfer.error());
  EXPECT_EQ(shown, "a kiszolgáló nem érhető el, a kapcsolat nem jött létre");
  EXPECT_EQ(test::EnglishWordsIn(shown), std::vector<std::string>{});
}

TEST(HttpSession, AnAnswerOverTheLimitSaysItsSizeInHungarian) {
  testing::LoopbackServer server;
  server.server().Get(
      "/nagy", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string(5000, 'x'), "text/plain");
      });
  server.Start();
  HttpOptions options;
  // The 5000-byte body exceeds the 1000-byte limit, so the transfer fails with kTooLarge. The
  // message states the limit, 1000, and not the body's size.
  options.max_body_bytes = 1000;
  HttpSession session(options);
  const HttpResponse response = Fetch(session, server.Base() + "nagy");
  ASSERT_FALSE(response.answered());
  EXPECT_EQ(response.transfer.error_kind(), ErrorKind::kTooLarge);
  const std::string shown = Cp1250ToUtf8(response.transfer.error());
  EXPECT_EQ(shown, "a válasz nagyobb, mint 1000 bájt");
  EXPECT_EQ(test::EnglishWordsIn(shown), std::vector<std::string>{});
}

}  // namespace
}  // namespace billora
