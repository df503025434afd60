// The ETree and MCluster task readers on the analysed loans, on both
// drivers: the parameters, thresholds, partial cedents and literals each
// file gives, the new-row values where it gives none, and the failures,
// each of which leaves the task made not valid.
#include <gtest/gtest.h>

#include <span>
#include <sstream>
#include <string>

#include "LoansImport.h"
#include "core/xml/CXMLSimpleParser.h"
#include "importer/CMtbImport.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZCategory.h"
#include "schema/tasks/CDBTask.h"
#include "tasks/CQZTaskET.h"
#include "tasks/CQZTaskMC.h"

namespace zelkor {
namespace {

using TreeClusterReader = bool (CMtbImport::*)(CXMLSimpleParser&, bool, CQZDataTable*, ImportErrorList&, CQZTask*&);

// Every "#A" of the text replaced by `attributeCedent`, every "#C" by
// `classCedent`.
std::string TreeClusterFillIDs(std::string text, int32_t attributeCedent, int32_t classCedent) {
  // Each search starts again at the front of the text. The loop still ends, because the inserted
  // digits or minus sign can never form a new mark. With the IDs 12 and -1, "(E12, Class, #C, k1)"
  // becomes "(E12, Class, -1, k1)".
  for (const auto& [mark, id] : {std::pair{"#A", attributeCedent}, std::pair{"#C", classCedent}})
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark))
      text.replace(at, 2, std::to_string(id));
  return text;
}

// The cast is unchecked, so the caller must name the cedent class the list really holds. An empty
// list gives -1, so a missing cedent shows up as a differing error text instead of a read past the
// list.
template <class Cedent, class List>
int32_t TreeClusterFirstCedentID(List& list) {
  return list.IsEmpty() ? -1 : static_cast<Cedent*>(list.GetAt(0))->GetCedentRecord()->GetID();
}

// One partial cedent as "'<name>' <ord> <min>..<max>:" and its literals.
template <class Cedent, class Literal, class List, class ShowLiteral>
std::string TreeClusterCedents(List& list, ShowLiteral showLiteral) {
  // Cedents follow each other without a separator, as in "'Place' 0 1..2: District/2
  // Amount/2;'Money' 1 1..1: Amount/1 Amount/1;". A cedent without literals ends in ":;", and an
  // empty list gives an empty text.
  std::ostringstream text;
  for (int32_t i = 0; i < list.GetSize(); ++i) {
    const auto* cedent = static_cast<const Cedent*>(list.GetAt(i));
    const auto& row = *cedent->GetCedentRecord();
    text << "'" << row.GetName() << "' " << row.GetOrd() << " " << row.GetMinLen() << ".." << row.GetMaxLen() << ":";
    // Literals appear in list order, so the expected texts fix their order and number as well as
    // their values.
    for (int32_t j = 0; j < cedent->GetLiterals().GetSize(); ++j)
      text << " " << showLiteral(*static_cast<const Literal*>(cedent->GetLiterals().GetAt(j)));
    text << ";";
  }
  return text.str();
}

// The position of a case in its array becomes part of its task name, and several expected errors
// quote that name, such as E8 or M13. A case put in the middle shifts the names of those after it,
// so their texts must change too.
struct TreeClusterCase {
  const char* label;
  std::string setting;  // the content of "TaskSetting"
  const char* expected; // the task shown, or the error text
};

// Read fills m_errors and m_made, and the other helpers look only at what the last Read left
// there. The Shown methods have to be public: a test body belongs to a class derived from this
// one, and the language does not let it form a pointer to a protected member through the base
// class name.
class TreeClusterImport : public test::LoansImportTest {
protected:
  // The reader over one model element named `name` with the task setting.
  bool Read(TreeClusterReader reader, const char* element, const std::string& name, const std::string& setting) {
    // The parser and the importer are made anew for each read and the errors are cleared, so a
    // case is compared with its own errors alone.
    CXMLSimpleParser parser;
    // Name and setting go into the XML as they are, without escaping. A caller that wants a
    // literal "<" in a value must therefore write "&lt;" itself, as the "=,<>" binarize type does.
    const std::string model = std::string("<") + element + " modelName=\"" + name + "\"><TaskSetting>" + setting +
                              "</TaskSetting></" + element + ">";
    // The && skips parsing when no root node could be made. A failure here is recorded but does
    // not stop the read that follows.
    EXPECT_TRUE(parser.CreateRootNode() && parser.Parse({"<PMML>" + model + "</PMML>"}));
    m_errors.clear();
    CMtbImport import;
    // Both task readers have the same signature, so one pointer to member serves for either; what
    // differs is the class of the task left in m_made.
    return (import.*reader)(parser, false, m_loans, m_errors, m_made);
  }
  // The first attribute and class partial cedents' IDs of the task made,
  // -1 where there is none.
  std::pair<int32_t, int32_t> FirstCedentIDs() {
    // A dynamic_cast of a null pointer gives null, so no task at all falls through to the pair of
    // -1 just as a task of another class does.
    if (auto* tree = dynamic_cast<CQZTaskET*>(m_made))
      return {TreeClusterFirstCedentID<CQZETCedentSettings>(tree->GetAttributeCedents()),
              TreeClusterFirstCedentID<CQZETCedentSettings>(tree->GetClassCedents())};
    // A clustering task has a single list of partial cedents, so the class half of the pair is
    // fixed at -1 and "#C" has no use in its cases.
    if (auto* cluster = dynamic_cast<CQZTaskMC*>(m_made))
      return {TreeClusterFirstCedentID<CQZMCCedentSettings>(cluster->GetCedentSettingsArray()), -1};
    return {-1, -1};
  }
  // Each case read as the task `<prefix><index>`. An expected text
  // starting with '(' is the one error ("#A" and "#C" the first attribute
  // and class partial cedents' IDs), which leaves the task not valid; any
  // other is what `shown` gives of the valid task.
  void ExpectTreeClusterCases(TreeClusterReader reader, const char* element, const char* prefix,
                              std::span<const TreeClusterCase> cases, std::string (TreeClusterImport::*shown)()) {
    // The index grows for failing cases as well, which gives each case its own task name: the
    // ninth tree case is E8.
    int index = 0;
    for (const TreeClusterCase& c : cases) {
      SCOPED_TRACE(c.label);
      const bool read = Read(reader, element, prefix + std::to_string(index++), c.setting);
      // The nesting count belongs to the class and not to one task. Checking it after each read,
      // failed ones included, ties an unbalanced count to the case that caused it.
      EXPECT_EQ(CQZTask::CreationNesting(), 0);
      // The checks below dereference the task, so a null one has to end this helper, and with it
      // the remaining cases. This also demands that a failed read still hands out the task it
      // began.
      ASSERT_NE(m_made, nullptr);
      const std::string expected = c.expected;
      // A backward search from position 0 can match only at the very start, so this is a prefix
      // test. "(ETTask.050) ..." gives 0 and is taken as an error, while "p0.99 f20 ..." gives
      // npos and is taken as a shown task.
      if (expected.rfind("(", 0) == 0) {
        // The IDs are taken from the task just read, as the case table cannot know them
        // beforehand. If the first attribute cedent has ID 57, "(E8, #A, a1)" is expected as "(E8,
        // 57, a1)".
        const auto [attributeCedent, classCedent] = FirstCedentIDs();
        EXPECT_FALSE(read);
        // The whole list is compared with a list of one, so a second error fails the case just as
        // a wrong text does.
        EXPECT_EQ(m_errors, ImportErrorList{TreeClusterFillIDs(expected, attributeCedent, classCedent)});
        EXPECT_FALSE(m_made->GetTaskRecord()->IsValid()) << "a half-read task is never valid";
        continue;
      }
      EXPECT_TRUE(read) << testing::PrintToString(m_errors);
      EXPECT_TRUE(m_made->GetTaskRecord()->IsValid());
      EXPECT_EQ((this->*shown)(), expected);
    }
  }
  // The name and the condition are pasted into the SQL, so the name must hold no apostrophe. Rows
  // are found through the task name, hence two tasks of the same name would be counted together,
  // and an unknown name gives 0.
  int32_t StoredProcedureRows(const char* table, const std::string& name, const std::string& columns) {
    return Count(table, "TaskID IN (SELECT TaskID FROM taTask WHERE Name = '" + name + "') AND " + columns);
  }

public:
  // What the cases show of the task made.
  // The tree task's row, partial cedents and class literal.
  std::string ShownTree() {
    // The cast is unchecked: this may follow only a read by ImportETTask, which is why the reader
    // and its Shown method are passed as a pair.
    auto& task = *static_cast<CQZTaskET*>(m_made);
    const CDBTaskET& row = *task.GetProcedureRecord();
    std::ostringstream text;
    // The letters stand in the same order as in the expected texts. Default stream output drops
    // trailing zeros and writes flags as 1 or 0, so a purity of 0.9 and a full depth flag that is
    // off show as "p0.9" and "full0".
    text << "p" << row.GetNodePurityMin() << " f" << row.GetNodeFreqMin() << " q" << row.GetTreeQualityMin() << " c"
         << row.GetPerformChiSqTest() << " a" << row.GetSplitSignificanceAlpha() << " s" << row.GetSplitAttributesMax()
         << " d" << row.GetTreeDepthMax() << " t" << row.GetTreeCountMax() << " full" << row.GetFullDepthTreesOnly()
         << " store" << row.GetStoreDecisionTrees() << " | ";
    text << TreeClusterCedents<CQZETCedentSettings, CQZETLiteralSettings>(
        task.GetAttributeCedents(), [](const CQZETLiteralSettings& literal) {
          return literal.GetAttribute()->GetName() + "/" +
                 std::to_string(literal.GetLiteralRecord()->GetBinarizeType()->GetID());
        });
    // The class side is one literal and not a list. Without an attribute it shows as "-", with an
    // attribute alone as "Amount", and with a category too as "District(District.Brno)", where the
    // category's own name already carries the attribute's.
    const CQZETLiteralSettings* classLiteral = task.GetClassLiteralSettings();
    text << " | " << (classLiteral->GetAttribute() == nullptr ? "-" : classLiteral->GetAttribute()->GetName());
    if (classLiteral->GetCategory() != nullptr)
      text << "(" << classLiteral->GetCategory()->GetName() << ")";
    return text.str();
  }
  // The clustering task's row and partial cedents.
  std::string ShownCluster() {
    auto& task = *static_cast<CQZTaskMC*>(m_made);
    const CDBTaskMC& row = *task.GetProcedureRecord();
    std::ostringstream text;
    // In "a1 d1 i5 c500 t2..2 f10 1 r1" the two numbers after "f" are the total and then the
    // cluster frequency minimum. Types are shown by ID, so the different spellings of one type
    // give the same text.
    text << "a" << row.GetAlgorithmType()->GetID() << " d" << row.GetDistanceType()->GetID() << " i"
         << row.GetIterationCountMax() << " c" << row.GetClusterCountMax() << " t" << row.GetTargetClusterMin() << ".."
         << row.GetTargetClusterMax() << " f" << row.GetFreqTotalMin() << " " << row.GetFreqClusterMin() << " r"
         << row.GetRatioMax() << " | ";
    text << TreeClusterCedents<CQZMCCedentSettings, CQZMCLiteralSettings>(
        task.GetCedentSettingsArray(), [](const CQZMCLiteralSettings& literal) {
          const CDBMCLiteralSettings& literalRow = *literal.GetLiteralRecord();
          // A stream keeps a weight of 0.5 short, where std::to_string has traditionally written
          // 0.500000. The parts are attribute, center type ID, category fraction flag and weight,
          // as in "District/1/0/0.5".
          std::ostringstream shown;
          shown << literal.GetAttribute()->GetName() << "/" << literalRow.GetCenterType()->GetID() << "/"
                << literalRow.GetCategoryFraction() << "/" << literalRow.GetWeight();
          return shown.str();
        });
    return text.str();
  }

protected:
  // Compared as a whole, so its order and length count too.
  ImportErrorList m_errors;
  CQZTask* m_made = nullptr;
};

// Both elements may be empty but neither may be absent: the cases E13 and E14 leave out one each
// and expect an error.
constexpr const char* kTreeBase = "<ETAttributesSettings/><ClassAttributeSettings/>";
// A new tree task has one partial cedent 'Attributes' of length 1..1 without literals, and no
// class attribute. Cases that give no value of their own must come back to exactly this text.
constexpr const char* kTreeNew = "p0.99 f20 q0.8 c0 a0.05 s1 d5 t500 full1 store0 | 'Attributes' 0 1..1:; | -";

TEST_P(TreeClusterImport, TreeTasksTakeWhatTheFileGivesAndKeepNewRowValuesElsewhere) {
  ASSERT_TRUE(Ready());
  // The field "amount" must find Amount whatever its case. "=,<>" and "equalnotequal" both mean
  // binarize type 2, while a missing and an empty BinarizeType both leave 1. The second group
  // gives no lengths and so keeps 1..1, and Amount may stand in it twice.
  const std::string place =
      "<ETAttributesSettings><ETPartialGroupSettings><Name>Place</Name><MinimalLength>1</MinimalLength>"
      "<MaximalLength>2</MaximalLength><ETAttributeSetting id=\"a1\"><FieldRef>District</FieldRef>"
      "<BinarizeType>=,&lt;&gt;</BinarizeType></ETAttributeSetting><ETAttributeSetting><FieldRef>amount</FieldRef>"
      "<BinarizeType>equalnotequal</BinarizeType></ETAttributeSetting></ETPartialGroupSettings>"
      "<ETPartialGroupSettings><Name>Money</Name><ETAttributeSetting><FieldRef>Amount</FieldRef></ETAttributeSetting>"
      "<ETAttributeSetting><FieldRef>Amount</FieldRef><BinarizeType/></ETAttributeSetting></ETPartialGroupSettings>"
      "</ETAttributesSettings>";
  // The id "a1" is there to be found again in the error texts. The first argument is a whole
  // BinarizeType element, or an empty text for none.
  const auto group = [](const char* binarize, const char* fieldRef) {
    return std::string("<ETAttributesSettings><ETPartialGroupSettings><Name>G</Name><ETAttributeSetting id=\"a1\">"
                       "<FieldRef>") +
           fieldRef + "</FieldRef>" + binarize +
           "</ETAttributeSetting></ETPartialGroupSettings></ETAttributesSettings>";
  };
  const auto classOf = [](const char* settings) {
    return std::string("<ETAttributesSettings/><ClassAttributeSettings>") + settings + "</ClassAttributeSettings>";
  };
  // A missing or empty parameter keeps its new-row value, but thresholds differ: once
  // InterestMeasureSetting is present, each one it lacks becomes 0. Purity "0,9" without
  // NodeFreqMin thus gives "p0.9 f0", and the empty element gives five zeros. Of two class
  // settings the first counts. In case E8 the unreadable purity goes unreported, because the wrong
  // FieldRef is the one error expected.
  const TreeClusterCase cases[] = {
      {"no Extension", kTreeBase, kTreeNew},
      {"every parameter",
       std::string("<Extension name=\"Zelkor\"><ETTaskParamSplitAttributesMax>2</ETTaskParamSplitAttributesMax>"
                   "<ETTaskParamTreeDepthMax>3</ETTaskParamTreeDepthMax><ETTaskParamTreeCountMax>40"
                   "</ETTaskParamTreeCountMax><ETTaskParamFullDepthTreesOnly>No</ETTaskParamFullDepthTreesOnly>"
                   "<ETTaskParamStoreDecisionTrees>yes</ETTaskParamStoreDecisionTrees></Extension>") +
           kTreeBase,
       "p0.99 f20 q0.8 c0 a0.05 s2 d3 t40 full0 store1 | 'Attributes' 0 1..1:; | -"},
      {"empty parameters",
       std::string(
           "<Extension name=\"Zelkor\"><ETTaskParamFullDepthTreesOnly/><ETTaskParamTreeDepthMax/></Extension>") +
           kTreeBase,
       kTreeNew},
      {"thresholds without NodeFreqMin",
       std::string("<InterestMeasureSetting><NodePurityMin>0,9</NodePurityMin><TreeQualityMin>0.5</TreeQualityMin>"
                   "<PerformChiSqTest>Yes</PerformChiSqTest><SplitSignificanceAlpha>0.01</SplitSignificanceAlpha>"
                   "</InterestMeasureSetting>") +
           kTreeBase,
       "p0.9 f0 q0.5 c1 a0.01 s1 d5 t500 full1 store0 | 'Attributes' 0 1..1:; | -"},
      {"an empty InterestMeasureSetting", std::string("<InterestMeasureSetting/>") + kTreeBase,
       "p0 f0 q0 c0 a0 s1 d5 t500 full1 store0 | 'Attributes' 0 1..1:; | -"},
      {"groups named in the singular",
       std::string("<ETAttributesSettings><ETPartialGroupSetting><Name>G</Name></ETPartialGroupSetting>"
                   "</ETAttributesSettings><ClassAttributeSettings/>"),
       kTreeNew},
      {"two groups and every binarize type spelling", place + "<ClassAttributeSettings/>",
       "p0.99 f20 q0.8 c0 a0.05 s1 d5 t500 full1 store0 | 'Place' 0 1..2: District/2 Amount/2;'Money' 1 1..1: "
       "Amount/1 Amount/1; | -"},
      {"an unknown binarize type",
       group("<BinarizeType>Halves</BinarizeType>", "District") + "<ClassAttributeSettings/>",
       "(ETAntecedent.002) MtbImport.ETAntecedentD - unknown binarize type name (Halves, #A, a1)"},
      {"a wrong FieldRef before any threshold",
       group("", "Born") + "<ClassAttributeSettings/><InterestMeasureSetting><NodePurityMin>x</NodePurityMin>"
                           "</InterestMeasureSetting>",
       "(ETAntecedent.002) MtbImport.ETAntecedentD - attribute 'Born' not found (E8, #A, a1)"},
      {"two class settings",
       classOf("<ClassAttributeSetting><FieldRef>district</FieldRef><Category>brno</Category>"
               "</ClassAttributeSetting><ClassAttributeSetting><FieldRef>Amount</FieldRef>"
               "</ClassAttributeSetting>"),
       "p0.99 f20 q0.8 c0 a0.05 s1 d5 t500 full1 store0 | 'Attributes' 0 1..1:; | District(District.Brno)"},
      {"an empty Category",
       classOf("<ClassAttributeSetting><FieldRef>Amount</FieldRef><Category/></ClassAttributeSetting>"),
       "p0.99 f20 q0.8 c0 a0.05 s1 d5 t500 full1 store0 | 'Attributes' 0 1..1:; | Amount"},
      {"a category the class attribute lacks",
       classOf("<ClassAttributeSetting id=\"k1\"><FieldRef>District</FieldRef><Category>Ostrava</Category>"
               "</ClassAttributeSetting>"),
       "(ETClass.003) MtbImport.ETClassD - category 'Ostrava' not found in 'District' for coefficient type of "
       "'One category' (E11, Class, #C, k1)"},
      {"a class attribute of another matrix",
       classOf("<ClassAttributeSetting id=\"k1\"><FieldRef>Born</FieldRef></ClassAttributeSetting>"),
       "(ETClass.002) MtbImport.ETClassD - attribute 'Born' not found (E12, Class, #C, k1)"},
      {"no ETAttributesSettings", "<ClassAttributeSettings/>",
       "(ETAntecedent.001) MtbImport.ETTask - <ETAttributesSettings> tag not found (E13)"},
      {"no ClassAttributeSettings", "<ETAttributesSettings/>",
       "(ETClass.001) MtbImport.ETTask - <ClassAttributeSettings> tag not found (E14)"},
      {"an unreadable NodePurityMin",
       std::string("<InterestMeasureSetting><NodePurityMin>high</NodePurityMin></InterestMeasureSetting>") + kTreeBase,
       "(ETTask.050) MtbImport.ETTask.ETQuantifier - could not read NodePurityMin value (high)"},
  };
  ExpectTreeClusterCases(&CMtbImport::ImportETTask, "guha:ETreeModel", "E", cases, &TreeClusterImport::ShownTree);
}

TEST_P(TreeClusterImport, TreeValuesReachTheMetabase) {
  ASSERT_TRUE(Ready());
  // Some values are given and others left out on purpose, so the stored rows show both kinds. The
  // group 'Place' also has to take the place of the new row's 'Attributes'.
  const std::string setting =
      "<Extension name=\"Zelkor\"><ETTaskParamTreeDepthMax>3</ETTaskParamTreeDepthMax>"
      "<ETTaskParamFullDepthTreesOnly>No</ETTaskParamFullDepthTreesOnly></Extension>"
      "<ETAttributesSettings><ETPartialGroupSettings><Name>Place</Name><ETAttributeSetting><FieldRef>District"
      "</FieldRef><BinarizeType>UpToAbove</BinarizeType></ETAttributeSetting></ETPartialGroupSettings>"
      "</ETAttributesSettings><ClassAttributeSettings><ClassAttributeSetting><FieldRef>District</FieldRef>"
      "<Category>Prague</Category></ClassAttributeSetting></ClassAttributeSettings>"
      "<InterestMeasureSetting><NodePurityMin>0.7</NodePurityMin><NodeFreqMin>4</NodeFreqMin></InterestMeasureSetting>";
  ASSERT_TRUE(Read(&CMtbImport::ImportETTask, "guha:ETreeModel", "Stored", setting))
      << testing::PrintToString(m_errors);
  // The purity is matched by a range, since a stored floating value need not equal 0.7 exactly.
  // TreeQualityMin is 0 because the thresholds are given without it, while 500 trees and 1 split
  // attribute are new-row values. The false literal is asked of the database, as the test runs on
  // two drivers.
  EXPECT_EQ(
      StoredProcedureRows("taTaskET", "Stored",
                          "TreeDepthMax = 3 AND NodeFreqMin = 4 AND NodePurityMin > 0.69 AND NodePurityMin < 0.71 "
                          "AND TreeQualityMin = 0 AND TreeCountMax = 500 AND SplitAttributesMax = 1 AND "
                          "FullDepthTreesOnly = " +
                              m_db->GetFalseLiteral()),
      1);
  EXPECT_EQ(StoredProcedureRows("tdETCedentD", "Stored", "Name = 'Place'"), 1);
  // The default partial cedent must be gone from the stored rows and not merely be joined by the
  // imported one.
  EXPECT_EQ(StoredProcedureRows("tdETCedentD", "Stored", "Name = 'Attributes'"), 0);
  // UpToAbove is stored as binarize type 3. The cedent is found by its name alone, without the
  // task, so no other task may hold such a literal in a cedent 'Place'.
  EXPECT_EQ(Count("tdETLiteralD", "QuantityBinarizeTypeID = 3 AND ETCedentDID IN (SELECT ETCedentDID FROM tdETCedentD "
                                  "WHERE Name = 'Place')"),
            1);
  // The class literal is stored in the same tables as the attribute ones, under a cedent named
  // 'Class'. That name is not special to this task, so the query also asks for the task. A
  // category that is not null shows that Prague was found in District.
  EXPECT_EQ(Count("tdETLiteralD", "CategoryID IS NOT NULL AND ETCedentDID IN (SELECT ETCedentDID FROM tdETCedentD "
                                  "WHERE Name = 'Class' AND TaskID IN (SELECT TaskID FROM taTask WHERE Name = "
                                  "'Stored'))"),
            1);
}

constexpr const char* kClusterBase = "<MCAttributesSettings/><TargetSettings/>";
// Unlike a tree task, a new clustering task starts its 'Attributes' at order 1 with length 2..4,
// whereas an imported group starts at order 0.
constexpr const char* kClusterNew = "a1 d1 i5 c500 t2..2 f10 1 r1 | 'Attributes' 1 2..4:;";

// Each argument is a whole element or an empty text, which leaves that element out. The leading
// std::string is needed, since two plain char pointers cannot be added.
std::string ClusterExtension(const char* algorithm, const char* distance, const char* more = "") {
  return std::string("<Extension name=\"Zelkor\">") + algorithm + distance + more + "</Extension>";
}

TEST_P(TreeClusterImport, ClusterTasksTakeWhatTheFileGivesAndKeepNewRowValuesElsewhere) {
  ASSERT_TRUE(Ready());
  // A valid algorithm and a valid distance, so that a case about one of them cannot fail over the
  // other.
  const std::string kMeans = "<MCTaskParamMCAlgorithmType>KMeans</MCTaskParamMCAlgorithmType>";
  const std::string euclid = "<MCTaskParamMCDistanceType>ED</MCTaskParamMCDistanceType>";
  // This gives the attribute part alone, and a caller adds TargetSettings after it. Case M7 leaves
  // that out, which shows that the wrong FieldRef is reported and not the missing target.
  const auto group = [](const char* literals) {
    return std::string("<MCAttributesSettings><MCAttributeGroupSetting><Name>G</Name><MinimalLength>1</MinimalLength>"
                       "<MaximalLength>3</MaximalLength>") +
           literals + "</MCAttributeGroupSetting></MCAttributesSettings>";
  };
  // Without an Extension the algorithm keeps its new-row value, but an Extension that lacks it is
  // an error. Weights have three outcomes: "0,5" is read as 0.5, "heavy" keeps 1 without an error,
  // and an infinite or NaN text fails the task. An unreadable ratio, in contrast, is always
  // expected to fail. Thresholds without FreqTotalMin store 0 there instead of the new row's 10.
  const TreeClusterCase cases[] = {
      {"no Extension", kClusterBase, kClusterNew},
      {"an Extension without the algorithm", ClusterExtension("", euclid.c_str()) + kClusterBase,
       "(MCTask.050) MtbImport.MCTask.MCAlgorithmType - unknown name ()"},
      {"hac and COS",
       ClusterExtension("<MCTaskParamMCAlgorithmType>hac</MCTaskParamMCAlgorithmType>",
                        "<MCTaskParamMCDistanceType>COS</MCTaskParamMCDistanceType>",
                        "<MCTaskParamIterationCountMax>7</MCTaskParamIterationCountMax><MCTaskParamClusterCountMax>9"
                        "</MCTaskParamClusterCountMax>") +
           kClusterBase,
       "a3 d2 i7 c9 t2..2 f10 1 r1 | 'Attributes' 1 2..4:;"},
      {"the algorithm by its name",
       ClusterExtension(
           "<MCTaskParamMCAlgorithmType>Hierarchical Agglomerative Clustering</MCTaskParamMCAlgorithmType>",
           euclid.c_str()) +
           kClusterBase,
       "a3 d1 i5 c500 t2..2 f10 1 r1 | 'Attributes' 1 2..4:;"},
      {"an unknown distance",
       ClusterExtension(kMeans.c_str(), "<MCTaskParamMCDistanceType>Manhattan</MCTaskParamMCDistanceType>") +
           kClusterBase,
       "(MCTask.051) MtbImport.MCTask.MCDistanceType - unknown name (Manhattan)"},
      {"a group with every literal spelling",
       group("<MCAttributeSetting><FieldRef>District</FieldRef><MCCenterType>mean</MCCenterType>"
             "<CategoryFractionFlag>No</CategoryFractionFlag><Weight>0,5</Weight></MCAttributeSetting>"
             "<MCAttributeSetting><FieldRef>Amount</FieldRef><MCCenterType>CatModus</MCCenterType>"
             "<CategoryFractionFlag/><Weight>heavy</Weight></MCAttributeSetting>") +
           "<TargetSettings/>",
       "a1 d1 i5 c500 t2..2 f10 1 r1 | 'G' 0 1..3: District/1/0/0.5 Amount/2/1/1;"},
      {"no MCCenterType",
       group("<MCAttributeSetting><FieldRef>District</FieldRef></MCAttributeSetting>") + "<TargetSettings/>",
       "(MCAntecedent.003) MtbImport.MCAntecedentD - unknown MCCenter type '' (M6, G, District)"},
      {"a wrong FieldRef before the target",
       group("<MCAttributeSetting id=\"v1\"><FieldRef>Born</FieldRef></MCAttributeSetting>"),
       "(MCAntecedent.002) MtbImport.MCAntecedentD - attribute 'Born' not found (M7, #A, v1)"},
      {"no MCAttributesSettings", "<TargetSettings/>",
       "(MCAntecedent.001) MtbImport.MCTask - <MCAttributesSettings> tag not found (M8)"},
      {"no TargetSettings", "<MCAttributesSettings/>",
       "(MCTargetSettings.001) MtbImport.MCTask - <TargetSettings> tag not found (M9)"},
      {"a target without thresholds",
       "<MCAttributesSettings/><TargetSettings><TargetClusterMin>3</TargetClusterMin><TargetClusterMax>6"
       "</TargetClusterMax></TargetSettings>",
       "a1 d1 i5 c500 t3..6 f10 1 r1 | 'Attributes' 1 2..4:;"},
      {"thresholds without FreqTotalMin",
       std::string(kClusterBase) +
           "<InterestMeasureSetting><FreqClusterMin>4</FreqClusterMin>"
           "<IntraExtraDistanceRatioMax>0,7</IntraExtraDistanceRatioMax></InterestMeasureSetting>",
       "a1 d1 i5 c500 t2..2 f0 4 r0.7 | 'Attributes' 1 2..4:;"},
      {"an unreadable ratio",
       std::string(kClusterBase) + "<InterestMeasureSetting><IntraExtraDistanceRatioMax>far</"
                                   "IntraExtraDistanceRatioMax></InterestMeasureSetting>",
       "(MCTask.062) MtbImport.MCTask.MCQuantifier - could not read IntraExtraDistanceRatioMax value (far)"},
      // No distance can use a weight that is no finite number.
      {"an infinite weight",
       group("<MCAttributeSetting><FieldRef>District</FieldRef><MCCenterType>mean</MCCenterType>"
             "<Weight>inf</Weight></MCAttributeSetting>") +
           "<TargetSettings/>",
       "(MCAntecedent.004) MtbImport.MCAntecedentD - weight 'inf' is no finite number (M13, G, District)"},
      {"a weight of minus infinity",
       group("<MCAttributeSetting><FieldRef>District</FieldRef><MCCenterType>mean</MCCenterType>"
             "<Weight>-Infinity</Weight></MCAttributeSetting>") +
           "<TargetSettings/>",
       "(MCAntecedent.004) MtbImport.MCAntecedentD - weight '-Infinity' is no finite number (M14, G, District)"},
      {"a NaN weight",
       group("<MCAttributeSetting><FieldRef>District</FieldRef><MCCenterType>mean</MCCenterType>"
             "<Weight>nan</Weight></MCAttributeSetting>") +
           "<TargetSettings/>",
       "(MCAntecedent.004) MtbImport.MCAntecedentD - weight 'nan' is no finite number (M15, G, District)"},
      // A hexadecimal text is no number here: the weight stays 1, not 0.
      {"a hexadecimal weight",
       group("<MCAttributeSetting><FieldRef>District</FieldRef><MCCenterType>mean</MCCenterType>"
             "<Weight>0x10</Weight></MCAttributeSetting>") +
           "<TargetSettings/>",
       "a1 d1 i5 c500 t2..2 f10 1 r1 | 'G' 0 1..3: District/1/1/1;"},
  };
  // The prefix "M" keeps these task names apart from the "E" names of the tree cases.
  ExpectTreeClusterCases(&CMtbImport::ImportMCTask, "guha:MClusterModel", "M", cases, &TreeClusterImport::ShownCluster);
}

TEST_P(TreeClusterImport, ClusterValuesAndTheGivenSeedReachTheMetabase) {
  ASSERT_TRUE(Ready());
  // RBKM, VariableMutability and MODUS are expected as the IDs 2, 6 and 2. No total frequency,
  // iteration count or linkage is given, so the values 10, 5 and 3 checked below must come from
  // the new row.
  const std::string setting =
      ClusterExtension("<MCTaskParamMCAlgorithmType>RBKM</MCTaskParamMCAlgorithmType>",
                       "<MCTaskParamMCDistanceType>VariableMutability</MCTaskParamMCDistanceType>",
                       "<MCTaskParamRandSeedInit>42</MCTaskParamRandSeedInit>") +
      "<MCAttributesSettings><MCAttributeGroupSetting><Name>G</Name><MCAttributeSetting><FieldRef>Amount</FieldRef>"
      "<MCCenterType>MODUS</MCCenterType><Weight>2</Weight></MCAttributeSetting></MCAttributeGroupSetting>"
      "</MCAttributesSettings><TargetSettings><TargetClusterMin>3</TargetClusterMin><TargetClusterMax>6"
      "</TargetClusterMax></TargetSettings>";
  ASSERT_TRUE(Read(&CMtbImport::ImportMCTask, "guha:MClusterModel", "Stored", setting))
      << testing::PrintToString(m_errors);
  // The seed has no part in the text of ShownCluster, so this query is the one check here that 42
  // is kept.
  EXPECT_EQ(StoredProcedureRows("taTaskMC", "Stored",
                                "MCAlgorithmTypeID = 2 AND MCDistanceTypeID = 6 AND RandSeedInit = 42 AND "
                                "TargetClusterMin = 3 AND TargetClusterMax = 6 AND FreqTotalMin = 10 AND "
                                "IterationCountMax = 5 AND MCLinkageTypeID = 3"),
            1);
  EXPECT_EQ(StoredProcedureRows("tdMCCedentD", "Stored", "Name = 'G'"), 1);
  EXPECT_EQ(StoredProcedureRows("tdMCCedentD", "Stored", "Name = 'Attributes'"), 0);
  // This query does not ask for the task, so it counts literals in the cedents 'G' of all tasks.
  // Center type 2 together with weight 2 is what picks out the one from this setting.
  EXPECT_EQ(Count("tdMCLiteralD", "MCCenterTypeID = 2 AND Weight = 2 AND MCCedentDID IN (SELECT MCCedentDID FROM "
                                  "tdMCCedentD WHERE Name = 'G')"),
            1);
}

} // namespace

// A TEST_P body runs only when its suite is instantiated. This line does that for the two drivers,
// so the tests above each run once per driver.
ZELKOR_ON_BOTH_DRIVERS(TreeClusterImport);

} // namespace zelkor
