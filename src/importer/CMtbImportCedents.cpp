// The cedent reader of the task readers: one cedent of a task, described
// in the task's "TaskSetting" as a graph of "DBASetting" elements that
// refer to each other by id (the cedent, its partial cedents, their
// literals), ending in "BBASetting" elements that name an attribute and
// its coefficient. The cedent replaces the task's bag of its cedent type.
#include "importer/CMtbImport.h"

#include <array>
#include <memory>

#include "core/xml/CXMLUzel.h"
#include "core/values/Numbers.h"
#include "core/texts/Texts.h"
#include "importer/ImportNodes.h"
#include "importer/ImportTexts.h"
#include "model/CQZMetabase.h"
#include "model/ObjectOwnership.h"
#include "model/description/CQZAttribute.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBFTCedentBagSettings.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "schema/tasks/CDBFTEquivalenceClass.h"
#include "schema/tasks/CDBFTLiteralSettings.h"
#include "tasks/CQZFTCedentBagSettings.h"
#include "tasks/CQZFTCedentSettings.h"
#include "tasks/CQZFTEquivalenceClass.h"
#include "tasks/CQZFTLiteralSettings.h"
#include "tasks/CQZTask.h"

namespace zelkor {
namespace {

// Rebuilds one cedent of a task from settings that refer to each other by id. ImportFTCedentBag
// picks the cedent's id for the wanted type and hands it to a CedentReader, which replaces the bag
// and then follows the references down a fixed path: cedent, partial cedents, literals, and for
// each literal the setting with its attribute and coefficient. A partial cedent is added before
// its literals, since they are constructed with it. The reader keeps the current cedent and
// partial cedent ids for its error texts. The first failure stops the walk and leaves the objects
// added so far in the task.
constexpr std::string_view kNoDBASettings =
    "(FTCedentBagD.001) MtbImport.FTCedentBagD - <DBASettings> tag not found (%s)";
constexpr std::string_view kNoBBASettings =
    "(FTCedentBagD.001) MtbImport.FTCedentBagD - <BBASettings> tag not found (%s)";
constexpr std::string_view kNoCedentSetting =
    "(FTCedentBagD.003) MtbImport.FTCedentBagD - <DBASetting> tag '%s' not found (%s)";
constexpr std::string_view kBagNotCreated = "Error creating cedent for task '%s'";
constexpr std::string_view kNoPartialCedentSetting =
    "(FTCedentD.001) MtbImport.FTCedentD - <DBASetting> tag '%s' not found (%s, %s)";
constexpr std::string_view kPartialCedentNotCreated = "Error creating partial cedent for task '%s'";
constexpr std::string_view kNoLiteralSetting =
    "(FTLiteralD.001) MtbImport.FTLiteralD - <DBASetting> tag '%s' not found (%s, %s, %s)";
constexpr std::string_view kNoBBASetting =
    "(FTLiteralD.002) MtbImport.FTLiteralD - <BBASetting> tag '%s' not found (%s, %s, %s)";
constexpr std::string_view kNoAttribute =
    "(FTLiteralD.003) MtbImport.FTLiteralD - attribute '%s' not found (%s, %s, %s, %s)";
constexpr std::string_view kNoCoefficient =
    "(FTLiteralD.004) MtbImport.FTLiteralD - <Coefficient> tag not found (%s, %s, %s, %s)";
constexpr std::string_view kUnknownCoefficient =
    "(FTLiteralD.005) MtbImport.FTLiteralD - unknown coefficient type '%s' (%s, %s, %s, %s)";
constexpr std::string_view kNoCategoryGiven = "(FTLiteralD.006) MtbImport.FTLiteralD - no category defined for "
                                              "coefficient type of 'One category' (%s, %s, %s, %s)";
constexpr std::string_view kNoCategory = "(FTLiteralD.006) MtbImport.FTLiteralD - category '%s' not found in '%s' "
                                         "for coefficient type of 'One category' (%s, %s, %s, %s)";
constexpr std::string_view kUnknownLiteralType =
    "(FTLiteralD.007) MtbImport.FTLiteralD - unknown literal type '%s' for %s (%s, %s, %s, %s)";
constexpr std::string_view kUnknownLiteralSign =
    "(FTLiteralD.008) MtbImport.FTLiteralD - unknown literal sign '%s' for %s (%s, %s, %s, %s)";
constexpr std::string_view kLiteralNotCreated = "Error creating literal '%s'";
constexpr std::string_view kClassNotCreated = "Error creating class of equivalence '%s'";

// The element of "TaskSetting" that names the cedent of each cedent type
// 1 to 8.
constexpr std::array<std::string_view, 8> kSettingElements{
    "CedentSetting",   "AntecedentSetting", "ConsequentSetting",    "ConditionSetting",
    "FirstSetSetting", "SecondSetSetting",  "AntecedentVarSetting", "ConsequentVarSetting"};

// The coefficient type that needs a named category; for the others ReadCoefficient returns before
// it reads Category.
constexpr int32_t kOneCategoryCoefficient = 2;

// A text of the file and the code row it selects; the empty text selects
// the first.
struct CodeText {
  std::string_view text;
  int32_t id;
};
constexpr CodeText kLiteralTypes[] = {{"", 1}, {"Basic", 1}, {"Remaining", 2}};
constexpr CodeText kLiteralSigns[] = {{"", 1}, {"Positive", 1}, {"Negative", 2}, {"Both", 3}};

// Compares without regard to case, so "negative" finds 2 in kLiteralSigns. The result -1 can mean
// unknown because the ids in both tables start at 1.
template <size_t N>
int32_t CodeOfText(const CodeText (&table)[N], std::string_view text) {
  for (const CodeText& entry : table)
    if (EqualsNoCase(entry.text, text))
      return entry.id;
  return -1;
}

// MinLen and MaxLen from the setting's texts where they are given; false
// (recorded) for a length beyond the column's range, which would otherwise
// be stored cut to the largest length.
template <class Row>
bool ReadLengths(Row& row, const CXMLUzel& setting, ImportErrorList& errors) {
  // Used on the records of bags, partial cedents and literals before they are added. Both texts
  // are checked before the row changes, and the error is recorded during the check, so callers
  // just return false.
  const std::string minText = setting.GetChildText("MinimalLength");
  const std::string maxText = setting.GetChildText("MaximalLength");
  if (!WholeNumberFits(minText, "MinimalLength", errors) || !WholeNumberFits(maxText, "MaximalLength", errors))
    return false;
  // An omitted length is passed back as the row's own value: MinimalLength "2" without
  // MaximalLength sets 2 and the maximum the row already had.
  row.SetLengths(minText.empty() ? row.GetMinLen() : StringToLong(minText),
                 maxText.empty() ? row.GetMaxLen() : StringToLong(maxText));
  return true;
}

// The text of a child referring to another element by its id, as written.
std::string ReferenceOf(const CXMLUzel& setting) {
  // Takes one reference, since a literal leads to a single BBASetting, whereas cedents and partial
  // cedents go through all of theirs. Without a reference the id is empty.
  const CXMLUzel* reference = setting.FindChild("BASettingRef");
  return reference == nullptr ? std::string() : reference->GetRawText();
}

// One cedent: the ids that place its errors and the elements it reads.
class CedentReader {
public:
  // Keeps references to the task, the settings and the error list, so they must outlive the
  // reader; ImportFTCedentBag uses it as a temporary within one call.
  CedentReader(CQZTask& task, CDBCedentType& cedentType, const CXMLUzel& dbaSettings, const CXMLUzel& bbaSettings,
               ImportErrorList& errors)
      : m_task(task), m_cedentType(cedentType), m_dbaSettings(dbaSettings), m_bbaSettings(bbaSettings),
        m_errors(errors), m_taskName(task.GetName()) {}

  bool Read(const std::string& cedentID);

private:
  // Cedents, partial cedents and literals are all DBASetting elements. What an element is read as
  // depends on the level whose reference led to it, not on the element itself.
  const CXMLUzel* FindSetting(const std::string& id) const {
    return m_dbaSettings.FindChildByAtribut("DBASetting", "id", id);
  }
  bool Fail(std::string_view format, std::initializer_list<std::string_view> values) {
    return CMtbImport::RecordError(m_errors, format, values);
  }
  bool ReplaceBag(const CXMLUzel& cedentSetting);
  bool ReadPartialCedent(const std::string& partialID, int32_t order);
  bool ReadLiteral(CQZFTCedentSettings& cedent, const std::string& literalID);
  // The literal's coefficient from its "BBASetting"; false (recorded) for
  // a missing or unknown one, or a missing category.
  bool ReadCoefficient(CQZFTLiteralSettings& literal, const CXMLUzel& coefficient, const std::string& bbaID);
  bool ReadLiteralCodes(CQZFTLiteralSettings& literal, const CXMLUzel& literalSetting, const std::string& bbaID);
  bool JoinEquivalenceClass(CQZFTCedentSettings& cedent, CQZFTLiteralSettings& literal, const std::string& name);

  CQZTask& m_task;
  CDBCedentType& m_cedentType;
  const CXMLUzel& m_dbaSettings;
  const CXMLUzel& m_bbaSettings;
  ImportErrorList& m_errors;
  const std::string m_taskName;
  // This id and the next are set before the walk descends, so that errors found deeper can tell
  // which cedent and partial cedent they belong to.
  std::string m_cedentID;
  std::string m_partialID;
};

// The walk has a fixed depth and does not recurse, so settings that refer to each other in a
// circle cannot keep it running. An id listed twice is read twice and gives two partial cedents.
bool CedentReader::Read(const std::string& cedentID) {
  m_cedentID = cedentID;
  const CXMLUzel* cedentSetting = FindSetting(cedentID);
  if (cedentSetting == nullptr)
    return Fail(kNoCedentSetting, {cedentID, m_taskName});
  if (!ReplaceBag(*cedentSetting))
    return false;
  int32_t order = 0;
  // Partial cedents are numbered from 0 in file order. A cedent without references ends as an
  // empty bag and succeeds.
  for (const CXMLUzel* reference : ChildElements(*cedentSetting, "BASettingRef"))
    if (!ReadPartialCedent(reference->GetRawText(), order++))
      return false;
  return true;
}

// The task's bag of the cedent type goes with its partial cedents; a new
// one takes its place.
bool CedentReader::ReplaceBag(const CXMLUzel& cedentSetting) {
  // The old bag is removed before the new one is made, so a failure after this point does not
  // bring it back. A task with no bag of this type skips the removal.
  CQZFTCedentBagSettings* old = m_task.GetCedentBag(m_cedentType.GetID());
  if (old != nullptr && !RemoveAndDestroy(old))
    return Fail(kBagNotCreated, {m_taskName});
  auto bag = std::make_unique<CQZFTCedentBagSettings>(&m_task, &m_cedentType, 0);
  // A refused length returns while the unique_ptr still owns the bag, so the bag is freed without
  // being added.
  if (!ReadLengths(*bag->GetBagRecord(), cedentSetting, m_errors))
    return false;
  return AddAndHandOver(std::move(bag)) != nullptr || Fail(kBagNotCreated, {m_taskName});
}

bool CedentReader::ReadPartialCedent(const std::string& partialID, int32_t order) {
  m_partialID = partialID;
  const CXMLUzel* partialSetting = FindSetting(partialID);
  if (partialSetting == nullptr)
    return Fail(kNoPartialCedentSetting, {partialID, m_taskName, m_cedentID});
  auto made =
      std::make_unique<CQZFTCedentSettings>(&m_task, &m_cedentType, 0, partialSetting->GetChildText("Name"), order);
  if (!ReadLengths(*made->GetCedentRecord(), *partialSetting, m_errors))
    return false;
  CQZFTCedentSettings* cedent = AddAndHandOver(std::move(made));
  if (cedent == nullptr)
    return Fail(kPartialCedentNotCreated, {m_taskName});
  // A type that selects no code row is not an error, unlike the other codes read here: the partial
  // cedent keeps the operator it was made with.
  if (CDBObjectList* boolOpType = FindCodeRow<CDBBoolOpType>(partialSetting->GetAtribut("type")))
    cedent->SetBoolOpType(static_cast<CDBBoolOpType*>(boolOpType));
  // The operator is set after the Add, so it needs this Save. The literals come afterwards, once
  // the partial cedent they belong to is complete.
  if (!cedent->Save())
    return Fail(kPartialCedentNotCreated, {m_taskName});
  for (const CXMLUzel* reference : ChildElements(*partialSetting, "BASettingRef"))
    if (!ReadLiteral(*cedent, reference->GetRawText()))
      return false;
  return true;
}

bool CedentReader::ReadLiteral(CQZFTCedentSettings& cedent, const std::string& literalID) {
  const CXMLUzel* literalSetting = FindSetting(literalID);
  if (literalSetting == nullptr)
    return Fail(kNoLiteralSetting, {literalID, m_taskName, m_cedentID, m_partialID});
  // Two steps lead to the attribute: the literal's setting refers to a BBASetting, and that one
  // names the attribute in FieldRef. Each broken link has its own error text.
  const std::string bbaID = ReferenceOf(*literalSetting);
  const CXMLUzel* bbaSetting = m_bbaSettings.FindChildByAtribut("BBASetting", "id", bbaID);
  if (bbaSetting == nullptr)
    return Fail(kNoBBASetting, {bbaID, m_taskName, m_cedentID, m_partialID});
  const std::string fieldRef = bbaSetting->GetChildText("FieldRef");
  CQZAttribute* attribute = CQZMetabase::Current()->Attributes().FindByNameInMatrix(fieldRef, m_task.GetDataMatrix());
  // An empty name is refused whatever the search returned. The error shows the name and the whole
  // path of ids down to the BBASetting.
  if (fieldRef.empty() || attribute == nullptr)
    return Fail(kNoAttribute, {fieldRef, m_taskName, m_cedentID, m_partialID, bbaID});
  auto literal = std::make_unique<CQZFTLiteralSettings>(&cedent, attribute, -1);
  const CXMLUzel* coefficient = bbaSetting->FindChild("Coefficient");
  if (coefficient == nullptr)
    return Fail(kNoCoefficient, {m_taskName, m_cedentID, m_partialID, bbaID});
  // Coefficient, literal type and sign are all set before the Add, so a refused one frees the
  // literal without adding it.
  if (!ReadCoefficient(*literal, *coefficient, bbaID) || !ReadLiteralCodes(*literal, *literalSetting, bbaID))
    return false;
  // Taken first: a literal whose Add failed is freed.
  const std::string text = literal->GetText();
  CQZFTLiteralSettings* added = AddAndHandOver(std::move(literal));
  if (added == nullptr)
    return Fail(kLiteralNotCreated, {text});
  // The class comes last because JoinEquivalenceClass saves the literal again and so expects it to
  // be added already.
  const std::string className = literalSetting->GetChildText("EquivalenceClass");
  return className.empty() || JoinEquivalenceClass(cedent, *added, className);
}

bool CedentReader::ReadCoefficient(CQZFTLiteralSettings& literal, const CXMLUzel& coefficient,
                                   const std::string& bbaID) {
  const std::string typeText = coefficient.GetChildText("Type");
  CDBObjectList* type = FindCodeRow<CDBFTCoefficientType>(typeText);
  if (type == nullptr)
    return Fail(kUnknownCoefficient, {typeText, m_taskName, m_cedentID, m_partialID, bbaID});
  literal.SetCoefficientType(static_cast<CDBFTCoefficientType*>(type));
  // Lengths are read for each coefficient type, the one-category type included, before the
  // category is looked at.
  if (!ReadLengths(*literal.GetLiteralRecord(), coefficient, m_errors))
    return false;
  if (type->GetID() != kOneCategoryCoefficient)
    return true;
  const std::string categoryName = coefficient.GetChildText("Category");
  if (categoryName.empty())
    return Fail(kNoCategoryGiven, {m_taskName, m_cedentID, m_partialID, bbaID});
  CQZAttribute* attribute = literal.GetAttribute();
  // The category is searched in the literal's own attribute, so a name known only to another
  // attribute is an error.
  CQZCategory* category = attribute->Categories().FindByName(categoryName);
  if (category == nullptr)
    return Fail(kNoCategory, {categoryName, attribute->GetName(), m_taskName, m_cedentID, m_partialID, bbaID});
  literal.SetOneCategory(category);
  return true;
}

bool CedentReader::ReadLiteralCodes(CQZFTLiteralSettings& literal, const CXMLUzel& literalSetting,
                                    const std::string& bbaID) {
  // ReadLiteral refuses a missing attribute before it makes the literal, so GetAttribute is used
  // here without a null test.
  const std::string attributeName = literal.GetAttribute()->GetName();
  const std::string typeText = literalSetting.GetChildText("LiteralType");
  // With both texts omitted the literal gets type 1 and sign 1; "Remaining" with "Both" gives 2
  // and 3. Both codes are settled before the row is touched.
  const int32_t type = CodeOfText(kLiteralTypes, typeText);
  if (type == -1)
    return Fail(kUnknownLiteralType, {typeText, attributeName, m_taskName, m_cedentID, m_partialID, bbaID});
  const std::string signText = literalSetting.GetChildText("LiteralSign");
  const int32_t sign = CodeOfText(kLiteralSigns, signText);
  if (sign == -1)
    return Fail(kUnknownLiteralSign, {signText, attributeName, m_taskName, m_cedentID, m_partialID, bbaID});
  CDBFTLiteralSettings& row = *literal.GetLiteralRecord();
  row.SetLiteralType(FindDBFTLiteralType(type));
  row.SetGaceType(FindDBFTGaceType(sign));
  return true;
}

// The partial cedent's class of that name (made when it has none) takes
// the literal.
bool CedentReader::JoinEquivalenceClass(CQZFTCedentSettings& cedent, CQZFTLiteralSettings& literal,
                                        const std::string& name) {
  CQZFTEquivalenceClass* found = nullptr;
  // The first match wins. Names compare without regard to case, so literals naming "A" and then
  // "a" share one class, made under the name "A".
  for (CDBWrap* wrap : cedent.GetEquivalenceClasses()) {
    auto* candidate = static_cast<CQZFTEquivalenceClass*>(wrap);
    if (found == nullptr && EqualsNoCase(candidate->GetClassRecord()->GetName(), name))
      found = candidate;
  }
  if (found == nullptr) {
    // A new class is added before the literal refers to it; from then on `found` is a plain
    // pointer that does not own the class.
    found = AddAndHandOver(std::make_unique<CQZFTEquivalenceClass>(&cedent, name));
    if (found == nullptr)
      return Fail(kClassNotCreated, {name});
  }
  literal.SetEquivalenceClass(found);
  // The literal was already added by ReadLiteral, so the link to its class needs a Save of its
  // own.
  if (!literal.Save())
    return Fail(kLiteralNotCreated, {literal.GetText()});
  return true;
}

} // namespace

bool CMtbImport::ImportFTCedentBag(CQZTask& task, int32_t cedentTypeID, const CXMLUzel& taskSetting,
                                   ImportErrorList& errors) {
  // A cedent type without a setting element is never named in a file.
  if (cedentTypeID < 1 || cedentTypeID > static_cast<int32_t>(kSettingElements.size()))
    return true;
  CDBCedentType* cedentType = FindDBCedentType(cedentTypeID);
  const std::string cedentID = taskSetting.GetChildText(kSettingElements[static_cast<size_t>(cedentTypeID - 1)]);
  // Returns before anything is removed, so a cedent that the file does not name keeps the bag the
  // task already has.
  if (cedentID.empty() || cedentType == nullptr)
    return true;
  // Both containers must be found before the reader starts, so the task's old bag stays when
  // either one is missing.
  const CXMLUzel* dbaSettings = taskSetting.FindChild("DBASettings");
  if (dbaSettings == nullptr)
    return RecordError(errors, kNoDBASettings, {task.GetName()});
  const CXMLUzel* bbaSettings = taskSetting.FindChild("BBASettings");
  if (bbaSettings == nullptr)
    return RecordError(errors, kNoBBASettings, {task.GetName()});
  return CedentReader(task, *cedentType, *dbaSettings, *bbaSettings, errors).Read(cedentID);
}

} // namespace zelkor
