// The process objects of a program that works on a metabase: the
// analysed-data connection, the metabase, the knowledge base, the object
// model and the bit-string cache. The metabase becomes the process-wide one
// that rows reach while it lives, and the schema upgrade's stages go into
// the context's hook. The exit clean-up writes the object
// model's closing activity row and disconnects the metabase and the
// analysed data.
// A program's maker derives from this one and adds its application.
#pragma once

#include "core/process/ProcessContext.h"

namespace zelkor {

class DatabaseObjectMaker : public ProcessObjectMaker {
public:
  // Installs the metabase's table catalog, which every database made
  // afterwards builds its tables from.
  DatabaseObjectMaker();
  // False when the catalog was refused (logged).
  bool IsCatalogInstalled() const { return m_catalogInstalled; }

  ProcessSlot<CDBDataMiningDatabase> MakeDataMiningDatabase() const override;
  ProcessSlot<CDBMetabase> MakeMetabase() const override;
  ProcessSlot<CDBKnowledgebase> MakeKnowledgebase() const override;
  ProcessSlot<CQZMetabase> MakeObjectModel() const override;
  ProcessSlot<CQZKnowledgebase> MakeKnowledgeModel() const override;
  ProcessSlot<CardPools> MakeCardPools() const override;
  ProcessSlot<CBitStringCache> MakeBitStringCache() const override;
  void CloseObjectModel(ProcessContext& context) const override;

private:
  bool m_catalogInstalled;
};

} // namespace zelkor
