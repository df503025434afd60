/*
 * Walks a connection string part by part, to look something up in it or to build text from it. One
 * function reads the part at a given position and another moves from part to part; look-up,
 * splitting, recognition and password masking are visitors on that walk, so they agree on where a
 * value ends. Parts carry offsets into the whole text, which lets masking cut out exactly the
 * value. No state is kept between calls.
 */
#include "db/ConnectionText.h"

#include "core/texts/Texts.h"

namespace zelkor {

namespace {

constexpr size_t kNone = std::string_view::npos;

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
  bool hasEquals = false;
  size_t valueBegin = 0;
  size_t valueEnd = 0;
  size_t partEnd = 0;  // position of the ';' after the part, or the end
  bool braced = false; // the value is "{...}", closed at innerEnd
  size_t innerBegin = 0;
  size_t innerEnd = 0;
};

// The position of the '}' that closes a braced value whose text starts at
// `begin`, passing over doubled braces; kNone when it is never closed.
size_t FindClosingBrace(std::string_view text, size_t begin) {
  // In "a}}b}" the search meets the pair at 1, goes on from 3 and returns 4. Stepping by two keeps
  // the second brace of a pair from passing as the closing one.
  for (size_t at = text.find('}', begin); at != kNone; at = text.find('}', at + 2)) {
    if (at + 1 >= text.size() || text[at + 1] != '}')
      return at;
  }
  return kNone;
}

// Reads the part that starts at `begin`.
Attribute ReadAttribute(std::string_view text, size_t begin) {
  Attribute attribute;
  const size_t equals = text.find('=', begin);
  const size_t semicolon = text.find(';', begin);
  // A part without '=' gets an empty value range at its end, so callers can take the substring
  // without a check.
  if (equals == kNone || (semicolon != kNone && semicolon < equals)) {
    const size_t end = semicolon == kNone ? text.size() : semicolon;
    attribute.key = TrimBlanks(text.substr(begin, end - begin));
    attribute.valueBegin = attribute.valueEnd = attribute.partEnd = end;
    return attribute;
  }
  attribute.key = TrimBlanks(text.substr(begin, equals - begin));
  attribute.hasEquals = true;
  attribute.valueBegin = equals + 1;
  size_t end = semicolon;
  // For "A=;B={x}" the first non-blank after "A=" is the ';' itself, so the brace of B is not
  // taken for A's.
  const size_t firstNonBlank = text.find_first_not_of(" \t", attribute.valueBegin);
  if (firstNonBlank != kNone && text[firstNonBlank] == '{') {
    const size_t close = FindClosingBrace(text, firstNonBlank + 1);
    // Never closed: the rest of the text is the value, so that masking it
    // leaves no part of a password readable.
    end = close == kNone ? kNone : text.find(';', close + 1);
    // Text between the closing brace and the ';' stays in the value range, and so is masked, but
    // outside the inner range that look-up returns.
    if (close != kNone) {
      attribute.braced = true;
      attribute.innerBegin = firstNonBlank + 1;
      attribute.innerEnd = close;
    }
  }
  if (end == kNone)
    end = text.size();
  attribute.valueEnd = end;
  attribute.partEnd = end;
  return attribute;
}

// The visitor returns false to stop the walk. Each step goes past the part's ';', so the walk ends
// even on empty parts; a final ';' yields no further part.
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

// Undoubles closing braces: "a}}b" gives "a}b".
std::string BracedValue(std::string_view inner) {
  std::string value;
  for (size_t i = 0; i < inner.size(); ++i) {
    value += inner[i];
    if (inner[i] == '}' && i + 1 < inner.size() && inner[i + 1] == '}')
      ++i;
  }
  return value;
}

bool IsPasswordKey(std::string_view key) { return EqualsNoCase(key, "PWD") || EqualsNoCase(key, "Password"); }

bool IsOpenerKey(std::string_view key) {
  return EqualsNoCase(key, "DRIVER") || EqualsNoCase(key, "DSN") || EqualsNoCase(key, "FILEDSN");
}

} // namespace

// The first match ends the walk, so later duplicates are ignored. A key without '=' gives an empty
// text, just like an absent key; HasConnectAttribute tells the two apart.
std::string FindConnectAttribute(std::string_view connectString, std::string_view key) {
  std::string value;
  ForEachAttribute(connectString, [&](const Attribute& attribute) {
    if (!EqualsNoCase(attribute.key, key))
      return true;
    if (attribute.braced)
      value = BracedValue(connectString.substr(attribute.innerBegin, attribute.innerEnd - attribute.innerBegin));
    else
      value = TrimBlanks(connectString.substr(attribute.valueBegin, attribute.valueEnd - attribute.valueBegin));
    return false;
  });
  return value;
}

bool HasConnectAttribute(std::string_view connectString, std::string_view key) {
  bool found = false;
  ForEachAttribute(connectString, [&](const Attribute& attribute) {
    // Overwriting is fine because the walk stops at the first match.
    found = EqualsNoCase(attribute.key, key);
    return !found;
  });
  return found;
}

std::string AddConnectAttribute(std::string_view connectString, std::string_view key, std::string_view value) {
  std::string result(connectString);
  if (HasConnectAttribute(result, key))
    return result;
  if (!result.empty() && result.back() != ';')
    result += ';';
  // The value goes in as given: one that holds ';' must arrive already braced.
  result.append(key).append("=").append(value).append(";");
  return result;
}

// The parts are views into the caller's text, which must outlive them.
std::vector<std::string_view> ConnectStringParts(std::string_view connectString) {
  std::vector<std::string_view> parts;
  size_t begin = 0;
  ForEachAttribute(connectString, [&](const Attribute& attribute) {
    parts.push_back(connectString.substr(begin, attribute.partEnd - begin));
    begin = attribute.partEnd + 1;
    return true;
  });
  return parts;
}

bool IsConnectionString(std::string_view text) {
  bool wellFormed = true;
  bool namesOpener = false;
  ForEachAttribute(StripOdbcPrefix(text), [&](const Attribute& attribute) {
    if (attribute.key.empty() && !attribute.hasEquals)
      return true; // an empty part, as after a final ';'
    // The walk stops at the first malformed part, so a later good one cannot reset this to true.
    // An empty text stays well formed but names no opener, and is thus a path.
    wellFormed = attribute.hasEquals && !attribute.key.empty();
    namesOpener = namesOpener || IsOpenerKey(attribute.key);
    return wellFormed;
  });
  return wellFormed && namesOpener;
}

bool SQLiteConnectString(std::string_view path, std::string& out) {
  // On refusal `out` keeps its old content.
  if (path.empty() || path.find(';') != kNone)
    return false;
  out = "Driver={SQLite3};Database=";
  out.append(path).append(";");
  return true;
}

std::string MaskPassword(std::string_view text) {
  std::string masked;
  size_t copied = 0;
  ForEachAttribute(text, [&](const Attribute& attribute) {
    // "UID=a;PWD=xy;DSN=d" becomes "UID=a;PWD=*****;DSN=d": the text up to the value is copied,
    // then the copy resumes behind it. The fixed number of asterisks hides the length; an empty
    // value is left as it is.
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
