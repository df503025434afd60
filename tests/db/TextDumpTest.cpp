/*
 * Checks the text dump of table units: writing tables as sections, reading them back, and
 * importing them into a database. A section is a header with the table's name and row count, one
 * comma-separated line per row, and an empty closing line. Two small row classes supply the
 * columns, and their rows find the database through a global pointer that the fixture sets and
 * clears. Most tests work in memory on bytes or a temporary file; the last group stores and loads
 * the rows through SQLite. Parents have to be filled or read before children, because a child's
 * reference is resolved to a parent row that is already there.
 */
#include "db/TextDump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/files/CExtStdioFile.h"
#include "core/arrays/CTextLongReverseMap.h"
#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "core/values/Numbers.h"
#include "db/CDBColumnArray.h"
#include "db/CDBObjectDatabase.h"
#include "db/CDBObjectName.h"
#include "db/DBParamsLookup.h"
#include "db/DBTableUnit.h"
#include "db/TableSchema.h"
#include "support/ErrorLogWatch.h"
#include "support/TempDir.h"
#include "support/TestDatabases.h"

namespace zelkor {
namespace {

// Two tables of every column kind: a parent, and children that reference
// a parent directly and a sibling by number.
CDBObjectDatabase* g_database = nullptr;

class CDBDumpParent : public DBTableRow<CDBDumpParent, CDBObjectName> {
public:
  static constexpr DBTableInfo kTable{"txDumpParent", 901, 1};
  CDBDumpParent() = default;
  CDBDumpParent(int32_t id, std::string name) : DBTableRow(id, std::move(name)) {}
  CDBObjectDatabase* GetDatabase() const override { return g_database; }
};
using CSortDBDumpParentArray = DBTableArray<CDBDumpParent>;

// The columns listed here follow the ID, name and notice in a dump line, in this order. Reordering
// them changes the file format and breaks the literal lines and field positions used in the tests
// below.
class CDBDumpChild : public DBTableRow<CDBDumpChild, CDBObjectName> {
public:
  static constexpr DBTableInfo kTable{"txDumpChild", 902, 1};
  static std::span<const ColumnSpec> OwnColumns() {
    static constexpr ColumnSpec kColumns[] = {
        Col<&CDBDumpChild::flag>("Flag", DBColumnType::Boolean),
        Col<&CDBDumpChild::count>("Count", DBColumnType::Long),
        Col<&CDBDumpChild::amount>("Amount", DBColumnType::Double),
        Col<&CDBDumpChild::label>("Label", DBColumnType::Text),
        Col<&CDBDumpChild::created>("Created", DBColumnType::DateTime),
        RefCol<&CDBDumpChild::parent>("DumpParentID",
                                      [](CDBObjectDatabase* database) -> const RowKeyLookup* {
                                        // The parent table is looked up by type code when it is
                                        // needed, so a key such as 8 becomes a pointer only if the
                                        // database knows a parent table that holds that row.
                                        return database->FindTable(CDBDumpParent::kTable.typeCode);
                                      }),
        RefIndirectCol<&CDBDumpChild::peerID>("PeerID", "DumpChildID"),
    };
    return kColumns;
  }
  CDBDumpChild() = default;
  CDBDumpChild(int32_t id, std::string name) : DBTableRow(id, std::move(name)) {}
  CDBObjectDatabase* GetDatabase() const override { return g_database; }
  // Gives the tests a row that the export leaves out by its name alone; it is not counted in the
  // section's header either.
  bool IsValid() const override { return GetName() != "invalid"; }
  // Only counts the calls, so that a test can check that reading a row links it exactly once.
  void LinkToParent() override { ++linked; }

  bool flag = false;
  int32_t count = 0;
  double amount = 0;
  std::string label;
  // A fixed default makes the written text predictable: it appears as 03-02-2001-04-05-06, day
  // before month. Reading does not restore it but sets the moment of reading.
  SDateTime created{2001, 2, 3, 4, 5, 6};
  CDBDumpParent* parent = nullptr;
  int32_t peerID = 0;
  int linked = 0;
};
using CSortDBDumpChildArray = DBTableArray<CDBDumpChild>;

// Every column's dump text, as the writer sees it.
std::vector<std::string> ColumnTexts(CDBObject& row) {
  // The columns are declared first and then bound to this row's fields, since the texts are taken
  // from the bound values. Position 0 is the ID, 1 the name, 2 the notice, and the class's own
  // columns start at 3, which makes Amount number 5.
  CDBColumnArray columns(row.GetDatabase());
  row.DeclareColumns(columns);
  size_t index = 0;
  row.BindColumns(columns, index);
  std::vector<std::string> texts;
  for (size_t at = 0; at < columns.GetSize(); ++at)
    texts.push_back(columns.GetAt(at).GetValueText(nullptr, true));
  return texts;
}

// A file that cannot be opened gives a marker text, so a failed comparison shows the cause instead
// of looking like an empty dump.
std::string ReadAll(const std::string& path) {
  CExtStdioFile file;
  std::string text, line;
  if (!file.Open(path, CExtStdioFile::Mode::Read))
    return "(cannot open)";
  while (file.ReadString(line))
    text += line + "\n";
  return text;
}

class TextDump : public testing::Test {
protected:
  void SetUp() override {
    LoadOptions::Current().Quiet = true;
    // Rows reach their database only through this pointer, so it is set before a test makes any,
    // and cleared in TearDown because m_db ends with the fixture.
    g_database = &m_db;
  }
  void TearDown() override { g_database = nullptr; }

  CDBDumpChild& AddChild(CSortDBDumpChildArray& children, int32_t id, std::string name) {
    auto row = std::make_unique<CDBDumpChild>(id, std::move(name));
    // The reference is taken before AdoptSorted, which receives the unique_ptr itself and can
    // empty it. Callers may go on changing the row through the returned reference while the array
    // holds it.
    CDBDumpChild& added = *row;
    EXPECT_TRUE(children.AdoptSorted(row));
    return added;
  }
  // Parents 3 and 8; children 1 (every kind of awkward value), 2 (invalid)
  // and 5 (neutral values).
  void FillTables(CSortDBDumpParentArray& parents, CSortDBDumpChildArray& children) {
    // The parents come first because the child below looks up parent 8 by its key.
    for (int32_t id : {3, 8}) {
      auto parent = std::make_unique<CDBDumpParent>(id, "parent " + std::to_string(id));
      ASSERT_TRUE(parents.AdoptSorted(parent));
    }
    CDBDumpChild& odd = AddChild(children, 1, "Příliš, žluťoučký kůň");
    // The notice mixes CR LF, a lone LF and a lone CR, and has a comma as well. In the dump each
    // kind of break becomes one "||" and the comma becomes ';', so the record stays on one line
    // with its fields apart.
    odd.SetNotice("first line\r\nsecond, line\nthird\rfourth");
    odd.flag = true;
    odd.count = -17;
    odd.amount = 1e-20;
    odd.label = "NULL";
    odd.parent = parents.FindRow(8);
    odd.peerID = 5;
    AddChild(children, 2, "invalid");
    CDBDumpChild& plain = AddChild(children, 5, "plain");
    plain.amount = kUndefinedValue;
    plain.label = "a,b";
  }
  // Writes the sections in the order of the list and stops at the first table that fails. The
  // result of Close counts too, because buffered output may reach the disk only then.
  bool Export(const std::string& path, std::initializer_list<CSortDBObjectArray*> tables) {
    CExtStdioFile file;
    if (!file.Open(path, CExtStdioFile::Mode::CreateWrite))
      return false;
    for (CSortDBObjectArray* table : tables)
      if (!table->ExportText(file))
        return false;
    return file.Close();
  }

  CDBObjectDatabase m_db;
  test::TempDir m_dir;
};

TEST_F(TextDump, RoundTripKeepsEverythingButTheDocumentedLosses) {
  const std::string path = m_dir.File("dump.txt");
  {
    // The written arrays end with this block, so the arrays read into below are the only ones left
    // on m_db and the parent lookup cannot meet the old rows.
    CSortDBDumpParentArray parents(&m_db);
    CSortDBDumpChildArray children(&m_db);
    FillTables(parents, children);
    ASSERT_TRUE(Export(path, {&parents, &children}));
  }
  // The header of the children says 2 although three were added, because the invalid row is left
  // out. An empty notice is written as "-", and a missing parent as NULL.
  EXPECT_EQ(ReadAll(path), "txDumpParent: 2\n"
                           "3,parent 3,-\n"
                           "8,parent 8,-\n"
                           "\n"
                           "txDumpChild: 2\n"
                           "1,Příliš; žluťoučký kůň,first line||second; line||third||fourth,Y,-17,1e-20,NULL,"
                           "03-02-2001-04-05-06,8,5\n"
                           "5,plain,-,N,0,nan,a;b,03-02-2001-04-05-06,NULL,0\n"
                           "\n");

  CSortDBDumpParentArray parents(&m_db);
  CSortDBDumpChildArray children(&m_db);
  CExtStdioFile file;
  ASSERT_TRUE(file.Open(path, CExtStdioFile::Mode::Read));
  // The tables stand in the order of their sections, parents first, so that key 8 in the child's
  // line finds its row.
  CSortDBObjectArray* tables[] = {&parents, &children};
  ASSERT_TRUE(ImportDumpSections(file, tables));
  ASSERT_EQ(children.GetSize(), 2);
  CDBDumpChild& odd = *children.FindRow(1);
  EXPECT_EQ(odd.GetName(), "Příliš; žluťoučký kůň");
  EXPECT_EQ(odd.GetNotice(), "first line||second; line||third||fourth");
  EXPECT_TRUE(odd.flag);
  EXPECT_EQ(odd.count, -17);
  EXPECT_EQ(odd.amount, 1e-20);
  EXPECT_EQ(odd.label, ""); // the text "NULL" reads as the empty text
  EXPECT_EQ(odd.parent, parents.FindRow(8));
  EXPECT_EQ(odd.peerID, 5);
  EXPECT_NE(odd.created, (SDateTime{2001, 2, 3, 4, 5, 6})); // the moment of reading
  EXPECT_EQ(odd.linked, 1);
  CDBDumpChild& plain = *children.FindRow(5);
  EXPECT_TRUE(std::isnan(plain.amount));
  EXPECT_EQ(plain.label, "a;b");
  EXPECT_EQ(plain.parent, nullptr);
}

TEST_F(TextDump, EmptyTableWritesItsHeaderAndClosingLine) {
  const std::string path = m_dir.File("empty.txt");
  CSortDBDumpChildArray children(&m_db);
  ASSERT_TRUE(Export(path, {&children}));
  EXPECT_EQ(ReadAll(path), "txDumpChild: 0\n\n");
  CExtStdioFile file;
  ASSERT_TRUE(file.OpenBytes("txDumpChild: 0\r\n\r\nnext"));
  ASSERT_TRUE(children.ImportText(file));
  EXPECT_EQ(children.GetSize(), 0);
  std::string rest;
  ASSERT_TRUE(file.ReadString(rest));
  EXPECT_EQ(rest, "next"); // both lines consumed, nothing more
}

TEST_F(TextDump, DoublesKeepEveryNonZeroValue) {
  struct Case {
    double value;
    std::string text;
  };
  // The dump keeps twelve digits of 1/3, but very small values must not turn into 0. The value
  // -4.9e-324 is the smallest subnormal double, written as -5e-324, which reads back as the same
  // number.
  const Case cases[] = {{0, "0"},
                        {1.5, "1.5"},
                        {-2, "-2"},
                        {1.0 / 3, "0.333333333333"},
                        {1e-13, "1e-13"},
                        {-4.9e-324, "-5e-324"},
                        {kUndefinedValue, "nan"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CSortDBDumpChildArray children(&m_db);
    AddChild(children, 1, "x").amount = c.value;
    const std::string path = m_dir.File("double.txt");
    ASSERT_TRUE(Export(path, {&children}));
    // The fields before the amount are spelled out (name x, empty notice, N, count 0), so the
    // match can only be the Amount column.
    EXPECT_NE(ReadAll(path).find(",x,-,N,0," + c.text + ","), std::string::npos) << ReadAll(path);
    CSortDBDumpChildArray read(&m_db);
    CExtStdioFile file;
    ASSERT_TRUE(file.Open(path, CExtStdioFile::Mode::Read));
    ASSERT_TRUE(read.ImportText(file));
    const double back = read.FindRow(1)->amount;
    if (std::isnan(c.value))
      EXPECT_TRUE(std::isnan(back));
    else
      EXPECT_EQ(FormatDoubleTrimmed(back, 12), FormatDoubleTrimmed(c.value, 12));
    // Zero must stay zero, and nothing else may become zero.
    EXPECT_EQ(back == 0, c.value == 0);
  }
}

// Records of any length round-trip whole: around the 32,766 characters that
// once cut the line, and far beyond, with a memo whose line breaks and commas
// the field rules change.
TEST_F(TextDump, LongRecordsRoundTripWhole) {
  CSortDBDumpChildArray children(&m_db);
  CDBDumpChild& row = AddChild(children, 1, "x");
  const std::string path = m_dir.File("long.txt");
  const std::string before = "1,x,-,N,0,0,";
  const std::string after = ",03-02-2001-04-05-06,NULL,0";
  const size_t formerLimit = 32766;
  // The fixed parts of the line take 12 and 27 characters, so a label of 32766 - 39 = 32727
  // characters fills the line exactly to that length. The loop then goes one and two characters
  // beyond it, and much further. If a column is added or a default changes, before and after have
  // to follow.
  const size_t fitting = formerLimit - before.size() - after.size();
  for (const size_t length : {fitting, fitting + 1, fitting + 2, formerLimit, size_t{200000}}) {
    SCOPED_TRACE(length);
    row.label = std::string(length, 'a');
    test::ErrorLogWatch watch;
    ASSERT_TRUE(Export(path, {&children}));
    EXPECT_EQ(watch.NewText(), "");
    // The last 2 are the line end of the record and the empty closing line.
    EXPECT_EQ(ReadAll(path).size(), std::string("txDumpChild: 1\n").size() + before.size() + length + after.size() + 2);
    CSortDBDumpChildArray read(&m_db);
    CExtStdioFile file;
    ASSERT_TRUE(file.Open(path, CExtStdioFile::Mode::Read));
    ASSERT_TRUE(read.ImportText(file));
    ASSERT_NE(read.FindRow(1), nullptr);
    EXPECT_EQ(read.FindRow(1)->label, row.label);
  }

  // A long line with CR LF ends reads whole too, and the next section follows.
  const std::string line = before + std::string(fitting + 40000, 'b') + after;
  CSortDBDumpChildArray read(&m_db);
  CExtStdioFile file;
  ASSERT_TRUE(file.OpenBytes("txDumpChild: 1\r\n" + line + "\r\n\r\n"));
  ASSERT_TRUE(read.ImportText(file));
  EXPECT_EQ(read.FindRow(1)->label, std::string(fitting + 40000, 'b'));
}

TEST_F(TextDump, KeyOffsetsShiftKeysAndReferencesAlike) {
  CSortDBDumpParentArray parents(&m_db);
  // The parent already carries its shifted key, 7 + 1000 = 1007, because the reference is looked
  // up after the offset is added.
  auto shifted = std::make_unique<CDBDumpParent>(1007, "shifted");
  ASSERT_TRUE(parents.AdoptSorted(shifted));
  CSortDBDumpChildArray children(&m_db);
  CTextLongReverseMap offsets("offsets");
  // The offset is given in lower case while the column is named DumpParentID, so the name has to
  // match regardless of case.
  ASSERT_TRUE(offsets.Add("dumpparentid", 1000));
  ASSERT_TRUE(offsets.Add("DumpChildID", 50));
  CExtStdioFile file;
  // With these offsets the first row's key becomes 7 + 50 = 57 and its peer 3 + 50 = 53, since
  // PeerID refers to DumpChildID and shares its offset. In the second row NULL and -1 mean no
  // reference: the offset is not added, and they read as null and 0, not as 49.
  ASSERT_TRUE(file.OpenBytes("7,c,-,N,0,0,,01-01-2000-00-00-00,7,3\n"
                             "8,d,-,N,0,0,,01-01-2000-00-00-00,NULL,-1\n"));
  CDBColumnArray columns(&m_db);
  CDBDumpChild first, second;
  ASSERT_TRUE(first.ReadTextMapped(file, columns, offsets));
  ASSERT_TRUE(second.ReadTextMapped(file, columns, offsets));
  EXPECT_EQ(first.GetID(), 57);
  EXPECT_EQ(first.parent, parents.FindRow(1007));
  EXPECT_EQ(first.peerID, 53);
  EXPECT_EQ(second.parent, nullptr);
  EXPECT_EQ(second.peerID, 0);
}

// Damaged files: each gives a logged false and never more rows than lines.
TEST_F(TextDump, MalformedSectionsFailWithALoggedReason) {
  struct Case {
    const char* name;
    std::string bytes;
    size_t rowsAfter;
  };
  // rowsAfter tells how many rows stay in the array after the failure. Rows read before the
  // damaged place are kept: with the duplicate key the first row 1 stays, and with the infinite
  // number row 4 is dropped. The huge count ends at the end of the file after one row.
  const Case cases[] = {
      {"nothing", "", 0},
      {"another table", "txDumpParent: 0\n\n", 0},
      {"no colon", "txDumpChild 1\n1,a\n\n", 0},
      {"count no number", "txDumpChild: many\n\n", 0},
      {"negative count", "txDumpChild: -1\n\n", 0},
      {"huge count", "txDumpChild: 2147483647\n1,a\n", 1},
      {"count beyond range", "txDumpChild: 99999999999999\n\n", 0},
      {"fewer rows than announced", "txDumpChild: 2\n1,a\n", 1},
      {"no closing line", "txDumpChild: 1\n1,a\n", 1},
      {"duplicate key", "txDumpChild: 2\n1,a\n1,b\n\n", 1},
      {"infinite number", "txDumpChild: 2\n1,a\n4,b,,N,0,-inf\n\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSortDBDumpChildArray children(&m_db);
    CExtStdioFile file;
    ASSERT_TRUE(file.OpenBytes(c.bytes));
    test::ErrorLogWatch watch;
    EXPECT_FALSE(children.ImportText(file));
    EXPECT_NE(watch.NewText(), "");
    EXPECT_EQ(static_cast<size_t>(children.GetSize()), c.rowsAfter);
  }
}

TEST_F(TextDump, ShortLinesBadNumbersAndKeysOutOfOrderStillRead) {
  CSortDBDumpChildArray children(&m_db);
  CExtStdioFile file;
  // The header count has a trailing blank, row 4 has only its key, and the keys come as 9, 4, 6.
  // In row 9 the small y reads as true, "12abc" as its leading 12 and "x1" as 0. In row 6 the
  // parent key 99 matches no row, which leaves the pointer null and does not fail the import.
  ASSERT_TRUE(file.OpenBytes("txDumpChild: 3 \n9,a,,y,12abc,x1\n4\n6,,,,,,,,99,\n\n"));
  ASSERT_TRUE(children.ImportText(file));
  ASSERT_EQ(children.GetSize(), 3);
  EXPECT_EQ(children.GetAt(0)->GetID(), 4);
  EXPECT_EQ(children.GetAt(2)->GetID(), 9);
  const CDBDumpChild& nine = *children.FindRow(9);
  EXPECT_TRUE(nine.flag);
  EXPECT_EQ(nine.count, 12);
  EXPECT_EQ(nine.amount, 0);
  EXPECT_EQ(children.FindRow(6)->parent, nullptr);
}

// A number its column cannot hold is refused, not saturated or read as 0;
// the limits themselves and "nan" (the undefined value) read.
TEST_F(TextDump, NumbersBeyondTheirColumnAreRefusedNamingTheRow) {
  const struct {
    const char* row;
    // The bad values lie just past the limits: 2147483648 is one more than an int32_t holds. The
    // trailing x in -2147483649x does not save it from the range check, and the message quotes the
    // field whole. The value -1e-999 is too small for a double and is refused, not read as 0.
    const char* refused; // the column and value named, or null: read
  } kCases[] = {
      {"7,a,,y,2147483648", "'2147483648' in the column 'Count'"},
      {"7,a,,y,-2147483649x", "'-2147483649x' in the column 'Count'"},
      {"7,a,,y,1,1e999", "'1e999' in the column 'Amount'"},
      {"7,a,,y,1,-1e-999", "'-1e-999' in the column 'Amount'"},
      {"7,a,,y,-2147483648,nan", nullptr},
      {"7,a,,y,2147483647,1e308", nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.row);
    CSortDBDumpChildArray children(&m_db);
    CExtStdioFile file;
    ASSERT_TRUE(file.OpenBytes(std::string("txDumpChild: 1\n") + c.row + "\n\n"));
    test::ErrorLogWatch watch;
    // A row is refused exactly when the case names a column and value; the refused row is then
    // missing from the array.
    EXPECT_EQ(children.ImportText(file), c.refused == nullptr);
    if (c.refused != nullptr) {
      EXPECT_EQ(children.GetSize(), 0);
      EXPECT_NE(watch.NewText().find("The row with the key 7 of the table 'txDumpChild' holds the value " +
                                     std::string(c.refused) + ", which the column cannot hold!"),
                std::string::npos)
          << watch.NewText();
    }
  }
  CSortDBDumpChildArray children(&m_db);
  CExtStdioFile file;
  ASSERT_TRUE(file.OpenBytes("txDumpChild: 1\n7,a,,y,-2147483648,nan\n\n"));
  ASSERT_TRUE(children.ImportText(file));
  // Accepting a limit is not enough: the smallest int32_t has to arrive unchanged, and "nan" as
  // the undefined value.
  EXPECT_EQ(children.FindRow(7)->count, std::numeric_limits<int32_t>::min());
  EXPECT_TRUE(std::isnan(children.FindRow(7)->amount));
}

// Rows out of key order end up sorted and findable, however many; a key
// met twice fails and keeps every row read before it, late ones too.
TEST_F(TextDump, RowsInAnyKeyOrderArePlacedOnce) {
  // Builds a complete section with a matching count and closing line, so that only the order and
  // repetition of the keys can make the import fail.
  const auto section = [](const std::vector<int32_t>& keys) {
    std::string bytes = "txDumpChild: " + std::to_string(keys.size()) + "\n";
    for (int32_t key : keys)
      bytes += std::to_string(key) + ",row " + std::to_string(key) + "\n";
    return bytes + "\n";
  };
  std::vector<int32_t> reversed(20000);
  // The keys run from 20000 down to 1, so each row belongs before all those read so far.
  for (size_t i = 0; i < reversed.size(); ++i)
    reversed[i] = static_cast<int32_t>(reversed.size() - i);
  std::vector<int32_t> zigzag;
  // The keys alternate outwards, 1000, 999, 1001, 998 and so on, so rows that can be appended take
  // turns with rows that belong at the front.
  for (int32_t i = 0; i < 500; ++i)
    zigzag.insert(zigzag.end(), {1000 + i, 999 - i});
  struct Case {
    const char* name;
    std::vector<int32_t> keys;
    bool reads;
    std::vector<int32_t> expected; // empty: the keys, sorted
  };
  // Reading stops at the second use of a key. For 10, 2, 5, 2, 1 the rows 10, 2 and 5 are kept and
  // 1 is not reached, which leaves 2, 5, 10 in order.
  const Case cases[] = {
      {"large reversed", reversed, true, {}},
      {"zigzag", zigzag, true, {}},
      {"late rows between appended ones", {10, 2, 20, 15, 3, 30, 1}, true, {}},
      {"a late key twice", {10, 2, 5, 2, 1}, false, {2, 5, 10}},
      {"a late key already appended", {3, 7, 9, 7, 8}, false, {3, 7, 9}},
      {"an appended key again late", {5, 1, 5}, false, {1, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSortDBDumpChildArray children(&m_db);
    CExtStdioFile file;
    ASSERT_TRUE(file.OpenBytes(section(c.keys)));
    test::ErrorLogWatch watch;
    EXPECT_EQ(children.ImportText(file), c.reads);
    EXPECT_EQ(watch.NewText().empty(), c.reads);
    std::vector<int32_t> expected = c.expected.empty() ? c.keys : c.expected;
    std::sort(expected.begin(), expected.end());
    std::vector<int32_t> keys;
    for (const CDBObject* row : children)
      keys.push_back(row->GetID());
    ASSERT_EQ(keys, expected);
    for (int32_t key : expected) {
      const CDBDumpChild* row = children.FindRow(key);
      ASSERT_NE(row, nullptr) << key;
      // The name repeats the key, so this shows that the lookup gives the row read under that key
      // and not a neighbour.
      EXPECT_EQ(row->GetName(), "row " + std::to_string(key));
    }
  }
}

// Fixed-seed mutations of a valid dump: any outcome but a crash.
TEST_F(TextDump, MutatedDumpsNeverCrash) {
  const std::string valid = "txDumpParent: 1\n3,p,-\n\ntxDumpChild: 2\n1,a,b||c,Y,-1,0.5,t,01-01-2000-00-00-00,3,5\n"
                            "5,e,-,N,0,nan,,01-01-2000-00-00-00,NULL,0\n\n";
  // These characters carry meaning in the format (separators, line ends, signs, digits, parts of
  // NULL or an exponent), with a zero byte added. The array is a plain list without a terminator,
  // so sizeof gives exactly the number of choices.
  const char alphabet[] = {',', ':', '\n', '\r', '-', '9', 'N', ' ', 'e', '\0'};
  uint32_t seed = 12345;
  // A linear congruential generator with a fixed seed, so a failing round can be repeated. Its
  // lowest bits have short periods, so the result is taken from bit 8 upwards.
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFF; };
  for (int round = 0; round < 400; ++round) {
    std::string bytes = valid;
    // One to four edits are made per round: overwrite a character, erase up to eight, or insert
    // one to three copies. An erase that runs past the end is cut there by std::string.
    for (int edits = 1 + next() % 4; edits > 0; --edits) {
      const size_t at = next() % bytes.size();
      switch (next() % 3) {
        case 0: bytes[at] = alphabet[next() % sizeof alphabet]; break;
        case 1: bytes.erase(at, 1 + next() % 8); break;
        default: bytes.insert(at, std::string(1 + next() % 3, alphabet[next() % sizeof alphabet])); break;
      }
      // The next edit takes a remainder by the size, which must not be 0.
      if (bytes.empty())
        bytes = "\n";
    }
    SCOPED_TRACE(bytes);
    CSortDBDumpParentArray parents(&m_db);
    CSortDBDumpChildArray children(&m_db);
    CExtStdioFile file;
    ASSERT_TRUE(file.OpenBytes(bytes));
    CSortDBObjectArray* tables[] = {&parents, &children};
    test::ErrorLogWatch watch;
    // A mutated dump may still be valid, so both results are allowed, but a failure has to leave a
    // logged reason.
    if (!ImportDumpSections(file, tables)) {
      EXPECT_NE(watch.NewText(), "");
    }
    // Whatever the result, the rows that were kept must be in strictly rising key order, because
    // lookups rely on it.
    for (decltype(children.GetSize()) index = 1; index < children.GetSize(); ++index)
      EXPECT_LT(children.GetAt(index - 1)->GetID(), children.GetAt(index)->GetID());
  }
}

// Answers each lookup with no value, so the database is set up without any stored parameters.
class ParamsStub : public DBParamsLookup {
public:
  std::optional<std::string> FindStrValue(std::string_view) const override { return std::nullopt; }
  std::optional<bool> FindBoolValue(std::string_view) const override { return std::nullopt; }
};

// Through a real database: rows loaded from SQLite, dumped, and read into
// the database of another program with shifted keys.
class TextDumpOnSQLite : public TextDump {
protected:
  void SetUp() override {
    // The base set-up runs first because it points g_database at m_db. The connect string and the
    // parameters are then set before DBInit opens the database.
    TextDump::SetUp();
    m_fresh = test::MakeFreshDatabase(test::TestDriver::SQLite);
    ZELKOR_REQUIRE_DATABASE(*m_fresh);
    m_db.SetConnectString(m_fresh->ConnectString());
    m_db.SetParamsTable(&m_params);
    ASSERT_TRUE(m_db.DBInit());
    for (auto append : {&CDBDumpParent::AppendColumns, &CDBDumpChild::AppendColumns}) {
      CDBColumnArray columns(&m_db);
      append(columns);
      ASSERT_TRUE(CreateTableFromColumns(m_db, columns));
    }
    ASSERT_TRUE(m_db.ExecuteWithRetries("CREATE TABLE tpParamsDB (ParamsDBID " + m_db.GetSQLIntegerName() + ")"));
    ASSERT_TRUE(m_db.ExecuteWithRetries("INSERT INTO tpParamsDB (ParamsDBID) VALUES (1)"));
  }

  std::unique_ptr<test::FreshDatabase> m_fresh;
  ParamsStub m_params;
};

TEST_F(TextDumpOnSQLite, StoredRowsRoundTripAndImportIntoTheDatabase) {
  const std::string path = m_dir.File("stored.txt");
  std::vector<std::vector<std::string>> written;
  {
    CSortDBDumpParentArray parents(&m_db);
    CSortDBDumpChildArray children(&m_db);
    for (int32_t id : {3, 8})
      ASSERT_NE(AddNewRow(std::make_unique<CDBDumpParent>(id, "parent")), nullptr);
    // These arrays have no database. They only hold the sample values, so they do not stand beside
    // the real tables of m_db while the rows are added there.
    CSortDBDumpParentArray tmpParents(nullptr);
    CSortDBDumpChildArray tmpChildren(nullptr);
    FillTables(tmpParents, tmpChildren);
    for (int32_t id : {1, 2, 5}) {
      auto row = std::make_unique<CDBDumpChild>(id, "");
      CDBDumpChild& source = *tmpChildren.FindRow(id);
      row->SetName(source.GetName());
      row->SetNotice(source.GetNotice());
      row->flag = source.flag;
      row->count = source.count;
      row->amount = source.amount;
      row->label = source.label;
      // The sample's parent is a row of the temporary array, so the reference is carried over by
      // its ID to the row of the real table. Copying the pointer would leave it dangling once the
      // temporary array is gone.
      row->parent = source.parent == nullptr ? nullptr : parents.FindRow(source.parent->GetID());
      row->peerID = source.peerID;
      ASSERT_NE(AddNewRow(std::move(row)), nullptr);
    }
  }
  {
    // Loaded back from the database, as a program would dump them.
    CSortDBDumpParentArray parents(&m_db);
    CSortDBDumpChildArray children(&m_db);
    // The parents are loaded first so that the children's keys find their rows.
    ASSERT_TRUE(parents.Load());
    ASSERT_TRUE(children.Load());
    for (int32_t id : {1, 5})
      written.push_back(ColumnTexts(*children.FindRow(id)));
    ASSERT_TRUE(Export(path, {&parents, &children}));
  }
  // Stored texts lose their CR LF as "||" in the database already; the dump
  // adds ';' for ',', "||" for the lone breaks, "NULL" as empty, the time.
  EXPECT_EQ(written[0][2], "first line||second, line\nthird\rfourth");
  EXPECT_EQ(written[1][5], "0"); // the undefined value is stored as NULL

  // Only the children are deleted. The parents stay in the database and no offset is given for
  // DumpParentID, so parent 8 is found under its old key.
  ASSERT_TRUE(m_db.ExecuteWithRetries("DELETE FROM txDumpChild"));
  CSortDBDumpParentArray parents(&m_db);
  CSortDBDumpChildArray children(&m_db);
  ASSERT_TRUE(parents.Load());
  CTextLongReverseMap offsets("offsets");
  // Children 1 and 5 become 101 and 105, and the peer of the first moves along from 5 to 105.
  ASSERT_TRUE(offsets.Add("DumpChildID", 100));
  CExtStdioFile file;
  ASSERT_TRUE(file.Open(path, CExtStdioFile::Mode::Read));
  std::string header;
  // The four lines are the header, two rows and the empty closing line; the import then starts at
  // the children's header.
  for (int skip = 0; skip < 4; ++skip) // the parents' section
    ASSERT_TRUE(file.ReadString(header));
  bool cancelled = false;
  ASSERT_TRUE(children.ImportTextToDB(file, offsets, nullptr, cancelled));
  EXPECT_FALSE(cancelled);
  ASSERT_EQ(children.GetSize(), 2); // the invalid row was not written
  const CDBDumpChild& odd = *children.FindRow(101);
  EXPECT_EQ(odd.GetName(), "Příliš; žluťoučký kůň");
  EXPECT_EQ(odd.GetNotice(), "first line||second; line||third||fourth");
  EXPECT_EQ(odd.peerID, 105);
  EXPECT_EQ(odd.parent, parents.FindRow(8));

  // A second array loaded from the database shows what was really stored, apart from the rows the
  // import left in memory.
  CSortDBDumpChildArray reloaded(&m_db);
  ASSERT_TRUE(reloaded.Load());
  ASSERT_EQ(reloaded.GetSize(), 2);
  // A memo's "||" is read from the database as CR LF.
  EXPECT_EQ(reloaded.FindRow(101)->GetNotice(), "first line\r\nsecond; line\r\nthird\r\nfourth");
  EXPECT_EQ(reloaded.FindRow(105)->label, "a;b");
  EXPECT_EQ(reloaded.FindRow(105)->amount, 0);
}

// No database stores an infinite double: such a row is refused once, by
// its ID, before a statement is sent, and the rows before it stay unwritten.
TEST_F(TextDumpOnSQLite, AnInfiniteNumberIsRefusedBeforeAnyStatement) {
  for (const char* infinite : {"inf", "-INF", "infinity"}) {
    SCOPED_TRACE(infinite);
    CSortDBDumpChildArray children(&m_db);
    CTextLongReverseMap offsets("offsets");
    CExtStdioFile file;
    // Row 1 is valid and comes first, yet it must not be stored either: the values of the whole
    // section are checked before the first insert.
    ASSERT_TRUE(file.OpenBytes(std::string("txDumpChild: 2\n1,a,,N,0,1.5\n7,b,,N,0,") + infinite + "\n\n"));
    bool cancelled = false;
    test::ErrorLogWatch watch;
    EXPECT_FALSE(children.ImportTextToDB(file, offsets, nullptr, cancelled));
    // The whole log is compared, so a second message about the same row would fail the test.
    EXPECT_EQ(watch.NewText(),
              "The row 7 of the table 'txDumpChild' holds an infinite number in the column 'Amount', which cannot "
              "be stored!\n");
    // The start value -1 cannot be a count, so a query that left it untouched would not pass as an
    // empty table.
    int32_t stored = -1;
    ASSERT_TRUE(m_db.SelectValue(&stored, 4, "COUNT(*)", "txDumpChild", "", ""));
    EXPECT_EQ(stored, 0);
  }
}

TEST_F(TextDumpOnSQLite, CancelBeforeTheFirstRowAddsNothing) {
  CSortDBDumpChildArray children(&m_db);
  CTextLongReverseMap offsets("offsets");
  CExtStdioFile file;
  ASSERT_TRUE(file.OpenBytes("txDumpChild: 1\n1,a\n\ntxDumpChild: 1\n2,b\n\n"));
  bool cancelled = false;
  // The callback asks to stop before the first row. That is no error: the call returns true, and
  // only the flag tells that the import was cancelled.
  ASSERT_TRUE(children.ImportTextToDB(
      file, offsets, [] { return true; }, cancelled));
  EXPECT_TRUE(cancelled);
  std::string line;
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(line, "1,a"); // only the header was read
  // The flag is still true from the first call and is not reset, so this call returns at once even
  // without a callback. The file stands at the closing line after "1,a", which is why the next
  // read gives an empty line.
  ASSERT_TRUE(children.ImportTextToDB(file, offsets, nullptr, cancelled));
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(line, ""); // the flag set: nothing read
  EXPECT_EQ(children.GetSize(), 0);
  int32_t stored = -1;
  ASSERT_TRUE(m_db.SelectValue(&stored, 4, "COUNT(*)", "txDumpChild", "", ""));
  EXPECT_EQ(stored, 0);
}

} // namespace
} // namespace zelkor
