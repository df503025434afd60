// A worker stand-in for the pooler tests: it takes the worker's positional
// command line, writes a status-0 result file whose table sections are the
// file named by ZELKOR_STUB_SECTIONS, tells the pooler and ends with 0.
// A bit-string cache it is given that does not read ends it with 2.
// The job whose JobID ZELKOR_STUB_FAIL_JOB names ends with 3 instead, to
// play a job that failed after writing its file.
#include <cstdlib>
#include <string>
#include <vector>

#include "core/files/CExtStdioFile.h"
#include "model/cards/CBitStringCache.h"
#include "workers/common/CAppDatabase.h"
#include "workers/common/CBaseGridRunCommandLineInfo.h"
#include "workers/common/SGridJobResult.h"

namespace {

// The jobs of one run read the file at the same time, so it is opened
// shared; a file that cannot be opened is a failure, never a job without
// sections.
bool ReadAll(const char* path, std::string& text) {
  zelkor::CExtStdioFile file;
  if (path == nullptr || !file.Open(path, zelkor::CExtStdioFile::Mode::Read, zelkor::CExtStdioFile::Sharing::Shared))
    return false;
  std::string line;
  while (file.ReadString(line))
    text += line + "\n";
  return !file.HadReadError();
}

} // namespace

int main(int argc, char** argv) {
  zelkor::CBaseGridRunCommandLineInfo line;
  const std::vector<const char*> arguments(argv + 1, argv + argc);
  line.ParseArguments(arguments);
  std::string sections;
  zelkor::CBitStringCache cache;
  if (!ReadAll(std::getenv("ZELKOR_STUB_SECTIONS"), sections) ||
      (!line.m_bitStringCache.empty() && !cache.LoadDataBin(line.m_bitStringCache)))
    return 2;
  zelkor::SGridJobResult result;
  result.m_jobIndex = line.m_gridJobIndex;
  result.AddLog("stub job " + std::to_string(line.m_jobID));
  const bool written = zelkor::WriteJobResultFile(
      line.m_taskResult, result, [&](zelkor::CExtStdioFile& file) { return file.WriteString(sections); });
  zelkor::CAppDatabase app;
  const bool told = app.PingDAZodiRizadu(line.m_poolerPID, line.m_taskID, line.m_jobID);
  const char* failing = std::getenv("ZELKOR_STUB_FAIL_JOB");
  if (failing != nullptr && std::atoi(failing) == line.m_jobID)
    return 3;
  return written && told ? 0 : 1;
}
