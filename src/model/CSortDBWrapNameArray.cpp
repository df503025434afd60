/*
 * Keeps wrappers in name order, case ignored, with the ID as tie-breaker, and makes names the list
 * does not hold yet. The name search is binary and relies on that order, so a name must not change
 * while its element stays in place.
 */
#include "model/CSortDBWrapNameArray.h"

#include "core/texts/Texts.h"

namespace zelkor {

namespace {

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// "<stem> (nn)" with n shown in at least two digits.
std::string Numbered(const std::string& stem, int32_t n) {
  std::string digits = std::to_string(n);
  if (digits.size() < 2)
    digits.insert(0, "0");
  return stem + " (" + digits + ")";
}

// The name without its last "(nn)" and the one character before it: a
// UTF-8 character is dropped whole.
std::string StemOfNumbered(const std::string& name) {
  // Steps back over UTF-8 continuation bytes to the start of the character before the "(". For
  // "Plan (07)", 9 bytes long, end starts at 5 and stops at 4, leaving "Plan".
  size_t end = name.size() - 4;
  do
    --end;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80);
  return name.substr(0, end);
}

} // namespace

int CSortDBWrapNameArray::Compare(const CDBWrap* a, const CDBWrap* b) const {
  const int byName = CompareNoCase(a->GetName(), b->GetName());
  return byName != 0 ? byName : CSortDBWrapArray::Compare(a, b);
}

bool CSortDBWrapNameArray::FindIndexByID(int32_t id, int32_t& index) const {
  for (index = 0; index < GetSize(); ++index)
    if (IDOf(GetAt(index)) == id)
      return true;
  index = -1;
  return false;
}

bool CSortDBWrapNameArray::FindIndexByName(std::string_view name, int32_t& index) const {
  // Compares the name alone, without the ID that Compare adds, so an element matches whatever its
  // ID.
  return FindInsertPosBy([name](const CDBWrap* element) { return CompareNoCase(element->GetName(), name); }, index);
}

CDBWrap* CSortDBWrapNameArray::FindByName(std::string_view name) const {
  int32_t index = 0;
  return FindIndexByName(name, index) ? GetAt(index) : nullptr;
}

bool CSortDBWrapNameArray::FindIndexByNameLinear(std::string_view name, int32_t& index) const {
  for (index = 0; index < GetSize(); ++index)
    if (EqualsNoCase(GetAt(index)->GetName(), name))
      return true;
  index = -1;
  return false;
}

std::string CSortDBWrapNameArray::MakeUniqueName(const std::string& name) const {
  int32_t index = 0;
  if (!FindIndexByName(name, index))
    return name;
  int32_t n = 1;
  std::string stem = name;
  std::string candidate = name;
  const size_t size = name.size();
  // A size over 5 keeps the indexes below in range and leaves bytes before the "(" for
  // StemOfNumbered to step over.
  if (size > 5 && name[size - 1] == ')' && name[size - 4] == '(' && IsDecimalDigit(name[size - 3]) &&
      IsDecimalDigit(name[size - 2])) {
    // With "Plan (07)" taken, n becomes 8, the next candidate is "Plan (08)" and n is left at 9.
    // Three digits do not fit the pattern, so a taken "Plan (100)" leads to "Plan (100) (01)".
    n = (name[size - 3] - '0') * 10 + (name[size - 2] - '0') + 1;
    stem = StemOfNumbered(name);
    candidate = Numbered(stem, n++);
  }
  // For a name without a number the candidate is still the taken name, so the first pass turns it
  // into "(01)".
  while (FindIndexByName(candidate, index))
    candidate = Numbered(stem, n++);
  return candidate;
}

} // namespace zelkor
