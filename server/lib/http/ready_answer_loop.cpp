#include "server/lib/http/ready_answer_loop.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "server/lib/http/loop_worker.h"

namespace billora {

ReadyAnswerLoop::ReadyAnswerLoop(ReadyAnswers& answers,
                                 ConnectionHandOff hand_off,
                                 ReadyAnswerLoopOptions options)
    : hand_off_(std::move(hand_off)), options_(options) {
  const int threads = std::max(1, options_.threads);
  for (int i = 0; i < threads; ++i) {
    workers_.push_back(std::make_unique<Worker>(answers, hand_off_, options_));
  }
}

ReadyAnswerLoop::~ReadyAnswerLoop() { Stop(); }

void ReadyAnswerLoop::Adopt(int sock, std::string client) {
  const std::size_t at = next_worker_.fetch_add(1) % workers_.size();
  workers_[at]->Adopt(sock, std::move(client));
}

bool ReadyAnswerLoop::ShedIdle() {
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
