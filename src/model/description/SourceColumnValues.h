// What the columns computed from other columns of their matrix share: the
// per-row values of their source columns read from the analysed data, and
// the check that the analysed data can be reached at all.
#pragma once

#include <string_view>
#include <vector>

namespace zelkor {

class CQZDataColumn;
class CQZDataTable;
class CQZValidator;

// The process has a connected data-mining database.
bool AnalysedDataConnected();

// Each source column holds its per-row values afterwards. True at once when
// every one holds them; otherwise false without a connection, above 250000
// rows in the matrix, at an interrupt or a failed read. The reads run under
// the progress step "Reading columns data from database", one step a column.
[[nodiscard]] bool ReadSourceColumnValues(const CQZDataTable& matrix, const std::vector<CQZDataColumn*>& columns);

// True with a connection; otherwise "<kind> data columns are available only
// with on-line connection to analyzed data database! ('<name>')" goes to
// the validator and the log, and is shown unless Quiet or the validator is
// silent.
[[nodiscard]] bool CheckOnlineColumn(CQZValidator& validator, std::string_view kind, std::string_view name);

} // namespace zelkor
