// The root base of the analytical object model. Every object answers the
// export templates (a value by name, a child array by name, the item count
// of an array) and takes part in the add / save / remove life of the model;
// the base answers "nothing" and succeeds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelkor {

class CQZObject;
class CQZObjectArray;
class TagArray;
class WindowContext;

class CQZObject {
public:
  CQZObject() = default;
  virtual ~CQZObject() = default;
  CQZObject(const CQZObject&) = delete;
  CQZObject& operator=(const CQZObject&) = delete;

  // Register; true.
  [[nodiscard]] virtual bool Add();
  // OnSaved; true.
  [[nodiscard]] virtual bool Save();
  // Unregister; true.
  [[nodiscard]] virtual bool Remove();
  // Whether the object may be removed; `context` says where a refusal may be
  // shown (none: silently).
  virtual bool CanDelete(const WindowContext* context);
  virtual bool IsRegistered() const { return true; }
  // A template value by name; false when the object has none.
  virtual bool GetTagValue(std::string& text, std::string_view name);
  // A child array by name; false when the object has none.
  virtual bool GetTagArray(TagArray*& array, std::string_view name);
  // The number of items of the given array; 0 for none.
  virtual int32_t GetTagArrayCount(const TagArray* array, std::string_view name);
  // The objects whose rows this object's row refers to, borrowed.
  virtual bool GetReferencedObjects(CQZObjectArray& list);
  virtual int32_t GetTableNumber() const { return 0; }
  virtual void Register() {}
  virtual void Unregister() {}
  virtual void OnSaved() {}
};

} // namespace zelkor
