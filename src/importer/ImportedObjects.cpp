#include "importer/ImportedObjects.h"

#include <string_view>
#include <vector>

#include "model/CQZMetabase.h"
#include "model/description/CQZDataColumn.h"

namespace zelkor {
namespace {

using Objects = std::map<std::string, std::string>;

// The names a description gives after the count; the rest is "...".
constexpr size_t kNamesShown = 5;

std::string Quoted(std::string_view name) { return "'" + std::string(name) + "'"; }

// The elements of a named list of the root, by name.
template <class List>
void ListNames(const List& list, Objects& objects) {
  for (CDBWrap* element : list)
    objects.emplace(element->GetName(), Quoted(element->GetName()));
}

// A derived column by its matrix and name; shown as "matrix.column". The
// database's columns are not the file's: a matrix the import uses first
// gets them from the data.
void ListDerivedColumns(CQZMetabase& root, Objects& objects) {
  for (CDBWrap* matrix : root.DataTables())
    for (CDBWrap* element : static_cast<CQZDataTable*>(matrix)->Columns())
      if (static_cast<const CQZDataColumn*>(element)->IsDerived())
        objects.emplace(matrix->GetName() + "\t" + element->GetName(),
                        Quoted(matrix->GetName() + "." + element->GetName()));
}

// A key by its matrix and columns, so that a new or changed key counts;
// shown as "matrix (column, ...)".
void ListKeys(CQZMetabase& root, Objects& objects) {
  for (CDBWrap* element : root.DataTables()) {
    auto* matrix = static_cast<CQZDataTable*>(element);
    std::string columns;
    for (const CQZDataColumn* column : matrix->KeyColumns())
      columns += (columns.empty() ? "" : ", ") + column->GetName();
    if (!columns.empty())
      objects.emplace(matrix->GetName() + "\t" + columns, Quoted(matrix->GetName() + " (" + columns + ")"));
  }
}

struct ObjectKind {
  std::string_view singular;
  std::string_view plural;
  void (*list)(CQZMetabase&, Objects&);
};
constexpr ObjectKind kKinds[ImportedObjects::kKindCount] = {
    {"derived column", "derived columns", &ListDerivedColumns},
    {"key", "keys", &ListKeys},
    {"attribute group", "attribute groups",
     [](CQZMetabase& root, Objects& objects) { ListNames(root.AttributeGroups(), objects); }},
    {"attribute", "attributes", [](CQZMetabase& root, Objects& objects) { ListNames(root.Attributes(), objects); }},
    {"task group", "task groups", [](CQZMetabase& root, Objects& objects) { ListNames(root.TaskGroups(), objects); }},
    {"task", "tasks", [](CQZMetabase& root, Objects& objects) { ListNames(root.Tasks(), objects); }},
};

// "the attribute 'A'", or "3 attributes ('A', 'B', 'C')".
std::string DescribeKind(const ObjectKind& kind, const std::vector<std::string>& shown) {
  if (shown.size() == 1)
    return "the " + std::string(kind.singular) + " " + shown.front();
  std::string names;
  for (size_t i = 0; i < shown.size() && i < kNamesShown; ++i)
    names += (i == 0 ? "" : ", ") + shown[i];
  if (shown.size() > kNamesShown)
    names += ", ...";
  return std::to_string(shown.size()) + " " + std::string(kind.plural) + " (" + names + ")";
}

} // namespace

ImportedObjects ImportedObjects::Of(CQZMetabase* root) {
  ImportedObjects objects;
  if (root != nullptr)
    for (size_t i = 0; i < kKindCount; ++i)
      kKinds[i].list(*root, objects.m_objects[i]);
  return objects;
}

std::string ImportedObjects::DescribeAdded(const ImportedObjects& after) const {
  std::string description;
  for (size_t i = 0; i < kKindCount; ++i) {
    std::vector<std::string> added;
    for (const auto& [identity, shown] : after.m_objects[i])
      if (!m_objects[i].contains(identity))
        added.push_back(shown);
    if (!added.empty())
      description += (description.empty() ? "" : ", ") + DescribeKind(kKinds[i], added);
  }
  return description;
}

} // namespace zelkor
