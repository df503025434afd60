// The before-load ladder as data: the step records in their running order,
// the texts of the fixed statements per dialect and the reaction of each
// statement group to a database error. Later version ranges append their
// blocks to the step table and their texts and groups beside these.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "db/SqlDialect.h"
#include "upgrade/UpgradeStep.h"

namespace zelkor {

class CDBDatabase;

// Every step, block by block in rising order, each block's steps in order.
std::span<const UpgradeStep> BeforeLoadSteps();

// The columns that an AddCodeList or AddKeyedCodeList step adds, in order.
struct CodeListColumn {
  std::string_view name;
  TypeWord type;
};
std::span<const CodeListColumn> CodeListColumns(StepKind kind = StepKind::AddCodeList);

// The database's column type name of a type word; the integer name for
// None, which also serves the key column of a new table.
std::string TypeWordName(const CDBDatabase& database, TypeWord type);

// The text of a fixed statement for a driver kind: SQLite and PostgreSQL
// get a portable form where the original text relies on another dialect.
std::string_view FixedStatementText(FixedText text, DriverKind kind);
// Whether the statement is sent to a driver of the kind at all: a change
// that the dialect has no use for is not.
bool IsFixedStatementSent(FixedText text, DriverKind kind);

// What a failed statement group does: nothing (the ladder goes on), the
// two boxes with a version number and the end of the ladder, or the failure
// logged and shown (unless Quiet) with the ladder going on.
enum class GroupReaction { Discard, ShowNumber, ShowWorkingVersion, ShowWorkingVersionPlusOne, ReportAndGoOn };

struct StatementGroupRule {
  int32_t block;
  GroupReaction reaction;
  int32_t number = 0; // for ShowNumber
};
// The rule of the block's statement group; a block without a rule ends the
// ladder with its own number.
StatementGroupRule FindStatementGroupRule(int32_t block);

} // namespace zelkor
