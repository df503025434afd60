/*
 * Checks how sets of literals are enumerated from cedents. Next moves the bag to its next set and
 * returns false when no set is left or the user breaks; GetText and CollectLiteralSettings then
 * read the current set. The order of the sets is part of what is checked, so AllSets gathers their
 * texts into a list that is compared element by element.
 */
#include "workers/mc/CMCCedentBagGenerovani.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/MCLiteralStandIn.h"

namespace zelkor {
namespace {

using test::MCLiteralStandIn;

// The literals are held by pointer, so the reference GetLiteral returns stays valid as long as the
// cedent does. The last test relies on this when it compares literal addresses.
class CedentStandIn final : public MCCedentView {
public:
  CedentStandIn(const std::vector<std::string>& names, int32_t minLen, int32_t maxLen)
      : m_minLen(minLen), m_maxLen(maxLen) {
    for (const std::string& name : names)
      m_literals.push_back(std::make_unique<MCLiteralStandIn>(name, 2, std::vector<int32_t>{0, 1}));
  }
  int32_t GetMinLen() const override { return m_minLen; }
  int32_t GetMaxLen() const override { return m_maxLen; }
  int32_t GetLiteralCount() const override { return static_cast<int32_t>(m_literals.size()); }
  const MCLiteralView& GetLiteral(int32_t position) const override {
    return *m_literals[static_cast<size_t>(position)];
  }
  int32_t GetCedentTypeID() const override { return 11; }

private:
  int32_t m_minLen;
  int32_t m_maxLen;
  std::vector<std::unique_ptr<MCLiteralStandIn>> m_literals;
};

// Every set's text, in enumeration order.
std::vector<std::string> AllSets(const std::vector<const MCCedentView*>& cedents) {
  CMCCedentBagGenerovani bag(cedents, nullptr);
  std::vector<std::string> texts;
  // Next has to come before the first read, because a new bag stands before its first set.
  while (bag.Next({})) {
    std::vector<const MCLiteralView*> literals;
    EXPECT_TRUE(bag.CollectLiteralSettings(literals));
    texts.push_back(bag.GetText());
  }
  return texts;
}

TEST(CMCCedentBagGenerovaniTest, SubsetsOfOneCedent) {
  struct Case {
    int32_t minLen;
    int32_t maxLen;
    std::vector<std::string> sets;
  };
  // A set comes directly before its own extensions: after "A" follow "A & B" and "A & B & C", and
  // only then "A & C". The maximum 5 exceeds the three literals, and since the minimum 4 cannot be
  // reached either, no set results.
  const std::vector<Case> cases = {
      {1, 3, {"A", "A & B", "A & B & C", "A & C", "B", "B & C", "C"}},
      {2, 2, {"A & B", "A & C", "B & C"}},
      {0, 1, {"A", "B", "C"}}, // the empty subset alone is no set
      {3, 3, {"A & B & C"}},
      {4, 5, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.minLen << ".." << c.maxLen);
    const CedentStandIn cedent({"A", "B", "C"}, c.minLen, c.maxLen);
    EXPECT_EQ(AllSets({&cedent}), c.sets);
  }
  const CedentStandIn four({"A", "B", "C", "D"}, 2, 4);
  const std::vector<std::string> sets = AllSets({&four});
  // Four literals give 6 pairs, 4 triples and 1 quadruple, 11 sets in all.
  ASSERT_EQ(sets.size(), 11u);
  EXPECT_EQ(sets.front(), "A & B");
  EXPECT_EQ(sets.back(), "C & D");
}

TEST(CMCCedentBagGenerovaniTest, OdometerOverCedents) {
  // X has the subsets X1 and X2; Y the subsets Y1 and Y2, and with MinLen 0
  // the empty one first.
  const CedentStandIn x({"X1", "X2"}, 1, 1);
  const CedentStandIn y({"Y1", "Y2"}, 1, 1);
  EXPECT_EQ(AllSets({&x, &y}), (std::vector<std::string>{"X1 && Y1", "X1 && Y2", "X2 && Y1", "X2 && Y2"}));
  const CedentStandIn yOptional({"Y1", "Y2"}, 0, 1);
  // The last cedent turns fastest. Y now has three subsets, so there are 2 * 3 = 6 sets, and an
  // empty subset adds neither text nor separator.
  EXPECT_EQ(AllSets({&x, &yOptional}),
            (std::vector<std::string>{"X1", "X1 && Y1", "X1 && Y2", "X2", "X2 && Y1", "X2 && Y2"}));
  // One literal cannot fill a length of 2, and a cedent without any subset leaves the whole
  // product empty.
  const CedentStandIn impossible({"Z1"}, 2, 2);
  EXPECT_EQ(AllSets({&x, &impossible}), std::vector<std::string>{});
  EXPECT_EQ(AllSets({}), std::vector<std::string>{});
}

TEST(CMCCedentBagGenerovaniTest, UserBreakMarksTheTaskInterrupted) {
  const CedentStandIn x({"X1", "X2"}, 1, 1);
  const CedentStandIn y({"Y1", "Y2"}, 1, 1);
  int32_t marks = 0;
  CMCCedentBagGenerovani bag({&x, &y}, [&] { ++marks; });
  bool pressed = false;
  const MCInterruptCheck interrupted = [&] { return pressed; };
  ASSERT_TRUE(bag.Next(interrupted));
  // Three of the four sets are still to come, so the false below is due to the break and not to
  // the end of the enumeration.
  pressed = true;
  EXPECT_FALSE(bag.Next(interrupted));
  EXPECT_EQ(marks, 1);
}

TEST(CMCCedentBagGenerovaniTest, SetTextsAndLiteralOrder) {
  const CedentStandIn first({"Age", "Income"}, 2, 2);
  const CedentStandIn second({"Region"}, 1, 1);
  CMCCedentBagGenerovani bag({&first, &second}, nullptr);
  EXPECT_EQ(bag.GetText(), "(empty)");
  ASSERT_TRUE(bag.Next({}));
  EXPECT_EQ(bag.GetText(), "Age & Income && Region");
  std::vector<const MCLiteralView*> literals;
  ASSERT_TRUE(bag.CollectLiteralSettings(literals));
  ASSERT_EQ(literals.size(), 3u);
  // Addresses are compared, not names: the bag hands out the cedents' own literals, in cedent
  // order and then by position.
  EXPECT_EQ(literals[0], &first.GetLiteral(0));
  EXPECT_EQ(literals[1], &first.GetLiteral(1));
  EXPECT_EQ(literals[2], &second.GetLiteral(0));
  EXPECT_FALSE(bag.Next({}));

  CMCCedentGenerovani empty(first, nullptr);
  EXPECT_EQ(empty.GetText(), "(empty)");
  EXPECT_EQ(empty.GetCedentTypeID(), 11);
}

} // namespace
} // namespace zelkor
