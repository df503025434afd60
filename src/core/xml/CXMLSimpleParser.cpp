/*
 * Turns XML text into a tree of nodes by recursive descent over one buffer, m_text. CreateRootNode
 * has to run first; Parse then joins the lines, converts the encoding, evens out blanks in place
 * and walks the content. The walking methods hand each other half-open ranges [pos, end) of that
 * buffer, and the end tag of an element is located before its content is read, so each recursion
 * stays within known bounds. A failure goes through Fail, whose false travels up the callers and
 * ends the parse.
 */
#include "core/xml/CXMLSimpleParser.h"

#include <algorithm>
#include <utility>

#include "core/files/AppLog.h"
#include "core/values/Numbers.h"
#include "core/texts/TextEncoding.h"
#include "core/texts/TextEscape.h"
#include "core/texts/Texts.h"

namespace zelkor {

namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// Encodings read as they are.
constexpr std::string_view kUtf8Names[] = {"UTF-8", "UTF8", "US-ASCII", "ASCII"};

std::string_view Trim(std::string_view text) {
  size_t first = text.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos)
    return {};
  return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

// The encoding named by a leading XML declaration; empty when none.
std::string_view DeclaredEncoding(std::string_view text) {
  // In a blank text the search gives npos, which min turns into the size; substr would throw on
  // npos itself.
  text = text.substr(std::min(text.size(), text.find_first_not_of(kWhiteSpace)));
  if (text.substr(0, 5) != "<?xml")
    return {};
  std::string_view declaration = text.substr(0, text.find("?>"));
  size_t pos = declaration.find("encoding");
  if (pos == std::string_view::npos)
    return {};
  // 8 is the length of "encoding"; blanks are allowed on both sides of the '='.
  pos = declaration.find_first_not_of(kWhiteSpace, pos + 8);
  if (pos == std::string_view::npos || declaration[pos] != '=')
    return {};
  pos = declaration.find_first_not_of(kWhiteSpace, pos + 1);
  if (pos == std::string_view::npos || (declaration[pos] != '"' && declaration[pos] != '\''))
    return {};
  // The value ends at the same kind of quote that opened it.
  size_t close = declaration.find(declaration[pos], pos + 1);
  if (close == std::string_view::npos)
    return {};
  return declaration.substr(pos + 1, close - pos - 1);
}

std::string Position(size_t pos) { return IntToString(static_cast<int32_t>(pos)); }

} // namespace

CXMLSimpleParser::CXMLSimpleParser() = default;
CXMLSimpleParser::~CXMLSimpleParser() = default;

bool CXMLSimpleParser::CreateRootNode() {
  // An earlier tree is freed here, while the serial numbers go on counting.
  m_root = std::make_unique<CXMLUzel>(++m_nodeSerial, "XML", nullptr);
  return true;
}

bool CXMLSimpleParser::Parse(const std::vector<std::string>& lines) {
  // The root is missing before CreateRootNode and again after DeleteTree.
  if (m_root == nullptr)
    return Fail("CXMLSimpleParser::Parse - no root node");
  m_text = JoinLines(lines);
  if (!ConvertDeclaredEncoding())
    return false;
  // Preprocessing follows the conversion because it looks for single ASCII bytes, and error
  // positions then refer to the converted text.
  Preprocess();
  return ParseXMLUzelList(*m_root, 0, m_text.size(), 0);
}

bool CXMLSimpleParser::ParseBytes(std::string_view bytes) {
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    size_t newline = bytes.find('\n');
    std::string_view line = bytes.substr(0, newline);
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    lines.emplace_back(line);
    // Nothing is left behind a final LF, so "a\nb\n" gives two lines, not three.
    bytes.remove_prefix(newline == std::string_view::npos ? bytes.size() : newline + 1);
  }
  return Parse(lines);
}

CXMLUzel* CXMLSimpleParser::FindNode(std::string_view path) const {
  // The search starts among the root's children, so a path does not begin with "XML".
  return m_root == nullptr ? nullptr : m_root->GetChildren().FindByPath(path);
}

bool CXMLSimpleParser::DeleteTree() {
  m_root.reset();
  return true;
}

std::string CXMLSimpleParser::ForeignEncoding(std::string_view text) {
  if (text.starts_with(kUtf8Bom))
    text.remove_prefix(kUtf8Bom.size());
  const std::string_view encoding = DeclaredEncoding(text);
  for (std::string_view utf8Name : kUtf8Names)
    if (EqualsNoCase(encoding, utf8Name))
      return {};
  // Without a declaration the encoding is empty, matches none of the names and is returned empty,
  // which ConvertDeclaredEncoding takes as nothing to convert.
  return std::string(encoding);
}

bool CXMLSimpleParser::ConvertDeclaredEncoding() {
  // The mark goes even when the caller has set m_textIsUtf8; left in place, it would be read as
  // character data in front of the first tag.
  if (m_text.starts_with(kUtf8Bom))
    m_text.erase(0, kUtf8Bom.size());
  std::string encoding = m_textIsUtf8 ? std::string() : ForeignEncoding(m_text);
  if (encoding.empty())
    return true;
  std::string utf8;
  std::string error;
  if (!ConvertToUtf8(m_text, encoding, utf8, error))
    return Fail("CXMLSimpleParser::Parse - cannot read the document: " + error);
  // The text is replaced only after the conversion has succeeded.
  m_text = std::move(utf8);
  return true;
}

// Every step keeps the length of the text, so positions stay comparable.
void CXMLSimpleParser::Preprocess() {
  // Line ends turn into blanks because SkipBlanks steps over ' ' only; the lines joined by Parse
  // end in "\r\n".
  for (size_t pos = m_text.find("\r\n"); pos != std::string::npos; pos = m_text.find("\r\n", pos + 2))
    m_text.replace(pos, 2, "  ");
  for (char& c : m_text)
    if (c == '\t')
      c = ' ';
  // "<  name" becomes "  <name".
  const size_t size = m_text.size();
  for (size_t pos = 0; pos < size; ++pos) {
    if (m_text[pos] != '<')
      continue;
    size_t next = pos + 1;
    while (next < size && m_text[next] == ' ')
      ++next;
    // In "<  a>" next is 3, so position 0 becomes a blank and position 2 the '<'. ReadTextTagName
    // depends on this, as it expects the name directly behind the '<'.
    if (next > pos + 1) {
      m_text[pos] = ' ';
      m_text[next - 1] = '<';
      pos = next - 1;
    }
  }
  // "name  >" becomes "name>  ", scanning from the end.
  for (size_t pos = size; pos-- > 0;) {
    if (m_text[pos] != '>')
      continue;
    size_t first = pos;
    while (first > 0 && m_text[first - 1] == ' ')
      --first;
    // In "a  >" first is 1, which gives "a>  ". The search for an end tag needs the exact text
    // "</name>", and the test for a self-closing tag needs the '/' directly before the '>'.
    if (first < pos) {
      m_text[pos] = ' ';
      m_text[first] = '>';
      pos = first;
    }
  }
}

bool CXMLSimpleParser::ParseXMLUzelList(CXMLUzel& parent, size_t pos, size_t end, int32_t depth) {
  // ParseXMLUzel moves pos behind what it has read, so each round starts at the next sibling.
  for (pos = SkipBlanks(pos, end); pos < end; pos = SkipBlanks(pos, end))
    if (!ParseXMLUzel(parent, pos, end, depth))
      return false;
  return true;
}

bool CXMLSimpleParser::ParseXMLUzel(CXMLUzel& parent, size_t& pos, size_t end, int32_t depth) {
  if (m_text[pos] != '<') {
    // Character data replaces any earlier text of the parent.
    size_t stop = FindIn('<', pos, end);
    // Trimming comes before decoding, so it removes only blanks written as such. In
    // "<a>one<b/>two</a>" the text of a ends up as "two".
    parent.SetText(HtmlDecode(Trim(std::string_view(m_text).substr(pos, stop - pos))));
    pos = stop;
    return true;
  }
  // A '<' at the very end of the range has no character behind it for the switch to look at.
  if (pos + 1 >= end)
    return Fail("CXMLSimpleParser::ParseXMLUzel - tag name not found (" + Position(pos) + ")");
  switch (m_text[pos + 1]) {
    case '!':
      if (pos + 2 >= end)
        return Fail("CXMLSimpleParser::ParseXMLUzel - unknown tag type (" + Position(pos) + ")");
      if (m_text[pos + 2] == '-') {
        pos += 2;
        return SkipToTagEnd('-', pos, end);
      }
      if (m_text[pos + 2] == '[') {
        pos += 2; // CDATA content is dropped
        return SkipToTagEnd(']', pos, end);
      }
      // A document type declaration could expand entities or fetch files.
      return Fail("CXMLSimpleParser::ParseXMLUzel - document type declarations are not supported (" + Position(pos) +
                  ")");
    // Starting behind "<?" keeps the opening '?' from being taken for the closing one.
    case '?': pos += 2; return SkipToTagEnd('?', pos, end);
    // A stray end tag comes here too and fails, since ReadTextTagName meets '/' where a name
    // should begin.
    default: return ParseElement(parent, pos, end, depth);
  }
}

bool CXMLSimpleParser::ParseElement(CXMLUzel& parent, size_t& pos, size_t end, int32_t depth) {
  // Each level of elements adds several calls to the stack, so the limit bounds the recursion.
  // Depth counts from 0 under the root, which admits depths 0 to 499.
  if (depth >= kMaxDepth)
    return Fail("CXMLSimpleParser::ParseXMLUzel - elements nested deeper than " + IntToString(kMaxDepth) + " (" +
                Position(pos) + ")");
  size_t nameBegin = pos + 1;
  size_t nameEnd = 0;
  if (!ReadTextTagName(nameBegin, end, nameEnd))
    return false;
  std::string name = m_text.substr(nameBegin, nameEnd - nameBegin);
  // The node joins the tree before its attributes and content are read, so it remains there when a
  // later step fails.
  CXMLUzel& node = *parent.AddChild(std::make_unique<CXMLUzel>(++m_nodeSerial, name, &parent));

  size_t tagEnd = 0;
  if (!ReadTextTillTagEnd(nameEnd, end, tagEnd))
    return false;
  // In "<b/>" nameEnd is 2 and tagEnd 3; the '/' at 2 is left out of the attribute range, which is
  // then empty.
  bool selfClosing = tagEnd > nameEnd && m_text[tagEnd - 1] == '/';
  if (!ParseXMLAtributList(node, nameEnd, selfClosing ? tagEnd - 1 : tagEnd))
    return false;
  pos = tagEnd + 1;
  if (selfClosing)
    return true;

  size_t contentBegin = pos;
  size_t contentEnd = 0;
  if (!ReadTextTillTagNameEnd(name, contentBegin, end, contentEnd))
    return false;
  // The caller continues behind the end tag: for "row" the 3 extra characters make up the 6 of
  // "</row>". The content is parsed through its own bounds, so pos can move on first.
  pos = contentEnd + name.size() + 3; // behind "</name>"
  return ParseXMLUzelList(node, contentBegin, contentEnd, depth + 1);
}

bool CXMLSimpleParser::ReadTextTagName(size_t begin, size_t end, size_t& nameEnd) {
  nameEnd = std::min(end, Range(end).find_first_of(" />", begin));
  if (nameEnd == begin)
    return Fail("CXMLSimpleParser::ReadTextTagName - name not found (" + Position(begin) + ")");
  return true;
}

bool CXMLSimpleParser::ReadTextTillTagEnd(size_t begin, size_t end, size_t& tagEnd) {
  tagEnd = FindIn('>', begin, end);
  if (tagEnd == end)
    return Fail("CXMLSimpleParser::ReadTextTillTagEnd - tag end not found (" + Position(begin) + ")");
  return true;
}

// Start tags written with attributes are not counted, so an element nested
// in one of the same name matches only when the inner start tag is bare.
bool CXMLSimpleParser::ReadTextTillTagNameEnd(const std::string& name, size_t begin, size_t end, size_t& contentEnd) {
  const std::string opening = "<" + name + ">";
  const std::string closing = "</" + name + ">";
  const std::string_view range = Range(end);
  int32_t depth = 1;
  // Each end tag found closes one level, after the bare start tags before it have opened theirs.
  // For the content "<a></a></a>" depth goes from 1 to 2 and back to 1 at the first "</a>", then
  // to 0 at the second, so contentEnd is 7.
  for (size_t pos = begin;;) {
    size_t close = range.find(closing, pos);
    if (close == std::string_view::npos)
      return Fail("CXMLSimpleParser::ReadTextTillTagNameEnd - tag end not found (" + Position(begin) + ", " + name +
                  ")");
    std::string_view between = range.substr(pos, close - pos);
    for (size_t open = between.find(opening); open != std::string_view::npos;
         open = between.find(opening, open + opening.size()))
      ++depth;
    if (--depth == 0) {
      contentEnd = close;
      return true;
    }
    pos = close + closing.size();
  }
}

bool CXMLSimpleParser::ParseXMLAtributList(CXMLUzel& node, size_t pos, size_t end) {
  for (pos = SkipBlanks(pos, end); pos < end; pos = SkipBlanks(pos, end))
    if (!ParseXMLAtribut(node, pos, end))
      return false;
  return true;
}

bool CXMLSimpleParser::ParseXMLAtribut(CXMLUzel& node, size_t& pos, size_t end) {
  size_t equals = FindIn('=', pos, end);
  std::string_view name = Trim(std::string_view(m_text).substr(pos, equals - pos));
  if (name.empty())
    return Fail("CXMLSimpleParser::ReadTextAtributName - name not found (" + Position(pos) + ")");
  // Anything between '=' and the first quote is skipped.
  size_t valueStart = equals == end ? end : std::min(end, Range(end).find_first_of("\"'", equals + 1));
  if (valueStart == end)
    return Fail("CXMLSimpleParser::ParseXMLAtribut - value start not found (" + Position(equals) + ")");
  // Only the quote that opened the value closes it, so "it's" in double quotes is read whole.
  size_t valueEnd = FindIn(m_text[valueStart], valueStart + 1, end);
  if (valueEnd == end)
    return Fail("CXMLSimpleParser::ParseXMLAtribut - value end not found (" + Position(valueStart) + ")");
  auto atribut = std::make_unique<CXMLAtribut>(++m_atributSerial, std::string(name), &node);
  // Decoding waits until both quotes are found, so an encoded quote inside the value cannot end
  // it.
  atribut->SetValue(HtmlDecode(std::string_view(m_text).substr(valueStart + 1, valueEnd - valueStart - 1)));
  node.AddAtribut(std::move(atribut));
  pos = valueEnd + 1;
  return true;
}

bool CXMLSimpleParser::SkipToTagEnd(char terminator, size_t& pos, size_t end) {
  // FindIn gives end when the terminator is absent, which stops the loop; the bound also keeps the
  // look at the next character inside the range. A terminator without '>' behind it is passed
  // over.
  for (size_t at = FindIn(terminator, pos, end); at + 1 < end; at = FindIn(terminator, at + 1, end)) {
    if (m_text[at + 1] == '>') {
      pos = at + 2;
      return true;
    }
  }
  // pos is still unchanged here, so the message points to where the search began.
  return Fail("CXMLSimpleParser::SkipToTagEnd - tag end not found (" + Position(pos) + ", '" +
              std::string(1, terminator) + ">')");
}

size_t CXMLSimpleParser::SkipBlanks(size_t pos, size_t end) const {
  while (pos < end && m_text[pos] == ' ')
    ++pos;
  return pos;
}

// npos is the largest size_t, so min turns a failed search into end, also when pos already lies
// behind end.
size_t CXMLSimpleParser::FindIn(char c, size_t pos, size_t end) const { return std::min(end, Range(end).find(c, pos)); }

std::string_view CXMLSimpleParser::Range(size_t end) const { return std::string_view(m_text).substr(0, end); }

bool CXMLSimpleParser::Fail(std::string message) {
  // Logging comes before the move, after which the content of message can no longer be relied on.
  LogError(message);
  m_lastError = std::move(message);
  return false;
}

} // namespace zelkor
