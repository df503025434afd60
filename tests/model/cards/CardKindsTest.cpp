// The rules of each card kind that the model comparison does not show: the
// bit layout, when a sparse card turns dense, the full and record kinds, and
// rows or operands that do not belong to a card.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/AppLog.h"
#include "model/cards/CKartaFull.h"
#include "model/cards/CKartaRecord.h"
#include "model/cards/CKartaVlastnostiBit.h"
#include "support/TempDir.h"

namespace zelkor {
namespace {

TEST(CardKindsTest, WordCountMaskAndBitLayout) {
  struct Case {
    int32_t length;
    int32_t words;
    uint32_t mask;
  };
  // A word holds 32 rows and the mask covers the used bits of a partly filled last word. 33 rows
  // need two words, the second with one row in its top bit, hence 0x80000000. A multiple of 32
  // leaves no partial word and gives mask 0, as does an empty card.
  for (Case c : {Case{0, 0, 0}, Case{1, 1, 0x80000000u}, Case{31, 1, 0xFFFFFFFEu}, Case{32, 1, 0},
                 Case{33, 2, 0x80000000u}, Case{64, 2, 0}}) {
    SCOPED_TRACE(c.length);
    CKartaVlastnostiBit card(c.length, false);
    EXPECT_EQ(card.GetWordCount(), c.words);
    EXPECT_EQ(card.GetLastWordMask(), c.mask);
    EXPECT_EQ(card.Count(), 0);
    EXPECT_TRUE(card.IsEmpty());
  }
  CKartaVlastnostiBit card(64, false);
  // Rows run from the top bit down: row 0 is 0x80000000 and row 31 is 0x00000001, together
  // 0x80000001. Row 32 begins the second word, again at the top.
  card.Set(0);
  card.Set(31);
  card.Set(32);
  ASSERT_EQ(card.GetWords().size(), 2u);
  EXPECT_EQ(card.GetWords()[0], 0x80000001u);
  EXPECT_EQ(card.GetWords()[1], 0x80000000u);

  // Inverting must leave the 31 unused bits of the second word at zero; otherwise the count would
  // be 64 instead of 33.
  CKartaVlastnostiBit odd(33, false);
  odd.Not();
  EXPECT_EQ(odd.Count(), 33);
  EXPECT_EQ(odd.GetWords()[1], 0x80000000u);
}

TEST(CardKindsTest, SparseCardTurnsDenseBeyondTheFrequencyMaximum) {
  CKartaVlastnostiBit card(1000, true, 20);
  // Sets rows 0, 7, 14 up to 133, which is exactly the maximum of 20, so the card may still keep
  // its list.
  for (int32_t row = 0; row < 20; ++row)
    card.Set(row * 7);
  EXPECT_TRUE(card.IsSparse());
  EXPECT_EQ(card.Set(14), 14); // listed already: nothing changes
  EXPECT_TRUE(card.IsSparse());
  // The 21st distinct row exceeds the maximum. The rows listed so far must move into the dense
  // form, which is why row 133, the last one of the loop, is checked as well.
  card.Set(999);
  EXPECT_FALSE(card.IsSparse());
  EXPECT_EQ(card.Count(), 21);
  EXPECT_TRUE(card.IsSet(999));
  EXPECT_TRUE(card.IsSet(133));

  // With a maximum of 0 the very first row is already too many for a list.
  CKartaVlastnostiBit noList(10, true, 0);
  noList.Set(3);
  EXPECT_FALSE(noList.IsSparse());
}

TEST(CardKindsTest, FormAfterEachOperation) {
  CKartaFull full(50);
  // The maximum equals the length here and for the card under test, so a change of form comes from
  // the operation and not from the number of rows.
  CKartaVlastnostiBit sparseOther(50, true, 50);
  sparseOther.Set(4);
  struct Case {
    const char* name;
    void (*apply)(CKartaVlastnostiBit&, const CKartaVlastnosti&, const CKartaVlastnosti&);
    bool staysSparse;
    int32_t count;
  };
  // Each case starts with rows 4 and 9, and the other sparse card holds row 4. And therefore
  // leaves 1 row, Or still has 2, and Not gives 50 - 2 = 48. Against a full card, And and OrNot
  // change nothing and AndNot empties the card, so the list survives; combining with a sparse card
  // ends dense even for a single row.
  const Case cases[] = {
      {"And full", [](auto& c, auto& f, auto&) { c.And(f); }, true, 2},
      {"OrNot full", [](auto& c, auto& f, auto&) { c.OrNot(f); }, true, 2},
      {"AndNot full", [](auto& c, auto& f, auto&) { c.AndNot(f); }, true, 0},
      {"Or full", [](auto& c, auto& f, auto&) { c.Or(f); }, false, 50},
      {"Assign full", [](auto& c, auto& f, auto&) { c.Assign(f); }, false, 50},
      {"And sparse", [](auto& c, auto&, auto& s) { c.And(s); }, false, 1},
      {"Or sparse", [](auto& c, auto&, auto& s) { c.Or(s); }, false, 2},
      {"Assign sparse", [](auto& c, auto&, auto& s) { c.Assign(s); }, false, 1},
      {"Not", [](auto& c, auto&, auto&) { c.Not(); }, false, 48},
      {"Clear", [](auto& c, auto&, auto&) { c.Clear(); }, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CKartaVlastnostiBit card(50, true, 50);
    card.Set(4);
    card.Set(9);
    c.apply(card, full, sparseOther);
    EXPECT_EQ(card.IsSparse(), c.staysSparse);
    EXPECT_EQ(card.Count(), c.count);
  }
}

TEST(CardKindsTest, TextOfABitStringAndOfTheOtherKinds) {
  // The text is the count in parentheses and then one digit for each row, row 0 first. Full and
  // record cards give the count alone.
  CKartaVlastnostiBit card(5, true, 5);
  card.Set(1);
  card.Set(3);
  EXPECT_EQ(card.GetText(), "(2): 01010");
  EXPECT_EQ(CKartaFull(4).GetText(), "(4)");
  CKartaRecord record;
  record.Set(8);
  EXPECT_EQ(record.GetText(), "(1)");
}

TEST(CardKindsTest, FullCardHasEveryRowAndNeverChanges) {
  CKartaFull full(40);
  CKartaFull other(40);
  CKartaVlastnostiBit all(40, false);
  all.SetAll();
  // Equality with a full card is false on either side, even for the same object or for a bit card
  // with all 40 rows set.
  EXPECT_FALSE(full.IsEqual(other));
  EXPECT_FALSE(full.IsEqual(full));
  EXPECT_FALSE(all.IsEqual(full));
  // Set reports the row although it was there already, while Reset reports -1 because no row can
  // leave a full card.
  EXPECT_EQ(full.Set(5), 5);
  EXPECT_EQ(full.Reset(5), -1);
  EXPECT_TRUE(full.IsSet(5));
  // Both ends of the range count: 10 to 19 is 10 rows.
  EXPECT_EQ(full.CountRange(10, 19), 10);
  EXPECT_FALSE(full.IsEmpty());
  EXPECT_TRUE(CKartaFull(0).IsEmpty());
  EXPECT_EQ(full.GetKind(), 3);
}

TEST(CardKindsTest, RecordCardKeepsSortedUniqueRows) {
  CKartaRecord record;
  // Set returns the position of the new row in the sorted list. Row 4 goes in front of 10 at
  // position 0, row 7 between them at position 1, and a row that is listed already gives -1.
  EXPECT_EQ(record.Set(10), 0);
  EXPECT_EQ(record.Set(4), 0);
  EXPECT_EQ(record.Set(7), 1);
  EXPECT_EQ(record.Set(7), -1);
  EXPECT_EQ(record.Count(), 3);
  // Rows 7 and 10 lie in 5 to 10, ends included; a range whose start is past its end counts
  // nothing.
  EXPECT_EQ(record.CountRange(5, 10), 2);
  EXPECT_EQ(record.CountRange(11, 5), 0);
  EXPECT_TRUE(record.IsSet(4));
  EXPECT_FALSE(record.IsSet(5));
  EXPECT_EQ(record.Reset(7), 1);
  EXPECT_EQ(record.Reset(7), -1);
  CKartaFull full(20);
  // Or and Not have no effect on a record card, so rows 4 and 10 remain after row 7 was taken out.
  record.Or(full);
  record.Not();
  EXPECT_EQ(record.Count(), 2);
  EXPECT_FALSE(record.IsEqual(record));
  CKartaRecord copy(record);
  EXPECT_EQ(copy.GetItems().size(), 2u);
  EXPECT_EQ(copy.GetItems()[1].row, 10);
  EXPECT_EQ(copy.GetItems()[1].value, 0);
  record.Clear();
  EXPECT_TRUE(record.IsEmpty());
  EXPECT_EQ(record.GetKind(), 2);
}

// The error log lands in the working folder: each test of log lines runs in a
// fresh one.
class CardLogTest : public ::testing::Test {
protected:
  // The old folder has to be saved before the switch, since TearDown returns to it.
  void SetUp() override {
    m_previous = std::filesystem::current_path();
    std::filesystem::current_path(m_dir.Path());
  }
  // Runs before the fixture's members are destroyed, so the process has left the folder by the
  // time m_dir goes away.
  void TearDown() override { std::filesystem::current_path(m_previous); }
  std::string Log() const { return test::ReadFileText(m_dir.Path() / "_AppLog.dat"); }

private:
  test::TempDir m_dir;
  std::filesystem::path m_previous;
};

TEST_F(CardLogTest, RowOutsideTheCardIsIgnoredAndLogged) {
  for (bool sparse : {false, true})
    for (int32_t row : {-1, 33, 64}) {
      SCOPED_TRACE(std::to_string(row) + (sparse ? " sparse" : " dense"));
      // A card of 33 rows has two words, that is 64 bits. Row 33 still falls inside that storage
      // and row 64 just past it, so the limit has to be the length and not the word count.
      CKartaVlastnostiBit card(33, sparse, 100);
      EXPECT_EQ(card.Set(row), -1);
      EXPECT_EQ(card.Reset(row), -1);
      EXPECT_FALSE(card.IsSet(row));
      EXPECT_TRUE(card.IsEmpty());
      EXPECT_EQ(card.Count(), 0);
    }
  CKartaFull full(33);
  EXPECT_FALSE(full.IsSet(33));
  EXPECT_EQ(full.Set(-1), -1);
  std::string log = Log();
  EXPECT_NE(log.find("CKartaVlastnostiBit::Set - row 64 outside the card of 33 rows"), std::string::npos);
  EXPECT_NE(log.find("CKartaVlastnostiBit::IsSet - row -1"), std::string::npos);
  EXPECT_NE(log.find("CKartaFull::IsSet - row 33"), std::string::npos);
}

TEST_F(CardLogTest, OperandOfAnotherLengthOrKindChangesNothing) {
  CKartaVlastnostiBit card(40, false);
  card.Set(3);
  CKartaVlastnostiBit longer(64, false);
  longer.SetAll();
  CKartaFull shorter(20);
  CKartaRecord record;
  record.Set(5);
  // None of these operands may take effect: either Or with a card of another length would add
  // rows, AndNot with the shorter full card would remove row 3, and the record would add row 5.
  card.Or(longer);
  card.Or(shorter);
  card.AndNot(shorter);
  card.Or(record);
  EXPECT_EQ(card.Count(), 1);
  EXPECT_TRUE(card.IsSet(3));
  card.Assign(record);
  EXPECT_EQ(card.Count(), 1);
  std::string log = Log();
  EXPECT_NE(log.find("CKartaVlastnostiBit::Or - cards of 40 and 64 rows cannot be combined"), std::string::npos);
  EXPECT_NE(log.find("CKartaVlastnostiBit::Or - a card of kind 2 cannot be combined"), std::string::npos);
}

} // namespace
} // namespace zelkor
