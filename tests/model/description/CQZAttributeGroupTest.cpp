// The tree of attribute groups as a run loads it, the lists of a group
// (child groups, home attributes, memberships and all members, each once),
// a new group's stored name, and the removal of a subtree with its
// memberships but never its attributes.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../ObjectModelFixture.h"
#include "core/process/LoadOptions.h"
#include "model/CQZMetabase.h"
#include "model/ObjectOwnership.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZAttributeGroup.h"
#include "model/description/CQZAttributeInGroup.h"

namespace zelkor {
namespace {

// Groups: 1 root, 2 B, 3 A (both under the root), 4 A1 and 5 A0 under A,
// 6 A1x under A1. Attributes a1 and a3 live in B, a2 in the root.
// Memberships: 10 a1 in B (its own home), 11 a2 in A, 12 a3 in A1, 13 a1 in
// A1x, 14 a2 in no loaded group.
class AttributeGroups : public test::ObjectModelTest {
protected:
  void SetUp() override {
    ObjectModelTest::SetUp();
    if (IsSkipped())
      return;
    Execute("INSERT INTO tmMatrix (MatrixID, Name, MatrixSubTypeID, Initialised, RecordCount, LocalDataCache, "
            "wSavedCountUsed) VALUES (1, 'm', 1, 0, 0, 0, 0)");
    Execute("INSERT INTO tmAttribute (AttributeID, Name, MatrixID, AttributeSubTypeID, ValueSubTypeID, "
            "wSavedCountUsed) VALUES (1, 'c', 1, 1, 1, 0)");
    const struct {
      int32_t id;
      const char* name;
      int32_t parent;
    } groups[] = {{2, "B", 1}, {3, "A", 1}, {4, "A1", 3}, {5, "A0", 3}, {6, "A1x", 4}};
    for (const auto& group : groups)
      Execute("INSERT INTO tmQuantityGroup (QuantityGroupID, Name, ParentGroupID, wSavedCountUsed) VALUES (" +
              std::to_string(group.id) + ", '" + group.name + "', " + std::to_string(group.parent) + ", 0)");
    const int32_t homes[] = {2, 1, 2};
    for (int32_t id = 1; id <= 3; ++id)
      Execute("INSERT INTO tmQuantity (QuantityID, Name, AttributeID, ParentGroupID, UserID, DataCharacterTypeID, "
              "ActionTypeID, ItemShift, wSavedCountUsed, wUpdateVer) VALUES (" + std::to_string(id) + ", 'a" +
              std::to_string(id) + "', 1, " + std::to_string(homes[id - 1]) + ", 1, 2, 1, 0, 0, 0)");
    const int32_t memberships[][3] = {{10, 1, 2}, {11, 2, 3}, {12, 3, 4}, {13, 1, 6}};
    for (const auto& row : memberships)
      Execute("INSERT INTO tmQuantityInGroup (QuantityInGroupID, QuantityID, QuantityGroupID) VALUES (" +
              std::to_string(row[0]) + ", " + std::to_string(row[1]) + ", " + std::to_string(row[2]) + ")");
    Execute("INSERT INTO tmQuantityInGroup (QuantityInGroupID, QuantityID, QuantityGroupID) VALUES (14, 2, NULL)");
    Reload();
  }
  void Reload() {
    StartProcess();
    LoadOptions::Current().SourceData = true;
    ASSERT_TRUE(Root().LoadData());
  }
  CQZAttributeGroup& Group(const std::string& name) {
    CQZAttributeGroup* group = Root().AttributeGroups().FindGroupByName(name);
    EXPECT_NE(group, nullptr) << name;
    return *group;
  }
  CQZAttribute& Attribute(int32_t id) {
    auto* attribute = static_cast<CQZAttribute*>(Root().Attributes().FindByID(id));
    EXPECT_NE(attribute, nullptr) << id;
    return *attribute;
  }
  static std::vector<std::string> Names(const CSortDBWrapArray& array) {
    std::vector<std::string> names;
    for (const CDBWrap* element : array)
      names.push_back(element->GetName());
    return names;
  }
  static std::vector<int32_t> IDs(const CSortDBWrapArray& array) {
    std::vector<int32_t> ids;
    for (const CDBWrap* element : array)
      ids.push_back(element->GetRecord()->GetID());
    return ids;
  }
};

TEST_P(AttributeGroups, LoadBuildsTheTreeWithItsListsAndParentsFirst) {
  CQZAttributeGroup* rootGroup = Root().GetRootAttributeGroup();
  ASSERT_NE(rootGroup, nullptr);
  EXPECT_EQ(rootGroup->GetRecord()->GetID(), 1);
  EXPECT_EQ(rootGroup->GetParentGroup(), nullptr);
  EXPECT_EQ(Names(rootGroup->ChildGroups()), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(Names(Group("A").ChildGroups()), (std::vector<std::string>{"A0", "A1"}));
  EXPECT_EQ(Names(Group("A1").ChildGroups()), (std::vector<std::string>{"A1x"}));
  EXPECT_EQ(Group("A1x").GetParentGroup(), &Group("A1"));
  EXPECT_EQ(Root().AttributeGroups().GetSize(), 6);

  const struct {
    const char* group;
    std::vector<std::string> attributes;
    std::vector<int32_t> memberships;
    std::vector<std::string> members;
  } cases[] = {
      {"B", {"a1", "a3"}, {10}, {"a1", "a3"}}, // a1 both home and member: once
      {"A", {}, {11}, {"a2"}},
      {"A1", {}, {12}, {"a3"}},
      {"A1x", {}, {13}, {"a1"}},
      {"A0", {}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.group);
    CQZAttributeGroup& group = Group(c.group);
    EXPECT_EQ(Names(group.Attributes()), c.attributes);
    EXPECT_EQ(IDs(group.Memberships()), c.memberships);
    EXPECT_EQ(Names(group.Members()), c.members);
  }
  EXPECT_EQ(Names(rootGroup->Attributes()), (std::vector<std::string>{"a2"}));

  // The membership whose group is not loaded is listed with its attribute.
  CSortQZAttributeInGroupArray& memberships = Attribute(2).GroupMemberships();
  EXPECT_EQ(IDs(memberships), (std::vector<int32_t>{11, 14}));
  EXPECT_EQ(memberships.GetMembership(1)->GetGroup(), nullptr);
  EXPECT_EQ(memberships.GetMembership(0)->GetGroup(), &Group("A"));
  EXPECT_EQ(Attribute(1).GetParentGroup(), &Group("B"));
}

// An attribute leaves the members only when neither its home nor any
// membership holds it there, whichever goes first.
TEST_P(AttributeGroups, MembersKeepAnAttributeWhileHomeOrMembershipHoldsIt) {
  CQZAttributeGroup& b = Group("B");
  CQZAttribute& a1 = Attribute(1);
  CQZAttributeInGroup* membership = a1.GroupMemberships().GetMembership(0);
  ASSERT_EQ(membership->GetGroup(), &b);

  b.RemoveMembership(membership);
  EXPECT_EQ(Names(b.Members()), (std::vector<std::string>{"a1", "a3"}));
  b.RemoveAttribute(&a1);
  EXPECT_EQ(Names(b.Members()), (std::vector<std::string>{"a3"}));

  b.AddAttribute(&a1);
  b.AddMembership(membership);
  EXPECT_EQ(Names(b.Members()), (std::vector<std::string>{"a1", "a3"}));
  b.RemoveAttribute(&a1);
  EXPECT_EQ(Names(b.Members()), (std::vector<std::string>{"a1", "a3"}));
  b.RemoveMembership(membership);
  EXPECT_EQ(Names(b.Members()), (std::vector<std::string>{"a3"}));
  b.AddAttribute(&a1); // back as loaded, for teardown
  b.AddMembership(membership);

  // A membership removed for good: a1 stays as B's home attribute.
  ASSERT_TRUE(RemoveAndDestroy(membership));
  EXPECT_EQ(Names(b.Members()), (std::vector<std::string>{"a1", "a3"}));
  EXPECT_EQ(Count("tmQuantityInGroup", "QuantityInGroupID=10"), 0);
}

TEST_P(AttributeGroups, NewGroupStoresBackslashesAsHyphensAndReloadsUnderItsParent) {
  auto group = std::make_unique<CQZAttributeGroup>("Sales\\2024\\Q1", &Group("A1"));
  CQZAttributeGroup* added = AddAndHandOver(std::move(group));
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->GetName(), "Sales-2024-Q1");
  EXPECT_EQ(Names(Group("A1").ChildGroups()), (std::vector<std::string>{"A1x", "Sales-2024-Q1"}));
  const int32_t id = added->GetRecord()->GetID();
  EXPECT_EQ(StoredText("tmQuantityGroup", "Name", "QuantityGroupID=" + std::to_string(id)), "Sales-2024-Q1");

  Reload();
  EXPECT_EQ(Group("Sales-2024-Q1").GetParentGroup(), &Group("A1"));
}

TEST_P(AttributeGroups, RemovingAGroupTakesItsSubtreeAndMembershipsButNoAttribute) {
  CQZAttributeGroup* a = &Group("A");
  ASSERT_TRUE(RemoveAndDestroy(a));

  EXPECT_EQ(Names(Root().AttributeGroups()), (std::vector<std::string>{"B", "Root group of attributes"}));
  EXPECT_EQ(Names(Root().GetRootAttributeGroup()->ChildGroups()), (std::vector<std::string>{"B"}));
  EXPECT_EQ(Count("tmQuantityGroup"), 2);
  EXPECT_EQ(Count("tmQuantityInGroup"), 2); // 10 in B and 14 without a group
  EXPECT_EQ(Count("tmQuantity"), 3);
  EXPECT_EQ(IDs(Attribute(1).GroupMemberships()), (std::vector<int32_t>{10}));
  EXPECT_EQ(IDs(Attribute(2).GroupMemberships()), (std::vector<int32_t>{14}));
  EXPECT_TRUE(Attribute(3).GroupMemberships().IsEmpty());

  Reload();
  EXPECT_EQ(Root().AttributeGroups().GetSize(), 2);
  EXPECT_EQ(IDs(Attribute(1).GroupMemberships()), (std::vector<int32_t>{10}));
  EXPECT_EQ(Names(Group("B").Members()), (std::vector<std::string>{"a1", "a3"}));
}

} // namespace

ZELKOR_ON_BOTH_DRIVERS(AttributeGroups);

} // namespace zelkor
