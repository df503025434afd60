/*
 * Checks that LogError creates _AppLog.dat in the working directory and appends to it in call
 * order.
 */
#include "core/AppLog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempDir.h"

namespace zelkor {
namespace {

TEST(AppLogTest, LogErrorAppendsTheText) {
  test::TempDir dir;
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  LogError("first");
  LogError("second");
  std::string text = test::ReadFileText(dir.Path() / "_AppLog.dat");
  // The working directory is process-wide, so it is restored before the checks.
  std::filesystem::current_path(previous);
  EXPECT_NE(text.find("first"), std::string::npos);
  EXPECT_LT(text.find("first"), text.find("second"));
}

} // namespace
} // namespace zelkor
