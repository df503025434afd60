// Principal-component columns over the loans of the analysed data: the
// weighted sums of the centred values against a reference computed here,
// NULL rows, the parameter errors, the refusals (no connection, too many
// rows), use counters and the column loaded again from the metabase.
#include "model/description/CQZDataColumnPCA.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../AnalysedColumns.h"
#include "../RecordingAttribute.h"
#include "core/process/LoadOptions.h"
#include "model/CQZMetabase.h"
#include "model/CQZValidator.h"
#include "model/ObjectOwnership.h"
#include "model/description/CQZValue.h"
#include "schema/description/CDBDataColumn.h"
#include "schema/description/CDBDataTable.h"
#include "schema/system/CDBValueSubType.h"
#include "support/ErrorLogWatch.h"

namespace zelkor {
namespace {

// The loans in key order: amount (one NULL) and rate.
const double kPCAAmounts[] = {1000, NAN, 2500, 500, 100000, -300, 700};
// The same index means the same loan in both arrays. NAN stands for the NULL amount of row 1.
const double kPCARates[] = {0.05, 0.1, 1.5, 0.075, 12.25, 0, 3.33};

class PCAColumns : public test::AnalysedColumnsTest {
protected:
  void SetUp() override {
    AnalysedColumnsTest::SetUp();
    if (!Ready())
      return;
    LoadWithCatalog();
    // The key order of loanid is what lets row n be compared with index n of the arrays above.
    m_loans = InitialisedWithKey("loans", "loanid");
  }
  std::string ID(const char* column) {
    // The parameters name their source columns by ID, and the IDs are looked up at run time so
    // that the tests do not depend on the numbering in the metabase.
    CQZDataColumn* found = Column(*m_loans, column);
    return found == nullptr ? "?" : std::to_string(found->GetColumnRecord()->GetID());
  }
  // "index;amount,rate;loadings;means" with the columns' IDs.
  std::string Params(const std::string& index, const std::string& loadings, const std::string& means) {
    return index + ";" + ID("amount") + "," + ID("rate") + ";" + loadings + ";" + means;
  }
  static std::vector<double> ReadNumbers(CQZDataColumn& column) {
    std::vector<double> numbers;
    // NULL is turned into NAN, the same mark the reference uses, so both lists can be compared
    // entry by entry.
    ForEachReadValue(
        column, [&numbers](const CQZValue& value) { numbers.push_back(value.IsNull() ? NAN : value.GetDouble()); });
    return numbers;
  }
  static void ExpectNumbers(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE("row " + std::to_string(i));
      // NaN is unequal to itself, so whether both sides are NULL is settled first and the numbers
      // are compared after that.
      ASSERT_EQ(std::isnan(actual[i]), std::isnan(expected[i]));
      if (!std::isnan(expected[i])) {
        EXPECT_NEAR(actual[i], expected[i], 1e-9);
      }
    }
  }

  CQZDataTable* m_loans = nullptr;
};

// Sum of (x - mean) x loading; NULL where a source value is NULL.
std::vector<double> PCAReference(double amountLoading, double rateLoading, double amountMean, double rateMean) {
  std::vector<double> values;
  // No NULL check is needed, because a NAN amount makes the whole sum NAN. Row 0 with loadings 0.5
  // and -2: (1000 - 14628.57) x 0.5 + (0.05 - 2.4721) x -2 = -6814.285 + 4.8442 = -6809.4408.
  for (size_t row = 0; row < std::size(kPCAAmounts); ++row)
    values.push_back((kPCAAmounts[row] - amountMean) * amountLoading + (kPCARates[row] - rateMean) * rateLoading);
  return values;
}

TEST_P(PCAColumns, ValuesAreTheWeightedSumsOfTheCentredSourceValues) {
  ASSERT_TRUE(Ready());
  ASSERT_NE(m_loans, nullptr);
  // Component 1 with one loading and one mean per source column, given in the order of the IDs:
  // amount first, rate second.
  auto pca = std::make_unique<CQZDataColumnPCA>(*m_loans, "pc1", Params("1", "0.5,-2", "14628.57,2.4721"));
  EXPECT_TRUE(pca->IsPCA());
  EXPECT_EQ(pca->GetValueSubTypeID(), static_cast<int32_t>(ValueSubType::Float));
  EXPECT_EQ(pca->GetColumnRecord()->GetDatePartSubType(), nullptr) << "a new component has no date part";
  ASSERT_EQ(pca->GetSourceColumns().size(), 2U) << "parsed at construction";
  EXPECT_EQ(pca->GetComponentIndex(), 1);
  // The column is moved away here, so `pca` is empty afterwards and the test goes on with `added`.
  CQZDataColumnPCA* added = AddAndHandOver(std::move(pca));
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(Column(*m_loans, "amount")->GetColumnRecord()->UseCounter(), 1);
  EXPECT_EQ(Column(*m_loans, "rate")->GetColumnRecord()->UseCounter(), 1);
  const std::vector<double> expected = PCAReference(0.5, -2, 14628.57, 2.4721);
  ExpectNumbers(ReadNumbers(*added), expected);

  // The row walk of an attribute, and rows outside the values held.
  test::RecordingAttribute attribute({"pc1", ValueSubType::Float, 7, "loans", "loans.loanid"}, 0);
  ASSERT_TRUE(added->ReadIntoAttribute(attribute, -1, nullptr));
  // Asserted because rows[1] is read next. That is the loan whose amount is NULL, and one missing
  // source makes the whole component NULL.
  ASSERT_EQ(attribute.rows.size(), 7U);
  EXPECT_EQ(attribute.rows[1].second, "NULL");
  std::unique_ptr<CQZValue> value = NewValue(FindMetabaseValueSubType(added->GetValueSubTypeID()), nullptr);
  // Seven loans are rows 0 to 6, so 7 is the first row past the end. Such rows give NULL and
  // success, not an error, and the NULL state is cleared before each call so that an old one
  // cannot pass.
  for (const int32_t row : {7, 1000, -1}) {
    value->SetNull(false);
    ASSERT_TRUE(added->GetValue(*value, row));
    EXPECT_TRUE(value->IsNull()) << row;
  }

  // Loaded again: the factory's kind, the same values, then removal.
  LoadWithCatalog();
  // The load replaced the metabase objects, so the table is fetched again and `added` is no longer
  // used. `expected` belongs to the test and stays valid.
  m_loans = InitialisedWithKey("loans", "loanid");
  ASSERT_NE(m_loans, nullptr);
  auto* loaded = dynamic_cast<CQZDataColumnPCA*>(Column(*m_loans, "pc1"));
  ASSERT_NE(loaded, nullptr);
  std::string tag;
  EXPECT_TRUE(loaded->GetTagValue(tag, "PCAColumn"));
  EXPECT_EQ(tag, "Yes");
  // The loadings and means must survive storing and loading closely enough for sums within 1e-9.
  ExpectNumbers(ReadNumbers(*loaded), expected);
  // Fetched before the removal so that the use counter can be read once the component is gone.
  CQZDataColumn* amount = Column(*m_loans, "amount");
  ASSERT_TRUE(RemoveAndDestroy(loaded));
  EXPECT_EQ(amount->GetColumnRecord()->UseCounter(), 0);
}

TEST_P(PCAColumns, ParametersThatDescribeNoComponentFailThePreparation) {
  ASSERT_TRUE(Ready());
  ASSERT_NE(m_loans, nullptr);
  // The index counts from 0, so with two columns 0 and 1 are valid and 2 is refused. An empty
  // element ends a list: "1,1,,7" reads as two loadings, the 7 is ignored, and the lengths match.
  // The index column shows what was parsed, even for parameters refused for another reason; it
  // stays -1 when no index is given.
  const struct {
    const char* what;
    std::string params;
    bool prepared;
    int32_t index;
  } cases[] = {
      {"a usable component", Params("0", "1,1", "0,0"), true, 0},
      {"an empty element ends the lists", Params("1", "1,1,,7", "0,0,"), true, 1},
      {"empty parameters", "", false, -1},
      {"no component index", ";" + ID("amount") + ";1;0", false, -1},
      {"three loadings for two columns", Params("0", "1,2,3", "0,0"), false, 0},
      {"one mean for two columns", Params("0", "1,2", "0"), false, 0},
      {"index 2 of 2", Params("2", "1,2", "0,0"), false, 2},
      {"a negative index", Params("-1", "1,2", "0,0"), false, -1},
      {"a loading that is no number", Params("0", "1,x", "0,0"), false, 0},
      {"a column that is not in the matrix", "0;" + ID("amount") + ",99999;1,2;0,0", false, 0},
      {"no source column", "0;;;", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case uses a local column that does not enter the metabase, so bad parameters leave
    // nothing to remove.
    CQZDataColumnPCA pca(*m_loans, "pc", c.params);
    EXPECT_EQ(pca.PrepareSourceData(), c.prepared);
    EXPECT_EQ(pca.SourcePrepared(), c.prepared);
    EXPECT_EQ(pca.GetComponentIndex(), c.index);
    std::unique_ptr<CQZValue> value = NewValue(FindMetabaseValueSubType(pca.GetValueSubTypeID()), nullptr);
    ASSERT_TRUE(pca.GetValue(*value, 0));
    // Row 0 has both an amount and a rate, so a NULL here can come only from the parameters and
    // not from the data.
    EXPECT_EQ(value->IsNull(), !c.prepared) << "unusable parameters give no value";
  }
}

TEST_P(PCAColumns, WithoutConnectionOrAboveTheRowLimitNothingIsRead) {
  ASSERT_TRUE(Ready());
  ASSERT_NE(m_loans, nullptr);
  // Built while m_loans is still valid. The text holds plain IDs, so it can be used again after
  // the metabase is loaded anew below.
  const std::string params = Params("0", "1,1", "0,0");
  CDBDataTable* matrixRow = m_loans->GetDataTableRecord();
  // The real count is kept because the record is shared by the table and has to be put back.
  const int32_t rows = matrixRow->GetRecordCount();
  {
    // The block ends the column's life before StartProcess below replaces the metabase that it
    // refers to.
    CQZDataColumnPCA pca(*m_loans, "pc", params);
    // One row above the limit is enough to be refused. The limit is checked against the count in
    // the record, so no large table is needed.
    matrixRow->SetRecordCount(250001);
    EXPECT_FALSE(pca.PrepareSourceData()) << "above 250000 rows";
    matrixRow->SetRecordCount(rows);
    // The same object succeeds once the count is back: a refusal does not spoil later
    // preparations.
    EXPECT_TRUE(pca.PrepareSourceData());
  }

  // A run that never connects the analysed data.
  StartProcess();
  // This loads the metabase's descriptions but not the analysed data, so tables and columns are
  // there while their values cannot be read.
  LoadOptions::Current().SourceData = true;
  ASSERT_TRUE(Root().LoadData());
  CQZDataTable* offline = Matrix("loans");
  ASSERT_NE(offline, nullptr);
  CQZDataColumnPCA pca(*offline, "pc", params);
  // The source columns are found without a connection, so the failure that follows is not caused
  // by the parameters.
  ASSERT_EQ(pca.GetSourceColumns().size(), 2U);
  EXPECT_FALSE(pca.PrepareSourceData());
  CQZValidator validator;
  // Even with a silent validator the message has to reach the error log, where the test looks for
  // it.
  validator.SetSilent(true);
  test::ErrorLogWatch log;
  EXPECT_FALSE(pca.CheckExists(validator));
  EXPECT_NE(log.NewText().find("PCA data columns are available only with on-line connection to analyzed data "
                               "database! ('pc')"),
            std::string::npos)
      << log.NewText();
}

ZELKOR_ON_BOTH_DRIVERS(PCAColumns);

} // namespace
} // namespace zelkor
