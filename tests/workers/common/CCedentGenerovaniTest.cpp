// The cedent generators against a reference written from the definitions:
// every partial cedent is a choice of usable literal settings (one per
// equivalence class, within the lengths, a Basic one when Basic and
// Remaining are mixed) with one coefficient each, reported when it is a
// disjunction or its rows within the restriction reach the minimal
// frequency; a bag's cedent is one partial cedent of each of its partial
// cedents, the next restricted to the rows of the one before.
#include "workers/common/CCedentGenerovaniBag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "GenerationModelFixture.h"
#include "model/CKartaVlastnosti.h"
#include "model/CQZAttribute.h"
#include "model/CQZCategory.h"
#include "model/CardPools.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBFTCedentBagSettings.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "schema/tasks/CDBFTLiteralSettings.h"
#include "schema/tasks/CDBTask.h"
#include "tasks/CQZFTCedentBagSettings.h"
#include "tasks/CQZFTCedentSettings.h"
#include "tasks/CQZFTEquivalenceClass.h"
#include "tasks/CQZFTLiteralSettings.h"
#include "tasks/CQZTaskTop.h"
#include "workers/common/CCedentSettingsGenerovani.h"
#include "workers/common/CLiteralGenerovani.h"
#include "workers/common/GenerationBreak.h"

namespace zelkor {
namespace {

using Rows = std::vector<bool>;

struct LiteralShape {
  int32_t attribute;
  CoefficientType type;
  int32_t lo, hi;
  GaceType gace = GaceType::Positive;
  LiteralType literalType = LiteralType::Basic;
  int32_t equivalenceClass = 0; // 0 none, else 1-based among the partial cedent's classes
  int32_t category = -1;        // OneCategory: the selected category
};

struct CedentShape {
  int32_t minLen, maxLen;
  bool disjunction = false;
  bool sequenceOnly = false;
  bool linked = false;
  std::vector<LiteralShape> literals;
};

// One reported partial cedent: "setting:negation:indices" per position.
struct ReferencePart {
  std::string text;
  Rows rows;
  int32_t length = 0;
};

std::string DescribePosition(int32_t setting, bool negated, const std::vector<int32_t>& indices) {
  std::string text = std::to_string(setting) + (negated ? "-" : "+");
  for (int32_t k : indices)
    text += std::to_string(k);
  return text;
}

class CedentGenerationTest : public test::GenerationModelTest {
protected:
  static constexpr int32_t kAntecedent = CodeID(CedentType::Antecedent);

  void SetUp() override {
    GenerationModelTest::SetUp();
    if (!Ready())
      return;
    for (const char* name : {"X", "Y"}) {
      auto equivalenceClass = std::make_unique<CQZFTEquivalenceClass>(&Cedent(kAntecedent), name);
      ASSERT_TRUE(equivalenceClass->Add());
      m_classes.push_back(equivalenceClass.release()); // the partial cedent owns it
    }
  }

  void ShapeCedent(CQZFTCedentSettings& cedent, const CedentShape& shape) {
    ClearLiterals(cedent);
    cedent.GetCedentRecord()->SetLengths(shape.minLen, shape.maxLen);
    cedent.GetCedentRecord()->SetBoolOpType(
        FindDBBoolOpType(CodeID(shape.disjunction ? BoolOpType::Disjunction : BoolOpType::Conjunction)));
    cedent.GetCedentRecord()->SetFlags(shape.sequenceOnly, shape.linked);
    for (const LiteralShape& l : shape.literals) {
      CQZFTLiteralSettings& literal = AddLiteral(cedent, l.attribute);
      CDBFTLiteralSettings* row = literal.GetLiteralRecord();
      row->SetCoefficientType(FindDBRow<CDBFTCoefficientType>(CodeID(l.type), GetGlobalMetabaseTables()));
      row->SetLengths(l.lo, l.hi);
      row->SetGaceType(FindDBFTGaceType(CodeID(l.gace)));
      row->SetLiteralType(FindDBFTLiteralType(CodeID(l.literalType)));
      if (l.category >= 0)
        literal.SetOneCategory(Category(l.attribute, l.category));
      if (l.equivalenceClass > 0 && &cedent == &Cedent(kAntecedent))
        literal.SetEquivalenceClass(m_classes[static_cast<size_t>(l.equivalenceClass - 1)]);
    }
  }

  // The bag's cedents, each as its partial cedents' positions.
  std::vector<std::string> RunBag(double minFrequency, bool acceptEmpty, CQZFTCedentArray* avoid = nullptr,
                                  GenerationBreak* check = nullptr, const CKartaVlastnosti* restriction = nullptr) {
    CCedentGenerovaniBag bag(&Bag(kAntecedent), &Task().GetCedentSettingsArray(kAntecedent), 1, minFrequency,
                             restriction, *Context().Cards());
    CQZFTCedentArray none;
    CQZFTCedentArray& list1 = avoid == nullptr ? none : *avoid;
    CQZFTCedentArray list2;
    std::vector<std::string> cedents;
    while (bag.Next(list1, list2, acceptEmpty, false, false, false, check) && cedents.size() < 100000) {
      std::string text;
      for (int32_t g = 0; g < bag.GetGenerators().GetSize(); ++g) {
        const CCedentGenerovani* generator = bag.GetGenerators().GetAt(g);
        text += g == 0 ? "" : " | ";
        for (int32_t p = 0; p < generator->GetPositionCount(); ++p) {
          const CLiteralGenerovani& position = generator->GetPosition(p);
          text += (p == 0 ? "" : " ") + DescribePosition(position.GetIndex(), position.IsNegated(), position.Indices());
        }
      }
      cedents.push_back(text + (m_withCounts ? " #" + std::to_string(bag.GetLastCard()->Count()) : ""));
      m_texts.push_back(bag.GetText());
    }
    return cedents;
  }

  // The partial cedents of one partial cedent from the definitions.
  std::vector<ReferencePart> ReferenceParts(CQZFTCedentSettings& cedent, const Rows& restriction, double minFrequency) {
    CCedentSettingsGenerovani settings(&Bag(kAntecedent), &cedent, {}, false, 1);
    const CDBFTCedentSettings* row = cedent.GetCedentRecord();
    const bool disjunction = row->GetBoolOpType()->GetID() == CodeID(BoolOpType::Disjunction);
    const int32_t maxLen = std::min(row->GetMaxLen(), Bag(kAntecedent).GetBagRecord()->GetMaxLen());
    std::vector<ReferencePart> parts;
    std::vector<int32_t> chosen;
    std::function<void(int32_t)> choose = [&](int32_t from) {
      const auto length = static_cast<int32_t>(chosen.size());
      if (length >= row->GetMinLen() && HasBasic(settings, chosen))
        AddCoefficientChoices(settings, chosen, disjunction, row->GetLinkedCoefficients(), restriction, minFrequency,
                              parts);
      if (length == maxLen)
        return;
      for (int32_t j = from; j < settings.GetSize(); ++j) {
        if (row->GetSequenceOfLiteralsOnly() && length > 0 && j != from)
          break;
        chosen.push_back(j);
        choose(settings.GetNextLiteralIndex(j));
        chosen.pop_back();
      }
    };
    choose(0);
    return parts;
  }

  static bool HasBasic(const CCedentSettingsGenerovani& settings, const std::vector<int32_t>& chosen) {
    if (!settings.IsMixed() || chosen.empty())
      return true;
    return std::any_of(chosen.begin(), chosen.end(), [&](int32_t j) { return settings.GetAt(j).IsBasic(); });
  }

  // Each literal's coefficients with their negations, from the walk that
  // the coefficient tests check against their own reference.
  static std::vector<std::pair<std::vector<int32_t>, bool>> Coefficients(const CLiteralSettingsGenerovani& s) {
    const CoefficientRule rule = s.MakeRule(1);
    CoefficientCursor cursor;
    cursor.SetNegated(rule.gaceType == CodeID(GaceType::Negative));
    std::vector<std::pair<std::vector<int32_t>, bool>> all;
    while (cursor.HasNextCoefficient(rule)) {
      cursor.AdvanceCoefficient(rule);
      all.emplace_back(cursor.Indices(), cursor.IsNegated());
    }
    return all;
  }

  static void AddCoefficientChoices(const CCedentSettingsGenerovani& settings, const std::vector<int32_t>& chosen,
                                    bool disjunction, bool linked, const Rows& restriction, double minFrequency,
                                    std::vector<ReferencePart>& parts) {
    const size_t rowCount = restriction.size();
    std::vector<std::pair<std::vector<int32_t>, bool>> picked;
    std::function<void(size_t)> pick = [&](size_t position) {
      if (position == chosen.size()) {
        ReferencePart part;
        part.length = static_cast<int32_t>(chosen.size());
        part.rows.assign(rowCount, !disjunction || chosen.empty());
        for (size_t i = 0; i < chosen.size(); ++i) {
          const CLiteralSettingsGenerovani& s = settings.GetAt(chosen[i]);
          part.text += (i == 0 ? "" : " ") + DescribePosition(chosen[i], picked[i].second, picked[i].first);
          for (size_t r = 0; r < rowCount; ++r) {
            bool held = false;
            for (int32_t k : picked[i].first)
              held = held || s.GetCategory(k)->IsRowSet(static_cast<int32_t>(r));
            held = held != picked[i].second;
            part.rows[r] = disjunction ? part.rows[r] || held : part.rows[r] && held;
          }
        }
        int32_t count = 0;
        for (size_t r = 0; r < rowCount; ++r) {
          part.rows[r] = part.rows[r] && restriction[r];
          count += part.rows[r] ? 1 : 0;
        }
        if (chosen.empty() || disjunction || count >= minFrequency - 0.001)
          parts.push_back(part);
        return;
      }
      const CLiteralSettingsGenerovani& s = settings.GetAt(chosen[position]);
      if (linked && position > 0) {
        picked.emplace_back(picked[0].first, s.GetGaceType() == CodeID(GaceType::Negative));
        pick(position + 1);
        picked.pop_back();
        return;
      }
      for (const auto& coefficient : Coefficients(s)) {
        picked.push_back(coefficient);
        pick(position + 1);
        picked.pop_back();
      }
    };
    pick(0);
  }

  // The bag's cedents from the definitions, over its partial cedents in order.
  std::vector<std::string> ReferenceBag(double minFrequency, bool acceptEmpty, int32_t rows) {
    const auto& cedents = Task().GetCedentSettingsArray(kAntecedent);
    const CDBFTCedentBagSettings* bagRow = Bag(kAntecedent).GetBagRecord();
    std::vector<std::string> all;
    std::function<void(int32_t, const Rows&, std::string, int32_t)> walk = [&](int32_t i, const Rows& restriction,
                                                                               std::string text, int32_t total) {
      if (i == cedents.GetSize()) {
        if ((acceptEmpty || total > 0) && total >= bagRow->GetMinLen() && total <= bagRow->GetMaxLen())
          all.push_back(text + (m_withCounts
                                    ? " #" + std::to_string(std::count(restriction.begin(), restriction.end(), true))
                                    : ""));
        return;
      }
      for (const ReferencePart& part :
           ReferenceParts(*static_cast<CQZFTCedentSettings*>(cedents.GetAt(i)), restriction, minFrequency))
        walk(i + 1, part.rows, text + (i == 0 ? "" : " | ") + part.text, total + part.length);
    };
    walk(0, Rows(static_cast<size_t>(rows), true), "", 0);
    return all;
  }

  static std::vector<std::string> Sorted(std::vector<std::string> texts) {
    std::sort(texts.begin(), texts.end());
    return texts;
  }

  std::vector<CQZFTEquivalenceClass*> m_classes;
  std::vector<std::string> m_texts;
  // Each cedent's description ends with the row count of its card.
  bool m_withCounts = false;
};

TEST_P(CedentGenerationTest, ExampleOrders) {
  ASSERT_TRUE(Ready());
  SetRandomCards(7, 8, 1); // every row everywhere: nothing is infrequent
  Bag(kAntecedent).GetBagRecord()->SetLengths(0, 9);
  const LiteralShape single0{kAge, CoefficientType::OneCategory, 1, 1, GaceType::Positive, LiteralType::Basic, 0, 0};
  const LiteralShape single1{kColour, CoefficientType::OneCategory, 1, 1, GaceType::Positive, LiteralType::Basic, 0, 0};
  const LiteralShape single2{kTrio, CoefficientType::OneCategory, 1, 1, GaceType::Positive, LiteralType::Basic, 0, 0};
  const LiteralShape sequence{kTrio, CoefficientType::Sequence, 1, 2};
  const struct {
    CedentShape shape;
    bool acceptEmpty;
    std::vector<std::string> order;
  } cases[] = {
      {{0, 3, false, false, false, {single0, single1, single2}},
       true,
       {"", "0+0", "0+0 1+0", "0+0 1+0 2+0", "0+0 2+0", "1+0", "1+0 2+0", "2+0"}},
      {{0, 3, false, false, false, {single0, single1, single2}},
       false,
       {"0+0", "0+0 1+0", "0+0 1+0 2+0", "0+0 2+0", "1+0", "1+0 2+0", "2+0"}},
      {{1, 2, false, false, false, {sequence, single1}},
       true,
       {"0+0", "0+0 1+0", "0+01", "0+01 1+0", "0+1", "0+1 1+0", "0+12", "0+12 1+0", "0+2", "0+2 1+0", "1+0"}},
      // Only the first literal moves: runs of consecutive literal settings.
      {{1, 3, false, true, false, {single0, single1, single2}},
       true,
       {"0+0", "0+0 1+0", "0+0 1+0 2+0", "1+0", "1+0 2+0", "2+0"}},
  };
  for (const auto& c : cases) {
    ShapeCedent(Cedent(kAntecedent), c.shape);
    EXPECT_EQ(RunBag(0, c.acceptEmpty), c.order);
  }
  EXPECT_EQ(m_texts.back(), "Trio(a)");
}

// Small random settings and cards (fixed seeds): the reported cedents are
// the reference's, each once.
TEST_P(CedentGenerationTest, RandomSettingsMatchTheDefinitions) {
  ASSERT_TRUE(Ready());
  std::mt19937 random(2027);
  auto pick = [&random](int32_t n) { return static_cast<int32_t>(random() % static_cast<uint32_t>(n)); };
  const int32_t attributes[] = {kAge, kColour, kTrio, kLetters};
  const CoefficientType types[] = {
      CoefficientType::Subset,  CoefficientType::Sequence, CoefficientType::CyclicalSequence, CoefficientType::Cuts,
      CoefficientType::LeftCut, CoefficientType::RightCut, CoefficientType::OneCategory};
  const GaceType gaces[] = {GaceType::Positive, GaceType::Negative, GaceType::Both};
  CQZFTCedentSettings& second = AddCedent(kAntecedent, "Second");
  constexpr int32_t kRows = 24;
  m_withCounts = true;
  size_t reported = 0;
  for (int round = 0; round < 120; ++round) {
    SCOPED_TRACE(round);
    SetRandomCards(static_cast<uint32_t>(round), kRows, 2);
    const bool two = round % 3 == 2;
    const bool classes = round % 4 == 1;
    const bool linked = round % 10 == 3;
    for (CQZFTCedentSettings* cedent : {&Cedent(kAntecedent), &second}) {
      const int32_t count = cedent == &second ? (two ? 1 + pick(2) : 0) : 1 + pick(3);
      CedentShape shape{count == 0 ? 0 : pick(2), 1 + pick(3), pick(4) == 0, !classes && pick(5) == 0, linked, {}};
      const int32_t attribute = attributes[pick(4)];
      for (int32_t i = 0; i < count; ++i) {
        LiteralShape l{linked ? attribute : attributes[pick(4)], linked ? CoefficientType::Sequence : types[pick(7)], 1,
                       1 + pick(2)};
        l.gace = linked ? GaceType::Positive : gaces[pick(3)];
        l.literalType = pick(3) == 0 ? LiteralType::Remaining : LiteralType::Basic;
        l.equivalenceClass = classes ? pick(3) : 0;
        l.category = l.type == CoefficientType::OneCategory ? pick(2) : -1;
        shape.literals.push_back(l);
      }
      ShapeCedent(*cedent, shape);
    }
    Bag(kAntecedent).GetBagRecord()->SetLengths(pick(2), 1 + pick(4));
    const double minFrequency = pick(3) * 2;
    const bool acceptEmpty = pick(2) == 0;
    const std::vector<std::string> generated = RunBag(minFrequency, acceptEmpty);
    const std::vector<std::string> expected = ReferenceBag(minFrequency, acceptEmpty, kRows);
    const std::vector<std::string> sorted = Sorted(generated);
    ASSERT_EQ(sorted, Sorted(expected));
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a cedent came twice";
    reported += sorted.size();
  }
  EXPECT_GT(reported, 2000U) << "the rounds should report enough cedents to mean something";
}

ZELKOR_ON_BOTH_DRIVERS(CedentGenerationTest);

} // namespace
} // namespace zelkor
