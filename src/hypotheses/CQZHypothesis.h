// A hypothesis of a task (tiHypothesis) in the object model: the row, the
// task it belongs to, its nine cedents (which own the literals) and its
// partial cedents, all together and by cedent position (the position lists
// own them). Its task lists it from registration to removal and owns it
// while it is listed. The procedure classes add their detail rows and
// frequency tables.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "core/arrays/Borrowing.h"
#include "core/arrays/Owning.h"
#include "core/dialogs/CSExtListBoxHiliteArray.h"
#include "hypotheses/CQZFTCedent.h"
#include "hypotheses/CQZFTCedentPart.h"
#include "hypotheses/HypothesisTexts.h"
#include "model/CDBWrap.h"
#include "model/CSortDBWrapOrderArray.h"
#include "schema/results/CDBHypothesis.h"

namespace zelkor {

class CDBObject;
class CFTCetnost;
class COutputASCII;
class CQZAttribute;
class CQZHypothesis;
class CQZTaskTop;
class CSortQZDataColumnNameArray;
struct SBKMatchSettings;

// One line of the hypothesis factory: the procedure type (tsTaskSubType
// ID), the detail row a hypothesis of it needs (none: always made) and its
// maker. A line without a maker makes no object, silently.
struct HypothesisFactoryLine {
  int32_t taskSubTypeID;
  std::optional<HypothesisResult> detail;
  std::unique_ptr<CQZHypothesis> (*make)(CDBHypothesis* row, CQZTaskTop* task);
};

class CQZHypothesis : public CDBWrap, public HypothesisTextSource {
public:
  // Over a loaded row of the task.
  CQZHypothesis(CDBHypothesis* record, CQZTaskTop* task);
  // A hypothesis of the generation on a new row (the next free key, the
  // task's row, Ord = number), not yet added.
  CQZHypothesis(CQZTaskTop* task, int32_t number);
  ~CQZHypothesis() override;

  // The object of the task's procedure type for the row; null for a line
  // without a maker, for a missing detail row, and (logged, shown unless
  // Quiet) for a procedure type outside the table.
  static std::unique_ptr<CQZHypothesis> CreateForTask(CDBHypothesis* row, CQZTaskTop& task);
  static std::unique_ptr<CQZHypothesis> CreateForTask(CDBHypothesis* row, CQZTaskTop& task,
                                                      std::span<const HypothesisFactoryLine> factory);
  static std::span<const HypothesisFactoryLine> FactoryLines();
  // One object per valid hypothesis row of the task, in the rows' order,
  // each linked into the task's list. False at the first link that fails
  // (the objects made before stay listed).
  [[nodiscard]] static bool LoadAllForTask(CQZTaskTop& task);
  [[nodiscard]] static bool LoadAllForTask(CQZTaskTop& task, std::span<const HypothesisFactoryLine> factory);

  CDBHypothesis* GetHypothesisRecord() const;
  CQZTaskTop* GetTask() const { return m_task; }
  double GetWeight() const;
  // The task row's tsTaskSubType ID, -1 without one.
  int32_t GetProcedureType() const;

  CQZFTCedent& GetCedent(HypothesisPosition position) { return m_cedents[static_cast<size_t>(position)]; }
  const CQZFTCedent& GetCedent(HypothesisPosition position) const {
    return m_cedents[static_cast<size_t>(position)];
  }
  // Owned; each partial cedent lists itself in the list of its position
  // (its Register). The list of all borrows them.
  Owning<CSortQZFTCedentPartOrderArray>& GetCedentParts(HypothesisPosition position) {
    return m_parts[static_cast<size_t>(position)];
  }
  const CSortQZFTCedentPartOrderArray& GetCedentParts(HypothesisPosition position) const {
    return m_parts[static_cast<size_t>(position)];
  }
  const CSortQZFTCedentPartOrderArray& GetAllCedentParts() const { return m_allParts; }
  // The position list of a cedent type and action state (IDs; a state
  // not given counts as 1, a type outside 2-8 as the antecedent's).
  Owning<CSortQZFTCedentPartOrderArray>& GetCedentPartList(int32_t cedentTypeID, int32_t actionStateID);
  // The same by rows (null state: not set).
  Owning<CSortQZFTCedentPartOrderArray>& GetCedentPartList(const CDBObject* cedentType, const CDBObject* actionState);
  // Into (out of) the all-parts list: the parts' Register and Unregister.
  void AddCedentPart(CQZFTCedentPart* part);
  void RemoveCedentPart(const CQZFTCedentPart* part);

  // The row, then each cedent; false at the first failure (nothing undone).
  [[nodiscard]] bool Add() override;
  // Each cedent (its literal and coefficient rows), then the row; false at
  // the first failure (what was removed stays removed).
  [[nodiscard]] bool Remove() override;
  bool IsRegistered() const override;
  // Into the task's list. Unregister also takes it out of every group of
  // the task, so no group keeps a hypothesis that is gone.
  void Register() override;
  void Unregister() override;
  // Register, the partial cedents of each position, then each cedent's
  // literals; false at the first step that fails.
  [[nodiscard]] bool LinkAfterLoad() override;
  // "" and "Name": GetText; a position's text tag: its list's text; else
  // the row.
  bool GetTagValue(std::string& text, std::string_view name) override;
  // The literal loops, "FTCedentBagI" and the partial-cedent loops.
  bool GetTagArray(TagArray*& array, std::string_view name) override;

  // The number of literals over the nine cedents.
  virtual int32_t GetLength() const;
  // The one-line text, the JSON text and the highlight parts: the base
  // forms (HypothesisTexts) unless a procedure class has its own.
  virtual std::string GetText() const;
  virtual std::string GetJson() const;
  virtual void GetHighlightParts(CSExtListBoxHiliteArray& list, intptr_t key) const;
  // The highlight parts as HTML: each part in a font of its colour,
  // attribute names bold, categories italic.
  std::string GetHtml() const;
  virtual int CompareForSort(const CQZHypothesis&) const { return 0; }
  // Both tasks use one data matrix and every position list equals the
  // other's.
  virtual bool IsEqual(const CQZHypothesis& other) const;
  // Every position extends the other's or equals it, at least one extends.
  virtual bool IsExtensionByLiterals(const CQZHypothesis& other) const;
  virtual bool IsExtensionByCategories(const CQZHypothesis& other) const;
  virtual bool IsExtendedByCategories(const CQZHypothesis& other) const;
  // The match against background-knowledge rules (CQZBKFTAARule objects):
  // code 0 and false unless the class matches rules.
  virtual bool MatchKnowledge(const CSortDBWrapArray& rules, int32_t& code, const SBKMatchSettings& settings) const;

  // What the texts read: the position lists and cedents, and the task's
  // set construction type (simple for a task without one).
  std::string ListText(HypothesisPosition position) const override;
  std::string ListJson(HypothesisPosition position) const override;
  void AddListParts(HypothesisPosition position, CSExtListBoxHiliteArray& list, intptr_t key) const override;
  bool HoldsLiterals(HypothesisPosition position) const override;
  bool HasParts(HypothesisPosition position) const override;
  int32_t SetConstructionType() const override;

  // The data column of the attribute of every literal of the nine cedents,
  // in position order, each unless present; the procedure classes add
  // their table's attributes. True.
  virtual bool CollectAttributes(Borrowing<CSortQZDataColumnNameArray>& columns) const;
  // The four-fold grids of the reports: the counts with their marginal
  // sums, and the row, column and total percentages of one table; each
  // fills the nine texts of WriteFourFoldGrid.
  void WriteFourFoldCounts(COutputASCII& output, const CFTCetnost& table) const;
  void WriteRowPercentages(COutputASCII& output, const CFTCetnost& table) const;
  void WriteColumnPercentages(COutputASCII& output, const CFTCetnost& table) const;
  void WriteTotalPercentages(COutputASCII& output, const CFTCetnost& table) const;
  // The title, the succedent header, the two rows headed by the
  // antecedent and its negation, and the totals row, lined up by tabs.
  void WriteFourFoldGrid(COutputASCII& output, std::string_view title, const std::array<std::string, 9>& cells) const;

  // Every literal of the nine cedents, in position order; true.
  bool CollectLiterals(Borrowing<CSortDBWrapArray>& literals) const;
  // Every partial cedent of the nine positions, merged; true.
  bool CollectCedentParts(Borrowing<CSortDBWrapArray>& parts) const;

protected:
  // The attribute's data column into the array unless present (none for
  // a null attribute or one without a column).
  static void CollectColumnOf(const CQZAttribute* attribute, Borrowing<CSortQZDataColumnNameArray>& columns);

private:
  void SetUpMembers();
  bool SameDataMatrix(const CQZHypothesis& other) const;
  template <class Test>
  bool ExtendsAtEveryPosition(const CQZHypothesis& other, Test extends) const;

  CQZTaskTop* m_task;
  std::array<CQZFTCedent, kHypothesisPositionCount> m_cedents;
  // Declared after the cedents: the parts die first.
  Borrowing<CSortQZFTCedentPartOrderArray> m_allParts;
  std::array<Owning<CSortQZFTCedentPartOrderArray>, kHypothesisPositionCount> m_parts;
};

// A task's hypotheses by the task row's ID, then Ord, then ID.
class CSortQZHypothesisOrderArray : public CSortDBWrapOrderArray {
public:
  int Compare(const CDBWrap* a, const CDBWrap* b) const override;
  CQZHypothesis* GetHypothesis(int32_t index) const { return static_cast<CQZHypothesis*>(GetAt(index)); }
  // The hypothesis over this row (a linear scan), or null.
  CQZHypothesis* FindByHypothesisRecord(const CDBHypothesis* row) const;
  double SumWeights() const;
};

} // namespace zelkor
