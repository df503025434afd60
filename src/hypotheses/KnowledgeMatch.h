// Matching of hypotheses against the background-knowledge 4ft rules: a 4ft
// rule (lenient or strict, with category options per cedent) and a CF
// histogram. The hypothesis classes hand over what of themselves the rules
// read, so the matching itself knows no hypothesis class.
#pragma once

#include <cstdint>
#include <vector>

#include "model/knowledge/BKLiteralMatch.h"

namespace zelkor {

class BKHypothesisLiteral;
class CCFCetnost;
class CQZAttribute;
class CSortDBWrapArray;

// The result codes of a match.
inline constexpr int32_t kKnowledgeNoMatch = 1;
inline constexpr int32_t kKnowledgeMatch = 2;
inline constexpr int32_t kKnowledgeCFWeakMatch = 3;
inline constexpr int32_t kKnowledgeCFStrongMatch = 4;

inline constexpr int32_t kLenientKnowledgeMatch = 1;

// The mode (1 lenient, any other strict) and the category options of each
// cedent.
struct SBKMatchSettings {
  int32_t Mode = 0;
  SBKMatchModes Antecedent;
  SBKMatchModes Succedent;
  SBKMatchModes Condition;
};

// A literal of a 4ft hypothesis and whether it is the only literal of a
// disjunctive partial cedent.
struct FTKnowledgeLiteral {
  const BKHypothesisLiteral* literal;
  bool aloneInDisjunction = false;
};

struct FTKnowledgeView {
  std::vector<FTKnowledgeLiteral> antecedent;
  std::vector<FTKnowledgeLiteral> succedent;
  std::vector<FTKnowledgeLiteral> condition;
};

// The first rule of the list (CQZBKFTAARule objects) that matches gives
// the code 2 and true; none: code 1, false.
bool MatchFTKnowledge(const CSortDBWrapArray& rules, const FTKnowledgeView& hypothesis,
                      const SBKMatchSettings& settings, int32_t& code);

// A histogram of the attribute under the condition literals: code 2 (true
// at once) for a rule whose antecedent names a condition category and
// whose succedent covers at least half of the histogram, else 4 for a
// strong match, 3 for a match (true), 1 for none (false).
bool MatchCFKnowledge(const CSortDBWrapArray& rules, const std::vector<const BKHypothesisLiteral*>& condition,
                      const CQZAttribute* attribute, const CCFCetnost& histogram, int32_t& code);

} // namespace zelkor
