// The category cards of several attributes at once, as a task's start or
// the grid's preparation needs them: the attributes over columns of one
// matrix that would each read their column alone are read in one
// statement, which passes over the matrix's rows once instead of once per
// attribute.
#pragma once

#include <cstdint>
#include <vector>

namespace zelkor {

class CQZAttribute;

// The cards of the attributes that can be read together, groups of two or
// more over one matrix; the others are left as they are. A joint read that
// fails is not reported: its attributes' own builds read them one by one
// and report. False when the user breaks off, or when the data changed
// while they were read (reported): reads one by one would find them as
// they are by then, each attribute's of another state.
[[nodiscard]] bool ReadAttributesTogether(const std::vector<CQZAttribute*>& attributes, int32_t taskID);

// Every attribute's cards, as BuildCategoryCards builds them (`taskID` -1
// when no task asks). A joint read that fails is not reported: its
// attributes are then read one by one, and those reads report. False when
// an attribute's cards cannot be built, the data changed while they were
// read together (reported) or the user breaks off.
[[nodiscard]] bool BuildCardsOfAttributes(const std::vector<CQZAttribute*>& attributes, int32_t taskID);

} // namespace zelkor
