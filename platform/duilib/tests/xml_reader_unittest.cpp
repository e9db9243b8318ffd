/*
 * Tests ParseXml, which turns skin text into an XmlElement tree of names, ordered attribute pairs,
 * children and source lines, and DecodeTextFile, which turns raw file bytes into wide text. A
 * parse that fails returns false and writes a message naming the problem into error. The cases
 * show that the BOM, declaration, comments, text and CDATA are skipped, entities and character
 * references are decoded, and deep nesting is refused.
 */
#include "xml_reader.h"

#include <gtest/gtest.h>

#include "text_encoding.h"

namespace DuiLib {
namespace {

TEST(XmlReaderTest, ReadsElementsAttributesAndEntities) {
  // Only elements survive: the BOM, declaration, comments, text and CDATA must leave Window with
  // just its two element children.
  const std::wstring text =
      L"\xFEFF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      L"<!-- a skin -->\n"
      L"<Window size=\"400,300\">\n"
      L"  <Default name='Button' value=\"bkcolor=&quot;#FF000000&quot;\"/>\n"
      L"  <VerticalLayout>text is dropped &amp; so are <![CDATA[ <b> ]]> sections\n"
      L"    <Label text=\"a &lt;b&gt; &apos;c&apos; &#20013;&#x6587; &#x1F600;\" />\n"
      L"  </VerticalLayout>\n"
      L"</Window>\n<!-- trailing -->";
  XmlElement root;
  std::wstring error;
  ASSERT_TRUE(ParseXml(text, &root, &error)) << error;
  EXPECT_EQ(L"Window", root.name);
  ASSERT_STREQ(L"400,300", root.Attribute(L"size"));
  EXPECT_EQ(nullptr, root.Attribute(L"Size"));  // names are exact
  ASSERT_EQ(2u, root.children.size());
  EXPECT_STREQ(L"bkcolor=\"#FF000000\"", root.children[0].Attribute(L"value"));
  const XmlElement& layout = root.children[1];
  EXPECT_EQ(5, layout.line);
  ASSERT_EQ(1u, layout.children.size());
  // The code point above U+FFFF comes out as a UTF-16 surrogate pair in the wide string.
  EXPECT_STREQ(L"a <b> 'c' \x4E2D\x6587 \xD83D\xDE00", layout.children[0].Attribute(L"text"));
}

TEST(XmlReaderTest, KeepsAttributeOrder) {
  XmlElement root;
  std::wstring error;
  ASSERT_TRUE(ParseXml(L"<a z=\"1\" b=\"2\" m=\"3\"/>", &root, &error));
  ASSERT_EQ(3u, root.attributes.size());
  EXPECT_EQ(L"z", root.attributes[0].first);
  EXPECT_EQ(L"b", root.attributes[1].first);
  EXPECT_EQ(L"m", root.attributes[2].first);
}

struct MalformedCase {
  const wchar_t* text;
  const wchar_t* message_part;
};

class XmlReaderErrorTest : public ::testing::TestWithParam<MalformedCase> {};

// Each case must fail, and its message must contain message_part.
TEST_P(XmlReaderErrorTest, RefusesWithTheLine) {
  XmlElement root;
  std::wstring error;
  EXPECT_FALSE(ParseXml(GetParam().text, &root, &error));
  EXPECT_NE(std::wstring::npos, error.find(GetParam().message_part)) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, XmlReaderErrorTest,
    ::testing::Values(MalformedCase{L"", L"no root element"},
                      MalformedCase{L"<a>\n<b>\n</a>", L"line 3: </a> closes <b>"},
                      MalformedCase{L"<a x=\"1></a>", L"'<' inside an attribute value"},
                      MalformedCase{L"<a x=\"1", L"unterminated attribute value"},
                      MalformedCase{L"<a x=1/>", L"must be quoted"},
                      MalformedCase{L"<a x=\"1\" x=\"2\"/>", L"given twice"},
                      MalformedCase{L"<a x=\"&nbsp;\"/>", L"unknown entity &nbsp;"},
                      MalformedCase{L"<a x=\"&#0;\"/>", L"NUL"},
                      MalformedCase{L"<a/><b/>", L"content after the root element"},
                      MalformedCase{L"<a><!-- open", L"unterminated comment"},
                      MalformedCase{L"<a>", L"is not closed"}));

TEST(XmlReaderTest, RefusesDeepNestingInsteadOfOverflowing) {
  std::wstring text;
  // The input is never closed, yet the expected message is about depth, so the depth limit must be
  // hit before the end of input is reached.
  for (int i = 0; i < 5000; ++i) text += L"<a>";
  XmlElement root;
  std::wstring error;
  EXPECT_FALSE(ParseXml(text, &root, &error));
  EXPECT_NE(std::wstring::npos, error.find(L"nested too deeply")) << error;
}

// A UTF-8 BOM is dropped, UTF-8 without a BOM is still recognised, and FF FE marks little-endian
// UTF-16: bytes 2D 4E give U+4E2D.
TEST(TextEncodingTest, DecodesFileEncodings) {
  const std::vector<uint8_t> utf8_bom = {0xEF, 0xBB, 0xBF, 'a', 0xE4, 0xB8, 0xAD};
  EXPECT_EQ(L"a\x4E2D", DecodeTextFile(utf8_bom));
  const std::vector<uint8_t> utf8 = {'<', 0xE6, 0x96, 0x87, '>'};
  EXPECT_EQ(L"<\x6587>", DecodeTextFile(utf8));
  const std::vector<uint8_t> utf16 = {0xFF, 0xFE, '<', 0, 0x2D, 0x4E, '>', 0};
  EXPECT_EQ(L"<\x4E2D>", DecodeTextFile(utf16));
  // Not UTF-8: read in the ANSI code page rather than lost.
  const std::vector<uint8_t> ansi = {'a', 0xE9, 'b'};
  // 0xE9 alone is not valid UTF-8; only the length is checked, since the character it maps to
  // depends on the code page.
  EXPECT_EQ(3u, DecodeTextFile(ansi).size());
}

}  // namespace
}  // namespace DuiLib
