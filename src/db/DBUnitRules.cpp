/*
 * Carries out the rules that row and table classes declare as constant tables of function
 * pointers, so one set of loops serves every table unit. Adding and removing a row move the use
 * counters of the rows it refers to, and a pass after the load turns stored keys into row
 * pointers, moving the same counters where the reference is counted. The remaining functions
 * support a unit's own delete checks, message texts and cloning.
 */
#include "db/DBUnitRules.h"

#include <charconv>

#include "core/files/AppLog.h"
#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"

namespace zelkor {

void RaiseCountedRefs(CDBObject& row, std::span<const CountedRef> refs) {
  for (const CountedRef& ref : refs)
    if (CDBObject* target = ref.target(row))
      ref.raise(*target);
}

void LowerCountedRefs(CDBObject& row, std::span<const CountedRef> refs) {
  for (const CountedRef& ref : refs)
    if (CDBObject* target = ref.target(row))
      ref.lower(*target);
}

bool ReadInUse(CDBObject& row, int32_t& counter) {
  (void)row.ReadLongColumn("wSavedCountUsed", counter); // unread (reported), the counter in memory decides
  return counter != 0;
}

int32_t CountInDatabase(const CDBObject& row, std::string_view table, std::string_view condition) {
  CDBObjectDatabase* database = row.GetDatabase();
  if (database == nullptr || !IsThreadGateOpen() || !ModuleEnvironment::Current().DatabaseAccessEnabled)
    return -1;
  // Starts at the failure value, so a query that succeeds without writing a result still answers
  // -1 and is not taken for zero records.
  int32_t count = -1;
  if (!database->SelectValue(&count, ToCode(DBColumnType::Long), "COUNT(*)", table, condition, ""))
    return -1;
  return count;
}

namespace {

void ReportMissing(const std::string& text) {
  LogError(text);
  if (!LoadOptions::Current().Quiet)
    ShowErrorMessage(text);
}

} // namespace

// A missing target table is treated like a key that matches nothing, so rows holding -1 or 0 still
// pass. On failure the rows already handled keep their resolved pointers and moved counters.
bool ResolveIndirectRef(const CSortDBObjectArray& table, const IndirectRef& ref) {
  const RowKeyLookup* targets = ref.table(table.GetDatabase());
  for (decltype(table.GetSize()) i = 0; i < table.GetSize(); ++i) {
    CDBObject& row = *table.GetAt(i);
    int32_t& id = ref.id(row);
    if (id == -1)
      continue;
    CDBObject* found = targets == nullptr ? nullptr : targets->FindRowByKey(id);
    if (found == nullptr) {
      if (id == 0)
        continue;
      ReportMissing(ref.missing(row, id));
      return false;
    }
    const RowRefSlot slot = ref.resolved(row);
    // Must run before the slot is set, while it still holds the old target. The comparison keeps a
    // second pass over the same rows from counting a target twice.
    if (ref.raise != nullptr && slot.Get() != found) {
      if (CDBObject* before = slot.Get())
        ref.lower(*before);
      ref.raise(*found);
      id = found->GetID();
    }
    slot.Set(found);
  }
  return true;
}

bool ResolveIndirectRefs(const CSortDBObjectArray& table, std::span<const IndirectRef> refs) {
  for (const IndirectRef& ref : refs)
    if (!ResolveIndirectRef(table, ref))
      return false;
  return true;
}

std::string FormatMessage(std::string_view format, std::initializer_list<MessageArg> args) {
  std::string text;
  auto next = args.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    // There is no escape for a percent sign: "%%d" with 5 gives "%5". The argument's type, not the
    // letter, decides how it is written. Placeholders beyond the last argument stay as text.
    const bool placeholder =
        format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 'd' || format[i + 1] == 's');
    if (!placeholder || next == args.end()) {
      text += format[i];
      continue;
    }
    if (const auto* number = std::get_if<int32_t>(&*next)) {
      // The longest int32_t, -2147483648, takes 11 characters, so the conversion cannot run out of
      // room. It writes no terminator, hence the end pointer.
      char digits[16];
      const auto result = std::to_chars(digits, digits + sizeof digits, *number);
      text.append(digits, result.ptr);
    } else {
      text += std::get<std::string_view>(*next);
    }
    ++next;
    ++i;
  }
  return text;
}

// The result is false on every path, so a CanDelete can return this call directly.
bool RefuseDeletion(const WindowContext* context, RefusalReport report, std::string_view text) {
  if (context == nullptr)
    return false;
  const bool quiet = LoadOptions::Current().Quiet;
  switch (report) {
    case RefusalReport::LogAndBoxUnlessQuiet:
      if (quiet)
        return false;
      LogError(text);
      ShowErrorMessage(text);
      break;
    case RefusalReport::LogAlwaysBoxUnlessQuiet:
      LogError(text);
      if (!quiet)
        ShowErrorMessage(text);
      break;
    case RefusalReport::BoxUnlessQuiet:
      if (!quiet)
        ShowErrorMessage(text);
      break;
    case RefusalReport::BoxAlways: ShowErrorMessage(text); break;
  }
  return false;
}

namespace {

struct CopyValue {
  const ColumnMember& to;
  template <class T>
  void operator()(T* from) const {
    // Copies only when both sides hold the same pointer type; otherwise the target keeps its
    // value.
    if (auto* target = std::get_if<T*>(&to))
      **target = *from;
  }
  void operator()(std::monostate) const {}
  void operator()(const RowRefSlot& from) const {
    if (const auto* target = std::get_if<RowRefSlot>(&to))
      target->Set(from.Get());
  }
};

} // namespace

// A copied row reference raises no use counter here; for a copy not yet in its table, Add does
// that.
void CopyColumnValues(CDBObject& from, CDBObject& to, std::span<const ColumnSpec> specs,
                      std::initializer_list<std::string_view> except) {
  for (const ColumnSpec& column : specs) {
    if (std::find(except.begin(), except.end(), column.name) != except.end())
      continue;
    const ColumnMember source = column.bind(from);
    const ColumnMember target = column.bind(to);
    std::visit(CopyValue{target}, source);
  }
}

} // namespace zelkor
