/*
 * Joins an allowed-value row with the value object behind it, so that one call adds, saves or
 * removes both rows. Loading runs from LoadForCharib to LinkAfterLoad, which builds the value and
 * then enters the object in the characteristic's array. Cloning builds both rows in memory and
 * leaves storing them to Add. The value text made here also serves names, log lines and templates.
 */
#include "model/reverse/CQZRMCharibEnumValue.h"

#include <cstdio>

#include "core/files/AppLog.h"
#include "core/texts/Texts.h"
#include "model/WrapLoading.h"
#include "model/description/CQZValue.h"
#include "model/reverse/CQZRMCharib.h"
#include "schema/reverse/CDBRMCharib.h"

namespace zelkor {

namespace {

constexpr int32_t kDateValueSubType = 5;

// Carries over frequency, random flag and notice; the key, the characteristic and the value row
// are the copy's own.
std::unique_ptr<CDBRMCharibEnumValue> CopiedRow(const CDBRMCharibEnumValue& source, CDBRMCharib* target,
                                                CDBValue* value) {
  auto row = std::make_unique<CDBRMCharibEnumValue>(CDBRMCharibEnumValue::NewID(), target, value);
  row->SetFrequency(source.GetFrequency());
  row->SetRandomValue(source.IsRandomValue());
  row->SetNotice(source.GetNotice());
  return row;
}

} // namespace

CQZRMCharibEnumValue::CQZRMCharibEnumValue(CDBRMCharibEnumValue* record, CQZRMCharib& charib)
    : CDBWrap(record), m_charib(&charib) {}

CQZRMCharibEnumValue::CQZRMCharibEnumValue(const CQZRMCharibEnumValue& source, CQZRMCharib& target)
    : CQZRMCharibEnumValue(source.m_value == nullptr ? nullptr : CloneValue(*source.m_value), source, target) {}

// The cloned value comes in as a parameter because the base is built before m_value: the new row
// needs the clone's record first, and only then does the clone move into the member.
CQZRMCharibEnumValue::CQZRMCharibEnumValue(std::unique_ptr<CQZValue> value, const CQZRMCharibEnumValue& source,
                                           CQZRMCharib& target)
    : CDBWrap(CopiedRow(*source.GetEnumValueRecord(), target.GetCharibRecord(),
                        value == nullptr ? nullptr : value->GetValueRecord())),
      m_charib(&target), m_value(std::move(value)) {}

CQZRMCharibEnumValue::~CQZRMCharibEnumValue() = default;

bool CQZRMCharibEnumValue::LoadForCharib(CQZRMCharib& charib) {
  return LoadChildWrappers(charib.GetCharibRecord()->Values(), [&charib](CDBRMCharibEnumValue* row) {
    return std::make_unique<CQZRMCharibEnumValue>(row, charib);
  });
}

CDBRMCharibEnumValue* CQZRMCharibEnumValue::GetEnumValueRecord() const {
  return static_cast<CDBRMCharibEnumValue*>(GetRecord());
}

std::string CQZRMCharibEnumValue::GetValueText() const {
  if (GetEnumValueRecord()->IsRandomValue())
    return "random";
  if (m_value == nullptr)
    return {};
  // A non-null date of this subtype is written without leading zeros, so 7 March 2024 gives
  // 7.3.2024. Three ints of up to 11 characters, two dots and the end mark need at most 36 bytes
  // of the buffer.
  if (const auto* date = dynamic_cast<const CQZValueDBDate*>(m_value.get());
      date != nullptr && m_value->GetSubTypeID() == kDateValueSubType && !m_value->IsNull()) {
    const SDate day = date->GetDate();
    char text[40];
    std::snprintf(text, sizeof text, "%d.%d.%d", day.day, day.month, day.year);
    return text;
  }
  return m_value->GetText();
}

bool CQZRMCharibEnumValue::Add() {
  if (m_value != nullptr && !m_value->Add())
    return false;
  if (CDBWrap::Add())
    return true;
  // The own row refers to the value's row, which therefore had to be stored first; it is taken
  // back here, or it would stay behind with no allowed value using it.
  if (m_value != nullptr && !m_value->Remove())
    LogError("The value of '" + GetName() + "' stays stored without its allowed value.");
  return false;
}

bool CQZRMCharibEnumValue::Save() {
  if (!CDBWrap::Save())
    return false;
  if (m_value != nullptr)
    (void)m_value->Save();
  return true;
}

bool CQZRMCharibEnumValue::Remove() {
  if (!CDBWrap::Remove())
    return false;
  // The own row is gone by now, so a failure on the value's row is only logged and the result
  // stays true. The value object is dropped either way.
  if (m_value != nullptr) {
    if (!m_value->Remove())
      LogError("The value of a removed allowed value of '" + m_charib->GetName() + "' stays stored.");
    m_value.reset();
  }
  return true;
}

bool CQZRMCharibEnumValue::IsRegistered() const { return m_charib->Values().IndexOfElement(this) != -1; }

void CQZRMCharibEnumValue::Register() {
  ListIn(m_charib->Values());
  CDBWrap::Register();
}

void CQZRMCharibEnumValue::Unregister() {
  UnlistFrom(m_charib->Values());
  CDBWrap::Unregister();
}

bool CQZRMCharibEnumValue::GetTagValue(std::string& text, std::string_view name) {
  if (name.empty() || name == "Name") {
    text = GetValueText();
    return true;
  }
  // Value.Text asks the value for Text, and Value alone asks it for the empty name.
  if (StartsWithNoCase(name, "Value")) {
    // "Value" and one separator go; the rest is the value's own name.
    const std::string_view rest = name.size() > 6 ? name.substr(6) : std::string_view();
    return m_value != nullptr && m_value->GetTagValue(text, rest);
  }
  return CDBWrap::GetTagValue(text, name);
}

std::string CQZRMCharibEnumValue::GetName() const { return m_charib->GetName() + "." + GetValueText(); }

bool CQZRMCharibEnumValue::LinkAfterLoad() {
  m_value = NewValueForRecord(GetEnumValueRecord()->GetValue());
  if (m_value == nullptr) {
    LogError("The allowed value " + std::to_string(GetEnumValueRecord()->GetID()) + " of '" + m_charib->GetName() +
             "' has no value of a known type.");
    return false;
  }
  if (!m_value->LinkAfterLoad())
    return false;
  // Registering comes last because the array sorts by the value, which must exist by then.
  Register();
  return true;
}

std::unique_ptr<CQZRMCharibEnumValue> CQZRMCharibEnumValue::Clone(CQZRMCharib& target) const {
  return std::make_unique<CQZRMCharibEnumValue>(*this, target);
}

int CSortQZRMCharibEnumValueArray::Compare(const CDBWrap* a, const CDBWrap* b) const {
  const CQZValue* left = static_cast<const CQZRMCharibEnumValue*>(a)->GetValue();
  const CQZValue* right = static_cast<const CQZRMCharibEnumValue*>(b)->GetValue();
  // When a value is missing or both are equal, the base order decides.
  if (left != nullptr && right != nullptr)
    if (const int order = CompareValues(*left, *right); order != 0)
      return order;
  return CSortDBWrapArray::Compare(a, b);
}

} // namespace zelkor
