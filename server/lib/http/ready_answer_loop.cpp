/*
 * Spreads adopted and lingering connections over a fixed set of workers, each an event-loop thread
 * that uses the shared answers, the hand-off and the options. All workers share one WaitingBodies
 * budget, so the byte limits on bodies being waited for apply across every thread. Workers are
 * chosen in turn by one atomic counter. Stop reaches every worker, and the destructor calls it.
 */
#include "server/lib/http/ready_answer_loop.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "server/lib/http/loop_worker.h"

namespace billora {

ReadyAnswerLoop::ReadyAnswerLoop(ReadyAnswers& answers,
                                 ConnectionHandOff hand_off,
                                 ReadyAnswerLoopOptions options)
    : hand_off_(std::move(hand_off)),
      options_(options),
      waiting_bodies_(std::make_unique<WaitingBodies>(
          options_.max_waiting_body_bytes,
          options_.max_waiting_body_bytes_per_address)) {
  // Zero or negative thread counts still give one worker, so the modulo in Adopt never divides by
  // zero.
  const int threads = std::max(1, options_.threads);
  for (int i = 0; i < threads; ++i) {
    workers_.push_back(std::make_unique<Worker>(answers, hand_off_, options_,
                                                *waiting_bodies_));
  }
}

ReadyAnswerLoop::~ReadyAnswerLoop() { Stop(); }

void ReadyAnswerLoop::Adopt(int sock, std::string client,
                            std::string read_ahead) {
  // Round robin: with 3 workers, counter values 6, 7 and 8 pick workers 0, 1 and 2. Wrap-around of
  // the counter only shifts where the cycle starts.
  const std::size_t at = next_worker_.fetch_add(1) % workers_.size();
  workers_[at]->Adopt(sock, std::move(client), std::move(read_ahead),
                      /*linger=*/false);
}

void ReadyAnswerLoop::Linger(int sock, std::string client) {
  const std::size_t at = next_worker_.fetch_add(1) % workers_.size();
  workers_[at]->Adopt(sock, std::move(client), {}, /*linger=*/true);
}

bool ReadyAnswerLoop::ShedIdle() {
  // The scan starts at the worker the next connection would go to. It stops at the first worker
  // that gives up an idle connection.
  const std::size_t first = next_worker_.load();
  for (std::size_t i = 0; i < workers_.size(); ++i) {
    if (workers_[(first + i) % workers_.size()]->ShedIdle()) return true;
  }
  return false;
}

void ReadyAnswerLoop::Stop() {
  for (auto& worker : workers_) worker->Stop();
}

}  // namespace billora
