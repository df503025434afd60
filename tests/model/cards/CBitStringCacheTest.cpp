// The bit-string cache and its file: the layout through the bytes-in entry
// (kind boundaries, per-row indexes, the counts and IDs a reader refuses,
// every truncation), files written and read back equal, the hand-over of
// cards by Validate, and the local data-cache files with their folders.
#include "model/cards/CBitStringCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/process/ModuleEnvironment.h"
#include "db/CDBMetabase.h"
#include "db/ConnectionText.h"
#include "model/cards/ByteSink.h"
#include "model/cards/ByteSource.h"
#include "model/cards/CKartaRecyclingScope.h"
#include "model/cards/CKartaVlastnostiBit.h"
#include "model/cards/CardPools.h"
#include "model/cards/CardSlot.h"
#include "model/cards/LocalDataCache.h"
#include "support/DatabaseFixture.h"
#include "support/ErrorLogWatch.h"
#include "support/TempDir.h"

namespace zelkor {
namespace {

// A file built from 32-bit values (little-endian) and single bytes.
class Bytes {
public:
  // Appends the low 32 bits of every value, lowest byte first. The parameter is int64_t so that
  // one list can hold both -1 and 0x80000000u without a narrowing error: -1 becomes FF FF FF FF,
  // 0x80000000 becomes 00 00 00 80.
  Bytes& Ints(std::initializer_list<int64_t> values) {
    for (int64_t value : values)
      for (int shift = 0; shift < 32; shift += 8)
        m_bytes.push_back(static_cast<std::byte>(static_cast<uint64_t>(value) >> shift));
    return *this;
  }
  // Appends one byte per value, keeping its low eight bits. Returning the object lets a chain mix
  // both forms, as a kind 10 record needs: 32-bit header and IDs, then single-byte row indexes.
  Bytes& Raw(std::initializer_list<unsigned> values) {
    for (unsigned value : values)
      m_bytes.push_back(static_cast<std::byte>(value));
    return *this;
  }
  const std::vector<std::byte>& Get() const { return m_bytes; }

private:
  std::vector<std::byte> m_bytes;
};

// Reads through the byte-source overload of LoadDataBin, so the format tests need no file on disk.
// The result is the reader's own verdict on the bytes.
bool Load(CBitStringCache& cache, const std::vector<std::byte>& bytes) {
  MemoryByteSource source(bytes);
  return cache.LoadDataBin(source);
}

// Collects the set rows in ascending order by probing 0 to length - 1. A null card gives an empty
// list, the same as a card without rows, so a test that must tell the two apart has to check the
// pointer itself.
std::vector<int32_t> RowsOf(const CKartaVlastnosti* card, int32_t length) {
  std::vector<int32_t> rows;
  for (int32_t row = 0; card != nullptr && row < length; ++row)
    if (card->IsSet(row))
      rows.push_back(row);
  return rows;
}

// The pairs sit on both sides of each change of kind: 8 and 9, 255 and 256, 65535 and 65536. An
// index runs from 0 (no category) to C, so 255 categories are the most that the one-byte indexes
// of kind 10 can number.
TEST(CBitStringCacheFormat, TheKindFollowsTheCategoryCount) {
  const struct {
    int32_t categories;
    int32_t kind;
  } cases[] = {{0, 0}, {8, 0}, {9, 10}, {255, 10}, {256, 11}, {65535, 11}, {65536, 12}, {1 << 20, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.categories);
    EXPECT_EQ(CBitStringCache::KindFor(c.categories), c.kind);
  }
}

// One record of the per-row form: attribute 7, stamp 3, 4 rows, categories
// 11 and 12 (kind 10 needs C >= 9, so this builds C = 9 with 13..19 empty).
Bytes ByteIndexFile(std::initializer_list<unsigned> indexes) {
  // The header reads N = 1, attribute 7, stamp 3, R = number of indexes, C = 9, kind 10. Index i
  // names the i-th listed category, counted from 1: index 1 is category 11 and index 9 is category
  // 19, while 0 puts the row in none.
  Bytes file;
  file.Ints({1, 7, 3, static_cast<int64_t>(indexes.size()), 9, 10}).Ints({11, 12, 13, 14, 15, 16, 17, 18, 19});
  return file.Raw(indexes);
}

// A file is N, then for each attribute its ID, stamp, R rows, C categories and kind. In kind 0 a
// category brings its ID, stored form, word count and last-word mask, followed by the words (form
// 0) or by a row count and ascending rows (form 1). Most refused cases break one of these values
// and keep the rest plausible, so a new check in the reader needs a case of its own here.
TEST(CBitStringCacheFormat, FilesTheReaderTakesOrRefuses) {
  // The mask marks the used bits of the last word. Rows fill a word from its highest bit down, so
  // 33 rows take two words and the second uses its top bit alone. The same value serves the cards
  // of one row, whose single word also has one used bit.
  const uint32_t mask33 = 0x80000000u;
  const struct {
    const char* what;
    Bytes file;
    bool loads;
  } cases[] = {
      {"no attribute", Bytes().Ints({0}), true},
      {"negative N", Bytes().Ints({-1}), false},
      {"N past the bytes", Bytes().Ints({2, 7, 0, 0, 0, 0}), false},
      {"empty attribute", Bytes().Ints({1, 7, 0, 5, 0, 0}), true},
      {"negative R", Bytes().Ints({1, 7, 0, -1, 0, 0}), false},
      {"negative C", Bytes().Ints({1, 7, 0, 5, -1, 0}), false},
      {"kind 10 for C = 8", Bytes().Ints({1, 7, 0, 5, 8, 10}), false},
      {"kind 0 for C = 9", Bytes().Ints({1, 7, 0, 0, 9, 0}), false},
      {"kind 13", Bytes().Ints({1, 7, 0, 0, 0, 13}), false},
      {"R = 33 dense", Bytes().Ints({1, 7, 0, 33, 1, 0, 11, 0, 2, mask33, 0x80000000u, mask33}), true},
      {"R = 33 with word count 3", Bytes().Ints({1, 7, 0, 33, 1, 0, 11, 0, 3, mask33, 0, 0, 0}), false},
      {"R = 33 with mask 0", Bytes().Ints({1, 7, 0, 33, 1, 0, 11, 0, 2, 0, 0, 0}), false},
      {"R = 33 row list", Bytes().Ints({1, 7, 0, 33, 1, 0, 11, 1, 2, mask33, 2, 0, 32}), true},
      {"row list descending", Bytes().Ints({1, 7, 0, 33, 1, 0, 11, 1, 2, mask33, 2, 32, 0}), false},
      {"row list past the card", Bytes().Ints({1, 7, 0, 33, 1, 0, 11, 1, 2, mask33, 1, 33}), false},
      {"row count past the bytes", Bytes().Ints({1, 7, 0, 1 << 30, 1, 0, 11, 1, 1 << 25, 0, 1 << 29}), false},
      {"huge dense card in few bytes", Bytes().Ints({1, 7, 0, 1 << 30, 1, 0, 11, 0, 1 << 25, 0}), false},
      {"stored form 2", Bytes().Ints({1, 7, 0, 1, 1, 0, 11, 2, 1, 0x80000000u, 0}), false},
      {"C past the bytes", Bytes().Ints({1, 7, 0, 1, 8, 0, 11}), false},
      {"category twice in a record", Bytes().Ints({1, 7, 0, 1, 2, 0, 11, 1, 1, mask33, 0, 11, 1, 1, mask33, 0}), false},
      {"category in two records",
       Bytes().Ints({2, 7, 0, 1, 1, 0, 11, 1, 1, mask33, 0, 8, 0, 1, 1, 0, 11, 1, 1, mask33, 0}), false},
      {"attribute twice", Bytes().Ints({2, 7, 0, 1, 0, 0, 7, 0, 1, 0, 0}), false},
      {"index 0 and C", ByteIndexFile({0, 1, 9, 2}), true},
      {"index C + 1", ByteIndexFile({0, 1, 10, 2}), false},
      {"R past the bytes", Bytes().Ints({1, 7, 0, 100, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}).Raw({1, 2}), false},
      {"kind 11 indexes", Bytes().Ints({1, 7, 0, 2, 256, 11}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new cache per case, so that no attribute or loaded state of an earlier file can decide the
    // outcome of the next one.
    CBitStringCache cache;
    EXPECT_EQ(Load(cache, c.file.Get()), c.loads);
    EXPECT_EQ(cache.IsLoaded(), c.loads);
  }
}

// Indexes {0, 1, 9, 2} put row 1 in category 11, row 2 in category 19 and row 3 in category 12.
TEST(CBitStringCacheFormat, RowIndexesAndCardRecordsGiveTheirRows) {
  CBitStringCache cache;
  ASSERT_TRUE(Load(cache, ByteIndexFile({0, 1, 9, 2}).Get()));
  EXPECT_EQ(RowsOf(cache.GetCard(11), 4), std::vector<int32_t>{1});
  EXPECT_EQ(RowsOf(cache.GetCard(12), 4), std::vector<int32_t>{3});
  EXPECT_EQ(RowsOf(cache.GetCard(19), 4), std::vector<int32_t>{2});
  EXPECT_TRUE(cache.GetCard(13)->IsEmpty()) << "row 0 has index 0 and lies in no card";
  ASSERT_NE(cache.FindAttribute(7), nullptr);
  EXPECT_EQ(cache.FindAttribute(7)->categoryIDs, (std::vector<int32_t>{11, 12, 13, 14, 15, 16, 17, 18, 19}));

  // Two kind 0 cards, one in each stored form. In category 12 the word 0x80000001 has its highest
  // and lowest bits set, which are rows 0 and 31, and the top bit of the second word is row 32.
  // Category 11 lists its single row 5.
  CBitStringCache cards;
  const uint32_t mask33 = 0x80000000u;
  ASSERT_TRUE(Load(
      cards, Bytes().Ints({1, 7, 0, 33, 2, 0, 12, 0, 2, mask33, 0x80000001u, mask33, 11, 1, 2, mask33, 1, 5}).Get()));
  EXPECT_EQ(RowsOf(cards.GetCard(12), 33), (std::vector<int32_t>{0, 31, 32}));
  EXPECT_EQ(RowsOf(cards.GetCard(11), 33), (std::vector<int32_t>{5}));
  EXPECT_EQ(cards.FindAttribute(7)->categoryIDs, (std::vector<int32_t>{12, 11})) << "file order, not key order";
}

// The lookup tells the reader what is known of an attribute. The file states 4 rows, so a lookup
// answering 4 lets it load and one answering 5 makes the whole load fail.
TEST(CBitStringCacheFormat, ALoadedAttributeNeedsItsRowCountAndMayGetSparseCards) {
  const Bytes file = ByteIndexFile({0, 1, 9, 2});
  for (int32_t recordCount : {4, 5}) {
    SCOPED_TRACE(recordCount);
    CBitStringCache cache;
    // Must be set before the load, since the cards are built there. Category 11 has one row, well
    // under this limit of 10, and so comes out sparse.
    cache.SetFrequencyMax(10);
    cache.SetAttributeLookup([recordCount](int32_t id) -> std::optional<CBitStringCache::KnownAttribute> {
      if (id != 7)
        return std::nullopt;
      return CBitStringCache::KnownAttribute{recordCount, true};
    });
    ASSERT_EQ(Load(cache, file.Get()), recordCount == 4);
    if (recordCount == 4) {
      // The downcast is unchecked: it relies on the reader building its cards as
      // CKartaVlastnostiBit.
      EXPECT_TRUE(static_cast<const CKartaVlastnostiBit*>(cache.GetCard(11))->IsSparse());
      EXPECT_EQ(RowsOf(cache.GetCard(11), 4), std::vector<int32_t>{1});
    }
  }
}

// Two records of different kinds, 27 integers and 4 index bytes, make 112 bytes, so the loop tries
// sizes 0 to 111. The cut at 52 bytes falls exactly between the records and still has to fail,
// because N promises two.
TEST(CBitStringCacheFormat, EveryTruncationOfASmallFileFails) {
  const uint32_t mask33 = 0x80000000u;
  const Bytes file = Bytes()
                         .Ints({2, 7, 1, 33, 1, 0, 11, 1, 2, mask33, 2, 0, 32, 8, 2, 4, 9, 10})
                         .Ints({21, 22, 23, 24, 25, 26, 27, 28, 29});
  // Works on a copy because file is const and Raw appends in place.
  std::vector<std::byte> bytes = Bytes(file).Raw({1, 0, 9, 2}).Get();
  {
    // The uncut bytes have to load first; otherwise every failure below could come from a mistake
    // in the file and not from the cut.
    CBitStringCache whole;
    ASSERT_TRUE(Load(whole, bytes));
  }
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    SCOPED_TRACE(size);
    CBitStringCache cache;
    EXPECT_FALSE(Load(cache, std::vector<std::byte>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size))));
    EXPECT_FALSE(cache.IsLoaded());
  }
}

// Attributes of every kind over cards of their own: written, read back
// and written again give the same bytes and the same rows.
class CacheRoundTrip : public testing::Test {
protected:
  // Registers the attribute with the stamp id * 10, which later tests rely on. With more
  // categories than rows, the categories from number rows onward get empty cards: 70 rows over
  // 65536 categories fill the first 70.
  void AddAttribute(int32_t id, int32_t rows, int32_t categories, int32_t firstCategory, bool overlap) {
    std::vector<CBitStringCache::Category> list;
    for (int32_t j = 0; j < categories; ++j) {
      // Category j holds the rows r with r % categories == j; with overlap
      // every category also holds row 0.
      auto card = std::make_unique<CKartaVlastnostiBit>(rows, j % 2 == 1, 1000);
      for (int32_t r = j; r < rows; r += categories)
        (void)card->Set(r);
      if (overlap)
        (void)card->Set(0);
      // The raw pointer is taken before the move below empties card. The cache refers to the card,
      // and m_cards keeps it alive.
      list.push_back({firstCategory + j, card.get()});
      m_cards.push_back(std::move(card));
    }
    ASSERT_TRUE(m_cache.AddAttribute(id, id * 10, rows, list));
  }

  // Owns the cards that m_cache points to. Members are destroyed in reverse order, so declaring
  // this first makes the cache go before its cards. Cards are appended in category order: with
  // attribute 5 added first, m_cards[0] to m_cards[2] belong to categories 100 to 102.
  std::vector<std::unique_ptr<CKartaVlastnosti>> m_cards;
  CBitStringCache m_cache;
};

// The category counts 65536, 3, 256 and 9 give one attribute of each kind. Attribute 20 alone has
// overlapping categories, the case in which a per-row index cannot keep everything.
TEST_F(CacheRoundTrip, WrittenFilesReadBackEqual) {
  AddAttribute(40, 70, 65536, 1000000, false);
  AddAttribute(5, 33, 3, 100, false);
  AddAttribute(30, 40, 256, 10000, false);
  AddAttribute(20, 20, 9, 200, true);
  EXPECT_TRUE(m_cache.IsChanged());
  MemoryByteSink written;
  ASSERT_TRUE(m_cache.SaveDataBin(written));
  EXPECT_FALSE(m_cache.IsChanged());

  CBitStringCache loaded;
  ASSERT_TRUE(Load(loaded, written.Bytes()));
  const struct {
    int32_t attribute;
    int32_t kind;
  } records[] = {{5, 0}, {20, 10}, {30, 11}, {40, 12}};
  MemoryByteSource kinds(written.Bytes());
  for (const auto& record : records) {
    const CBitStringCache::AttributeEntry* attribute = loaded.FindAttribute(record.attribute);
    ASSERT_NE(attribute, nullptr);
    EXPECT_EQ(attribute->stamp, record.attribute * 10);
    EXPECT_EQ(CBitStringCache::KindFor(static_cast<int32_t>(attribute->categoryIDs.size())), record.kind);
    EXPECT_EQ(attribute->categoryIDs, m_cache.FindAttribute(record.attribute)->categoryIDs);
    // The step grows with j (0, 1, 2, 3, 5, 7, 10, 14, ...), so a few dozen samples span the 65536
    // categories, closest together at the start where the filled cards are.
    for (std::size_t j = 0; j < attribute->categoryIDs.size(); j += 1 + j / 3) {
      const int32_t id = attribute->categoryIDs[j];
      SCOPED_TRACE(id);
      // The expected rows come from the original cards. Category 201 was built with rows 0, 1, 10
      // and 19, but row 0 has one index and that names category 200, so 1, 10 and 19 are expected
      // back.
      std::vector<int32_t> expected = RowsOf(m_cache.GetCard(id), attribute->rowCount);
      // Kinds 10-12 keep a row of overlapping categories in the first only.
      if (record.kind != 0 && j > 0 && !expected.empty() && expected.front() == 0)
        expected.erase(expected.begin());
      EXPECT_EQ(RowsOf(loaded.GetCard(id), attribute->rowCount), expected);
    }
  }
  MemoryByteSink again;
  ASSERT_TRUE(loaded.SaveDataBin(again));
  EXPECT_EQ(again.Bytes(), written.Bytes());
}

// AddAttribute takes a null card or one of another length without complaint; the save is what
// refuses them. A failed save also leaves IsChanged true, so the content still counts as unsaved.
TEST_F(CacheRoundTrip, ASaveNeedsACardOfTheRowCountForEveryCategory) {
  AddAttribute(5, 33, 3, 100, false);
  std::vector<CBitStringCache::Category> missing{{300, m_cards[0].get()}, {301, nullptr}};
  ASSERT_TRUE(m_cache.AddAttribute(6, 0, 33, missing));
  test::ErrorLogWatch log;
  MemoryByteSink sink;
  EXPECT_FALSE(m_cache.SaveDataBin(sink));
  EXPECT_NE(log.NewText().find("the category 301 of the attribute 6 has no card of 33 rows"), std::string::npos)
      << log.NewText();

  CBitStringCache wrongLength;
  ASSERT_TRUE(wrongLength.AddAttribute(5, 0, 34, std::vector<CBitStringCache::Category>{{100, m_cards[0].get()}}));
  EXPECT_FALSE(wrongLength.SaveDataBin(sink));
  EXPECT_TRUE(m_cache.IsChanged());

  // Category 100 already belongs to attribute 5. The refusal has to leave no entry for attribute 8
  // behind.
  EXPECT_FALSE(m_cache.AddAttribute(8, 0, 33, std::vector<CBitStringCache::Category>{{100, m_cards[1].get()}}))
      << "a category of another attribute";
  EXPECT_FALSE(m_cache.HasAttribute(8));
}

// Of the seven loaded cards, three go out for attribute 5, the two of attribute 6 are dropped for
// their stamp, and category 300 goes out for attribute 7. That leaves 301 for the lending checks.
TEST_F(CacheRoundTrip, ValidateHandsOutCardsOfCurrentStampsAndDropsStaleOnes) {
  AddAttribute(5, 33, 3, 100, false);
  AddAttribute(6, 33, 2, 200, false);
  AddAttribute(7, 33, 2, 300, false);
  MemoryByteSink written;
  ASSERT_TRUE(m_cache.SaveDataBin(written));
  CBitStringCache loaded;
  ASSERT_TRUE(Load(loaded, written.Bytes()));
  // The braces give the attribute ID, the stamp expected, the category IDs wanted, the cards to be
  // filled in and the ready flag. The stored stamps are 50, 60 and 70, so 61 is the stale one, and
  // attribute 9 is not in the cache at all.
  std::vector<CBitStringCache::ValidatedAttribute> attributes(4);
  attributes[0] = {5, 50, {102, 100, 101}, {}, false};
  attributes[1] = {6, 61, {200, 201}, {}, false};
  attributes[2] = {7, 70, {300, 399}, {}, false};
  attributes[3] = {9, 0, {900}, {}, false};
  EXPECT_TRUE(loaded.Validate(attributes));
  EXPECT_FALSE(loaded.IsLoaded());
  EXPECT_TRUE(attributes[0].ready);
  ASSERT_EQ(attributes[0].cards.size(), 3u);
  // Cards come back in the order of the request, not of the file: 102 was asked for first and is
  // cards[0].
  EXPECT_EQ(RowsOf(attributes[0].cards[0].get(), 33), RowsOf(m_cache.GetCard(102), 33));
  EXPECT_FALSE(attributes[1].ready) << "another stamp";
  EXPECT_FALSE(loaded.HasAttribute(6));
  EXPECT_EQ(loaded.GetCard(200), nullptr) << "stale cards are dropped";
  EXPECT_FALSE(attributes[2].ready) << "category 399 is not cached";
  EXPECT_EQ(loaded.GetCard(300), nullptr) << "handed out all the same";
  EXPECT_EQ(loaded.GetCardCount(), 1) << "only category 301 stays";
  EXPECT_TRUE(attributes[3].cards.empty());

  // A lent card stays the cache's: its borrower's release leaves it,
  // TakeCard keeps it.
  CardPools pools;
  // Category 301 holds the odd rows 1 to 31 of 33, which is the count of 16 checked below after
  // the borrower has released it.
  CKartaVlastnosti* lent = loaded.LendCard(301);
  ASSERT_NE(lent, nullptr);
  CardSlot borrowed = CardSlot::Borrowed(lent);
  EXPECT_TRUE(borrowed.IsBorrowed());
  {
    CKartaRecyclingScope scope(pools);
    borrowed.Release(pools);
    EXPECT_EQ(pools.GetMainPool().GetSize(), 0) << "never pooled";
  }
  EXPECT_EQ(borrowed.Get(), nullptr);
  EXPECT_EQ(loaded.TakeCard(301), nullptr) << "lent";
  EXPECT_EQ(loaded.GetCard(301), lent);
  EXPECT_EQ(lent->Count(), 16);
  EXPECT_EQ(loaded.TakeCard(301), nullptr);
  EXPECT_EQ(loaded.LendCard(399), nullptr);

  // Cards the cache only refers to are never handed out or freed by it.
  EXPECT_EQ(m_cache.TakeCard(100), nullptr);
  // Detach makes the cache forget its cards without freeing them: category 100 still counts rows
  // 0, 3, ..., 30, which are 11.
  m_cache.Detach();
  EXPECT_EQ(m_cache.GetCard(100), nullptr);
  EXPECT_EQ(m_cards[0]->Count(), 11);
}

TEST_F(CacheRoundTrip, AFileIsReplacedWholeOrNotAtAll) {
  test::TempDir dir;
  AddAttribute(5, 33, 3, 100, false);
  const std::string path = dir.File("cards.bin");
  ASSERT_TRUE(m_cache.SaveDataBin(path));
  const std::string first = test::ReadFileText(path);
  ASSERT_FALSE(first.empty());
  // The null card makes the next save fail while a good file already stands at the path.
  ASSERT_TRUE(m_cache.AddAttribute(6, 0, 33, std::vector<CBitStringCache::Category>{{301, nullptr}}));
  test::ErrorLogWatch log;
  EXPECT_FALSE(m_cache.SaveDataBin(path));
  EXPECT_EQ(test::ReadFileText(path), first);
  int32_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    ++files;
  EXPECT_EQ(files, 1) << "no temporary file stays";
  EXPECT_FALSE(m_cache.SaveDataBin(dir.File("no/such/folder/cards.bin")));
  EXPECT_NE(log.NewText().find("CBitStringCache::SaveDataBinary - error writing data (" +
                               dir.File("no/such/folder/cards.bin") + ")"),
            std::string::npos)
      << log.NewText();
  CBitStringCache loaded;
  EXPECT_TRUE(loaded.LoadDataBin(path));
  EXPECT_FALSE(loaded.LoadDataBin(dir.File("missing.bin")));
}

// Runs through the life of one local file: saved, matched against stamp, row count and category
// order, deleted when one of them differs, kept when unreadable, and deleted on request.
TEST_F(CacheRoundTrip, LocalFilesAreReusedAndDeletedWhenStale) {
  test::TempDir dir;
  // The file name is appended directly, so the folder has to end in a slash. The test does not
  // create the folder; the first save must.
  const std::string folder = dir.File("LocalDataCache/mb") + "/";
  AddAttribute(5, 33, 3, 100, false);
  std::vector<CBitStringCache::Category> categories;
  for (int32_t j = 0; j < 3; ++j)
    categories.push_back({100 + j, m_cards[static_cast<std::size_t>(j)].get()});
  const std::string file = LocalDataCacheFileName(folder, 5);
  // The ID is padded to four digits and a longer one is not cut, so different attributes cannot
  // share a file.
  EXPECT_EQ(file, folder + "BitStringCache.0005.bin");
  EXPECT_EQ(LocalDataCacheFileName(folder, 123456), folder + "BitStringCache.123456.bin");

  const std::vector<int32_t> ids{100, 101, 102};
  const struct {
    const char* what;
    int32_t stamp;
    int32_t rows;
    std::vector<int32_t> ids;
    bool loads;
  } cases[] = {
      {"current", 7, 33, ids, true},
      {"another stamp", 8, 33, ids, false},
      {"another row count", 7, 34, ids, false},
      {"a category less", 7, 33, {100, 101}, false},
      {"another order", 7, 33, {101, 100, 102}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Saved anew for every case, because a mismatch deletes the file and the next case would
    // otherwise fail for want of one.
    ASSERT_TRUE(SaveLocalDataCache(folder, 5, 7, 33, categories));
    std::vector<std::unique_ptr<CKartaVlastnosti>> cards;
    EXPECT_EQ(LoadLocalDataCache(folder, 5, c.stamp, c.rows, c.ids, cards), c.loads);
    EXPECT_EQ(std::filesystem::exists(file), c.loads) << "a stale file is deleted";
    if (c.loads) {
      ASSERT_EQ(cards.size(), 3u);
      for (std::size_t j = 0; j < 3; ++j)
        EXPECT_TRUE(cards[j]->IsEqual(*m_cards[j]));
    }
  }
  // A file cut before its rename is never read, nor taken for the file.
  std::ofstream(file + ".tmp99", std::ios::binary) << "cut";
  std::vector<std::unique_ptr<CKartaVlastnosti>> cards;
  // The last case above deleted the real file, so the .tmp99 file is the only one in place here
  // and must not be picked up.
  EXPECT_FALSE(LoadLocalDataCache(folder, 5, 7, 33, ids, cards));
  // A file that does not read stays for the next save to replace.
  std::ofstream(file, std::ios::binary) << "cut";
  EXPECT_FALSE(LoadLocalDataCache(folder, 5, 7, 33, ids, cards));
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_TRUE(DeleteLocalDataCache(folder, 5));
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(DeleteLocalDataCache(folder, 5)) << "an absent file is gone already";
  // What cannot be removed (a folder in the file's place) is refused and logged.
  std::filesystem::create_directories(file + "/inside");
  test::ErrorLogWatch log;
  // The folder in the file's place holds another folder, so removing it as a single entry fails.
  EXPECT_FALSE(DeleteLocalDataCache(folder, 5));
  EXPECT_NE(log.NewText().find("'" + file + "' cannot be deleted"), std::string::npos) << log.NewText();
  EXPECT_EQ(m_cards[0]->Count(), 11) << "the categories' cards stay theirs";
}

class LocalDataCacheFolders : public test::MetabaseFixture {};

TEST_P(LocalDataCacheFolders, TwoMetabasesNeverShareAFolderAndNoneNamesItsLogin) {
  ASSERT_TRUE(Ready());
  std::unique_ptr<test::FreshDatabase> other = test::MakeFreshDatabase(GetParam());
  ZELKOR_REQUIRE_DATABASE(*other);
  CDBMetabase second;
  // The added password is a marker to look for in the folder name further down.
  second.SetConnectString(other->ConnectString() + "PWD=sesame;");
  ASSERT_TRUE(second.DBInit());
  const std::string first = LocalDataCacheFolder(*m_db);
  const std::string folder = LocalDataCacheFolder(second);
  EXPECT_NE(first, folder);
  // Named by what the driver is connected to, as given (not upper-cased).
  std::string database = FindConnectAttribute(other->ConnectString(), "Database");
  // The folder name replaces these characters, so the database name needs the same change before
  // it is searched for. A slash kept as it is would also split the name into several folders.
  std::replace(database.begin(), database.end(), '/', '_');
  std::replace(database.begin(), database.end(), '.', '-');
  EXPECT_NE(folder.find(database), std::string::npos) << folder << " " << database;
  EXPECT_EQ(LocalDataCacheFolder(*m_db), first) << "the same each time";
  EXPECT_EQ(LocalDataCacheFolder(*Connect()), first) << "and for another connection to it";
  for (const std::string& name : {first, folder}) {
    SCOPED_TRACE(name);
    // rfind from position 0 can match at the start alone, which makes this a prefix test.
    EXPECT_EQ(name.rfind(ModuleEnvironment::Current().InstallRoot + "LocalDataCache/", 0), 0u);
    EXPECT_EQ(name.back(), '/');
    // 15 is the length of "LocalDataCache/". What remains is the metabase's own folder, whose
    // first slash must also be its last character.
    const std::string own = name.substr(ModuleEnvironment::Current().InstallRoot.size() + 15);
    EXPECT_EQ(own.find('/'), own.size() - 1) << "one folder";
    EXPECT_EQ(name.find("sesame"), std::string::npos);
    const std::string user = FindConnectAttribute(other->ConnectString(), "UID");
    // A connection may have no UID, and searching for an empty string succeeds at position 0,
    // which would fail the check below for no reason.
    if (!user.empty()) {
      EXPECT_EQ(name.find(user), std::string::npos);
    }
  }
}

// A TEST_P body runs only for a suite instantiated with parameters, so a new fixture of this sort
// needs such a line too.
ZELKOR_ON_BOTH_DRIVERS(LocalDataCacheFolders);

} // namespace
} // namespace zelkor
