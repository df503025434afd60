#include "workers/common/SubTaskLengthGrid.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zelkor {
namespace {

using Bags = std::vector<CedentBagLengths>;

// Every cedent combination the generation makes of the limits: per bag the
// partial-cedent lengths within their ranges and summing within the bag's,
// per partial cedent every choice of that many literals, each with a
// coefficient length within its range. One text per candidate.
void AddCandidates(const Bags& bags, std::vector<std::string>& out) {
  std::function<void(size_t, size_t, int32_t, std::string)> walk;
  walk = [&](size_t bag, size_t cedent, int32_t sum, std::string text) {
    if (bag == bags.size()) {
      out.push_back(text);
      return;
    }
    const CedentBagLengths& b = bags[bag];
    if (cedent == b.cedents.size()) {
      if (sum >= b.range.min && sum <= b.range.max)
        walk(bag + 1, 0, 0, text + "|");
      return;
    }
    const PartialCedentLengths& c = b.cedents[cedent];
    const auto literalCount = static_cast<int32_t>(c.literals.size());
    // Each literal absent (0) or present with a coefficient length.
    std::function<void(size_t, int32_t, std::string)> pick = [&](size_t k, int32_t used, std::string part) {
      if (k == c.literals.size()) {
        if (used >= c.range.min && used <= c.range.max)
          walk(bag, cedent + 1, sum + used, text + part + ";");
        return;
      }
      pick(k + 1, used, part + "0");
      for (int32_t len = c.literals[k].min; len <= c.literals[k].max; ++len)
        pick(k + 1, used + 1, part + std::to_string(len));
    };
    if (literalCount > 0)
      pick(0, 0, "");
    else if (c.range.min <= 0)
      walk(bag, cedent + 1, sum, text + ";");
  };
  walk(0, 0, 0, "");
}

// Each candidate of the task with the number of sub-tasks that generate it.
std::map<std::string, int> CoverOfSubTasks(const Bags& bags, bool withLiterals, int32_t prefix, int32_t& subTasks) {
  SubTaskLengthGrid grid(bags, withLiterals);
  grid.SetPrefixLength(prefix);
  std::map<std::string, int> cover;
  subTasks = 0;
  for (bool more = grid.MoveTo(0); more; more = grid.Next()) {
    ++subTasks;
    Bags limits;
    EXPECT_TRUE(grid.AppliedLimits(limits));
    std::vector<std::string> candidates;
    AddCandidates(limits, candidates);
    for (const std::string& candidate : candidates)
      ++cover[candidate];
  }
  return cover;
}

const LengthRange k11{1, 1};
const LengthRange k12{1, 2};
const LengthRange k13{1, 3};

// Antecedent of one partial cedent 1..3 over three literals, succedent of
// one 1..1: four parameters in mode 0.
const Bags kSmall4ft = {
    {{1, 3}, {{{1, 3}, {k11, k11, k11}}}},
    {{1, 1}, {{{1, 1}, {k11}}}},
};

const Bags kTwoPartialCedents = {
    {{1, 4}, {{{0, 2}, {k12, k13, k11}}, {{1, 2}, {k12, k11}}}},
    {{1, 2}, {{{1, 2}, {k12, k12}}}},
};

const Bags kUnequalLiterals = {
    {{1, 3}, {{{1, 3}, {k11, k13, k12}}}},
};

TEST(SubTaskLengthGrid, EverySubTaskTakesItsOwnCandidates) {
  struct Case {
    const char* name;
    const Bags* bags;
    bool withLiterals;
  };
  const Case cases[] = {
      {"small 4ft", &kSmall4ft, false},
      {"small 4ft", &kSmall4ft, true},
      {"two partial", &kTwoPartialCedents, false},
      {"two partial", &kTwoPartialCedents, true},
      {"unequal literals", &kUnequalLiterals, true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> whole;
    AddCandidates(*c.bags, whole);
    ASSERT_FALSE(whole.empty());
    const int32_t count = SubTaskLengthGrid(*c.bags, c.withLiterals).GetParamCount();
    for (int32_t prefix = 1; prefix <= count; ++prefix) {
      SCOPED_TRACE(std::string(c.name) + (c.withLiterals ? " mode 1" : " mode 0") + " prefix " +
                   std::to_string(prefix));
      int32_t subTasks = 0;
      const auto cover = CoverOfSubTasks(*c.bags, c.withLiterals, prefix, subTasks);
      EXPECT_EQ(cover.size(), whole.size());
      for (const std::string& candidate : whole) {
        const auto found = cover.find(candidate);
        ASSERT_NE(found, cover.end()) << candidate << " in no sub-task";
        EXPECT_EQ(found->second, 1) << candidate;
      }
      SubTaskLengthGrid grid(*c.bags, c.withLiterals);
      grid.SetPrefixLength(prefix);
      EXPECT_EQ(grid.CountSubTasks(), subTasks);
    }
  }
}

TEST(SubTaskLengthGrid, SmallTaskSplitsByAntecedentLength) {
  SubTaskLengthGrid grid(kSmall4ft, false);
  ASSERT_EQ(grid.GetParamCount(), 4);
  grid.SetPrefixLength(4);
  std::vector<int32_t> lengths;
  for (bool more = grid.MoveTo(0); more; more = grid.Next()) {
    Bags limits;
    ASSERT_TRUE(grid.AppliedLimits(limits));
    EXPECT_EQ(limits[0].cedents[0].range.min, limits[0].cedents[0].range.max);
    lengths.push_back(limits[0].range.min);
  }
  EXPECT_EQ(lengths, (std::vector<int32_t>{1, 2, 3}));
  ASSERT_TRUE(grid.MoveTo(1));
  Bags limits;
  ASSERT_TRUE(grid.AppliedLimits(limits));
  EXPECT_EQ(limits[0].range, (LengthRange{2, 2}));
  EXPECT_FALSE(grid.MoveTo(3));
}

TEST(SubTaskLengthGrid, SplitsLiteralLengthsOnlyWhereAllLiteralsAreUsed) {
  // Two literals of 1..2, the partial cedent 1..2: length 1 is one
  // sub-task, length 2 one per pair of coefficient lengths.
  const Bags bags = {{{1, 2}, {{{1, 2}, {k12, k12}}}}};
  SubTaskLengthGrid grid(bags, true);
  grid.SetPrefixLength(grid.GetParamCount());
  EXPECT_EQ(grid.CountSubTasks(), 1 + 4);
  // Without literal settings used, lengths stay at their minima.
  const Bags empty = {{{0, 1}, {{{0, 0}, {k12, k12}}, {{0, 1}, {k11}}}}};
  SubTaskLengthGrid none(empty, true);
  none.SetPrefixLength(none.GetParamCount());
  for (bool more = none.MoveTo(0); more; more = none.Next()) {
    Bags limits;
    ASSERT_TRUE(none.AppliedLimits(limits));
    EXPECT_EQ(limits[0].cedents[0].literals, empty[0].cedents[0].literals);
  }
}

TEST(SubTaskLengthGrid, RefusedPositionsAndPrefixes) {
  // Minimal bag length above what its partial cedents reach.
  const Bags unreachable = {{{4, 5}, {{{1, 3}, {k11, k11, k11}}}}};
  SubTaskLengthGrid grid(unreachable, false);
  grid.SetPrefixLength(2);
  EXPECT_FALSE(grid.MoveTo(0));
  EXPECT_EQ(grid.CountSubTasks(), 0);

  SubTaskLengthGrid small(kSmall4ft, false);
  for (int32_t prefix : {-1, 0, 5}) {
    SCOPED_TRACE(prefix);
    small.SetPrefixLength(prefix);
    ASSERT_TRUE(small.MoveTo(0));
    std::vector<int32_t> values;
    EXPECT_FALSE(small.FixedValues(values));
  }
  // Without a prefix there is one combination.
  small.SetPrefixLength(-1);
  EXPECT_EQ(small.CountSubTasks(), 1);
}

} // namespace
} // namespace zelkor
