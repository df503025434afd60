// What the connection layer reads from a database's parameter table: the
// dialect parameters by name (case ignored). The parameter table implements
// it; tests supply small fakes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelkor {

class DBParamsLookup {
public:
  virtual ~DBParamsLookup() = default;
  // The text value of the named row; nullopt when the row is missing.
  virtual std::optional<std::string> FindStrValue(std::string_view name) const = 0;
  // The boolean value of the named row; nullopt when the row is missing.
  virtual std::optional<bool> FindBoolValue(std::string_view name) const = 0;
  // The integer value of the named row; nullopt when the row is missing
  // (and from lookups that hold no integer rows).
  virtual std::optional<int32_t> FindLongValue(std::string_view) const { return std::nullopt; }
};

} // namespace zelkor
