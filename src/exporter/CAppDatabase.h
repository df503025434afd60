// The exporter's selection of the object to export, and the completion
// message that tells the reverse-case module which started the exporter
// that the export has ended.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zelkor::exporter {

// The 536 bytes of the "export finished" message: the message-kind GUID,
// the metabase's display name (zero-terminated, at most 511 bytes, never cut
// inside a UTF-8 character), the kind 2, three zero bytes, and the
// individual ID (32-bit little-endian).
inline constexpr size_t kExportFinishedMessageSize = 536;
inline constexpr size_t kMessageNameOffset = 16;
inline constexpr size_t kMessageNameMax = 511;
inline constexpr size_t kMessageKindOffset = 528;
inline constexpr size_t kMessageIndividualOffset = 532;
std::array<std::byte, kExportFinishedMessageSize> BuildExportFinishedMessage(std::string_view metabaseName,
                                                                             int32_t individualId);

// The reverse-case module's endpoint name for its process id.
std::string ReverseDredgerWindowName(int32_t processId);

class CAppDatabase {
public:
  static constexpr int kPingAttempts = 20;
  static constexpr int kPingWaitMs = 50;
  static constexpr int kReplyWaitMs = 2000;

  // The selection: -1 and empty when not given.
  int32_t m_taskId = -1;
  std::string m_taskName;
  int32_t m_dataTableId = -1;
  std::string m_dataTableName;

  // The completion message's peer and content.
  int32_t m_reverseDredgerPid = 0;
  int32_t m_individualId = -1;

  // The connected metabase's object model built; false when the load
  // failed (the load reports its own errors).
  [[nodiscard]] static bool LoadMetabase();

  // Sends the completion message carrying the process metabase's display
  // name: up to kPingAttempts attempts, each failure logged and followed by
  // a wait of kPingWaitMs. False, logged (and shown unless Quiet), when no
  // attempt was taken.
  bool PingQZReverseDredger() const;

  // The wait between attempts; tests put a recorder in its place.
  using WaitFunction = std::function<void(int milliseconds)>;
  void SetWaitFunction(WaitFunction wait) { m_wait = std::move(wait); }

private:
  WaitFunction m_wait;
};

} // namespace zelkor::exporter
