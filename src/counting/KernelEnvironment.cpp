#include "counting/KernelEnvironment.h"

#include "counting/CLnFaktTab.h"

namespace zelkor {

namespace {

// The process-wide slots; one owner (the process context) binds into them.
struct KernelSlots {
  CLnFaktTab ownTable;
  CLnFaktTab* boundTable = nullptr;
};

KernelSlots& Slots() {
  static KernelSlots slots;
  return slots;
}

} // namespace

CLnFaktTab& SharedLnFaktTab() {
  KernelSlots& slots = Slots();
  return slots.boundTable ? *slots.boundTable : slots.ownTable;
}

void BindSharedLnFaktTab(CLnFaktTab* table) { Slots().boundTable = table; }

} // namespace zelkor
