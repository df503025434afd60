/*
 * Fills two code lists with database access switched off and the metabase registered as the global
 * one, then makes and parses values against them. Two objects must not overlap, because either
 * destructor leaves no global metabase at all.
 */
#include "ValueCodeLists.h"

#include <gtest/gtest.h>

#include "core/process/ModuleEnvironment.h"
#include "db/GlobalMetabase.h"
#include "schema/system/CDBValueSubType.h"
#include "schema/system/CodeLists.h"

namespace zelkor {

namespace {
constexpr int32_t kDateTimeKind = 5;
}

ValueCodeLists::ValueCodeLists() {
  const bool access = ModuleEnvironment::Current().DatabaseAccessEnabled;
  ModuleEnvironment::Current().DatabaseAccessEnabled = false;
  SetGlobalMetabase(&m_metabase);
  for (int32_t code : {kTsValueSubType.typeCode, kTsInfinityType.typeCode})
    EXPECT_TRUE(m_metabase.FindTable(code)->SetDefaultRows());
  ModuleEnvironment::Current().DatabaseAccessEnabled = access;
}

ValueCodeLists::~ValueCodeLists() { SetGlobalMetabase(nullptr); }

std::unique_ptr<CQZValue> ValueCodeLists::Make(int32_t kind) {
  return NewValue(FindMetabaseValueSubType(kind), nullptr);
}

std::unique_ptr<CQZValue> ValueCodeLists::FromText(int32_t kind, std::string_view text) {
  std::unique_ptr<CQZValue> value = Make(kind);
  if (value == nullptr)
    return nullptr;
  if (value->ParseSpecialText(text))
    return value;
  // The move is needed: a plain value here would make the conditional copy a unique_ptr, which
  // does not compile.
  if (kind != kDateTimeKind)
    return value->SetFromText(text) ? std::move(value) : nullptr;
  // A date-time is parsed as a float, so "1.5" reaches SetDouble as day number 1.5.
  CQZValueFloat dayNumber;
  if (!dayNumber.SetFromText(text))
    return nullptr;
  value->SetDouble(dayNumber.GetDouble());
  return value;
}

} // namespace zelkor
