// The export template engine on any bytes: the bytes are a template's
// lines, precompiled and rendered with nothing registered, beside two
// include files (one including itself). The precompiler and the renderer
// end without crashing, a failure is logged or is a user break, and a
// template that precompiles renders into the output buffer.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "exporter/CMtbExpLexNode.h"
#include "exporter/CMtbExportLex.h"
#include "fuzz/FuzzSupport.h"
#include "tasks/COutputASCII.h"

namespace {

std::vector<std::string> Lines(std::string_view bytes) {
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    const size_t newline = bytes.find('\n');
    lines.emplace_back(bytes.substr(0, newline));
    bytes.remove_prefix(newline == std::string_view::npos ? bytes.size() : newline + 1);
  }
  return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zelkor;
  fuzz::SilenceLogs();
  (void)fuzz::Context();
  static const std::filesystem::path folder = [] {
    std::filesystem::path made = fuzz::ProcessTempFolder("zelkor-template-fuzz");
    std::ofstream(made / "inc.txt") << "inc <?QZ:System:User?>\n<?QZ:IFF:x:1?>a<?QZ:EndIFF:x?>\n";
    std::ofstream(made / "self.txt") << "s<?QZ:Include:self.txt:1?>\n";
    return made;
  }();
  CMtbExportLex engine;
  (void)engine.InitSystemParams();
  COutputASCII output(1024);
  CMtbExpLexNodeGroup root(engine, nullptr, std::string());
  fuzz::ResetLoggedErrors();
  const std::vector<std::string> lines = Lines(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!engine.PrecompileTemplate(output, (folder / "main.txt").string(), lines, root)) {
    fuzz::Check(fuzz::g_loggedErrors > 0, "a failed precompilation is logged");
    return 0;
  }
  CMtbExpLexNode::AddSoftLineBreak(root);
  (void)root.Render(output);
  return 0;
}
