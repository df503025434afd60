// An object model for the generation engine's tests: one matrix with a few
// enumerated attributes (some boolean), and a 4ft task whose bags and
// partial cedents the tests fill with literal settings in memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "../../model/ObjectModelFixture.h"

namespace zelkor {

class CQZAttribute;
class CQZCategory;
class CQZFTCedentBagSettings;
class CQZFTCedentSettings;
class CQZFTLiteralSettings;
class CQZTaskTop;

namespace test {

class GenerationModelTest : public ObjectModelTest {
protected:
  // Attribute IDs of the fixture's data description.
  static constexpr int32_t kAge = 1;     // five categories a1..a5
  static constexpr int32_t kSex = 2;     // m (True), f (False)
  static constexpr int32_t kHalf = 3;    // yes (True), maybe (not set)
  static constexpr int32_t kColour = 4;  // three categories
  static constexpr int32_t kLetters = 5; // categories "a", "b"
  static constexpr int32_t kMarks = 6;   // categories "A", "B"
  static constexpr int32_t kTrio = 7;    // categories "a", "b", "c"

  void SetUp() override;

  CQZAttribute* Attribute(int32_t id);
  CQZCategory* Category(int32_t attribute, int32_t index);
  CQZTaskTop& Task() { return *m_task; }
  // The task's first partial cedent of the cedent type and its bag.
  CQZFTCedentSettings& Cedent(int32_t cedentType);
  CQZFTCedentBagSettings& Bag(int32_t cedentType);
  // A new partial cedent of the type, added after the others.
  CQZFTCedentSettings& AddCedent(int32_t cedentType, const std::string& name);
  // A literal setting on the attribute, added with the row's defaults.
  CQZFTLiteralSettings& AddLiteral(CQZFTCedentSettings& cedent, int32_t attribute);
  // Every literal setting of the partial cedent removed.
  void ClearLiterals(CQZFTCedentSettings& cedent);
  // Every category of the attributes gets a card of `rows` rows, each row
  // set with probability 1/density; the matrix has that many rows.
  void SetRandomCards(uint32_t seed, int32_t rows, int32_t density);
  // The category's card holds exactly these rows.
  void SetCardRows(int32_t attribute, int32_t index, int32_t rows, const std::vector<int32_t>& set);
  // The task's GenerationMsg, emptied afterwards.
  std::string TakeGenerationMsg();

private:
  CQZTaskTop* m_task = nullptr;
};

} // namespace test
} // namespace zelkor
