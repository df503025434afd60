// The members of BKCedentWrap; included by the .cpp files that instantiate
// it, where the parent and literal classes are complete.
#pragma once

#include "model/WrapArrayRemoval.h"
#include "model/WrapLoading.h"
#include "model/description/CQZAttribute.h"
#include "model/knowledge/BKCedentWrap.h"

namespace zelkor {

// Literals go before the cedent's own row; if one cannot be deleted, the short circuit keeps that
// row, so the remaining literals still have their cedent.
template <class Self, class Row, class Parent, class Literal, class LiteralArray>
bool BKCedentWrap<Self, Row, Parent, Literal, LiteralArray>::Remove() {
  return RemoveAllWithProgress(m_literals, false, {}) && CDBWrap::Remove();
}

template <class Self, class Row, class Parent, class Literal, class LiteralArray>
bool BKCedentWrap<Self, Row, Parent, Literal, LiteralArray>::IsRegistered() const {
  return Self::ParentCedents(*m_parent).IndexOfElement(this) != -1;
}

// Enters the parent's owning list first, then the lists that merely borrow the cedent. The cast to
// Self holds only while Self derives from exactly this instantiation.
template <class Self, class Row, class Parent, class Literal, class LiteralArray>
void BKCedentWrap<Self, Row, Parent, Literal, LiteralArray>::Register() {
  ListIn(Self::ParentCedents(*m_parent));
  Self::Attach(*m_parent, static_cast<Self*>(this));
  CDBWrap::Register();
}

// The borrowing lists let go before the owning one, so none of them refers to a cedent its owner
// no longer lists.
template <class Self, class Row, class Parent, class Literal, class LiteralArray>
void BKCedentWrap<Self, Row, Parent, Literal, LiteralArray>::Unregister() {
  Self::Detach(*m_parent, static_cast<Self*>(this));
  UnlistFrom(Self::ParentCedents(*m_parent));
  CDBWrap::Unregister();
}

// The cedent is registered before any literal is built under it; if that fails, no literal is
// loaded.
template <class Self, class Row, class Parent, class Literal, class LiteralArray>
bool BKCedentWrap<Self, Row, Parent, Literal, LiteralArray>::LinkAfterLoad() {
  return CDBWrap::LinkAfterLoad() && LoadLiterals();
}

// Each literal row gets a wrapper bound to this cedent and to its attribute's object, which may be
// null.
template <class Self, class Row, class Parent, class Literal, class LiteralArray>
bool BKCedentWrap<Self, Row, Parent, Literal, LiteralArray>::LoadLiterals() {
  return LoadChildWrappers(GetCedentRecord()->Literals(), [this](auto* row) {
    return std::make_unique<Literal>(row, static_cast<Self&>(*this), CQZAttribute::OfRecord(row->GetAttribute()));
  });
}

template <class Self, class Row, class Parent, class Literal, class LiteralArray>
Literal* BKCedentWrap<Self, Row, Parent, Literal, LiteralArray>::FindLiteral(const CQZAttribute* attribute) const {
  return static_cast<Literal*>(m_literals.FindByAttribute(attribute));
}

} // namespace zelkor
