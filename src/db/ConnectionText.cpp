#include "db/ConnectionText.h"


#include "core/Texts.h"

namespace zelkor {

namespace {

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  return text;
}

// One "key=value" part: where its value starts and ends in the whole text.
struct Attribute {
  std::string_view key;
  size_t valueBegin = 0;
  size_t valueEnd = 0;
  size_t partEnd = 0; // position of the ';' after the part, or the end
};

// Reads the part that starts at `begin`; a value that starts with '{' runs
// to the matching '}' so that it may hold ';'.
Attribute ReadAttribute(std::string_view text, size_t begin) {
  Attribute attribute;
  size_t equals = text.find('=', begin);
  size_t semicolon = text.find(';', begin);
  if (equals == std::string_view::npos || (semicolon != std::string_view::npos && semicolon < equals)) {
    attribute.key = TrimBlanks(text.substr(begin, (semicolon == std::string_view::npos ? text.size() : semicolon) - begin));
    attribute.valueBegin = attribute.valueEnd = attribute.partEnd =
        semicolon == std::string_view::npos ? text.size() : semicolon;
    return attribute;
  }
  attribute.key = TrimBlanks(text.substr(begin, equals - begin));
  size_t valueBegin = equals + 1;
  size_t end = text.find(';', valueBegin);
  size_t firstNonBlank = text.find_first_not_of(" \t", valueBegin);
  if (firstNonBlank != std::string_view::npos && text[firstNonBlank] == '{') {
    size_t close = text.find('}', firstNonBlank);
    if (close != std::string_view::npos)
      end = text.find(';', close);
  }
  if (end == std::string_view::npos)
    end = text.size();
  attribute.valueBegin = valueBegin;
  attribute.valueEnd = end;
  attribute.partEnd = end;
  return attribute;
}

template <class Visit>
void ForEachAttribute(std::string_view text, Visit visit) {
  size_t position = 0;
  while (position < text.size()) {
    Attribute attribute = ReadAttribute(text, position);
    if (!visit(attribute))
      return;
    position = attribute.partEnd + 1;
  }
}

bool IsPasswordKey(std::string_view key) { return EqualsNoCase(key, "PWD") || EqualsNoCase(key, "Password"); }

} // namespace

std::string FindConnectAttribute(std::string_view connectString, std::string_view key) {
  std::string value;
  ForEachAttribute(connectString, [&](const Attribute& attribute) {
    if (!EqualsNoCase(attribute.key, key))
      return true;
    std::string_view found =
        TrimBlanks(connectString.substr(attribute.valueBegin, attribute.valueEnd - attribute.valueBegin));
    if (found.size() >= 2 && found.front() == '{' && found.back() == '}')
      found = found.substr(1, found.size() - 2);
    value = found;
    return false;
  });
  return value;
}

bool HasConnectAttribute(std::string_view connectString, std::string_view key) {
  bool found = false;
  ForEachAttribute(connectString, [&](const Attribute& attribute) {
    found = EqualsNoCase(attribute.key, key);
    return !found;
  });
  return found;
}

std::string MaskPassword(std::string_view text) {
  std::string masked;
  size_t copied = 0;
  ForEachAttribute(text, [&](const Attribute& attribute) {
    if (IsPasswordKey(attribute.key) && attribute.valueEnd > attribute.valueBegin) {
      masked.append(text.substr(copied, attribute.valueBegin - copied));
      masked += "*****";
      copied = attribute.valueEnd;
    }
    return true;
  });
  masked.append(text.substr(copied));
  return masked;
}

std::string_view StripOdbcPrefix(std::string_view text) {
  if (text.size() >= 5 && EqualsNoCase(text.substr(0, 5), "ODBC;"))
    text.remove_prefix(5);
  return text;
}

} // namespace zelkor
