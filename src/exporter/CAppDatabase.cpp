/*
 * Tells the process that started the exporter that the export has ended. PingQZReverseDredger
 * builds a fixed-size binary message from the metabase's display name and the individual ID, then
 * sends it to an endpoint named after the peer's process id, with retries. The byte layout comes
 * from the offsets in the header, and the receiver depends on it, so the two sides must change
 * together.
 */
#include "exporter/CAppDatabase.h"

#include <algorithm>
#include <cstdio>

#include "app/MetabaseLoad.h"
#include "core/files/AppLog.h"
#include "core/process/LoadOptions.h"
#include "core/process/ProcessContext.h"
#include "db/CDBMetabase.h"
#include "platform/PeerNotification.h"

namespace zelkor::exporter {
namespace {

// {d0ce902f-0754-4756-bd8d-2f3d82dc8578}, first three groups little-endian.
constexpr uint8_t kExportFinishedGuid[16] = {0x2f, 0x90, 0xce, 0xd0, 0x54, 0x07, 0x56, 0x47,
                                             0xbd, 0x8d, 0x2f, 0x3d, 0x82, 0xdc, 0x85, 0x78};
constexpr uint8_t kExportFinishedKind = 2;
constexpr std::string_view kPingPrefix = "MtbExporter::CAppDatabase::PingQZReverseDredger - ";

// Eight digits and the closing zero fill the nine bytes exactly. The unsigned cast makes the
// default -1 print as "ffffffff".
std::string Hex8(int32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", static_cast<uint32_t>(value));
  return text;
}

// The longest prefix of at most `limit` bytes that ends on a character
// boundary: a cut never leaves the lead bytes of a UTF-8 character behind.
size_t Utf8PrefixLength(std::string_view text, size_t limit) {
  if (text.size() <= limit)
    return text.size();
  size_t length = limit;
  // text[length] is the first byte left out; while it is a continuation byte the cut lies inside a
  // character. With limit 511 and a two-byte character at 510 and 511, the length steps back to
  // 510.
  while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
    --length;
  return length;
}

std::string MetabaseDisplayName() {
  const ProcessContext* context = ProcessContext::Current();
  const CDBMetabase* metabase = context == nullptr ? nullptr : context->Metabase();
  return metabase == nullptr ? std::string() : metabase->GetDisplayName();
}

} // namespace

std::array<std::byte, kExportFinishedMessageSize> BuildExportFinishedMessage(std::string_view metabaseName,
                                                                             int32_t individualId) {
  // The zero fill supplies the name's terminator and the zero bytes after the kind. A name of 511
  // bytes ends at offset 526, so offset 527 stays zero.
  std::array<std::byte, kExportFinishedMessageSize> message{};
  std::transform(std::begin(kExportFinishedGuid), std::end(kExportFinishedGuid), message.begin(),
                 [](uint8_t value) { return static_cast<std::byte>(value); });
  const size_t nameLength = Utf8PrefixLength(metabaseName, kMessageNameMax);
  std::transform(metabaseName.begin(), metabaseName.begin() + static_cast<std::ptrdiff_t>(nameLength),
                 message.begin() + kMessageNameOffset, [](char c) { return static_cast<std::byte>(c); });
  message[kMessageKindOffset] = static_cast<std::byte>(kExportFinishedKind);
  const auto bits = static_cast<uint32_t>(individualId);
  // Shifting writes the low byte first on any host: 0x01020304 becomes 04 03 02 01.
  for (size_t index = 0; index < 4; ++index)
    message[kMessageIndividualOffset + index] = static_cast<std::byte>((bits >> (8 * index)) & 0xFF);
  return message;
}

std::string ReverseDredgerWindowName(int32_t processId) {
  return "QZReverseDredgerHiddenWindow - " + std::to_string(processId);
}

// The qualification is needed, because the plain name would find this member and call it without
// end.
bool CAppDatabase::LoadMetabase() { return zelkor::LoadMetabase(); }

bool CAppDatabase::PingQZReverseDredger() const {
  const auto message = BuildExportFinishedMessage(MetabaseDisplayName(), m_individualId);
  const std::string individual = Hex8(m_individualId);
  PeerRetryPlan plan;
  plan.attempts = kPingAttempts;
  plan.pauseMs = kPingWaitMs;
  plan.replyWaitMs = kReplyWaitMs;
  plan.pause = m_wait;
  // Captures the text by reference, so the plan must not outlive this call.
  plan.onFailure = [&individual](PeerSendOutcome outcome) {
    LogError(std::string(kPingPrefix) +
             (outcome == PeerSendOutcome::NoPeer ? "no QZReverseDredger found (" : "error sending task finished message (") +
             individual + ")");
  };
  if (SendPeerFrameRetrying(ReverseDredgerWindowName(m_reverseDredgerPid), m_reverseDredgerPid, message, plan))
    return true;
  // Reached once the attempts are used up; the process id is printed unsigned, as the cast shows.
  const std::string failure = "\t" + std::string(kPingPrefix) + "error sending notify (" +
                              std::to_string(static_cast<uint32_t>(m_reverseDredgerPid)) + ", " + individual + ")";
  LogError(failure);
  if (!LoadOptions::Current().Quiet)
    ShowErrorMessage(failure);
  return false;
}

} // namespace zelkor::exporter
