// One of the nine cedents of a hypothesis: the literals of one cedent type
// and action state, owned here. It has no row; its position among the
// hypothesis's cedents gives its type and state. The generation engine's
// generators derive from it and give their own.
#pragma once

#include <cstdint>
#include <vector>

#include "core/arrays/Owning.h"
#include "hypotheses/CQZFTLiteral.h"
#include "model/CQZObject.h"

namespace zelkor {

class CDBObject;
class COutputASCII;
class CQZHypothesis;

class CQZFTCedent : public CQZObject {
public:
  CQZFTCedent() = default;
  ~CQZFTCedent() override;

  void SetOwner(CQZHypothesis* owner, int32_t position) {
    m_owner = owner;
    m_position = position;
  }
  CQZHypothesis* GetOwner() const { return m_owner; }
  // Owned; each literal lists itself here (its Register), and a generator
  // moves its literal positions in.
  Owning<CSortQZFTLiteralOrderArray>& Literals() { return m_literals; }
  const CSortQZFTLiteralOrderArray& Literals() const { return m_literals; }

  [[nodiscard]] bool Add() override;
  [[nodiscard]] bool Save() override;
  // Each literal, last first, removed and deleted; then Unregister. False
  // at the first literal that could not be removed (it and those before
  // it stay).
  [[nodiscard]] bool Remove() override;
  bool CanDelete(const WindowContext*) override { return true; }
  bool IsRegistered() const override { return m_owner != nullptr; }
  bool GetTagValue(std::string&, std::string_view) override { return false; }
  bool GetTagArray(TagArray*& array, std::string_view name) override;

  // One literal object per literal row of the owner's hypothesis row at
  // this position, each linked. False at the first that fails.
  [[nodiscard]] virtual bool LoadLiterals();
  // The tsCedentType and tsActionStateType IDs of its position.
  virtual int32_t GetCedentType() const;
  virtual int32_t GetActionStateType() const;
  CDBObject* GetCedentTypeRow() const;
  CDBObject* GetActionStateRow() const;
  // The cedent as report lines: its caption, then per partial cedent an
  // optional name line and one or more lines per literal.
  void WriteReport(COutputASCII& output) const;

  // New literals (and their coefficient rows) copied from the generated
  // cedents' literals. False at the first that cannot be added; the ones
  // before stay.
  [[nodiscard]] bool CopyFromGenerated(const std::vector<CQZFTCedent*>& generated);

private:
  CQZHypothesis* m_owner = nullptr;
  int32_t m_position = 0;
  Owning<CSortQZFTLiteralOrderArray> m_literals;
};

// The generated cedents of a worker, in generation order; borrowed.
using CQZFTCedentArray = std::vector<CQZFTCedent*>;

} // namespace zelkor
