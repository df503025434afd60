// Manual cedents: the card of a bag and of its partial cedents against a
// row-by-row evaluation, the all-rows cases, and the caches that a change
// below them drops.
#include "hypotheses/CQZFTCedentBagManual.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../model/ObjectModelFixture.h"
#include "core/process/LoadOptions.h"
#include "hypotheses/CQZFTCedentPart.h"
#include "model/CQZMetabase.h"
#include "model/cards/CKartaVlastnosti.h"
#include "model/cards/CKartaVlastnostiBit.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZCategoryEnum.h"
#include "model/description/CQZDataTable.h"
#include "support/ListedObjects.h"

namespace zelkor {
namespace {

// Has to equal the RecordCount that LoadMatrix inserts; the expected row strings have one digit
// per row.
constexpr int32_t kManualRows = 6;

class CedentBagManualTest : public test::ObjectModelTest {
protected:
  // The matrix of six rows with the attributes "size" (small, large) and
  // "Colour" (red, green, blue); blue has no card.
  void LoadMatrix() {
    Execute("INSERT INTO tmMatrix (MatrixID, Name, MatrixSubTypeID, Initialised, RecordCount, LocalDataCache, "
            "wSavedCountUsed) VALUES (1, 'm', 1, 0, 6, 0, 0)");
    // The loop's id is the key of both rows and the link between them, so the quantity "size"
    // hangs on column c1 and "Colour" on c2.
    for (const char* id : {"1", "2"}) {
      Execute(std::string("INSERT INTO tmAttribute (AttributeID, Name, MatrixID, AttributeSubTypeID, "
                          "ValueSubTypeID, wSavedCountUsed) VALUES (") +
              id + ", 'c" + id + "', 1, 1, 1, 0)");
      Execute(std::string("INSERT INTO tmQuantity (QuantityID, Name, AttributeID, ParentGroupID, UserID, "
                          "DataCharacterTypeID, ActionTypeID, ItemShift, wSavedCountUsed, wUpdateVer) VALUES (") +
              id + ", '" + (std::string(id) == "1" ? "size" : "Colour") + "', " + id + ", 1, 1, 2, 1, 0, 0, 0)");
    }
    StartProcess();
    LoadOptions::Current().SourceData = true;
    ASSERT_TRUE(Root().LoadData());
    m_matrix = static_cast<CQZDataTable*>(Root().DataTables().FindByID(1));
    m_size = static_cast<CQZAttribute*>(Root().Attributes().FindByID(1));
    m_colour = static_cast<CQZAttribute*>(Root().Attributes().FindByID(2));
    // Checked here because the calls below dereference the attributes.
    ASSERT_NE(m_matrix, nullptr);
    ASSERT_NE(m_size, nullptr);
    ASSERT_NE(m_colour, nullptr);
    m_small = AddCategory(*m_size, "small");
    m_large = AddCategory(*m_size, "large");
    m_red = AddCategory(*m_colour, "red");
    m_green = AddCategory(*m_colour, "green");
    m_blue = AddCategory(*m_colour, "blue");
    // Cards once every category exists: a new category drops its
    // attribute's cards. Blue keeps none.
    GiveCard(*m_small, {0, 1, 2});
    GiveCard(*m_large, {3, 4, 5});
    GiveCard(*m_red, {0, 3});
    GiveCard(*m_green, {1, 4});
    // Blue's missing card does not keep its attribute from being marked ready, so a test can reach
    // a category whose card is null.
    for (CQZAttribute* attribute : {m_size, m_colour})
      attribute->SetCardsReady(true);
  }
  CQZCategory* AddCategory(CQZAttribute& attribute, const char* name) {
    CQZCategory* category = test::AddListed(std::make_unique<CQZCategoryEnum>(attribute, name, -1));
    EXPECT_NE(category, nullptr) << name;
    return category;
  }
  void GiveCard(CQZCategory& category, const std::vector<int32_t>& rows) {
    // The card starts with no row set. Rows count from 0 and have to stay below kManualRows.
    auto card = std::make_unique<CKartaVlastnostiBit>(kManualRows, false);
    for (int32_t row : rows)
      card->Set(row);
    category.SetKarta(*Context().Cards(), std::move(card));
  }

  // A literal to build: its categories are ORed, and negated then turns the result round.
  struct ManualLiteralRow {
    CQZAttribute* attribute;
    std::vector<CQZCategory*> categories;
    bool negated;
  };
  struct ManualPartRow {
    bool disjunction;
    std::vector<ManualLiteralRow> literals;
  };
  // Partial cedents made by hand, as a load makes them.
  static void Fill(CQZFTCedentBagManual& bag, const std::vector<ManualPartRow>& parts) {
    for (const ManualPartRow& wanted : parts) {
      // The part goes into the bag first and its literals are built with its address there. After
      // the move the local pointer is empty, so the work goes on through the returned reference.
      CQZFTCedentPartManual& added = bag.AddPart(std::make_unique<CQZFTCedentPartManual>(&bag));
      // The operator code is 2 for a disjunction and 1 for a conjunction.
      added.SetBoolOpTypeID(wanted.disjunction ? 2 : 1);
      for (const ManualLiteralRow& literalWanted : wanted.literals) {
        auto literal = std::make_unique<CQZFTLiteralManual>(&added, literalWanted.attribute);
        literal->SetNegation(literalWanted.negated);
        CQZFTLiteralManual& own = added.AddLiteral(std::move(literal));
        for (CQZCategory* category : literalWanted.categories)
          own.AddCategory(category);
      }
    }
  }
  // The rows the parts hold, one row at a time from the categories' cards
  // (a first category without a card stands for every row).
  static std::string Reference(const std::vector<ManualPartRow>& parts) {
    std::string rows;
    for (int32_t row = 0; row < kManualRows; ++row) {
      // Starts true, so a bag without partial cedents holds every row.
      bool all = true;
      for (const ManualPartRow& part : parts) {
        // The neutral start of each operator: false for OR, true for AND. A conjunction without
        // literals therefore holds every row.
        bool combined = !part.disjunction;
        for (const ManualLiteralRow& literal : part.literals) {
          // The first category alone decides here; a later one without a card just adds no row in
          // the loop below.
          bool held = literal.categories.empty() || literal.categories.front()->GetKarta() == nullptr;
          for (const CQZCategory* category : literal.categories)
            held = held || (category->GetKarta() != nullptr && category->GetKarta()->IsSet(row));
          // Without categories the literal holds every row, negated or not.
          if (!literal.categories.empty())
            held = held != literal.negated;
          combined = part.disjunction ? combined || held : combined && held;
        }
        all = all && combined;
      }
      rows += all ? '1' : '0';
    }
    return rows;
  }
  static std::string Rows(const CKartaVlastnosti* card) {
    // A missing card gets a text of its own, so it cannot be taken for a card with no row set
    // ("000000").
    if (card == nullptr)
      return "none";
    std::string rows;
    for (int32_t row = 0; row < kManualRows; ++row)
      rows += card->IsSet(row) ? '1' : '0';
    return rows;
  }

  // Null until LoadMatrix fills them. The fixture borrows these pointers and deletes none of them.
  CQZDataTable* m_matrix = nullptr;
  CQZAttribute* m_size = nullptr;
  CQZAttribute* m_colour = nullptr;
  CQZCategory* m_small = nullptr;
  CQZCategory* m_large = nullptr;
  CQZCategory* m_red = nullptr;
  CQZCategory* m_green = nullptr;
  CQZCategory* m_blue = nullptr;
};

// Each case is compared with a fixed string and with Reference, so a mistake in the reference
// itself would show too.
TEST_P(CedentBagManualTest, CardsEqualTheRowByRowReference) {
  ASSERT_TRUE(Ready());
  LoadMatrix();
  struct Case {
    const char* name;
    std::vector<ManualPartRow> parts;
    const char* rows;
  };
  // For "A(red) or not B(small)", red has rows 0 and 3 and "not small" has 3, 4 and 5, which gives
  // 100111. For the two ANDed parts, green or large gives rows 1, 3, 4, 5 and "not red" gives 1,
  // 2, 4, 5; they share 1, 4 and 5, hence 010011.
  const std::vector<Case> cases{
      {"no partial cedent: every row", {}, "111111"},
      {"a partial cedent without literals: every row", {{false, {}}}, "111111"},
      {"A(red) or not B(small)", {{true, {{m_colour, {m_red}, false}, {m_size, {m_small}, true}}}}, "100111"},
      {"A(red, green) and B(large)",
       {{false, {{m_colour, {m_red, m_green}, false}, {m_size, {m_large}, false}}}},
       "000110"},
      {"first category without a card: every row", {{false, {{m_colour, {m_blue}, false}}}}, "111111"},
      {"negated literal without categories: still every row", {{false, {{m_colour, {}, true}}}}, "111111"},
      {"two partial cedents ANDed",
       {{true, {{m_colour, {m_green}, false}, {m_size, {m_large}, false}}}, {false, {{m_colour, {m_red}, true}}}},
       "010011"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CQZFTCedentBagManual bag;
    // Loading from an empty list ties the bag to the matrix without giving it parts; Fill adds
    // them afterwards.
    ASSERT_TRUE(bag.Load(m_matrix, Borrowing<CSortQZFTCedentPartOrderArray>()));
    Fill(bag, c.parts);
    EXPECT_EQ(Rows(bag.GetKarta()), c.rows);
    EXPECT_EQ(Rows(bag.GetKarta()), Reference(c.parts));
  }
}

TEST_P(CedentBagManualTest, AChangeBelowTheBagDropsItsCachedCards) {
  ASSERT_TRUE(Ready());
  LoadMatrix();
  CQZFTCedentBagManual bag;
  ASSERT_TRUE(bag.Load(m_matrix, Borrowing<CSortQZFTCedentPartOrderArray>()));
  Fill(bag, {{false, {{m_size, {m_small}, false}, {m_colour, {m_red}, false}}}});
  CQZFTCedentPartManual* part = bag.GetParts().front().get();
  // Literals by their attributes' names, case ignored.
  ASSERT_EQ(part->GetLiterals().size(), 2U);
  // Size was added first, yet Colour stands at index 0. The index accesses below depend on this
  // order.
  EXPECT_EQ(part->GetLiterals()[0]->GetAttribute(), m_colour);
  // Small has rows 0 to 2 and red has 0 and 3, so row 0 alone is left. The pointer is kept to show
  // that a second call returns the same card; after the change below it is not used again.
  const CKartaVlastnosti* first = bag.GetKarta();
  EXPECT_EQ(Rows(first), "100000");
  EXPECT_EQ(bag.GetKarta(), first) << "kept while nothing changes";
  // Colour now has rows 0, 1, 3 and 4; together with small that leaves 0 and 1. The change is made
  // on the literal, two levels below the bag, and both the part and the bag have to notice it.
  part->GetLiterals()[0]->AddCategory(m_green);
  EXPECT_EQ(Rows(bag.GetKarta()), "110000");
  EXPECT_EQ(Rows(part->GetKarta()), "110000");
  // Removing the size literal widens the partial cedent again.
  ASSERT_NE(part->TakeLiteral(*part->GetLiterals()[1]), nullptr);
  // With Colour alone left, the rows are those of red and green: 0, 1, 3 and 4.
  EXPECT_EQ(Rows(bag.GetKarta()), "110110");
  // A new load starts over.
  ASSERT_TRUE(bag.Load(m_matrix, Borrowing<CSortQZFTCedentPartOrderArray>()));
  // The part pointer belongs to the content before this load, so the checks go through the bag.
  EXPECT_TRUE(bag.GetParts().empty());
  EXPECT_EQ(Rows(bag.GetKarta()), "111111");
}

// TEST_P bodies run for an instantiated suite only, so a new parameterized fixture needs such a
// line of its own.
ZELKOR_ON_BOTH_DRIVERS(CedentBagManualTest);

} // namespace
} // namespace zelkor
