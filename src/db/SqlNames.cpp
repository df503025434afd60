#include "db/SqlNames.h"

#include "core/texts/Texts.h"

namespace zelkor {

namespace {

// Words of the SQL dialects this system meets that may not name a new table
// or column; compared without regard to case.
constexpr std::string_view kReservedWords[] = {
#include "db/SqlReservedWords.inc"
};

bool IsSqlAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsSqlDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::span<const std::string_view> GetReservedSQLWords() { return kReservedWords; }

bool IsValidSQLName(std::string_view name) {
  if (name.empty() || !IsSqlAsciiLetter(name.front()))
    return false;
  for (char c : name.substr(1))
    if (!IsSqlAsciiLetter(c) && !IsSqlDigit(c) && c != '_' && c != '.')
      return false;
  for (std::string_view word : kReservedWords)
    if (EqualsNoCase(name, word))
      return false;
  return true;
}

} // namespace zelkor
