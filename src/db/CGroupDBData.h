// Pending grouped deletes: the rows of one table that meet "column=value",
// removed with one statement per table instead of one per row (the result
// rows of a task). While a database's list holds entries, single-row
// deletes of that database are not sent.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zelkor {

class CSortDBObjectArray;

class CGroupDBData {
public:
  CGroupDBData(CSortDBObjectArray& table, std::string column, int32_t value)
      : m_table(table), m_column(std::move(column)), m_value(value) {}

  // "DELETE FROM <table> WHERE <column>=<value>"; failures are reported by
  // the table.
  bool Execute() const;

private:
  CSortDBObjectArray& m_table;
  std::string m_column;
  int32_t m_value;
};

class CGroupDBDataArray {
public:
  void Add(CSortDBObjectArray& table, std::string column, int32_t value) {
    m_items.push_back(std::make_unique<CGroupDBData>(table, std::move(column), value));
  }
  bool IsEmpty() const { return m_items.empty(); }
  size_t GetSize() const { return m_items.size(); }
  // Runs every delete in order, whatever the outcome of the others, then
  // empties the list. False when any delete failed.
  [[nodiscard]] bool ExecuteDeletes();

private:
  std::vector<std::unique_ptr<CGroupDBData>> m_items;
};

} // namespace zelkor
