#include "exporter/HypothesesByValue.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ExportTestObjects.h"
#include "model/CQZObjectArray.h"

namespace zelkor {
namespace {

// Hypotheses whose first quantifier's value is a number, undefined, or not
// answered at all keep a stable order: the largest number first, equal
// numbers in their own order, then the rest in theirs.
TEST(HypothesesByValueTest, LargestFirstAndTheRestInTheirOrder) {
  struct Item {
    const char* name;
    const char* value; // null: no such tag
  };
  const std::array<Item, 7> items{{{"a", "0.25"},
                                   {"b", "undef."},
                                   {"c", "1.5"},
                                   {"d", nullptr},
                                   {"e", "0.25"},
                                   {"f", "-3"},
                                   {"g", "90887"}}};
  std::vector<test::FixedObject> objects(items.size());
  test::ItemArray hypotheses;
  for (size_t i = 0; i < items.size(); ++i) {
    objects[i].values["Name"] = items[i].name;
    if (items[i].value != nullptr)
      objects[i].values["InterestMeasure.Value#0"] = items[i].value;
    hypotheses.items.push_back(&objects[i]);
  }
  CQZObjectArray sorted;
  (void)sorted.Append(&objects[3]); // emptied first
  SortByFirstQuantifierValue(hypotheses, sorted);
  std::string order;
  for (int32_t i = 0; i < sorted.GetSize(); ++i) {
    std::string name;
    ASSERT_TRUE(sorted.GetAt(i)->GetTagValue(name, "Name"));
    order += name;
  }
  EXPECT_EQ(order, "gcaefbd");
}

} // namespace
} // namespace zelkor
