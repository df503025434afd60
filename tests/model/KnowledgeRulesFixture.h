// A metabase with two mutual dependencies, their conditions and two
// background-knowledge 4ft rules, loaded on one driver; and a hypothesis
// literal standing in for the hypothesis classes' own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ObjectModelFixture.h"
#include "core/process/LoadOptions.h"
#include "model/CQZMetabase.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZCategory.h"
#include "model/knowledge/BKHypothesisLiteral.h"
#include "model/knowledge/CQZBKFTAARule.h"
#include "model/knowledge/CQZMutualDep.h"

namespace zelkor::test {

class StandInHypothesisLiteral : public BKHypothesisLiteral {
public:
  StandInHypothesisLiteral(const CQZAttribute* attribute, std::vector<const CQZCategory*> categories, bool negated)
      : m_attribute(attribute), m_categories(std::move(categories)), m_negated(negated) {}
  const CQZAttribute* GetLiteralAttribute() const override { return m_attribute; }
  std::vector<const CQZCategory*> GetLiteralCategories() const override { return m_categories; }
  bool IsNegated() const override { return m_negated; }

private:
  const CQZAttribute* m_attribute;
  std::vector<const CQZCategory*> m_categories;
  bool m_negated;
};

// Attributes a1 (categories k1, k2, k3) and a2 (m1). Dependency 1: a1
// influences a2, row category k1. Cedent 1 (ConditionedBy): literal 1 on a1
// choosing k1, k2; literal 2 on a2 choosing none. Cedent 2
// (NotInfluencedBy): literal 3 on a1 choosing k3 and, by a coefficient
// naming a2's m1, nothing more. Dependency 2: a2 influences a1, no row
// category; cedent 3 (ConditionedBy): literal 4 on a1 choosing k2, k3.
// Rule 1 of dependency 1: antecedent a1 (k2), succedent a2 (m1), condition
// a1 (k3). Rule 2 of dependency 2: succedent a1 (k2).
class KnowledgeRulesTest : public ObjectModelTest {
protected:
  void SetUp() override {
    ObjectModelTest::SetUp();
    if (IsSkipped())
      return;
    Arrange();
    ASSERT_TRUE(Reload());
  }
  void Arrange() {
    for (const char* table :
         {"tbFTAtomicAssociationCoefficient", "tbFTAtomicAssociationRule", "tbBKMICoefficient", "tbBKMILiteral",
          "tiBKMICedent", "tmQuantityMutualDep", "tmCategory", "tmQuantity", "tmAttribute", "tmMatrix"})
      Execute(std::string("DELETE FROM ") + table);
    Execute("INSERT INTO tmMatrix (MatrixID, Name, MatrixSubTypeID, Initialised, RecordCount, LocalDataCache, "
            "wSavedCountUsed) VALUES (1, 'm', 1, 0, 0, 0, 0)");
    Execute("INSERT INTO tmAttribute (AttributeID, Name, MatrixID, AttributeSubTypeID, ValueSubTypeID, "
            "wSavedCountUsed) VALUES (1, 'c', 1, 1, 1, 0)");
    for (int32_t id = 1; id <= 2; ++id)
      Execute("INSERT INTO tmQuantity (QuantityID, Name, AttributeID, ParentGroupID, UserID, DataCharacterTypeID, "
              "ActionTypeID, ItemShift, wSavedCountUsed, wUpdateVer) VALUES (" +
              std::to_string(id) + ", 'a" + std::to_string(id) + "', 1, 1, 1, 2, 1, 0, 0, 0)");
    const char* categories[] = {"1, 'k1', 1, 1", "2, 'k2', 1, 2", "3, 'k3', 1, 3", "4, 'm1', 2, 1"};
    for (const char* category : categories)
      Execute(std::string("INSERT INTO tmCategory (CategoryID, Name, QuantityID, Ord, CategorySubTypeID) VALUES (") +
              category + ", 1)");
    Execute("INSERT INTO tmQuantityMutualDep (QuantityMutualDepID, Name, RowQuantityID, ColQuantityID, RowCategoryID, "
            "UserID, Ord) VALUES (1, 'd', 1, 2, 1, 1, 0)");
    Execute("INSERT INTO tmQuantityMutualDep (QuantityMutualDepID, Name, RowQuantityID, ColQuantityID, UserID, Ord) "
            "VALUES (2, 'e', 2, 1, 1, 0)");
    for (const char* cedent : {"1, 1, 15", "2, 1, 16", "3, 2, 15"})
      Execute(std::string("INSERT INTO tiBKMICedent (BKMICedentID, MutualDepID, CedentTypeID) VALUES (") + cedent +
              ")");
    for (const char* literal : {"1, 1, 1", "2, 1, 2", "3, 2, 1", "4, 3, 1"})
      Execute(std::string("INSERT INTO tbBKMILiteral (BKMILiteralID, BKMICedentID, QuantityID) VALUES (") + literal +
              ")");
    for (const char* coefficient : {"1, 1, 1", "2, 1, 2", "3, 3, 3", "4, 3, 4", "5, 4, 2", "6, 4, 3"})
      Execute(std::string("INSERT INTO tbBKMICoefficient (BKMICoefficientID, BKMILiteralID, CategoryID) VALUES (") +
              coefficient + ")");
    Execute("INSERT INTO tbFTAtomicAssociationRule (FTAtomicAssociationRuleID, QuantityMutualDepID) VALUES (1, 1)");
    Execute("INSERT INTO tbFTAtomicAssociationRule (FTAtomicAssociationRuleID, QuantityMutualDepID) VALUES (2, 2)");
    for (const char* coefficient : {"1, 1, 2, 2", "2, 1, 3, 4", "3, 1, 4, 3", "4, 2, 3, 2"})
      Execute(std::string("INSERT INTO tbFTAtomicAssociationCoefficient (FTAtomicAssociationCoefficientID, "
                          "FTAtomicAssociationRuleID, CedentTypeID, CategoryID) VALUES (") +
              coefficient + ")");
  }
  bool Reload() {
    StartProcess();
    LoadOptions::Current().SourceData = true;
    LoadOptions::Current().BackgroundKnowledge = true;
    return Root().LoadData();
  }
  CQZMutualDep* Dependency() { return static_cast<CQZMutualDep*>(Root().MutualDeps().FindByID(1)); }
  CQZAttribute& Attribute(int32_t id) { return *static_cast<CQZAttribute*>(Root().Attributes().FindByID(id)); }
  const CQZCategory* Category(const std::string& name) {
    for (int32_t id = 1; id <= 2; ++id)
      if (CDBWrap* category = Attribute(id).Categories().FindByName(name))
        return static_cast<const CQZCategory*>(category);
    ADD_FAILURE() << name;
    return nullptr;
  }
  CQZBKFTAARule* Rule(int32_t id) { return static_cast<CQZBKFTAARule*>(Root().BKFTAARules().FindByID(id)); }
  std::vector<const CQZCategory*> Categories(const std::vector<std::string>& names) {
    std::vector<const CQZCategory*> categories;
    for (const std::string& name : names)
      categories.push_back(Category(name));
    return categories;
  }
};

} // namespace zelkor::test
