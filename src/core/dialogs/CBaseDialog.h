// Base of the headless modeless windows: a dialog is the set of its template's
// controls (texts, enabled and visible states, bar positions) while its window
// exists, plus the Cancel handling shared by the information and wait dialogs.
//
// Nothing is drawn. What an operator would read is printed as lines through the
// hooks (stderr by default), only while a window exists; a program under
// "NoProgress" creates no window, so prints nothing. Pumping messages does not
// run any queued command of the program: it only takes a pending interrupt
// request, which a cancellable window treats as a confirmed press of Cancel.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zelkor {

class InterruptSignals;

// What a headless window reaches outside itself; tests replace all three.
struct HeadlessDialogHooks {
  // Receives one line of output without its line end; empty: stderr.
  std::function<void(std::string_view)> printLine;
  // Reports and clears a pending interrupt request; empty: the caught signals.
  std::function<bool()> takeInterrupt;
  // Whether a cancellable window catches SIGINT and SIGTERM while it exists.
  bool catchSignals = true;
};

// Template and control identifiers of the dialogs.
inline constexpr uint32_t kWaitDlgTemplate = 24576;
inline constexpr uint32_t kInfoDlgTemplate = 24577;
inline constexpr uint32_t kGenerationDlgTemplate = 25000;
inline constexpr int32_t kCancelControl = 2;

// Text of a dialog string-table entry; false when the table has none.
[[nodiscard]] bool LoadDialogString(uint32_t id, std::string& text);

class CBaseDialog {
public:
  CBaseDialog(uint32_t templateId, HeadlessDialogHooks hooks);
  virtual ~CBaseDialog();
  CBaseDialog(const CBaseDialog&) = delete;
  CBaseDialog& operator=(const CBaseDialog&) = delete;

  uint32_t GetTemplateId() const { return m_templateId; }
  // The font the window was made with: the template's, re-sized by the
  // dialog-font settings while font scaling is on. Valid while the window
  // exists.
  const std::string& GetFontName() const { return m_fontName; }
  int32_t GetFontPoints() const { return m_fontPoints; }

  // Sets the template's font as the dialog wants it; false keeps the
  // template's font. The default applies the process's dialog-font settings.
  virtual bool AdjustTemplateFont(std::string& faceName, int32_t& points);

  // Disables the owner (the parent, may be null) when it is enabled and
  // creates the window from the template. False when the template is unknown
  // (logged); the owner is then enabled again.
  [[nodiscard]] bool CreateModeless(CBaseDialog* parent);
  // Re-enables the owner this dialog disabled and drops the window.
  void DestroyWindow();
  bool IsWindow() const { return m_windowExists; }
  bool IsWindowEnabled() const { return m_enabled; }
  void EnableWindow(bool enable) { m_enabled = enable; }

  // Controls exist only while the window does; the setters skip missing ones.
  bool HasControl(int32_t id) const;
  void SetControlText(int32_t id, std::string_view text);
  std::string GetControlText(int32_t id) const;
  void EnableControl(int32_t id, bool enable);
  bool IsControlEnabled(int32_t id) const;
  void ShowControl(int32_t id, bool show);
  bool IsControlVisible(int32_t id) const;
  // Sets a progress bar (range 0..100) and returns its previous position.
  int32_t SetBarPos(int32_t id, int32_t pos);
  int32_t GetBarPos(int32_t id) const;

  // Sets the message control; a window prints a message that changed.
  void SetMessageText(std::string_view text);
  // Message from the string table; a missing entry empties the control.
  void SetMessageTextId(uint32_t id);

  void AllowCancel(bool allow);
  bool IsCancelAllowed() const { return m_cancelAllowed; }
  // Cancel only records the press; the window stays.
  virtual void OnCancel() { m_cancelPressed = true; }
  void OnOK() {}
  // Brings the Cancel button up to date and pumps; then true once per press
  // of Cancel while cancelling is allowed, false otherwise.
  [[nodiscard]] bool CheckCancel();
  void PumpWaitingMessages();
  // One line of output for the operator; see the hooks.
  void PrintLine(std::string_view line) const;

protected:
  virtual bool OnInitDialog() { return true; }
  virtual int32_t GetMessageControlId() const = 0;
  // True when the last press of Cancel taken by CheckCancel came from an
  // interrupt request, which needs no confirmation; clears the mark.
  bool TakeCancelConfirmed();
  const HeadlessDialogHooks& GetHooks() const { return m_hooks; }

private:
  struct Control {
    int32_t id;
    std::string text;
    bool enabled = true;
    bool visible = true;
    int32_t barPos = 0;
  };
  Control* FindControl(int32_t id);
  const Control* FindControl(int32_t id) const;
  void UpdateSignalCatching();
  // The template's font, adjusted while font scaling is on.
  void ApplyTemplateFont();

  uint32_t m_templateId;
  HeadlessDialogHooks m_hooks;
  bool m_windowExists = false;
  bool m_enabled = true;
  std::vector<Control> m_controls;
  std::string m_fontName;
  int32_t m_fontPoints = 0;
  std::string m_printedMessage;
  CBaseDialog* m_owner = nullptr;
  bool m_ownerDisabled = false;
  bool m_cancelAllowed = false;
  bool m_cancelStateChanged = false;
  bool m_cancelPressed = false;
  bool m_cancelFromInterrupt = false;
  bool m_cancelConfirmed = false;
  std::unique_ptr<InterruptSignals> m_signals;
};

// Set a control's text when the control exists.
void SetDlgItemTextIfExists(CBaseDialog& dialog, int32_t id, std::string_view text);
void SetDlgItemNumber(CBaseDialog& dialog, int32_t id, int32_t number);

} // namespace zelkor
