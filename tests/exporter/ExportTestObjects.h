// Small model objects with fixed values and child arrays for the template
// engine's tests, and the fixture that runs one export in a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "exporter/CMtbExportLex.h"
#include "model/CQZObject.h"
#include "model/TagArray.h"
#include "support/ErrorLogWatch.h"
#include "support/TempDir.h"
#include "tasks/COutputASCII.h"

namespace zelkor::test {

// Borrowed items.
class ItemArray : public TagArray {
public:
  int32_t GetTagSize() const override { return static_cast<int32_t>(items.size()); }
  CQZObject* GetTagElement(int32_t index) const override { return items[static_cast<size_t>(index)]; }

  std::vector<CQZObject*> items;
};

// Answers the names of its value table exactly; a name in `failures` fails
// with that message. Arrays by name; an array given a count answers that
// count, else its size; a name of `indexArrays` is an array without item
// objects of that count.
class FixedObject : public CQZObject {
public:
  bool GetTagValue(std::string& text, std::string_view name) override;
  bool GetTagArray(TagArray*& array, std::string_view name) override;
  int32_t GetTagArrayCount(const TagArray* array, std::string_view name) override;

  std::map<std::string, std::string, std::less<>> values;
  std::map<std::string, std::string, std::less<>> failures;
  std::map<std::string, ItemArray, std::less<>> arrays;
  std::map<std::string, int32_t, std::less<>> counts;
  std::map<std::string, int32_t, std::less<>> indexArrays;
  // The names asked for, in order.
  std::vector<std::string> asked;
};

class ExportFixture : public testing::Test {
protected:
  ExportFixture();

  // Writes the text as a file of the temporary folder (folders made).
  void WriteFile(std::string_view name, std::string_view text) const;
  // Writes the text as "main.txt" and exports it; the result of the export.
  bool Export(std::string_view templateText);
  // The output lines, each followed by '\n'.
  std::string OutputText() const;

  TempDir dir;
  CMtbExportLex engine;
  COutputASCII output{1024};
  ErrorLogWatch log;
  int32_t pauses = 0;
  int32_t clockCalls = 0;
};

} // namespace zelkor::test
