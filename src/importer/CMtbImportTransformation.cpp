// The reader of the transformation dictionary: every derived field becomes
// an attribute over a column of the import's matrix, in its group, with
// the categories the file lists (enumerations from "MapValues", intervals
// from "Discretize") or those the automatic builders make from the column's
// values ("AutoDiscretize"). What was created before an error stays.
#include "importer/CMtbImport.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/dialogs/CGenerovaniInfoDlgObal.h"
#include "core/files/CTraceScope.h"
#include "core/xml/CXMLSimpleParser.h"
#include "core/process/ModuleEnvironment.h"
#include "core/values/Numbers.h"
#include "core/process/ProcessContext.h"
#include "core/texts/Texts.h"
#include "db/GlobalMetabase.h"
#include "importer/ImportNodes.h"
#include "importer/ImportTexts.h"
#include "model/CQZMetabase.h"
#include "model/ObjectOwnership.h"
#include "model/description/CQZAttributeColumn.h"
#include "model/description/CQZAttributeGroup.h"
#include "model/description/CQZCategoryEnum.h"
#include "model/description/CQZCategoryInterval.h"
#include "model/description/CQZDataColumn.h"
#include "model/description/CQZDataTable.h"
#include "model/description/CQZInterval.h"
#include "model/description/CQZValue.h"
#include "model/description/CSortQZValueArray.h"
#include "schema/description/CDBCategory.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CDBValueSubType.h"

namespace zelkor {
namespace {

constexpr std::string_view kNoDataDictionary =
    "(TransformationDictionary.001) MtbImport.TransformationDictionary - no DataDictionary found";
constexpr std::string_view kNoTransformationDictionary =
    "(TransformationDictionary.002) MtbImport.TransformationDictionary - no TransformationDictionary found";
constexpr std::string_view kNameTaken = "(TransformationDictionary.003) MtbImport.Attribute - no attribute name found "
                                        "or the name already exists ('%s', '%s')";
constexpr std::string_view kEmptyDefinition =
    "(TransformationDictionary.004) MtbImport.Attribute - attribute definition is empty (%s)";
constexpr std::string_view kNoColumnName =
    "(TransformationDictionary.005) MtbImport.Attribute - database column name not found (%s)";
constexpr std::string_view kNoDataField =
    "(TransformationDictionary.006) MtbImport.Attribute - datafield name not found (%s)";
constexpr std::string_view kNoMatrixColumn =
    "(TransformationDictionary.007) MtbImport.Attribute - column '%s' not found in the data matrix '%s'";
constexpr std::string_view kValuesNotLoaded =
    "(TransformationDictionary.100) MtbImport.Attribute - error loading values for attribute '%s'";
constexpr std::string_view kGroupNotCreated =
    "(TransformationDictionary.101) MtbImport.Attribute - error creating group of attributes '%s'";
constexpr std::string_view kAttributeNotCreated =
    "(TransformationDictionary.101) MtbImport.Attribute - error attribute '%s'";
constexpr std::string_view kRowIncomplete =
    "(TransformationDictionary.008) MtbImport.Category.Enum - field and/or column name not found (%s)";
constexpr std::string_view kValueNotRead =
    "(TransformationDictionary.009) MtbImport.Category.Enum - error parsing category value (%s, %s)";
constexpr std::string_view kNotEnumeration =
    "(TransformationDictionary.010) MtbImport.Category.Enum - category '%s' is not type of Enumeration (%s)";
constexpr std::string_view kAutomaticCategoriesFailed =
    "(TransformationDictionary.104) MtbImport.Attribute - error creating the categories of attribute '%s'";
constexpr std::string_view kCategoryNotCreated =
    "(TransformationDictionary.102) MtbImport.Attribute - error category '%s'";
constexpr std::string_view kNoInterval =
    "(TransformationDictionary.011) MtbImport.Category.Interval - interval definition not found (%s)";
constexpr std::string_view kBoundsNotRead = "(TransformationDictionary.012) MtbImport.Category.Interval - error "
                                            "parsing interval boundaries values (%s, %s, %s)";
constexpr std::string_view kNotInterval =
    "(TransformationDictionary.013) MtbImport.Category.Enum - category '%s' is not type of Interval (%s)";
constexpr std::string_view kIntervalNotCreated =
    "(TransformationDictionary.103) MtbImport.Attribute - error creating interval '%s'";
constexpr std::string_view kNumbersOverTexts =
    "(TransformationDictionary.014) MtbImport.Category.Interval - the column '%s' of attribute '%s' holds texts: "
    "the interval of numbers (%s, %s) would compare them as texts, not as numbers ('100' before '35'); give the "
    "column a number type";

// The builders' limits on the counts a file may ask for.
constexpr int32_t kCountCap = 100000;
constexpr int32_t kEnumerationCount = 1000;
constexpr int32_t kIntervalCount = 3;
constexpr double kEquidistantLength = 10.0;

constexpr int32_t kSharpBracket = 1;
constexpr int32_t kRoundBracket = 2;

// A derived field, row or bin that is skipped: its text recorded, the
// reader goes on.
bool Skip(ImportErrorList& errors, std::string_view format, std::initializer_list<std::string_view> values) {
  CMtbImport::RecordError(errors, format, values);
  return true;
}

// The attribute value of a flag; an absent or empty one keeps the default.
bool FlagOr(const CXMLUzel& node, std::string_view name, bool fallback) {
  const std::string text = node.GetAtribut(name);
  return text.empty() ? fallback : ParseYesNo(text);
}

int32_t LongOr(const CXMLUzel& node, std::string_view name, int32_t fallback) {
  const std::string text = node.GetAtribut(name);
  return text.empty() ? fallback : StringToLong(text);
}

std::string ColumnNameOf(const CQZAttribute& attribute) {
  const CQZDataColumn* column = attribute.GetDataColumn();
  return column == nullptr ? std::string() : column->GetName();
}

bool HoldsExponent(std::string_view text) { return text.find_first_of("eE") != std::string_view::npos; }

// A value of the attribute's type read from the text; null for a text
// that does not read, and for an attribute that is absent from the node
// (an empty text reads as a string would). An integer in exponent notation
// ("2.1e1") is read as the plain number it states: the integer's reading
// of a plain number would stop at the point or the 'e' and take 2; beyond
// 32 bits it does not read. The float's own reading takes every form.
std::unique_ptr<CQZValue> ValueOfAttribute(const CQZAttribute& attribute, const CXMLUzel& node, std::string_view name) {
  if (node.GetAtributes().FindByName(name) == nullptr)
    return nullptr;
  std::string text = node.GetAtribut(name);
  if (attribute.GetValueSubTypeID() == static_cast<int32_t>(ValueSubType::Integer) && HoldsExponent(text)) {
    std::string plain;
    if (!PlainDecimalText(text, plain))
      return nullptr;
    text = std::move(plain);
  }
  return NewValueFromText(FindDBValueSubType(attribute.GetValueSubTypeID(), GetGlobalMetabaseTables()), text);
}

// A bound of the automatic builders: a value only when the text is a
// number that reads as a value of the column's type; else the builder's
// own default.
std::unique_ptr<CQZValue> BoundOf(const CQZAttribute& attribute, const CXMLUzel& node, std::string_view name) {
  double number = 0;
  const std::string text = node.GetAtribut(name);
  if (text.empty() || !StringToDouble(text, number))
    return nullptr;
  return ValueOfAttribute(attribute, node, name);
}

// The builders take their names '|'-separated, the file gives them
// ';'-separated.
std::string CategoryNames(const CXMLUzel& autoDiscretize) {
  std::string names = autoDiscretize.GetAtribut("categoryNames");
  std::replace(names.begin(), names.end(), ';', '|');
  return names;
}

int32_t CappedCount(const CXMLUzel& node, int32_t fallback) {
  return std::min(LongOr(node, "count", fallback), kCountCap);
}

uint32_t FrequencyOr(const CXMLUzel& node, std::string_view name, int32_t fallback) {
  return static_cast<uint32_t>(std::max(LongOr(node, name, fallback), 0));
}

bool CreateEnumerations(CQZAttributeColumn& attribute, const CXMLUzel& node, CSortQZValueArray& values,
                        std::vector<uint32_t>& counts) {
  int32_t count = LongOr(node, "count", kEnumerationCount);
  bool others = FlagOr(node, "categoryOthers", true);
  if (count > kCountCap) {
    count = kCountCap;
    others = true;
  }
  return attribute.CreateEnumCategories(values, counts, false, CategoryNames(node), count,
                                        FrequencyOr(node, "frequencyMin", 1), FrequencyOr(node, "frequencyMax", 0),
                                        others);
}

bool CreateEquidistant(CQZAttributeColumn& attribute, const CXMLUzel& node, const CSortQZValueArray& values) {
  const std::unique_ptr<CQZValue> from = BoundOf(attribute, node, "from");
  const std::unique_ptr<CQZValue> to = BoundOf(attribute, node, "to");
  double length = kEquidistantLength;
  if (const std::string text = node.GetAtribut("length"); !text.empty() && !StringToDouble(text, length))
    length = kEquidistantLength;
  // The count matters only when the width is left to it.
  const int32_t count = IsNearlyZero(length) ? CappedCount(node, kIntervalCount) : 0;
  return attribute.CreateEquidistantCategories(values, false, from.get(), to.get(), length, count,
                                               FlagOr(node, "closeLeft", true), FlagOr(node, "mnemonicNames", true),
                                               CategoryNames(node));
}

bool CreateEquifrequency(CQZAttributeColumn& attribute, const CXMLUzel& node, CSortQZValueArray& values,
                         std::vector<uint32_t>& counts) {
  const std::unique_ptr<CQZValue> from = BoundOf(attribute, node, "from");
  const std::unique_ptr<CQZValue> to = BoundOf(attribute, node, "to");
  return attribute.CreateEquifrequencyCategories(values, counts, false, from.get(), to.get(),
                                                 CappedCount(node, kIntervalCount), 0, 0, false,
                                                 FlagOr(node, "mnemonicNames", true), CategoryNames(node));
}

// The builders report their own refusals and limits.
void CreateAutomaticCategories(CQZAttributeColumn& attribute, const CXMLUzel& node, ImportErrorList& errors) {
  CSortQZValueArray values;
  std::vector<uint32_t> counts;
  bool truncated = false;
  bool interrupted = false;
  if (!attribute.GetColumnValueCounts(values, counts, false, truncated, interrupted)) {
    CMtbImport::RecordError(errors, kValuesNotLoaded, {attribute.GetName()});
    return;
  }
  const std::string type = node.GetAtribut("type");
  bool created = true;
  if (type.empty() || EqualsNoCase(type, "Enumeration"))
    created = CreateEnumerations(attribute, node, values, counts);
  else if (EqualsNoCase(type, "Equidistant"))
    created = CreateEquidistant(attribute, node, values);
  else if (EqualsNoCase(type, "Equifrequency"))
    created = CreateEquifrequency(attribute, node, values, counts);
  // The builder reported its refusal or failed row itself; the list of
  // errors keeps the import from ending as if the file came in whole.
  if (!created)
    CMtbImport::AppendError(errors, kAutomaticCategoriesFailed, {attribute.GetName()});
}

// The attribute's category of that name, made (of the kind `Category`)
// when it has none. Null with `wrongKind` for a category of the other kind,
// null alone (recorded) when a new one could not be added.
template <class Category>
Category* CategoryNamed(CQZAttribute& attribute, const std::string& name, CategorySubType kind, bool& wrongKind,
                        ImportErrorList& errors) {
  wrongKind = false;
  if (CQZCategory* found = attribute.Categories().FindByName(name)) {
    wrongKind = found->GetCategoryRecord()->GetSubTypeID() != static_cast<int32_t>(kind);
    return wrongKind ? nullptr : static_cast<Category*>(found);
  }
  Category* made = AddAndHandOver(std::make_unique<Category>(attribute, name, -1));
  if (made == nullptr)
    CMtbImport::RecordError(errors, kCategoryNotCreated, {name});
  return made;
}

// One "row" of an inline table: a value of a category. False after a
// fatal error.
bool ReadEnumerationRow(CQZAttribute& attribute, const CXMLUzel& row, ImportErrorList& errors) {
  const CXMLUzel* field = row.FindChild("field");
  const CXMLUzel* column = row.FindChild("column");
  if (field == nullptr || column == nullptr)
    return Skip(errors, kRowIncomplete, {row.GetWrittenName()});
  const std::string name = field->GetText();
  // The value is taken exactly as written.
  const std::string& valueText = column->GetRawText();
  std::unique_ptr<CQZValue> value =
      NewValueFromText(FindDBValueSubType(attribute.GetValueSubTypeID(), GetGlobalMetabaseTables()), valueText);
  if (value == nullptr)
    return Skip(errors, kValueNotRead, {name, valueText});
  bool wrongKind = false;
  auto* category = CategoryNamed<CQZCategoryEnum>(attribute, name, CategorySubType::Enumeration, wrongKind, errors);
  if (wrongKind)
    return Skip(errors, kNotEnumeration, {name, attribute.GetName()});
  if (category == nullptr)
    return false;
  if (category->Contains(*value))
    return true;
  // A value whose rows cannot be written would be lost without a word.
  if (!category->AddValue(std::move(value)) || !category->Save())
    return CMtbImport::RecordError(errors, kCategoryNotCreated, {name});
  return true;
}

// One "DiscretizeBin": an interval of a category. False after a fatal
// error.
bool ReadBin(CQZAttribute& attribute, const CXMLUzel& bin, ImportErrorList& errors) {
  const CXMLUzel* interval = bin.FindChild("Interval");
  if (interval == nullptr)
    return Skip(errors, kNoInterval, {bin.GetWrittenName()});
  const std::string name = bin.GetAtribut("binValue");
  const std::string leftText = interval->GetAtribut("leftMargin");
  const std::string rightText = interval->GetAtribut("rightMargin");
  // Texts in the order of numbers would put rows in intervals they are not
  // in, without a word.
  if (attribute.GetValueSubTypeID() == static_cast<int32_t>(ValueSubType::String) && IsNumberText(leftText) &&
      IsNumberText(rightText))
    return Skip(errors, kNumbersOverTexts, {ColumnNameOf(attribute), attribute.GetName(), leftText, rightText});
  std::unique_ptr<CQZValue> from = ValueOfAttribute(attribute, *interval, "leftMargin");
  std::unique_ptr<CQZValue> to = ValueOfAttribute(attribute, *interval, "rightMargin");
  if (from == nullptr || to == nullptr)
    return Skip(errors, kBoundsNotRead, {interval->GetWrittenName(), leftText, rightText});
  const std::string closure = interval->GetAtribut("closure");
  const int32_t left = StartsWithNoCase(closure, "open") ? kRoundBracket : kSharpBracket;
  const int32_t right = EndsWithNoCase(closure, "Open") ? kRoundBracket : kSharpBracket;
  bool wrongKind = false;
  auto* category = CategoryNamed<CQZCategoryInterval>(attribute, name, CategorySubType::Interval, wrongKind, errors);
  if (wrongKind)
    return Skip(errors, kNotInterval, {name, attribute.GetName()});
  if (category == nullptr)
    return false;
  auto made = std::make_unique<CQZInterval>(*category, std::move(from), std::move(to), left, right);
  // A failed Add lets the bounds go, so the text is taken first.
  const std::string text = made->GetText();
  return AddAndHandOver(std::move(made)) != nullptr || CMtbImport::RecordError(errors, kIntervalNotCreated, {text});
}

// The listed categories of one kind: every `element` child of the derived
// field under its own progress level, each read item by item. False after
// an interrupt or a fatal error.
template <class ReadItems>
bool ReadListedCategories(const CXMLUzel& derivedField, std::string_view element, std::string_view levelText,
                          ReadItems readItems) {
  const std::vector<CXMLUzel*> lists = ChildElements(derivedField, element);
  if (lists.empty())
    return true;
  CGenerovaniInfoDlgObal level(ImportProgress(), levelText, static_cast<int32_t>(lists.size()));
  for (const CXMLUzel* list : lists) {
    if (LevelInterrupted(level) || !readItems(*list))
      return false;
    level.StepIt();
  }
  return true;
}

bool ReadListedCategories(CQZAttribute& attribute, const CXMLUzel& derivedField, ImportErrorList& errors) {
  const auto enumerations = [&](const CXMLUzel& mapValues) {
    const CXMLUzel* table = mapValues.FindChild("InlineTable");
    if (table != nullptr)
      for (const CXMLUzel* row : ChildElements(*table, "row"))
        if (!ReadEnumerationRow(attribute, *row, errors))
          return false;
    return true;
  };
  const auto intervals = [&](const CXMLUzel& discretize) {
    for (const CXMLUzel* bin : ChildElements(discretize, "DiscretizeBin"))
      if (!ReadBin(attribute, *bin, errors))
        return false;
    return true;
  };
  return ReadListedCategories(derivedField, "MapValues", "Creating categories of type enumeration", enumerations) &&
         ReadListedCategories(derivedField, "Discretize", "Creating categories of type interval", intervals);
}

// The column a derived field names: the "field" of its first "Discretize",
// else of its first "MapValues"'s "FieldColumnPair"; empty for neither.
// False (recorded) for a "MapValues" without a pair.
bool DerivedFieldColumn(const CXMLUzel& derivedField, std::string& columnName, ImportErrorList& errors) {
  columnName.clear();
  if (const CXMLUzel* discretize = derivedField.FindChild("Discretize")) {
    columnName = discretize->GetAtribut("field");
    return true;
  }
  const CXMLUzel* mapValues = derivedField.FindChild("MapValues");
  if (mapValues == nullptr)
    return true;
  const CXMLUzel* pair = mapValues->FindChild("FieldColumnPair");
  if (pair == nullptr)
    return CMtbImport::RecordError(errors, kNoColumnName, {mapValues->GetWrittenName()});
  columnName = pair->GetAtribut("field");
  return true;
}

// The "value" of the derived field's "Extension" of that name; empty when
// there is none.
std::string ExtensionValue(const CXMLUzel& derivedField, std::string_view name, bool& present) {
  const CXMLUzel* extension = derivedField.FindChildByAtribut("Extension", "name", name);
  present = extension != nullptr;
  return present ? extension->GetAtribut("value") : std::string();
}

// The group the "ParentGroup" extension names, made under the root group
// when no group has that name; the root group without one. The name is
// looked up as a new group would store it, so the next derived field
// finds the group made for the first. Null (recorded) when a new group
// could not be added.
CQZAttributeGroup* ParentGroup(CQZMetabase& root, const CXMLUzel& derivedField, ImportErrorList& errors) {
  bool present = false;
  const std::string name = ExtensionValue(derivedField, "ParentGroup", present);
  if (name.empty())
    return root.GetRootAttributeGroup();
  std::string storedName = name;
  std::replace(storedName.begin(), storedName.end(), '\\', '-');
  if (CQZAttributeGroup* found = root.AttributeGroups().FindGroupByName(storedName))
    return found;
  auto group = std::make_unique<CQZAttributeGroup>(name, root.GetRootAttributeGroup());
  // Taken first: a group whose Add failed is freed.
  const std::string groupName = group->GetName();
  CQZAttributeGroup* added = AddAndHandOver(std::move(group));
  if (added == nullptr)
    CMtbImport::RecordError(errors, kGroupNotCreated, {groupName});
  return added;
}

// One derived field. False after a fatal error; a skipped field is
// recorded and answers true.
bool ReadDerivedField(const CXMLUzel& derivedField, const CXMLUzel& dataDictionary, CQZDataTable* matrix,
                      ImportErrorList& errors) {
  CQZMetabase& root = *CQZMetabase::Current();
  const std::string name = derivedField.GetAtribut("name");
  if (name.empty() || root.Attributes().FindByName(name) != nullptr)
    return Skip(errors, kNameTaken, {derivedField.GetWrittenName(), name});
  CGenerovaniInfoDlgObal level(ImportProgress(), "Creating attribute: " + name, 1);
  if (derivedField.GetChildren().IsEmpty())
    return Skip(errors, kEmptyDefinition, {derivedField.GetWrittenName()});
  std::string columnName;
  if (!DerivedFieldColumn(derivedField, columnName, errors))
    return true;
  if (columnName.empty() || dataDictionary.FindChildByAtribut("DataField", "name", columnName) == nullptr)
    return Skip(errors, kNoDataField, {columnName});
  CQZDataColumn* column =
      matrix == nullptr ? nullptr : static_cast<CQZDataColumn*>(matrix->Columns().FindByName(columnName));
  if (column == nullptr)
    return Skip(errors, kNoMatrixColumn, {columnName, matrix == nullptr ? std::string() : matrix->GetName()});
  CQZAttributeGroup* group = ParentGroup(root, derivedField, errors);
  if (group == nullptr)
    return false;
  bool hasShortName = false;
  std::string shortName = ExtensionValue(derivedField, "ShortName", hasShortName);
  if (!hasShortName)
    shortName = name;
  auto made = std::make_unique<CQZAttributeColumn>(*column, group);
  const std::string provisionalName = made->GetName();
  CQZAttributeColumn* attribute = AddAndHandOver(std::move(made));
  if (attribute == nullptr)
    return CMtbImport::RecordError(errors, kAttributeNotCreated, {provisionalName});
  (void)attribute->Rename(name); // false only when the name is the provisional one
  attribute->SetShortName(shortName);
  // An attribute left under its provisional name is not what the file asks.
  if (!attribute->Save())
    return CMtbImport::RecordError(errors, kAttributeNotCreated, {provisionalName});
  if (const CXMLUzel* autoDiscretize = derivedField.FindChild("AutoDiscretize")) {
    CreateAutomaticCategories(*attribute, *autoDiscretize, errors);
    return true;
  }
  return ReadListedCategories(*attribute, derivedField, errors);
}

} // namespace

bool CMtbImport::TransformationDictionary(CXMLSimpleParser& parser, bool required, CQZDataTable* matrix,
                                          ImportErrorList& errors) {
  CGenerovaniInfoDlgObal level(ImportProgress(), "Transformation Dictionary", 1);
  CTraceScope scope("Transformation Dictionary", IsThreadGateOpen());
  const CXMLUzel* dataDictionary = parser.FindNode("PMML/DataDictionary");
  if (dataDictionary == nullptr)
    return !required || RecordError(errors, kNoDataDictionary);
  const CXMLUzel* dictionary = parser.FindNode("PMML/TransformationDictionary");
  if (dictionary == nullptr)
    return !required || RecordError(errors, kNoTransformationDictionary);
  const std::vector<CXMLUzel*> derivedFields = ChildElements(*dictionary, "DerivedField");
  if (derivedFields.empty() || CQZMetabase::Current() == nullptr)
    return true;
  CGenerovaniInfoDlgObal attributes(ImportProgress(), "Importing attributes",
                                    static_cast<int32_t>(derivedFields.size()));
  for (const CXMLUzel* derivedField : derivedFields) {
    if (LevelInterrupted(attributes) || !ReadDerivedField(*derivedField, *dataDictionary, matrix, errors))
      return false;
    attributes.StepIt();
  }
  return true;
}

} // namespace zelkor
