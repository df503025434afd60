// History of the progress levels of a generation run, one line per level with
// its elapsed time, percentage and indented text. Additions and closings are
// queued and applied in batches, so thousands of short levels cost little;
// each batch prints the lines that changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/dialogs/CExtListBox.h"
#include "core/dialogs/SGenerovaniLevel.h"

namespace zelkor {

class CGenerovaniInfoDlg;

class CGenerovaniInfoStepListBox : public CExtListBox {
public:
  CGenerovaniInfoStepListBox() = default;

  // Keeps the dialog and sets the three columns.
  void Attach(CGenerovaniInfoDlg& dialog);
  void AddLevel(const SGenerovaniLevel& level);
  // Closes the line of the level with the serial: removes it, with the lines
  // of the levels it enclosed, or marks it done.
  void CloseLevel(int32_t serial, bool remove);
  void UpdateLevelPosition(const SGenerovaniLevel& level);
  void UpdateFirstLevelPosition(const SGenerovaniLevel& level);
  void Refresh(bool throttled);
  // Prints the lines that changed since they were last printed.
  void Repaint();

  void GetItemText(int32_t line, std::string& text) const override;
  const CGenerovaniLevelArray& GetShownLevels() const { return m_shown; }

private:
  enum class Operation { Add = 1, Remove = 2, MarkDone = 3 };
  struct PendingOperation {
    Operation operation;
    SGenerovaniLevel level; // the level to add, or the serial to close
  };

  bool IsProgressOn() const;
  bool FlushIsDue() const;
  void Flush();
  int32_t FindShownLine(int32_t serial) const;

  CGenerovaniInfoDlg* m_dialog = nullptr;
  int32_t m_immediateFlushesLeft = 30;
  std::vector<PendingOperation> m_pending;
  CGenerovaniLevelArray m_shown;
  // Per line, the text last printed without its elapsed-time column.
  std::vector<std::string> m_printed;
};

} // namespace zelkor
