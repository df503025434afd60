/*
 * Sends frames with SendPeerFrame to a PeerListener in the same process and checks both ends: the
 * outcome the sender gets and the frame the listener hands out. Where the sender waits for an
 * answer, ReceiveOne runs on a second thread, which is joined before its results are read. The
 * malformed cases bypass SendPeerFrame with a raw Unix socket. Each test listens under its own
 * name, so a listener from one cannot answer another.
 */
#include "platform/PeerNotification.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace zelkor {
namespace {

// A name no other test process uses at the same time.
std::string UniqueName(std::string_view what) {
  return "ZelkorPeerTest " + std::string(what) + " - " + std::to_string(::getpid());
}

std::vector<std::byte> Bytes(std::string_view text) {
  std::vector<std::byte> bytes;
  for (const char c : text)
    bytes.push_back(static_cast<std::byte>(c));
  return bytes;
}

constexpr int kGenerousWaitMs = 10000; // a bound on a wait, never waited out

TEST(PeerNotification, OutcomeFollowsTheListenersAnswer) {
  const std::string name = UniqueName("answer");
  PeerListener listener;
  ASSERT_TRUE(listener.Listen(name));
  const auto payload = Bytes("payload, with bytes \x01\x02");
  // Of these, -7 counts as Taken just like 1; 0 gives Refused.
  for (const int32_t answer : {1, -7, 0}) {
    SCOPED_TRACE(answer);
    PeerFrame received;
    bool gotFrame = false;
    // SendPeerFrame waits for the answer, so the listener has to run beside it. The lambda writes
    // to this iteration's locals by reference; the join must come before they are read and before
    // an ASSERT that could return, since destroying a joinable thread ends the process.
    std::thread peer([&] {
      gotFrame = listener.ReceiveOne(kGenerousWaitMs, [&](const PeerFrame&) { return answer; }, received);
    });
    const PeerSendOutcome outcome = SendPeerFrame(name, ::getpid(), 3, 0xA1B2C3D4, payload, kGenerousWaitMs);
    peer.join();
    EXPECT_EQ(outcome, answer != 0 ? PeerSendOutcome::Taken : PeerSendOutcome::Refused);
    ASSERT_TRUE(gotFrame);
    EXPECT_EQ(received.wParam, 3u);
    EXPECT_EQ(received.dwData, 0xA1B2C3D4u);
    EXPECT_EQ(received.payload, payload);
    EXPECT_EQ(received.senderPid, ::getpid());
  }
}

TEST(PeerNotification, NoPeerWithoutAListenerOfTheGivenProcess) {
  const std::string name = UniqueName("nopeer");
  const auto payload = Bytes("x");
  EXPECT_EQ(SendPeerFrame(name, ::getpid(), 0, 0, payload, 0), PeerSendOutcome::NoPeer);
  // 200 characters do not fit in the path field of a Unix socket address, 108 bytes on Linux; that
  // too ends as NoPeer.
  EXPECT_EQ(SendPeerFrame(std::string(200, 'n'), ::getpid(), 0, 0, payload, 0), PeerSendOutcome::NoPeer);

  // The name is right but the listener belongs to this process, not the
  // one named: the frame is never sent.
  PeerListener listener;
  ASSERT_TRUE(listener.Listen(name));
  EXPECT_EQ(SendPeerFrame(name, ::getppid(), 0, 0, payload, 0), PeerSendOutcome::NoPeer);
  PeerFrame frame;
  EXPECT_FALSE(listener.ReceiveOne(0, [](const PeerFrame&) { return 1; }, frame));
}

TEST(PeerNotification, ASilentPeerRefusesOnceTheReplyWaitIsOver) {
  const std::string name = UniqueName("silent");
  PeerListener listener;
  ASSERT_TRUE(listener.Listen(name));
  // Nobody calls ReceiveOne, yet the name is being listened on, so the result is Refused and not
  // NoPeer.
  EXPECT_EQ(SendPeerFrame(name, ::getpid(), 0, 0, Bytes("x"), 0), PeerSendOutcome::Refused);
}

TEST(PeerNotification, ANameListensOnceAtATime) {
  const std::string name = UniqueName("once");
  {
    PeerListener first;
    ASSERT_TRUE(first.Listen(name));
    PeerListener second;
    EXPECT_FALSE(second.Listen(name));
    EXPECT_FALSE(second.IsListening());
    EXPECT_FALSE(first.Listen(name + " again"));
  }
  PeerListener after;
  EXPECT_TRUE(after.Listen(name));
}

// A raw client sends what is not a whole frame: the listener reports
// nothing and answers 0.
TEST(PeerNotification, MalformedFramesAreAnsweredZero) {
  const std::string name = UniqueName("malformed");
  PeerListener listener;
  ASSERT_TRUE(listener.Listen(name));
  // Four 32-bit words, lowest byte first, then the payload: frame(0x4B, 2, 2) gives 16 + 2 = 18
  // bytes, with the count stored as 02 00 00 00.
  const auto frame = [](uint32_t message, uint32_t declared, size_t payload) {
    std::vector<uint8_t> bytes;
    for (const uint32_t word : {message, 0u, 0u, declared})
      for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(word >> shift));
    bytes.resize(bytes.size() + payload, 0x55);
    return bytes;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"short", {0x4A, 0, 0}},
      {"other message", frame(0x4B, 2, 2)},
      {"count beyond the bytes", frame(0x4A, 9, 2)},
      {"count short of the bytes", frame(0x4A, 1, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int client = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
    ASSERT_GE(client, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The leading zero byte stays, which puts the name in Linux's abstract namespace. There the
    // address length delimits the name, so connect gets the exact length and not the size of the
    // structure.
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    ASSERT_EQ(::connect(client, reinterpret_cast<const sockaddr*>(&address),
                        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size())),
              0);
    ASSERT_EQ(::send(client, c.bytes.data(), c.bytes.size(), 0), static_cast<ssize_t>(c.bytes.size()));
    PeerFrame received;
    // The callback would answer 1, so the 0 read below cannot have come from it.
    EXPECT_FALSE(listener.ReceiveOne(kGenerousWaitMs, [](const PeerFrame&) { return 1; }, received));
    int32_t reply = -1;
    EXPECT_EQ(::recv(client, &reply, sizeof reply, 0), static_cast<ssize_t>(sizeof reply));
    EXPECT_EQ(reply, 0);
    ::close(client);
  }
}

TEST(PeerNotification, EmptyPayloadTravels) {
  const std::string name = UniqueName("empty");
  PeerListener listener;
  ASSERT_TRUE(listener.Listen(name));
  PeerFrame received;
  // Filled beforehand, so an empty result proves that receiving replaced the old payload.
  received.payload = Bytes("stale");
  bool gotFrame = false;
  std::thread peer([&] { gotFrame = listener.ReceiveOne(kGenerousWaitMs, [](const PeerFrame&) { return 1; }, received); });
  EXPECT_EQ(SendPeerFrame(name, ::getpid(), 0, 0, {}, kGenerousWaitMs), PeerSendOutcome::Taken);
  peer.join();
  ASSERT_TRUE(gotFrame);
  EXPECT_TRUE(received.payload.empty());
}

} // namespace
} // namespace zelkor
