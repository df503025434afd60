// Every card operation on every shape and length, against the row-by-row
// model.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "../CardModel.h"
#include "model/cards/CKartaVlastnostiBit.h"
#include "model/cards/CardCounting.h"

namespace zelkor {
namespace {

using test::CardMatches;
using test::CardShape;
using test::kAllShapes;
using test::kLengths;
using test::MakeModelCard;
using test::RowModel;
using test::ShapeName;

// Derives the random seed from the case alone, so a failing case repeats with the same rows. The
// salt keeps two cards of equal shape and length from sharing a seed.
uint32_t Seed(int32_t length, CardShape shape, uint32_t salt) {
  return static_cast<uint32_t>(length) * 131u + static_cast<uint32_t>(shape) * 17u + salt;
}

std::string Trace(int32_t length, CardShape a, CardShape b) {
  return "length " + std::to_string(length) + ", " + ShapeName(a) + " with " + ShapeName(b);
}

// Pairs an operation on whole cards with its meaning for a single row, from which the expected
// rows are built.
struct TwoCardOperation {
  const char* name;
  std::function<void(CKartaVlastnosti&, const CKartaVlastnosti&)> apply;
  std::function<bool(bool self, bool other)> model;
};

// The negated forms invert the other card only. OrNot, for example, sets a row that is missing
// from both cards, but leaves out a row that only the other card has.
const TwoCardOperation kTwoCardOperations[] = {
    {"Or", [](auto& c, auto& o) { c.Or(o); }, [](bool s, bool o) { return s || o; }},
    {"And", [](auto& c, auto& o) { c.And(o); }, [](bool s, bool o) { return s && o; }},
    {"OrNot", [](auto& c, auto& o) { c.OrNot(o); }, [](bool s, bool o) { return s || !o; }},
    {"AndNot", [](auto& c, auto& o) { c.AndNot(o); }, [](bool s, bool o) { return s && !o; }},
    {"Assign", [](auto& c, auto& o) { c.Assign(o); }, [](bool, bool o) { return o; }},
};

TEST(CardOperationsTest, TwoCardOperationsFollowTheModel) {
  for (int32_t length : kLengths)
    for (CardShape thisShape : kAllShapes)
      for (CardShape otherShape : kAllShapes)
        for (const TwoCardOperation& operation : kTwoCardOperations) {
          SCOPED_TRACE(Trace(length, thisShape, otherShape) + ": " + operation.name);
          // Salts 1 and 2 give the operands different seeds even when both have the same shape.
          auto self = MakeModelCard(thisShape, length, Seed(length, thisShape, 1));
          auto other = MakeModelCard(otherShape, length, Seed(length, otherShape, 2));
          (void)self.card->Count(); // a cached count must not survive the change
          operation.apply(*self.card, *other.card);
          // A full card never changes.
          RowModel expected = self.rows;
          // With a full card as the target the expected rows stay as they were, whatever the
          // operation; as the other operand it takes part in the model like any shape.
          if (thisShape != CardShape::Full)
            for (std::size_t r = 0; r < expected.size(); ++r)
              expected[r] = operation.model(self.rows[r], other.rows[r]);
          EXPECT_TRUE(CardMatches(*self.card, expected));
          // The operand is checked too, because an operation may read it in either form but must
          // not alter its rows.
          EXPECT_TRUE(CardMatches(*other.card, other.rows)) << "the other card changed";
        }
}

TEST(CardOperationsTest, OneCardOperationsFollowTheModel) {
  struct Case {
    const char* name;
    std::function<void(CKartaVlastnosti&)> apply;
    std::function<bool(bool)> model;
  };
  // Not twice has to restore the original rows, also after the first Not has changed a sparse card
  // to the dense form.
  const Case cases[] = {
      {"Not", [](CKartaVlastnosti& c) { c.Not(); }, [](bool s) { return !s; }},
      {"Clear", [](CKartaVlastnosti& c) { c.Clear(); }, [](bool) { return false; }},
      {"Not twice",
       [](CKartaVlastnosti& c) {
         c.Not();
         c.Not();
       },
       [](bool s) { return s; }},
  };
  for (int32_t length : kLengths)
    for (CardShape shape : kAllShapes)
      for (const Case& operation : cases) {
        SCOPED_TRACE("length " + std::to_string(length) + ", " + ShapeName(shape) + ": " + operation.name);
        auto self = MakeModelCard(shape, length, Seed(length, shape, 3));
        (void)self.card->Count();
        operation.apply(*self.card);
        RowModel expected = self.rows;
        // Full cards are again expected to ignore the operation, so their model rows are left
        // alone.
        if (shape != CardShape::Full)
          for (std::size_t r = 0; r < expected.size(); ++r)
            expected[r] = operation.model(self.rows[r]);
        EXPECT_TRUE(CardMatches(*self.card, expected));
      }
}

TEST(CardOperationsTest, SetAllFillsExactlyTheLength) {
  // Only shapes of bit cards are listed, since the cast below needs a CKartaVlastnostiBit.
  for (int32_t length : kLengths)
    for (CardShape shape : {CardShape::EmptySparse, CardShape::Sparse, CardShape::Dense}) {
      SCOPED_TRACE("length " + std::to_string(length) + ", " + ShapeName(shape));
      auto self = MakeModelCard(shape, length, Seed(length, shape, 4));
      auto& bit = static_cast<CKartaVlastnostiBit&>(*self.card);
      bit.SetAll();
      EXPECT_FALSE(bit.IsSparse());
      // Exactly the rows of the length may be set, also where the last word is only partly used;
      // 33 rows must not become 64.
      EXPECT_TRUE(CardMatches(bit, RowModel(static_cast<std::size_t>(length), true)));
    }
}

TEST(CardOperationsTest, SetAndResetFollowTheModel) {
  // Frequency maxima below, at and above the number of rows set, so that the
  // sparse cards turn dense part way.
  for (int32_t length : kLengths)
    for (int32_t frequencyMax : {0, 3, 20, 1000})
      for (bool sparse : {true, false}) {
        SCOPED_TRACE("length " + std::to_string(length) + ", max " + std::to_string(frequencyMax) +
                     (sparse ? ", sparse" : ", dense"));
        CKartaVlastnostiBit card(length, sparse, frequencyMax);
        // The model starts with all rows false, matching a newly made card.
        RowModel rows(static_cast<std::size_t>(length));
        std::mt19937 random(static_cast<uint32_t>(length * 7 + frequencyMax));
        // With three steps for each row, rows are drawn repeatedly, so setting a set row and
        // resetting a clear one both come up. Length 0 skips the loop, which keeps the modulo from
        // dividing by zero. Every fifth step counts, so the following changes meet a card that has
        // been counted before.
        for (int step = 0; step < 3 * length; ++step) {
          int32_t row = static_cast<int32_t>(random() % static_cast<uint32_t>(length));
          // About two of three steps set a row, so the card fills up and passes the smaller maxima
          // when it is long enough.
          bool set = random() % 3 != 0;
          // For a row inside the card, Set and Reset return that row whether or not its state
          // changes.
          EXPECT_EQ(set ? card.Set(row) : card.Reset(row), row);
          rows[static_cast<std::size_t>(row)] = set;
          if (step % 5 == 0)
            (void)card.Count();
        }
        EXPECT_TRUE(CardMatches(card, rows));
        // The limit binds only a card that still has its list; one that turned dense may hold more
        // rows.
        if (sparse && card.IsSparse()) {
          EXPECT_LE(card.Count(), frequencyMax);
        }
      }
}

TEST(CardOperationsTest, IsEqualComparesRowsAcrossForms) {
  for (int32_t length : kLengths)
    for (CardShape shape : {CardShape::EmptyDense, CardShape::Dense, CardShape::Sparse}) {
      SCOPED_TRACE("length " + std::to_string(length) + ", " + ShapeName(shape));
      auto self = MakeModelCard(shape, length, Seed(length, shape, 5));
      // The twin has the same rows in a chosen form. Equality is asked from both sides, so each
      // form is compared as the caller and as the argument.
      for (bool sparse : {false, true}) {
        auto twin = test::MakeBitCard(self.rows, sparse);
        EXPECT_TRUE(self.card->IsEqual(*twin));
        EXPECT_TRUE(twin->IsEqual(*self.card));
        // An empty card has no row to flip.
        if (length == 0)
          continue;
        // Flips just the middle row: a single difference must make the cards unequal in both
        // directions.
        int32_t row = length / 2;
        if (twin->IsSet(row))
          twin->Reset(row);
        else
          twin->Set(row);
        EXPECT_FALSE(self.card->IsEqual(*twin));
        EXPECT_FALSE(twin->IsEqual(*self.card));
      }
    }
}

TEST(CardOperationsTest, FusedCountsFollowTheModel) {
  for (int32_t length : kLengths)
    for (CardShape shapeA : kAllShapes)
      for (CardShape shapeB : kAllShapes) {
        SCOPED_TRACE(Trace(length, shapeA, shapeB));
        auto a = MakeModelCard(shapeA, length, Seed(length, shapeA, 6));
        auto b = MakeModelCard(shapeB, length, Seed(length, shapeB, 7));
        int32_t expected2 = 0;
        // Each row present in both cards adds 1, as the bool converts to an int.
        for (std::size_t r = 0; r < a.rows.size(); ++r)
          expected2 += a.rows[r] && b.rows[r];
        EXPECT_EQ(CountAnd(*a.card, *b.card), expected2);

        // The target starts as a sparse card of 7 rows, so AssignAnd has to take over the length
        // of its operands as well as the common rows.
        CKartaVlastnostiBit target(7, true);
        target.AssignAnd(*a.card, *b.card);
        RowModel both(a.rows.size());
        for (std::size_t r = 0; r < both.size(); ++r)
          both[r] = a.rows[r] && b.rows[r];
        EXPECT_TRUE(CardMatches(target, both));

        // The first two cards are kept for all third shapes, so the counts before must have left
        // them unchanged.
        for (CardShape shapeC : kAllShapes) {
          SCOPED_TRACE(std::string("third ") + ShapeName(shapeC));
          auto c = MakeModelCard(shapeC, length, Seed(length, shapeC, 8));
          int32_t expected3 = 0;
          for (std::size_t r = 0; r < a.rows.size(); ++r)
            expected3 += a.rows[r] && b.rows[r] && c.rows[r];
          EXPECT_EQ(CountAnd(*a.card, *b.card, *c.card), expected3);
        }
      }
}

// AssignAnd has to work when the target is also one of its operands, and when the target still
// holds rows of an earlier result.
TEST(CardOperationsTest, AssignAndIntoAnOperandOrAReusedTarget) {
  auto a = MakeModelCard(CardShape::Dense, 100, 11);
  auto b = MakeModelCard(CardShape::Sparse, 100, 12);
  auto c = MakeModelCard(CardShape::Dense, 100, 13);
  // The expected rows come from the models, which keep the original rows of the first card after
  // its card has been overwritten as the target.
  RowModel ab(100), bc(100);
  for (std::size_t r = 0; r < 100; ++r) {
    ab[r] = a.rows[r] && b.rows[r];
    bc[r] = b.rows[r] && c.rows[r];
  }
  auto& target = static_cast<CKartaVlastnostiBit&>(*a.card);
  target.AssignAnd(*a.card, *b.card); // the target is the first operand
  EXPECT_TRUE(CardMatches(target, ab));
  // The target now holds the rows common to a and b, so the result is the rows common to all
  // three.
  target.AssignAnd(*c.card, target); // the target is the second operand
  RowModel abc(100);
  for (std::size_t r = 0; r < 100; ++r)
    abc[r] = ab[r] && c.rows[r];
  EXPECT_TRUE(CardMatches(target, abc));
  // Neither operand is the target this time, and no row of the former result may remain unless b
  // and c share it.
  target.AssignAnd(*b.card, *c.card); // a dense target of the same shape is reused
  EXPECT_TRUE(CardMatches(target, bc));
}

} // namespace
} // namespace zelkor
