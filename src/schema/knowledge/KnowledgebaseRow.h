// Rows and tables of the knowledge base: a row answers the database it was
// made for, never the process-wide metabase, so its references and its
// statements stay inside the knowledge base.
#pragma once

#include <memory>

#include "db/DBTableUnit.h"

namespace zelkor {

template <class Base>
class KnowledgebaseRow : public Base {
public:
  using Base::Base;
  CDBObjectDatabase* GetDatabase() const override { return m_database; }
  void SetDatabase(CDBObjectDatabase* database) { m_database = database; }

private:
  CDBObjectDatabase* m_database = nullptr;
};

template <class Row>
class KnowledgebaseTableArray : public DBTableArray<Row> {
public:
  using DBTableArray<Row>::DBTableArray;
  std::unique_ptr<CDBObject> NewObject() const override {
    auto row = std::make_unique<Row>();
    row->SetDatabase(this->GetDatabase());
    return row;
  }
};

} // namespace zelkor
