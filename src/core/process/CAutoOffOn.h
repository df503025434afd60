// Holds a flag off for the life of a scope: the mirror of CAutoOnOff. A
// flag that was on before comes back on when the scope ends; one that was
// off stays as the scope left it.
#pragma once

#include "core/process/CAutoOnOff.h"

namespace zelkor {

using CAutoOffOn = HeldFlag<false>;

} // namespace zelkor
