// The text, JSON and highlight-part forms of every hypothesis class, built
// over a stand-in hypothesis whose lists answer with their own names: the
// separators, the rules of which pieces appear, and the three set
// construction types.
#include "hypotheses/HypothesisTexts.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "hypotheses/IndexedTag.h"

namespace zelkor {
namespace {

using P = HypothesisPosition;

// Lists named in `lists` hold literals and partial cedents; their text is
// the name, their JSON the name in brackets, their parts one part "{name}".
class TextsTestSource : public HypothesisTextSource {
public:
  // The construction type is kept as given and never checked, so a case can pass 7, a value
  // without a form of its own, and expect the output of type 1.
  TextsTestSource(std::map<P, std::string> lists, int32_t construction)
      : m_lists(std::move(lists)), m_construction(construction) {}

  // A missing position still answers with visible text, so a form that writes a list without
  // asking whether it holds anything shows up in the result. With only the second set given, the
  // base text reads "(empty) × f2".
  std::string ListText(P position) const override {
    return m_lists.count(position) != 0 ? m_lists.at(position) : "(empty)";
  }
  // The name goes inside the brackets without quotes, so the expected strings are not parseable
  // JSON. They pin where each list lands and which keys surround it, such as "Condition":[c].
  std::string ListJson(P position) const override {
    return m_lists.count(position) != 0 ? "[" + m_lists.at(position) + "]" : "[]";
  }
  // The braces set text that came through a list apart from text the form wrote itself: in "{a}|
  // >÷< |{s}" the middle part is the form's own.
  void AddListParts(P position, CSExtListBoxHiliteArray& list, intptr_t key) const override {
    HypothesisTexts::AddPlainPart(list, key, "{" + ListText(position) + "}");
  }
  // Presence in the map decides, not the name stored there. HasParts answers the same way, so a
  // position is either filled for both questions or empty for both.
  bool HoldsLiterals(P position) const override { return m_lists.count(position) != 0; }
  bool HasParts(P position) const override { return m_lists.count(position) != 0; }
  int32_t SetConstructionType() const override { return m_construction; }

private:
  // Leaving a key out is how a case says that a position is empty; an entry with an empty name
  // would still count as filled.
  std::map<P, std::string> m_lists;
  int32_t m_construction;
};

// The parts joined by "|", attribute parts between stars.
std::string TextsTestDescribe(const CSExtListBoxHiliteArray& list) {
  std::string text;
  for (const EXTLISTBOXHILITESTRUCT& part : list) {
    // The bar goes before a part once some text has been gathered, so a list with one part has no
    // bar: the CF parts case gives just "*Age*".
    if (!text.empty())
      text += "|";
    // The style is compared with the list's own attribute style, not with a fixed number, so this
    // works for whatever value the caller set on the list.
    text += part.style == list.m_attributeStyle ? "*" + part.text + "*" : part.text;
  }
  return text;
}

using Form = std::function<std::string(const HypothesisTextSource&)>;

// Wraps a function that fills a part list into a Form that returns a string, so that the part
// forms can share one case table with the text and JSON forms.
template <class AddParts>
Form PartsForm(AddParts add) {
  // The callable is captured by value because the returned Form is stored in the table and runs
  // after PartsForm has returned.
  return [add](const HypothesisTextSource& source) {
    CSExtListBoxHiliteArray list;
    // Set before the parts are added, so that attribute parts can take this style. The stars tell
    // the kinds apart only while plain parts carry a style other than 1.
    list.m_attributeStyle = 1;
    add(source, list);
    return TextsTestDescribe(list);
  };
}

// The view that is not aggregated: its name closes the text as ": frequencies", while the JSON
// gets no aggregate keys and the parts end after the attributes.
const AggregateView kCount{"frequencies", false, "", "", ""};
// Each spelling surfaces in a different form: "Sum of Amount" in the text, "Sum" in the parts and
// the lower-case "sum" in the JSON. "Amount" is a piece of its own in both the parts and the JSON.
// Distinct values reveal a form that picks the wrong field.
const AggregateView kSumOfAmount{"Sum of Amount", true, "Sum", "sum", "Amount"};

// One row of the table: the filled positions and the construction type make the source, the form
// is run over it, and the whole result must equal the expected string.
struct TextCase {
  const char* name;
  std::map<P, std::string> lists;
  int32_t construction;
  Form form;
  std::string expected;
};

const std::map<P, std::string> kRule{{P::Antecedent, "a"}, {P::Succedent, "s"}};
// Both maps come by value, so kRule and the other shared maps stay unchanged. Because insert keeps
// an entry that already exists, the second map can add positions but cannot rename one from the
// first.
std::map<P, std::string> With(std::map<P, std::string> lists, std::map<P, std::string> more) {
  lists.insert(more.begin(), more.end());
  return lists;
}

TEST(HypothesisTextsTest, EveryFormPutsItsPiecesTogether) {
  using namespace HypothesisTexts;
  const auto base = [](const HypothesisTextSource& s) { return BaseText(s); };
  const auto baseJson = [](const HypothesisTextSource& s) { return BaseJson(s); };
  const Form baseParts = PartsForm([](const auto& s, auto& l) { AddBaseParts(s, l, 0); });
  const auto sets = With(kRule, {{P::FirstSet, "f1"}, {P::SecondSet, "f2"}});
  // All four before and after lists next to the plain cedents. The base text shows them as "a (ab
  // -> aa)", whereas the base parts leave them out.
  const auto states = With(
      kRule,
      {{P::AntecedentBefore, "ab"}, {P::AntecedentAfter, "aa"}, {P::SuccedentBefore, "sb"}, {P::SuccedentAfter, "sa"}});
  // Spacing is part of each expected string: ActionText puts two spaces on either side of the
  // arrow, BaseText one. The joined set also varies by form. With f1, f2 and type 2 the text has
  // "f1 ×  Set1+ f2", the parts have "Set1 & " before "{f2}", and SecondSetText has "f1 AND f2".
  // With type 1 the second set does not draw on f1, so f1 and c without f2 leave only "/ c".
  const std::vector<TextCase> cases{
      {"base, rule only", kRule, 1, base, "a >÷< s"},
      {"base, everything", With(states, {{P::FirstSet, "f1"}, {P::SecondSet, "f2"}, {P::Condition, "c"}}), 1, base,
       "a (ab -> aa) >÷< s (sb -> sa) : f1 × f2 / c"},
      {"base, joined sets", sets, 2, base, "a >÷< s : f1 ×  Set1+ f2"},
      {"base, inverse set", With(kRule, {{P::FirstSet, "f1"}}), 3, base, "a >÷< s : f1 × ¬Set1"},
      {"base, unknown type reads as simple", With(kRule, {{P::SecondSet, "f2"}}), 7, base, "a >÷< s : (empty) × f2"},
      {"base JSON, bare", kRule, 1, baseJson, "{[a] >÷< [s]}"},
      {"base JSON, sets and condition", With(sets, {{P::Condition, "c"}}), 1, baseJson,
       "{[a] >÷< [s] : [f1] × [f2],\"Condition\":[c]}"},
      {"base parts, joined", With(sets, {{P::Condition, "c"}}), 2, baseParts,
       "{a}| >÷< |{s}| : |{f1}| × |Set1 & |{f2}| / |{c}"},
      {"base parts, inverse", sets, 3, baseParts, "{a}| >÷< |{s}| : |{f1}| × |¬Set1"},
      {"base parts, states are not shown", states, 1, baseParts, "{a}| >÷< |{s}"},
      {"4ft, no condition", sets, 1, [](const auto& s) { return FourFoldText(s); }, "a >÷< s"},
      {"4ft JSON, no condition", kRule, 1, [](const auto& s) { return FourFoldJson(s); },
       "{\"Antecedent\":[a],\"Succedent\":[s]}"},
      {"4ft JSON, condition", With(kRule, {{P::Condition, "c"}}), 1, [](const auto& s) { return FourFoldJson(s); },
       "{\"Antecedent\":[a],\"Succedent\":[s],\"Condition\":[c]}"},
      {"KL, counted",
       {{P::Condition, "c"}},
       1,
       [](const auto& s) { return TableText(s, "Row", "Col", kCount); },
       "Row  ×  Col: frequencies / c"},
      {"KL JSON, counted",
       {{P::Condition, "c"}},
       1,
       [](const auto& s) { return TableJson(s, "Row", "Col", kCount); },
       "{\"AttributeRow\":\"Row\",\"AttributeCol\":\"Col\",\"Condition\":[c]}"},
      {"KL parts, counted",
       {{P::Condition, "c"}},
       1,
       PartsForm([](const auto& s, auto& l) { AddTableParts(s, l, 0, "Row", "Col", &kCount); }),
       "*Row*|  ×  |*Col*| / |{c}"},
      {"KL, aggregated",
       {},
       1,
       [](const auto& s) { return TableText(s, "Row", "Col", kSumOfAmount); },
       "Row  ×  Col: Sum of Amount"},
      {"KL JSON, aggregated, escaped",
       {},
       1,
       [](const auto& s) { return TableJson(s, "R\"w", "Col", kSumOfAmount); },
       "{\"AttributeRow\":\"R\\\"w\",\"AttributeCol\":\"Col\",\"AggregateType\":\"sum\","
       "\"AttributeAggregate\":\"Amount\"}"},
      {"KL parts, aggregated",
       {},
       1,
       PartsForm([](const auto& s, auto& l) { AddTableParts(s, l, 0, "Row", "Col", &kSumOfAmount); }),
       "*Row*|  ×  |*Col*|: |Sum| of |Amount"},
      {"CF", {}, 1, [](const auto& s) { return HistogramText(s, "Age", kCount); }, "Age: frequencies"},
      {"CF JSON",
       {{P::Condition, "c"}},
       1,
       [](const auto& s) { return HistogramJson(s, "Age", kSumOfAmount); },
       "{\"Attribute\":\"Age\",\"AggregateType\":\"sum\",\"AttributeAggregate\":\"Amount\",\"Condition\":[c]}"},
      {"CF parts",
       {},
       1,
       PartsForm([](const auto& s, auto& l) { AddHistogramParts(s, l, 0, "Age", &kCount); }),
       "*Age*"},
      {"SDKL, inverse",
       {{P::FirstSet, "f1"}, {P::Condition, "c"}},
       3,
       [](const auto& s) { return SetDifferenceTableText(s, "Row", "Col"); },
       "Row  ×  Col : f1 × ¬Set1 / c"},
      {"SDKL parts, inverse",
       {{P::FirstSet, "f1"}, {P::Condition, "c"}},
       3,
       PartsForm([](const auto& s, auto& l) { AddSetDifferenceTableParts(s, l, 0, "Row", "Col"); }),
       "*Row*|  ×  |*Col*| : |{f1}| × |¬Set1| / |{c}"},
      {"SDCF",
       {{P::FirstSet, "f1"}, {P::SecondSet, "f2"}},
       1,
       [](const auto& s) { return SetDifferenceHistogramText(s, "Age"); },
       "Age : f1 × f2"},
      {"SDCF parts, joined",
       {{P::FirstSet, "f1"}, {P::SecondSet, "f2"}},
       2,
       PartsForm([](const auto& s, auto& l) { AddSetDifferenceHistogramParts(s, l, 0, "Age"); }),
       "*Age*| : |{f1}| × |Set1 & |{f2}"},
      {"SD4ft, joined", sets, 2, [](const auto& s) { return SetDifferenceRuleText(s); }, "a >÷< s : f1 ×  Set1+ f2"},
      {"Ac4ft, stable and change", With(kRule, {{P::AntecedentBefore, "ab"}, {P::AntecedentAfter, "aa"}}), 1,
       [](const auto& s) { return ActionText(s); }, "a :  (ab  ->  aa) >÷< s"},
      {"Ac4ft, change only",
       {{P::AntecedentBefore, "ab"}, {P::AntecedentAfter, "aa"}, {P::Succedent, "s"}},
       1,
       [](const auto& s) { return ActionText(s); },
       "(ab  ->  aa) >÷< s"},
      {"Ac4ft, nothing on a side",
       {{P::Condition, "c"}},
       1,
       [](const auto& s) { return ActionText(s); },
       "(empty) >÷< (empty) / c"},
      {"Ac4ft parts", With(kRule, {{P::AntecedentBefore, "ab"}, {P::AntecedentAfter, "aa"}}), 1,
       PartsForm([](const auto& s, auto& l) { AddActionParts(s, l, 0); }), "{a}| : | (|{ab}| -> |{aa}|) | >÷< |{s}"},
      {"Ac4ft before", With(states, {{P::Condition, "c"}}), 1, [](const auto& s) { return ActionStateText(s, false); },
       "a && ab >÷< s && sb / c"},
      {"Ac4ft after, no succedent state", With(kRule, {{P::AntecedentAfter, "aa"}}), 1,
       [](const auto& s) { return ActionStateText(s, true); }, "a && aa >÷< s"},
      {"Ac4ft after, state only",
       {{P::AntecedentAfter, "aa"}},
       1,
       [](const auto& s) { return ActionStateText(s, true); },
       "aa >÷< "},
      {"SD4ft first set and condition", With(kRule, {{P::FirstSet, "f1"}, {P::Condition, "c"}}), 1,
       [](const auto& s) { return FirstSetText(s); }, "a >÷< s / f1 AND c"},
      {"SD4ft first set, nothing", kRule, 1, [](const auto& s) { return FirstSetText(s); }, "a >÷< s"},
      {"SD4ft second set, inverse", With(kRule, {{P::FirstSet, "f1"}}), 3,
       [](const auto& s) { return SecondSetText(s); }, "a >÷< s / ¬(f1)"},
      {"SD4ft second set, inverse and condition", With(kRule, {{P::FirstSet, "f1"}, {P::Condition, "c"}}), 3,
       [](const auto& s) { return SecondSetText(s); }, "a >÷< s / ¬(f1) AND c"},
      {"SD4ft second set, joined", sets, 2, [](const auto& s) { return SecondSetText(s); }, "a >÷< s / f1 AND f2"},
      {"SD4ft second set, joined without first", With(kRule, {{P::SecondSet, "f2"}}), 2,
       [](const auto& s) { return SecondSetText(s); }, "a >÷< s / f2"},
      {"SD4ft second set, simple, only condition", With(kRule, {{P::FirstSet, "f1"}, {P::Condition, "c"}}), 1,
       [](const auto& s) { return SecondSetText(s); }, "a >÷< s / c"},
      {"SDKL first set and condition",
       {{P::FirstSet, "f1"}, {P::Condition, "c"}},
       3,
       [](const auto& s) { return FirstSetTableText(s, "Row", "Col"); },
       "Row  ×  Col / f1 AND c"},
      {"SDKL second set, inverse",
       {{P::FirstSet, "f1"}},
       3,
       [](const auto& s) { return SecondSetTableText(s, "Row", "Col"); },
       "Row  ×  Col / ¬(f1)"},
      {"SDKL second set, joined", sets, 2, [](const auto& s) { return SecondSetTableText(s, "Row", "Col"); },
       "Row  ×  Col / f1 AND f2"},
      {"SDKL second set, simple", sets, 1, [](const auto& s) { return SecondSetTableText(s, "Row", "Col"); },
       "Row  ×  Col / f2"},
  };
  for (const TextCase& c : cases) {
    // All rows share one expectation, so the case name in the trace is what identifies a failing
    // row.
    SCOPED_TRACE(c.name);
    // A new source for each row, holding its own copy of the lists, so no row can affect another.
    const TextsTestSource source(c.lists, c.construction);
    EXPECT_EQ(c.form(source), c.expected);
  }
}

// The prefix is matched without regard to case and must be followed by a dot. The item runs up to
// the first "#" and keeps the tag's own spelling, and the index is read from what follows:
// "#12abc#4" gives 12, because reading stops at the first character that is not a digit.
TEST(IndexedTagTest, ReadsThePrefixTheItemAndTheIndexLikeAtol) {
  struct Case {
    const char* tag;
    // When this is false the remaining fields are placeholders and are not compared.
    bool matches;
    const char* item;
    // Separates a missing index from one that reads as 0: "Value" and "Value#x" both give index 0,
    // but only the second has a "#".
    bool hasIndex;
    long index;
  };
  const Case cases[] = {
      {"InterestMeasure.Value#2", true, "Value", true, 2},
      {"interestmeasure.value#0", true, "value", true, 0},
      {"InterestMeasure.Value", true, "Value", false, 0},
      {"InterestMeasure.Value#x", true, "Value", true, 0},
      {"InterestMeasure.Value# -3", true, "Value", true, -3},
      {"InterestMeasure.Value#12abc#4", true, "Value", true, 12},
      {"InterestMeasure.#1", true, "", true, 1},
      {"InterestMeasureValue#1", false, "", false, 0},
      {"InterestMeasure", false, "", false, 0},
      {"Interest.Value#1", false, "", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    const std::optional<IndexedTag> tag = ReadIndexedTag(c.tag, "InterestMeasure");
    // An assertion rather than an expectation, because the lines below dereference the optional
    // and must not run when a tag that should match did not.
    ASSERT_EQ(tag.has_value(), c.matches);
    if (!c.matches)
      continue;
    EXPECT_EQ(tag->item, c.item);
    EXPECT_EQ(tag->hasIndex, c.hasIndex);
    EXPECT_EQ(tag->index, c.index);
  }
  // NaN is written as a word, not a number. The flag picks the number format: with true 0.25 stays
  // "0.25", with false it is padded to ten decimals.
  EXPECT_EQ(FormatMeasureValue(std::numeric_limits<double>::quiet_NaN(), true), "undef.");
  EXPECT_EQ(FormatMeasureValue(0.25, true), "0.25");
  EXPECT_EQ(FormatMeasureValue(0.25, false), "0.2500000000");
}

} // namespace
} // namespace zelkor
