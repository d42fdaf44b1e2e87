#pragma once
// One connection of the download loop, from its adoption until it is
// closed or handed to the full server. Only the thread of the loop that
// adopted it reads or changes it, so it needs no lock.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace billora {
namespace loop_detail {

using Clock = std::chrono::steady_clock;

struct Connection {
  int fd = -1;
  std::string client;
  std::string in;
  std::string out;
  std::size_t out_sent = 0;
  std::size_t answered = 0;
  bool closing = false;          // close once the answers have left
  bool for_full_server = false;  // hand off once the answers have left
  bool peer_done = false;
  // The last read filled its buffer: more may wait in the socket, which
  // raises no new event for it (edge-triggered).
  bool unread = false;
  // Closing once the client stops sending: what comes is dropped.
  bool lingering = false;
  std::size_t lingered = 0;
  std::uint32_t interest = 0;
  Clock::time_point accepted = Clock::now();
  Clock::time_point progress = accepted;
  Clock::time_point head_started = accepted;  // when `in` was last empty
  // A body being waited for: the bytes of head and body, what it reserved
  // of the loop's allowance, and the address it counts against there.
  std::size_t body_wanted = 0;
  std::size_t body_reserved = 0;
  Clock::time_point body_started;
  std::string body_address;

  bool AnswersQueued() const { return out_sent < out.size(); }
};

}  // namespace loop_detail
}  // namespace billora
