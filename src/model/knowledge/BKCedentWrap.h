// The shape both cedent kinds of background knowledge share: a row under a
// parent (a dependency or a 4ft rule) holding literals. Self names its
// parent's lists through three static members:
//   static CSortDBWrapArray& ParentCedents(Parent&);  (the owning list)
//   static void Attach(Parent&, Self*);  static void Detach(Parent&, Self*);
// (the parent's borrowing lists by cedent type).
// Instantiated by the .cpp files of the two cedents (BKCedentWrapImpl.h).
#pragma once

#include <cstdint>
#include <memory>

#include "core/arrays/Owning.h"
#include "db/CDBObjectList.h"
#include "model/CDBWrap.h"
#include "model/CSortDBWrapArray.h"
#include "model/RowKeyOrderArray.h"

namespace zelkor {

class CQZAttribute;

template <class Self, class Row, class Parent, class Literal, class LiteralArray>
class BKCedentWrap : public CDBWrap {
public:
  // Over a loaded row.
  BKCedentWrap(Row* record, Parent& parent) : CDBWrap(record), m_parent(&parent) {}
  // Over a new row, owned until Add.
  BKCedentWrap(std::unique_ptr<Row> record, Parent& parent) : CDBWrap(std::move(record)), m_parent(&parent) {}

  Row* GetCedentRecord() const { return static_cast<Row*>(GetRecord()); }
  Parent& GetParent() const { return *m_parent; }
  int32_t GetCedentTypeID() const {
    const CDBObjectList* type = GetCedentRecord()->GetCedentType();
    return type == nullptr ? 0 : type->GetID();
  }

  // Its literals first (last first), then the own row; false at the first
  // that cannot be deleted (the rest kept).
  [[nodiscard]] bool Remove() override;
  bool IsRegistered() const override;
  void Register() override;
  void Unregister() override;
  // Registers, then builds its literals.
  [[nodiscard]] bool LinkAfterLoad() override;

  // Its first literal on the attribute, in literal order; null when none.
  Literal* FindLiteral(const CQZAttribute* attribute) const;

  Owning<LiteralArray>& Literals() { return m_literals; }
  const LiteralArray& Literals() const { return m_literals; }

private:
  [[nodiscard]] bool LoadLiterals();

  Parent* m_parent;
  Owning<LiteralArray> m_literals;
};

// Cedents by the Ord of their cedent-type row, then ID.
template <class Row>
using BKCedentOrderArray = RowKeyOrderArray<Row, TypeRowOrdOf<CedentTypeOf>>;

} // namespace zelkor
