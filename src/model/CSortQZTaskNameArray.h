// Tasks by Name, then ID: the root's two task arrays and a task group's
// members. The task classes live a floor above the model; here a task is
// the named wrapper it derives from.
#pragma once

#include "model/CSortDBWrapNameArray.h"

namespace zelkor {

class CSortQZTaskNameArray : public CSortDBWrapNameArray {};

} // namespace zelkor
