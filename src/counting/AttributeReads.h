// What the frequency tables read of an attribute, as small seams the object
// model's attribute implements: its ordinary categories in order, each
// category's property card and whether those cards exist (for the builders),
// and the categories' numeric values (for the cardinal measures).
#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace zelkor {

// An attribute whose category cards the builders count. A type A provides
//   int32_t GetCategoryCount() const;             ordinary categories, in order
//   bool HasCategoryCards() const;                the category cards exist
//   const Card* GetCategoryCard(int32_t) const;   none when a category has no card
// and its card type counts as the property cards do: a member Count() and the
// fused counts found beside the card type by argument-dependent lookup,
//   CountAnd(const Card&, const Card&), CountAnd(const Card&, const Card&, const Card&).
// The counts of an AND are taken without building the intersection, which gives
// the same numbers as copying a card, ANDing and counting, and needs no
// recycling scope.
template <class A>
concept CategoryCardSource = requires(const A& attribute, int32_t index) {
  { attribute.GetCategoryCount() } -> std::convertible_to<int32_t>;
  { attribute.HasCategoryCards() } -> std::convertible_to<bool>;
  {*attribute.GetCategoryCard(index)};
};

template <class A>
using CategoryCardOf = std::remove_cvref_t<decltype(*std::declval<const A&>().GetCategoryCard(0))>;

// The categories' representative numeric values, in category order.
class CategoryNumericValues {
public:
  virtual ~CategoryNumericValues() = default;
  virtual int32_t GetCategoryCount() const = 0;
  // true when every ordinary category holds only numeric values.
  virtual bool HasNumericCategories() const = 0;
  virtual double GetCategoryNumericValue(int32_t index) const = 0;
};

} // namespace zelkor
