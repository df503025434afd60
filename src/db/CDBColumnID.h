// The key column of a table: a long whose text-dump and fetched values get
// the key offset of a dump read with offsets.
#pragma once

#include "db/CDBColumn.h"

namespace zelkor {

class CDBColumnID : public CDBColumn {
public:
  explicit CDBColumnID(std::string name);

  void SetFromVariant(const DBVariant& value) override;
  void SetFromText(std::string_view text) override;
  bool IsIDColumn() const override { return true; }

private:
  // The key offset added to the member (ShiftKey).
  void AddOffset() const;
};

} // namespace zelkor
