/*
 * Exercises the XML parser from raw bytes to a searchable tree, including the exact error texts
 * and their offsets. A parse hangs the elements it reads under a root node that CreateRootNode
 * must have made first; the tests then read them back through paths from that root or a node's own
 * searches. Those searches ignore the case of names, while a closing tag has to repeat the
 * spelling of its opening tag. The fixture changes the working folder of the whole process, so its
 * tests cannot run side by side in one process.
 */
#include "core/xml/CXMLSimpleParser.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempDir.h"

namespace zelkor {
namespace {

// Parses in a fresh folder, so the error log of failing documents stays there.
class CXMLSimpleParserTest : public testing::Test {
protected:
  CXMLSimpleParserTest() : m_previous(std::filesystem::current_path()) {
    std::filesystem::current_path(m_dir.Path());
    EXPECT_TRUE(m_parser.CreateRootNode());
  }
  // The destructor body runs before the members are destroyed, so the process has already left the
  // folder when m_dir goes away.
  ~CXMLSimpleParserTest() override { std::filesystem::current_path(m_previous); }

  bool Parse(std::string_view document) { return m_parser.ParseBytes(document); }
  std::string ErrorLog() const { return test::ReadFileText(m_dir.Path() / "_AppLog.dat"); }

  test::TempDir m_dir;
  std::filesystem::path m_previous;
  CXMLSimpleParser m_parser;
};

TEST_F(CXMLSimpleParserTest, ReadsTheElementTree) {
  ASSERT_TRUE(Parse(R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- exported model -->
<PMML version='4.0'>
  <Header copyright="x"/>
  <DataDictionary>
    <DataField name="Age" optype="continuous"/>
    <DataField name="Sex" optype="categorical"><Value value="M"/></DataField>
    <Extension/>
    <Empty></Empty>
    <b>B text</b>
  </DataDictionary>
</PMML>
)"));
  EXPECT_EQ(m_parser.GetLastError(), "");
  const CXMLUzel* root = m_parser.GetRoot();
  ASSERT_EQ(root->GetName(), "XML");
  ASSERT_EQ(root->GetChildren().GetSize(), 1); // declaration and comment skipped
  // Lookup ignores case for element and attribute names alike. An absent attribute reads as an
  // empty string, so GetAtribut alone cannot tell it from one written as empty.
  const CXMLUzel* pmml = root->FindChild("pmml");
  ASSERT_NE(pmml, nullptr);
  EXPECT_EQ(pmml->GetAtribut("VERSION"), "4.0");
  EXPECT_EQ(pmml->GetAtribut("missing"), "");

  const CXMLUzel* header = m_parser.FindNode("PMML/Header");
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->GetAtribut("copyright"), "x");
  EXPECT_TRUE(header->GetChildren().IsEmpty());
  EXPECT_EQ(m_parser.FindNode("PMML/DataDictionary/Empty")->GetText(), "");

  // One slash at the end of a path is accepted; a leading or doubled slash, as in the table below,
  // finds nothing.
  const CXMLUzel* dictionary = m_parser.FindNode("PMML/DataDictionary/");
  ASSERT_NE(dictionary, nullptr);
  EXPECT_EQ(dictionary->GetName(), "DataDictionary");
  EXPECT_EQ(dictionary->FindChild("DataField")->GetAtribut("name"), "Age"); // first in document order
  EXPECT_EQ(dictionary->GetChildText("B"), "B text");
  EXPECT_EQ(dictionary->GetChildText("none"), "");
  // The attribute's value is compared without regard to case too: sex finds the field named Sex.
  EXPECT_EQ(dictionary->FindChildByAtribut("datafield", "NAME", "sex")->GetAtribut("optype"), "categorical");
  EXPECT_EQ(dictionary->FindChildByAtribut("DataField", "name", "Weight"), nullptr);
  // Each step takes the first node of its name: the first DataField has no Value.
  EXPECT_EQ(m_parser.FindNode("PMML/DataDictionary/DataField/Value"), nullptr);

  const struct {
    const char* path;
    bool found;
  } paths[] = {
      {"/PMML", false}, {"", false}, {"PMML/Nothing", false}, {"PMML//Header", false}, {"pmml/DATADICTIONARY/b", true}};
  for (const auto& p : paths) {
    SCOPED_TRACE(p.path);
    EXPECT_EQ(m_parser.FindNode(p.path) != nullptr, p.found);
  }

  Borrowing<CSortXMLUzelNameArray> fields;
  ASSERT_TRUE(CollectByName(fields, dictionary->GetChildren(), "DATAFIELD"));
  ASSERT_EQ(fields.GetSize(), 2);
  EXPECT_EQ(fields[0]->GetAtribut("name"), "Age");
  EXPECT_EQ(fields[1]->GetAtribut("name"), "Sex");
  // Collecting looks through the given list only and does not descend: the Value element sits
  // inside the Sex field, so it is not found among the dictionary's own children.
  Borrowing<CSortXMLUzelNameArray> none;
  EXPECT_FALSE(CollectByName(none, dictionary->GetChildren(), "Value"));

  EXPECT_TRUE(m_parser.DeleteTree());
  EXPECT_EQ(m_parser.GetRoot(), nullptr);
  EXPECT_EQ(m_parser.FindNode("PMML"), nullptr);
}

TEST_F(CXMLSimpleParserTest, TextsAndEntitiesAreDecodedOnce) {
  ASSERT_TRUE(Parse("<r>\n"
                    "<lt>a &lt; b</lt>\n"
                    "<accent>&#268;&#225;p &amp; &#xC1;&nbsp;</accent>\n"
                    "<twice>&amp;lt;</twice>\n"
                    "<mixed> first <c/> last </mixed>\n"
                    "<cdata><![CDATA[hidden]]>shown</cdata>\n"
                    "<a q='&quot;&#193;&quot;' d=\"it's\"/>\n"
                    "<multi>one\r\ntwo</multi>\n"
                    "<  spaced\tk = 'v'  >x</spaced  >\n"
                    "</r>\n"));
  const CXMLUzel* r = m_parser.FindNode("r");
  ASSERT_NE(r, nullptr);
  const struct {
    const char* child;
    const char* text;
    const char* raw;
  } cases[] = {
      {"lt", "a < b", "a < b"},    {"accent", "Čáp & &#xC1;&nbsp;", "&#268;&#225;p & &#xC1;&nbsp;"},
      {"twice", "&lt;", "&lt;"},   {"mixed", "last", "last"},         // only the text after the last child, trimmed
      {"cdata", "shown", "shown"}, {"multi", "one  two", "one  two"}, // line ends become two blanks
      {"spaced", "x", "x"},
  };
  // Decoding has two stages. Raw text already has named entities such as &lt; resolved, while
  // decimal references such as &#268; wait until GetText. The hex form &#xC1; and &nbsp; pass
  // through both unchanged. One pass over &amp;lt; gives &lt; and stops there, so escaped markup
  // stays escaped.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.child);
    const CXMLUzel* child = r->FindChild(c.child);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetText(), c.text);
    EXPECT_EQ(child->GetRawText(), c.raw);
    EXPECT_EQ(r->GetChildText(c.child), c.text);
  }
  const CXMLUzel* a = r->FindChild("a");
  // Attribute values follow the same two stages: the stored value has its quotes decoded but keeps
  // &#193;, which GetAtribut turns into the letter.
  EXPECT_EQ(a->GetAtribut("q"), "\"Á\"");
  EXPECT_EQ(a->GetAtributes().FindByName("q")->GetValue(), "\"&#193;\"");
  EXPECT_EQ(a->GetAtribut("d"), "it's");
  EXPECT_EQ(r->FindChild("spaced")->GetAtribut("k"), "v");
}

// Names are searched as they read after decoding, so the sorted child lists
// must be ordered by the decoded names too: "&#193;" reads as "Á", which
// sorts after "Z" although "&" sorts before it.
TEST_F(CXMLSimpleParserTest, EncodedElementNamesAreFoundByTheirDecodedNames) {
  ASSERT_TRUE(Parse("<r>"
                    "<Z>z</Z><n&#225;zev>x</n&#225;zev><a&amp;b>y</a&amp;b><&#193;>acute</&#193;>"
                    "<m><n&#225;zev k='1'>deep</n&#225;zev></m>"
                    "</r>"));
  const CXMLUzel* r = m_parser.FindNode("r");
  ASSERT_NE(r, nullptr);
  const struct {
    const char* name;
    const char* text;
  } found[] = {
      {"název", "x"}, {"NÁZEV", "x"}, {"a&b", "y"}, {"Á", "acute"}, {"á", "acute"}, {"z", "z"},
  };
  for (const auto& c : found) {
    SCOPED_TRACE(c.name);
    const CXMLUzel* child = r->FindChild(c.name);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetText(), c.text);
    EXPECT_EQ(r->GetChildText(c.name), c.text);
  }
  // The written form is no key: a search for a name with its reference still in it finds nothing,
  // though GetWrittenName keeps that form for the node.
  EXPECT_EQ(r->FindChild("n&#225;zev"), nullptr);
  EXPECT_EQ(r->FindChild("a&amp;b"), nullptr);
  EXPECT_EQ(r->FindChild("název")->GetName(), "název");
  EXPECT_EQ(r->FindChild("název")->GetWrittenName(), "n&#225;zev");

  const CXMLUzel* deep = m_parser.FindNode("r/m/název");
  ASSERT_NE(deep, nullptr);
  EXPECT_EQ(deep->GetText(), "deep");
  EXPECT_EQ(r->FindChild("m")->FindChildByAtribut("NÁZEV", "k", "1"), deep);
  EXPECT_EQ(r->FindChild("m")->GetChildTextByAtribut("název", "k", "1"), "deep");
  Borrowing<CSortXMLUzelNameArray> named;
  EXPECT_TRUE(CollectByName(named, r->FindChild("m")->GetChildren(), "název"));
}

TEST_F(CXMLSimpleParserTest, NestingAndRepeatedNames) {
  // Plain start tags of the same name are counted while the end tag is sought, so the first
  // closing tag belongs to the inner element and the second to the outer.
  ASSERT_TRUE(Parse("<a><a>inner</a>outer<b n='1'/><B n='2'/><b n='3'/></a>"));
  const CXMLUzel* outer = m_parser.FindNode("a");
  ASSERT_NE(outer, nullptr);
  // The text is kept although three elements follow it: nothing stands after them, and the empty
  // remainder does not replace what was read before.
  EXPECT_EQ(outer->GetText(), "outer");
  EXPECT_EQ(outer->GetChildText("a"), "inner");
  const char* expected[] = {"1", "2", "3"};
  const CSortXMLUzelNameArray& children = outer->GetChildren();
  // The inner element named a sorts ahead of the three b elements and takes index 0, so the loop
  // reads from index 1.
  ASSERT_EQ(children.GetSize(), 4);
  for (int32_t i = 0; i < 3; ++i) // names without regard to case, then document order
    EXPECT_EQ(children[i + 1]->GetAtribut("n"), expected[i]);
  // The element is found but has no text, so an empty answer does not mean a missing child; the
  // next check tells the two apart.
  EXPECT_EQ(outer->GetChildTextByAtribut("b", "n", "2"), "");
  EXPECT_NE(outer->FindChildByAtribut("b", "n", "2"), nullptr);
  EXPECT_EQ(outer->FindChild("b")->GetParent(), outer);

  // Repeated attribute names are all kept; the getter answers with the first.
  CXMLSimpleParser repeated;
  ASSERT_TRUE(repeated.CreateRootNode());
  ASSERT_TRUE(repeated.ParseBytes("<x k='1' K='2'/>"));
  EXPECT_EQ(repeated.FindNode("x")->GetAtributes().GetSize(), 2);
  EXPECT_EQ(repeated.FindNode("x")->GetAtribut("k"), "1");
}

TEST_F(CXMLSimpleParserTest, ErrorsAreLoggedAndKept) {
  const struct {
    const char* document;
    const char* error;
  } cases[] = {
      {"<a>", "CXMLSimpleParser::ReadTextTillTagNameEnd - tag end not found (3, a)"},
      {"<A>x</a>", "CXMLSimpleParser::ReadTextTillTagNameEnd - tag end not found (3, A)"},
      // An inner start tag with attributes is not counted.
      {"<a><a x='1'>in</a></a>", "CXMLSimpleParser::ReadTextTillTagNameEnd - tag end not found (12, a)"},
      {"<a x=1/>", "CXMLSimpleParser::ParseXMLAtribut - value start not found (4)"},
      {"<a x='1/>", "CXMLSimpleParser::ParseXMLAtribut - value end not found (5)"},
      {"<a =\"1\"/>", "CXMLSimpleParser::ReadTextAtributName - name not found (3)"},
      {"<a", "CXMLSimpleParser::ReadTextTillTagEnd - tag end not found (2)"},
      {"<>", "CXMLSimpleParser::ReadTextTagName - name not found (1)"},
      {"<", "CXMLSimpleParser::ParseXMLUzel - tag name not found (2)"},
      {"<a><!</a>", "CXMLSimpleParser::ParseXMLUzel - unknown tag type (3)"},
      {"<!-- open", "CXMLSimpleParser::SkipToTagEnd - tag end not found (2, '->')"},
      {"<?xml version='1.0'", "CXMLSimpleParser::SkipToTagEnd - tag end not found (2, '?>')"},
      {"<a><![CDATA[x]</a>", "CXMLSimpleParser::SkipToTagEnd - tag end not found (5, ']>')"},
      {"<!DOCTYPE r [<!ENTITY e 'x'>]><r>&e;</r>",
       "CXMLSimpleParser::ParseXMLUzel - document type declarations are not supported (0)"},
  };
  // The number in a message is a zero-based offset into the document. In the nested case the outer
  // element takes the first closing tag as its own, because the inner start tag has an attribute;
  // the inner element, whose start tag spans offsets 3 to 11, then looks from 12 and finds no end.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    CXMLSimpleParser parser;
    ASSERT_TRUE(parser.CreateRootNode());
    EXPECT_FALSE(parser.ParseBytes(c.document));
    EXPECT_EQ(parser.GetLastError(), c.error);
    EXPECT_NE(ErrorLog().find(c.error), std::string::npos);
  }
}

TEST_F(CXMLSimpleParserTest, NodesReadBeforeAnErrorStay) {
  // The unquoted value stops the parse, yet both elements are in the tree, the second with its
  // attributes incomplete. A caller must go by the result of the parse, not by whether a node can
  // be found.
  EXPECT_FALSE(Parse("<ok/><bad x=1>"));
  EXPECT_NE(m_parser.FindNode("ok"), nullptr);
  EXPECT_NE(m_parser.FindNode("bad"), nullptr);
}

TEST_F(CXMLSimpleParserTest, DeepNestingFailsWithAClearError) {
  auto nested = [](int depth) {
    std::string document;
    for (int i = 0; i < depth; ++i)
      document += "<d>";
    for (int i = 0; i < depth; ++i)
      document += "</d>";
    return document;
  };
  ASSERT_TRUE(Parse(nested(CXMLSimpleParser::kMaxDepth)));
  CXMLSimpleParser deep;
  ASSERT_TRUE(deep.CreateRootNode());
  EXPECT_FALSE(deep.ParseBytes(nested(CXMLSimpleParser::kMaxDepth + 1)));
  // Each start tag is 3 characters long, so the 501st begins at offset 500 * 3 = 1500, the number
  // in the message.
  EXPECT_EQ(deep.GetLastError(), "CXMLSimpleParser::ParseXMLUzel - elements nested deeper than 500 (1500)");
}

TEST_F(CXMLSimpleParserTest, DeclaredSingleByteEncodingsAreConvertedToUtf8) {
  const struct {
    const char* encoding;
    // A hex escape swallows every hex digit after it, so each literal is broken after C8 to keep
    // the letter e a character of its own.
    const char* bytes; // "Čeština" and "Žluť" in that encoding
  } cases[] = {
      {"windows-1250", "\xC8"
                       "e\x9Atina|\x8El\xF9\x9D"},
      {"ISO-8859-2", "\xC8"
                     "e\xB9tina|\xAEl\xF9\xBB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.encoding);
    std::string text = c.bytes;
    std::string first = text.substr(0, text.find('|'));
    std::string second = text.substr(text.find('|') + 1);
    CXMLSimpleParser parser;
    ASSERT_TRUE(parser.CreateRootNode());
    ASSERT_TRUE(parser.ParseBytes("<?xml version=\"1.0\" encoding=\"" + std::string(c.encoding) + "\"?>\r\n<t n='" +
                                  second + "'>" + first + "</t>\r\n"));
    EXPECT_EQ(parser.FindNode("t")->GetText(), "Čeština");
    EXPECT_EQ(parser.FindNode("t")->GetAtribut("n"), "Žlůť");
  }

  CXMLSimpleParser bom;
  ASSERT_TRUE(bom.CreateRootNode());
  ASSERT_TRUE(bom.ParseBytes("\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8'?><t>Čeština</t>"));
  EXPECT_EQ(bom.GetRoot()->GetText(), "");
  EXPECT_EQ(bom.FindNode("t")->GetText(), "Čeština");

  const struct {
    const char* document;
    const char* error;
  } failures[] = {
      {"<?xml version='1.0' encoding='windows-1250'?><t>\x81</t>",
       "CXMLSimpleParser::Parse - cannot read the document: invalid windows-1250 text at byte 48"},
      {"<?xml version='1.0' encoding='no-such-encoding'?><t/>",
       "CXMLSimpleParser::Parse - cannot read the document: unknown encoding 'no-such-encoding'"},
  };
  // Byte 81 has no character in windows-1250. The declaration takes 45 bytes and the start tag 3,
  // so the bad byte stands at 48, counted from 0. An unknown encoding name fails the parse as
  // well, with no fallback to another encoding.
  for (const auto& f : failures) {
    SCOPED_TRACE(f.error);
    CXMLSimpleParser parser;
    ASSERT_TRUE(parser.CreateRootNode());
    EXPECT_FALSE(parser.ParseBytes(f.document));
    EXPECT_EQ(parser.GetLastError(), f.error);
  }
}

TEST_F(CXMLSimpleParserTest, ParsingNeedsTheRootNode) {
  CXMLSimpleParser parser;
  // Elements are attached under the root node, so parsing without CreateRootNode is refused with
  // an error even for a well-formed document.
  EXPECT_FALSE(parser.Parse({"<a/>"}));
  EXPECT_EQ(parser.GetLastError(), "CXMLSimpleParser::Parse - no root node");
}

} // namespace
} // namespace zelkor
