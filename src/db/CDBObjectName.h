// A row with a name and a notice: the base of named tables (users, tabs,
// data tables...) and of code-list and group rows.
#pragma once

#include <span>
#include <string>

#include "db/CDBObject.h"
#include "db/ColumnSpec.h"

namespace zelkor {

class CDBObjectName : public CDBObject {
public:
  // Empty Name and Notice: a row about to be loaded.
  CDBObjectName() = default;
  // Name "?" and Notice "-".
  explicit CDBObjectName(int32_t id) : CDBObject(id), m_name("?"), m_notice("-") {}
  // Notice "-".
  CDBObjectName(int32_t id, std::string name) : CDBObject(id), m_name(std::move(name)), m_notice("-") {}

  // The key, "Name" (text) and "Notice" (memo).
  static void AppendColumns(CDBColumnArray& columns);
  void DeclareColumns(CDBColumnArray& columns) override { AppendColumns(columns); }
  void BindColumns(CDBColumnArray& columns, size_t& index) override;
  std::string GetDisplayName() const override { return m_name; }

  // A different name (case counts) is set between UnlinkFromParent and
  // LinkToParent, since parents keep their children sorted by name.
  virtual void SetName(const std::string& name);
  virtual std::string GetName() const { return m_name; }
  const std::string& GetNotice() const { return m_notice; }
  void SetNotice(std::string notice) { m_notice = std::move(notice); }

protected:
  std::string m_name;
  std::string m_notice;

private:
  static std::span<const ColumnSpec> OwnColumns();
};

} // namespace zelkor
