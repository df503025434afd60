// The shared rules of table units that need no database: how refusals are
// told and how unit messages are worded.
#include "db/DBUnitRules.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "core/files/AppLog.h"
#include "core/process/LoadOptions.h"
#include "support/ErrorLogWatch.h"

namespace zelkor {
namespace {

// The text that message boxes printed while the capture lived.
class BoxCapture {
public:
  BoxCapture() : m_file(std::tmpfile()) { AppLog::Process().SetMessageStream(m_file); }
  ~BoxCapture() {
    // The stream goes back to stderr before the file closes, so the process-wide log does not keep
    // a closed file as its message stream.
    AppLog::Process().SetMessageStream(stderr);
    std::fclose(m_file);
  }
  std::string Text() const {
    // The same FILE is written by the boxes and read here. C requires a flush or a reposition
    // between output and input, and the rewind makes the read start at the first message.
    std::fflush(m_file);
    std::rewind(m_file);
    std::string text;
    for (int c = std::fgetc(m_file); c != EOF; c = std::fgetc(m_file))
      text += static_cast<char>(c);
    return text;
  }

private:
  std::FILE* m_file;
};

TEST(DBUnitRules, RefusalsAreToldInTheTablesWayAndNeverWithoutAWindow) {
  // RefuseDeletion gets a context that is not null but points to a single char, not to a window,
  // so it must not be dereferenced.
  const char window = 0;
  const auto* context = reinterpret_cast<const WindowContext*>(&window);
  struct Case {
    RefusalReport report;
    bool quiet;
    bool logged;
    bool shown;
  };
  const Case cases[] = {
      {RefusalReport::LogAndBoxUnlessQuiet, false, true, true},
      {RefusalReport::LogAndBoxUnlessQuiet, true, false, false},
      {RefusalReport::LogAlwaysBoxUnlessQuiet, false, true, true},
      {RefusalReport::LogAlwaysBoxUnlessQuiet, true, true, false},
      {RefusalReport::BoxUnlessQuiet, false, false, true},
      {RefusalReport::BoxUnlessQuiet, true, false, false},
      {RefusalReport::BoxAlways, false, false, true},
      {RefusalReport::BoxAlways, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.report) << (c.quiet ? " quiet" : ""));
    LoadOptions::Current().Quiet = c.quiet;
    {
      // Each block builds its own log watch and box capture, so what the call with a window
      // printed cannot count in the call without one.
      test::ErrorLogWatch log;
      BoxCapture boxes;
      EXPECT_FALSE(RefuseDeletion(context, c.report, "No way!"));
      EXPECT_EQ(log.NewText(), c.logged ? "No way!\n" : "");
      EXPECT_EQ(boxes.Text().find("No way!") != std::string::npos, c.shown);
    }
    {
      test::ErrorLogWatch log;
      BoxCapture boxes;
      // With a null context the deletion is still refused, but nothing is logged or shown, even
      // for BoxAlways.
      EXPECT_FALSE(RefuseDeletion(nullptr, c.report, "No way!"));
      EXPECT_EQ(log.NewText(), "");
      EXPECT_EQ(boxes.Text(), "");
    }
  }
  // Quiet is shared by the whole process and the last case sets it to true, so later tests would
  // inherit it.
  LoadOptions::Current().Quiet = false;
}

TEST(DBUnitRules, MessagesFillTheirPlaceholdersInOrder) {
  EXPECT_EQ(FormatMessage("Could not find the referenced parent Attribute (ID= %d, name= %s, ParentID= %d)!",
                          {12, std::string_view("Věk"), -7}),
            "Could not find the referenced parent Attribute (ID= 12, name= Věk, ParentID= -7)!");
  // The "%%" also stays doubled in the result.
  EXPECT_EQ(FormatMessage("%d%% of %s", {50}), "50%% of %s") << "missing arguments leave the rest as it is";
}

} // namespace
} // namespace zelkor
