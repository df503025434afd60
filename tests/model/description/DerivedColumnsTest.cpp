// Columns derived inside the database's own statements: expressions the
// database evaluates, and fields cut out of packed text columns by the
// program, with their reads, statistics, copies and definition texts.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../AnalysedColumns.h"
#include "core/arrays/CExtObArray.h"
#include "model/description/CQZDataColumnMCField.h"
#include "model/description/CQZDataColumnVyraz.h"
#include "model/description/CQZValue.h"
#include "model/description/CSortQZValueArray.h"
#include "schema/description/CDBDataColumn.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CDBValueSubType.h"
#include "support/ErrorLogWatch.h"
#include "support/ListedObjects.h"

namespace zelkor {
namespace {

// With a length, the field starts at position times length, both counted in characters: position 2
// and length 3 take characters 6 to 8, "CCC". With length 0 the text is split at the delimiter and
// position counts the pieces from 0.
TEST(MCFieldText, CutsFieldsByCharacters) {
  // A field past the end is empty, and one cut short keeps what is left ("C"). The INT32_MAX row
  // has a start that does not fit in 32 bits, and negative positions or lengths also give an empty
  // text.
  const struct {
    const char* text;
    int32_t position;
    int32_t length;
    const char* delimiter;
    const char* field;
  } kCases[] = {
      {"AAABBBCCC", 2, 3, "", "CCC"}, {"AAABBBC", 2, 3, "", "C"},     {"AAABBB", 2, 3, "", ""},
      {"AAABBBCCC", 0, 3, "", "AAA"}, {"Žluťoučký", 1, 3, "", "ťou"}, {"Žluťoučký", 2, 3, "", "čký"},
      {"x;y;z", 1, 0, ";", "y"},      {"x;y;z", 0, 0, ";", "x"},      {"x;y;z", 2, 0, ";", "z"},
      {"x;y;z", 5, 0, ";", ""},       {"x;;z", 1, 0, ";", ""},        {"x;;y;;z", 1, 0, ";;", ""},
      {"x;y;z", 1, 0, "", ""},        {"ař→bé→c", 1, 0, "→", "bé"},   {"AAABBBCCC", INT32_MAX, INT32_MAX, "", ""},
      {"AAABBBCCC", -1, 3, "", ""},   {"AAABBBCCC", 1, -3, "", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.text << " " << c.position << " " << c.length << " '" << c.delimiter << "'");
    EXPECT_EQ(CQZDataColumnMCField::FieldText(c.text, c.position, c.length, c.delimiter), c.field);
  }
}

// Each test runs against a driver chosen by the parameter, with the columns it needs added to a
// matrix of the sample data.
class DerivedColumns : public test::AnalysedColumnsTest {
protected:
  static CDBObjectList* TypeRow(ValueSubType type) { return FindMetabaseValueSubType(static_cast<int32_t>(type)); }
  // The column added to its matrix, which owns it from then on.
  template <class Column>
  static Column* Added(std::unique_ptr<Column> column) {
    return test::AddListed(std::move(column));
  }
  // The texts of every row's value ("" for NULL).
  static std::vector<std::string> Texts(CQZDataColumn& column) {
    // The false and 0 passed below switch the row limit off, so every row is returned. The check
    // is an EXPECT because a fatal gtest assertion cannot be used in a function that returns a
    // value.
    Owning<CExtObArray<CQZValue>> values;
    bool tooMany = false;
    bool interrupted = false;
    EXPECT_TRUE(column.ReadAllValues(values, false, 0, tooMany, interrupted));
    std::vector<std::string> texts;
    for (int32_t i = 0; i < values.GetSize(); ++i)
      texts.push_back(values[i]->IsNull() ? "" : values[i]->GetText());
    return texts;
  }
};

TEST_P(DerivedColumns, AnExpressionReadsAndGivesStatisticsAsTheDatabaseEvaluatesIt) {
  ASSERT_TRUE(Ready());
  LoadWithCatalog();
  CQZDataTable* loans = InitialisedWithKey("loans", "loanid");
  ASSERT_NE(loans, nullptr);
  auto* twice = Added(std::make_unique<CQZDataColumnVyraz>(*loans, "twice"));
  // Before a formula is set, the definition text is "0".
  EXPECT_EQ(twice->GetDefinitionText(), "0");
  EXPECT_TRUE(twice->IsVyraz() && twice->IsDerived());
  // With the last argument true the statistics are already in the column's record afterwards,
  // without a LoadStatInfo call.
  ASSERT_TRUE(twice->SetFormula("amount*2", TypeRow(ValueSubType::Integer), true));
  EXPECT_TRUE(twice->Ready());
  EXPECT_EQ(twice->GetSQLExpression(), "(amount*2)");
  EXPECT_EQ(twice->GetDefinitionText(), "amount*2");
  const CDBDataColumn& row = *twice->GetColumnRecord();
  EXPECT_EQ(row.GetValueMin(), -600);
  EXPECT_EQ(row.GetValueMax(), 200000);
  // The six non-NULL values add up to 208800, and the NULL row does not count in the divisor.
  // Columns cut out by the program differ here: their mean is taken over all rows.
  EXPECT_NEAR(row.GetValueAvg(), 208800.0 / 6, 1e-6);
  EXPECT_EQ(Texts(*twice), (std::vector<std::string>{"2000", "", "5000", "1000", "200000", "-600", "1400"}));

  // The same text and type change nothing: the loaded values stay.
  bool interrupted = false;
  // Loading first gives the repeated SetFormula something it could wrongly throw away.
  ASSERT_TRUE(twice->LoadValues(interrupted));
  EXPECT_TRUE(twice->SetFormula("amount*2", TypeRow(ValueSubType::Integer), true));
  EXPECT_TRUE(twice->ValuesLoaded());
  EXPECT_TRUE(twice->GetChangeText().empty());

  // An expression the database refuses: its text is reported, the column
  // is not ready and reads nothing.
  std::string logged;
  {
    // The watch lives only for this one call, so the text it returns belongs to the refused
    // formula.
    test::ErrorLogWatch watch;
    EXPECT_FALSE(twice->SetFormula("nosuchcolumn*2", TypeRow(ValueSubType::Integer), true));
    logged = watch.NewText();
  }
  EXPECT_NE(logged.find("nosuchcolumn"), std::string::npos) << logged;
  EXPECT_FALSE(twice->Ready());
  // The values loaded for the former formula must go as well, since they no longer belong to the
  // column's definition.
  EXPECT_FALSE(twice->ValuesLoaded());
  Owning<CExtObArray<CQZValue>> values;
  bool tooMany = false;
  EXPECT_FALSE(twice->ReadAllValues(values, false, 0, tooMany, interrupted));
}

// Clones one column of each derived kind, then loads the metabase again to see that originals and
// copies come back as the kind they were.
TEST_P(DerivedColumns, CopiesEnterTheMetabaseAndLoadAsTheirKind) {
  ASSERT_TRUE(Ready());
  LoadWithCatalog();
  CQZDataTable* loans = Initialised("loans");
  ASSERT_NE(loans, nullptr);
  auto* twice = Added(std::make_unique<CQZDataColumnVyraz>(*loans, "twice"));
  ASSERT_TRUE(twice->SetFormula("amount*2", TypeRow(ValueSubType::Float), false));
  ASSERT_TRUE(twice->Save());
  auto* part = Added(std::make_unique<CQZDataColumnMCField>(*loans, "Part3", "code", 2, 3, "",
                                                            TypeRow(ValueSubType::String), "third"));
  // Both pointers are cast to the common base because a braced list in a range loop needs a single
  // element type.
  for (CQZDataColumn* original : {static_cast<CQZDataColumn*>(twice), static_cast<CQZDataColumn*>(part)}) {
    SCOPED_TRACE(original->GetName());
    CQZDataColumn* copy = original->Clone();
    ASSERT_NE(copy, nullptr);
    // The copy needs a metabase ID of its own, otherwise it would stand for the original's row.
    EXPECT_NE(copy->GetColumnRecord()->GetID(), original->GetColumnRecord()->GetID());
    EXPECT_TRUE(copy->IsRegistered());
    EXPECT_EQ(copy->IsVyraz(), original->IsVyraz());
    EXPECT_EQ(copy->IsMCField(), original->IsMCField());
    EXPECT_EQ(copy->GetDefinitionText(), original->GetDefinitionText());
    EXPECT_EQ(copy->GetValueSubTypeID(), original->GetValueSubTypeID());
  }

  // Loading starts a new run, so loans is fetched again and the earlier column pointers are not
  // used any more. What is counted below comes from the stored rows.
  LoadWithCatalog();
  loans = Matrix("loans");
  ASSERT_NE(loans, nullptr);
  int32_t expressions = 0;
  int32_t fields = 0;
  std::string notices;
  for (CDBWrap* wrap : loans->Columns()) {
    const auto* column = static_cast<const CQZDataColumn*>(wrap);
    if (column->IsVyraz()) {
      ++expressions;
      EXPECT_EQ(column->GetDefinitionText(), "amount*2");
    }
    if (column->IsMCField()) {
      ++fields;
      EXPECT_EQ(column->GetDefinitionText(), "loans.code.Part3[2;3]");
      notices += column->GetColumnRecord()->GetNotice() + " ";
    }
  }
  // Two of each kind are the original and its copy; the ordinary columns of loans are neither and
  // are not counted.
  EXPECT_EQ(expressions, 2);
  EXPECT_EQ(fields, 2);
  // The order in which the columns load is left open, so both orders of the two notices pass.
  EXPECT_TRUE(notices == "third - " || notices == "- third ") << notices << ": a copy's notice is \"-\"";
}

// Cuts fields from the codes of loans, then from a table of its own that adds numbers, a text that
// is not a number, and letters of more than one byte.
TEST_P(DerivedColumns, FieldsOfAMultiColumnAreCutOutOfEveryRow) {
  ASSERT_TRUE(Ready());
  ASSERT_TRUE(m_data->Execute("CREATE TABLE packed (id INTEGER PRIMARY KEY, codes VARCHAR(20))"));
  ASSERT_TRUE(m_data->Execute(
      "INSERT INTO packed (id, codes) VALUES (1, 'a;42'), (2, 'b;7'), (3, 'Žluťoučký;x'), (4, NULL), (5, 'c;42')"));
  LoadWithCatalog();
  CQZDataTable* loans = InitialisedWithKey("loans", "loanid");
  ASSERT_NE(loans, nullptr);
  auto* fixed = Added(
      std::make_unique<CQZDataColumnMCField>(*loans, "Part3", "code", 2, 3, "", TypeRow(ValueSubType::String), ""));
  auto* delimited = Added(
      std::make_unique<CQZDataColumnMCField>(*loans, "second", "code", 1, 0, ";", TypeRow(ValueSubType::String), ""));
  // The definition text is table, column and field name, then the position with either the length
  // or the quoted delimiter.
  EXPECT_EQ(fixed->GetDefinitionText(), "loans.code.Part3[2;3]");
  EXPECT_EQ(delimited->GetDefinitionText(), "loans.code.second[1;';']");
  EXPECT_EQ(fixed->GetReadValueSubType(), static_cast<int32_t>(ValueSubType::String));
  EXPECT_EQ(Texts(*fixed), (std::vector<std::string>{"CCC", "", "CCC", "", "", "", "CCC"}));
  // A code without a delimiter has no field 1, so its row comes out empty.
  EXPECT_EQ(Texts(*delimited), (std::vector<std::string>{"", "y", "", "y", "", "", ""}));

  // Counted after the cut: the empty fields are one NULL entry.
  CSortQZValueArray values;
  // Counts go with the sorted values: NULL sorts first with its 4 rows, followed by "CCC" with 3.
  std::vector<uint32_t> counts;
  bool tooMany = false;
  bool interrupted = false;
  ASSERT_TRUE(fixed->ReadValueCounts(values, counts, false, 0, tooMany, interrupted));
  ASSERT_EQ(values.GetSize(), 2);
  EXPECT_TRUE(values.GetValue(0)->IsNull());
  EXPECT_EQ(counts, (std::vector<uint32_t>{4, 3}));

  // Text statistics are lengths in characters of the non-NULL fields over
  // all rows of the matrix.
  ASSERT_TRUE(fixed->LoadStatInfo());
  const CDBDataColumn& fixedRow = *fixed->GetColumnRecord();
  // The four empty fields are NULL and do not pull the minimum down to 0.
  EXPECT_EQ(fixedRow.GetValueMin(), 3);
  EXPECT_EQ(fixedRow.GetValueMax(), 3);
  // Three fields of length 3 add up to 9, divided by all 7 rows. The variability follows the same
  // rule: the mean of the squares, 27/7, less the squared mean, 81/49, under the root.
  EXPECT_NEAR(fixedRow.GetValueAvg(), 9.0 / 7, 1e-9);
  EXPECT_NEAR(fixedRow.GetValueVariability(), std::sqrt(27.0 / 7 - 81.0 / 49), 1e-9);

  // Giving a matrix its key starts a new run, so the columns of loans are not used beyond this
  // point.
  CQZDataTable* packed = InitialisedWithKey("packed", "id");
  ASSERT_NE(packed, nullptr);
  auto* number = Added(std::make_unique<CQZDataColumnMCField>(*packed, "number", "codes", 1, 0, ";",
                                                              TypeRow(ValueSubType::Integer), ""));
  auto* czech = Added(
      std::make_unique<CQZDataColumnMCField>(*packed, "czech", "codes", 1, 3, "", TypeRow(ValueSubType::String), ""));
  // In row 3 the field is "x", which is no integer, so it reads as NULL just like the NULL row
  // after it.
  EXPECT_EQ(Texts(*number), (std::vector<std::string>{"42", "7", "", "", "42"}));
  // Characters 3 to 5 of "a;42" are only "2", and "b;7" is too short to have any. The third row
  // shows that the cut counts characters: counted in bytes it would start elsewhere.
  EXPECT_EQ(Texts(*czech), (std::vector<std::string>{"2", "", "ťou", "", "2"}));
  ASSERT_TRUE(number->LoadStatInfo());
  const CDBDataColumn& numberRow = *number->GetColumnRecord();
  EXPECT_EQ(numberRow.GetValueMin(), 7);
  EXPECT_EQ(numberRow.GetValueMax(), 42);
  // 42 + 7 + 42 = 91, divided by 5 because the unreadable and the NULL row count too.
  EXPECT_NEAR(numberRow.GetValueAvg(), 91.0 / 5, 1e-9) << "the mean over every row of the matrix";
  ASSERT_TRUE(czech->LoadStatInfo());
  EXPECT_EQ(czech->GetColumnRecord()->GetValueMax(), 3) << "three characters, more bytes";
}

// The TEST_P cases above run only through this instantiation, once for each driver.
ZELKOR_ON_BOTH_DRIVERS(DerivedColumns);

} // namespace
} // namespace zelkor
