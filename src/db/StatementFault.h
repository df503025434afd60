// A planned statement failure, for tests of what a failed write or read
// leaves behind: the nth statement of a kind that a connection runs is
// refused, and so is every later run of the same text (the retries of that
// statement), as a database that keeps refusing it would. A test may have
// something happen at that moment (the process killed there, say), and may
// chain a second plan for the statements that follow (a write refused, then
// the undo of it).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "db/OdbcConnection.h"

namespace zelkor {

// What a statement does, by its first keyword.
enum class StatementKind { Any, Select, Insert, Update, Delete, Other };

StatementKind ClassifyStatement(std::string_view sql);

class StatementFault {
public:
  // Runs once, when the refused statement comes, before it is refused.
  using OnRefusal = std::function<void()>;

  // Refuses the nth (from 1) statement of `kind`.
  StatementFault(StatementKind kind, int nth, OnRefusal onRefusal = {});
  // Refuses the first statement whose text holds `part`.
  StatementFault(std::string part, OnRefusal onRefusal = {});
  // Refuses the nth (from 1) statement whose text holds `part`; a plan
  // that never fires counts those statements (Seen).
  StatementFault(std::string part, int nth, OnRefusal onRefusal = {});

  // True, with the refusal in `error`, when `sql` is the refused statement;
  // counts it otherwise.
  [[nodiscard]] bool Refuses(std::string_view sql, OdbcError& error);
  // Whether the refused statement has come.
  bool HasFired() const { return !m_refused.empty(); }
  const std::string& RefusedStatement() const { return m_refused; }
  // The statements of the kind seen so far, the refused one counted once.
  int Seen() const { return m_seen; }
  // Every statement of `kind` that came under the plan, refused or not.
  int SeenOfKind(StatementKind kind) const { return m_seenOfKind[static_cast<int>(kind)]; }
  // Rows the connection's forward-only recordsets fetched while the plan
  // was set: what a read actually took from the database.
  void NoteFetchedRow() { ++m_rowsFetched; }
  int64_t RowsFetched() const { return m_rowsFetched; }
  // The plan offered every statement after this one's refusal other than
  // its retries; it counts from the refusal on.
  void Then(std::unique_ptr<StatementFault> next) { m_next = std::move(next); }
  const StatementFault* Next() const { return m_next.get(); }

private:
  // Whether `sql` is one of the statements the plan counts.
  bool Counts(std::string_view sql) const;

  StatementKind m_kind;
  std::string m_part;
  int m_nth;
  int m_seen = 0;
  int m_seenOfKind[static_cast<int>(StatementKind::Other) + 1] = {};
  int64_t m_rowsFetched = 0;
  std::string m_refused;
  OnRefusal m_onRefusal;
  std::unique_ptr<StatementFault> m_next;
};

} // namespace zelkor
