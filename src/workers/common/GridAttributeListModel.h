// The task wrapper's attribute lists: the wrappers of a task's attribute
// cedents (a named group of attributes, each named by one literal) and of
// their literals, kept in the core rows' order (Ord, then ID).
//
// Written once over the worker program's tag (as the rest of the task
// model) and over the core cedent definition: the clustering worker wraps
// its MC cedents with it, the SDKL worker its row and column KL cedents
// (see the aliases at the end).
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "db/CDBObjectOrder.h"
#include "model/CQZValidator.h"
#include "model/description/CQZAttribute.h"
#include "tasks/AttributeCedentSettings.h"
#include "tasks/CQZKLCedentSettings.h"
#include "tasks/CQZMCCedentSettings.h"
#include "tasks/CQZMCLiteralSettings.h"
#include "workers/common/GridTaskModel.h"

namespace zelkor {

// Owned wrappers sorted by their core rows' Ord, then ID; a row without an
// Ord sorts first.
template <class Wrapper>
class GridOrderList {
public:
  using const_iterator = typename std::vector<std::unique_ptr<Wrapper>>::const_iterator;

  // Takes the wrapper into its place, after the equal ones.
  Wrapper* Insert(std::unique_ptr<Wrapper> wrapper) {
    const auto at = std::upper_bound(m_items.begin(), m_items.end(), wrapper,
                                     [](const auto& a, const auto& b) { return KeyOf(*a) < KeyOf(*b); });
    return m_items.insert(at, std::move(wrapper))->get();
  }
  // Hands the wrapper back without deleting it; null when not a member.
  std::unique_ptr<Wrapper> Take(const Wrapper* wrapper) {
    const auto at = m_items.begin() + (Find(wrapper) - m_items.cbegin());
    if (at == m_items.end())
      return nullptr;
    std::unique_ptr<Wrapper> taken = std::move(*at);
    m_items.erase(at);
    return taken;
  }
  bool Contains(const Wrapper* wrapper) const { return Find(wrapper) != m_items.end(); }
  int32_t GetSize() const { return static_cast<int32_t>(m_items.size()); }
  bool IsEmpty() const { return m_items.empty(); }
  Wrapper* GetAt(int32_t index) const { return m_items[static_cast<size_t>(index)].get(); }
  const_iterator begin() const { return m_items.begin(); }
  const_iterator end() const { return m_items.end(); }

private:
  static std::pair<int32_t, int32_t> KeyOf(const Wrapper& wrapper) {
    const CDBObject* row = wrapper.GetCore()->GetRecord();
    const auto* ordered = dynamic_cast<const CDBObjectOrder*>(row);
    return {ordered == nullptr ? -1 : ordered->GetOrd(), row == nullptr ? 0 : row->GetID()};
  }
  const_iterator Find(const Wrapper* wrapper) const {
    return std::find_if(m_items.begin(), m_items.end(), [wrapper](const auto& item) { return item.get() == wrapper; });
  }

  std::vector<std::unique_ptr<Wrapper>> m_items;
};

template <class Tag, class Definition>
class GridAttributeCedentSettings;

template <class Tag, class Definition>
class GridAttributeLiteralSettings
    : public GridQZWrap<typename attribute_settings::LiteralClassOf<Definition>::type> {
public:
  using Core = typename attribute_settings::LiteralClassOf<Definition>::type;
  using Cedent = GridAttributeCedentSettings<Tag, Definition>;

  GridAttributeLiteralSettings(Cedent* parent, Core* core) : GridQZWrap<Core>(core), m_parent(parent) {}
  Cedent* GetParent() const { return m_parent; }
  CQZAttribute* GetAttribute() const { return this->GetCore()->GetAttribute(); }

private:
  Cedent* m_parent;
};

template <class Tag, class Definition>
class GridAttributeCedentSettings : public GridQZWrap<AttributeCedentSettings<Definition>> {
public:
  using Core = AttributeCedentSettings<Definition>;
  using Literal = GridAttributeLiteralSettings<Tag, Definition>;
  using LiteralList = GridOrderList<Literal>;
  using List = GridOrderList<GridAttributeCedentSettings>;

  GridAttributeCedentSettings(GridTask<Tag>* parent, Core* core) : GridQZWrap<Core>(core), m_parent(parent) {}

  // One loaded wrapper per core cedent of `cores`, taken into `into` in
  // order. A wrapper over loaded core objects always loads, so this
  // answers true; the answer keeps the load's shape for its callers.
  [[nodiscard]] static bool CreateAll(GridTask<Tag>* parent, const AttributeCedentList<Definition>& cores,
                                      List& into) {
    for (int32_t i = 0; i < cores.GetSize(); ++i) {
      auto cedent = std::make_unique<GridAttributeCedentSettings>(parent, cores.GetCedent(i));
      if (!cedent->Load())
        return false;
      (void)into.Insert(std::move(cedent)); // always stored at its place
    }
    return true;
  }

  // Wraps the core cedent's literals in order.
  [[nodiscard]] bool Load() {
    const auto& literals = this->GetCore()->GetLiterals();
    for (int32_t i = 0; i < literals.GetSize(); ++i)
      (void)m_literals.Insert( // always stored, at its place
          std::make_unique<Literal>(this, static_cast<typename Literal::Core*>(literals.GetAt(i))));
    return true;
  }

  GridTask<Tag>* GetParent() const { return m_parent; }
  const LiteralList& GetLiterals() const { return m_literals; }
  int32_t GetChildCount() const { return m_literals.GetSize(); }
  bool IsEnabled() const { return m_enabled; }
  void SetEnabled(bool enabled) { m_enabled = enabled; }

private:
  GridTask<Tag>* m_parent;
  LiteralList m_literals;
  bool m_enabled = true;
};

// The literals of every cedent of the list.
template <class Cedent>
int32_t TotalChildCount(const GridOrderList<Cedent>& cedents) {
  int32_t count = 0;
  for (const auto& cedent : cedents)
    count += cedent->GetChildCount();
  return count;
}

// The end of a generation for the cedents. The attributes keep no
// generation data besides their cards (released on their own), so ending
// them leaves the cedents inactive.
template <class Cedent>
void DoneCedentLiterals(const GridOrderList<Cedent>& cedents) {
  for (const auto& cedent : cedents)
    cedent->SetEnabled(false);
}

// Every literal's attribute drops its cached property cards.
template <class Cedent>
void ReleaseCedentLiterals(const GridOrderList<Cedent>& cedents) {
  for (const auto& cedent : cedents)
    for (const auto& literal : cedent->GetLiterals())
      if (CQZAttribute* attribute = literal->GetAttribute())
        attribute->ReleaseBitStrings();
}

// Runs the procedure's check of each cedent in order: false at the first
// that fails, unless the validator is silent (then every cedent is
// checked and the answer is true; the validator tells).
template <class Cedent, class Check>
bool CheckMCCedentList(const GridOrderList<Cedent>& cedents, CQZValidator& validator, Check check) {
  for (const auto& cedent : cedents)
    if (!check(*cedent, validator) && !validator.IsSilent())
      return false;
  return true;
}

// The clustering worker's MC cedents and the SDKL worker's KL cedents.
using CMCMCCedentSettings = GridAttributeCedentSettings<MCTaskModelTag, MCDefinition>;
using CMCMCLiteralSettings = GridAttributeLiteralSettings<MCTaskModelTag, MCDefinition>;
using CSortMCMCCedentSettingsOrderArray = CMCMCCedentSettings::List;
using CSortMCMCLiteralSettingsOrderArray = CMCMCCedentSettings::LiteralList;

using CDKKLCedentSettings = GridAttributeCedentSettings<DKTaskModelTag, KLDefinition>;
using CDKKLLiteralSettings = GridAttributeLiteralSettings<DKTaskModelTag, KLDefinition>;
using CSortDKKLCedentSettingsOrderArray = CDKKLCedentSettings::List;
using CSortDKKLLiteralSettingsOrderArray = CDKKLCedentSettings::LiteralList;

} // namespace zelkor
