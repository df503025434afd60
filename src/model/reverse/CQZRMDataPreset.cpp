/*
 * Ties a reverse case to another case that serves as its preset, in two passes. LoadFromDB builds
 * the objects with no preset case, and LinkPresetCases fills it in once the root holds all cases,
 * since a preset may name a case built later. Until then the name of a preset ends in a question
 * mark.
 */
#include "model/reverse/CQZRMDataPreset.h"

#include "core/files/AppLog.h"
#include "model/CQZMetabase.h"
#include "model/WrapLoading.h"
#include "model/reverse/CQZRMCase.h"
#include "schema/reverse/CDBRMCase.h"
#include "schema/reverse/CDBRMDataPreset.h"

namespace zelkor {

CQZRMDataPreset::CQZRMDataPreset(CDBRMDataPreset* record, CQZRMCase& rmCase) : RMCaseChild(record, &rmCase) {}

CQZRMDataPreset::CQZRMDataPreset(std::unique_ptr<CDBRMDataPreset> record, CQZRMCase& rmCase, CQZRMCase* presetCase)
    : RMCaseChild(std::move(record), &rmCase), m_presetCase(presetCase) {}

CQZRMDataPreset::~CQZRMDataPreset() = default;

CDBRMDataPreset* CQZRMDataPreset::GetPresetRecord() const { return static_cast<CDBRMDataPreset*>(GetRecord()); }

// The preset case is taken as given; with null, LinkPresetCases looks it up once the clone stands
// in its case's list.
std::unique_ptr<CQZRMDataPreset> CQZRMDataPreset::CloneTo(CQZRMCase& rmCase, CQZRMCase* presetCase) const {
  return std::make_unique<CQZRMDataPreset>(GetPresetRecord()->Clone(rmCase.GetCaseRecord()), rmCase, presetCase);
}

CSortDBWrapArray& CQZRMDataPreset::CaseList(CQZRMCase& rmCase) const { return rmCase.DataPresets(); }

std::string CQZRMDataPreset::GetOwnNamePart() const {
  return m_presetCase == nullptr ? "?" : m_presetCase->GetName();
}

bool CSortQZRMDataPresetArray::LoadFromDB(CQZRMCase& rmCase) {
  return LoadChildWrappers(rmCase.GetCaseRecord()->Presets(), [&rmCase](CDBRMDataPreset* row) {
    return row->IsValid() ? std::make_unique<CQZRMDataPreset>(row, rmCase) : nullptr;
  });
}

bool CSortQZRMDataPresetArray::LinkPresetCases() {
  CQZMetabase* root = CQZMetabase::Current();
  for (CDBWrap* element : *this) {
    auto* preset = static_cast<CQZRMDataPreset*>(element);
    // Presets that already have their case are passed over, so the call can be repeated after a
    // failure or for newly added presets.
    if (preset->GetPresetCase() != nullptr)
      continue;
    const CDBRMCase* row = preset->GetPresetRecord()->GetBestCase();
    auto* found = row == nullptr || root == nullptr ? nullptr : static_cast<CQZRMCase*>(root->RMCases().FindByRecord(row));
    if (found == nullptr) {
      // The preset case is still null here, so a preset of case A is logged as A.? and the row ID
      // tells which one it is.
      LogError("The data preset " + std::to_string(preset->GetPresetRecord()->GetID()) + " of '" +
               preset->GetName() + "' names no loaded reverse case.");
      return false;
    }
    preset->SetPresetCase(found);
  }
  return true;
}

} // namespace zelkor
