// Short messages to a peer program's notification endpoint: a Unix
// SOCK_SEQPACKET socket in the abstract namespace, named exactly like the
// peer's window title, carrying one frame (u32 0x004A, u32 wParam,
// u32 dwData, u32 cbData, then cbData bytes, all little-endian) and
// answered with an i32 (non-zero: the message was taken).
//
// One call is one attempt: callers keep their own count of attempts, their
// waits between them and their texts. The ground floor: nothing is logged
// here, the outcome says what happened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelkor {

enum class PeerSendOutcome {
  Taken,   // the peer answered non-zero
  NoPeer,  // nobody listens under the name, or the listener is not the given process
  Refused, // the peer answered zero, did not answer in time, or the frame did not go out
};

// One frame as a listener received it.
struct PeerFrame {
  uint32_t wParam = 0;
  uint32_t dwData = 0;
  std::vector<std::byte> payload;
  int32_t senderPid = 0; // from the socket's credentials, not from the frame
};

// One attempt: connects to `name`, checks that the listening process is
// `peerPid`, sends the frame and waits at most `replyWaitMs` for the answer.
PeerSendOutcome SendPeerFrame(std::string_view name, int32_t peerPid, uint32_t wParam, uint32_t dwData,
                              std::span<const std::byte> payload, int replyWaitMs);

// The repeated delivery of one frame (wParam 0, dwData 0) that the programs'
// completion messages share: up to `attempts` attempts; after each one not
// taken, `onFailure` hears its outcome (the caller's log line) and `pause`
// waits `pauseMs` (a real sleep when empty). True when an attempt was taken.
struct PeerRetryPlan {
  int attempts = 20;
  int pauseMs = 50;
  int replyWaitMs = 2000;
  std::function<void(PeerSendOutcome outcome)> onFailure;
  std::function<void(int milliseconds)> pause;
};
bool SendPeerFrameRetrying(std::string_view name, int32_t peerPid, std::span<const std::byte> payload,
                           const PeerRetryPlan& plan);

// The receiving side: a socket listening under one name for the life of the
// object.
class PeerListener {
public:
  PeerListener() = default;
  ~PeerListener();
  PeerListener(const PeerListener&) = delete;
  PeerListener& operator=(const PeerListener&) = delete;

  // False when the name is too long, already taken by a live listener, or
  // the socket cannot be made; the object then stays closed.
  [[nodiscard]] bool Listen(std::string_view name);
  bool IsListening() const { return m_socket >= 0; }
  // The listening socket, for a caller that waits on it beside other
  // handles; -1 while closed.
  int Handle() const { return m_socket; }

  // Takes one connection within `waitMs`, reads its frame into `frame` and
  // answers it with what `answer` gives for it (0: not taken), so a caller
  // can refuse frames of processes it does not know. False when nobody came
  // in time or the frame was not a whole, well-formed one (that connection
  // is then answered 0 and closed).
  using Answer = std::function<int32_t(const PeerFrame& frame)>;
  [[nodiscard]] bool ReceiveOne(int waitMs, const Answer& answer, PeerFrame& frame);

private:
  int m_socket = -1;
};

} // namespace zelkor
