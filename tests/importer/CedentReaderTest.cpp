// The cedent reader on a new 4ft task over the analysed loans, on both
// drivers: the bag, its partial cedents and their literals with their
// codes and equivalence classes, cedents left as they were, and every
// text of a cedent that cannot be read.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "LoansImport.h"
#include "core/xml/CXMLSimpleParser.h"
#include "core/process/LoadOptions.h"
#include "core/process/ProcessContext.h"
#include "db/CDBMetabase.h"
#include "importer/CMtbImport.h"
#include "model/CQZMetabase.h"
#include "model/description/CQZAttributeColumn.h"
#include "model/description/CQZDataTable.h"
#include "model/system/CQZTaskGroup.h"
#include "schema/tasks/CDBFTCedentBagSettings.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "schema/tasks/CDBFTEquivalenceClass.h"
#include "schema/tasks/CDBFTLiteralSettings.h"
#include "schema/tasks/CDBTask.h"
#include "tasks/CQZTask4ft.h"

namespace zelkor {
namespace {

// Reads <TaskSetting> fragments into a 4ft task and compares the resulting cedents, printed as
// text, with the expected picture. ReadCedent parses a fragment, calls ImportFTCedentBag and
// leaves its texts in m_errors; Cedent then prints the bag, partial cedents and literals from the
// task. The builders assemble the chain of references the reader follows: the cedent's element
// names a DBASetting, which refers to partial cedents, these to literals, and a literal to a
// BBASetting with its field and coefficient. The task lives through a whole test, so a later read
// meets what an earlier one left.
class CedentImport : public test::LoansImportTest {
protected:
  void SetUp() override {
    LoansImportTest::SetUp();
    // Leaves m_task null when the base fixture has no data or has failed, which is why the tests
    // assert Ready() before they touch the task.
    if (!Ready() || HasFatalFailure())
      return;
    m_task = AddChurnTask();
    ASSERT_NE(m_task, nullptr);
    m_task->GetTaskRecord()->SetBeingImported(true);
  }
  // Reads the cedent of the type from the "TaskSetting" element.
  bool ReadCedent(int32_t cedentType, const std::string& taskSetting) {
    CXMLSimpleParser parser;
    // Parse runs only if the root node was made. EXPECT is used because gtest's ASSERT macros
    // return without a value and cannot stand in a function returning bool.
    EXPECT_TRUE(parser.CreateRootNode() && parser.Parse({"<TaskSetting>" + taskSetting + "</TaskSetting>"}));
    // Cleared so that the list afterwards holds the texts of this read alone, although the fixture
    // keeps it between reads.
    m_errors.clear();
    CMtbImport import;
    const CXMLUzel* node = parser.FindNode("TaskSetting");
    // A missing element gives false here instead of a dereferenced null pointer.
    return node != nullptr && import.ImportFTCedentBag(*m_task, cedentType, *node, m_errors);
  }
  // The bag of the type, then each partial cedent and its literals, one
  // line each.
  std::string Cedent(int32_t cedentType) {
    std::ostringstream text;
    // A task without a bag of this type prints no "bag" line, so its absence shows in the
    // comparison as well.
    if (const CQZFTCedentBagSettings* bag = m_task->FindCedentBag(cedentType))
      text << "bag " << bag->GetBagRecord()->GetMinLen() << "-" << bag->GetBagRecord()->GetMaxLen() << "\n";
    for (const CDBWrap* wrap : m_task->GetCedentSettingsArray(cedentType)) {
      // The arrays hand out the base type, and the cast is unchecked: it relies on this array
      // holding partial cedents, as the one below relies on GetLiterals() holding literals.
      const auto* cedent = static_cast<const CQZFTCedentSettings*>(wrap);
      const CDBFTCedentSettings* row = cedent->GetCedentRecord();
      text << "'" << row->GetName() << "' " << row->GetOrd() << " " << row->GetMinLen() << "-" << row->GetMaxLen()
           << " op " << row->GetBoolOpType()->GetID() << " classes " << cedent->GetEquivalenceClasses().GetSize()
           << "\n";
      for (const CDBWrap* literalWrap : cedent->GetLiterals()) {
        const auto* literal = static_cast<const CQZFTLiteralSettings*>(literalWrap);
        const CDBFTLiteralSettings* literalRow = literal->GetLiteralRecord();
        text << "  " << literalRow->GetOrd() << " " << literal->GetText() << " type "
             << literalRow->GetLiteralType()->GetID() << " sign " << literalRow->GetGaceType()->GetID();
        // Literals outside a class get no suffix, so a class attached by mistake changes the
        // printed line.
        if (const CQZFTEquivalenceClass* equivalence = literal->GetEquivalenceClass())
          text << " class " << equivalence->GetName();
        text << "\n";
      }
    }
    return text.str();
  }
  // An empty type leaves the attribute out altogether, so the reader meets a missing attribute and
  // not an empty one.
  static std::string Setting(const std::string& id, const std::string& content, const std::string& type = "") {
    return "<DBASetting id=\"" + id + "\"" + (type.empty() ? "" : " type=\"" + type + "\"") + ">" + content +
           "</DBASetting>";
  }
  // The order of the ids matters: partial cedents and literals get their ordinals in the order in
  // which they are referred to.
  static std::string Refs(std::initializer_list<const char*> ids) {
    std::string text;
    for (const char* id : ids)
      text += std::string("<BASettingRef>") + id + "</BASettingRef>";
    return text;
  }
  static std::string Basic(const std::string& id, const std::string& field, const std::string& coefficient) {
    return "<BBASetting id=\"" + id + "\"><FieldRef>" + field + "</FieldRef>" + coefficient + "</BBASetting>";
  }
  // The extra elements go after <Type>, inside the coefficient, which is where the lengths and
  // categories belong.
  static std::string Coefficient(const std::string& type, const std::string& more = "") {
    return "<Coefficient><Type>" + type + "</Type>" + more + "</Coefficient>";
  }
  // An antecedent of one partial cedent "p" with one literal "l" on the
  // basic setting "b".
  static std::string OneLiteral(const std::string& literalContent, const std::string& basic) {
    // The chain is a, p, l, b. Error texts quote it as a path after the task name, for example
    // "(Churn, a, p, b)", so changing an id here changes the expected texts below.
    return "<AntecedentSetting>a</AntecedentSetting><DBASettings>" + Setting("a", Refs({"p"})) +
           Setting("p", Refs({"l"})) + Setting("l", "<BASettingRef>b</BASettingRef>" + literalContent) +
           "</DBASettings><BBASettings>" + basic + "</BBASettings>";
  }

  CQZTask4ft* m_task = nullptr;
  ImportErrorList m_errors;
};

TEST_P(CedentImport, ACedentBecomesItsPartialCedentsLiteralsAndClasses) {
  ASSERT_TRUE(Ready());
  // Taken before the first read, so the later comparison proves that the other two cedents were
  // not touched.
  const std::string defaults = Cedent(3) + Cedent(4);
  // References and ids differ in case on purpose ("Ante" and "ante", "P2" and "p2", "B2" and
  // "b2"), as do field and category names, so a lookup that minds case would fail here.
  // "Disjunction" and "con" try a full and a shortened connective. The class is written "E" and
  // "e" within one partial cedent and "E" again in the other, to show where names are joined and
  // where they are kept apart.
  const std::string setting =
      "<AntecedentSetting>Ante</AntecedentSetting><DBASettings>" +
      Setting("ante", "<MinimalLength>1</MinimalLength><MaximalLength>4</MaximalLength>" + Refs({"p1", "P2"})) +
      Setting("p1", "<Name>Place</Name><MaximalLength>2</MaximalLength>" + Refs({"l1", "l2", "l3"}), "Disjunction") +
      Setting("p2", "<Name>Money</Name>" + Refs({"l4"}), "con") +
      Setting("l1", "<BASettingRef>b1</BASettingRef><EquivalenceClass>E</EquivalenceClass>") +
      Setting("l2", "<BASettingRef>B2</BASettingRef><LiteralType>Remaining</LiteralType>"
                    "<LiteralSign>both</LiteralSign><EquivalenceClass>e</EquivalenceClass>") +
      Setting("l3", "<BASettingRef>b3</BASettingRef><LiteralSign>Negative</LiteralSign>") +
      Setting("l4", "<BASettingRef>b4</BASettingRef><LiteralType>basic</LiteralType>"
                    "<LiteralSign>POSITIVE</LiteralSign><EquivalenceClass>E</EquivalenceClass>") +
      "</DBASettings><BBASettings>" +
      Basic("b1", "district",
            Coefficient("Subset", "<MinimalLength>1</MinimalLength><MaximalLength>2</MaximalLength>")) +
      Basic("b2", "District", Coefficient("one", "<Category>prague</Category>")) +
      Basic("b3", "Amount", Coefficient("OneCategory", "<Category>low</Category>")) +
      Basic("b4", "AMOUNT", Coefficient("One category", "<Category>high</Category><MinimalLength>3</MinimalLength>")) +
      "</BBASettings>";
  // The recorded texts are printed on failure, because a bare false would not say which reference
  // broke.
  ASSERT_TRUE(ReadCedent(2, setting)) << testing::PrintToString(m_errors);
  EXPECT_EQ(m_errors, ImportErrorList{});
  // Lengths not given fall back to 0 and 5: p1 names only a maximum of 2 and reads 0-2, p2 names
  // none and reads 0-5. Partial cedents are numbered from 0, literals from 1 again in each partial
  // cedent. A second literal on an attribute is shown as "#2", even across partial cedents. The
  // bytes C2 AC are the UTF-8 negation sign of the negative literal.
  EXPECT_EQ(Cedent(2), "bag 1-4\n"
                       "'Place' 0 0-2 op 2 classes 1\n"
                       "  1 District (subset), 1 - 2 type 1 sign 1 class Place.E\n"
                       "  2 District#2( ?Prague) type 2 sign 3 class Place.E\n"
                       "  3 Amount( \xC2\xAClow) type 1 sign 2\n"
                       "'Money' 1 0-5 op 1 classes 1\n"
                       "  1 Amount#2( high) type 1 sign 1 class Money.E\n");
  // The cedents the file does not name keep what the task had.
  EXPECT_EQ(Cedent(3) + Cedent(4), defaults);
  // Narrows the count to this task, since other tasks in the metabase may have partial cedents of
  // the same type.
  const std::string task = "TaskID = " + std::to_string(m_task->GetTaskRecord()->GetID());
  EXPECT_EQ(Count("tdCedentD", task + " AND CedentTypeID = 2"), 2);
  // Three literals name a class but two rows are stored: "E" and "e" of Place are one class, and
  // Money has its own "E".
  EXPECT_EQ(Count("tdEquivalenceClass"), 2);
  // The printed text of a one-category literal shows no lengths, so the minimum of 3 given for b4
  // is checked in its row.
  EXPECT_EQ(Count("tdLiteralD", "MinLen = 3"), 1);

  // Named again without partial cedents: the bag is left empty.
  ASSERT_TRUE(ReadCedent(2, "<AntecedentSetting>ante</AntecedentSetting><DBASettings>" + Setting("ante", "") +
                                "</DBASettings><BBASettings/>"));
  // The lengths 1-4 of the first read are gone too: an element without lengths puts the defaults
  // back and does not keep the old values.
  EXPECT_EQ(Cedent(2), "bag 0-5\n");
  EXPECT_EQ(Count("tdCedentD", task + " AND CedentTypeID = 2"), 0);
  // The literals have to go together with their partial cedents, otherwise their rows would be
  // left without an owner.
  EXPECT_EQ(Count("tdLiteralD"), 0);
  // Not named, or a type no element names: nothing changes.
  for (const int32_t type : {3, 0, 9}) {
    SCOPED_TRACE(type);
    // A type that the setting does not name counts as success, so a caller can try the cedent
    // types in turn without checking first which are present.
    EXPECT_TRUE(ReadCedent(type, setting));
  }
  // The antecedent in the setting was not read again either, since the type asked for decides
  // which element is used.
  EXPECT_EQ(Cedent(2) + Cedent(3) + Cedent(4), "bag 0-5\n" + defaults);
}

TEST_P(CedentImport, LiteralTypesAndSignsReadTheirTexts) {
  ASSERT_TRUE(Ready());
  // An empty type or sign leaves its element out, and the literal then gets code 1 for both. The
  // words are matched without regard to case but must be complete: "Rest" and "Neg" are refused,
  // with the attribute and the path of ids in the text. In the failing cases the picture is empty
  // and is not looked at.
  const struct {
    const char* type;
    const char* sign;
    const char* picture;
    const char* text;
  } kCases[] = {
      {"", "", "type 1 sign 1", ""},
      {"BASIC", "positive", "type 1 sign 1", ""},
      {"remaining", "Negative", "type 2 sign 2", ""},
      {"Remaining", "BOTH", "type 2 sign 3", ""},
      {"Rest", "", "",
       "(FTLiteralD.007) MtbImport.FTLiteralD - unknown literal type 'Rest' for District (Churn, a, p, b)"},
      {"", "Neg", "",
       "(FTLiteralD.008) MtbImport.FTLiteralD - unknown literal sign 'Neg' for District (Churn, a, p, b)"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.type) + "/" + c.sign);
    const std::string codes = (*c.type ? "<LiteralType>" + std::string(c.type) + "</LiteralType>" : "") +
                              (*c.sign ? "<LiteralSign>" + std::string(c.sign) + "</LiteralSign>" : "");
    const bool read = ReadCedent(2, OneLiteral(codes, Basic("b", "District", Coefficient("seq"))));
    // An empty expected text marks a case that must succeed, so the table needs no separate flag.
    EXPECT_EQ(read, *c.text == '\0');
    EXPECT_EQ(m_errors, *c.text == '\0' ? ImportErrorList{} : ImportErrorList{c.text});
    if (read) {
      // Looks for the codes anywhere in the printed cedent, which is enough because the setting
      // has a single literal.
      EXPECT_NE(Cedent(2).find(c.picture), std::string::npos) << Cedent(2);
    }
  }
}

TEST_P(CedentImport, EveryMissingPieceEndsTheCedentWithItsText) {
  ASSERT_TRUE(Ready());
  const std::string seq = Coefficient("Sequence");
  // Each case breaks one link or value and expects one text, whose path in brackets shows how far
  // the reader had come: the task alone for the bag, then the cedent, the partial cedent and the
  // basic setting. Both section tags are required even when the cedent refers to nothing. In the
  // cases with a cedent or partial cedent length, 2147483648 and -2147483649 lie one step outside
  // the 32-bit range. "99999999999x" is read up to the "x" and quoted whole.
  const struct {
    const char* name;
    std::string setting;
    const char* text;
  } kCases[] = {
      {"no DBASettings", "<AntecedentSetting>a</AntecedentSetting><BBASettings/>",
       "(FTCedentBagD.001) MtbImport.FTCedentBagD - <DBASettings> tag not found (Churn)"},
      {"no BBASettings", "<AntecedentSetting>a</AntecedentSetting><DBASettings>" + Setting("a", "") + "</DBASettings>",
       "(FTCedentBagD.001) MtbImport.FTCedentBagD - <BBASettings> tag not found (Churn)"},
      {"no cedent", "<AntecedentSetting>x</AntecedentSetting><DBASettings/><BBASettings/>",
       "(FTCedentBagD.003) MtbImport.FTCedentBagD - <DBASetting> tag 'x' not found (Churn)"},
      {"no partial cedent",
       "<AntecedentSetting>a</AntecedentSetting><DBASettings>" + Setting("a", Refs({"q"})) +
           "</DBASettings><BBASettings/>",
       "(FTCedentD.001) MtbImport.FTCedentD - <DBASetting> tag 'q' not found (Churn, a)"},
      {"no literal",
       "<AntecedentSetting>a</AntecedentSetting><DBASettings>" + Setting("a", Refs({"p"})) + Setting("p", Refs({"m"})) +
           "</DBASettings><BBASettings/>",
       "(FTLiteralD.001) MtbImport.FTLiteralD - <DBASetting> tag 'm' not found (Churn, a, p)"},
      {"no basic setting", OneLiteral("", Basic("c", "District", seq)),
       "(FTLiteralD.002) MtbImport.FTLiteralD - <BBASetting> tag 'b' not found (Churn, a, p)"},
      {"no attribute", OneLiteral("", Basic("b", "Height", seq)),
       "(FTLiteralD.003) MtbImport.FTLiteralD - attribute 'Height' not found (Churn, a, p, b)"},
      {"attribute of another matrix", OneLiteral("", Basic("b", "Born", seq)),
       "(FTLiteralD.003) MtbImport.FTLiteralD - attribute 'Born' not found (Churn, a, p, b)"},
      {"no coefficient", OneLiteral("", Basic("b", "District", "")),
       "(FTLiteralD.004) MtbImport.FTLiteralD - <Coefficient> tag not found (Churn, a, p, b)"},
      {"unknown coefficient", OneLiteral("", Basic("b", "District", Coefficient("Fuzzy"))),
       "(FTLiteralD.005) MtbImport.FTLiteralD - unknown coefficient type 'Fuzzy' (Churn, a, p, b)"},
      {"no category", OneLiteral("", Basic("b", "District", Coefficient("one"))),
       "(FTLiteralD.006) MtbImport.FTLiteralD - no category defined for coefficient type of 'One category' (Churn, "
       "a, p, b)"},
      {"unknown category", OneLiteral("", Basic("b", "District", Coefficient("one", "<Category>Ostrava</Category>"))),
       "(FTLiteralD.006) MtbImport.FTLiteralD - category 'Ostrava' not found in 'District' for coefficient type of "
       "'One category' (Churn, a, p, b)"},
      // Lengths read as atol reads them, but never cut to the column's range.
      {"a cedent length beyond the column",
       "<AntecedentSetting>a</AntecedentSetting><DBASettings>" +
           Setting("a", "<MaximalLength>2147483648</MaximalLength>" + Refs({"p"})) + "</DBASettings><BBASettings/>",
       "(General.004) The value '2147483648' of the element 'MaximalLength' is out of range"},
      {"a partial cedent length beyond the column",
       "<AntecedentSetting>a</AntecedentSetting><DBASettings>" + Setting("a", Refs({"p"})) +
           Setting("p", "<MinimalLength>-2147483649</MinimalLength>") + "</DBASettings><BBASettings/>",
       "(General.004) The value '-2147483649' of the element 'MinimalLength' is out of range"},
      {"a literal length beyond the column",
       OneLiteral("", Basic("b", "District", Coefficient("Subset", "<MaximalLength>99999999999x</MaximalLength>"))),
       "(General.004) The value '99999999999x' of the element 'MaximalLength' is out of range"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The failing reads run one after another on the same task, so a cedent abandoned halfway must
    // not hinder the next read.
    EXPECT_FALSE(ReadCedent(2, c.setting));
    // Exactly one text is expected, so the reader has to stop at the first fault and not go on
    // collecting more.
    EXPECT_EQ(m_errors, ImportErrorList{c.text});
  }
  // Another coefficient type never reads its "Category".
  EXPECT_TRUE(ReadCedent(2, OneLiteral("", Basic("b", "District", Coefficient("cuts", "<Category>x</Category>")))));
}

// A row that cannot be inserted ends the cedent with its text.
TEST_P(CedentImport, RefusedInsertsNameWhatCouldNotBeCreated) {
  ASSERT_TRUE(Ready());
  // The setting is the same in the four cases; what differs is which insert is refused. The
  // literal's text shows lengths 1 - 1, the values used when the coefficient gives none.
  const struct {
    const char* statement;
    const char* text;
  } kCases[] = {
      {"INSERT INTO tdFTCedentBagD", "Error creating cedent for task 'Churn'"},
      {"INSERT INTO tdCedentD", "Error creating partial cedent for task 'Churn'"},
      {"INSERT INTO tdLiteralD", "Error creating literal 'District (seq), 1 - 1'"},
      {"INSERT INTO tdEquivalenceClass", "Error creating class of equivalence 'E'"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.statement);
    // The fault has to be set after the fixture has built its task, so that it meets the inserts
    // of the read and not those of the preparation.
    Metabase().SetStatementFault(c.statement);
    EXPECT_FALSE(ReadCedent(
        2, OneLiteral("<EquivalenceClass>E</EquivalenceClass>", Basic("b", "District", Coefficient("seq")))));
    // Proves that the read failed at the chosen statement; without this check a failure for
    // another reason could pass unnoticed until the text is compared.
    EXPECT_TRUE(Metabase().GetStatementFault()->HasFired());
    // Removed before the next round, which sets a fault of its own and must not meet this one.
    Metabase().ClearStatementFault();
    EXPECT_EQ(m_errors, ImportErrorList{c.text});
  }
}

// A file's attributes, then its association model's cedents read by the
// reader as a task reader calls it.
TEST_P(CedentImport, AFilesCedentsNameItsOwnAttributes) {
  ASSERT_TRUE(Ready());
  const std::string path = std::string(ZELKOR_IMPORTER_TEST_DATA) + "/association.pmml";
  CXMLSimpleParser parser;
  // The root node has to exist before the document is parsed into it.
  ASSERT_TRUE(parser.CreateRootNode());
  std::ifstream file(path, std::ios::binary);
  // The file is passed on as raw bytes, read in binary mode, so line ends and encoding reach the
  // parser unchanged.
  ASSERT_TRUE(parser.ParseBytes(std::string(std::istreambuf_iterator<char>(file), {})));
  CMtbImport import;
  // Must come before the cedents: their literals look attributes up by name, and a name not yet
  // made ends the read with an "attribute not found" text.
  ASSERT_TRUE(import.TransformationDictionary(parser, true, m_loans, m_errors));
  // One TaskSetting element holds the cedents of the three types, so the same node is passed to
  // each read.
  const CXMLUzel* taskSetting = parser.FindNode("PMML/guha:AssociationModel/TaskSetting");
  ASSERT_NE(taskSetting, nullptr);
  for (const int32_t type : {2, 3, 4})
    ASSERT_TRUE(import.ImportFTCedentBag(*m_task, type, *taskSetting, m_errors)) << type;
  // The list was passed to the dictionary reader as well and not cleared in between, so this
  // covers both steps.
  EXPECT_EQ(m_errors, ImportErrorList{});
  // The bag and the partial cedent both show 0-5, the lengths used when a setting names none.
  EXPECT_EQ(Cedent(2), "bag 0-5\n"
                       "'Sums' 0 0-5 op 1 classes 0\n"
                       "  1 Sum (subset), 1 - 2 type 1 sign 1\n");
  EXPECT_EQ(Cedent(3), "bag 1-5\n"
                       "'Flags' 0 0-5 op 2 classes 0\n"
                       "  1 Paid( \xC2\xACyes) type 1 sign 2\n");
  // The automatic categories took the file's names.
  auto* sum = static_cast<CQZAttribute*>(Root().Attributes().FindByName("Sum"));
  // FindByName can come back without an attribute, and the lines below dereference the result.
  ASSERT_NE(sum, nullptr);
  // Stops the test on a wrong count, since the categories are then taken by index.
  ASSERT_EQ(sum->Categories().GetSize(), 2);
  EXPECT_EQ(sum->Categories().GetCategory(0)->GetCategoryName(), "small");
  EXPECT_EQ(sum->Categories().GetCategory(1)->GetCategoryName(), "big");
}

} // namespace

// The TEST_P bodies above run only through an instantiation of their fixture, so without this line
// none of them would be executed.
ZELKOR_ON_BOTH_DRIVERS(CedentImport);

} // namespace zelkor
