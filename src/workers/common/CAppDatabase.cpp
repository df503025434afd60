/*
 * Tells the pooler process that a job has ended. PingDAZodiRizadu builds the fixed-size message
 * and the endpoint name, then leaves sending, retrying and pausing to SendPeerFrameRetrying,
 * steered by a plan whose callback logs failed attempts.
 */
#include "workers/common/CAppDatabase.h"

#include <cstdio>

#include "core/files/AppLog.h"
#include "platform/PeerNotification.h"

namespace zelkor {

namespace {

// {29d3586b-2424-4214-b735-824a5e4636c0} in its stored byte order.
constexpr uint8_t kTaskFinishedGuid[16] = {0x6b, 0x58, 0xd3, 0x29, 0x24, 0x24, 0x14, 0x42,
                                           0xb7, 0x35, 0x82, 0x4a, 0x5e, 0x46, 0x36, 0xc0};
constexpr uint8_t kTaskFinishedKind = 1;

// Writes four bytes, lowest first, whatever the host's byte order; the unsigned cast makes -1 come
// out as FF FF FF FF.
void PutLittleEndian(std::byte* at, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int index = 0; index < 4; ++index)
    at[index] = static_cast<std::byte>((bits >> (8 * index)) & 0xFF);
}

std::string Hex8(int32_t value) {
  // Room for eight digits and the terminating zero; read as unsigned, -1 prints as ffffffff.
  char text[9];
  std::snprintf(text, sizeof text, "%08x", static_cast<uint32_t>(value));
  return text;
}

} // namespace

std::array<std::byte, kTaskFinishedMessageSize> BuildTaskFinishedMessage(int32_t taskID, int32_t jobID) {
  std::array<std::byte, kTaskFinishedMessageSize> message{};
  for (size_t index = 0; index < sizeof kTaskFinishedGuid; ++index)
    message[index] = static_cast<std::byte>(kTaskFinishedGuid[index]);
  message[16] = static_cast<std::byte>(kTaskFinishedKind);
  // Bytes 17 to 19 keep the zeros of the initializer, so the TaskID starts at 20 and the JobID at
  // 24, ending with byte 27.
  PutLittleEndian(message.data() + 20, taskID);
  PutLittleEndian(message.data() + 24, jobID);
  return message;
}

std::string PoolerWindowName(int32_t poolerPID) {
  return "DAZodiRizaduHiddenWindow - " + std::to_string(poolerPID);
}

bool CAppDatabase::PingDAZodiRizadu(int32_t poolerPID, int32_t taskID, int32_t jobID) const {
  const auto message = BuildTaskFinishedMessage(taskID, jobID);
  const std::string name = PoolerWindowName(poolerPID);
  const std::string placeholders = m_name + ", " + std::to_string(m_taskNumber);
  PeerRetryPlan plan;
  plan.attempts = kPingAttempts;
  plan.pauseMs = kPingWaitMs;
  plan.replyWaitMs = m_replyWaitMs;
  plan.pause = m_wait;
  // The callback captures locals by reference, so the plan must not be used after this method
  // returns.
  plan.onFailure = [&](PeerSendOutcome outcome) {
    if (outcome == PeerSendOutcome::NoPeer)
      LogError("QZGridRun::CAppDatabase::PingDAZodiRizadu - no DAZodiRizadu found (" + placeholders + ", " +
               Hex8(jobID) + ")");
    else
      LogError("GridRun::CAppDatabase::PingDAZodiRizadu - error sending task finished message (" + placeholders +
               ", " + Hex8(jobID) + ")");
  };
  if (SendPeerFrameRetrying(name, poolerPID, message, plan))
    return true;
  // Workers are always Quiet, so the text goes to the error log only.
  LogError("\tQZGridRun::CAppDatabase::PingDAZodiRizadu - error sending notify (" + placeholders + ", " +
           std::to_string(poolerPID) + ", " + Hex8(jobID) + ")");
  return false;
}

} // namespace zelkor
