// One allowed value of a characteristic of a reverse case (an
// rmRMCharibEnumValue row) with the value object of its stored value row,
// which it owns. Its characteristic's array owns it, ordered by value.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "model/CDBWrap.h"
#include "model/CSortDBWrapArray.h"

namespace zelkor {

class CDBRMCharibEnumValue;
class CQZRMCharib;
class CQZValue;

class CQZRMCharibEnumValue : public CDBWrap {
public:
  // Over a loaded row; the value object comes with LinkAfterLoad.
  CQZRMCharibEnumValue(CDBRMCharibEnumValue* record, CQZRMCharib& charib);
  // A copy of `source` for `target`, not yet added: a clone of its value
  // on a new row under the next free key.
  CQZRMCharibEnumValue(const CQZRMCharibEnumValue& source, CQZRMCharib& target);
  ~CQZRMCharibEnumValue() override;

  // One object per value row of the characteristic's row, in order, each
  // linked; false at the first that fails.
  [[nodiscard]] static bool LoadForCharib(CQZRMCharib& charib);

  CDBRMCharibEnumValue* GetEnumValueRecord() const;
  CQZRMCharib& GetCharib() const { return *m_charib; }
  CQZValue* GetValue() const { return m_value.get(); }
  // "random" for a random value, d.m.yyyy for a date, else the value's text.
  std::string GetValueText() const;

  // The value's row first, then the own row; false when either fails (a
  // value already stored is removed again when the own row fails).
  [[nodiscard]] bool Add() override;
  // The own row, then the value's; false only when the own row fails.
  [[nodiscard]] bool Save() override;
  // The own row, then the value's row and object.
  [[nodiscard]] bool Remove() override;
  bool IsRegistered() const override;
  void Register() override;
  void Unregister() override;
  // "" or "Name": the value text; "Value<sep><name>": the value's template
  // answer for <name>; anything else: the row's.
  bool GetTagValue(std::string& text, std::string_view name) override;
  // "<characteristic>.<value text>".
  std::string GetName() const override;
  // Builds the value object from the stored value row, then registers;
  // false when the row names no value of a known kind.
  [[nodiscard]] bool LinkAfterLoad() override;
  [[nodiscard]] virtual std::unique_ptr<CQZRMCharibEnumValue> Clone(CQZRMCharib& target) const;

private:
  CQZRMCharibEnumValue(std::unique_ptr<CQZValue> value, const CQZRMCharibEnumValue& source, CQZRMCharib& target);

  CQZRMCharib* m_charib;
  std::unique_ptr<CQZValue> m_value;
};

// Allowed values in the order of their values (NULL, -inf, ascending,
// +inf), then ID (a characteristic owns them).
class CSortQZRMCharibEnumValueArray : public CSortDBWrapArray {
public:
  int Compare(const CDBWrap* a, const CDBWrap* b) const override;
  bool FindIndexByID(int32_t id, int32_t& index) const override { return ScanForID(id, index); }
};

} // namespace zelkor
