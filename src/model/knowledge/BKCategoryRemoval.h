// Before a category's row goes, background knowledge that names it goes:
// the dependencies whose row category it is, and every condition or rule
// literal that chooses it (a literal kept without it would widen to every
// category of its attribute, and its coefficient row would point nowhere).
#pragma once

namespace zelkor {

class CQZCategory;

// False at the first object whose removal failed; it and what was not yet
// reached stay, stored and listed.
[[nodiscard]] bool RemoveKnowledgeNamingCategory(CQZCategory& category);

} // namespace zelkor
