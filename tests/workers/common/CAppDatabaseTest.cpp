/*
 * Checks the bytes of the task finished message and how CAppDatabase delivers it to a pooler's
 * listener, with repeated attempts. The fixture replaces waiting by recording, so the attempts can
 * be counted without delay. The log text and the received frames then show what each attempt did.
 */
#include "workers/common/CAppDatabase.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/PeerNotification.h"
#include "support/ErrorLogWatch.h"
#include "support/PeerStandIn.h"

namespace zelkor {
namespace {


// The search resumes one character further, so overlapping matches count too: aa occurs twice in
// aaa.
size_t Count(const std::string& text, std::string_view part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

TEST(TaskFinishedMessage, HoldsTheExactBytes) {
  const auto message = BuildTaskFinishedMessage(0x01020304, -2);
  // The last eight bytes are the two arguments, lowest byte first: 0x01020304 becomes 04 03 02 01,
  // and -2 becomes fe ff ff ff.
  const uint8_t expected[kTaskFinishedMessageSize] = {
      0x6b, 0x58, 0xd3, 0x29, 0x24, 0x24, 0x14, 0x42, 0xb7, 0x35, 0x82, 0x4a, 0x5e, 0x46,
      0x36, 0xc0, 0x01, 0x00, 0x00, 0x00, 0x04, 0x03, 0x02, 0x01, 0xfe, 0xff, 0xff, 0xff};
  for (size_t at = 0; at < kTaskFinishedMessageSize; ++at) {
    SCOPED_TRACE(at);
    EXPECT_EQ(std::to_integer<uint8_t>(message[at]), expected[at]);
  }

  // Two jobs of one task differ in bytes 24-27 only.
  const auto other = BuildTaskFinishedMessage(0x01020304, 5);
  for (size_t at = 0; at < kTaskFinishedMessageSize; ++at)
    EXPECT_EQ(message[at] == other[at], at < 24) << at;
}

class PingFixture : public ::testing::Test {
protected:
  PingFixture() {
    m_app.SetWaitFunction([this](int ms) { m_waits.push_back(ms); });
  }
  CAppDatabase m_app;
  std::vector<int> m_waits;
};

TEST_F(PingFixture, TakenMessageCarriesTheTaskAndJob) {
  test::PeerStandIn pooler(PoolerWindowName(::getpid()), {0, 0, 1});
  ASSERT_TRUE(pooler.Listening());
  test::ErrorLogWatch watch;
  EXPECT_TRUE(m_app.PingDAZodiRizadu(::getpid(), 77, 12));
  pooler.Join();
  EXPECT_EQ(m_waits, std::vector<int>(2, CAppDatabase::kPingWaitMs));
  // The job ID is logged as eight hexadecimal digits, so 12 shows as 0000000c.
  EXPECT_EQ(Count(watch.NewText(), "error sending task finished message (, -1, 0000000c)"), 2u) << watch.NewText();
  ASSERT_EQ(pooler.Frames().size(), 3u);
  const auto expected = BuildTaskFinishedMessage(77, 12);
  for (const PeerFrame& frame : pooler.Frames()) {
    EXPECT_EQ(frame.wParam, 0u);
    EXPECT_EQ(frame.dwData, 0u);
    EXPECT_EQ(frame.payload, std::vector<std::byte>(expected.begin(), expected.end()));
  }
}

TEST_F(PingFixture, GivesUpAfterTwentyAttemptsWithoutThePoolersListener) {
  // No listener at all, then one under the right name that belongs to
  // another process than the pooler named.
  for (const bool impostor : {false, true}) {
    SCOPED_TRACE(impostor);
    m_waits.clear();
    // The parent is a running process other than this one, whereas the listener opened below
    // belongs to this one. The name therefore matches while the owner does not.
    const int32_t poolerPID = ::getppid();
    PeerListener listener;
    if (impostor) {
      ASSERT_TRUE(listener.Listen(PoolerWindowName(poolerPID)));
    }
    test::ErrorLogWatch watch;
    EXPECT_FALSE(m_app.PingDAZodiRizadu(poolerPID, 5, -1));
    // A wait follows the last attempt as well, so there are as many waits as attempts.
    EXPECT_EQ(m_waits, std::vector<int>(CAppDatabase::kPingAttempts, CAppDatabase::kPingWaitMs));
    EXPECT_EQ(Count(watch.NewText(), "PingDAZodiRizadu - no DAZodiRizadu found (, -1, ffffffff)"), 20u)
        << watch.NewText();
    EXPECT_EQ(Count(watch.NewText(), "\tQZGridRun::CAppDatabase::PingDAZodiRizadu - error sending notify (, -1, " +
                                         std::to_string(poolerPID) + ", ffffffff)"),
              1u);
    PeerFrame frame;
    // Even under the right name the listener was sent nothing: the owner is checked before the
    // message goes out.
    EXPECT_FALSE(listener.ReceiveOne(0, [](const PeerFrame&) { return 1; }, frame));
  }
}

} // namespace
} // namespace zelkor
