/*
 * Holds property cards by category ID, with a record per attribute of its stamp, row count and
 * category order, and carries both to and from a binary file. Attributes of up to 8 categories are
 * stored card by card, larger ones as one category index per row. Cards come in borrowed through
 * AddAttribute or owned when a file is read, and Validate moves the owned ones out to the caller
 * where the stamps agree. Loading fills the cache as it goes, so a failed load keeps the records
 * read before the fault.
 */
#include "model/cards/CBitStringCache.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdio>

#include "core/files/AppLog.h"
#include "core/files/CTraceScope.h"
#include "core/process/ModuleEnvironment.h"
#include "core/process/ProcessContext.h"
#include "model/cards/ByteSink.h"
#include "model/cards/ByteSource.h"
#include "model/cards/CKartaVlastnostiBit.h"
#include "model/cards/FileByteSink.h"
#include "model/cards/FileByteSource.h"

namespace zelkor {

namespace {

// The header of an attribute record: ID, stamp, R, C, kind.
constexpr std::size_t kRecordHeaderBytes = 5 * sizeof(int32_t);
// The least a category of a kind-0 record takes: its ID, the stored form,
// the word count and the mask.
constexpr std::size_t kCardCategoryBytes = 4 * sizeof(int32_t);

// The bytes of one row index of a per-row kind.
std::size_t IndexWidth(int32_t kind) {
  // Has to agree with KindFor: the largest index written equals the category count, so a kind must
  // be wide enough for the highest count it is chosen for.
  switch (kind) {
    case CBitStringCache::kKindByteIndex: return 1;
    case CBitStringCache::kKindWordIndex: return 2;
    default: return 4;
  }
}

// The generation was interrupted through the progress dialog.
bool Interrupted() {
  // Without a process context nothing can interrupt, and reading simply goes on.
  ProcessContext* context = ProcessContext::Current();
  return context != nullptr && context->Progress().CheckGenerationInterrupt();
}

// Calls `visit` with every row the bit string holds, ascending.
template <class Visit>
void ForEachRow(const CKartaVlastnostiBit& card, Visit visit) {
  if (card.IsSparse()) {
    for (int32_t row : card.GetRows())
      visit(row);
    return;
  }
  const std::span<const uint32_t> words = card.GetWords();
  // Each turn takes the highest set bit and clears it, which gives ascending rows. Word 2 with the
  // value 0x40000001 has leading-zero counts 1 and then 31, so it visits rows 65 and 95.
  for (std::size_t w = 0; w < words.size(); ++w) {
    // Row 32 w + k lies at bit 31 - k.
    for (uint32_t bits = words[w]; bits != 0; bits &= ~(0x80000000u >> std::countl_zero(bits)))
      visit(static_cast<int32_t>(w * 32 + static_cast<std::size_t>(std::countl_zero(bits))));
  }
}

// Row r's 1-based index in `bytes`, little-endian of the given width.
uint32_t IndexAt(const std::vector<unsigned char>& bytes, std::size_t row, std::size_t width) {
  // The bytes 0x2C 0x01 at width 2 give 0x012C = 300. Each byte is widened to unsigned before the
  // shift, so the top byte of a four-byte index cannot run into a sign bit.
  uint32_t index = 0;
  for (std::size_t b = 0; b < width; ++b)
    index |= uint32_t{bytes[row * width + b]} << (8 * b);
  return index;
}

} // namespace

CBitStringCache::CBitStringCache() = default;

CBitStringCache::~CBitStringCache() = default;

// 255 and 65535 are the largest indexes that fit one and two bytes, with 0 kept for a row in no
// category; 300 categories thus take the word kind. ReadRecord refuses a record whose kind differs
// from this choice, so moving a limit makes files already written with the other kind unreadable.
int32_t CBitStringCache::KindFor(int32_t categoryCount) {
  if (categoryCount <= 8)
    return kKindCards;
  if (categoryCount <= 255)
    return kKindByteIndex;
  if (categoryCount <= 65535)
    return kKindWordIndex;
  return kKindLongIndex;
}

bool CBitStringCache::HasAttribute(int32_t attributeID) const { return m_attributes.contains(attributeID); }

const CBitStringCache::AttributeEntry* CBitStringCache::FindAttribute(int32_t attributeID) const {
  const auto found = m_attributes.find(attributeID);
  return found == m_attributes.end() ? nullptr : &found->second;
}

// emplace does not replace an entry, so callers first rule out with HasCard an ID that is already
// cached.
void CBitStringCache::InsertCard(CardEntry entry) {
  const int32_t categoryID = entry.categoryID;
  m_cards.emplace(categoryID, std::move(entry));
}

// Finds the cards by the attribute noted in each entry and leaves the attribute record itself to
// the caller.
void CBitStringCache::DropAttributeCards(int32_t attributeID) {
  std::erase_if(m_cards, [attributeID](const auto& entry) { return entry.second.attributeID == attributeID; });
}

bool CBitStringCache::AddAttribute(int32_t attributeID, int32_t stamp, int32_t rowCount,
                                   std::span<const Category> categories) {
  // A known attribute counts as added, and neither its stamp nor its row count is compared with
  // the new ones.
  if (HasAttribute(attributeID))
    return true;
  std::vector<int32_t> ids;
  for (const Category& category : categories)
    ids.push_back(category.categoryID);
  // The file keys cards by category alone.
  std::vector<int32_t> sorted = ids;
  // Sorting brings equal IDs together: 7, 3, 7 becomes 3, 7, 7 and adjacent_find stops at 7. The
  // work is done on a copy because ids must keep the caller's order, from which the row indexes of
  // the file are derived. Both checks come before the first insertion, so a refusal leaves the
  // cache as it was.
  std::sort(sorted.begin(), sorted.end());
  const auto repeated = std::adjacent_find(sorted.begin(), sorted.end());
  const auto cached = std::find_if(sorted.begin(), sorted.end(), [this](int32_t id) { return HasCard(id); });
  if (repeated != sorted.end() || cached != sorted.end()) {
    const int32_t categoryID = repeated != sorted.end() ? *repeated : *cached;
    LogError("CBitStringCache::AddAttribute - the category " + std::to_string(categoryID) + " of the attribute " +
             std::to_string(attributeID) + " is cached already!");
    return false;
  }
  // These cards are borrowed: the entry owns nothing, so the caller must keep each card alive as
  // long as it is cached. A category without a card still stays in ids, and CollectCards will
  // refuse to save the attribute.
  for (const Category& category : categories)
    if (category.card != nullptr)
      InsertCard(CardEntry{category.categoryID, attributeID, category.card, nullptr});
  m_attributes.emplace(attributeID, AttributeEntry{attributeID, stamp, rowCount, std::move(ids)});
  m_changed = true;
  return true;
}

const CKartaVlastnosti* CBitStringCache::GetCard(int32_t categoryID) const {
  const auto found = m_cards.find(categoryID);
  return found == m_cards.end() ? nullptr : found->second.card;
}

// Only a card the cache owns can be lent. The mark makes TakeCard refuse it from then on, so the
// pointer given out here is not undercut by a transfer of ownership.
CKartaVlastnosti* CBitStringCache::LendCard(int32_t categoryID) {
  const auto found = m_cards.find(categoryID);
  if (found == m_cards.end() || found->second.owned == nullptr)
    return nullptr;
  found->second.lent = true;
  return found->second.owned.get();
}

// Gives null for a card that is missing, borrowed or lent. After a successful take the attribute
// record still lists the category, so HasAttribute stays true while GetCard finds nothing.
std::unique_ptr<CKartaVlastnosti> CBitStringCache::TakeCard(int32_t categoryID) {
  const auto found = m_cards.find(categoryID);
  if (found == m_cards.end() || found->second.owned == nullptr || found->second.lent)
    return nullptr;
  std::unique_ptr<CKartaVlastnosti> card = std::move(found->second.owned);
  m_cards.erase(found);
  return card;
}

// Stamps are compared for equality only; a newer one is as invalid as an older one.
bool CBitStringCache::IsAttributeValid(int32_t attributeID, int32_t stamp) const {
  const AttributeEntry* attribute = FindAttribute(attributeID);
  return attribute != nullptr && attribute->stamp == stamp;
}

// Frees the owned cards and forgets the borrowed ones; the attribute records with their stamps
// remain.
void CBitStringCache::Detach() { m_cards.clear(); }

bool CBitStringCache::LoadDataBin(const std::string& path) {
  CTraceScope scope("CBitStringCache::LoadDataBin - " + path, IsMainThread());
  FileByteSource source;
  return source.Open(path) && LoadDataBin(source);
}

bool CBitStringCache::LoadDataBin(ByteSource& source) {
  int32_t attributeCount = 0;
  // A record takes at least its 20-byte header, so with 100 bytes left a count above 5 is refused
  // before any record is read.
  if (!source.ReadInt32(attributeCount) || attributeCount < 0 ||
      static_cast<std::size_t>(attributeCount) > source.Remaining() / kRecordHeaderBytes)
    return false;
  for (int32_t i = 0; i < attributeCount; ++i)
    if (!ReadRecord(source))
      return false;
  // Reached only when every record was read in full.
  m_loaded = true;
  return true;
}

bool CBitStringCache::ReadRecord(ByteSource& source) {
  int32_t header[5] = {};
  if (!source.ReadInt32Array(header, 5))
    return false;
  const auto [attributeID, stamp, rowCount, categoryCount, kind] = header;
  // The counts must be known to be non-negative before the bodies convert them to size_t, where a
  // negative one would turn huge.
  if (rowCount < 0 || categoryCount < 0 || kind != KindFor(categoryCount) || HasAttribute(attributeID))
    return false;
  std::optional<KnownAttribute> known;
  if (m_lookup)
    known = m_lookup(attributeID);
  // Where the lookup knows the attribute, its row count must match the record; otherwise the count
  // in the file is taken as it is.
  if (known.has_value() && known->recordCount != rowCount)
    return false;
  AttributeEntry attribute{attributeID, stamp, rowCount, {}};
  const bool read = kind == kKindCards ? ReadCardsBody(source, attribute, categoryCount)
                                       : ReadIndexBody(source, attribute, categoryCount, kind,
                                                       known.has_value() && known->sparseCards);
  // Kept with the categories read so far also when the record was cut
  // short, as the cards read before a fault stay.
  m_attributes.emplace(attributeID, std::move(attribute));
  return read;
}

bool CBitStringCache::ReadCardsBody(ByteSource& source, AttributeEntry& attribute, int32_t categoryCount) {
  if (static_cast<std::size_t>(categoryCount) > source.Remaining() / kCardCategoryBytes)
    return false;
  // The word count, the mask and the words of a dense card. Comparing this with the bytes left
  // before the card is created keeps a wrong row count in the file from causing a large
  // allocation.
  const std::size_t denseBytes =
      2 * sizeof(int32_t) + static_cast<std::size_t>(CKartaVlastnostiBit::GetWordCount(attribute.rowCount)) * 4;
  for (int32_t i = 0; i < categoryCount; ++i) {
    int32_t categoryID = 0;
    int32_t storedForm = 0;
    // The interrupt is polled once per category, and an interrupted load ends like a short read.
    if (!source.ReadInt32(categoryID) || HasCard(categoryID) || Interrupted() || !source.ReadInt32(storedForm))
      return false;
    std::unique_ptr<CKartaVlastnostiBit> card;
    if (storedForm == CKartaVlastnostiBit::kStoredDense && denseBytes <= source.Remaining())
      card = std::make_unique<CKartaVlastnostiBit>(attribute.rowCount, false);
    else if (storedForm == CKartaVlastnostiBit::kStoredRowList)
      card = std::make_unique<CKartaVlastnostiBit>(attribute.rowCount, true, m_frequencyMax);
    // The card is still null for an unknown stored form or a dense card that cannot fit in the
    // rest of the source. Insertion follows a complete Read, so a card of this kind enters the
    // cache only when whole.
    if (card == nullptr || !card->Read(source, storedForm))
      return false;
    const CKartaVlastnosti* held = card.get();
    InsertCard(CardEntry{categoryID, attribute.attributeID, held, std::move(card)});
    attribute.categoryIDs.push_back(categoryID);
  }
  return true;
}

bool CBitStringCache::ReadIndexBody(ByteSource& source, AttributeEntry& attribute, int32_t categoryCount, int32_t kind,
                                    bool sparse) {
  const std::size_t width = IndexWidth(kind);
  const auto categories = static_cast<std::size_t>(categoryCount);
  const auto rows = static_cast<std::size_t>(attribute.rowCount);
  // The first test ensures that the subtraction in the second cannot wrap, and dividing by the
  // width avoids an overflowing product. With 1000 bytes left, 100 categories and width 1, at most
  // 600 rows are accepted.
  if (categories > source.Remaining() / sizeof(int32_t) ||
      rows > (source.Remaining() - categories * sizeof(int32_t)) / width)
    return false;
  std::vector<int32_t> ids(categories);
  if (!source.ReadInt32Array(ids.data(), ids.size()))
    return false;
  // Cards of this record, in category order; the cache owns them.
  std::vector<CKartaVlastnostiBit*> cards;
  // Each card is inserted before the next ID is tested, so HasCard also catches an ID repeated
  // within the record.
  for (int32_t categoryID : ids) {
    if (HasCard(categoryID))
      return false;
    auto card = std::make_unique<CKartaVlastnostiBit>(attribute.rowCount, sparse, m_frequencyMax);
    cards.push_back(card.get());
    const CKartaVlastnosti* held = card.get();
    InsertCard(CardEntry{categoryID, attribute.attributeID, held, std::move(card)});
    attribute.categoryIDs.push_back(categoryID);
  }
  std::vector<unsigned char> indexes(rows * width);
  if (!source.ReadBytes(indexes.data(), indexes.size()))
    return false;
  for (std::size_t row = 0; row < rows; ++row) {
    // Index 0 leaves the row in no category, and index 3 sets it in cards[2], the third category.
    // A value above the category count would reach past the vector, so it ends the read.
    const uint32_t index = IndexAt(indexes, row, width);
    if (index > categories)
      return false;
    if (index > 0)
      (void)cards[index - 1]->Set(static_cast<int32_t>(row)); // the row is inside the card, which has `rows` rows
  }
  return true;
}

bool CBitStringCache::CollectCards(const AttributeEntry& attribute, std::vector<const CKartaVlastnosti*>& cards) const {
  cards.clear();
  for (int32_t categoryID : attribute.categoryIDs) {
    const CKartaVlastnosti* card = GetCard(categoryID);
    const CKartaVlastnostiBit* bits = card == nullptr ? nullptr : CKartaVlastnostiBit::Cast(*card);
    // WriteAll relies on this check twice: the cast must succeed again there, and the equal length
    // keeps each visited row inside its index array.
    if (bits == nullptr || bits->GetLength() != attribute.rowCount) {
      LogError("CBitStringCache::SaveDataBin - the category " + std::to_string(categoryID) + " of the attribute " +
               std::to_string(attribute.attributeID) + " has no card of " + std::to_string(attribute.rowCount) +
               " rows to save!");
      return false;
    }
    cards.push_back(card);
  }
  return true;
}

bool CBitStringCache::WriteAll(ByteSink& sink, const std::string& name) const {
  std::vector<const CKartaVlastnosti*> cards;
  // Once a write fails, the && chains skip the later ones and the error is logged once at the end.
  // A failure in CollectCards returns at once, as it has logged its own message.
  bool written = sink.WriteInt32(static_cast<int32_t>(m_attributes.size()));
  for (const auto& entry : m_attributes) {
    const AttributeEntry& attribute = entry.second;
    if (!CollectCards(attribute, cards))
      return false;
    const auto categoryCount = static_cast<int32_t>(attribute.categoryIDs.size());
    const int32_t kind = KindFor(categoryCount);
    const int32_t header[5] = {attribute.attributeID, attribute.stamp, attribute.rowCount, categoryCount, kind};
    written = written && sink.WriteInt32Array(header, 5);
    if (kind == kKindCards) {
      for (std::size_t j = 0; j < cards.size(); ++j)
        written = written && sink.WriteInt32(attribute.categoryIDs[j]) && cards[j]->Write(sink);
      continue;
    }
    written = written && sink.WriteInt32Array(attribute.categoryIDs.data(), attribute.categoryIDs.size());
    // The first category in order that holds a row gives its index.
    std::vector<uint32_t> indexes(static_cast<std::size_t>(attribute.rowCount), 0);
    // Indexes are 1-based, so a row that no card holds keeps 0. A row held by the second and the
    // fifth category is stored with index 2.
    for (std::size_t j = 0; j < cards.size(); ++j)
      ForEachRow(*CKartaVlastnostiBit::Cast(*cards[j]), [&indexes, j](int32_t row) {
        uint32_t& index = indexes[static_cast<std::size_t>(row)];
        if (index == 0)
          index = static_cast<uint32_t>(j + 1);
      });
    // The inverse of IndexAt, lowest byte first whatever the byte order of the machine.
    const std::size_t width = IndexWidth(kind);
    std::vector<unsigned char> bytes(indexes.size() * width);
    for (std::size_t row = 0; row < indexes.size(); ++row)
      for (std::size_t b = 0; b < width; ++b)
        bytes[row * width + b] = static_cast<unsigned char>(indexes[row] >> (8 * b));
    written = written && sink.WriteBytes(bytes.data(), bytes.size());
  }
  if (!written)
    LogError("CBitStringCache::SaveDataBinary - error writing data (" + name + ")");
  return written;
}

bool CBitStringCache::SaveDataBin(ByteSink& sink) {
  if (!WriteAll(sink, ""))
    return false;
  // Cleared only after a complete write, so a failed save leaves the changes marked as unsaved.
  m_changed = false;
  return true;
}

bool CBitStringCache::SaveDataBin(const std::string& path) {
  CTraceScope scope("CBitStringCache::SaveDataBin - " + path, IsMainThread());
  // A name of this process beside the file: a reader of the file never
  // meets it, and a writer cut short leaves only it behind.
  const std::string temporary = path + ".tmp" + std::to_string(::getpid());
  FileByteSink sink;
  if (!sink.Create(temporary)) {
    LogError("CBitStringCache::SaveDataBinary - error writing data (" + path + ")");
    return false;
  }
  bool saved = WriteAll(sink, path);
  // The file is closed after a failed write too, but the error is logged only if none was before.
  // Closing must come before the rename, because buffered bytes can still fail to reach the file
  // at that point.
  if (!sink.Close() && saved) {
    LogError("CBitStringCache::SaveDataBinary - error writing data (" + path + ")");
    saved = false;
  }
  // On POSIX the rename replaces an existing file in one step, so a reader opens either the old
  // content or the complete new one.
  if (saved && std::rename(temporary.c_str(), path.c_str()) != 0) {
    LogError("CBitStringCache::SaveDataBinary - error writing data (" + path + ")");
    saved = false;
  }
  if (!saved) {
    (void)std::remove(temporary.c_str()); // the failure is logged above; a stray temporary file is harmless
    return false;
  }
  m_changed = false;
  return true;
}

bool CBitStringCache::Validate(std::span<ValidatedAttribute> attributes) {
  for (ValidatedAttribute& attribute : attributes) {
    // An attribute the cache does not know is passed over with its fields untouched, so the caller
    // sets ready beforehand.
    const auto cached = m_attributes.find(attribute.attributeID);
    if (cached == m_attributes.end())
      continue;
    if (cached->second.stamp != attribute.stamp) {
      // Cards of another stamp are dropped with their record, which lets AddAttribute accept the
      // attribute anew.
      DropAttributeCards(attribute.attributeID);
      m_attributes.erase(cached);
      continue;
    }
    attribute.cards.clear();
    attribute.ready = true;
    for (int32_t categoryID : attribute.categoryIDs) {
      // The loop goes on past a missing card and stores null for it, so cards stays parallel to
      // categoryIDs. One gap is enough to make ready false, while an attribute with no categories
      // is ready with no cards.
      std::unique_ptr<CKartaVlastnosti> card = TakeCard(categoryID);
      attribute.ready = attribute.ready && card != nullptr;
      attribute.cards.push_back(std::move(card));
    }
  }
  m_loaded = false;
  return true;
}

} // namespace zelkor
