// What the reports share, without a metabase: the value and summary lines,
// the quantifier labels, the summary values of the four table pairs and
// the step counts of the histogram pair over one category.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/values/Numbers.h"
#include "counting/CAFCetnost.h"
#include "counting/CDCCetnost.h"
#include "counting/CDFCetnost.h"
#include "counting/CDKCetnost.h"
#include "reports/ReportConventions.h"
#include "tasks/COutputASCII.h"

namespace zelkor {
namespace {

// Checks the shared building blocks of the reports on values built in memory. The first tests
// cover text: how numbers, undefined values, percentages and quantifier labels are printed. The
// later ones cover the numbers behind the summary lines, which the pair classes give by row index
// along with a name and a description. Classes that should agree are run on the same input, the
// two four-fold pairs with each other and the histogram pair with the table pair, so a change to
// one of them alone shows up here.
TEST(ReportPiecesTest, ValueAndSummaryLinesPrintUndefinedValuesAndEndWithATab) {
  COutputASCII output(1000);
  // A value line prints the number twice, with up to two and up to ten decimals: 2/3 gives 0.67
  // and 0.6666666667. The summary line drops trailing zeros, so 1.0 becomes "1".
  WriteValueLine(output, "Conf", 2.0 / 3.0, "Confidence");
  WriteValueLine(output, "FUI", kUndefinedValue, "Founded implication");
  WriteSummaryLine(output, 7, "A >÷< S", {0.5, kUndefinedValue, 1.0});
  EXPECT_EQ(output.GetLines(), (std::vector<std::string>{"\tConf\t0.67\t0.6666666667\tConfidence",
                                                         "\tFUI\tundef.\tundef.\tFounded implication",
                                                         "7\tA >÷< S\t0.5\tundef.\t1\t"}));
  // A summary line wider than the buffer wraps like any other text.
  COutputASCII narrow(10);
  // A tab counts as one character: "1", tab, "abc", tab and "1234" fill the ten places, and the
  // break falls inside the number.
  WriteSummaryLine(narrow, 1, "abc", {12345.5});
  EXPECT_EQ(narrow.GetLines(), (std::vector<std::string>{"1\tabc\t1234", "5.5\t"}));
}

TEST(ReportPiecesTest, PercentagesOfAZeroTotalAreNotAvailable) {
  // The total decides, not the part: 3 of 0 has no percentage, while 0 of 5 is a real share and
  // prints 0.0.
  EXPECT_EQ(FormatPercent(3, 0, 1), "N/A");
  EXPECT_EQ(FormatPercent(1, 3, 1), "33.3");
  EXPECT_EQ(FormatPercent(0, 5, 1), "0.0");
}

TEST(ReportPiecesTest, QuantifierLinesTakeTheirProceduresForm) {
  CDBObjectList type;
  type.SetBuiltInValues("T", "Sum of frequencies", "SUM", 1, "Sums the cells");
  CDBObjectList source;
  source.SetBuiltInValues("S", "Delta of absolute frequencies values", "FreqDeltaAbs", 3, "-");
  // The 4.0 appears in none of the expected texts, and neither does the source's description "-";
  // labels and descriptions are made from the names, the range and the type's description.
  const QuantifierLine line{&type, &source, "0..2", 4.0};
  struct Case {
    QuantifierLabelForm form;
    const char* label;
    const char* description;
  };
  // The forms fall into three groups. Ac4ft and SD4ft use the type's long name and leave the range
  // out; SDCF and SDKL use the same name and add the range. CF and KL take the short name "SUM"
  // with the range, and describe the quantifier by the type's own description instead of joining
  // source and type names.
  const Case cases[] = {
      {QuantifierLabelForm::Ac4ft, "Sum of frequencies FreqDeltaAbs",
       "Delta of absolute frequencies values: Sum of frequencies"},
      {QuantifierLabelForm::SD4ft, "Sum of frequencies FreqDeltaAbs",
       "Delta of absolute frequencies values: Sum of frequencies"},
      {QuantifierLabelForm::SDCF, "Sum of frequencies FreqDeltaAbs 0..2",
       "Delta of absolute frequencies values: Sum of frequencies"},
      {QuantifierLabelForm::SDKL, "Sum of frequencies FreqDeltaAbs 0..2",
       "Delta of absolute frequencies values: Sum of frequencies"},
      {QuantifierLabelForm::CF, "SUM FreqDeltaAbs 0..2", "Sums the cells"},
      {QuantifierLabelForm::KL, "SUM FreqDeltaAbs 0..2", "Sums the cells"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(QuantifierLabel(c.form, line), c.label);
    EXPECT_EQ(QuantifierDescription(c.form, line), c.description);
  }
}

// Four-fold pairs whose confidences are 0.8 and 0.5.
CDFCetnost ReportPiecesConfidencePair(bool swapped) {
  // The confidence is the first cell over the first row: 8 / (8 + 2) = 0.8 here and 5 / (5 + 5) =
  // 0.5 below. The second rows are equal, so the tables differ only in the first.
  const CFTCetnost high(8, 2, 1, 9);
  const CFTCetnost half(5, 5, 1, 9);
  return swapped ? CDFCetnost(FTCetnostPair(half, high)) : CDFCetnost(FTCetnostPair(high, half));
}

TEST(ReportPiecesTest, FourFoldPairSummaryValuesFollowTheirTable) {
  struct Case {
    const char* what;
    CDFCetnost pair;
    int32_t i;
    const char* text;
  };
  // Quarters against halves differ by 0.25 in each of four cells, which adds up to 1. Against an
  // all-zero table the expected sum is 4, not the 1 that the shares of the first table add up to.
  // With the pair swapped the plain ratio would be 0.5 / 0.8 = 0.625, and H-Conf takes the higher
  // direction, 1.6. Rows run from 0 to 12, and an index outside them gives 0.
  const Case cases[] = {
      {"D%-Sum of quarters against halves", CDFCetnost(FTCetnostPair({10, 10, 10, 10}, {20, 0, 0, 20})), 0, "1"},
      {"D%-Sum against an all-zero table", CDFCetnost(FTCetnostPair({1, 2, 3, 4}, {0, 0, 0, 0})), 0, "4"},
      {"Df-Conf", ReportPiecesConfidencePair(false), 1, "0.3"},
      {"R-Conf", ReportPiecesConfidencePair(false), 5, "1.6"},
      {"H-Conf, the smaller first", ReportPiecesConfidencePair(true), 9, "1.6"},
      {"a row outside the table", ReportPiecesConfidencePair(false), 13, "0"},
      {"a negative row", ReportPiecesConfidencePair(false), -1, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReportValueText(c.pair.GetSummaryValue(c.i), 2), c.text);
    // The expected values have at most one decimal, so the same text must come out at two and at
    // ten decimals; a small calculation error could show only at ten.
    EXPECT_EQ(ReportValueText(c.pair.GetSummaryValue(c.i), 10), c.text);
    const CAFCetnost action(FTCetnostPair(c.pair.First(), c.pair.Second()));
    EXPECT_EQ(ReportValueText(action.GetSummaryValue(c.i), 10), c.text) << "both pairs give the same numbers";
  }
}

TEST(ReportPiecesTest, PairSummaryNamesAndDescriptions) {
  // After the sum in row 0 come three blocks of four in the order Conf, DFUI, FUE, Avg:
  // differences from row 1, ratios from row 5 and higher ratios from row 9.
  const std::vector<std::string> fourFold{"D%-Sum", "Df-Conf", "Df-DFUI", "Df-FUE", "Df-Avg", "R-Conf", "R-DFUI",
                                          "R-FUE",  "R-Avg",   "H-Conf",  "H-DFUI", "H-FUE",  "H-Avg"};
  for (int32_t i = 0; i < 13; ++i) {
    EXPECT_EQ(CAFCetnost::GetSummaryValueName(i), fourFold[i]);
    EXPECT_EQ(CDFCetnost::GetSummaryValueName(i), fourFold[i]);
    // Row 0 is left out because its descriptions differ: one speaks of the state before and after,
    // the other of the first and second set. Both are checked in full below.
    if (i > 0) {
      EXPECT_EQ(CAFCetnost::GetSummaryValueDescription(i), CDFCetnost::GetSummaryValueDescription(i));
    }
  }
  EXPECT_EQ(CAFCetnost::GetSummaryValueDescription(0),
            "Sum of differences of relative frequencies between state before and after");
  EXPECT_EQ(CDFCetnost::GetSummaryValueDescription(0),
            "Sum of differences of relative frequencies between first and second set");
  EXPECT_EQ(CDFCetnost::GetSummaryValueDescription(12), "Higher of ratios of values of Average Difference");
  // An index past the last row gives an empty name.
  EXPECT_EQ(CDFCetnost::GetSummaryValueName(13), "");

  const std::vector<std::string> sets{"DA-Sum", "DA-Min", "DA-Max", "D%-Sum", "D%-Min",
                                      "D%-Max", "RA-Sum", "RA-Min", "RA-Max"};
  for (int32_t i = 0; i < 9; ++i) {
    EXPECT_EQ(CDCCetnost::GetSummaryValueName(i), sets[i]);
    EXPECT_EQ(CDKCetnost::GetSummaryValueName(i), sets[i]);
  }
  // The row 2 texts of the two classes are not identical, so each is compared with its own
  // literal; row 8 must be the same in both.
  EXPECT_EQ(CDCCetnost::GetSummaryValueDescription(2),
            "Maximal absolute difference of corresponding frequencies from first and second set");
  EXPECT_EQ(CDKCetnost::GetSummaryValueDescription(2),
            "Maximal absolute difference of correspondint frequencies from first and second set");
  EXPECT_EQ(CDKCetnost::GetSummaryValueDescription(8), CDCCetnost::GetSummaryValueDescription(8));
}

TEST(ReportPiecesTest, SetPairSummaryValuesTakeARatioOfZeroWhereTheSecondSetIsEmpty) {
  CDCCetnost histograms;
  histograms.SetSize(3);
  // The absolute differences are 3, 3 and 2, which gives the sum 8, the minimum 2 and the maximum
  // 3. The middle 3 over 0 counts as a ratio of 0, so it also becomes the smallest ratio.
  const double first[] = {6, 3, 4};
  const double second[] = {3, 0, 2};
  for (int32_t i = 0; i < 3; ++i) {
    histograms.First().SetValueAt(i, first[i]);
    histograms.Second().SetValueAt(i, second[i]);
  }
  CDKCetnost tables;
  // A table of one row holds the same three cells as the histogram, so one list of expected values
  // serves both classes.
  tables.SetSize(1, 3);
  for (int32_t i = 0; i < 3; ++i) {
    tables.First().SetCellValue(0, i, first[i]);
    tables.Second().SetCellValue(0, i, second[i]);
  }
  // DA-Sum, DA-Min, DA-Max, then RA-Sum, RA-Min, RA-Max (ratios 2, 0, 2).
  const std::pair<int32_t, double> expected[] = {{0, 8}, {1, 2}, {2, 3}, {6, 4}, {7, 0}, {8, 2}, {9, 0}};
  // Row 9 lies past the last of the nine rows and must give 0. Rows 3 to 5, the relative
  // differences, are not compared here.
  for (const auto& [i, value] : expected) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(histograms.GetSummaryValue(i), value);
    EXPECT_DOUBLE_EQ(tables.GetSummaryValue(i), value);
  }
}

// The step examples over whole series are in the quantifier-value tests;
// here every count over a range of one category, whatever the source.
TEST(ReportPiecesTest, EveryStepCountOverOneCategoryIsZero) {
  CDCCetnost pair;
  pair.SetSize(3);
  // The middle value has a rise before it and a fall after it, so a count that looked beyond its
  // range would not stay at 0.
  const double first[] = {1, 4, 0};
  for (int32_t i = 0; i < 3; ++i)
    pair.First().SetValueAt(i, first[i]);
  using Count = int32_t (CDCCetnost::*)(PairSourceType, int32_t, int32_t, double, bool) const;
  const Count counts[] = {&CDCCetnost::StepsUp, &CDCCetnost::StepsDown, &CDCCetnost::StepsUpRelative,
                          &CDCCetnost::StepsDownRelative};
  const PairSourceType sources[] = {SDQuantifierSourceType::FirstSet, SDQuantifierSourceType::DiffAbs,
                                    SDQuantifierSourceType::DiffRel, SDQuantifierSourceType::ValRation};
  // The range 1 to 1 holds no pair of neighbours and so no step, in all 32 combinations of count,
  // source and longest-run flag.
  for (Count count : counts)
    for (PairSourceType source : sources)
      for (bool longestRun : {false, true})
        EXPECT_EQ((pair.*count)(source, 1, 1, 0.0, longestRun), 0) << source.GetID();
}

} // namespace
} // namespace zelkor
