// A wrapper class registered in one array of the object-model root: Self
// names that array with `static CSortDBWrapArray* RegistryArray()` (null
// while no root lives). Register inserts the object at its sorted place
// unless an equal element stands there; Unregister takes this very object
// out without deleting it.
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
      (void)array->InsertElement(this);
    Base::Register();
  }
  void Unregister() override {
    if (CSortDBWrapArray* array = Self::RegistryArray())
      array->RemoveElement(this);
    Base::Unregister();
  }
};

} // namespace zelkor
