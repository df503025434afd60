// The user-break test the generators ask between steps. The worker's
// progress dialog answers it; tests inject their own.
#pragma once

namespace zelkor {

class CGenerovaniInfoDlg;

class GenerationBreak {
public:
  virtual ~GenerationBreak() = default;
  [[nodiscard]] virtual bool IsUserBreak() = 0;
};

// The break of a progress dialog; none without a dialog.
class DialogGenerationBreak final : public GenerationBreak {
public:
  explicit DialogGenerationBreak(CGenerovaniInfoDlg* dialog) : m_dialog(dialog) {}
  [[nodiscard]] bool IsUserBreak() override;

private:
  CGenerovaniInfoDlg* m_dialog;
};

// True when a break object asks for a break; null never does.
inline bool IsUserBreak(GenerationBreak* check) { return check != nullptr && check->IsUserBreak(); }

} // namespace zelkor
