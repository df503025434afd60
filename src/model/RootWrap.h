// A wrapper class registered in one list of the object-model root: Self
// names that list with `static CSortDBWrapArray* RegistryArray()` (null
// while no root lives). Register lists the object at its sorted place
// unless an equal element stands there; Unregister takes this very object
// out without deleting it. The root's lists own what is listed there
// (CDBWrap::ListIn).
#pragma once

#include "model/CSortDBWrapArray.h"

namespace zelkor {

template <class Self, class Base>
class RootWrap : public Base {
public:
  using Base::Base;

  bool IsRegistered() const override {
    const CSortDBWrapArray* array = Self::RegistryArray();
    return array != nullptr && array->IndexOfElement(this) != -1;
  }
  void Register() override {
    if (CSortDBWrapArray* array = Self::RegistryArray())
      (void)this->ListIn(*array); // an equal element listed already keeps its place
    Base::Register();
  }
  void Unregister() override {
    if (CSortDBWrapArray* array = Self::RegistryArray())
      (void)this->UnlistFrom(*array); // not listed: nothing to take out
    Base::Unregister();
  }
};

} // namespace zelkor
