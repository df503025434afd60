// The all-others category: its name, the negated membership and card of
// its base, and the other categories it overlaps through.
#include "model/description/CQZCategoryAllOthers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../ObjectModelFixture.h"
#include "core/process/LoadOptions.h"
#include "model/CQZMetabase.h"
#include "model/cards/CKartaVlastnostiBit.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZCategoryEnum.h"
#include "model/description/CQZValue.h"
#include "schema/system/CDBValueSubType.h"
#include "support/ListedObjects.h"

namespace zelkor {
namespace {

// The yes-words are matched without regard to case, so "YES" and "yes" both give "No", and the
// answer's spelling does not follow the base's. Other names get the sign U+00AC in front, and an
// empty base name leaves the bare sign.
TEST(CategoryAllOthersName, ComplementsYesAnoAndNegatesTheRest) {
  struct NameCase {
    const char* base;
    const char* complement;
  };
  for (const NameCase& c : {NameCase{"yes", "No"}, NameCase{"YES", "No"}, NameCase{"Ano", "Ne"},
                            NameCase{"ano", "Ne"}, NameCase{"low", "\u00AClow"}, NameCase{"", "\u00AC"}}) {
    SCOPED_TRACE(c.base);
    EXPECT_EQ(CQZCategoryAllOthers::MakeComplementName(c.base), c.complement);
  }
}

class CategoryAllOthersTest : public test::ObjectModelTest {
protected:
  // The integer attribute "colour" with the categories red {1}, green {2}
  // and blue {3}.
  CQZAttribute* LoadColours() {
    Execute("INSERT INTO tmMatrix (MatrixID, Name, MatrixSubTypeID, Initialised, RecordCount, LocalDataCache, "
            "wSavedCountUsed) VALUES (1, 'm', 1, 0, 4, 0, 0)");
    Execute("INSERT INTO tmAttribute (AttributeID, Name, MatrixID, AttributeSubTypeID, ValueSubTypeID, "
            "wSavedCountUsed) VALUES (1, 'c', 1, 1, 1, 0)");
    Execute("INSERT INTO tmQuantity (QuantityID, Name, AttributeID, ParentGroupID, UserID, DataCharacterTypeID, "
            "ActionTypeID, ItemShift, wSavedCountUsed, wUpdateVer) VALUES (1, 'colour', 1, 1, 1, 2, 1, 0, 0, 0)");
    // The rows above must be inserted before LoadData, which builds from them the attribute that
    // FindByID(1) looks up.
    StartProcess();
    LoadOptions::Current().SourceData = true;
    EXPECT_TRUE(Root().LoadData());
    auto* colour = static_cast<CQZAttribute*>(Root().Attributes().FindByID(1));
    // A function that returns a value cannot use ASSERT, and the EXPECT_TRUE above lets execution
    // go on. Null therefore carries the failure to the caller, which asserts on it before using
    // the attribute.
    if (colour == nullptr)
      return nullptr;
    const char* const names[] = {"red", "green", "blue"};
    for (int32_t i = 0; i < 3; ++i) {
      auto category = std::make_unique<CQZCategoryEnum>(*colour, names[i], -1);
      CQZCategoryEnum* added = test::AddListed(std::move(category));
      EXPECT_TRUE(added->AddValue(Integer(i + 1))) << names[i];
    }
    return colour;
  }
  // Sub-type 1 is the ValueSubTypeID given to the attribute's row, so these values have the type
  // of the attribute they are compared in.
  std::unique_ptr<CQZValue> Integer(int32_t n) {
    auto value = NewValue(FindDBValueSubType(1, &Metabase()), nullptr);
    EXPECT_TRUE(value->SetFromText(std::to_string(n)));
    return value;
  }
  // A card of four rows holding `rows`, given to the category.
  void GiveCard(CQZCategory& category, const std::vector<int32_t>& rows) {
    // Four is the RecordCount of the matrix row. Rows count from 0, so `rows` may hold 0 to 3.
    auto card = std::make_unique<CKartaVlastnostiBit>(4, false);
    for (int32_t row : rows)
      card->Set(row);
    // The card is moved into the category, so a second call gives it a different card object. The
    // test of the kept complement relies on that.
    category.SetKarta(*Context().Cards(), std::move(card));
  }
};

TEST_P(CategoryAllOthersTest, NegatesItsBaseAndOverlapsThroughTheOthers) {
  ASSERT_TRUE(Ready());
  CQZAttribute* colour = LoadColours();
  ASSERT_NE(colour, nullptr);
  CQZCategory* red = colour->Categories().FindByName("red");
  CQZCategory* green = colour->Categories().FindByName("green");
  ASSERT_TRUE(red != nullptr && green != nullptr);
  // Built on the stack over the category green and not added to the attribute's list, which is why
  // the count below stays at 3.
  CQZCategoryAllOthers others(*colour, *green);
  EXPECT_TRUE(others.IsAllOthers());
  EXPECT_FALSE(green->IsAllOthers());
  EXPECT_EQ(others.GetCategoryName(), "\u00ACgreen");
  EXPECT_EQ(others.GetOrd(), green->GetOrd() + 1);
  EXPECT_EQ(colour->GetCategoryCount(), 3) << "never one of the attribute's categories";

  // The range goes one past the categories on both sides. Green holds just 2, so 0 and 4, which
  // belong to no category, must be in the complement along with 1 and 3.
  for (int32_t n = 0; n <= 4; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(others.ContainsLong(n), !green->ContainsLong(n));
    EXPECT_EQ(others.Contains(*Integer(n)), n != 2);
  }
  // Red {1} lies wholly outside green {2}, hence inside the complement. Green shares no value with
  // its own complement.
  EXPECT_TRUE(others.Overlaps(*red));
  EXPECT_FALSE(others.Overlaps(*green));
  EXPECT_EQ(others.IsEmpty(), !green->IsEmpty());
  EXPECT_TRUE(others.HasValueSubType(1));

  EXPECT_EQ(others.GetKarta(), nullptr) << "no card while the base has none";
  // Row 1 of 4 is set in the base, so the complement holds rows 0, 2 and 3, a count of 3.
  GiveCard(*green, {1});
  CKartaVlastnosti* complement = others.GetKarta();
  ASSERT_NE(complement, nullptr);
  EXPECT_EQ(complement->Count(), 3);
  EXPECT_FALSE(complement->IsSet(1));
  // Pointers are compared, not contents: a repeated call must not build the card anew.
  EXPECT_EQ(others.GetKarta(), complement) << "kept while the base keeps its card";
  // A new base card makes the kept complement stale. With rows 0 and 1 in green, rows 2 and 3
  // remain. The card is fetched again here because `complement` belonged to the previous base
  // card.
  GiveCard(*green, {0, 1});
  ASSERT_NE(others.GetKarta(), nullptr);
  EXPECT_EQ(others.GetKarta()->Count(), 2);
  EXPECT_FALSE(others.GetKarta()->IsSet(0));
}

ZELKOR_ON_BOTH_DRIVERS(CategoryAllOthersTest);

} // namespace
} // namespace zelkor
