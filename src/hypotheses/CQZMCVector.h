// One centre vector entry of a cluster (tiMCVectorI): the centre's value
// for one clustered attribute, i.e. one MC literal setting of the task.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/CDBWrap.h"
#include "model/CSortDBWrapArray.h"
#include "schema/results/CDBMCVectorI.h"

namespace zelkor {

class CQZMCCluster;
class CQZMCLiteralSettings;

class CQZMCVector : public CDBWrap {
public:
  // Over a loaded row.
  CQZMCVector(CDBMCVectorI* record, CQZMCCluster* cluster, CQZMCLiteralSettings* literal);
  // A new entry of the cluster (the next free key) with the value 0; the
  // caller sets the value before Add.
  CQZMCVector(CQZMCCluster* cluster, CQZMCLiteralSettings* literal);

  CDBMCVectorI* GetVectorRecord() const { return static_cast<CDBMCVectorI*>(GetRecord()); }
  CQZMCCluster* GetCluster() const { return m_cluster; }
  CQZMCLiteralSettings* GetLiteralSettings() const { return m_literal; }
  double GetValue() const;
  void SetValue(double value);
  std::string GetAttributeName() const;

  // "<attribute>= <value with 8 decimals>".
  std::string GetValueText() const;
  // The centre in the attribute's terms: a mean for numeric categories, a
  // category name near a category, else the two neighbouring categories
  // with their shares.
  std::string GetText() const;
  // The centre in the attribute's terms for reading, at 4 significant
  // digits: for numeric categories the value between their midpoints with
  // the category it stands at ("33 (31-35)") or the two it lies between
  // ("30.7 (between 26-30 and 31-35)"), else GetText (a category's name).
  std::string GetCentreText() const;
  // "(" + the values with 8 decimals joined by "; " + ")".
  static std::string FormatVectorValues(const CSortDBWrapArray& vectors);

  bool IsRegistered() const override;
  void Register() override;
  void Unregister() override;
  // "Name" and "": GetValueText; "Attribute": the attribute's name;
  // "Value": the value (0..1) at 4 significant digits; "Centre":
  // GetCentreText; else the row.
  bool GetTagValue(std::string& text, std::string_view name) override;

private:
  CQZMCCluster* m_cluster;
  CQZMCLiteralSettings* m_literal;
};

// A cluster's vectors by the Order of their MC cedent, then of their
// literal setting, then by ID.
class CSortQZMCVectorOrderArray : public CSortDBWrapArray {
public:
  int Compare(const CDBWrap* a, const CDBWrap* b) const override;
  CQZMCVector* GetVector(int32_t index) const { return static_cast<CQZMCVector*>(GetAt(index)); }
};

} // namespace zelkor
