// What the three kinds of rows under a reverse case share: their case, the
// case's list they stand in, and their activity-log identity (group 950,
// level 2, the case's row as parent, named "<case>.<own part>").
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/CDBWrap.h"
#include "model/CSortDBWrapArray.h"

namespace zelkor {

class CQZRMCase;

inline constexpr int32_t kRMCaseLogGroup = 950;
inline constexpr int32_t kRMCaseLogLevel = 2;

class RMCaseChild : public CDBWrap {
public:
  RMCaseChild(CDBObject* record, CQZRMCase* rmCase) : CDBWrap(record), m_case(rmCase) {}
  RMCaseChild(std::unique_ptr<CDBObject> record, CQZRMCase* rmCase) : CDBWrap(std::move(record)), m_case(rmCase) {}

  CQZRMCase* GetCase() const { return m_case; }

  bool IsRegistered() const override;
  // Into (out of) its case's list, when it has a case.
  void Register() override;
  void Unregister() override;
  bool IsActivityLogged() const override { return true; }
  int32_t GetLogGroup() const override { return kRMCaseLogGroup; }
  int32_t GetLogLevel() const override { return kRMCaseLogLevel; }
  int32_t GetParentID() const override;
  std::string GetName() const override;

protected:
  // The case's list of this kind.
  virtual CSortDBWrapArray& CaseList(CQZRMCase& rmCase) const = 0;
  // What follows the case's name and a dot.
  virtual std::string GetOwnNamePart() const = 0;

private:
  CQZRMCase* m_case;
};

} // namespace zelkor
