/*
 * Delivers one framed message to a named local socket and brings back a four-byte answer. The
 * sender connects without blocking, compares the listener's process id before any payload leaves,
 * sends header and payload as one packet and then waits for the reply. The listener accepts one
 * connection per call, checks the packet's shape, fills the caller's frame and sends back what the
 * callback returns. Both ends share the little-endian helpers and the header layout, so an offset
 * changed on one side must change on the other.
 */
#include "platform/PeerNotification.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <thread>

namespace zelkor {

namespace {

constexpr uint32_t kCopyDataMessage = 0x004A;
constexpr size_t kFrameHeaderSize = 16;
// The largest frame a listener takes; the system's messages are far smaller.
constexpr size_t kMaxFrameSize = 64 * 1024;

// Closes the descriptor on every path.
class SocketHandle {
public:
  explicit SocketHandle(int fd) : m_fd(fd) {}
  ~SocketHandle() {
    if (m_fd >= 0)
      ::close(m_fd);
  }
  SocketHandle(const SocketHandle&) = delete;
  SocketHandle& operator=(const SocketHandle&) = delete;
  int Get() const { return m_fd; }
  int Release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
  }

private:
  int m_fd;
};

// The abstract address of `name`; false when the name does not fit.
bool AbstractAddress(std::string_view name, sockaddr_un& address, socklen_t& length) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  // One byte of sun_path goes to the leading zero that marks an abstract name, hence the + 1: with
  // Linux's 108-byte sun_path the longest name is 107 bytes.
  if (name.empty() || name.size() + 1 > sizeof address.sun_path)
    return false;
  std::memcpy(address.sun_path + 1, name.data(), name.size());
  // The length ends at the name's last byte, because every counted byte belongs to an abstract
  // name; passing the full structure size would give a different, zero-padded name.
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  return true;
}

// Lowest byte first: 0x004A goes out as 4A 00 00 00.
void PutU32(std::vector<std::byte>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<std::byte>((value >> shift) & 0xFF));
}

uint32_t GetU32(const std::byte* in) {
  uint32_t value = 0;
  for (int at = 3; at >= 0; --at)
    value = (value << 8) | std::to_integer<uint32_t>(in[at]);
  return value;
}

bool WaitReadable(int fd, int waitMs) {
  pollfd entry{fd, POLLIN, 0};
  int ready = 0;
  // A negative wait becomes 0, because poll would read it as waiting forever. A wait cut short by
  // a signal is started again.
  do
    ready = ::poll(&entry, 1, waitMs < 0 ? 0 : waitMs);
  while (ready < 0 && errno == EINTR);
  return ready > 0 && (entry.revents & POLLIN) != 0;
}

// The kernel records these credentials, at listen() for the connecting side and at connect() for
// the accepting side, so the id does not depend on anything the peer writes.
bool PeerPid(int fd, int32_t& pid) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
    return false;
  pid = static_cast<int32_t>(credentials.pid);
  return true;
}

bool SendReply(int fd, int32_t reply) {
  std::vector<std::byte> bytes;
  PutU32(bytes, static_cast<uint32_t>(reply));
  // MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE, and MSG_DONTWAIT keeps a
  // full buffer from blocking the listener.
  return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT) == static_cast<ssize_t>(bytes.size());
}

} // namespace

PeerSendOutcome SendPeerFrame(std::string_view name, int32_t peerPid, uint32_t wParam, uint32_t dwData,
                              std::span<const std::byte> payload, int replyWaitMs) {
  sockaddr_un address;
  socklen_t length = 0;
  if (!AbstractAddress(name, address, length))
    return PeerSendOutcome::NoPeer;
  // Non-blocking, so a listener with a full backlog cannot hold the caller.
  SocketHandle socket(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (socket.Get() < 0)
    return PeerSendOutcome::Refused;
  if (::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), length) != 0)
    return errno == ECONNREFUSED || errno == ENOENT ? PeerSendOutcome::NoPeer : PeerSendOutcome::Refused;
  int32_t listenerPid = 0;
  // Checked before sending, so that the frame does not go to another process that happens to hold
  // the name.
  if (!PeerPid(socket.Get(), listenerPid) || listenerPid != peerPid)
    return PeerSendOutcome::NoPeer;

  std::vector<std::byte> frame;
  frame.reserve(kFrameHeaderSize + payload.size());
  PutU32(frame, kCopyDataMessage);
  PutU32(frame, wParam);
  PutU32(frame, dwData);
  PutU32(frame, static_cast<uint32_t>(payload.size()));
  frame.insert(frame.end(), payload.begin(), payload.end());
  if (::send(socket.Get(), frame.data(), frame.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(frame.size()))
    return PeerSendOutcome::Refused;

  // Refused here does not prove that the frame was lost: the listener may still read it after this
  // wait has ended.
  if (!WaitReadable(socket.Get(), replyWaitMs))
    return PeerSendOutcome::Refused;
  std::byte reply[4];
  if (::recv(socket.Get(), reply, sizeof reply, 0) != static_cast<ssize_t>(sizeof reply))
    return PeerSendOutcome::Refused;
  return GetU32(reply) != 0 ? PeerSendOutcome::Taken : PeerSendOutcome::Refused;
}

PeerListener::~PeerListener() {
  if (m_socket >= 0)
    ::close(m_socket);
}

bool PeerListener::Listen(std::string_view name) {
  sockaddr_un address;
  socklen_t length = 0;
  if (m_socket >= 0 || !AbstractAddress(name, address, length))
    return false;
  SocketHandle socket(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
  if (socket.Get() < 0 || ::bind(socket.Get(), reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
      ::listen(socket.Get(), SOMAXCONN) != 0)
    return false;
  // Released only after bind and listen have both succeeded; on a failure the handle closes the
  // descriptor and m_socket stays -1.
  m_socket = socket.Release();
  return true;
}

bool PeerListener::ReceiveOne(int waitMs, const Answer& answer, PeerFrame& frame) {
  if (m_socket < 0 || !WaitReadable(m_socket, waitMs))
    return false;
  SocketHandle connection(::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC));
  if (connection.Get() < 0)
    return false;
  // The frame was sent before the sender began to wait, so it is there
  // unless the sender is not one of ours; a short wait keeps a silent
  // connection from holding the listener.
  std::vector<std::byte> bytes(kMaxFrameSize + 1);
  // The buffer is one byte larger than the limit, so a longer packet, which recv cuts to the
  // buffer, shows up as 65537 bytes and is refused instead of passing as whole.
  const ssize_t size = WaitReadable(connection.Get(), waitMs) ? ::recv(connection.Get(), bytes.data(), bytes.size(), 0) : -1;
  int32_t senderPid = 0;
  // The size test comes first, so the reads at offsets 0 and 12 stay within received bytes. A
  // payload of 5 bytes must arrive as 21 bytes with a cbData of 5.
  const bool whole = size >= static_cast<ssize_t>(kFrameHeaderSize) && static_cast<size_t>(size) <= kMaxFrameSize &&
                     GetU32(bytes.data()) == kCopyDataMessage &&
                     GetU32(bytes.data() + 12) == static_cast<size_t>(size) - kFrameHeaderSize &&
                     PeerPid(connection.Get(), senderPid);
  if (!whole) {
    (void)SendReply(connection.Get(), 0); // the refusal is the answer; a sender that left misses it
    return false;
  }
  frame.wParam = GetU32(bytes.data() + 4);
  frame.dwData = GetU32(bytes.data() + 8);
  frame.payload.assign(bytes.begin() + kFrameHeaderSize, bytes.begin() + size);
  // The frame must be complete, sender id included, before the callback below decides on it.
  frame.senderPid = senderPid;
  (void)SendReply(connection.Get(), answer(frame)); // a sender that stopped waiting misses it; the frame still came
  // True even when the answer was 0: the result tells that a frame came, not that it was taken.
  return true;
}

bool SendPeerFrameRetrying(std::string_view name, int32_t peerPid, std::span<const std::byte> payload,
                           const PeerRetryPlan& plan) {
  // The pause also follows the last failed attempt: with the defaults, 20 failures cost 20 pauses
  // of 50 ms, 1000 ms besides the reply waits. With attempts at 0 or less nothing is sent and the
  // result is false.
  for (int attempt = 0; attempt < plan.attempts; ++attempt) {
    const PeerSendOutcome outcome = SendPeerFrame(name, peerPid, 0, 0, payload, plan.replyWaitMs);
    if (outcome == PeerSendOutcome::Taken)
      return true;
    if (plan.onFailure)
      plan.onFailure(outcome);
    if (plan.pause)
      plan.pause(plan.pauseMs);
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(plan.pauseMs));
  }
  return false;
}

} // namespace zelkor
