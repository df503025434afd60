/*
 * Looks up the initial testing type by its TrainingSet code at construction.
 */
#include "model/cards/CDataFiltr.h"

namespace zelkor {

CDataFiltr::CDataFiltr() : m_testingType(FindDBTestingType(static_cast<int32_t>(TestingType::TrainingSet))) {}

} // namespace zelkor
