/*
 * Looks template files up by path and loads a missing one on first request, so that later requests
 * reuse the lines already held.
 */
#include "exporter/CMtbTemplateIncludeArray.h"

#include "core/files/FilePaths.h"
#include "core/texts/Texts.h"

namespace zelkor {

const CMtbTemplateInclude* CMtbTemplateIncludeArray::Find(std::string_view path) const {
  for (auto it = m_includes.rbegin(); it != m_includes.rend(); ++it) {
    if (EqualsNoCase((*it)->path, path))
      return it->get();
  }
  return nullptr;
}

const CMtbTemplateInclude* CMtbTemplateIncludeArray::FindOrLoad(std::string_view path) {
  if (const CMtbTemplateInclude* known = Find(path))
    return known;
  auto include = std::make_unique<CMtbTemplateInclude>();
  include->path = path;
  if (ReadTextFileLinesBounded(path, include->lines, kMaxTemplateFileBytes) != BoundedRead::Read)
    return nullptr;
  // The vector owns pointers, not the structs, so the address returned stays valid when later
  // loads make it grow.
  return m_includes.emplace_back(std::move(include)).get();
}

} // namespace zelkor
