// The task wrapper's attribute lists: the wrappers of a task's attribute
// cedents (a named group of attributes, each named by one literal) and of
// their literals, kept in the core rows' order (Ord, then ID).
//
// Written once over the worker program's tag (as the rest of the task
// model) and over the core cedent definition: the clustering worker wraps
// its MC cedents with it, the SDKL worker its row and column KL cedents
// (see the aliases at the end).
#pragma once

#include <cstdint>
#include <memory>

#include "model/CQZValidator.h"
#include "model/description/CQZAttribute.h"
#include "tasks/AttributeCedentSettings.h"
#include "tasks/CQZKLCedentSettings.h"
#include "tasks/CQZMCCedentSettings.h"
#include "tasks/CQZMCLiteralSettings.h"
#include "workers/common/GridTaskModel.h"

namespace zelkor {

// Owned wrappers sorted by their core rows' Ord, then ID.
template <class Wrapper>
using GridOrderList = Owning<GridWrapArray<Wrapper, CSortDBWrapOrderArray>>;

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

  // In the parent cedent's literal list, which owns it.
  bool IsRegistered() const override { return this->IsListedIn(m_parent->m_literals, this); }
  void RegisterInParent() override { (void)this->ListIn(m_parent->m_literals); }         // listed already: stays
  void UnregisterFromParent() override { (void)this->UnlistFrom(m_parent->m_literals); } // not listed: nothing to do

private:
  Cedent* m_parent;
};

// An attribute cedent of a task wrapper: it registers in the task's list
// that the task gives it (the clustering task's MC cedents, the SDKL
// task's row or column list by the cedent type).
template <class Tag, class Definition>
class GridAttributeCedentSettings : public GridQZWrap<AttributeCedentSettings<Definition>> {
public:
  using Core = AttributeCedentSettings<Definition>;
  using Literal = GridAttributeLiteralSettings<Tag, Definition>;
  using LiteralList = GridOrderList<Literal>;
  using List = GridOrderList<GridAttributeCedentSettings>;

  GridAttributeCedentSettings(GridTask<Tag>* parent, Core* core, List& list)
      : GridQZWrap<Core>(core), m_parent(parent), m_list(list) {}

  // One loaded wrapper per core cedent of `cores`, each registered in
  // `into`; false at the first that fails.
  [[nodiscard]] static bool CreateAll(GridTask<Tag>* parent, const AttributeCedentList<Definition>& cores,
                                      List& into) {
    for (int32_t i = 0; i < cores.GetSize(); ++i)
      if (!LoadAndHandOver(std::make_unique<GridAttributeCedentSettings>(parent, cores.GetCedent(i), into)))
        return false;
    return true;
  }

  bool IsRegistered() const override { return this->IsListedIn(m_list, this); }
  void RegisterInParent() override { (void)this->ListIn(m_list); }         // listed already: stays
  void UnregisterFromParent() override { (void)this->UnlistFrom(m_list); } // not listed: nothing to do
  // Registered, then the wrappers of the core cedent's literals; false at
  // the first that fails.
  [[nodiscard]] bool Load() override {
    this->RegisterInParent();
    const auto& literals = this->GetCore()->GetLiterals();
    for (int32_t i = 0; i < literals.GetSize(); ++i)
      if (!LoadAndHandOver(std::make_unique<Literal>(this, static_cast<typename Literal::Core*>(literals.GetAt(i)))))
        return false;
    return true;
  }

  GridTask<Tag>* GetParent() const { return m_parent; }
  const LiteralList& GetLiterals() const { return m_literals; }
  int32_t GetChildCount() const { return m_literals.GetSize(); }
  bool IsEnabled() const { return m_enabled; }
  void SetEnabled(bool enabled) { m_enabled = enabled; }

private:
  friend Literal;

  GridTask<Tag>* m_parent;
  List& m_list;
  LiteralList m_literals;
  bool m_enabled = true;
};

// The literals of every cedent of the list.
template <class Cedent>
int32_t TotalChildCount(const GridOrderList<Cedent>& cedents) {
  int32_t count = 0;
  for (const Cedent* cedent : cedents)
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
