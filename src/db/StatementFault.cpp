/*
 * Decides, statement by statement, whether a planned failure strikes. Refuses first tallies the
 * statement by kind, then counts matches up to the nth, whose text is stored in m_refused; from
 * then on that text is both the sign that the plan has fired and the key by which retries are
 * recognised. Other statements then go to the chained plan, if there is one.
 */
#include "db/StatementFault.h"

#include <cctype>
#include <utility>

#include "core/texts/Texts.h"

namespace zelkor {

StatementKind ClassifyStatement(std::string_view sql) {
  static constexpr struct {
    std::string_view keyword;
    StatementKind kind;
  } kKeywords[] = {{"SELECT", StatementKind::Select},
                   {"INSERT", StatementKind::Insert},
                   {"UPDATE", StatementKind::Update},
                   {"DELETE", StatementKind::Delete}};
  while (!sql.empty() && std::isspace(static_cast<unsigned char>(sql.front())) != 0)
    sql.remove_prefix(1);
  for (const auto& entry : kKeywords)
    if (StartsWithNoCase(sql, entry.keyword))
      return entry.kind;
  return StatementKind::Other;
}

StatementFault::StatementFault(StatementKind kind, int nth, OnRefusal onRefusal)
    : m_kind(kind), m_nth(nth), m_onRefusal(std::move(onRefusal)) {}

StatementFault::StatementFault(std::string part, OnRefusal onRefusal)
    : StatementFault(std::move(part), 1, std::move(onRefusal)) {}

StatementFault::StatementFault(std::string part, int nth, OnRefusal onRefusal)
    : m_kind(StatementKind::Any), m_part(std::move(part)), m_nth(nth), m_onRefusal(std::move(onRefusal)) {}

// A non-empty part decides alone, with case respected; the kind matters only without one.
bool StatementFault::Counts(std::string_view sql) const {
  if (!m_part.empty())
    return sql.find(m_part) != std::string_view::npos;
  return m_kind == StatementKind::Any || ClassifyStatement(sql) == m_kind;
}

bool StatementFault::Refuses(std::string_view sql, OdbcError& error) {
  ++m_seenOfKind[static_cast<int>(StatementKind::Any)];
  ++m_seenOfKind[static_cast<int>(ClassifyStatement(sql))];
  if (!HasFired()) {
    if (!Counts(sql))
      return false;
    // With nth 3, the first two matches raise m_seen to 1 and 2 and pass; the third is refused.
    if (++m_seen < m_nth)
      return false;
    // Stored before the callback runs, so the same text run under this plan from within it is
    // refused without a second callback.
    m_refused = std::string(sql);
    if (m_onRefusal)
      m_onRefusal();
  } else if (sql != m_refused) {
    if (Counts(sql))
      ++m_seen;
    return m_next != nullptr && m_next->Refuses(sql, error);
  }
  error.Clear();
  error.state = "HY000";
  error.message = "Statement refused by the fault plan";
  return true;
}

} // namespace zelkor
