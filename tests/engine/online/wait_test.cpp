/*
 * Checks the two ways of waiting. PauseWithEvents keeps calling an event callback until a supplied
 * tick clock has moved by the requested milliseconds. Waiter passes its pauses to an injected
 * sleep function, and while its HttpSession has a request running it cuts them into short slices
 * so that the request's callback can run.
 */
#include "engine/online/wait.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "engine/online/http_session.h"
#include "tests/engine/online/loopback_server.h"

namespace billora {
namespace {

TEST(PauseWithEvents, ProcessesEventsUntilTheTimeIsUp) {
  struct Case {
    int ms;
    int step;    // ms the tick count moves per look
    int events;  // times the event loop ran
  };
  // The loop runs at least once, then again while less than ms has passed. For 11 ms at 5 per look
  // the elapsed time goes 5, 10, 15, so there are three runs; 10 ms stops at 10 after two.
  const Case cases[] = {{0, 5, 1}, {10, 5, 2}, {11, 5, 3}, {100, 100, 1}};
  for (const Case& c : cases) {
    std::int64_t now = 1000;
    int events = 0;
    PauseWithEvents(
        c.ms, [&] { return now; },
        [&] {
          ++events;
          now += c.step;
        });
    EXPECT_EQ(events, c.events) << c.ms;
  }
}

TEST(Waiter, AnIdleWaitIsOnePause) {
  HttpSession session;
  std::vector<int> pauses;
  Waiter waiter([&](int ms) { pauses.push_back(ms); }, &session);
  waiter.Pause(1500);
  waiter.Yield();
  Waiter without_session([&](int ms) { pauses.push_back(ms); }, nullptr);
  without_session.Pause(7);
  // Yield is passed on as a zero pause, and a Waiter without a session also pauses in one piece.
  EXPECT_EQ(pauses, (std::vector<int>{1500, 0, 7}));
}

TEST(Waiter, AWaitWithARequestInFlightLetsItFinish) {
  testing::LoopbackServer server;
  server.server().Get("/x",
                      [](const httplib::Request&, httplib::Response& res) {
                        res.set_content("done", "text/plain");
                      });
  server.Start();
  HttpSession session;
  std::vector<int> pauses;
  // Only slices of 10 ms or less really sleep, so the final long remainder returns at once and the
  // wait stays short.
  Waiter waiter(
      [&](int ms) {
        pauses.push_back(ms);
        std::this_thread::sleep_for(
            std::chrono::milliseconds(ms > 10 ? 0 : ms));
      },
      &session);
  std::string body;
  HttpRequest request;
  request.url = server.Base() + "x";
  session.Start(request, [&](HttpResponse response) { body = response.body; });
  waiter.Pause(1000);
  EXPECT_EQ(body, "done");
  // Short slices while the request ran, then the rest in one piece: the
  // whole wait is as long as asked.
  EXPECT_EQ(std::accumulate(pauses.begin(), pauses.end(), 0), 1000);
  EXPECT_GT(pauses.size(), 1u);
  EXPECT_GT(pauses.back(), 10);
}

}  // namespace
}  // namespace billora
