// Scoped progress level: while it lives, its operation shows as one level of
// the shared generation progress dialog, which exists as long as any such
// scope does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelkor {

class CGenerovaniInfoDlg;
class GenerationProgress;

class CGenerovaniInfoDlgObal {
public:
  // Without a text no level is opened; the scope only keeps the dialog alive.
  // removeOnClose drops the level's history line when the scope ends.
  CGenerovaniInfoDlgObal(GenerationProgress& progress, std::optional<std::string_view> text, int32_t steps,
                         bool removeOnClose = false, bool gridMode = false);
  ~CGenerovaniInfoDlgObal();
  CGenerovaniInfoDlgObal(const CGenerovaniInfoDlgObal&) = delete;
  CGenerovaniInfoDlgObal& operator=(const CGenerovaniInfoDlgObal&) = delete;

  // The shared dialog; null only when made with the thread gate closed and no
  // dialog open.
  CGenerovaniInfoDlg* GetDialog() const { return m_dialog; }
  // Advances this scope's level by one step.
  void StepIt();

private:
  GenerationProgress& m_progress;
  CGenerovaniInfoDlg* m_dialog = nullptr;
  bool m_pushed = false;
  bool m_firstUser = false;
  bool m_counted = false;
  bool m_removeOnClose;
  int32_t m_previousLevel = 0;
  std::string m_text;
};

} // namespace zelkor
