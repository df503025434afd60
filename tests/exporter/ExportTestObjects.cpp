/*
 * Answers the template engine's tag queries from fixed tables, noting the names asked for, and
 * runs one export from a template written to a temporary folder. The fixture sets process-wide
 * options before it initialises the engine, then replaces the engine's pause and clock so that a
 * test can count both and get the same times in each run. Export fills the shared output that
 * OutputText reads back, so the export has to come first.
 */
#include "ExportTestObjects.h"

#include <filesystem>
#include <fstream>

#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"

namespace zelkor::test {

bool FixedObject::GetTagValue(std::string& text, std::string_view name) {
  asked.emplace_back(name);
  // Failures are looked up before values, so a name held in both tables fails, and its message
  // still reaches the caller through text.
  if (auto failure = failures.find(name); failure != failures.end()) {
    text = failure->second;
    return false;
  }
  auto value = values.find(name);
  if (value == values.end())
    return false;
  text = value->second;
  return true;
}

bool FixedObject::GetTagArray(TagArray*& array, std::string_view name) {
  asked.emplace_back(name);
  if (indexArrays.contains(name)) {
    // True with a null array tells the caller to go by GetTagArrayCount, which looks in this same
    // table first.
    array = nullptr;
    return true;
  }
  auto found = arrays.find(name);
  if (found == arrays.end())
    return false;
  array = &found->second;
  return true;
}

int32_t FixedObject::GetTagArrayCount(const TagArray* array, std::string_view name) {
  if (auto index = indexArrays.find(name); index != indexArrays.end())
    return index->second;
  if (auto count = counts.find(name); count != counts.end())
    return count->second;
  return array != nullptr ? array->GetTagSize() : 0;
}

ExportFixture::ExportFixture() {
  LoadOptions::Current().Quiet = true;
  ModuleEnvironment::Current().ModuleNumber = kExporterModule;
  (void)engine.InitSystemParams();
  engine.SetPause([this](uint32_t ms) {
    EXPECT_EQ(ms, 5u);
    ++pauses;
  });
  // A new second at every reading of the clock.
  engine.SetClock([this] { return SDateTime(2026, 3, 4, 10, 0, static_cast<uint8_t>(++clockCalls)); });
}

void ExportFixture::WriteFile(std::string_view name, std::string_view text) const {
  const std::filesystem::path path = dir.Path() / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

bool ExportFixture::Export(std::string_view templateText) {
  WriteFile("main.txt", templateText);
  return engine.Export(output, dir.File("main.txt"));
}

std::string ExportFixture::OutputText() const {
  std::string text;
  for (const std::string& line : output.GetLines())
    text += line + "\n";
  return text;
}

} // namespace zelkor::test
