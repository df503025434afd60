// The transformation dictionary over the analysed loans, on both drivers:
// attributes with their groups and short names, listed enumeration and
// interval categories, the automatic categories against the builders
// themselves, and every text of a skipped field, row or bin.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AnalysedColumns.h"
#include "core/xml/CXMLSimpleParser.h"
#include "core/process/LoadOptions.h"
#include "core/process/ProcessContext.h"
#include "core/texts/Texts.h"
#include "db/CDBMetabase.h"
#include "db/StatementFault.h"
#include "importer/CMtbImport.h"
#include "model/CQZMetabase.h"
#include "model/ObjectOwnership.h"
#include "model/description/CQZAttributeColumn.h"
#include "model/description/CQZAttributeGroup.h"
#include "model/description/CQZCategoryInterval.h"
#include "model/description/CQZDataTable.h"
#include "model/description/CQZValue.h"
#include "model/description/CSortQZValueArray.h"
#include "schema/description/CDBAttribute.h"
#include "schema/description/CDBAttributeGroup.h"

namespace zelkor {
namespace {

// These names go into the data dictionary that Read writes. A derived field over "ghost" passes
// the dictionary lookup and fails at the matrix (text 007), while "clientname", which is not
// listed, already stops at the dictionary (text 006).
constexpr const char* kLoanFields[] = {"loanid", "amount", "rate", "district", "paid", "code", "clientid", "ghost"};

// Runs each test against a loaded metabase with the loans matrix ready. Attributes and groups made
// by one Read stay for the next Read of the same test, so names must differ between reads unless a
// clash is wanted.
class TransformationImport : public test::AnalysedColumnsTest {
protected:
  void SetUp() override {
    AnalysedColumnsTest::SetUp();
    // When the base set-up did not succeed, m_loans stays null. The tests therefore check Ready()
    // and then m_loans before they read anything.
    if (!Ready())
      return;
    LoadWithCatalog();
    LoadOptions::Current().NoProgress = true;
    Context().Progress().SetProgressOff(true);
    m_loans = Initialised("loans");
  }
  // Reads the derived fields over the matrix; a data dictionary of the
  // loans' fields (and "ghost", which is no column) comes first unless
  // `dictionaries` replaces both.
  bool Read(const std::string& derivedFields, CQZDataTable* matrix = nullptr, const std::string& dictionaries = "") {
    // The names are joined into the markup without escaping, so they must not hold characters that
    // XML reserves.
    std::string fields;
    for (const char* field : kLoanFields)
      fields += std::string("<DataField name=\"") + field + "\"/>";
    // When `dictionaries` is given, derivedFields is ignored, so a caller passes an empty text for
    // it.
    const std::string body = dictionaries.empty()
                                 ? "<DataDictionary>" + fields + "</DataDictionary>" + "<TransformationDictionary>" +
                                       derivedFields + "</TransformationDictionary>"
                                 : dictionaries;
    CXMLSimpleParser parser;
    // An EXPECT, because the ASSERT macros return without a value and cannot stand in a function
    // that returns bool. A text that does not parse is recorded as a failure and the import still
    // runs.
    EXPECT_TRUE(parser.CreateRootNode() && parser.Parse({"<PMML>" + body + "</PMML>"}));
    // The list holds the texts of the latest Read alone. A test that needs those of an earlier one
    // must copy them first.
    m_errors.clear();
    // A new importer for each Read, so what carries over between two reads is in the metabase and
    // not in the importer.
    CMtbImport import;
    // The false makes both sections optional: a missing one is then no error. The result tells
    // whether the reader came to its end, not whether each field was taken; skipped parts show in
    // m_errors.
    return import.TransformationDictionary(parser, false, matrix == nullptr ? m_loans : matrix, m_errors);
  }
  // The cast is not checked at run time, which suits these tests since they make attributes over
  // columns. A name that is not found gives null, and the cast keeps it null.
  CQZAttributeColumn* Attribute(const std::string& name) {
    return static_cast<CQZAttributeColumn*>(Root().Attributes().FindByName(name));
  }
  // "name=text" of the ordinary categories, then "X:" and the X-category's.
  static std::vector<std::string> CategoryLines(const CQZAttribute* attribute) {
    // The lines keep the order in which GetAllCategories delivers the categories, and the tests
    // compare that order as well as the texts.
    std::vector<std::string> lines;
    // A missing attribute gives a line of its own. It can then be told from an attribute without
    // categories, which gives an empty list, and a wrong expectation prints a difference instead
    // of reading through null.
    if (attribute == nullptr)
      return {"no attribute"};
    CQZCategoryArray all;
    attribute->GetAllCategories(all);
    for (const CQZCategory* category : all)
      lines.push_back((category->IsXCategory() ? "X:" : "") + category->GetCategoryName() + "=" + category->GetText());
    return lines;
  }
  // The name and content are inserted as they are, so entities in them must already be written as
  // XML. An empty content makes a derived field without a definition, the case of text 004.
  static std::string Field(const std::string& name, const std::string& content) {
    return "<DerivedField name=\"" + name + "\">" + content + "</DerivedField>";
  }
  // An empty interval text makes a bin without an Interval element, which the importer reports
  // with text 011.
  static std::string Bin(const std::string& name, const std::string& interval) {
    return "<DiscretizeBin binValue=\"" + name + "\">" + interval + "</DiscretizeBin>";
  }
  static std::string Row(const std::string& field, const std::string& column) {
    return "<row><field>" + field + "</field><column>" + column + "</column></row>";
  }
  // With empty rows the field still names its column, so an attribute without categories is made.
  // Tests use that for a field that should succeed without storing any category.
  static std::string Map(const std::string& column, const std::string& rows) {
    return "<MapValues><FieldColumnPair field=\"" + column + "\"/><InlineTable>" + rows + "</InlineTable></MapValues>";
  }

  // Set by SetUp and used by Read when no other matrix is given.
  CQZDataTable* m_loans = nullptr;
  ImportErrorList m_errors;
};

// Rows with the same field text gather in one category. Prague is given three times with values
// equal but for case, so one value remains; "small" keeps 500 although its second row, abc, is no
// integer.
TEST_P(TransformationImport, MapValuesRowsFillOneCategoryPerFieldText) {
  ASSERT_TRUE(Ready());
  ASSERT_NE(m_loans, nullptr);
  ASSERT_TRUE(Read(Field("Town", Map("district", Row("Prague", "Praha") + Row("prague", "PRAHA") +
                                                     Row("Prague", "Praha") + "<row><field>Lost</field></row>" +
                                                     Row("West", "Plze&#328;") + Row("Quote", "O&amp;apos;Brien"))) +
                   Field("Size", Map("amount", Row("small", "500") + Row("small", "abc") + Row("none", "? - NULL") +
                                                   Row("large", "100000")))));
  // A repeated value (texts compare without case) is dropped silently;
  // the "column" text is taken as written: its character reference stays.
  EXPECT_EQ(CategoryLines(Attribute("Town")),
            (std::vector<std::string>{"Prague=Praha", "West=Plze&#328;", "Quote=O&apos;Brien"}));
  // The text "? - NULL" is read as the null value, so it is accepted on an integer column where
  // "abc" is refused.
  EXPECT_EQ(CategoryLines(Attribute("Size")), (std::vector<std::string>{"small=500", "none=? - NULL", "large=100000"}));
  // The texts follow the order of the fields: the row without a column belongs to Town, the
  // unreadable value to Size.
  EXPECT_EQ(m_errors,
            (ImportErrorList{
                "(TransformationDictionary.008) MtbImport.Category.Enum - field and/or column name not found (row)",
                "(TransformationDictionary.009) MtbImport.Category.Enum - error parsing category value (small, abc)"}));
  // Three values of Town and three of Size, the null among them. The dropped duplicates and the
  // unreadable value have left no row.
  EXPECT_EQ(Count("tmCategoryEnumValue"), 6);
}

TEST_P(TransformationImport, DiscretizeBinsGiveIntervalsWithTheirClosures) {
  ASSERT_TRUE(Ready());
  ASSERT_NE(m_loans, nullptr);
  // The first five bins are readable and share four names; the other five each fail in their own
  // way. The closure is matched without regard to case, as OPENCLOSED shows.
  const std::string bins = Bin("low", "<Interval leftMargin=\"-inf\" rightMargin=\"0\" closure=\"openOpen\"/>") +
                           Bin("mid", "<Interval leftMargin=\"0\" rightMargin=\"1\"/>") +
                           Bin("mid", "<Interval leftMargin=\"2\" rightMargin=\"3\" closure=\"closedOpen\"/>") +
                           Bin("high", "<Interval leftMargin=\"3\" rightMargin=\"+inf\" closure=\"OPENCLOSED\"/>") +
                           Bin("cut", "<Interval leftMargin=\"4\" rightMargin=\"5\" closure=\"closedClosed\"/>") +
                           Bin("lost", "") + Bin("half", "<Interval leftMargin=\"1\"/>") +
                           Bin("bad", "<Interval leftMargin=\"x\" rightMargin=\"2\"/>") +
                           // "%lf" would read 16, a decimal reading 0: neither is taken.
                           Bin("hex", "<Interval leftMargin=\"0x10\" rightMargin=\"20\"/>") +
                           Bin("nan", "<Interval leftMargin=\"nan\" rightMargin=\"1\"/>");
  ASSERT_TRUE(Read(Field("Rate", "<Discretize field=\"rate\">" + bins + "</Discretize>")))
      << testing::PrintToString(m_errors);
  CQZAttributeColumn* rate = Attribute("Rate");
  // Stops here on a missing attribute, which would otherwise show only as the "no attribute" line.
  ASSERT_NE(rate, nullptr);
  // The closure's ends (round: open); no closure is closed on both ends;
  // "-inf" and "+inf" are unbounded ends; bins of one name share a category.
  EXPECT_EQ(CategoryLines(rate),
            (std::vector<std::string>{"low=(-inf;0)", "mid=<0;1>, <2;3)", "high=(3;+inf>", "cut=<4;5>"}));
  // One text for each refused bin, in the order of the bins. A missing margin is reported as an
  // empty text, as in "(Interval, 1, )". None of these bins leaves an empty category behind.
  EXPECT_EQ(
      m_errors,
      (ImportErrorList{"(TransformationDictionary.011) MtbImport.Category.Interval - interval definition not found "
                       "(DiscretizeBin)",
                       "(TransformationDictionary.012) MtbImport.Category.Interval - error parsing interval boundaries "
                       "values (Interval, 1, )",
                       "(TransformationDictionary.012) MtbImport.Category.Interval - error parsing interval boundaries "
                       "values (Interval, x, 2)",
                       "(TransformationDictionary.012) MtbImport.Category.Interval - error parsing interval boundaries "
                       "values (Interval, 0x10, 20)",
                       "(TransformationDictionary.012) MtbImport.Category.Interval - error parsing interval boundaries "
                       "values (Interval, nan, 1)"}));
}

// A margin in exponent notation on an integer column is the number it
// states, refused beyond 32 bits as a plain one is; a float column reads
// every form itself. The integer's own reading stopped at the point or
// the 'e': 2.1e1 and 2.5E1 were 2, 1e10 and 1e300 were 1.
TEST_P(TransformationImport, MarginsInExponentNotationAreTheNumbersTheyState) {
  ASSERT_TRUE(Ready());
  ASSERT_NE(m_loans, nullptr);
  // Amount is an integer column and Rate a float one. The same kind of margin is given to both, so
  // that the integer column's range limit and whole-number output can be set against the float's
  // 0.25.
  ASSERT_TRUE(Read(
      Field("Amount", "<Discretize field=\"amount\">" +
                          Bin("few", "<Interval leftMargin=\"2.1e1\" rightMargin=\"2.5E1\" closure=\"closedOpen\"/>") +
                          Bin("some", "<Interval leftMargin=\"2.5E+1\" rightMargin=\"1.0e2\"/>") +
                          Bin("lots", "<Interval leftMargin=\"1e10\" rightMargin=\"1e300\"/>") +
                          Bin("bad", "<Interval leftMargin=\"1e\" rightMargin=\"2\"/>") + "</Discretize>") +
      Field("Rate", "<Discretize field=\"rate\">" +
                        Bin("low", "<Interval leftMargin=\"2.5E-1\" rightMargin=\"1.5e3\"/>") + "</Discretize>")))
      << testing::PrintToString(m_errors);
  // 2.5E+1 is 25 and 1.0e2 is 100, so "some" becomes <25;100>. For "lots" 1e10 is already above
  // 2147483647, and the whole bin is dropped rather than cut to the limit.
  EXPECT_EQ(CategoryLines(Attribute("Amount")), (std::vector<std::string>{"few=<21;25)", "some=<25;100>"}));
  EXPECT_EQ(CategoryLines(Attribute("Rate")), (std::vector<std::string>{"low=<0.25;1500>"}));
  // "1e" has no digits after the exponent sign and is no number, so it gets the same text as a
  // margin out of range.
  EXPECT_EQ(m_errors, (ImportErrorList{"(TransformationDictionary.012) MtbImport.Category.Interval - error parsing "
                                       "interval boundaries values (Interval, 1e10, 1e300)",
                                       "(TransformationDictionary.012) MtbImport.Category.Interval - error parsing "
                                       "interval boundaries values (Interval, 1e, 2)"}));
}

// A text column given intervals of numbers is refused by name: its texts
// would be compared as texts ('100' before '35'). Intervals of texts stay.
TEST_P(TransformationImport, IntervalsOfNumbersOverATextColumnAreRefused) {
  ASSERT_TRUE(Ready());
  ASSERT_NE(m_loans, nullptr);
  // An interval is refused when both margins read as numbers, and an unbounded end counts as one:
  // 3.5e1 to +inf is refused. One margin that is a text, as in 0 to C, is enough to keep the bin.
  ASSERT_TRUE(Read(Field("Code", "<Discretize field=\"code\">" +
                                     Bin("low", "<Interval leftMargin=\"0\" rightMargin=\"35\"/>") +
                                     Bin("high", "<Interval leftMargin=\"3.5e1\" rightMargin=\"+inf\"/>") +
                                     Bin("letters", "<Interval leftMargin=\"A\" rightMargin=\"C\"/>") +
                                     Bin("mixed", "<Interval leftMargin=\"0\" rightMargin=\"C\"/>") +
                                     "</Discretize>")));
  EXPECT_EQ(CategoryLines(Attribute("Code")), (std::vector<std::string>{"letters=<A;C>", "mixed=<0;C>"}));
  // The %s is a placeholder for ReplaceAll, not a format directive; it takes the two margins
  // separated by a comma.
  const std::string refused = "(TransformationDictionary.014) MtbImport.Category.Interval - the column 'code' of "
                              "attribute 'Code' holds texts: the interval of numbers (%s) would compare them as "
                              "texts, not as numbers ('100' before '35'); give the column a number type";
  // The margins are quoted as the file wrote them: 3.5e1 is not turned into 35.
  EXPECT_EQ(m_errors, (ImportErrorList{ReplaceAll(refused, "%s", "0, 35"), ReplaceAll(refused, "%s", "3.5e1, +inf")}));
}

// The enumerations come first, so a bin named like a MapValues row finds
// an enumeration; on a date column no value or bound reads from text.
TEST_P(TransformationImport, CategoriesOfTheOtherKindAndDatesAreSkipped) {
  ASSERT_TRUE(Ready());
  ASSERT_NE(m_loans, nullptr);
  // The Discretize element stands before the MapValues on purpose. If the order in the file
  // decided, BBB would become an interval and the row would be the one refused.
  ASSERT_TRUE(
      Read(Field("Code", "<Discretize field=\"code\">" + Bin("BBB", "<Interval leftMargin=\"A\" rightMargin=\"C\"/>") +
                             Bin("other", "<Interval leftMargin=\"C\" rightMargin=\"D\"/>") + "</Discretize>" +
                             Map("code", Row("BBB", "BBB")))));
  // The enumeration keeps its value and the clashing bin adds nothing to it, while the next bin,
  // "other", is still made.
  EXPECT_EQ(CategoryLines(Attribute("Code")), (std::vector<std::string>{"BBB=BBB", "other=<C;D>"}));
  CQZDataTable* clients = Initialised("clients");
  ASSERT_NE(clients, nullptr);
  // The column "born" is not among kLoanFields, so this read brings its own data dictionary.
  const std::string dictionaries =
      "<DataDictionary><DataField name=\"born\"/></DataDictionary><TransformationDictionary>" +
      Field("Born", "<Discretize field=\"born\">" +
                        Bin("old", "<Interval leftMargin=\"19700101\" rightMargin=\"19800101\"/>") + "</Discretize>" +
                        Map("born", Row("x", "19800503") + Row("y", "1980-05-03"))) +
      "</TransformationDictionary>";
  // Copied now, because the next Read clears m_errors.
  const ImportErrorList codeErrors = m_errors;
  ASSERT_TRUE(Read("", clients, dictionaries));
  // An empty list means that the attribute was made but has no categories; a missing attribute
  // would give the "no attribute" line.
  EXPECT_EQ(CategoryLines(Attribute("Born")), std::vector<std::string>{});
  EXPECT_EQ(codeErrors, ImportErrorList{"(TransformationDictionary.013) MtbImport.Category.Enum - category 'BBB' is "
                                        "not type of Interval (Code)"});
  // The two rows come before the interval although the Discretize element is written first, which
  // shows the enumerations being read ahead of the intervals here too.
  EXPECT_EQ(m_errors,
            (ImportErrorList{
                "(TransformationDictionary.009) MtbImport.Category.Enum - error parsing category value (x, 19800503)",
                "(TransformationDictionary.009) MtbImport.Category.Enum - error parsing category value (y, 1980-05-03)",
                "(TransformationDictionary.012) MtbImport.Category.Interval - error parsing interval boundaries "
                "values (Interval, 19700101, 19800101)"}));
}

// Each automatic kind gives what its builder gives on the same column with
// the defaults and caps the file's attributes come to.
TEST_P(TransformationImport, AutomaticCategoriesEqualTheBuildersOwn) {
  ASSERT_TRUE(Ready());
  ASSERT_NE(m_loans, nullptr);
  using Builder = std::function<bool(CQZAttributeColumn&, CSortQZValueArray&, std::vector<uint32_t>&)>;
  // Each case pairs the attributes of an AutoDiscretize element with the direct builder call they
  // should come to. The position in the table gives the attribute its name, auto0 to auto6, and
  // the checks after the loop use auto1 and auto6, so new cases belong at the end.
  const struct {
    const char* column;
    const char* attributes;
    Builder build;
  } kCases[] = {
      {"district", "", // every value its category, the NULL X-category
       [](CQZAttributeColumn& a, CSortQZValueArray& v, std::vector<uint32_t>& c) {
         // With no attributes given, the call has a limit of 1000 categories, a least frequency of
         // 1 and the Others category switched on.
         return a.CreateEnumCategories(v, c, false, "", 1000, 1, 0, true);
       }},
      {"district", "type=\"enumeration\" count=\"200000\" frequencyMin=\"2\" categoryOthers=\"No\"",
       [](CQZAttributeColumn& a, CSortQZValueArray& v, std::vector<uint32_t>& c) {
         // The count of 200000 is cut to 100000. Because of that cut the last argument is true,
         // although the file says "No".
         return a.CreateEnumCategories(v, c, false, "", 100000, 2, 0, true);
       }},
      {"amount", "count=\"2\" categoryOthers=\"no\" categoryNames=\"first;second\"",
       [](CQZAttributeColumn& a, CSortQZValueArray& v, std::vector<uint32_t>& c) {
         // The file separates the names with semicolons and the builder takes them with a bar, so
         // "first;second" arrives as "first|second". The count of 2 is within the cap, so the "no"
         // for Others holds.
         return a.CreateEnumCategories(v, c, false, "first|second", 2, 1, 0, false);
       }},
      {"rate", "type=\"Equidistant\" count=\"7\"",
       [](CQZAttributeColumn& a, CSortQZValueArray& v, std::vector<uint32_t>&) {
         // The count of 7 does not reach the builder: without a length the default of 10.0 is used
         // and the count is passed as 0.
         return a.CreateEquidistantCategories(v, false, nullptr, nullptr, 10.0, 0, true, true, "");
       }},
      {"rate", "type=\"Equidistant\" length=\"0\" from=\"1\" to=\"x\" closeLeft=\"No\" mnemonicNames=\"no\"",
       [](CQZAttributeColumn& a, CSortQZValueArray& v, std::vector<uint32_t>&) {
         // The lower bound is passed by address, so this value has to live until the builder
         // returns. The upper bound "x" is no number and is passed as null.
         CQZValueFloat from;
         from.SetDouble(1);
         // A length of 0 switches to dividing by count, and as the file gives none, the default of
         // 3 is used. "No" and "no" both turn their option off.
         return a.CreateEquidistantCategories(v, false, &from, nullptr, 0, 3, false, false, "");
       }},
      {"amount", "type=\"EQUIFREQUENCY\"",
       [](CQZAttributeColumn& a, CSortQZValueArray& v, std::vector<uint32_t>& c) {
         // The type is recognised without regard to case. With no count given, three intervals are
         // asked for.
         return a.CreateEquifrequencyCategories(v, c, false, nullptr, nullptr, 3, 0, 0, false, true, "");
       }},
      {"amount", "type=\"Fuzzy\"",
       [](CQZAttributeColumn&, CSortQZValueArray&, std::vector<uint32_t>&) { return true; }},
  };
  int32_t k = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.attributes);
    const std::string name = "auto" + std::to_string(k++);
    ASSERT_TRUE(Read(
        Field(name, "<Discretize field=\"" + std::string(c.column) + "\"/><AutoDiscretize " + c.attributes + "/>")));
    EXPECT_EQ(m_errors, ImportErrorList{});
    // A second attribute over the same column takes the builder's categories. Ownership is handed
    // over in the next call, so only the returned pointer may be used from there on.
    auto direct = std::make_unique<CQZAttributeColumn>(*Column(*m_loans, c.column), Root().GetRootAttributeGroup());
    CQZAttributeColumn* built = AddAndHandOver(std::move(direct));
    ASSERT_NE(built, nullptr);
    // Declared inside the loop, so each builder starts from the values and counts of its own
    // column.
    CSortQZValueArray values;
    std::vector<uint32_t> counts;
    bool truncated = false;
    bool interrupted = false;
    ASSERT_TRUE(built->GetColumnValueCounts(values, counts, false, truncated, interrupted));
    // The result is not looked at, since the comparison of the category lines decides. For "Fuzzy"
    // the builder does nothing, so both lists must be empty.
    c.build(*built, values, counts);
    EXPECT_EQ(CategoryLines(Attribute(name)), CategoryLines(built));
  }
  // The cap forced the Others category the file said no to.
  const std::vector<std::string> capped = CategoryLines(Attribute("auto1"));
  // Guards the subtraction below: with fewer than two lines the unsigned size would wrap around to
  // a huge index.
  ASSERT_GE(capped.size(), 2u);
  // Others stands next to last. A result of 0 from rfind with start position 0 means that the line
  // begins with "Others=".
  EXPECT_EQ(capped[capped.size() - 2].rfind("Others=", 0), 0u);
  EXPECT_TRUE(Attribute("auto6")->Categories().IsEmpty());
}

// Attributes by name, in their groups, with their short names; every text
// of a derived field that is skipped, and the reader goes on.
TEST_P(TransformationImport, DerivedFieldsFindTheirColumnGroupAndShortName) {
  ASSERT_TRUE(Ready());
  ASSERT_NE(m_loans, nullptr);
  const std::string mapAmount = Map("amount", Row("a", "1000"));
  // The backslash path "Money\Sums" becomes one group named "Money-Sums", not two nested ones. The
  // second field writes the path in lower case and must find the same group; its column "RATE" is
  // matched without case too.
  ASSERT_TRUE(Read(Field("Loan Sum", "<Extension name=\"ParentGroup\" value=\"Money\\Sums\"/>"
                                     "<Extension name=\"ShortName\" value=\"Sum\"/>" +
                                         mapAmount) +
                   Field("Loan Rate", "<Extension name=\"ParentGroup\" value=\"money\\sums\"/>"
                                      "<Extension name=\"ShortName\"/><Discretize field=\"RATE\"/>") +
                   Field("Plain", mapAmount) + Field("PLAIN", mapAmount) + Field("", mapAmount) + Field("Empty", "") +
                   Field("NoPair", "<MapValues/>") + Field("Auto", "<AutoDiscretize/>") +
                   Field("Ghost", Map("ghost", "")) + Field("Client", Map("clientname", ""))));
  // One text for each skipped field, in the order of the file. "Auto" has an AutoDiscretize but
  // nothing that names a column, hence the empty brackets.
  EXPECT_EQ(m_errors,
            (ImportErrorList{
                "(TransformationDictionary.003) MtbImport.Attribute - no attribute name found or the name already "
                "exists ('DerivedField', 'PLAIN')",
                "(TransformationDictionary.003) MtbImport.Attribute - no attribute name found or the name already "
                "exists ('DerivedField', '')",
                "(TransformationDictionary.004) MtbImport.Attribute - attribute definition is empty (DerivedField)",
                "(TransformationDictionary.005) MtbImport.Attribute - database column name not found (MapValues)",
                "(TransformationDictionary.006) MtbImport.Attribute - datafield name not found ()",
                "(TransformationDictionary.007) MtbImport.Attribute - column 'ghost' not found in the data matrix "
                "'loans'",
                "(TransformationDictionary.006) MtbImport.Attribute - datafield name not found (clientname)"}));
  CQZAttributeGroup* sums = Root().AttributeGroups().FindGroupByName("Money-Sums");
  ASSERT_NE(sums, nullptr);
  // The group hangs directly below the root, so no group "Money" lies between them.
  EXPECT_EQ(sums->GetParentGroup(), Root().GetRootAttributeGroup());
  EXPECT_EQ(Count("tmQuantityGroup", "Name = 'Money-Sums'"), 1);
  // The short names show three cases: a given value is taken, an extension without a value gives
  // an empty short name, and without the extension the attribute's own name serves.
  const struct {
    const char* name;
    CQZAttributeGroup* group;
    const char* shortName;
    const char* column;
  } kMade[] = {{"Loan Sum", sums, "Sum", "amount"},
               {"Loan Rate", sums, "", "rate"},
               {"Plain", Root().GetRootAttributeGroup(), "Plain", "amount"}};
  for (const auto& c : kMade) {
    SCOPED_TRACE(c.name);
    CQZAttributeColumn* attribute = Attribute(c.name);
    ASSERT_NE(attribute, nullptr);
    EXPECT_EQ(attribute->GetParentGroup(), c.group);
    EXPECT_EQ(attribute->GetShortName(), c.shortName);
    EXPECT_EQ(attribute->GetDataColumn(), Column(*m_loans, c.column));
  }
  EXPECT_EQ(Count("tmQuantity", "Name = 'Loan Sum' AND ShortName = 'Sum'"), 1);
  // Loan Sum, Loan Rate and Plain. The seven skipped fields have left no row, so each was refused
  // before its attribute was stored.
  EXPECT_EQ(Count("tmQuantity"), 3);
  // An attribute already in the metabase keeps its name.
  ASSERT_TRUE(Read(Field("plain", mapAmount)));
  // An ASSERT, because the next line reads the first element.
  ASSERT_EQ(m_errors.size(), 1u);
  EXPECT_NE(m_errors[0].find("('DerivedField', 'plain')"), std::string::npos);
}

// Without a data dictionary nothing is made; the sections are errors only
// when required. Values that cannot be read leave the attribute bare.
TEST_P(TransformationImport, MissingSectionsAndUnreadableValues) {
  ASSERT_TRUE(Ready());
  ASSERT_NE(m_loans, nullptr);
  // This text has no data dictionary. Read treats the sections as optional, so it succeeds and no
  // attribute is made, although the derived field itself is complete.
  const std::string transformation =
      "<TransformationDictionary>" + Field("Sum", Map("amount", Row("a", "1"))) + "</TransformationDictionary>";
  EXPECT_TRUE(Read("", nullptr, transformation));
  EXPECT_EQ(Attribute("Sum"), nullptr);
  const struct {
    const char* body;
    const char* text;
  } kRequired[] = {
      {"<TransformationDictionary/>",
       "(TransformationDictionary.001) MtbImport.TransformationDictionary - no DataDictionary found"},
      {"<DataDictionary/>",
       "(TransformationDictionary.002) MtbImport.TransformationDictionary - no TransformationDictionary found"},
  };
  // Read always passes false for the required flag, so this loop calls the importer itself to try
  // both settings.
  for (const auto& c : kRequired) {
    SCOPED_TRACE(c.body);
    CXMLSimpleParser parser;
    ASSERT_TRUE(parser.CreateRootNode() && parser.Parse({std::string("<PMML>") + c.body + "</PMML>"}));
    ImportErrorList errors;
    CMtbImport import;
    // The same error list serves both calls. Exactly one text at the end proves that the optional
    // call added none.
    EXPECT_TRUE(import.TransformationDictionary(parser, false, m_loans, errors));
    EXPECT_FALSE(import.TransformationDictionary(parser, true, m_loans, errors));
    EXPECT_EQ(errors, ImportErrorList{c.text});
  }
  // The values of a column whose table is gone do not load.
  ASSERT_TRUE(m_data->Execute("DROP VIEW clientloans"));
  // The matrix object in m_loans still describes the table, so the column is found and the
  // attribute is made. Only the loading of its values fails, and the read as a whole still
  // succeeds.
  ASSERT_TRUE(m_data->Execute("DROP TABLE loans"));
  ASSERT_TRUE(Read(Field("Gone", "<Discretize field=\"amount\"/><AutoDiscretize/>")));
  EXPECT_EQ(m_errors,
            ImportErrorList{"(TransformationDictionary.100) MtbImport.Attribute - error loading values for attribute "
                            "'Gone'"});
  // The attribute has to exist before its categories can be asked for on the next line.
  ASSERT_NE(Attribute("Gone"), nullptr);
  EXPECT_TRUE(Attribute("Gone")->Categories().IsEmpty());
}

// A row that cannot be inserted ends the reader with its text; what was
// made before stays.
TEST_P(TransformationImport, RefusedInsertsEndTheReader) {
  ASSERT_TRUE(Ready());
  ASSERT_NE(m_loans, nullptr);
  // The bracket after a table name keeps tmQuantity apart from tmQuantityGroup, and tmCategory
  // apart from tmCategoryEnumValue. The cases follow the order in which a field is stored: group,
  // attribute, category, interval.
  const struct {
    const char* statement;
    const char* text;
  } kCases[] = {
      {"INSERT INTO tmQuantityGroup",
       "(TransformationDictionary.101) MtbImport.Attribute - error creating group of attributes 'New-Group'"},
      {"INSERT INTO tmQuantity (", "(TransformationDictionary.101) MtbImport.Attribute - error attribute 'Amount'"},
      {"INSERT INTO tmCategory (", "(TransformationDictionary.102) MtbImport.Attribute - error category 'a'"},
      {"INSERT INTO tmInterval",
       "(TransformationDictionary.103) MtbImport.Attribute - error creating interval '<1;2>'"},
  };
  // A read without a fault comes first, which shows that this kind of field is stored normally.
  ASSERT_TRUE(Read(Field("First", Map("amount", ""))));
  int32_t k = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.statement);
    // Each round needs a new name: an attribute stored before the fault struck stays, and using
    // its name again would give text 003 instead of the expected one.
    const std::string name = "Field" + std::to_string(k++);
    Metabase().SetStatementFault(c.statement);
    // Each round asks for the group, the attribute, one category and one interval, so all four
    // inserts can be reached. The MapValues row "a" is made before bin "b", and the interval from
    // 1 to 2 is reported in its default closed form.
    EXPECT_FALSE(Read(Field(name, "<Extension name=\"ParentGroup\" value=\"New\\Group\"/>" +
                                      Map("amount", Row("a", "1")) + "<Discretize field=\"amount\">" +
                                      Bin("b", "<Interval leftMargin=\"1\" rightMargin=\"2\"/>") + "</Discretize>") +
                      Field("Next" + name, Map("amount", ""))));
    // Shows that the refusal came from the planned statement. It has to be read before the fault
    // is cleared.
    EXPECT_TRUE(Metabase().GetStatementFault()->HasFired());
    Metabase().ClearStatementFault();
    EXPECT_EQ(m_errors, ImportErrorList{c.text});
    // The second field is never reached, unlike after a skipped field, where the reader goes on.
    EXPECT_EQ(Attribute("Next" + name), nullptr);
  }
}

// An automatic build that fails (a refused insert, or arguments the
// builder refuses) leaves its text: the import does not end as whole. The
// reader goes on with the next field.
TEST_P(TransformationImport, AutomaticCategoriesThatFailAreRecorded) {
  ASSERT_TRUE(Ready());
  ASSERT_NE(m_loans, nullptr);
  // The first two cases fail at an insert; the last has no fault and fails because the builder
  // refuses a negative length.
  const struct {
    const char* fault;
    const char* attributes;
  } kCases[] = {
      {"INSERT INTO tmCategory (", ""},
      {"INSERT INTO tmCategory (", "type=\"Equifrequency\""},
      {nullptr, "type=\"Equidistant\" length=\"-1\""},
  };
  int32_t k = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.attributes);
    const std::string name = "failed" + std::to_string(k++);
    if (c.fault != nullptr)
      Metabase().SetStatementFault(c.fault);
    // Here the read succeeds, whereas a refused insert of a listed category ends it. The following
    // field has no rows and so inserts no category, which keeps it out of the fault's way.
    EXPECT_TRUE(Read(Field(name, "<Discretize field=\"amount\"/><AutoDiscretize " + std::string(c.attributes) + "/>") +
                     Field("After" + name, Map("amount", ""))));
    // Called in the case without a fault too, so that no round leaves one for the next.
    Metabase().ClearStatementFault();
    EXPECT_EQ(m_errors, ImportErrorList{"(TransformationDictionary.104) MtbImport.Attribute - error creating the "
                                        "categories of attribute '" +
                                        name + "'"});
    // The field after the failed one has been made, so the failure stayed with its own attribute.
    EXPECT_NE(Attribute("After" + name), nullptr);
  }
}

// The standard dictionaries of a file, through the whole import.
TEST_P(TransformationImport, TheDictionariesOfAFileImportWhole) {
  ASSERT_TRUE(Ready());
  // The matrix is given a key here and the pointer is only checked, not kept: the import is handed
  // no matrix and has to find it itself.
  ASSERT_NE(InitialisedWithKey("loans", "loanid"), nullptr);
  LoadOptions::Current().NoProgress = true;
  Context().Progress().SetProgressOff(true);
  CMtbImport import;
  // The texts are printed with a failed import, because the result alone would not tell which part
  // was refused.
  ASSERT_TRUE(import.ImportPMML(std::string(ZELKOR_IMPORTER_TEST_DATA) + "/dictionaries.pmml", "", false, false))
      << testing::PrintToString(import.Errors());
  EXPECT_EQ(import.Errors(), ImportErrorList{});
  EXPECT_EQ(CategoryLines(Attribute("Town")), (std::vector<std::string>{"Prague=Praha", "South=Brno", "West=Plzeň"}));
  EXPECT_EQ(CategoryLines(Attribute("Rate")), (std::vector<std::string>{"low=<0;1)", "high=<1;20>"}));
  CQZAttributeGroup* towns = Root().AttributeGroups().FindGroupByName("Places-Towns");
  ASSERT_NE(towns, nullptr);
  // Both attributes lie in the same group, so the second field found the group again instead of
  // making another.
  EXPECT_EQ(Attribute("Town")->GetParentGroup(), towns);
  EXPECT_EQ(Attribute("Rate")->GetParentGroup(), towns);
  EXPECT_EQ(Attribute("Town")->GetShortName(), "T");
}

} // namespace

// A TEST_P suite does not run until it is instantiated. This gives every test above one run per
// driver.
ZELKOR_ON_BOTH_DRIVERS(TransformationImport);

} // namespace zelkor
