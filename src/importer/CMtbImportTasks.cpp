// The readers of the task models. The task kinds are read by their own
// units as they are added; until then each section is accepted as absent.
#include "importer/CMtbImport.h"

namespace zelkor {

bool CMtbImport::ImportFTTask(CXMLSimpleParser&, bool, CQZDataTable*, ImportErrorList&, CQZTask*&) { return true; }

bool CMtbImport::ImportCFTask(CXMLSimpleParser&, bool, CQZDataTable*, ImportErrorList&, CQZTask*&) { return true; }

bool CMtbImport::ImportETTask(CXMLSimpleParser&, bool, CQZDataTable*, ImportErrorList&, CQZTask*&) { return true; }

bool CMtbImport::ImportMCTask(CXMLSimpleParser&, bool, CQZDataTable*, ImportErrorList&, CQZTask*&) { return true; }

} // namespace zelkor
