/*
 * Fills the worker's settings from its arguments, one at a time. ParseParam counts each argument
 * and lets the count decide where it goes: version, debug flag, a text or number field or, past
 * the eleventh, a keyword. The arguments must therefore arrive in order and once per object, since
 * neither the count nor the logged line is reset here.
 */
#include "workers/common/CBaseGridRunCommandLineInfo.h"

#include <algorithm>
#include <limits>

#include "core/texts/Texts.h"

namespace zelkor {

namespace {

constexpr std::string_view kPoolerPIDKey = "DAZodiRizaduPID:";
constexpr std::string_view kJobIDKey = "JobID:";
constexpr std::string_view kGridRunKey = "GridRun:";

// The texts of arguments 3, 10 and 11, in argument order.
std::string* TextArgument(CBaseGridRunCommandLineInfo& info, int32_t position) {
  switch (position) {
  case 3: return &info.m_taskResult;
  case 10: return &info.m_bitStringCache;
  case 11: return &info.m_taskDescription;
  default: return nullptr;
  }
}

// The numbers of arguments 4 to 9, in argument order.
int32_t* NumberArgument(CBaseGridRunCommandLineInfo& info, int32_t position) {
  // Position 4 maps to index 0 and position 9 to index 5, so the order of this array is the order
  // on the command line.
  int32_t* const numbers[] = {&info.m_taskID,           &info.m_taskSubCount, &info.m_taskSubMode,
                              &info.m_taskSubArraySize, &info.m_gridJobCount, &info.m_gridJobIndex};
  return position >= 4 && position <= 9 ? numbers[position - 4] : nullptr;
}

// The rest of `param` after `key` (compared without regard to case), one
// leading '-' or '/' allowed before the key.
bool KeywordValue(std::string_view param, std::string_view key, std::string_view& value) {
  // Only one prefix character is removed: "-JobID:5" gives "5", while "--JobID:5" does not match.
  if (!param.empty() && (param.front() == '-' || param.front() == '/'))
    param.remove_prefix(1);
  if (!StartsWithNoCase(param, key))
    return false;
  value = param.substr(key.size());
  return true;
}

} // namespace

int32_t LeadingNumber(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r')))
    ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-'))
    negative = text[at++] == '-';
  int64_t value = 0;
  constexpr int64_t kBound = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  // Capping at 2147483648 after each digit keeps the 64-bit value from overflowing however long
  // the text is, and leaves room for the lowest negative: "-2147483649" gives -2147483648,
  // "2147483648" gives 2147483647.
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
    value = std::min(value * 10 + (text[at] - '0'), kBound);
  value = negative ? -value : value;
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

void CBaseGridRunCommandLineInfo::ParseArguments(std::span<const char* const> arguments) {
  for (const char* argument : arguments)
    ParseParam(argument);
}

void CBaseGridRunCommandLineInfo::ParseParam(std::string_view param) {
  ++m_argumentCount;
  m_cmdLine.append(param);
  m_cmdLine += ' ';
  if (m_argumentCount == 1) {
    m_version = param;
  } else if (m_argumentCount == 2) {
    // Keeps the low byte only, so 256 becomes 0 and -1 becomes 255.
    m_debugFlag = static_cast<uint8_t>(LeadingNumber(param) & 0xFF);
  } else if (std::string* text = TextArgument(*this, m_argumentCount)) {
    *text = param;
  } else if (int32_t* number = NumberArgument(*this, m_argumentCount)) {
    *number = LeadingNumber(param);
  } else if (m_argumentCount > 11) {
    // An unknown keyword sets no field here but has already been counted and added to m_cmdLine; a
    // repeated one overwrites the earlier value.
    std::string_view value;
    if (KeywordValue(param, kPoolerPIDKey, value)) {
      m_poolerPID = LeadingNumber(value);
      m_poolerNotification = true;
    } else if (KeywordValue(param, kJobIDKey, value)) {
      m_jobID = LeadingNumber(value);
    } else if (KeywordValue(param, kGridRunKey, value)) {
      m_gridRun = value;
    }
  }
}

} // namespace zelkor
