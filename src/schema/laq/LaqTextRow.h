// The form that LAQs, LAQ patterns and LAQ templates share: a procedure,
// the group that lists the row, a short name, a source and a mapped text, a
// description and a persistent use counter that refuses the row's deletion
// while it is not 0.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "db/DBTableUnit.h"
#include "schema/system/CodeLists.h"

namespace zelkor {

// `Base` is CDBObjectName or a form of it that keeps its own database;
// `Group` is the group table that lists the rows. Self gives the words of
// its refusal as kInUseMessage ("%s": the Name).
template <class Self, class Base, class Group>
class LaqTextRow : public DBTableRow<Self, Base> {
  using Row = DBTableRow<Self, Base>;

public:
  LaqTextRow() = default;
  // A new row: ShortName is the Name (and marked so), Description "-".
  LaqTextRow(int32_t id, std::string name, CDBObjectList* taskType, Group* group)
      : Row(id, name), m_taskType(taskType), m_shortName(std::move(name)), m_shortNameDefault(true), m_group(group),
        m_description("-") {}

  // Refused while the counter that the database holds is not 0; told in a
  // box unless "Quiet".
  bool CanDelete(const WindowContext* context = nullptr) override {
    if (!Row::CanDelete(context))
      return false;
    if (ReadInUse(*this, m_savedCountUsed))
      return RefuseDeletion(context, RefusalReport::BoxUnlessQuiet, FormatMessage(Self::kInUseMessage, {this->m_name}));
    return true;
  }

  int32_t& UseCounter() { return m_savedCountUsed; }
  CDBObjectList* GetTaskType() const { return m_taskType; }
  Group* GetGroup() const { return m_group; }
  const std::string& GetShortName() const { return m_shortName; }
  void SetShortName(std::string text) { m_shortName = std::move(text); }
  void SetSourceText(std::string text) { m_sourceText = std::move(text); }
  void SetMappedText(std::string text) { m_mappedText = std::move(text); }
  bool IsShortNameDefault() const { return m_shortNameDefault; }
  const std::string& GetSourceText() const { return m_sourceText; }
  const std::string& GetMappedText() const { return m_mappedText; }
  const std::string& GetDescription() const { return m_description; }
  int32_t GetUpdateVersion() const { return m_updateVersion; }

protected:
  // "LaqTaskTypeID" to "ParentGroupID", the columns before any of Self's
  // own.
  static constexpr std::array<ColumnSpec, 4> LeadingColumns() {
    return {
        RefCol<&LaqTextRow::m_taskType>("LaqTaskTypeID", &TableOf<CDBLaqTaskType>),
        Col<&LaqTextRow::m_shortName>("ShortName", DBColumnType::Text),
        Col<&LaqTextRow::m_shortNameDefault>("ShortNameDefault", DBColumnType::Boolean),
        RefCol<&LaqTextRow::m_group>("ParentGroupID", &TableOf<Group>),
    };
  }
  // "SourceText" to "wUpdateVer", the columns after Self's own.
  static constexpr std::array<ColumnSpec, 5> TrailingColumns() {
    return {
        Col<&LaqTextRow::m_sourceText>("SourceText", DBColumnType::Text),
        Col<&LaqTextRow::m_mappedText>("MappedText", DBColumnType::Text),
        Col<&LaqTextRow::m_description>("Description", DBColumnType::Memo),
        Col<&LaqTextRow::m_savedCountUsed>("wSavedCountUsed", DBColumnType::Long),
        Col<&LaqTextRow::m_updateVersion>("wUpdateVer", DBColumnType::Long),
    };
  }

  // What a copy keeps beyond its new constructor: the short name with its
  // flag, both texts, the description and the notice.
  void CopyTextsTo(LaqTextRow& copy) const {
    copy.m_shortName = m_shortName;
    copy.m_shortNameDefault = m_shortNameDefault;
    copy.m_sourceText = m_sourceText;
    copy.m_mappedText = m_mappedText;
    copy.m_description = m_description;
    copy.m_notice = this->m_notice;
  }

  CDBObjectList* m_taskType = nullptr;
  std::string m_shortName;
  bool m_shortNameDefault = false;
  Group* m_group = nullptr;
  std::string m_sourceText;
  std::string m_mappedText;
  std::string m_description;
  int32_t m_savedCountUsed = 0;
  int32_t m_updateVersion = 0;
};

} // namespace zelkor
