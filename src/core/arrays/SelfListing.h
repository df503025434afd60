// What the types of the owning lists cannot say: objects that list
// themselves. A metabase row enters its table by its own Add, a model
// object its owner's list by its own Register; they leave by their Remove
// or Unregister. Such an object passes `this`, so it cannot arrive as a
// std::unique_ptr. This header is the one narrow channel for it:
//
// - ListingKey<T>: the pass that Adopt and Unlist on the lists of T ask
//   for. Only the self-listing base of T can make one: the class that T
//   names as its `SelfListingBase` (the rows' base, the wrappers' base),
//   else T itself. That base lists `this` through helpers of its own.
// - LetGoListed: the maker's std::unique_ptr lets go of an object once the
//   object has listed itself; an owning list holds it from then on.
// - TakeBackUnlisted: an object that has unlisted itself belongs to no list
//   any more; its remover takes it into a std::unique_ptr to destroy it.
//
// Everything else enters an owning list by move and leaves it as a
// std::unique_ptr (core/arrays/Owning.h).
#pragma once

#include <memory>

namespace zelkor {

// The class that may make the keys of T's lists.
template <class T>
struct SelfListingBaseOf {
  using type = T;
};
template <class T>
  requires requires { typename T::SelfListingBase; }
struct SelfListingBaseOf<T> {
  using type = typename T::SelfListingBase;
};

template <class T>
class ListingKey {
  friend typename SelfListingBaseOf<T>::type;
  // Not an aggregate: no one else can write ListingKey<T>{}.
  constexpr ListingKey() {}
};

// The maker lets go of an object that listed itself; null stays null.
template <class T>
T* LetGoListed(std::unique_ptr<T> object) {
  return object.release();
}

// The remover takes an object that unlisted itself (no list holds it).
template <class T>
std::unique_ptr<T> TakeBackUnlisted(T* object) {
  return std::unique_ptr<T>(object);
}

} // namespace zelkor
