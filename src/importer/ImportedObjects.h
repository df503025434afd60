// What of an import the metabase holds, for the line that ends the
// importer's run: the named objects a PMML file can add (derived columns,
// matrix keys, attribute groups, attributes, task groups, tasks) as the
// object model lists them, taken before and after the import. A reader
// that skips a part of the file goes on with the rest, so whether anything
// was stored is known only by looking.
#pragma once

#include <array>
#include <map>
#include <string>

namespace zelkor {

class CQZMetabase;

class ImportedObjects {
public:
  // The kinds of objects, in the order a description names them.
  static constexpr size_t kKindCount = 6;

  // What the object model lists now; nothing without one.
  static ImportedObjects Of(CQZMetabase* root);

  // What `after` lists that this does not, as "the attribute 'District', 2
  // tasks ('A', 'B')"; a key counts when the matrix's key columns changed.
  // Empty when nothing was added.
  std::string DescribeAdded(const ImportedObjects& after) const;

private:
  // Per kind: what tells the object apart (a key's columns too), and the
  // name a description gives it.
  std::array<std::map<std::string, std::string>, kKindCount> m_objects;
};

} // namespace zelkor
