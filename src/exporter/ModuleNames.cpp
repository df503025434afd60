/*
 * Looks a module number up in a fixed table by linear scan and returns a copy of the name, or a
 * general name when no row matches.
 */
#include "exporter/ModuleNames.h"

#include <string_view>

namespace zelkor {

namespace {

struct ModuleName {
  int32_t number;
  std::string_view name;
};

// The search takes the first row with the number, so a repeated number would hide the later row;
// the order of rows has no other effect.
constexpr ModuleName kModuleNames[] = {
    {5, "QZ Workspace"},     {10, "QZ Admin"},         {11, "QZ DataSource"},   {12, "QZ KnowledgeSource"},
    {13, "QZ RIDEvorivo"},   {14, "QZ MtbExporter"},   {15, "QZ MtbImporter"},  {16, "QZExec"},
    {20, "4ft-Dredger"},     {30, "DAd"},              {40, "KL-Dredger"},      {50, "CF-Dredger"},
    {60, "SDKL-Dredger"},    {70, "SD4ft-Dredger"},    {80, "SDCF-Dredger"},    {90, "Ac4ft-Dredger"},
    {100, "ETree-Dredger"},  {120, "Reverse-Dredger"}, {201, "QZ TaskPooler"},  {202, "QZ ProcPooler"},
    {203, "QZ GridPooler"},  {204, "QZ SamePooler"},
};

} // namespace

std::string GetModuleNameByType(int32_t moduleNumber) {
  for (const ModuleName& module : kModuleNames) {
    if (module.number == moduleNumber)
      return std::string(module.name);
  }
  return "QZ Module";
}

} // namespace zelkor
