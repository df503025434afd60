#include "tools/TaskDefinitionTemplate.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "core/files/AppLog.h"
#include "core/files/FilePaths.h"
#include "core/texts/Texts.h"
#include "core/values/Numbers.h"
#include "db/CDBColumnArray.h"
#include "db/CDBColumnRef.h"
#include "db/CDBMetabase.h"
#include "db/CDBObject.h"
#include "db/CSortDBObjectArray.h"
#include "db/TableCatalog.h"
#include "db/TextDump.h"
#include "schema/description/CDBAttribute.h"
#include "schema/description/CDBDataTable.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBDFQuantifierSettings.h"
#include "schema/tasks/CDBDKQuantifierSettings.h"
#include "schema/tasks/CDBFTCedentBagSettings.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "schema/tasks/CDBFTLiteralSettings.h"
#include "schema/tasks/CDBKLCedentSettings.h"
#include "schema/tasks/CDBKLLiteralSettings.h"
#include "schema/tasks/CDBMCCedentSettings.h"
#include "schema/tasks/CDBMCLiteralSettings.h"
#include "schema/tasks/CDBTask.h"
#include "schema/tasks/CDBTaskDF.h"
#include "schema/tasks/CDBTaskDK.h"
#include "schema/tasks/CDBTaskMC.h"
#include "tools/TaskDefinitionText.h"

namespace zelkor {
namespace {

// How a field of a new row gets its text.
enum class FieldKind {
  Text,      // the text as given
  Code,      // the Name of the row `number` of the code table `text`
  ShortCode, // its ShortName (">=", "FirstSet", "KM"): shorter where the Name is a sentence
  Attribute, // the name of the matrix's attribute `number` (0 the first)
  TaskName,
  Matrix,
  Centre, // the centre type of a new clustering literal on the attribute `number`, by its short name
};

struct NewField {
  std::string_view column;
  FieldKind kind = FieldKind::Text;
  std::string_view text;
  int32_t number = 0;
};

constexpr NewField Text(std::string_view column, std::string_view text) { return {column, FieldKind::Text, text}; }
constexpr NewField Code(std::string_view column, std::string_view table, int32_t id) {
  return {column, FieldKind::Code, table, id};
}
constexpr NewField Short(std::string_view column, std::string_view table, int32_t id) {
  return {column, FieldKind::ShortCode, table, id};
}
constexpr NewField Attribute(std::string_view column, int32_t n) { return {column, FieldKind::Attribute, {}, n}; }

// One partial cedent of a task, with its bag: its cedent type, the lengths
// of the bag and of the cedent, and the attribute of its one literal (-1:
// none).
struct NewCedent {
  int32_t cedentType;
  int32_t bagMin, bagMax, min, max;
  int32_t attribute;
};

// An attribute cedent of the K x L tables or of the clustering, with its
// literals' attributes.
struct NewAttributeCedent {
  int32_t cedentType;
  std::string_view name;
  int32_t min, max;
  std::span<const int32_t> attributes;
};

// A quantifier: its type, on which set or difference (its source type),
// ">=" the threshold, an absolute number.
struct NewQuantifier {
  int32_t type;
  int32_t source;
  std::string_view threshold;
};

struct NewTaskShape {
  NewTaskProcedure procedure;
  std::string_view word;
  int32_t taskSubType;
  int32_t attributesNeeded;
  std::string_view about; // the file's opening comment
  std::string_view procedureTable;
  std::span<const NewField> procedureRow;
  std::span<const NewCedent> cedents;
  std::string_view attributeCedentTable, attributeLiteralTable;
  std::span<const NewAttributeCedent> attributeCedents;
  // The quantifiers: their table's "DF" or "DK" ("XX" in tdXXQuantifier,
  // XXQuantifierTypeID, ...), each quantifier's own values and the values
  // they share.
  std::string_view quantifierKind;
  std::span<const NewQuantifier> quantifiers;
  std::span<const NewField> quantifierFields;
};

// Code rows used below (the code tables give their names).
constexpr int32_t kCondition = 4, kAntecedent = 2, kSuccedent = 3, kFirstSet = 5, kSecondSet = 6;
constexpr int32_t kRowAttribute = 10, kColumnAttribute = 11, kVectorAttribute = 14;
constexpr int32_t kOwnSecondSet = 1; // tsSDConstructionType: the second set is a cedent of its own
constexpr int32_t kGreaterOrEqual = 5, kAbsoluteValue = 4;

constexpr NewField kDFRow[] = {
    Text("TaskDFID", "1"),
    Text("TaskID", "1"),
    Short("SDConstructionTypeID", kTsSDConstructionType.tableName, kOwnSecondSet),
    Text("JoinedSet", "N"),
    Text("StrictDisjunction", "N"),
    Code("MissingsTypeID", kTsMissingsType.tableName, 1),
};
constexpr NewCedent kDFCedents[] = {
    {kCondition, 0, 5, 0, 5, -1}, {kAntecedent, 0, 5, 0, 1, 1}, {kSuccedent, 1, 5, 1, 1, 2},
    {kFirstSet, 1, 5, 1, 1, 0},   {kSecondSet, 1, 5, 1, 1, 0},
};
// The DF quantifiers: a-frequency on the first set >= 2, the confidence's
// absolute difference between the sets >= 0.4.
constexpr NewQuantifier kDFQuantifiers[] = {{20, 1, "2"}, {4, 6, "0.4"}};
constexpr NewField kDFQuantifierFields[] = {
    Text("ParamP", "0.9"),
    Text("PrimaryIMNormalizeMax", "1"),
};

constexpr NewField kDKRow[] = {
    Text("TaskDKID", "1"),
    Text("TaskID", "1"),
    Text("AggregateQuantityID", "NULL"),
    Short("AggregateTypeID", kTsAggregateType.tableName, 1),
    Short("SDConstructionTypeID", kTsSDConstructionType.tableName, kOwnSecondSet),
    Text("JoinedSet", "N"),
    Text("StrictDisjunction", "N"),
};
constexpr NewCedent kDKCedents[] = {
    {kCondition, 0, 5, 0, 5, -1},
    {kFirstSet, 1, 5, 1, 1, 0},
    {kSecondSet, 1, 5, 1, 1, 0},
};
constexpr int32_t kDKRowAttributes[] = {1};
constexpr int32_t kDKColumnAttributes[] = {2};
constexpr NewAttributeCedent kDKAttributeCedents[] = {
    {kRowAttribute, "Row attributes", 1, 1, kDKRowAttributes},
    {kColumnAttribute, "Column attributes", 1, 1, kDKColumnAttributes},
};
// The DK quantifier: the sum of the first set's table over every cell >= 5.
constexpr NewQuantifier kDKQuantifiers[] = {{1, 1, "5"}};
constexpr NewField kDKQuantifierFields[] = {
    Text("Threshold", "1"),
    Text("FromRow", "0"),
    Text("FromCol", "0"),
    Text("ToRow", "-100"),
    Text("ToCol", "-100"),
    Text("KendalAbsValueTauB", "Y"),
    Text("PrimaryIM", "Y"),
    Text("PrimaryIMNormalize", "N"),
    Text("PrimaryIMNormalizeMax", "1"),
};

// The rest as a new clustering row has it: 2 clusters, the seed a new row
// takes from the clock (written down, so that each run of the task gives
// the same clusters).
constexpr NewField kMCRow[] = {
    Text("TaskMCID", "1"),
    Text("TaskID", "1"),
    Short("MCAlgorithmTypeID", kTsMCAlgorithmType.tableName, 1),
    Short("MCDistanceTypeID", kTsMCDistanceType.tableName, 1),
    Short("MCLinkageTypeID", kTsMCLinkageType.tableName, 3),
};
constexpr NewCedent kMCCedents[] = {{kCondition, 0, 5, 0, 5, -1}};
constexpr int32_t kMCAttributes[] = {0, 1};
constexpr NewAttributeCedent kMCAttributeCedents[] = {{kVectorAttribute, "Attributes", 2, 2, kMCAttributes}};

constexpr std::string_view kAboutSD4ft =
    "# An SD4ft task: rules \"antecedent implies succedent\" whose confidence on the rows of a first set differs\n"
    "# from that on the rows of a second set. As written: each category of the first attribute against each\n"
    "# other as the sets, the second attribute's categories (or none) as the antecedent, the third's as the\n"
    "# succedent; a hypothesis has a-frequency >= 2 on the first set and confidences at least 0.4 apart.";
constexpr std::string_view kAboutSDKL =
    "# An SDKL task: the K x L table of a row attribute by a column attribute on the rows of a first set\n"
    "# against the same table on the rows of a second set. As written: each category of the first attribute\n"
    "# against each other as the sets, the second attribute as the rows, the third as the columns; a\n"
    "# hypothesis has at least 5 rows in the first set's table.";
constexpr std::string_view kAboutMCluster =
    "# An MCluster task: the rows clustered by k-means over the attributes of its clustering cedent, the\n"
    "# centres in each attribute's terms. As written: 2 clusters over the first two attributes, the\n"
    "# Euclidean distance, the random generator's seed that the new task took from the clock (the same\n"
    "# seed gives the same clusters again).";

constexpr NewTaskShape kProcedures[] = {
    {NewTaskProcedure::SD4ft,
     "SD4ft",
     9,
     3,
     kAboutSD4ft,
     kTaTaskDF.tableName,
     kDFRow,
     kDFCedents,
     {},
     {},
     {},
     "DF",
     kDFQuantifiers,
     kDFQuantifierFields},
    {NewTaskProcedure::SDKL, "SDKL", 8, 3, kAboutSDKL, kTaTaskDK.tableName, kDKRow, kDKCedents, kTdKLCedentD.tableName,
     kTdKLLiteralD.tableName, kDKAttributeCedents, "DK", kDKQuantifiers, kDKQuantifierFields},
    {NewTaskProcedure::MCluster,
     "MCluster",
     13,
     2,
     kAboutMCluster,
     kTaTaskMC.tableName,
     kMCRow,
     kMCCedents,
     kTdMCCedentD.tableName,
     kTdMCLiteralD.tableName,
     kMCAttributeCedents,
     {},
     {},
     {}},
};

// What each section is for, above its column list.
struct SectionNote {
  std::string_view table;
  std::string_view note;
};
constexpr SectionNote kSectionNotes[] = {
    {kTaTask.tableName,
     "# The task: its ID in this file (any number: the store gives it the metabase's next), its name,\n"
     "# its procedure (TaskSubTypeID), task group and user, its data matrix (MatrixID), valid (Y); the\n"
     "# rest as a new task has it."},
    {kTaTaskDF.tableName, "# The SD4ft row: whether the second set is a cedent of its own (SDConstructionTypeID)."},
    {kTaTaskDK.tableName, "# The SDKL row: whether the second set is a cedent of its own (SDConstructionTypeID)."},
    {kTaTaskMC.tableName,
     "# The clustering: the numbers of clusters tried (TargetClusterMin up to TargetClusterMax, from 1),\n"
     "# the algorithm (MCAlgorithmTypeID), the distance (MCDistanceTypeID) and the random generator's\n"
     "# seed (RandSeedInit)."},
    {kTdFTCedentBagD.tableName, "# One bag per cedent type (CedentTypeID); MinLen and MaxLen bound its literals."},
    {kTdCedentD.tableName, "# A partial cedent per bag, of the same cedent type; MinLen..MaxLen literals of it make a\n"
                           "# cedent (0: the cedent may be empty)."},
    {kTdLiteralD.tableName,
     "# A literal per partial cedent (CedentDID) on an attribute (QuantityID, by name): positive\n"
     "# (LiteralTypeID), subsets (CoefficientTypeID) of MinLen..MaxLen categories, each category of\n"
     "# the attribute in turn. A literal of one fixed category has the CoefficientTypeID 'One category'\n"
     "# and that category in CategoryID (its name among the attribute's categories); every other\n"
     "# coefficient type takes the categories in turn and CategoryID NULL."},
    {kTdKLCedentD.tableName, "# The attribute cedents of the tables: the row attributes and the column attributes."},
    {kTdKLLiteralD.tableName, "# An attribute of each (QuantityID, by name)."},
    {kTdMCCedentD.tableName, "# The clustering cedent: MinLen..MaxLen of its attributes are clustered together."},
    {kTdMCLiteralD.tableName,
     "# Its attributes (QuantityID, by name), each with its centre (MCCenterTypeID: the modus of a\n"
     "# nominal attribute, else the mean), whether a mean centre keeps its fraction\n"
     "# (CategoryFractionFlag Y; N rounds it to a category, which moves the clusters) and its weight\n"
     "# in the distance (above 0)."},
    {kTdDFQuantifier.tableName,
     "# The quantifiers, all of which a hypothesis meets: the measure (DFQuantifierTypeID), on\n"
     "# which set or difference (SDQuantifierSourceTypeID), the comparison (CompareTypeID) with\n"
     "# the threshold ValuePar, read as DFQuantifierValueTypeID. PrimaryIM Y would make one the\n"
     "# task's primary quantifier (none is here); one at most is."},
    {kTdDKQuantifier.tableName,
     "# The quantifiers, all of which a hypothesis meets: the measure (DKQuantifierTypeID) over the\n"
     "# cells FromRow..ToRow, FromCol..ToCol (-100: to the last), on which set or difference\n"
     "# (SDQuantifierSourceTypeID), compared (CompareTypeID) with ValuePar. PrimaryIM Y marks the\n"
     "# task's primary quantifier, whose value each hypothesis is given as its weight: the first one\n"
     "# here. One quantifier at most is the primary one (the workers refuse a second): a row copied\n"
     "# to add a quantifier says PrimaryIM N."},
};

std::string_view NoteOf(std::string_view table) {
  for (const SectionNote& note : kSectionNotes)
    if (note.table == table)
      return note.note;
  return {};
}

const NewTaskShape& ShapeOf(NewTaskProcedure procedure) {
  for (const NewTaskShape& shape : kProcedures)
    if (shape.procedure == procedure)
      return shape;
  return kProcedures[0];
}

// The rows of one table of the new definition, each a list of fields set;
// the columns not set keep the values of a new row of the table.
using RowFields = std::vector<NewField>;
struct NewSection {
  std::string_view table;
  std::vector<RowFields> rows;
};

std::string Number(int32_t n) { return std::to_string(n); }

// The rows of the definition, in the file's own keys (1, 2, ...).
class DefinitionRows {
public:
  explicit DefinitionRows(const NewTaskShape& shape) : m_shape(shape) {}
  // The rows point into texts this object keeps.
  DefinitionRows(const DefinitionRows&) = delete;
  DefinitionRows& operator=(const DefinitionRows&) = delete;

  std::vector<NewSection> Make() {
    Add(kTaTask.tableName, {Text("TaskID", "1"),
                            {"Name", FieldKind::TaskName, {}, 0},
                            Text("Notice", "-"),
                            Code("TaskSubTypeID", kTsTaskSubType.tableName, m_shape.taskSubType),
                            Text("TaskGroupID", "1"),
                            Text("UserID", "2"),
                            {"MatrixID", FieldKind::Matrix, {}, 0},
                            Text("DBObjectValid", "Y"),
                            Text("HypothesesCountMax", "1000"),
                            Text("Description", "-")});
    Add(m_shape.procedureTable, RowFields(m_shape.procedureRow.begin(), m_shape.procedureRow.end()));
    int32_t literal = 0;
    for (size_t i = 0; i < m_shape.cedents.size(); ++i) {
      const NewCedent& cedent = m_shape.cedents[i];
      const std::string& id = Keep(Number(static_cast<int32_t>(i) + 1));
      Add(kTdFTCedentBagD.tableName, {Text("FTCedentBagDID", id), Text("TaskID", "1"),
                                      Code("CedentTypeID", kTsCedentType.tableName, cedent.cedentType),
                                      Text("MinLen", Keep(Number(cedent.bagMin))),
                                      Text("MaxLen", Keep(Number(cedent.bagMax))), Text("Notice", "-")});
      Add(kTdCedentD.tableName,
          {Text("CedentDID", id), Text("Ord", "0"), Text("TaskID", "1"),
           Code("CedentTypeID", kTsCedentType.tableName, cedent.cedentType), Text("Name", "Default Partial Cedent"),
           Text("MinLen", Keep(Number(cedent.min))), Text("MaxLen", Keep(Number(cedent.max))),
           Code("BoolOpTypeID", kTsBoolOpType.tableName, 1), Text("SequenceOfLiteralsOnlyFlag", "N"),
           Text("LinkedCoefficientsFlag", "N"), Text("Notice", "-")});
      if (cedent.attribute < 0)
        continue;
      Add(kTdLiteralD.tableName,
          {Text("LiteralDID", Keep(Number(++literal))), Text("Ord", "1"), Text("CedentDID", id),
           Attribute("QuantityID", cedent.attribute), Code("LiteralTypeID", kTsLiteralType.tableName, 1),
           Code("GaceTypeID", kTsGaceType.tableName, 1), Text("EquivalenceClassID", "NULL"),
           Code("CoefficientTypeID", kTsCoefficientType.tableName, 1), Text("MinLen", "1"), Text("MaxLen", "1"),
           Text("HideCoefficient", "N"), Text("CategoryID", "NULL"), Text("CategoryVarAfterID", "NULL"),
           Text("Notice", "-")});
    }
    AddAttributeCedents();
    AddQuantifiers();
    return std::move(m_sections);
  }

private:
  void AddQuantifiers() {
    const std::string kind(m_shape.quantifierKind);
    const std::string& table = Keep("td" + kind + "Quantifier");
    for (size_t i = 0; i < m_shape.quantifiers.size(); ++i) {
      const NewQuantifier& quantifier = m_shape.quantifiers[i];
      const std::string& type = Keep("ts" + kind + "QuantifierType");
      // The SD4ft types read best by name ("a-frequency"), the SDKL ones by
      // their short name ("SUM").
      const NewField typeField = kind == "DF" ? Code(Keep(kind + "QuantifierTypeID"), type, quantifier.type)
                                              : Short(Keep(kind + "QuantifierTypeID"), type, quantifier.type);
      RowFields row{
          Text(Keep(kind + "QuantifierID"), Keep(Number(static_cast<int32_t>(i) + 1))),
          Text("Ord", Keep(Number(static_cast<int32_t>(i)))),
          Text("TaskID", "1"),
          typeField,
          Short("SDQuantifierSourceTypeID", kTsSDQuantifierSourceType.tableName, quantifier.source),
          Short("CompareTypeID", kTsCompareType.tableName, kGreaterOrEqual),
          Text("ValuePar", quantifier.threshold),
          Short(Keep(kind + "QuantifierValueTypeID"), Keep("ts" + kind + "QuantifierValueType"), kAbsoluteValue),
          Text("Notice", "-")};
      row.insert(row.end(), m_shape.quantifierFields.begin(), m_shape.quantifierFields.end());
      Add(table, std::move(row));
    }
  }

  void AddAttributeCedents() {
    int32_t literal = 0;
    for (size_t i = 0; i < m_shape.attributeCedents.size(); ++i) {
      const NewAttributeCedent& cedent = m_shape.attributeCedents[i];
      const bool clustering = m_shape.procedure == NewTaskProcedure::MCluster;
      const std::string_view prefix = clustering ? "MC" : "KL";
      const std::string& id = Keep(Number(static_cast<int32_t>(i) + 1));
      // Each is the first of its cedent type.
      Add(m_shape.attributeCedentTable,
          {Text(Keep(std::string(prefix) + "CedentDID"), id), Text("Ord", "1"),
           Text("TaskID", "1"), Code("CedentTypeID", kTsCedentType.tableName, cedent.cedentType),
           Text("Name", cedent.name), Text("MinLen", Keep(Number(cedent.min))),
           Text("MaxLen", Keep(Number(cedent.max))), Text("Notice", "-")});
      for (size_t a = 0; a < cedent.attributes.size(); ++a) {
        RowFields row{Text(Keep(std::string(prefix) + "LiteralDID"), Keep(Number(++literal))),
                      Text("Ord", Keep(Number(static_cast<int32_t>(a) + 1))),
                      Text(Keep(std::string(prefix) + "CedentDID"), id), Attribute("QuantityID", cedent.attributes[a]),
                      Text("Notice", "-")};
        // The category fractions and the weight as a new literal has them.
        if (clustering)
          row.push_back({"MCCenterTypeID", FieldKind::Centre, {}, cedent.attributes[a]});
        Add(m_shape.attributeLiteralTable, std::move(row));
      }
    }
  }

  void Add(std::string_view table, RowFields row) {
    for (NewSection& section : m_sections)
      if (section.table == table) {
        section.rows.push_back(std::move(row));
        return;
      }
    m_sections.push_back({table, {std::move(row)}});
  }

  // Texts made here live as long as the rows that point into them.
  const std::string& Keep(std::string text) {
    m_texts.push_back(std::make_unique<std::string>(std::move(text)));
    return *m_texts.back();
  }

  const NewTaskShape& m_shape;
  std::vector<NewSection> m_sections;
  std::vector<std::unique_ptr<std::string>> m_texts;
};

// The text of the column of a row of the metabase; empty without one.
std::string ColumnText(CDBMetabase& metabase, CDBObject& row, std::string_view column) {
  CDBColumnArray columns(&metabase);
  row.DeclareColumns(columns);
  size_t index = 0;
  row.BindColumns(columns, index);
  const CDBColumn* found = columns.FindByName(column);
  return found == nullptr ? std::string() : found->GetValueText(nullptr, true);
}

// The row that a reference column of the row names; null for none.
CDBObject* ReferencedRow(CDBMetabase& metabase, CDBObject& row, std::string_view column) {
  CDBColumnArray columns(&metabase);
  row.DeclareColumns(columns);
  size_t index = 0;
  row.BindColumns(columns, index);
  const auto* reference = dynamic_cast<const CDBColumnRef*>(columns.FindByName(column));
  return reference == nullptr ? nullptr : reference->GetRow();
}

// The names and kinds of what the file names: the matrix, its attributes
// in key order, and the codes.
class TemplateNames {
public:
  explicit TemplateNames(CDBMetabase& metabase) : m_metabase(metabase) {}

  bool FindMatrix(const std::string& wanted) {
    CSortDBObjectArray* matrices = m_metabase.FindTableByName(kTmMatrix.tableName);
    std::vector<CDBObject*> found;
    for (decltype(matrices->GetSize()) i = 0; matrices != nullptr && i < matrices->GetSize(); ++i) {
      CDBObject* matrix = matrices->GetAt(i);
      if (matrix->IsValid() && (wanted.empty() || EqualsNoCase(ColumnText(m_metabase, *matrix, "Name"), wanted)))
        found.push_back(matrix);
    }
    if (found.size() != 1) {
      LogError(wanted.empty()
                   ? "The metabase holds " + std::to_string(found.size()) + " data matrices; name the one of the task."
                   : "The metabase has no data matrix '" + wanted + "'.");
      return false;
    }
    m_matrix = found.front();
    m_matrixName = ColumnText(m_metabase, *m_matrix, "Name");
    CSortDBObjectArray* attributes = m_metabase.FindTableByName(kTmQuantity.tableName);
    for (decltype(attributes->GetSize()) i = 0; attributes != nullptr && i < attributes->GetSize(); ++i) {
      CDBObject* attribute = attributes->GetAt(i);
      CDBObject* column = attribute->IsValid() ? ReferencedRow(m_metabase, *attribute, "AttributeID") : nullptr;
      if (column != nullptr && ReferencedRow(m_metabase, *column, "MatrixID") == m_matrix)
        m_attributes.push_back(attribute);
    }
    return true;
  }

  const std::string& MatrixName() const { return m_matrixName; }
  size_t AttributeCount() const { return m_attributes.size(); }
  std::string AttributeName(int32_t n) const {
    return ColumnText(m_metabase, *m_attributes[static_cast<size_t>(n)], "Name");
  }
  std::string AttributeList() const {
    std::string list;
    for (int32_t n = 0; n < static_cast<int32_t>(m_attributes.size()); ++n)
      list += (list.empty() ? "" : ", ") + AttributeName(n);
    return list;
  }
  // A new clustering literal on the attribute, as the system makes it.
  std::unique_ptr<CDBMCLiteralSettings> NewClusteringLiteral(int32_t n) const {
    return std::make_unique<CDBMCLiteralSettings>(0, nullptr, static_cast<CDBAttribute*>(m_attributes[static_cast<size_t>(n)]), 1);
  }
  // The centre type a new clustering literal on the attribute has, by its
  // short name.
  std::string CentreType(int32_t n) const {
    const CDBObjectList* centre = NewClusteringLiteral(n)->GetCenterType();
    return centre == nullptr ? std::string("NULL") : CodeName(kTsMCCenterType.tableName, centre->GetID(), "ShortName");
  }
  std::string CodeName(std::string_view table, int32_t id, std::string_view column) const {
    CSortDBObjectArray* rows = m_metabase.FindTableByName(table);
    CDBObject* row = rows == nullptr ? nullptr : rows->FindByID(id);
    return row == nullptr ? std::to_string(id) : ColumnText(m_metabase, *row, column);
  }

private:
  CDBMetabase& m_metabase;
  CDBObject* m_matrix = nullptr;
  std::string m_matrixName;
  std::vector<CDBObject*> m_attributes;
};

std::string FieldText(const NewField& field, const TemplateNames& names, const std::string& taskName) {
  switch (field.kind) {
    case FieldKind::Text: return std::string(field.text);
    case FieldKind::Code: return names.CodeName(field.text, field.number, "Name");
    case FieldKind::ShortCode: return names.CodeName(field.text, field.number, "ShortName");
    case FieldKind::Attribute: return names.AttributeName(field.number);
    case FieldKind::TaskName: return taskName;
    case FieldKind::Matrix: return names.MatrixName();
    case FieldKind::Centre: return names.CentreType(field.number);
  }
  return {};
}

// The row the system makes new for the table, whose values the draft
// keeps where it sets none: the clustering row and a clustering literal
// come from their own constructors (the seed from the clock; the centre by
// the attribute's data character, category fractions on, weight 1); the
// rows of other tables load with the values of a new row, but for the
// task's Notice and Description, which its fields set.
std::unique_ptr<CDBObject> NewRowOf(CSortDBObjectArray& table, const RowFields& fields, const TemplateNames& names) {
  if (table.GetTableName() == kTaTaskMC.tableName)
    return std::make_unique<CDBTaskMC>(0, nullptr);
  if (table.GetTableName() == kTdMCLiteralD.tableName)
    for (const NewField& field : fields)
      if (field.kind == FieldKind::Attribute)
        return names.NewClusteringLiteral(field.number);
  return table.NewObject();
}

// The record line of a new row of the table with the fields set; false,
// logged, for a field the table has no column of.
bool RowLine(CDBMetabase& metabase, CSortDBObjectArray& table, const RowFields& fields, const TemplateNames& names,
             const std::string& taskName, std::string& line) {
  const std::unique_ptr<CDBObject> row = NewRowOf(table, fields, names);
  if (row == nullptr) {
    LogError("The table '" + table.GetTableName() + "' cannot make rows.");
    return false;
  }
  CDBColumnArray columns(&metabase);
  row->DeclareColumns(columns);
  size_t index = 0;
  row->BindColumns(columns, index);
  std::vector<std::string> texts(columns.GetSize());
  for (size_t c = 0; c < columns.GetSize(); ++c)
    texts[c] = DumpFieldText(columns.GetAt(c).GetValueText(nullptr, true));
  for (const NewField& field : fields) {
    size_t c = 0;
    while (c < columns.GetSize() && !EqualsNoCase(columns.GetAt(c).GetName(), field.column))
      ++c;
    if (c == columns.GetSize()) {
      LogError("The table '" + table.GetTableName() + "' has no column '" + std::string(field.column) + "'.");
      return false;
    }
    texts[c] = DumpFieldText(FieldText(field, names, taskName));
  }
  line.clear();
  for (size_t c = 0; c < texts.size(); ++c)
    line += (c == 0 ? "" : ",") + texts[c];
  return true;
}

// The width the comment lines of code names wrap at.
constexpr size_t kNoteWidth = 104;

// The names of the valid rows of a code table: "Name (ShortName)", the
// short name left out where it is the name again or a number (a number
// in a code column is the code's ID).
std::vector<std::string> CodeNames(CDBMetabase& metabase, const CSortDBObjectArray& codes) {
  std::vector<std::string> names;
  for (decltype(codes.GetSize()) i = 0; i < codes.GetSize(); ++i) {
    CDBObject* code = codes.GetAt(i);
    if (!code->IsValid())
      continue;
    const std::string name = ColumnText(metabase, *code, "Name");
    const std::string shortName = ColumnText(metabase, *code, "ShortName");
    const bool sameOrNumber = shortName.empty() || EqualsNoCase(shortName, name) || IsDigitsOnly(shortName);
    names.push_back(sameOrNumber ? name : name + " (" + shortName + ")");
  }
  return names;
}

// A comment line per code column of the table (one that names a row of a
// "ts" table): the names the store takes there, wrapped; a column noted
// in an earlier section (`noted`) is said to be as above.
void AddCodeColumnNotes(CDBMetabase& metabase, const CDBColumnArray& columns, std::vector<std::string>& noted,
                        std::vector<std::string>& lines) {
  for (size_t c = 0; c < columns.GetSize(); ++c) {
    const auto* reference = dynamic_cast<const CDBColumnRef*>(&columns.GetAt(c));
    const auto* codes = reference == nullptr ? nullptr : dynamic_cast<const CSortDBObjectArray*>(reference->GetTable());
    if (codes == nullptr || !codes->GetTableName().starts_with("ts"))
      continue;
    std::string line = "#   " + reference->GetName() + ":";
    if (std::find(noted.begin(), noted.end(), reference->GetName()) != noted.end()) {
      lines.push_back(line + " as above.");
      continue;
    }
    noted.push_back(reference->GetName());
    const std::vector<std::string> names = CodeNames(metabase, *codes);
    for (size_t n = 0; n < names.size(); ++n) {
      const std::string item = " " + names[n] + (n + 1 < names.size() ? "," : ".");
      if (line.size() + item.size() > kNoteWidth) {
        lines.push_back(std::move(line));
        line = "#    ";
      }
      line += item;
    }
    lines.push_back(std::move(line));
  }
}

} // namespace

std::optional<NewTaskProcedure> NewTaskProcedureByName(std::string_view word) {
  for (const NewTaskShape& shape : kProcedures)
    if (EqualsNoCase(shape.word, word))
      return shape.procedure;
  return std::nullopt;
}

std::string NewTaskProcedureNames() {
  std::string names;
  for (const NewTaskShape& shape : kProcedures)
    names += (names.empty() ? "" : "|") + std::string(shape.word);
  return names;
}

bool WriteNewTaskDefinition(CDBMetabase& metabase, const std::string& path, NewTaskProcedure procedure,
                            const std::string& taskName, const std::string& matrixName) {
  const NewTaskShape& shape = ShapeOf(procedure);
  if (const std::string problem = TaskNameProblem(taskName); !problem.empty()) {
    LogError("The task's name '" + taskName + "' " + problem);
    return false;
  }
  std::error_code error;
  if (std::filesystem::exists(path, error)) {
    LogError("The file '" + path + "' exists already; a new task definition is written into a new file.");
    return false;
  }
  TemplateNames names(metabase);
  if (!names.FindMatrix(matrixName))
    return false;
  if (names.AttributeCount() < static_cast<size_t>(shape.attributesNeeded)) {
    LogError("The data matrix '" + names.MatrixName() + "' has " + std::to_string(names.AttributeCount()) +
             " attribute(s); an " + std::string(shape.word) + " task as written needs " +
             std::to_string(shape.attributesNeeded) + ".");
    return false;
  }
  DefinitionRows rows(shape);
  const std::vector<NewSection> sections = rows.Make();
  std::vector<std::string> lines{
      std::string(shape.about),
      "# Store it with: zelkor-task-dump store METABASE FILE. Lines that begin with '#' are comments; a",
      "# section is '<table>: <rows>' and one line per row, its fields in the order of the column list above",
      "# it. Attributes, the data matrix and codes are written by name (an ID does as well); the file's own",
      "# rows (task, cedents, literals, quantifiers) are numbered from 1 and refer to each other by those",
      "# numbers. Sections without rows may be left out. A whole number names the row of that ID or of that",
      "# name, and is refused where it could be both (categories made from whole numbers are named by",
      "# them): then #4 is the ID 4 and \"4\" the name 4. In a code column a number is the code's ID.",
      "# Below each section's note, what its code columns take: a name, its short name (in brackets",
      "# where it differs) or its ID.",
      "# The attributes of the data matrix '" + names.MatrixName() + "': " + names.AttributeList() + ".",
      FormatSectionHeader("TaskDefinitions", 1),
  };
  std::vector<std::string> notedColumns;
  for (std::string_view tableName : GetTableCatalog().taskDefinitionSections) {
    CSortDBObjectArray* table = metabase.FindTableByName(tableName);
    if (table == nullptr) {
      LogError("The metabase has no table '" + std::string(tableName) + "'.");
      return false;
    }
    const NewSection* section = nullptr;
    for (const NewSection& made : sections)
      if (made.table == tableName)
        section = &made;
    lines.emplace_back();
    if (section != nullptr && !NoteOf(tableName).empty())
      lines.emplace_back(NoteOf(tableName));
    const std::unique_ptr<CDBObject> row = table->NewObject();
    CDBColumnArray columns(&metabase);
    if (row != nullptr)
      row->DeclareColumns(columns);
    if (section != nullptr)
      AddCodeColumnNotes(metabase, columns, notedColumns, lines);
    lines.push_back("# " + std::string(tableName) + ": " + columns.GetNameList());
    lines.push_back(
        FormatSectionHeader(tableName, section == nullptr ? 0 : static_cast<int32_t>(section->rows.size())));
    for (size_t r = 0; section != nullptr && r < section->rows.size(); ++r) {
      std::string line;
      if (!RowLine(metabase, *table, section->rows[r], names, taskName, line))
        return false;
      lines.push_back(std::move(line));
    }
  }
  if (!WriteTextFileLines(path, lines)) {
    LogError("The task definition file '" + path + "' cannot be written.");
    return false;
  }
  return true;
}

} // namespace zelkor
