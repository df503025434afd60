#include "workers/common/GenerationBreak.h"

#include "core/dialogs/CGenerovaniInfoDlg.h"

namespace zelkor {

bool DialogGenerationBreak::IsUserBreak() { return m_dialog != nullptr && m_dialog->CheckInterrupt(); }

} // namespace zelkor
