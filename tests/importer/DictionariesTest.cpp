// The readers that bind an import to its data matrix and prepare it: the
// header lookup with its checks, the primary key from either dictionary,
// the local-data-cache flag and the derived columns, on both drivers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AnalysedColumns.h"
#include "core/xml/CXMLSimpleParser.h"
#include "core/process/LoadOptions.h"
#include "core/process/ProcessContext.h"
#include "core/texts/Texts.h"
#include "importer/CMtbImport.h"
#include "model/ObjectOwnership.h"
#include "model/cards/LocalDataCache.h"
#include "model/description/CQZAttributeColumn.h"
#include "model/description/CQZDataColumn.h"
#include "model/description/CQZDataTable.h"
#include "schema/description/CDBDataColumn.h"
#include "schema/description/CDBDataTable.h"
#include "support/TempDir.h"

namespace zelkor {
namespace {

// Imports small documents into the analysed test data and checks what they leave behind: the key,
// the derived columns, the cache flag and the error texts. Import wraps a body in a header that
// names the matrix, runs ImportPMML and keeps the texts in m_errors, while the static builders
// write the two kinds of dictionary. Results are read both from the loaded model, through Key, and
// from the metabase rows, through the stored-value helpers. Changes stay from one import to the
// next within a test, so many cases depend on their order.
class ImportDictionaries : public test::AnalysedColumnsTest {
protected:
  // Loads nothing when the base fixture is not ready; the tests then stop at their own Ready()
  // assertion.
  void SetUp() override {
    AnalysedColumnsTest::SetUp();
    if (Ready())
      LoadSynchronised();
  }
  // A new run over the analysed data, every matrix's columns made.
  void LoadSynchronised() {
    LoadWithCatalog();
    // Set here and not in SetUp, so that a reload in the middle of a test also runs without
    // progress output.
    LoadOptions::Current().NoProgress = true;
    Context().Progress().SetProgressOff(true);
  }

  // Imports the body (what follows the header) for the matrix; the
  // recorded texts are kept in m_errors.
  bool Import(const std::string& matrix, const std::string& body, bool checkUnique = true) {
    // An empty matrix name leaves a header without the "dataset" extension, which is a different
    // fault from a document without a header.
    const std::string header =
        matrix.empty() ? "<Header/>" : "<Header><Extension name=\"dataset\" value=\"" + matrix + "\"/></Header>";
    // The same file is overwritten by each import, so nothing of an earlier document can be read
    // again.
    const std::string path = m_dir.File("import.xml");
    // The unnamed stream is destroyed with the statement, so the document is complete on disk
    // before the import opens it.
    std::ofstream(path) << "<?xml version=\"1.0\"?>\n<PMML>\n" << header << "\n" << body << "\n</PMML>\n";
    CMtbImport import;
    // The empty alias path runs the import without an alias file.
    const bool imported = import.ImportPMML(path, "", true, checkUnique);
    // Copied out because the import object ends with this function, and replaced on success too,
    // so texts of an earlier import do not linger.
    m_errors = import.Errors();
    return imported;
  }
  // The database dictionary's table element for the matrix.
  static std::string DatabaseTable(const std::string& matrix, const std::string& attributes,
                                   const std::string& content) {
    // The attributes go into the start tag as they are, so callers write the quotes themselves.
    return "<MiningBuildTask><Extension name=\"DatabaseDictionary\"><Table name=\"" + matrix + "\" " + attributes +
           ">" + content + "</Table></Extension></MiningBuildTask>";
  }
  // Positions are strings so that a test can give one that is not a clean number, such as "7x".
  static std::string KeyColumns(const std::vector<std::pair<std::string, std::string>>& columns) {
    std::string text = "<PrimaryKey>";
    for (const auto& [name, position] : columns)
      text += "<Column name=\"" + name + "\" primaryKeyPosition=\"" + position + "\"/>";
    return text + "</PrimaryKey>";
  }
  // An empty position leaves the PrimaryKeyPosition extension out, which makes the field a plain
  // column and not a key column.
  static std::string DataFields(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string text = "<DataDictionary>";
    for (const auto& [name, position] : fields)
      text += "<DataField name=\"" + name + "\">" +
              (position.empty() ? "" : "<Extension name=\"PrimaryKeyPosition\" value=\"" + position + "\"/>") +
              "</DataField>";
    return text + "</DataDictionary>";
  }
  static std::string Derived(const std::string& attributes) {
    return "<DerivedColumns><DerivedColumn " + attributes + "/></DerivedColumns>";
  }
  // The key's column names in key order.
  std::vector<std::string> Key(const std::string& matrix) {
    // A matrix that is not found gives the same empty list as a matrix without a key, so an
    // expected empty key does not prove that the matrix exists.
    std::vector<std::string> names;
    CQZDataTable* table = Matrix(matrix);
    if (table != nullptr)
      for (int32_t i = 0; i < table->KeyColumns().GetSize(); ++i)
        names.push_back(table->KeyColumns()[i]->GetName());
    return names;
  }
  // Reads the row and not the loaded model, so it shows whether the key was saved. A column
  // outside the key has the position -1.
  int32_t StoredKeyPosition(const std::string& matrix, const std::string& column) {
    return Stored("tmAttribute", "PrimaryKeyPosition",
                  "Name = '" + column + "' AND MatrixID = " + std::to_string(test::FindMatrixRow(*m_db, matrix)));
  }
  // Compared before and after an import, this shows how many columns were added without naming
  // them.
  int32_t ColumnRows(const std::string& matrix) {
    return Count("tmAttribute", "MatrixID = " + std::to_string(test::FindMatrixRow(*m_db, matrix)));
  }
  // Makes the column the matrix's whole key through a database dictionary.
  void GiveKey(const std::string& matrix, const std::string& column) {
    // Works only while the matrix has no key, because a database dictionary's key is ignored once
    // there is one. The uniqueness check is off, so the helper does not depend on the data. A
    // failed assertion leaves this helper but not the calling test.
    ASSERT_TRUE(Import(matrix, DatabaseTable(matrix, "", KeyColumns({{column, "0"}})), false))
        << testing::PrintToString(m_errors);
  }

  test::TempDir m_dir;
  ImportErrorList m_errors;
};

TEST_P(ImportDictionaries, TheLookupChecksTheMatrixItsKeyAndItsUniqueness) {
  ASSERT_TRUE(Ready());
  // The metabase still knows the matrix while its table is gone, which is what makes the
  // initialisation fail.
  ASSERT_TRUE(m_data->Execute("DROP TABLE oddcols"));
  // The cases follow the order of the lookup's checks, and each matrix gets one step further than
  // the one before. The last two belong together: the key on "k" is kept although the import then
  // fails on duplicates, so "DUPKEY" without a body finds it, ignoring case, and passes with the
  // check switched off.
  const struct {
    const char* matrix;
    const char* body;
    bool checkUnique;
    const char* text;
  } kCases[] = {
      {"", "", true, "(DataTable.002) MtbImport.LookupDataTable - XML tag 'Header' extension 'dataset' not found"},
      {"nosuch", "", true,
       "(DataTable.003) MtbImport.LookupDataTable - data matrix 'nosuch' not found in the metabase"},
      {"oddcols", "", true, "(DataTable.004) MtbImport.LookupDataTable - data matrix 'oddcols' cannot be initialised"},
      {"emptytab", "", true, "(DataTable.005) MtbImport.LookupDataTable - data matrix 'emptytab' cannot be used"},
      {"clients", "", true,
       "(DataTable.006) MtbImport.LookupDataTable - no primary key defined for the data matrix 'clients'"},
      {"dupkey",
       "<MiningBuildTask><Extension name=\"DatabaseDictionary\"><Table name=\"dupkey\"><PrimaryKey>"
       "<Column name=\"k\" primaryKeyPosition=\"0\"/></PrimaryKey></Table></Extension></MiningBuildTask>",
       true,
       "(DataTable.007) MtbImport.LookupDataTable - duplicities found in the primary key for data matrix 'dupkey'"},
      {"DUPKEY", "", false, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.matrix);
    const bool imported = Import(c.matrix, c.body, c.checkUnique);
    // An empty expected text marks the case that must succeed.
    EXPECT_EQ(imported, *c.text == '\0');
    EXPECT_EQ(m_errors, *c.text == '\0' ? ImportErrorList{} : ImportErrorList{c.text});
  }
  // Without a header nothing is looked up.
  const std::string path = m_dir.File("bare.xml");
  std::ofstream(path) << "<PMML/>\n";
  CMtbImport import;
  EXPECT_FALSE(import.ImportPMML(path, "", true, true));
  EXPECT_EQ(import.Errors(), ImportErrorList{"(DataTable.001) MtbImport.LookupDataTable - XML Header tag not found"});
  // Confirms that the key came from the failed import, since the successful one brought none.
  EXPECT_EQ(Key("dupkey"), std::vector<std::string>{"k"});
}

TEST_P(ImportDictionaries, TheKeyComesFromWhicheverDictionaryItsStateAllows) {
  ASSERT_TRUE(Ready());
  // A data dictionary's positions are ignored while the matrix has no key.
  EXPECT_FALSE(Import("twokey", DataFields({{"part", "0"}})));
  // The import fails for want of a key, and the position given for "part" must not have made one.
  EXPECT_TRUE(Key("twokey").empty());
  // The database dictionary orders by position, equal ones in document order.
  ASSERT_TRUE(Import("twokey", DatabaseTable("twokey", "", KeyColumns({{"seq", "2"}, {"note", "7x"}, {"part", "2"}}))))
      << testing::PrintToString(m_errors);
  // "7x" counts as 7, so the positions are seq 2, note 7 and part 2. Sorting puts seq and part
  // first, in document order because they are equal, and note last.
  EXPECT_EQ(Key("twokey"), (std::vector<std::string>{"seq", "part", "note"}));
  // What is stored is the place in the finished key, counted from 0, and not the 7 of the file.
  EXPECT_EQ(StoredKeyPosition("twokey", "note"), 2);
  // With a key the database dictionary's key is ignored, the data
  // dictionary's positions rebuild it.
  ASSERT_TRUE(Import("twokey", DatabaseTable("twokey", "", KeyColumns({{"nosuch", "0"}})) +
                                   DataFields({{"part", "0"}, {"seq", "1"}, {"note", ""}})))
      << testing::PrintToString(m_errors);
  // The database dictionary's "nosuch" would have been an error if its key had been read at all.
  EXPECT_EQ(Key("twokey"), (std::vector<std::string>{"part", "seq"}));
  // The empty position took "note" out of the key, and its row has to say so as well.
  EXPECT_EQ(StoredKeyPosition("twokey", "note"), -1);
  // A fresh load reads the key back from the metabase, so this proves that it was stored and not
  // just changed in memory.
  LoadSynchronised();
  EXPECT_EQ(Key("twokey"), (std::vector<std::string>{"part", "seq"}));

  // A faulty name fails and leaves the key as it was.
  // The derived column stays though the keyless matrix fails the lookup.
  EXPECT_FALSE(Import("loans", DatabaseTable("loans", "",
                                             Derived("name=\"twice\" datePartSubType=\"NotSet\" "
                                                     "dataType=\"Integer\" columnType=\"Derived\""))));
  // The failure is expected and harmless here: what matters is the column "twice", which the cases
  // below try to put into a key.
  EXPECT_EQ(m_errors,
            ImportErrorList{
                "(DataTable.006) MtbImport.LookupDataTable - no primary key defined for the data matrix 'loans'"});
  // In the cases with a position, a valid column comes before the faulty one where possible, so a
  // key built step by step would be left half made. For the data dictionary an unknown name gets
  // one text when it has a key position and another when no field has one.
  const struct {
    const char* matrix;
    std::string body;
    const char* text;
  } kCases[] = {
      {"loans", DatabaseTable("loans", "", KeyColumns({{"loanid", "0"}, {"nosuch", "1"}})),
       "(DatabaseDictionary.006) MtbImport.DatabaseDictionary - column 'nosuch' not found in the table 'loans'"},
      {"loans", DatabaseTable("loans", "", KeyColumns({{"twice", "0"}})),
       "(DatabaseDictionary.007) MtbImport.DatabaseDictionary - derived column 'twice' could not be part of the "
       "primary key in table 'loans'"},
      {"twokey", DataFields({{"seq", "0"}, {"nosuch", "1"}}),
       "(DataDictionary.003) MtbImport.DataDictionary - matrix attribute 'nosuch' not found in the matrix 'twokey'"},
      {"twokey", DataFields({{"seq", ""}, {"nosuch", ""}}),
       "(DataDictionary.005) MtbImport.DataDictionary - column 'nosuch' not found in the table 'twokey'"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_FALSE(Import(c.matrix, c.body));
    EXPECT_EQ(m_errors, ImportErrorList{c.text});
  }
  // "loanid" was valid in the first case, yet it must not have become a key on its own.
  EXPECT_TRUE(Key("loans").empty());
  EXPECT_EQ(Key("twokey"), (std::vector<std::string>{"part", "seq"}));
  // Needed because positions in a data dictionary are ignored while the matrix has no key, so the
  // fault of the derived column would not be reached.
  GiveKey("loans", "loanid");
  EXPECT_FALSE(Import("loans", DataFields({{"twice", "0"}})));
  EXPECT_EQ(m_errors, ImportErrorList{"(DataDictionary.004) MtbImport.DataDictionary - derived attribute 'twice' "
                                      "could not be part of the primary key in matrix 'loans'"});
  // The refused key leaves the old one in place.
  EXPECT_EQ(Key("loans"), std::vector<std::string>{"loanid"});
}

TEST_P(ImportDictionaries, DerivedColumnsAreMadeOnceAndTheLocalCacheFlagFollowsTheFile) {
  ASSERT_TRUE(Ready());
  // Without a key the lookup would fail, whatever the dictionary contains.
  GiveKey("places", "placeid");
  CQZDataTable* places = Matrix("places");
  // Column ids are given out by the metabase, so the geographic and component columns have to be
  // written with the ids found at run time.
  const std::string x = std::to_string(Column(*places, "x")->GetColumnRecord()->GetID());
  const std::string y = std::to_string(Column(*places, "y")->GetColumnRecord()->GetID());
  // The texts vary in case and in form on purpose, such as "not SET" and "-" for the date part,
  // "1x" for a length and "2,5" with a decimal comma, to show what the reader accepts.
  const std::string columns =
      "<DerivedColumns>"
      "<DerivedColumn name=\"twice\" datePartSubType=\"not SET\" dataType=\"Decimal number\" columnType=\"Expr.\" "
      "formula=\"x*2\"/>"
      "<DerivedColumn name=\"initial\" datePartSubType=\"-\" dataType=\"text\" columnType=\"MCField\" "
      "formula=\"label\" "
      "MCPosition=\"0\" MCLength=\"1x\" MCDelimiter=\"\"/>"
      "<DerivedColumn name=\"counted\" datePartSubType=\"NotSet\" dataType=\"Integer\" columnType=\"SQLQuery\" "
      "formula=\"SELECT COUNT(*) FROM places\" autoHandleNULLFlag=\"\"/>"
      "<DerivedColumn name=\"near\" datePartSubType=\"NotSet\" dataType=\"Float\" columnType=\"Geo\" "
      "geoXAttributeID=\"" +
      x + "\" geoYAttributeID=\"" + y +
      "\" geoColumnSubType=\"CPD\" geoDistanceType=\"haversine\" geoPathName=\"maps/p.txt\" geoThresholdValue=\"2,5\"/>"
      "<DerivedColumn name=\"pc\" datePartSubType=\"NotSet\" dataType=\"Float\" columnType=\"PCA\" "
      "PCAparams=\"0;" +
      x + "," + y +
      ";0.5,-0.5;1,2\"/>"
      "<DerivedColumn name=\"part\" datePartSubType=\"Year\" dataType=\"Integer\" columnType=\"DatePart\"/>"
      "<DerivedColumn name=\"plain\" datePartSubType=\"NotSet\" dataType=\"Integer\" columnType=\"Ordinary\"/>"
      "<DerivedColumn name=\"hypo\" datePartSubType=\"NotSet\" dataType=\"Integer\" columnType=\"Hypothesis\"/>"
      "</DerivedColumns>";
  const int32_t before = ColumnRows("places");
  const std::string file = DatabaseTable("places", "LocalDataCache=\"Yes\"", columns);
  ASSERT_TRUE(Import("places", file)) << testing::PrintToString(m_errors);
  // Eight columns are listed but five rows appear, and the import still succeeds: a column type
  // that is not made here is passed over without an error.
  EXPECT_EQ(ColumnRows("places"), before + 5);
  EXPECT_EQ(Stored("tmMatrix", "LocalDataCache", "Name = 'places'"), 1);
  // Looks a column up by its name alone, without the matrix, so the names used here must not occur
  // in another matrix.
  const auto text = [&](const std::string& name, const std::string& column) {
    return StoredText("tmAttribute", column, "Name = '" + name + "'");
  };
  const auto number = [&](const std::string& name, const std::string& column) {
    return Stored("tmAttribute", column, "Name = '" + name + "'");
  };
  EXPECT_EQ(text("twice", "Formula"), "x*2");
  // "Decimal number" gets the same code as "Float" does for the component column below.
  EXPECT_EQ(number("twice", "ValueSubTypeID"), 2);
  // Compared without regard to case, so the query may be stored with its letters changed.
  EXPECT_TRUE(EqualsNoCase(text("counted", "Formula"), "SELECT COUNT(*) FROM places")) << text("counted", "Formula");
  EXPECT_EQ(number("near", "GeoDistanceTypeID"), 4);
  EXPECT_EQ(number("near", "GeoColumnSubTypeID"), 4);
  // The stored value has to be the id itself, which ties the geographic column to the x column of
  // this metabase.
  EXPECT_EQ(std::to_string(number("near", "GeoXAttributeID")), x);
  EXPECT_EQ(text("near", "GeoPathName"), "maps/p.txt");
  // The parameter text is kept character by character, including the ids inside it.
  EXPECT_EQ(text("pc", "PCAParams"), "0;" + x + "," + y + ";0.5,-0.5;1,2");
  EXPECT_EQ(number("pc", "ValueSubTypeID"), 2);
  // x and y serve the geographic column and the component.
  EXPECT_EQ(number("x", "wSavedCountUsed"), 2);

  // A second import finds them all: nothing new, no error; "No" switches
  // the cache off.
  LoadSynchronised();
  // The same eight columns are imported again after a reload, so they have to be recognised from
  // what was stored.
  ASSERT_TRUE(Import("places", DatabaseTable("places", "LocalDataCache=\"no\"", columns)))
      << testing::PrintToString(m_errors);
  // The count is compared with the value before the first import: a second set of columns would
  // make it larger.
  EXPECT_EQ(ColumnRows("places"), before + 5);
  EXPECT_EQ(Stored("tmMatrix", "LocalDataCache", "Name = 'places'"), 0);
  // An empty flag is accepted like a missing one and must not switch the cache on.
  ASSERT_TRUE(Import("places", DatabaseTable("places", "LocalDataCache=\"\"", "")));
  EXPECT_EQ(Stored("tmMatrix", "LocalDataCache", "Name = 'places'"), 0);
}

TEST_P(ImportDictionaries, EveryFaultOfTheDictionariesHasItsText) {
  ASSERT_TRUE(Ready());
  // Gives the matrix a key, so that the faults below come from the derived columns and not from
  // the lookup.
  GiveKey("places", "placeid");
  const std::string x = std::to_string(Column(*Matrix("places"), "x")->GetColumnRecord()->GetID());
  // Shared start of the geographic cases, valid in itself, so that each case adds the part that is
  // to fail.
  const std::string geo = "name=\"g\" datePartSubType=\"NotSet\" dataType=\"Float\" columnType=\"Geo\" ";
  // Both coordinates name the same existing column, which is enough to get past the two id checks.
  const std::string xy = "geoXAttributeID=\"" + x + "\" geoYAttributeID=\"" + x + "\" ";
  // A missing attribute is reported like an unknown value, with an empty text between the quotes.
  // The geographic cases follow the order of the checks: the x column, the y column, the subtype
  // and then the distance type.
  const struct {
    std::string body;
    std::string text;
  } kCases[] = {
      {Derived("name=\"d\" dataType=\"Integer\" columnType=\"Derived\""),
       "(DataDictionary.011) MtbImport.DatabaseDictionary - unknown datePartSubType '' for derived column 'd'"},
      {Derived("name=\"d\" datePartSubType=\"Week\" dataType=\"Integer\" columnType=\"Derived\""),
       "(DataDictionary.011) MtbImport.DatabaseDictionary - unknown datePartSubType 'Week' for derived column 'd'"},
      {Derived("name=\"d\" datePartSubType=\"NotSet\" dataType=\"Complex\" columnType=\"Derived\""),
       "(DataDictionary.010) MtbImport.DatabaseDictionary - unknown dataType 'Complex' for derived column 'd'"},
      {Derived("name=\"d\" datePartSubType=\"NotSet\" dataType=\"Integer\" columnType=\"\""),
       "(DataDictionary.010) MtbImport.DatabaseDictionary - unknown columnType '' for derived column 'd'"},
      {Derived(geo + "geoXAttributeID=\"abc\""),
       "(DataDictionary.201) MtbImport.DatabaseDictionary - unknown geoXColumn 'abc' for column 'g'"},
      {Derived(geo + "geoXAttributeID=\"" + x + "\" geoYAttributeID=\"999999\""),
       "(DataDictionary.202) MtbImport.DatabaseDictionary - unknown geoYColumn '999999' for column 'g'"},
      {Derived(geo + xy + "geoColumnSubType=\"Area\" geoDistanceType=\"Eucl\""),
       "(DataDictionary.203) MtbImport.DatabaseDictionary - unknown GeoColumnSubType 'Area' for column 'g'"},
      {Derived(geo + xy + "geoColumnSubType=\"PC\" geoDistanceType=\"Manhattan\""),
       "(DataDictionary.203) MtbImport.DatabaseDictionary - unknown distance type 'Manhattan' for column 'g'"},
  };
  // Taken once before the loop, so a column left behind by any of the cases would show at the end.
  const int32_t before = ColumnRows("places");
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_FALSE(Import("places", DatabaseTable("places", "", c.body)));
    EXPECT_EQ(m_errors, ImportErrorList{c.text});
  }
  // A fault leaves no column behind, not even a geographic one half set.
  EXPECT_EQ(ColumnRows("places"), before);

  // The table gone from the analysed data: its reload fails.
  ASSERT_TRUE(m_data->Execute("DROP TABLE places"));
  // The reload has to be asked for, since an already loaded matrix need not look at its table
  // again. The drop comes after the other cases because they still use the table.
  EXPECT_FALSE(Import("places", DatabaseTable("places", "reloadTableInfo=\"YES\"", "")));
  EXPECT_EQ(m_errors, ImportErrorList{"(DatabaseDictionary.004) MtbImport.DatabaseDictionary - error loading "
                                      "information for table 'places'"});

  // The readers' own texts for a missing section, when one is required.
  const struct {
    const char* document;
    // Chooses the reader to call: true for the database dictionary, false for the data dictionary.
    bool database;
    const char* text;
  } kRequired[] = {
      {"<PMML><Header/></PMML>", true,
       "(DatabaseDictionary.001) MtbImport.DatabaseDictionary - no MiningBuildTask found"},
      {"<PMML><Header/><MiningBuildTask/></PMML>", true,
       "(DatabaseDictionary.002) MtbImport.DatabaseDictionary - no DatabaseDictionary found"},
      {"<PMML><Header><Extension name=\"dataset\" value=\"twokey\"/></Header><MiningBuildTask>"
       "<Extension name=\"DatabaseDictionary\"/></MiningBuildTask></PMML>",
       true, "(DatabaseDictionary.003) MtbImport.DatabaseDictionary - table 'twokey' not found"},
      {"<PMML><Header/></PMML>", false, "(DataDictionary.001) MtbImport.DataDictionary - no DataDictionary found"},
  };
  for (const auto& c : kRequired) {
    SCOPED_TRACE(c.text);
    CXMLSimpleParser parser;
    // ParseBytes is reached only after the root node was made.
    ASSERT_TRUE(parser.CreateRootNode() && parser.ParseBytes(c.document));
    CMtbImport import;
    ImportErrorList errors;
    // The readers are called directly because the second argument makes the section required.
    // Through ImportPMML a document without these sections can succeed, so these texts would not
    // appear.
    EXPECT_FALSE(c.database ? import.DatabaseDictionary(parser, true, errors)
                            : import.DataDictionary(parser, true, errors));
    EXPECT_EQ(errors, ImportErrorList{c.text});
  }
}

// A key or a cache flag the metabase refuses to store, and a local cache
// that cannot be deleted, each fail the import with a text of their own.
TEST_P(ImportDictionaries, RefusedStoresAndCacheDeletionsHaveTheirTexts) {
  ASSERT_TRUE(Ready());
  // The key and the flag are both stored by updates, so the refused statement chooses which of
  // them fails. The same update of tmAttribute gives a different text depending on the dictionary
  // that asked for it.
  const struct {
    const char* statement;
    const char* matrix;
    std::string body;
    const char* text;
  } kCases[] = {
      {"UPDATE tmAttribute", "places", DatabaseTable("places", "", KeyColumns({{"placeid", "0"}})),
       "(DatabaseDictionary.008) MtbImport.DatabaseDictionary - error saving the primary key of table 'places'"},
      {"UPDATE tmMatrix", "places", DatabaseTable("places", "LocalDataCache=\"Yes\"", ""),
       "(DatabaseDictionary.009) MtbImport.DatabaseDictionary - error saving the LocalDataCache flag of table "
       "'places'"},
      {"UPDATE tmAttribute", "twokey", DataFields({{"seq", "0"}}),
       "(DataDictionary.006) MtbImport.DataDictionary - error saving the primary key of matrix 'twokey'"},
  };
  // A data dictionary's positions count only for a matrix that has a key, so without this the
  // third case would never try to save one.
  GiveKey("twokey", "part");
  // Initialised first, which stores its columns.
  (void)Import("places", DatabaseTable("places", "", ""), false);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    Metabase().SetStatementFault(c.statement);
    // The uniqueness check is off, which keeps the data out of the result and leaves the refused
    // update as the cause.
    EXPECT_FALSE(Import(c.matrix, c.body, false));
    // Shows that the import got as far as the update and did not fail before it.
    EXPECT_TRUE(Metabase().GetStatementFault()->HasFired());
    // Cleared before the next case, and before the key is given to "places" below, which needs the
    // same update.
    Metabase().ClearStatementFault();
    EXPECT_EQ(m_errors, ImportErrorList{c.text});
  }

  // A folder where an attribute's cache file should be cannot be deleted.
  GiveKey("places", "placeid");
  auto attribute = std::make_unique<CQZAttributeColumn>(*Column(*Matrix("places"), "x"), Root().GetRootAttributeGroup());
  // Ownership goes to the model, and the returned pointer is used just to reach the new
  // attribute's id.
  const CQZAttributeColumn* added = AddAndHandOver(std::move(attribute));
  ASSERT_NE(added, nullptr);
  // The file name is built from the attribute's id, so the attribute has to be stored before the
  // path can be known.
  const std::filesystem::path cache =
      LocalDataCacheFileName(LocalDataCacheFolder(Metabase()), added->GetRecord()->GetID());
  // The subfolder matters: an empty folder could be removed like a file, but one with contents
  // cannot.
  std::filesystem::create_directories(cache / "blocked");
  // Switching the cache on succeeds with the folder in place, so the two failures that follow come
  // from the deletion.
  ASSERT_TRUE(Import("places", DatabaseTable("places", "LocalDataCache=\"Yes\"", ""), false));
  const char* kNotDeleted =
      "(DatabaseDictionary.010) MtbImport.DatabaseDictionary - error deleting the local data cache of table 'places'";
  // Switching the cache off has to delete the existing files, and so does reloading the table
  // information below; both report the same text.
  EXPECT_FALSE(Import("places", DatabaseTable("places", "LocalDataCache=\"No\"", ""), false));
  EXPECT_EQ(m_errors, ImportErrorList{kNotDeleted});
  EXPECT_FALSE(Import("places", DatabaseTable("places", "reloadTableInfo=\"Yes\"", ""), false));
  EXPECT_EQ(m_errors, ImportErrorList{kNotDeleted});
  // Removes the folder with its contents, so that no blocked cache path stays behind.
  std::filesystem::remove_all(cache);
}

// Instantiates the TEST_P bodies above, which would not run otherwise.
ZELKOR_ON_BOTH_DRIVERS(ImportDictionaries);

} // namespace
} // namespace zelkor
