// The grid worker's command line: eleven positional arguments in a fixed
// order, then optional keyword arguments naming the process pooler to notify,
// the job's number and the run the pooler's prepare step made (its mark,
// which the job echoes in its result file).
//
// Unlike the other programs' command lines, no argument is a switch: the
// positional ones are taken exactly as given (a TaskID of "-1" or a result
// path "/tmp/r.txt" keeps its leading '-' or '/'), and from the twelfth on a
// keyword may be written with or without one leading '-' or '/'.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zelkor {

class CBaseGridRunCommandLineInfo {
public:
  // Every argument after the program name, in order.
  void ParseArguments(std::span<const char* const> arguments);
  // One argument as given on the command line.
  void ParseParam(std::string_view param);

  std::string m_version;
  uint8_t m_debugFlag = 0;
  std::string m_taskResult;
  int32_t m_taskID = -1;
  int32_t m_taskSubCount = -1;
  int32_t m_taskSubMode = -1;
  int32_t m_taskSubArraySize = -1;
  int32_t m_gridJobCount = -1;
  int32_t m_gridJobIndex = -1;
  std::string m_bitStringCache;
  std::string m_taskDescription;
  bool m_poolerNotification = false;
  int32_t m_poolerPID = 0;
  int32_t m_jobID = -1;
  // The mark behind "GridRun:"; empty when not given.
  std::string m_gridRun;
  // Always on in a worker: it has no operator and shows no progress.
  bool m_quiet = true;
  bool m_noProgress = true;
  // Seconds; 0 means no limit, and the command line never sets it.
  uint32_t m_generationTimeLimit = 0;
  // Every argument followed by one blank, for the job log.
  std::string m_cmdLine;
  int32_t m_argumentCount = 0;
};

// The number at the start of a text as the C library's atol reads it
// (leading blanks, an optional sign, digits; anything else ends it, no
// digits give 0), held to the 32-bit range instead of overflowing.
int32_t LeadingNumber(std::string_view text);

} // namespace zelkor
