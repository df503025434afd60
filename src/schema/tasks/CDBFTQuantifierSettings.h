// 4ft quantifiers of a task (tdFTQuantifier): a quantifier type, how its
// value is compared with a threshold, its parameters and a few switches of
// the generation. The rows of a task are listed at its 4ft procedure row.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "db/CDBObjectList.h"
#include "db/CDBObjectOrder.h"
#include "db/DBTableUnit.h"
#include "schema/system/FTQuantifierSettingsView.h"

namespace zelkor {

class CDBStoredPattern;
class CDBTask;

inline constexpr DBTableInfo kTdFTQuantifier{"tdFTQuantifier", 408, 2};

// Rows of tsFTQuantifierValueType.
inline constexpr int32_t kFTValueRelCondition = 1;
inline constexpr int32_t kFTValueRelAll = 2;
inline constexpr int32_t kFTValueRelFrequencyMax = 3;
inline constexpr int32_t kFTValueAbs = 4;

class CDBFTQuantifierSettings : public DBTableRow<CDBFTQuantifierSettings, CDBObjectOrder>,
                                public FTQuantifierSettingsView {
public:
  static constexpr const DBTableInfo& kTable = kTdFTQuantifier;
  static std::span<const ColumnSpec> OwnColumns();
  static std::span<const CountedRef> CountedRefs();

  CDBFTQuantifierSettings() = default;
  // The settings' new row: ValuePar 5, every parameter 0, absolute,
  // histogram on the condition, normalisation bounds 0..1, no generation
  // range yet (-1..-1), Notice "-".
  CDBFTQuantifierSettings(int32_t id, CDBTask* task, CDBObjectList* quantifierType, CDBObjectList* compareType,
                          CDBObjectList* valueType, int32_t ord);
  // The upgrade's new row: ValuePar and ParamP 0.9, greater or equal,
  // relative to the condition; the rest as above.
  CDBFTQuantifierSettings(int32_t id, CDBTask* task, CDBObjectList* quantifierType, int32_t ord);

  // A new quantifier of `task` with every value of this one; not added.
  std::unique_ptr<CDBFTQuantifierSettings> Clone(CDBTask* task) const;

  // Into (out of) the quantifier list of the task's 4ft procedure row.
  void LinkToParent() override;
  void UnlinkFromParent() override;
  // Refused while the task has hypotheses, unless it is being deleted.
  bool CanDelete(const WindowContext* context = nullptr) override;
  std::string GetDisplayName() const override;
  bool BelongsTo(const CDBObject* owner, bool throughParents) const override;
  bool BelongsToSet(const CDBObject* set) const override;

  // Resets the parameters to the defaults of the quantifier type.
  void SetDefaultParams();
  // Relinks the row when the value type changes; the caller saves.
  void SetValueType(CDBObjectList* valueType);
  // The count a threshold stands for among `total` rows: the percentage of
  // the total rounded up when relative, else the count, truncated.
  int32_t GetThresholdCount(int32_t total) const;
  // The threshold as a share of `total` rows (0 when there are none).
  double GetRelativeThreshold(int32_t total) const;
  // Reads the stored generation range of the row back into it.
  void RefreshGenerationInfo();

  // The view the quantifier-type rules work on.
  double GetParam(FTQuantifierParam param) const override;
  void SetParam(FTQuantifierParam param, double value) override;
  bool GetParamRelativ() const override { return m_paramRelativ; }
  // Also selects the value type: relative to all rows when set, absolute
  // when clear.
  void SetParamRelativ(bool relative) override;
  bool GetPrimaryIMNormalize() const override { return m_primaryIMNormalize; }
  std::optional<int32_t> GetCompareTypeID() const override;
  std::optional<int32_t> GetFTQuantifierValueTypeID() const override;
  std::optional<int32_t> GetTaskMatrixRecordCount() const override;

  CDBTask* GetTask() const { return m_task; }
  CDBObjectList* GetQuantifierType() const { return m_quantifierType; }
  int32_t GetQuantifierTypeID() const { return m_quantifierType == nullptr ? -1 : m_quantifierType->GetID(); }
  CDBObjectList* GetValueType() const { return m_valueType; }
  CDBStoredPattern* GetStoredPattern() const { return m_storedPattern; }
  // Only for rows not yet added: the pattern's counter moves with Add.
  void SetStoredPattern(CDBStoredPattern* pattern) { m_storedPattern = pattern; }
  bool GetGenerationInfoFlag() const { return m_generationInfoFlag; }
  double GetGenerationInfoValueMin() const { return m_generationInfoValueMin; }
  double GetGenerationInfoValueMax() const { return m_generationInfoValueMax; }
  // The generation range in memory; the caller saves.
  void SetGenerationInfo(bool flag, double valueMin, double valueMax) {
    m_generationInfoFlag = flag;
    m_generationInfoValueMin = valueMin;
    m_generationInfoValueMax = valueMax;
  }
  bool GetPatternNormalize() const { return m_patternNormalize; }
  bool GetHistogramOnCondition() const { return m_histogramOnCondition; }
  CDBObjectList* GetCompareType() const { return m_compareType; }
  const std::string& GetNotice() const { return m_notice; }

private:
  friend DBTableRow;
  friend class CSortDBFTQuantifierSettingsArray;

  bool IsListedAtTask() const;
  double* ParamMember(FTQuantifierParam param);

  CDBTask* m_task = nullptr;
  CDBObjectList* m_quantifierType = nullptr;
  CDBObjectList* m_compareType = nullptr;
  double m_valuePar = 0;
  CDBObjectList* m_valueType = nullptr;
  double m_paramP = 0;
  double m_paramAlfa = 0;
  double m_paramBeta = 0;
  double m_paramDelta = 0;
  bool m_paramRelativ = false;
  CDBStoredPattern* m_storedPattern = nullptr;
  bool m_patternNormalize = false;
  bool m_histogramOnCondition = true;
  bool m_primaryIM = false;
  bool m_primaryIMNormalize = false;
  double m_primaryIMNormalizeMin = 0;
  double m_primaryIMNormalizeMax = 1;
  bool m_generationInfoFlag = false;
  double m_generationInfoValueMin = -1;
  double m_generationInfoValueMax = -1;
  std::string m_notice;

public:
  // IsValid needs it set and valid.
  static constexpr auto kRequiredParent = &CDBFTQuantifierSettings::m_task;
};

class CSortDBFTQuantifierSettingsArray : public DBTableArray<CDBFTQuantifierSettings> {
public:
  using DBTableArray::DBTableArray;
  // The load, then the value type of every count quantifier (types 18 and
  // 19) made to agree with its ParamRelativ.
  [[nodiscard]] bool Load() override;
};

// Copies each quantifier of `quantifiers` into `target`; false, keeping the
// copies added before, at the first whose Add fails.
[[nodiscard]] bool CopyFTQuantifiersToTask(CDBTask& target, const DBChildList<CDBFTQuantifierSettings>& quantifiers);

} // namespace zelkor
