// What the attribute-set enumeration reads of one MC cedent of a
// clustering task: its length bounds and its literal settings in order.
#pragma once

#include <cstdint>

#include "counting/MCLiteralView.h"

namespace zelkor {

class MCCedentView {
public:
  virtual ~MCCedentView() = default;
  virtual int32_t GetMinLen() const = 0;
  virtual int32_t GetMaxLen() const = 0;
  virtual int32_t GetLiteralCount() const = 0;
  virtual const MCLiteralView& GetLiteral(int32_t position) const = 0;
  // The tsCedentType ID of the cedent.
  virtual int32_t GetCedentTypeID() const = 0;
};

} // namespace zelkor
