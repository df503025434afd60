// What the rules of the 4ft quantifier types read and write of one 4ft
// quantifier setting (a tdFTQuantifier row). The setting's row class
// implements it; the rules need nothing else of the row.
#pragma once

#include <cstdint>
#include <optional>

namespace zelkor {

// The numeric fields of a setting, each stored in the column of its name.
enum class FTQuantifierParam {
  ValuePar,
  ParamP,
  ParamAlfa,
  ParamBeta,
  ParamDelta,
  PrimaryIMNormalizeMin,
  PrimaryIMNormalizeMax,
};

class FTQuantifierSettingsView {
public:
  virtual ~FTQuantifierSettingsView() = default;

  virtual double GetParam(FTQuantifierParam param) const = 0;
  virtual void SetParam(FTQuantifierParam param, double value) = 0;

  // ParamRelativ. Setting it also selects the value type: row 2 (relative to
  // all rows) when set, row 4 (absolute) when clear.
  virtual bool GetParamRelativ() const = 0;
  virtual void SetParamRelativ(bool relative) = 0;

  virtual bool GetPrimaryIMNormalize() const = 0;

  // IDs of the referenced tsCompareType and tsFTQuantifierValueType rows;
  // nullopt when the setting refers to no row.
  virtual std::optional<int32_t> GetCompareTypeID() const = 0;
  virtual std::optional<int32_t> GetFTQuantifierValueTypeID() const = 0;

  // RecordCount of the data matrix of the setting's task; nullopt when the
  // setting has no task or the task no data matrix.
  virtual std::optional<int32_t> GetTaskMatrixRecordCount() const = 0;
};

} // namespace zelkor
