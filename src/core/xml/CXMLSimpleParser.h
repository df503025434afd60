// Reads an XML document (PMML imports, KML layers) into a tree of CXMLUzel
// nodes under a synthetic root named "XML". It reads the subset these files
// use: elements with quoted attributes, self-closing elements, character data
// and the predefined entities; declarations, processing instructions,
// comments and CDATA sections are skipped. It does not validate, keeps no
// namespaces (a prefixed name is a name with a colon) and refuses document
// type declarations, so nothing is ever expanded or fetched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/xml/CXMLUzel.h"

namespace zelkor {

class CXMLSimpleParser {
public:
  // Elements nested deeper than this fail the parse.
  static constexpr int32_t kMaxDepth = 500;

  CXMLSimpleParser();
  ~CXMLSimpleParser();
  CXMLSimpleParser(const CXMLSimpleParser&) = delete;
  CXMLSimpleParser& operator=(const CXMLSimpleParser&) = delete;

  // Creates the root node "XML"; must precede Parse. Always true.
  bool CreateRootNode();

  // Joins the lines, each followed by "\r\n", and reads the document under
  // the root. A document declaring another encoding than UTF-8 (such as
  // windows-1250 or ISO-8859-2) is converted to UTF-8 first. False on the
  // first error, which is logged and kept as the last error; the nodes read
  // until then stay in the tree.
  [[nodiscard]] bool Parse(const std::vector<std::string>& lines);
  // The same for the bytes of a whole file, split into lines at LF or CR LF.
  [[nodiscard]] bool ParseBytes(std::string_view bytes);

  // The encoding a leading XML declaration names when it is not UTF-8 (or
  // plain ASCII); empty when the text is read as it is.
  static std::string ForeignEncoding(std::string_view text);
  // For a caller that has converted the text to UTF-8 already: Parse then
  // reads it as it is, whatever its declaration says, so nothing is
  // converted twice.
  void SetTextIsUtf8(bool isUtf8) { m_textIsUtf8 = isUtf8; }

  // The node reached from the root by a '/'-separated path of names (see
  // CSortXMLUzelNameArray::FindByPath); null when absent.
  CXMLUzel* FindNode(std::string_view path) const;
  // Frees the whole tree, root included. Always true.
  bool DeleteTree();

  CXMLUzel* GetRoot() const { return m_root.get(); }
  // The document after preprocessing; error positions count bytes in it.
  const std::string& GetText() const { return m_text; }
  // The message of the last parse error; empty when none occurred.
  const std::string& GetLastError() const { return m_lastError; }

private:
  bool ConvertDeclaredEncoding();
  void Preprocess();

  bool ParseXMLUzelList(CXMLUzel& parent, size_t pos, size_t end, int32_t depth);
  bool ParseXMLUzel(CXMLUzel& parent, size_t& pos, size_t end, int32_t depth);
  bool ParseElement(CXMLUzel& parent, size_t& pos, size_t end, int32_t depth);
  bool ReadTextTagName(size_t begin, size_t end, size_t& nameEnd);
  bool ReadTextTillTagEnd(size_t begin, size_t end, size_t& tagEnd);
  bool ReadTextTillTagNameEnd(const std::string& name, size_t begin, size_t end, size_t& contentEnd);
  bool ParseXMLAtributList(CXMLUzel& node, size_t pos, size_t end);
  bool ParseXMLAtribut(CXMLUzel& node, size_t& pos, size_t end);
  bool SkipToTagEnd(char terminator, size_t& pos, size_t end);

  size_t SkipBlanks(size_t pos, size_t end) const;
  // The text up to end: searches never run past the range being parsed.
  std::string_view Range(size_t end) const;
  // Position of c in [pos, end), or end.
  size_t FindIn(char c, size_t pos, size_t end) const;
  // Logs the message and keeps it as the last error; false.
  bool Fail(std::string message);

  std::string m_text;
  std::unique_ptr<CXMLUzel> m_root;
  std::string m_lastError;
  // Serial numbers keep nodes and attributes of equal name in document order.
  int32_t m_nodeSerial = 0;
  int32_t m_atributSerial = 0;
  bool m_textIsUtf8 = false;
};

} // namespace zelkor
