// The two code lists values need (value sub-types and infinity types), in
// memory: a metabase that writes nothing fills them from its built-in rows
// and stands as the global metabase while the object lives.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "db/CDBMetabase.h"
#include "model/description/CQZValue.h"

namespace zelkor {

class ValueCodeLists {
public:
  ValueCodeLists();
  ~ValueCodeLists();

  // A fresh value of the sub-type (1 Integer ... 5 DateTime).
  std::unique_ptr<CQZValue> Make(int32_t kind);
  // A value of the sub-type read from its text ("+inf", "-inf" too; a
  // date-time as its day number); null when the text does not parse.
  std::unique_ptr<CQZValue> FromText(int32_t kind, std::string_view text);

private:
  CDBMetabase m_metabase;
};

} // namespace zelkor
