// The import driver up to the parsed document: reading the file, the alias
// pass, the encoding and the XML reader, and the error report.
#include "importer/CMtbImport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/process/LoadOptions.h"
#include "core/process/ProcessContext.h"
#include "support/ErrorLogWatch.h"
#include "support/TempDir.h"

namespace zelkor {
namespace {

// Runs CMtbImport on small files written to a temporary folder and checks the rewritten lines or
// the recorded error texts. The alias pass is called directly through CheckAlias, while reading,
// decoding and parsing are reached through ImportPMML, whose failures are then read from Errors().
// Recorded errors outlast the call that made them, so the tests that loop over failing imports
// make a new CMtbImport per case, and the report test can print one failure twice.
class ImportDriver : public testing::Test {
protected:
  // The report test ends with Quiet switched off in the shared options, so setting it here
  // restores it for whichever test runs next.
  void SetUp() override {
    LoadOptions::Current().Quiet = true;
    m_context.Progress().SetProgressOff(true);
  }

  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = m_dir.File(name);
    // Binary mode keeps "\r\n" and the windows-1250 bytes exactly as given. The unnamed stream is
    // destroyed at the end of the statement, so the file is closed before its path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // The name is fixed, so a second call replaces the first alias file instead of adding another.
  std::string WriteAlias(const std::string& bytes) { return WriteFile("alias.txt", bytes); }

  ProcessObjectMaker m_maker;
  // Built from m_maker, which therefore has to be declared first.
  ProcessContext m_context{m_maker};
  test::TempDir m_dir;
  CMtbImport m_import;
};

TEST_F(ImportDriver, AliasLinesReplaceInFileOrderFromTheSecondLine) {
  // Pairs run in file order on the result of the previous ones: with "B\tA" then "C\tB", <A>B</A>
  // becomes <B>B</B> and then <C>C</C>. An empty searched text changes nothing, an empty
  // replacement deletes, and text after a second tab is ignored. "AA\tA" gives AA and not an
  // endless growth, because replaced text is not searched again.
  const struct {
    const char* alias;
    const char* result;
  } kCases[] = {
      {"Replacement\tSearched\n", "<A>B</A>"},    {"heading\nno tab here\n", "<A>B</A>"},
      {"heading\nB\tA\nC\tB\n", "<C>C</C>"},      {"heading\nX\t\n", "<A>B</A>"},
      {"heading\r\nZ\tA\textra\r\n", "<Z>B</Z>"}, {"heading\n\tB\n", "<A></A>"},
      {"heading\nAA\tA\n", "<AA>B</AA>"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.alias);
    std::vector<std::string> lines{"<A>B</A>"};
    ASSERT_TRUE(m_import.CheckAlias(lines, WriteAlias(c.alias)));
    EXPECT_EQ(lines, std::vector<std::string>{c.result});
  }
  EXPECT_TRUE(m_import.Errors().empty());
}

TEST_F(ImportDriver, AliasPairsThatMultiplyTheTextAreRefusedBeforeTheTextIsBuilt) {
  // Each pair makes every "A" ten of them: twelve pairs would need 10^12
  // times the text. The bound is 64 MB for a small file.
  std::string alias = "heading\n";
  // The line holds two "A" among 8 bytes, so after n pairs it has 2*10^n + 6 bytes. Seven pairs
  // give 20000006, and the eighth would need 200000006, past the bound of 67108864.
  for (int i = 0; i < 12; ++i)
    alias += "AAAAAAAAAA\tA\n";
  const std::string aliasFile = WriteAlias(alias);
  std::vector<std::string> lines{"<A>B</A>"};
  EXPECT_FALSE(m_import.CheckAlias(lines, aliasFile));
  EXPECT_EQ(m_import.Errors(), std::vector<std::string>{"(General.003) The alias file '" + aliasFile +
                                                        "' makes the import text grow past 67108864 bytes; "
                                                        "the import stops"});
  // The line may have grown through the earlier pairs, but the step that was refused must not have
  // been stored in it.
  EXPECT_LE(lines[0].size(), size_t{64} << 20);
}

TEST_F(ImportDriver, UnreadableInputsEndTheImportWithTheirText) {
  const std::string good = WriteFile("good.xml", "<PMML><Header/></PMML>\n");
  const std::string heading = WriteAlias("heading\n");
  const struct {
    std::string importFile;
    std::string aliasFile;
    // Compared as a prefix, so the parser cases need not spell out the rest of the reader's
    // message.
    std::string text;
  } kCases[] = {
      {"", heading, "(General.001) Error reading the import file ''"},
      {m_dir.File("missing.xml"), heading,
       "(General.001) Error reading the import file '" + m_dir.File("missing.xml") + "'"},
      {good, m_dir.File("none.txt"), "(General.002) Could not find the alias file '" + m_dir.File("none.txt") + "'!"},
      {WriteFile("open.xml", "<PMML><Header>\n"), heading, "CXMLSimpleParser"},
      {WriteFile("doctype.xml", "<!DOCTYPE PMML [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n<PMML>&x;</PMML>\n"),
       heading, "CXMLSimpleParser"},
      {WriteFile("badenc.xml", "<?xml version=\"1.0\" encoding=\"no-such-encoding\"?>\n<PMML/>\n"), heading,
       "CXMLSimpleParser::Parse - cannot read the document"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.importFile);
    CMtbImport import;
    EXPECT_FALSE(import.ImportPMML(c.importFile, c.aliasFile, true, true));
    // Has to stop the test on a mismatch, since the next line indexes the list.
    ASSERT_EQ(import.Errors().size(), 1u);
    EXPECT_EQ(import.Errors()[0].substr(0, c.text.size()), c.text);
  }
}

TEST_F(ImportDriver, AnotherEncodingIsConvertedOnceBeforeTheAliasPass) {
  // The matrix name "Žluť" in windows-1250; the alias is UTF-8. Without a
  // metabase the lookup fails and its text shows the name as read.
  const std::string file =
      WriteFile("cp1250.xml", "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<PMML><Header>"
                              "<Extension name=\"dataset\" value=\"\x8Elu\x9D\"/></Header></PMML>\n");
  // The second case matches only if the lines are already UTF-8 when the alias pass runs; the
  // first shows that the bytes 8E and 9D became "Ž" and "ť" and were not converted a second time.
  const struct {
    const char* alias;
    const char* name;
  } kCases[] = {{"heading\n", "Žluť"}, {"heading\nYellow\tŽluť\n", "Yellow"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.alias);
    CMtbImport import;
    EXPECT_FALSE(import.ImportPMML(file, WriteAlias(c.alias), false, false));
    EXPECT_EQ(import.Errors(), std::vector<std::string>{"(DataTable.003) MtbImport.LookupDataTable - data matrix '" +
                                                        std::string(c.name) + "' not found in the metabase"});
  }
}

TEST_F(ImportDriver, AFailedImportReportsAHeadingAndOneTabLinePerErrorWithoutABoxWhenQuiet) {
  const std::string missing = m_dir.File("missing.xml");
  ASSERT_FALSE(m_import.ImportPMML(missing, "", false, false));
  // Both rounds report the same recorded failure, so ReportErrors must leave the error list in
  // place.
  for (bool quiet : {true, false}) {
    SCOPED_TRACE(quiet);
    LoadOptions::Current().Quiet = quiet;
    test::ErrorLogWatch log;
    testing::internal::CaptureStderr();
    m_import.ReportErrors();
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.NewText().find("MtbImport -- some errors encountered during import:\n"
                                 "\t(General.001) Error reading the import file '" +
                                 missing + "'\n"),
              std::string::npos)
        << log.NewText();
    // One comparison serves both rounds: the box text has to be on stderr exactly when quiet is
    // false.
    EXPECT_EQ(shown.find("Some errors encountered during import!") != std::string::npos, !quiet) << shown;
  }
}

} // namespace
} // namespace zelkor
