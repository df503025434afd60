// The base of every model object that wraps one metabase row: the row, the
// change text of its next update, the activity-log rows of adding, saving,
// removing and copying, and the template answers that the row gives.
//
// Row ownership: a wrapper over a loaded row borrows it from its table; a
// wrapper over a new row owns it until Add hands it to its table. A removed
// row stays alive among its table's retired rows, so a wrapper only ever
// frees a row that no table holds (a value's temporary row, a row never
// added).
#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/arrays/CExtObArray.h"
#include "model/CQZObject.h"

namespace zelkor {

class CDBActivityLog;
class CDBObject;

class CDBWrap : public CQZObject {
public:
  // Wrappers list themselves in their owners' lists (Register) and take
  // themselves out again (Unregister): core/arrays/SelfListing.h.
  using SelfListingBase = CDBWrap;

  // While on, bulk operations keep their inner steps out of the activity
  // log (set it through a CAutoOnOff, which restores it).
  static inline bool ActivityLogSuppressed = false;

  // Over a row its table holds (a loaded row); the row is borrowed.
  explicit CDBWrap(CDBObject* record);
  // Over a new row that no table holds yet; owned until Add.
  explicit CDBWrap(std::unique_ptr<CDBObject> record);
  ~CDBWrap() override;

  CDBObject* GetRecord() const { return m_record; }
  bool OwnsRecord() const { return m_ownedRecord != nullptr; }
  bool IsChanged() const { return m_changed; }
  const std::string& GetChangeText() const { return m_changeText; }

  // The row's Add (link and INSERT), then Register and the insert row.
  // False when the row was not added: nothing registered or logged, the
  // row stays the wrapper's.
  [[nodiscard]] bool Add() override;
  // The row's UPDATE, then the update row with the change text. False
  // (while database access is on) when the UPDATE failed: nothing logged,
  // the change text kept for the next try.
  [[nodiscard]] bool Save() override;
  // Unregister and the row's DELETE, then the delete row and the wrapper
  // lets go of its row. False (while database access is on) when the
  // DELETE failed: the wrapper is registered again and keeps its row,
  // nothing is logged. The caller deletes the wrapper after a success.
  [[nodiscard]] bool Remove() override;
  bool CanDelete(const WindowContext* context) override;
  // The row's answer (columns, "ID", references followed through dots);
  // never the password of an account.
  bool GetTagValue(std::string& text, std::string_view name) override;
  int32_t GetTableNumber() const override;

  // A new activity row for this object, not yet inserted.
  virtual std::unique_ptr<CDBActivityLog> NewActivityLog(int32_t group, int32_t code, const std::string& name,
                                                         int32_t level);
  virtual bool IsActivityLogged() const { return false; }
  virtual int32_t GetLogGroup() const { return 0; }
  virtual std::string GetName() const { return {}; }
  virtual int32_t GetParentID() const { return -1; }
  virtual int32_t GetLogLevel() const { return 3; }
  virtual void LogInsert();
  virtual void LogDelete();
  // The update row carries the change text; both are cleared afterwards.
  virtual void LogUpdate();
  // Only with the ActivityLog option on and a logged class; suppression
  // does not stop it.
  virtual void LogCopy();
  // Register; true. Classes with children load them here; false ends the
  // whole load.
  [[nodiscard]] virtual bool LinkAfterLoad();
  // Lets go of the row, freeing it when this wrapper owns it.
  virtual void ReleaseRecord();
  // Answers the rest of a dotted name for the referenced row: through the
  // object that wraps it (GetReferencedObjects), else row by row. False
  // with "Unknown referenced QZObject - <name>" when nothing answers.
  virtual bool GetReferencedTagValue(std::string& text, std::string_view name, CDBObject* row, std::string_view rest);

  // One changed field for the next update row: "name=value", joined by
  // ";". Only with the ActivityLog option on and suppression off.
  void AddChangeText(std::string_view name, std::string_view value);
  void AddChangeLong(std::string_view name, int32_t value);
  // With three decimals.
  void AddChangeDouble(std::string_view name, double value);

protected:
  // The self-listing channel of wrappers, for Register and Unregister: this
  // object enters a list at its place (false when an equal element stands
  // there: nothing is listed) or leaves it (false when it was not listed).
  // An owning list then owns it, and its maker lets go (ObjectOwnership.h).
  template <class Element>
  bool ListIn(CExtObArray<Element>& list) {
    return list.Adopt(AsListElement<Element>(), ListingKey<Element>()) >= 0;
  }
  template <class Element>
  bool UnlistFrom(CExtObArray<Element>& list) {
    return list.Unlist(AsListElement<Element>(), ListingKey<Element>());
  }

  // The ActivityLog option on, this class logged, suppression off.
  bool IsLoggingOn() const;
  void SetChanged() { m_changed = true; }

private:
  // This object as an element of a list of Element: a wrapper lists itself
  // only in lists of its own kind.
  template <class Element>
  Element* AsListElement() {
    assert(dynamic_cast<Element*>(this) == static_cast<Element*>(this) && "a wrapper listed among another kind");
    return static_cast<Element*>(this);
  }
  void InsertActivity(int32_t code, std::string paramText);

  CDBObject* m_record = nullptr;
  std::unique_ptr<CDBObject> m_ownedRecord;
  bool m_changed = false;
  std::string m_changeText;
};

} // namespace zelkor
