// One step of the before-load schema ladder, as a record of a constant
// table: the engine runs the records, and the tests derive an older schema
// by undoing them, so the ladder exists once, as data.
#pragma once

#include <cstdint>
#include <string_view>

namespace zelkor {

enum class StepKind {
  DeleteAllRows,   // DELETE FROM the table, no condition
  Create,          // CREATE TABLE with its key column only
  CreateKeyIndex,  // the same with a unique index on the key column
  Add,             // a new column, filled with the default text, optionally indexed
  AddQuiet,        // Add whose failure is logged only
  AddTrueDefault,  // Add whose default is the database's literal for true
  AddCodeList,     // the four columns of a plain code list (Name, ShortName, Ord, Notice)
  AddKeyedCodeList, // the five columns of a code list with key names (Name, KeyName, ShortName, Ord, Notice)
  Drop,            // drops the column
  Statement,       // a fixed statement of the block's statement group
  InfoWhenFound,   // an information box of the statement group, shown when the last value probe found a row
  SkipIfColumnThere,    // at the block's own version only: when the column exists, the block's next steps on the
                        // same table are skipped
  SkipGroupIfNoColumn,  // when the column is gone, the block's statement group has been done already: skipped
  ValueProbe,      // SELECT column FROM table WHERE default text: records whether a row answered
  VersionWrite,    // VersionDB and the working version become the block's number plus one
};

// The type words of the steps, mapped to the database's type names.
enum class TypeWord { None, Text, Integer, Float, Boolean, DateTime, Memo };

// The fixed statements of the statement groups (BeforeLoadSteps.cpp holds
// their texts per dialect).
enum class FixedText {
  None,
  CopyMin,
  CopyMax,
  CopyAvg,
  CopyModus,
  CopyVariability,
  DropMin,
  DropMax,
  DropAvg,
  DropModus,
  DropVariability,
  DropTaskPM,
  DropPMHistogram,
  DropPMHistogramBar,
  DropPMLiteralI,
  DropPMCoefficient,
  SetDerivedSubType,
  DropDerived,
  MoveTaskFT,
  SwitchQuantifier17,
  DeleteQuantifierType17,
  MoveFTQuantifier,
  DeleteAQuantifiers,
  DeleteAQuantifierType,
  AQuantifiersDeleted,
  WidenMatrixName,
  WidenAttributeName,
  WidenCategoryName,
  DropActivityLogKeyIndex,
};

struct UpgradeStep {
  // The step runs while the working version is at most this number; 0
  // stands for the first block, which runs for 0 and below.
  int32_t block;
  std::string_view table;
  StepKind kind;
  std::string_view column = {};
  TypeWord type = TypeWord::None;
  // An SQL expression put into the UPDATE that fills a new column (a
  // number, a quoted text or another column); the condition of a value
  // probe.
  std::string_view defaultText = {};
  bool fkIndex = false;
  FixedText text = FixedText::None;
};

} // namespace zelkor
