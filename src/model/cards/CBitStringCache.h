// The property cards of the categories of many attributes, with each
// attribute's ID and change stamp, and the binary file they are kept in (the
// bit-string cache file). The workers take every card from the file their
// caller hands them instead of reading data; the importer and the exporter
// keep one such file per attribute in a local data-cache folder.
//
// File layout, every integer 32-bit little-endian signed; no magic number,
// version or checksum:
//   N, then N attribute records in ascending attribute ID, each
//   attribute ID, stamp (the row's wUpdateVer), R (rows of every card),
//   C (the ordinary categories, then the X-category when there is one),
//   kind (0 for C <= 8, 10 up to 255, 11 up to 65 535, 12 beyond), then
//   kind 0:      C times the category ID and the card record of the card;
//   kinds 10-12: the C category IDs, then R row indexes of 1, 2 or 4 bytes:
//                the 1-based position of the first category holding the
//                row, 0 for none (so overlapping categories keep the row in
//                the first of them only).
//
// The cache works on attribute IDs, category IDs and cards: the object
// model's attribute hands them over and takes its cards back.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zelkor {

class ByteSink;
class ByteSource;
class CKartaVlastnosti;

class CBitStringCache {
public:
  // One category of an attribute, in the attribute's category order.
  struct Category {
    int32_t categoryID = 0;
    const CKartaVlastnosti* card = nullptr;
  };
  // What the reader learns of an attribute the object model has loaded:
  // the row count of its matrix, which a record must give, and whether
  // its cards of the per-row forms start sparse (its value arrays).
  struct KnownAttribute {
    int32_t recordCount = 0;
    bool sparseCards = false;
  };
  using AttributeLookup = std::function<std::optional<KnownAttribute>(int32_t attributeID)>;
  // An attribute whose cards Validate hands out: in, its ID, its current
  // stamp and its category IDs in order; out, one card per category (null
  // where none was cached) and whether every category got one.
  struct ValidatedAttribute {
    int32_t attributeID = 0;
    int32_t stamp = 0;
    std::vector<int32_t> categoryIDs;
    std::vector<std::unique_ptr<CKartaVlastnosti>> cards;
    bool ready = false;
  };

  static constexpr int32_t kKindCards = 0;
  static constexpr int32_t kKindByteIndex = 10;
  static constexpr int32_t kKindWordIndex = 11;
  static constexpr int32_t kKindLongIndex = 12;

  CBitStringCache();
  virtual ~CBitStringCache();
  CBitStringCache(const CBitStringCache&) = delete;
  CBitStringCache& operator=(const CBitStringCache&) = delete;

  // The record kind for C categories.
  static int32_t KindFor(int32_t categoryCount);

  // Until set, every attribute counts as not loaded: no row-count check,
  // dense cards.
  void SetAttributeLookup(AttributeLookup lookup) { m_lookup = std::move(lookup); }
  // The most rows a sparse card read here lists (AttributeBitStringValue-
  // ArrayFrequencyMax; 0 in the programs that read no settings).
  void SetFrequencyMax(int32_t frequencyMax) { m_frequencyMax = frequencyMax; }

  // Adds an attribute and refers to its categories' current cards, which
  // stay the categories' own (the cache never frees them). An attribute
  // already in the cache changes nothing. Marks the cache changed. False
  // for a repeated category ID or a category cached for another attribute;
  // nothing is added then.
  [[nodiscard]] bool AddAttribute(int32_t attributeID, int32_t stamp, int32_t rowCount,
                                  std::span<const Category> categories);
  // The card cached under the category's ID, or null. The cache keeps it: a
  // category that uses it borrows it.
  const CKartaVlastnosti* GetCard(int32_t categoryID) const;
  // The card the cache owns under the category's ID, for a category to
  // hold borrowed (a CardSlot): only the cache frees it. The process
  // context destroys its caches before the object model, so a borrower
  // never reads the card at its end. Null when the cache owns no such
  // card.
  CKartaVlastnosti* LendCard(int32_t categoryID);
  // The card the cache owns under the category's ID, taken out of the cache
  // with its key; null when there is none, or the card is only referred to
  // or has been lent.
  std::unique_ptr<CKartaVlastnosti> TakeCard(int32_t categoryID);
  // The attribute is cached with this stamp.
  bool IsAttributeValid(int32_t attributeID, int32_t stamp) const;
  bool HasAttribute(int32_t attributeID) const;
  // Forgets every card; cards the cache owns are freed, cards it refers to
  // stay their categories'. The attribute IDs and stamps stay.
  void Detach();
  void MarkChanged() { m_changed = true; }
  bool IsChanged() const { return m_changed; }
  bool IsLoaded() const { return m_loaded; }
  int32_t GetCardCount() const { return static_cast<int32_t>(m_cards.size()); }
  int32_t GetAttributeCount() const { return static_cast<int32_t>(m_attributes.size()); }

  // Reads a file into the cache. False, silently, when the file does not
  // open or does not hold a whole valid cache: the cards read before the
  // fault stay. Every count is checked against the bytes left before
  // anything is allocated for it; the kind must be the one C gives, an
  // index may not pass C, category and attribute IDs may not repeat, and a
  // loaded attribute's record must have its matrix's row count.
  [[nodiscard]] virtual bool LoadDataBin(const std::string& path);
  [[nodiscard]] bool LoadDataBin(ByteSource& source);
  // Writes every attribute of the cache, in ascending ID. The file is
  // written under a temporary name in its folder and renamed into place,
  // so that a reader never sees half a file. False, logged, when a
  // category has no card (or one that is not a bit string of the
  // attribute's row count) or the file cannot be written; a file already
  // there is then left as it was. Clears changed on success.
  [[nodiscard]] bool SaveDataBin(const std::string& path);
  [[nodiscard]] bool SaveDataBin(ByteSink& sink);

  // For each attribute whose ID is cached: with the cached stamp, its
  // categories take their cards out of the cache (ready when each got
  // one); with another stamp, its ID and every card cached for it are
  // dropped. Clears loaded. True.
  bool Validate(std::span<ValidatedAttribute> attributes);

  // An attribute of the cache: its keys, the row count of its cards and its
  // category IDs in category order.
  struct AttributeEntry {
    int32_t attributeID = 0;
    int32_t stamp = 0;
    int32_t rowCount = 0;
    std::vector<int32_t> categoryIDs;
  };
  // The attribute with that ID, or null.
  const AttributeEntry* FindAttribute(int32_t attributeID) const;

private:
  // A card and its keys; `owned` holds it when the cache owns it.
  struct CardEntry {
    int32_t categoryID = 0;
    int32_t attributeID = 0;
    const CKartaVlastnosti* card = nullptr;
    std::unique_ptr<CKartaVlastnosti> owned;
    bool lent = false;
  };

  bool HasCard(int32_t categoryID) const { return m_cards.contains(categoryID); }
  void InsertCard(CardEntry entry);
  void DropAttributeCards(int32_t attributeID);

  [[nodiscard]] bool ReadRecord(ByteSource& source);
  // The body of a record; the categories read go into the attribute's
  // list in file order.
  [[nodiscard]] bool ReadCardsBody(ByteSource& source, AttributeEntry& attribute, int32_t categoryCount);
  [[nodiscard]] bool ReadIndexBody(ByteSource& source, AttributeEntry& attribute, int32_t categoryCount, int32_t kind,
                                   bool sparse);
  // Every record; a card fault or a failed write is logged with the name.
  [[nodiscard]] bool WriteAll(ByteSink& sink, const std::string& name) const;
  // The record's cards, in category order, each a bit string of its row
  // count; false, logged, for a category without one.
  [[nodiscard]] bool CollectCards(const AttributeEntry& attribute, std::vector<const CKartaVlastnosti*>& cards) const;

  // By attribute ID and by category ID: a file lists them in any order.
  std::map<int32_t, AttributeEntry> m_attributes;
  std::map<int32_t, CardEntry> m_cards;
  AttributeLookup m_lookup;
  int32_t m_frequencyMax = 0;
  bool m_changed = true;
  bool m_loaded = false;
};

} // namespace zelkor
