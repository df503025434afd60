// The exporter's shell without a metabase: its switches, the choice of the
// export mode, and the completion message (its bytes, its attempts, its
// peer check, its log lines).
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/DatabaseObjectMaker.h"
#include "core/process/LoadOptions.h"
#include "core/process/ProcessContext.h"
#include "db/CDBMetabase.h"
#include "exporter/CAppCommandLineInfo.h"
#include "exporter/CAppDatabase.h"
#include "exporter/CQZMtbExporterApp.h"
#include "support/ErrorLogWatch.h"
#include "support/PeerStandIn.h"

namespace zelkor::exporter {
namespace {

CAppCommandLineInfo ExporterShellParse(std::vector<const char*> arguments) {
  // The parser is handed a whole argument list with the program name in front, so callers pass
  // switches only and an empty list still gives one entry.
  arguments.insert(arguments.begin(), "QZMtbExporter");
  CAppCommandLineInfo info;
  info.ParseCommandLine(arguments);
  return info;
}

size_t ExporterShellCount(const std::string& text, std::string_view part) {
  size_t count = 0;
  // The search resumes one character after each hit, so overlapping hits count too: "aa" is found
  // twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

TEST(ExporterSwitches, EachSwitchReadsItsValueTheWayItIsWritten) {
  // The character right behind "ExportMBSchema" and "SQLPlatform" is
  // skipped, whatever it is.
  struct Case {
    const char* param;
    const char* schemaFile;
    const char* platform;
  };
  // With one character behind the switch name dropped, "-ExportMBSchemaXout.sql" leaves "out.sql",
  // while "-ExportMBSchema:" leaves nothing and so gets the default file name.
  const Case schemaCases[] = {
      {"-ExportMBSchema", "QZMetabaseSchema.sql", ""},
      {"-ExportMBSchema:", "QZMetabaseSchema.sql", ""},
      {"-exportmbschema=out.sql", "out.sql", ""},
      {"-ExportMBSchemaXout.sql", "out.sql", ""},
      {"-SQLPlatform:PostgreSQL", "", "PostgreSQL"},
      {"-SQLPlatform", "", ""},
  };
  for (const Case& c : schemaCases) {
    SCOPED_TRACE(c.param);
    const CAppCommandLineInfo info = ExporterShellParse({c.param});
    // The expected file name also tells whether the flag must be set, so the two SQLPlatform rows
    // check that naming a platform does not switch the schema export on.
    EXPECT_EQ(info.m_exportSchema, std::string(c.schemaFile) != "");
    EXPECT_EQ(info.m_schemaFile, c.schemaFile);
    EXPECT_EQ(info.m_sqlPlatform, c.platform);
  }

  const CAppCommandLineInfo values =
      ExporterShellParse({"-DataTableID:abc", "/DataTableName:Loans", "-Template:t.txt", "-Output:o.txt",
                          "-Alias:a.txt", "-QZReverseDredgerPID:42", "-EAIndividualID:-7", "-BitStringCache:c.bin",
                          "-DistinctValuesMax:5", "-TaskID:3", "Output:ignored.txt"});
  // The flag is needed beside the number: "abc" reads as 0, and 0 is a valid selection, so the
  // number alone cannot tell that the switch was given.
  EXPECT_TRUE(values.m_dataTableIdGiven);
  EXPECT_EQ(values.m_dataTableId, 0); // no number reads as 0
  EXPECT_EQ(values.m_dataTableName, "Loans");
  EXPECT_EQ(values.m_templateFile, "t.txt");
  EXPECT_EQ(values.m_outputFile, "o.txt"); // a parameter without "-" or "/" is no switch
  EXPECT_EQ(values.m_aliasFile, "a.txt");
  EXPECT_TRUE(values.m_reverseDredgerPidGiven);
  EXPECT_EQ(values.m_reverseDredgerPid, 42);
  EXPECT_EQ(values.m_individualId, -7);
  EXPECT_EQ(values.m_bitStringCache, "c.bin");
  // This value is found in the process-wide LoadOptions and not in the returned info, so it
  // outlives the parsed object.
  EXPECT_EQ(LoadOptions::Current().DistinctValuesMax, 5);
  EXPECT_EQ(values.m_taskId, 3);
  EXPECT_EQ(ExporterShellParse({}).m_individualId, -1);

  // Whole-parameter switches take nothing appended.
  struct Flags {
    const char* param;
    bool noEscape, noUnicode, version, survey, noConnect;
  };
  // The near misses differ by appended characters only. "-NoEscapeSeqUnicode" begins with another
  // switch's whole name, so a prefix match would wrongly set noEscape as well.
  const Flags flagCases[] = {
      {"-NoEscapeSeq", true, false, false, false, false},
      {"-NoEscapeSeqX", false, false, false, false, false},
      {"-NoEscapeSeqUnicode", false, true, false, false, false},
      {"-version", false, false, true, false, false},
      {"-Versions", false, false, false, false, false},
      {"-Survey", false, false, false, true, false},
      {"-noconnectdb", false, false, false, false, true},
      {"-NoConnectDB:", false, false, false, false, false},
  };
  for (const Flags& c : flagCases) {
    SCOPED_TRACE(c.param);
    const CAppCommandLineInfo info = ExporterShellParse({c.param});
    EXPECT_EQ(info.m_noEscapeSeq, c.noEscape);
    EXPECT_EQ(info.m_noEscapeSeqUnicode, c.noUnicode);
    EXPECT_EQ(info.m_version, c.version);
    EXPECT_EQ(info.m_survey, c.survey);
    EXPECT_EQ(info.m_noConnectDB, c.noConnect);
  }
}

TEST(ExporterSwitches, TheModeIsTheFirstSelectionThatApplies) {
  struct Case {
    const char* name;
    int32_t taskId;
    const char* taskName;
    int32_t tableId;
    const char* tableName;
    bool survey, version;
    ExportMode mode;
    uint32_t command;
  };
  // Rows set several selections at once to fix the order. The first has a task ID, a table name,
  // survey and version together, and the task wins; in the second a task name wins over table ID
  // 0.
  const Case cases[] = {
      {"task before matrix", 5, "", -1, "Loans", true, true, ExportMode::Task, kTaskExportCommand},
      {"task by name", -1, "Churn", 0, "", false, false, ExportMode::Task, kTaskExportCommand},
      {"matrix ID 0 is a selection", -1, "", 0, "", true, false, ExportMode::Matrix, kSourceExportCommand},
      {"survey before version", -1, "", -1, "", true, true, ExportMode::Survey, kSurveyExportCommand},
      {"version", -1, "", -1, "", false, true, ExportMode::Version, kVersionExportCommand},
      {"-1 selects nothing", -1, "", -1, "", false, false, ExportMode::None, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CAppDatabase selection;
    selection.m_taskId = c.taskId;
    selection.m_taskName = c.taskName;
    selection.m_dataTableId = c.tableId;
    selection.m_dataTableName = c.tableName;
    EXPECT_EQ(ChooseExportMode(selection, c.survey, c.version), c.mode);
    EXPECT_EQ(ExportCommand(c.mode), c.command);
  }
}

TEST(ExportFinishedMessage, HoldsTheExactBytesAndNeverSplitsACharacter) {
  // The number 0x01020304 has four different bytes, so its byte order shows: offset 532 holds 04
  // and offset 535 holds 01, lowest byte first. The literal offsets pin the layout independently
  // of the named constants used further down.
  const auto message = BuildExportFinishedMessage("mb", 0x01020304);
  const uint8_t guid[16] = {0x2f, 0x90, 0xce, 0xd0, 0x54, 0x07, 0x56, 0x47,
                            0xbd, 0x8d, 0x2f, 0x3d, 0x82, 0xdc, 0x85, 0x78};
  for (size_t at = 0; at < 16; ++at)
    EXPECT_EQ(std::to_integer<uint8_t>(message[at]), guid[at]) << at;
  EXPECT_EQ(std::to_integer<char>(message[16]), 'm');
  EXPECT_EQ(std::to_integer<char>(message[17]), 'b');
  EXPECT_EQ(std::to_integer<uint8_t>(message[18]), 0);
  EXPECT_EQ(std::to_integer<uint8_t>(message[528]), 2);
  const uint8_t id[4] = {0x04, 0x03, 0x02, 0x01};
  for (size_t at = 0; at < 4; ++at)
    EXPECT_EQ(std::to_integer<uint8_t>(message[532 + at]), id[at]);

  // The name field keeps its terminating zero; a two-byte letter that
  // would straddle the limit is left out whole.
  struct Case {
    std::string name;
    size_t kept;
  };
  // The limit is 511 bytes plus the zero. After 510 letters a two-byte character would need 512,
  // so 510 bytes stay; after 509 it ends at exactly 511 and is kept; a three-byte one after 509 is
  // dropped whole.
  const Case cases[] = {
      {std::string(600, 'a'), 511},
      {std::string(510, 'a') + "\xc3\xa9", 510},
      {std::string(509, 'a') + "\xc3\xa9", 511},
      {std::string(509, 'a') + "\xe2\x82\xac", 509},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.size());
    const auto cut = BuildExportFinishedMessage(c.name, -1);
    std::string field;
    // Reading stops at the first zero or at the end of the field, so a name without its terminator
    // would come out one byte too long and fail the comparison.
    for (size_t at = kMessageNameOffset; at < kMessageKindOffset && cut[at] != std::byte{0}; ++at)
      field += std::to_integer<char>(cut[at]);
    EXPECT_EQ(field, c.name.substr(0, c.kept));
    EXPECT_EQ(std::to_integer<uint8_t>(cut[kMessageIndividualOffset]), 0xff);
  }
}

class ExporterPing : public testing::Test {
protected:
  // The context keeps to the maker it is built from, so m_maker has to stay declared before
  // m_context. The wait function only records the requested times, which lets the retry loop run
  // without real delays.
  ExporterPing() : m_context(m_maker) {
    LoadOptions::Current().Quiet = true;
    m_app.SetWaitFunction([this](int ms) { m_waits.push_back(ms); });
  }
  DatabaseObjectMaker m_maker;
  ProcessContext m_context;
  CAppDatabase m_app;
  std::vector<int> m_waits;
};

TEST_F(ExporterPing, TheMessageCarriesTheMaskedNameAndTheIndividual) {
  m_context.Metabase()->SetConnectString("DRIVER={Zelkor No Such Driver};Database=m;PWD=secret");
  m_app.m_reverseDredgerPid = ::getpid();
  m_app.m_individualId = 9;
  // The peer answers 0 to the first message and 1 to the second. That gives one logged error, one
  // wait, two received frames and a final success.
  test::PeerStandIn peer(ReverseDredgerWindowName(::getpid()), {0, 1});
  ASSERT_TRUE(peer.Listening());
  test::ErrorLogWatch log;
  EXPECT_TRUE(m_app.PingQZReverseDredger());
  peer.Join();
  EXPECT_EQ(m_waits, std::vector<int>{CAppDatabase::kPingWaitMs});
  EXPECT_EQ(log.NewText(), "MtbExporter::CAppDatabase::PingQZReverseDredger - error sending task finished message "
                           "(00000009)\n");
  ASSERT_EQ(peer.Frames().size(), 2u);
  const PeerFrame& frame = peer.Frames().back();
  EXPECT_EQ(frame.wParam, 0u);
  EXPECT_EQ(frame.dwData, 0u);
  // The expected bytes come from the same builder, so this checks which name and individual are
  // sent; the layout itself is covered by the ExportFinishedMessage test.
  const auto expected = BuildExportFinishedMessage(m_context.Metabase()->GetDisplayName(), 9);
  EXPECT_EQ(frame.payload, std::vector<std::byte>(expected.begin(), expected.end()));
  const std::string bytes(reinterpret_cast<const char*>(frame.payload.data()), frame.payload.size());
  EXPECT_EQ(bytes.find("secret"), std::string::npos);
  // The explicit length 2 keeps the zero in the expected text. It proves that the name is "m"
  // alone, with nothing of the connect string behind it.
  EXPECT_EQ(bytes.substr(kMessageNameOffset, 2), std::string("m\0", 2));
}

TEST_F(ExporterPing, GivesUpAfterTwentyAttemptsWithoutTheModulesOwnListener) {
  // No listener at all, then one under the right name in another process
  // than the one named: it receives nothing.
  for (const bool impostor : {false, true}) {
    SCOPED_TRACE(impostor);
    // The recorder adds to the same list in both rounds, so without clearing it the second round
    // would see 40 waits instead of 20.
    m_waits.clear();
    // The parent is a process other than this one, so a listener opened here under the parent's
    // name belongs to the wrong process.
    const int32_t modulePid = ::getppid();
    m_app.m_reverseDredgerPid = modulePid;
    PeerListener listener;
    if (impostor) {
      ASSERT_TRUE(listener.Listen(ReverseDredgerWindowName(modulePid)));
    }
    test::ErrorLogWatch log;
    EXPECT_FALSE(m_app.PingQZReverseDredger());
    // There is a wait for each attempt, the last one included. The parentheses matter: braces
    // would make a list of two numbers instead of kPingAttempts copies of the wait.
    EXPECT_EQ(m_waits, std::vector<int>(CAppDatabase::kPingAttempts, CAppDatabase::kPingWaitMs));
    EXPECT_EQ(ExporterShellCount(log.NewText(), "PingQZReverseDredger - no QZReverseDredger found (ffffffff)\n"), 20u);
    // The closing line, marked by its leading tab, comes once after all attempts and carries the
    // process number in decimal, while the individual -1 appears as ffffffff.
    EXPECT_EQ(ExporterShellCount(log.NewText(), "\tMtbExporter::CAppDatabase::PingQZReverseDredger - error sending "
                                                "notify (" + std::to_string(modulePid) + ", ffffffff)\n"),
              1u)
        << log.NewText();
    if (impostor) {
      PeerFrame frame;
      EXPECT_FALSE(listener.ReceiveOne(0, [](const PeerFrame&) { return 1; }, frame));
    }
  }
}

} // namespace
} // namespace zelkor::exporter
