/*
 * Default behaviour of model objects: Add, Save and Remove run their hook and report success,
 * while the template questions find nothing and leave their output arguments untouched.
 */
#include "model/CQZObject.h"

#include "model/CQZObjectArray.h"
#include "model/TagArray.h"

namespace zelkor {

bool CQZObject::Add() {
  Register();
  return true;
}

bool CQZObject::Save() {
  OnSaved();
  return true;
}

bool CQZObject::Remove() {
  Unregister();
  return true;
}

bool CQZObject::CanDelete(const WindowContext*) { return true; }

bool CQZObject::GetTagValue(std::string&, std::string_view) { return false; }

bool CQZObject::GetTagArray(TagArray*&, std::string_view) { return false; }

// The array itself is asked, so the name plays no part here.
int32_t CQZObject::GetTagArrayCount(const TagArray* array, std::string_view) {
  return array == nullptr ? 0 : array->GetTagSize();
}

bool CQZObject::GetReferencedObjects(CQZObjectArray&) { return true; }

} // namespace zelkor
