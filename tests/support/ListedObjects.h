// Model objects a test makes join their lists as the program's do: the
// object's Add lists it where it belongs and that list owns it from then
// on (model/ObjectOwnership.h); the test keeps a borrowed pointer.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "model/ObjectOwnership.h"

namespace zelkor::test {

// The object added and listed; null, with the test failed, when its Add
// failed (the object is destroyed then).
template <class T>
T* AddListed(std::unique_ptr<T> object) {
  T* added = AddAndHandOver(std::move(object));
  EXPECT_NE(added, nullptr) << "Add failed";
  return added;
}

} // namespace zelkor::test
