// The shape the CF, K x L, clustering and decision-tree definitions share in
// the object model: a cedent (a named group of attributes with a role in
// its task) owns its literals, each of which names one attribute. A
// definition states its rows and its task class:
//
//   struct CFDefinition {
//     using Task = CQZTaskCF;               // GetCedentList(type), the owning list of the type
//     using CedentRow = CDBCFCedentSettings;
//     using LiteralRow = CDBCFLiteralSettings;
//     static constexpr const char* kLiteralArrayMap = "MtbExport.QZCFCedentSettings.Array"; // or nullptr
//     static constexpr const char* kLiteralArrayTag = "CFLiteralSettings";
//     static constexpr bool kLiteralTextTag = true; // "Name" or "" gives the literal's text
//   };
//
// A definition whose literals carry more than the attribute names its
// classes (`using Literal = ...`, derived from AttributeLiteralSettings;
// `using LiteralList = ...`, derived from AttributeLiteralList), and may say
// `kAttributeChangeText = false` (a changed attribute adds no change text)
// and `kSurveyCategoryColumn = true` (the survey rows show the attribute's
// category count in a column of their own).
//
// The member functions live in AttributeCedentSettingsImpl.h; each
// definition instantiates them once in its own source file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/arrays/Owning.h"
#include "db/DBUnitRules.h"
#include "model/CDBWrap.h"
#include "model/CSortDBWrapOrderArray.h"
#include "schema/system/CodeLists.h"

namespace zelkor {

class COutputASCII;
class CDBAttribute;
class CQZAttribute;
class CQZDataTable;
class CQZTask;

template <class Definition>
class AttributeCedentSettings;
template <class Definition>
class AttributeLiteralSettings;
template <class Definition>
class AttributeLiteralList;

namespace attribute_settings {

template <class D>
struct LiteralClassOf {
  using type = AttributeLiteralSettings<D>;
};
template <class D>
  requires requires { typename D::Literal; }
struct LiteralClassOf<D> {
  using type = typename D::Literal;
};
template <class D>
struct LiteralListOf {
  using type = AttributeLiteralList<D>;
};
template <class D>
  requires requires { typename D::LiteralList; }
struct LiteralListOf<D> {
  using type = typename D::LiteralList;
};
template <class D>
constexpr bool AttributeChangeText() {
  if constexpr (requires { D::kAttributeChangeText; })
    return D::kAttributeChangeText;
  return true;
}
template <class D>
constexpr bool SurveyCategoryColumn() {
  if constexpr (requires { D::kSurveyCategoryColumn; })
    return D::kSurveyCategoryColumn;
  return false;
}

} // namespace attribute_settings

template <class Definition>
class AttributeLiteralSettings : public CDBWrap {
public:
  using Cedent = AttributeCedentSettings<Definition>;
  using Row = typename Definition::LiteralRow;

  // A new literal of the cedent naming the attribute (or none); Ord -1
  // places it after the cedent's last literal (1 for the first). Nothing
  // written before Add.
  AttributeLiteralSettings(Cedent* cedent, CQZAttribute* attribute, int32_t ord)
    requires std::is_constructible_v<typename Definition::LiteralRow, int32_t, typename Definition::CedentRow*,
                                     CDBAttribute*, int32_t>;
  // Over a loaded row; the attribute is looked up in the root's registry.
  AttributeLiteralSettings(Cedent* cedent, Row* record);

  // Wraps every literal row of the cedent's row, each linked in order;
  // false at the first that cannot be linked.
  [[nodiscard]] static bool LoadForCedent(Cedent& cedent);

  Row* GetLiteralRecord() const { return static_cast<Row*>(GetRecord()); }
  Cedent* GetCedent() const { return m_cedent; }
  CQZAttribute* GetAttribute() const { return m_attribute; }
  // The attribute (or none) moved into the row and the task's counts; the
  // change noted, the caller saves.
  void SetAttribute(CQZAttribute* attribute);
  // "<attribute>( <n> categories)", "?" without an attribute.
  virtual std::string GetText() const;
  // One survey row: the cedent's Name, the text (the category count when
  // the definition shows it) and the notice.
  void WriteSurveyLine(COutputASCII& report) const;

  // Follows the attribute of the same name in the other matrix and saves;
  // without one, a report line naming both and false (nothing changed).
  [[nodiscard]] bool RebindToMatrix(const CQZDataTable& matrix, COutputASCII& report);

  bool GetTagValue(std::string& text, std::string_view name) override;
  bool GetReferencedObjects(CQZObjectArray& list) override;
  bool IsRegistered() const override;
  void Register() override;
  void Unregister() override;
  bool IsActivityLogged() const override { return true; }
  int32_t GetLogGroup() const override { return 400; }
  std::string GetName() const override;
  int32_t GetParentID() const override;

protected:
  // A new literal over a row the derived class made.
  AttributeLiteralSettings(Cedent* cedent, CQZAttribute* attribute, std::unique_ptr<Row> record);
  // After the attribute changed: `rebinding` when it was followed into
  // another matrix. The definitions with more than an attribute adjust here.
  virtual void AttributeChanged(CQZAttribute* previous, bool rebinding) {
    (void)previous;
    (void)rebinding;
  }

private:
  // The task that counts the literal's attribute; null without an attribute.
  CQZTask* CountingTask() const;
  // The attribute moved into the row and the counts; true when it changed.
  bool TakeAttribute(CQZAttribute* attribute, bool rebinding);

  Cedent* m_cedent;
  CQZAttribute* m_attribute = nullptr;
};

// A cedent's literals by Ord, then ID; owns them.
template <class Definition>
class AttributeLiteralList : public Owning<CSortDBWrapOrderArray> {
public:
  using Literal = AttributeLiteralSettings<Definition>;

  Literal* GetLiteral(int32_t index) const { return static_cast<Literal*>(GetAt(index)); }
  // Every literal in order; false at the first that cannot follow.
  [[nodiscard]] bool RebindToMatrix(const CQZDataTable& matrix, COutputASCII& report) const;
  // Ord 0, 1, 2... in list order, the moved ones saved; false when a save failed.
  [[nodiscard]] bool RenumberOrder();
};

template <class Definition>
class AttributeCedentSettings : public CDBWrap {
public:
  using Task = typename Definition::Task;
  using Row = typename Definition::CedentRow;
  using Literal = AttributeLiteralSettings<Definition>;
  using LiteralList = typename attribute_settings::LiteralListOf<Definition>::type;

  // A new cedent of the task and cedent type (key = keyOffset + the next
  // free key); Ord -1 places it after the last cedent of the task's list
  // for the type (1 for the first). Nothing written before Add.
  AttributeCedentSettings(Task* task, CDBCedentType* cedentType, int32_t keyOffset, const std::string& name,
                          int32_t ord);
  // Over a loaded row, without literals yet.
  AttributeCedentSettings(Task* task, Row* record);

  // Wraps the rows in order, each linked (which loads its literals); false
  // at the first that cannot be linked, those before staying registered.
  [[nodiscard]] static bool LoadForTask(Task& task, const DBChildList<Row>& rows);

  Row* GetCedentRecord() const { return static_cast<Row*>(GetRecord()); }
  Task* GetTask() const { return m_task; }
  int32_t GetCedentTypeID() const;
  // The most attributes one combination can take: the smaller of the row's
  // MaxLen and the number of literals.
  int32_t GetMaxLengthEffective() const;
  // Each literal lists itself here (its Register).
  LiteralList& GetLiterals() { return m_literals; }
  const LiteralList& GetLiterals() const { return m_literals; }

  // One survey row per literal: the cedent's Name, the literal's text and
  // its notice.
  void WriteSurveyLines(COutputASCII& report) const;

  // The literals (last first), then the wrapper's Remove.
  [[nodiscard]] bool Remove() override;
  bool GetTagArray(TagArray*& array, std::string_view name) override;
  bool IsRegistered() const override;
  void Register() override;
  void Unregister() override;
  // Register, then the literals of the row.
  [[nodiscard]] bool LinkAfterLoad() override;
  bool IsActivityLogged() const override { return true; }
  int32_t GetLogGroup() const override { return 400; }
  // "<cedent type>.<Name>".
  std::string GetName() const override;
  int32_t GetParentID() const override;

private:
  Task* m_task;
  LiteralList m_literals;
};

// A task's cedents of one list by Ord, then ID; owns them.
template <class Definition>
class AttributeCedentList : public Owning<CSortDBWrapOrderArray> {
public:
  using Cedent = AttributeCedentSettings<Definition>;
  using Literal = AttributeLiteralSettings<Definition>;

  Cedent* GetCedent(int32_t index) const { return static_cast<Cedent*>(GetAt(index)); }
  // The literals of every cedent in order; false at the first cedent that fails.
  [[nodiscard]] bool RebindToMatrix(const CQZDataTable& matrix, COutputASCII& report) const;
  // Ord 0, 1, 2... for the cedents, then for the literals of each; false
  // when a save failed.
  [[nodiscard]] bool RenumberOrder();
  // The literal setting over the row, searched in the cedent of its cedent row.
  Literal* FindLiteralSettings(const typename Definition::LiteralRow* row) const;
  // The first literal of the first cedent that has one; null without.
  Literal* GetFirstLiteral() const;
  // The caption, an empty line, the header row, then every cedent's rows.
  void WriteSurvey(COutputASCII& report, std::string_view caption) const;
  // Literals in the list naming the attribute.
  int32_t CountAttribute(const CQZAttribute* attribute) const;
};

} // namespace zelkor
