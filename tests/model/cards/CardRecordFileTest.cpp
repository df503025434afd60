// The card record that bit strings write to and read from cache files: its
// exact bytes, the round trip through memory and a file, and the records a
// reader refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "../CardModel.h"
#include "model/cards/ByteSink.h"
#include "model/cards/ByteSource.h"
#include "model/cards/CKartaVlastnostiBit.h"
#include "model/cards/FileByteSink.h"
#include "model/cards/FileByteSource.h"
#include "support/TempDir.h"

namespace zelkor {
namespace {

// A record built from 32-bit values, little-endian.
std::vector<std::byte> Record(std::initializer_list<uint32_t> values) {
  // The cast keeps the low eight bits of each shifted value, so 0x80000000 becomes the bytes 00 00
  // 00 80 whatever the byte order of the machine running the test.
  std::vector<std::byte> bytes;
  for (uint32_t value : values)
    for (int shift = 0; shift < 32; shift += 8)
      bytes.push_back(static_cast<std::byte>(value >> shift));
  return bytes;
}

std::vector<std::byte> Written(const CKartaVlastnosti& card) {
  MemoryByteSink sink;
  EXPECT_TRUE(card.Write(sink));
  return sink.Bytes();
}

// Reads the record (stored form first, as the cache file has it) into a new
// card of the length.
bool ReadInto(CKartaVlastnostiBit& card, const std::vector<std::byte>& bytes) {
  // The form has to be read first because Read takes it as an argument. Remaining() must then be
  // 0, so a record with bytes left over counts as a failure just like one that is too short.
  MemoryByteSource source(bytes);
  int32_t form = 0;
  return source.ReadInt32(form) && card.Read(source, form) && source.Remaining() == 0;
}

TEST(CardRecordFileTest, BytesOfADenseAndOfASparseRecord) {
  // 33 rows take two words, and the last word has one valid bit, so the record is form 0, word
  // count 2, mask 0x80000000, then the words. Row 0 is the top bit of the first word and row 32
  // the top bit of the second.
  CKartaVlastnostiBit dense(33, false);
  dense.Set(0);
  dense.Set(32);
  EXPECT_EQ(Written(dense), Record({0, 2, 0x80000000u, 0x80000000u, 0x80000000u}));
  // The sparse record has the same word count and mask, then the number of rows and the rows
  // themselves. Row 32 is set before row 1, yet the rows are written ascending, the order the
  // reader insists on.
  CKartaVlastnostiBit sparse(33, true, 10);
  sparse.Set(32);
  sparse.Set(1);
  EXPECT_EQ(Written(sparse), Record({1, 2, 0x80000000u, 2, 1, 32}));
  CKartaVlastnostiBit empty(0, false);
  EXPECT_EQ(Written(empty), Record({0, 0, 0}));
}

TEST(CardRecordFileTest, RecordsRoundTripIntoEitherForm) {
  for (int32_t length : test::kLengths)
    for (test::CardShape shape :
         {test::CardShape::EmptyDense, test::CardShape::EmptySparse, test::CardShape::Dense, test::CardShape::Sparse})
      for (bool readerSparse : {true, false}) {
        SCOPED_TRACE(std::to_string(length) + " " + test::ShapeName(shape) +
                     (readerSparse ? " into sparse" : " into dense"));
        auto original = test::MakeModelCard(shape, length, static_cast<uint32_t>(length) + 99);
        CKartaVlastnostiBit copy(length, readerSparse, 0);
        ASSERT_TRUE(ReadInto(copy, Written(*original.card)));
        EXPECT_TRUE(test::CardMatches(copy, original.rows));
        bool writtenSparse = static_cast<CKartaVlastnostiBit&>(*original.card).IsSparse();
        // The copy stays sparse only if both sides are. A dense record turns a sparse reader
        // dense, and a dense reader takes in sparse rows without changing form.
        EXPECT_EQ(copy.IsSparse(), readerSparse && writtenSparse);
      }
}

TEST(CardRecordFileTest, RecordsRoundTripThroughAFile) {
  test::TempDir dir;
  auto dense = test::MakeModelCard(test::CardShape::Dense, 1000, 5);
  auto sparse = test::MakeModelCard(test::CardShape::Sparse, 1000, 6);
  FileByteSink sink;
  ASSERT_TRUE(sink.Create(dir.File("cards.bin")));
  ASSERT_TRUE(dense.card->Write(sink));
  ASSERT_TRUE(sparse.card->Write(sink));
  ASSERT_TRUE(sink.Close());

  FileByteSource source;
  ASSERT_TRUE(source.Open(dir.File("cards.bin")));
  // The two records lie back to back with no separator, so each Read must stop exactly at the end
  // of its own record or the next form is read from the wrong place.
  for (const test::ModelCard* expected : {&dense, &sparse}) {
    int32_t form = -1;
    ASSERT_TRUE(source.ReadInt32(form));
    CKartaVlastnostiBit card(1000, form == 1, 0);
    ASSERT_TRUE(card.Read(source, form));
    EXPECT_TRUE(test::CardMatches(card, expected->rows));
  }
  uint8_t extra = 0;
  EXPECT_FALSE(source.ReadBytes(&extra, 1));
  EXPECT_FALSE(source.Open(dir.File("missing.bin")));
}

TEST(CardRecordFileTest, RecordsThatDoNotFitAreRefused) {
  struct Case {
    const char* name;
    std::vector<std::byte> bytes;
  };
  // The card has 33 rows, so a fitting record has word count 2, mask 0x80000000 and rows from 0 to
  // 32. Row 33 is therefore the first one too high, and 0xFFFFFFFF reads back as -1.
  const Case cases[] = {
      {"unknown stored form", Record({2, 2, 0x80000000u, 0, 0})},
      {"word count of another length", Record({0, 3, 0x80000000u, 0, 0, 0})},
      {"mask of another length", Record({0, 2, 0xC0000000u, 0, 0})},
      {"rows not ascending", Record({1, 2, 0x80000000u, 2, 5, 3})},
      {"repeated row", Record({1, 2, 0x80000000u, 2, 5, 5})},
      {"row past the last", Record({1, 2, 0x80000000u, 1, 33})},
      {"negative row", Record({1, 2, 0x80000000u, 1, 0xFFFFFFFFu})},
      {"more rows than the card", Record({1, 2, 0x80000000u, 34})},
      {"negative row count", Record({1, 2, 0x80000000u, 0xFFFFFFFFu})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CKartaVlastnostiBit card(33, true, 100);
    EXPECT_FALSE(ReadInto(card, c.bytes));
  }
}

TEST(CardRecordFileTest, EveryShortReadFails) {
  CKartaVlastnostiBit dense(70, false);
  dense.Set(69);
  CKartaVlastnostiBit sparse(70, true, 10);
  sparse.Set(1);
  sparse.Set(69);
  for (const CKartaVlastnostiBit* card : {&dense, &sparse}) {
    std::vector<std::byte> bytes = Written(*card);
    // The cut starts at 4 so that the form is always whole and the failure has to come from Read.
    // Both records are 24 bytes long, so cuts 4 to 23 are tried; the full length would succeed.
    for (std::size_t cut = 4; cut < bytes.size(); ++cut) {
      SCOPED_TRACE(cut);
      CKartaVlastnostiBit reader(70, true, 10);
      EXPECT_FALSE(ReadInto(reader, {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)}));
    }
  }
}

TEST(CardRecordFileTest, BitsPastTheLastRowAreCleared) {
  CKartaVlastnostiBit card(33, false);
  // The last word arrives with all 32 bits set, but the mask leaves only its top bit, row 32. With
  // row 31, the lowest bit of the first word, that makes a count of 2.
  ASSERT_TRUE(ReadInto(card, Record({0, 2, 0x80000000u, 0x00000001u, 0xFFFFFFFFu})));
  EXPECT_EQ(card.Count(), 2);
  EXPECT_EQ(card.GetWords()[1], 0x80000000u);
  EXPECT_TRUE(card.IsSet(31));
  EXPECT_TRUE(card.IsSet(32));
}

} // namespace
} // namespace zelkor
