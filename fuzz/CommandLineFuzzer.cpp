// The command line on any arguments (the input split at NUL and LF), and
// the masking of passwords in what it takes: every argument and the given
// connection string are masked, and the result is checked against a reading
// of the ODBC connection-string rules written here on its own, so a reading
// shared by the masker and its check cannot hide a leak.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/process/CQZBaseCommandLineInfo.h"
#include "db/ConnectionText.h"
#include "fuzz/FuzzSupport.h"

namespace zelkor::fuzz {
namespace {

constexpr size_t kMaxArguments = 64;

struct OdbcAttribute {
  std::string key;
  std::string value;
};

bool IsAsciiEqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i]))
      return false;
  }
  return true;
}

bool IsPasswordKeyword(std::string_view key) {
  return IsAsciiEqualNoCase(key, "PWD") || IsAsciiEqualNoCase(key, "Password");
}

// The attributes of a connection string by the ODBC rules: "key=value"
// parts separated by ';'; a value that starts with '{' runs to the first
// '}' that is not doubled ("}}" stands for one '}') and may hold ';'.
// Nothing for a text outside the plain form of those rules (a part without
// '=', blanks or braces in a key, an unclosed brace, text after a closing
// brace, '{' inside an unbraced value): drivers refuse such texts or read
// them each in their own way, so there is no one right mask to compare.
std::optional<std::vector<OdbcAttribute>> ReadOdbcAttributes(std::string_view text) {
  std::vector<OdbcAttribute> attributes;
  size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == ';') {
      ++pos;
      continue;
    }
    const size_t equals = text.find('=', pos);
    if (equals == std::string_view::npos)
      return std::nullopt;
    OdbcAttribute attribute{std::string(text.substr(pos, equals - pos)), {}};
    if (attribute.key.find_first_of("{}; \t") != std::string::npos)
      return std::nullopt;
    size_t next = equals + 1;
    if (next < text.size() && text[next] == '{') {
      for (++next;; ++next) {
        if (next >= text.size())
          return std::nullopt;
        if (text[next] == '}') {
          if (next + 1 < text.size() && text[next + 1] == '}') {
            attribute.value += '}';
            ++next;
            continue;
          }
          break;
        }
        attribute.value += text[next];
      }
      ++next; // past the closing brace
      if (next < text.size() && text[next] != ';')
        return std::nullopt;
    } else {
      const size_t end = std::min(text.find(';', next), text.size());
      attribute.value = std::string(text.substr(next, end - next));
      if (attribute.value.find('{') != std::string::npos)
        return std::nullopt;
      next = end;
    }
    attributes.push_back(std::move(attribute));
    pos = next + 1;
  }
  return attributes;
}

// The masked text reads as the same attributes, each password value made of
// '*' only and every other value unchanged.
void CheckMasking(std::string_view text) {
  const std::string masked = MaskPassword(text);
  const std::optional<std::vector<OdbcAttribute>> original = ReadOdbcAttributes(text);
  if (!original)
    return;
  const std::optional<std::vector<OdbcAttribute>> shown = ReadOdbcAttributes(masked);
  Check(shown.has_value() && shown->size() == original->size(), "masking keeps the attributes");
  for (size_t i = 0; i < original->size(); ++i) {
    const OdbcAttribute& before = (*original)[i];
    const OdbcAttribute& after = (*shown)[i];
    Check(after.key == before.key, "masking keeps the keys");
    if (IsPasswordKeyword(before.key))
      Check(after.value.find_first_not_of('*') == std::string::npos, "a password is masked whole");
    else
      Check(after.value == before.value, "masking keeps the other values");
  }
}

} // namespace
} // namespace zelkor::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zelkor;
  fuzz::SilenceLogs();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> arguments;
  for (size_t begin = 0; begin <= bytes.size() && arguments.size() < fuzz::kMaxArguments;) {
    const size_t end = std::min(bytes.find_first_of(std::string_view("\0\n", 2), begin), bytes.size());
    arguments.emplace_back(bytes.substr(begin, end - begin));
    begin = end + 1;
  }
  std::vector<const char*> pointers{"zelkor-fuzz"}; // the program's own name comes first
  for (const std::string& argument : arguments)
    pointers.push_back(argument.c_str());

  CQZBaseCommandLineInfo info;
  info.ParseCommandLine(pointers);
  fuzz::Check(info.m_rawArguments.size() == arguments.size(), "every argument is kept");
  fuzz::Check(info.m_allParams.size() == arguments.size(), "every argument reaches the parser");
  for (const std::string& argument : arguments)
    fuzz::CheckMasking(argument);
  fuzz::CheckMasking(info.m_connectionString);
  return 0;
}
