#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/lib/http/client_address.h"
#include "server/lib/http/connection_gate.h"
#include "server/lib/http/connection_server.h"
#include "server/lib/http/loop_worker.h"
#include "server/lib/http/quick_request.h"
#include "server/lib/http/request_log.h"

namespace billora {
namespace {

constexpr std::size_t kReceiveChunk = 16384;
// Answers queued for one connection before its requests wait for them to
// leave.
constexpr std::size_t kMaxQueuedAnswerBytes = 256u * 1024u;
constexpr std::string_view kBodyTimedOut =
    "HTTP/1.1 408 Request Timeout\r\nConnection: close\r\n"
    "Content-Length: 0\r\n\r\n";

// Browsers and the program end the lines of a head with CR LF.
constexpr std::string_view kBareLineFeedRefused =
    "HTTP/1.1 400 Bad Request\r\nConnection: close\r\n"
    "Content-Length: 0\r\n\r\n";

constexpr auto kLingerTime = std::chrono::milliseconds(kLingerMilliseconds);

int Status(const std::string& answer) {
  // "HTTP/1.1 200 ..."
  if (answer.size() < 12) return 0;
  return (answer[9] - '0') * 100 + (answer[10] - '0') * 10 + (answer[11] - '0');
}

}  // namespace

void ReadyAnswerLoop::Worker::Serve(Connection& connection,
                                    std::uint32_t events) {
  if (connection.lingering) {
    DropLingering(connection);
    return;
  }
  if ((events & EPOLLOUT) != 0 && !Flush(connection)) return;
  bool read = (events & (EPOLLIN | EPOLLHUP | EPOLLERR)) != 0 &&
              !connection.AnswersQueued();
  for (;;) {
    if (read && !Receive(connection)) return;
    Process(connection);
    // Events come on edges: what is left in the socket is read now, while
    // the connection still waits for requests.
    read = connection.fd >= 0 && connection.unread &&
           connection.interest == EPOLLIN && !connection.AnswersQueued();
    if (!read) return;
  }
}

// False when the connection was closed.
bool ReadyAnswerLoop::Worker::Receive(Connection& connection) {
  std::array<char, kReceiveChunk> chunk;
  const ssize_t got = ::recv(connection.fd, chunk.data(), chunk.size(), 0);
  connection.unread =
      got == static_cast<ssize_t>(chunk.size()) || (got < 0 && errno == EINTR);
  if (got > 0) {
    if (connection.in.empty()) connection.head_started = now_;
    connection.in.append(chunk.data(), static_cast<std::size_t>(got));
    connection.progress = now_;
    return true;
  }
  if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
    return true;
  }
  if (got < 0) {
    Close(connection);
    return false;
  }
  connection.peer_done = true;
  return true;
}

// Drops what a lingering connection's client still sends; closes it when
// the client is done or enough has come.
void ReadyAnswerLoop::Worker::DropLingering(Connection& connection) {
  std::array<char, kReceiveChunk> sink;
  for (;;) {
    const ssize_t got = ::recv(connection.fd, sink.data(), sink.size(), 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (got <= 0) break;
    connection.lingered += static_cast<std::size_t>(got);
    if (connection.lingered >= kLingerBytes) break;
  }
  Close(connection);
}

// Answers what can be answered, sends, and hands off or closes when that
// is next.
void ReadyAnswerLoop::Worker::Process(Connection& connection) {
  // Requests already read raise no event of their own: when the socket
  // took every answer queued, the loop answers on at once.
  while (Answer(connection)) {
  }
  if (connection.fd < 0) return;
  if (connection.AnswersQueued()) {
    Want(connection, EPOLLOUT);
  } else if (connection.for_full_server) {
    HandOff(connection);
  } else if (connection.closing) {
    Close(connection);
  } else {
    Want(connection, EPOLLIN);
  }
}

// Answers the requests read until the answers queued reach their limit,
// and sends. True when the limit stopped it and the socket took everything:
// requests read may still wait.
bool ReadyAnswerLoop::Worker::Answer(Connection& connection) {
  Outgoing outgoing;
  const ReadyAnswerTable* table = nullptr;
  const auto room = [&] {
    return connection.out.size() - connection.out_sent + outgoing.bytes <
           kMaxQueuedAnswerBytes;
  };
  while (!connection.closing && !connection.for_full_server && room()) {
    if (connection.body_wanted > 0) {
      if (connection.in.size() < connection.body_wanted) {
        if (connection.peer_done) connection.closing = true;
        break;
      }
      EndBodyWait(connection);
      connection.for_full_server = true;
      break;
    }
    const QuickRequest request = ReadQuickRequest(connection.in);
    if (request.kind == QuickRequestKind::kIncomplete) {
      if (connection.in.size() > options_.max_quick_head) {
        connection.for_full_server = true;
      } else if (connection.peer_done) {
        connection.closing = true;
      }
      break;
    }
    if (request.head_length > options_.max_quick_head) {
      // Whole, but beyond the limit: the full server refuses it, as it
      // refuses a head that is not whole within the limit.
      connection.for_full_server = true;
      break;
    }
    if (request.kind == QuickRequestKind::kBareLineFeed) {
      Queue(connection, outgoing, kBareLineFeedRefused);
      connection.in.clear();
      connection.closing = true;
      break;
    }
    if (request.kind == QuickRequestKind::kOther) {
      if (!StartBodyWait(connection)) connection.for_full_server = true;
      continue;
    }
    if (table == nullptr) table = &CurrentTable();
    const auto found = table->find(request.path);
    if (found == table->end() || found->second.Withheld(wall_now_)) {
      connection.for_full_server = true;
      break;
    }
    ++connection.answered;
    const bool last =
        request.close || connection.answered >= options_.keep_alive.requests;
    Queue(connection, outgoing,
          last ? found->second.closing : found->second.keep_alive);
    if (options_.log != nullptr) {
      Log(connection, request, 200, found->second.body_size);
    }
    connection.in.erase(0, request.head_length);
    if (!connection.in.empty()) connection.head_started = now_;
    connection.closing = last;
  }
  const bool full = !room();
  if (outgoing.count > 0 && !SendOutgoing(connection, outgoing)) return false;
  if (connection.AnswersQueued() && !Flush(connection)) return false;
  return full && !connection.AnswersQueued();
}

// Views of answers while nothing else waits to leave; copies once the
// connection has bytes queued, so that the answers leave in order.
void ReadyAnswerLoop::Worker::Queue(Connection& connection, Outgoing& outgoing,
                                    std::string_view answer) {
  if (!connection.AnswersQueued() && outgoing.count < Outgoing::kMostPieces) {
    outgoing.pieces[outgoing.count++] = answer;
    outgoing.bytes += answer.size();
    return;
  }
  for (std::size_t i = 0; i < outgoing.count; ++i) {
    connection.out += outgoing.pieces[i];
  }
  outgoing.count = 0;
  outgoing.bytes = 0;
  connection.out += answer;
}

// Sends the answers of one Process call with one call; what the socket does
// not take is copied to the connection's queue (empty until then). False
// when the connection was closed.
bool ReadyAnswerLoop::Worker::SendOutgoing(Connection& connection,
                                           Outgoing& outgoing) {
  std::array<iovec, Outgoing::kMostPieces> vectors;
  for (std::size_t i = 0; i < outgoing.count; ++i) {
    vectors[i].iov_base = const_cast<char*>(outgoing.pieces[i].data());
    vectors[i].iov_len = outgoing.pieces[i].size();
  }
  msghdr message{};
  message.msg_iov = vectors.data();
  message.msg_iovlen = outgoing.count;
  ssize_t sent = 0;
  do {
    sent = ::sendmsg(connection.fd, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
  } while (sent < 0 && errno == EINTR);
  if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
    Close(connection);
    return false;
  }
  std::size_t done = sent > 0 ? static_cast<std::size_t>(sent) : 0;
  if (done > 0) connection.progress = now_;
  for (std::size_t i = 0; i < outgoing.count; ++i) {
    const std::string_view piece = outgoing.pieces[i];
    const std::size_t skip = std::min(done, piece.size());
    done -= skip;
    connection.out.append(piece.substr(skip));
  }
  outgoing.count = 0;
  outgoing.bytes = 0;
  return true;
}

// Sends what it can; false when the connection was closed.
bool ReadyAnswerLoop::Worker::Flush(Connection& connection) {
  while (connection.AnswersQueued()) {
    const ssize_t sent =
        ::send(connection.fd, connection.out.data() + connection.out_sent,
               connection.out.size() - connection.out_sent,
               MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent > 0) {
      connection.out_sent += static_cast<std::size_t>(sent);
      connection.progress = now_;
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    Close(connection);
    return false;
  }
  connection.out.clear();
  connection.out_sent = 0;
  return true;
}

// The ready answers now in service; asks for them again only when the
// content has changed since this thread last looked.
const ReadyAnswerTable& ReadyAnswerLoop::Worker::CurrentTable() {
  const std::uint64_t generation = answers_.Generation();
  if (!table_ || generation != table_generation_) {
    table_ = answers_.Current();
    table_generation_ = generation;
  }
  return *table_;
}

// True when the connection's body is to be waited for here.
bool ReadyAnswerLoop::Worker::StartBodyWait(Connection& connection) {
  if (options_.max_body == 0) return false;
  const std::optional<AnnouncedLength> announced =
      ReadAnnouncedLength(connection.in);
  if (!announced || announced->body_length == 0 ||
      announced->body_length > options_.max_body) {
    return false;
  }
  // A body already here needs no waiting.
  const std::size_t wanted = announced->head_length + announced->body_length;
  if (connection.in.size() >= wanted) return false;
  // Behind a trusted proxy the address is the proxy's, which carries many
  // clients: its bodies count in the whole allowance only.
  std::string address;
  if (options_.trusted_proxies == nullptr ||
      !options_.trusted_proxies->Trusts(connection.client)) {
    address = AddressKey(connection.client);
  }
  // Beyond its address's share the full server reads the body, if one of
  // its reading threads is free, or refuses it.
  if (!waiting_bodies_.TryReserve(address, announced->body_length)) {
    return false;
  }
  connection.body_address = std::move(address);
  connection.body_wanted = wanted;
  connection.body_reserved = announced->body_length;
  connection.body_started = Clock::now();
  return true;
}

void ReadyAnswerLoop::Worker::EndBodyWait(Connection& connection) {
  if (connection.body_wanted == 0) return;
  waiting_bodies_.Release(connection.body_address, connection.body_reserved);
  connection.body_address.clear();
  connection.body_wanted = 0;
  connection.body_reserved = 0;
}

void ReadyAnswerLoop::Worker::Log(const Connection& connection,
                                  const QuickRequest& request, int status,
                                  std::size_t body_bytes) {
  RequestLogEntry entry;
  std::string forwarded_client;
  entry.client = connection.client;
  if (!request.forwarded_for.empty() && options_.trusted_proxies != nullptr &&
      options_.trusted_proxies->Trusts(connection.client)) {
    forwarded_client = ClientAddress(connection.client, request.forwarded_for,
                                     *options_.trusted_proxies);
    entry.client = forwarded_client;
  }
  entry.method = "GET";
  entry.path = request.path;
  entry.status = status;
  entry.bytes = body_bytes;
  entry.duration = now_ - connection.progress;
  options_.log->Record(entry, wall_now_);
}

// Closes connections that stalled: an answer not leaving, a head not
// arriving (or not whole by its deadline), or an idle keep-alive past its
// time.
void ReadyAnswerLoop::Worker::Sweep(Clock::time_point now) {
  std::vector<Connection*> stalled;
  std::vector<Connection*> body_late;
  for (auto& [sock, connection] : connections_) {
    if (connection->lingering) {
      if (now - connection->accepted > kLingerTime) {
        stalled.push_back(connection.get());
      }
      continue;
    }
    // Reading earlier answers slowly does not put off the body's
    // deadline.
    if (connection->body_wanted > 0) {
      if (now - connection->body_started > options_.body_deadline) {
        body_late.push_back(connection.get());
      } else if (connection->AnswersQueued() &&
                 now - connection->progress > options_.write_timeout) {
        stalled.push_back(connection.get());
      }
      continue;
    }
    const auto quiet = now - connection->progress;
    const bool over =
        connection->AnswersQueued() ? quiet > options_.write_timeout
        : !connection->in.empty()
            ? quiet > options_.read_timeout ||
                  now - connection->head_started > options_.head_deadline
            : quiet > options_.keep_alive.idle;
    if (over) stalled.push_back(connection.get());
  }
  for (Connection* connection : stalled) Close(*connection);
  for (Connection* connection : body_late) {
    [[maybe_unused]] const ssize_t sent =
        ::send(connection->fd, kBodyTimedOut.data(), kBodyTimedOut.size(),
               MSG_NOSIGNAL | MSG_DONTWAIT);
    if (options_.log != nullptr) LogBodyTimedOut(*connection, now);
    Close(*connection);
  }
}

void ReadyAnswerLoop::Worker::LogBodyTimedOut(const Connection& connection,
                                              Clock::time_point now) {
  // The head is whole: it announced the body being waited for.
  const std::string_view head(connection.in);
  const std::string_view line = head.substr(0, head.find_first_of("\r\n"));
  const std::size_t method_end = std::min(line.find(' '), line.size());
  std::string_view target = line.substr(method_end);
  target.remove_prefix(std::min<std::size_t>(1, target.size()));
  target = target.substr(0, target.find_first_of(" ?"));
  RequestLogEntry entry;
  entry.client = connection.client;
  entry.method = line.substr(0, method_end);
  entry.path = target;
  entry.status = Status(std::string(kBodyTimedOut));
  entry.duration = now - connection.body_started;
  options_.log->Record(entry);
}

}  // namespace billora
