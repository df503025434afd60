// The worker's application-database object: a name and a task number that
// only fill the placeholders of log texts (empty and -1 in the workers), and
// the completion message that tells the process pooler the job has ended.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace zelkor {

// The 28 bytes of the "task finished" message: the message-kind GUID, the
// kind 1, three zero bytes of padding, the TaskID and the JobID (both 32-bit
// little-endian).
inline constexpr size_t kTaskFinishedMessageSize = 28;
std::array<std::byte, kTaskFinishedMessageSize> BuildTaskFinishedMessage(int32_t taskID, int32_t jobID);

// The pooler's endpoint name for its process id.
std::string PoolerWindowName(int32_t poolerPID);

class CAppDatabase {
public:
  static constexpr int kPingAttempts = 20;
  static constexpr int kPingWaitMs = 50;
  // How long one attempt waits for the pooler's answer; the pooler answers
  // at once, so only a hung pooler ever makes an attempt last this long.
  static constexpr int kReplyWaitMs = 2000;

  std::string m_name;
  int32_t m_taskNumber = -1;

  // Sends the completion message of job `jobID` of task `taskID` to the
  // pooler with process id `poolerPID`: up to kPingAttempts attempts, each
  // failure logged and followed by a wait of kPingWaitMs. False, logged,
  // when no attempt was taken.
  [[nodiscard]] bool PingDAZodiRizadu(int32_t poolerPID, int32_t taskID, int32_t jobID) const;

  // The wait between attempts; tests put a recorder in its place.
  using WaitFunction = std::function<void(int milliseconds)>;
  void SetWaitFunction(WaitFunction wait) { m_wait = std::move(wait); }
  void SetReplyWaitMs(int milliseconds) { m_replyWaitMs = milliseconds; }

private:
  WaitFunction m_wait;
  int m_replyWaitMs = kReplyWaitMs;
};

} // namespace zelkor
