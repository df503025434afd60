/*
 * Keeps a headless dialog as plain data. CreateModeless copies the controls of a constant template
 * into the window's own list, the setters change that copy, and DestroyWindow empties it. Message
 * texts leave through PrintLine when they change. Cancelling runs on flags that OnCancel and the
 * interrupt pump set and CheckCancel consumes, so a long operation has to call CheckCancel
 * regularly to notice a press. Whether signals are caught depends on the window existing and on
 * cancelling being allowed, so the methods that change either one end with UpdateSignalCatching.
 */
#include "core/dialogs/CBaseDialog.h"

#include <charconv>
#include <cstdio>
#include <span>
#include <utility>

#include "core/files/AppLog.h"
#include "core/dialogs/DialogFonts.h"
#include "core/process/ProcessContext.h"
#include "platform/InterruptSignals.h"

namespace zelkor {
namespace {

// The text views a string literal; CreateModeless copies it into a string of the control, which
// can then change without touching the table.
struct TemplateControl {
  int32_t id;
  std::string_view text;
};

// The controls with identifiers of each template and their initial texts;
// labels, icons and group boxes are drawing only.
constexpr TemplateControl kWaitControls[] = {
    {40971, "Wait, please..."},
    {kCancelControl, "Cancel"},
    {40972, ""},
    {40973, "Init"},
};
constexpr TemplateControl kInfoControls[] = {
    {kCancelControl, "Cancel"},
    {40974, "Wait, please..."},
};
constexpr TemplateControl kGenerationControls[] = {
    {kCancelControl, "Cancel"},
    {1021, "Grid offline"},
    {40974, "Wait, please..."},
    {1000, "-"},
    {1001, ""},
    {1006, "-"},
    {1007, "-"},
    {1014, ""},
    {1002, ""},
    {1008, "-"},
    {1004, "-"},
    {1005, "-"},
    {1009, ""},
};

struct DialogTemplate {
  uint32_t id;
  std::span<const TemplateControl> controls;
};

constexpr DialogTemplate kTemplates[] = {
    {kWaitDlgTemplate, kWaitControls},
    {kInfoDlgTemplate, kInfoControls},
    {kGenerationDlgTemplate, kGenerationControls},
};

// The result points into the constant table, so it stays valid; null means an unknown identifier.
const DialogTemplate* FindTemplate(uint32_t id) {
  for (const DialogTemplate& candidate : kTemplates)
    if (candidate.id == id)
      return &candidate;
  return nullptr;
}

struct DialogString {
  uint32_t id;
  std::string_view text;
};

constexpr DialogString kDialogStrings[] = {
    {30227, "Do you really want to interrupt generation?"},
};

} // namespace

// A failed lookup leaves text as it was.
bool LoadDialogString(uint32_t id, std::string& text) {
  for (const DialogString& entry : kDialogStrings) {
    if (entry.id == id) {
      text = entry.text;
      return true;
    }
  }
  return false;
}

CBaseDialog::CBaseDialog(uint32_t templateId, HeadlessDialogHooks hooks)
    : m_templateId(templateId), m_hooks(std::move(hooks)) {}

// Going through DestroyWindow gives the owner back its enabled state. The owner is held as a plain
// pointer, so it must live at least until then.
CBaseDialog::~CBaseDialog() {
  if (m_windowExists)
    DestroyWindow();
}

bool CBaseDialog::CreateModeless(CBaseDialog* parent) {
  // An owner that is already disabled is not recorded, so closing this dialog does not enable a
  // window that something else had disabled.
  if (parent != nullptr && parent->IsWindowEnabled()) {
    parent->EnableWindow(false);
    m_owner = parent;
    m_ownerDisabled = true;
  }
  const DialogTemplate* found = FindTemplate(m_templateId);
  if (found == nullptr) {
    LogError("Dialog template " + std::to_string(m_templateId) + " cannot be loaded");
    if (m_ownerDisabled)
      m_owner->EnableWindow(true);
    m_ownerDisabled = false;
    m_owner = nullptr;
    return false;
  }
  m_controls.clear();
  for (const TemplateControl& control : found->controls)
    m_controls.push_back(Control{control.id, std::string(control.text)});
  ApplyTemplateFont();
  m_windowExists = true;
  // The window already counts as existing and has its controls and font, so an override can fill
  // controls and have messages printed.
  OnInitDialog();
  // Cancelling may have been allowed before the window existed; catching can start only now.
  UpdateSignalCatching();
  return true;
}

bool CBaseDialog::AdjustTemplateFont(std::string& faceName, int32_t& points) {
  ProcessContext* context = ProcessContext::Current();
  const DialogFontSettings settings = context != nullptr ? context->FontSettings() : DialogFontSettings();
  // The qualified name reaches the free function; the bare name would find this member again and
  // recurse.
  return zelkor::AdjustTemplateFont(settings, faceName, points);
}

// The template's font is stored first, so each early return leaves a valid font behind.
void CBaseDialog::ApplyTemplateFont() {
  m_fontName = kTemplateFontName;
  m_fontPoints = kTemplateFontPoints;
  ProcessContext* context = ProcessContext::Current();
  if (context == nullptr || !context->FontSettings().m_fontScaling)
    return;
  // The virtual call works on copies, so an override that changes them and then returns false has
  // no effect.
  std::string faceName = m_fontName;
  int32_t points = m_fontPoints;
  if (!AdjustTemplateFont(faceName, points))
    return;
  m_fontName = std::move(faceName);
  m_fontPoints = points;
}

// A second call is harmless, as the first one clears the owner flag. Forgetting the printed
// message lets the next window print the same text again.
void CBaseDialog::DestroyWindow() {
  if (m_ownerDisabled)
    m_owner->EnableWindow(true);
  m_ownerDisabled = false;
  m_owner = nullptr;
  m_windowExists = false;
  m_controls.clear();
  m_printedMessage.clear();
  UpdateSignalCatching();
}

// The pointer refers into m_controls and is valid only until the list is refilled or cleared.
CBaseDialog::Control* CBaseDialog::FindControl(int32_t id) {
  for (Control& control : m_controls)
    if (control.id == id)
      return &control;
  return nullptr;
}

const CBaseDialog::Control* CBaseDialog::FindControl(int32_t id) const {
  for (const Control& control : m_controls)
    if (control.id == id)
      return &control;
  return nullptr;
}

bool CBaseDialog::HasControl(int32_t id) const { return FindControl(id) != nullptr; }

void CBaseDialog::SetControlText(int32_t id, std::string_view text) {
  if (Control* control = FindControl(id))
    control->text = text;
}

std::string CBaseDialog::GetControlText(int32_t id) const {
  const Control* control = FindControl(id);
  return control != nullptr ? control->text : std::string();
}

void CBaseDialog::EnableControl(int32_t id, bool enable) {
  if (Control* control = FindControl(id))
    control->enabled = enable;
}

bool CBaseDialog::IsControlEnabled(int32_t id) const {
  const Control* control = FindControl(id);
  return control != nullptr && control->enabled;
}

void CBaseDialog::ShowControl(int32_t id, bool show) {
  if (Control* control = FindControl(id))
    control->visible = show;
}

bool CBaseDialog::IsControlVisible(int32_t id) const {
  const Control* control = FindControl(id);
  return control != nullptr && control->visible;
}

int32_t CBaseDialog::SetBarPos(int32_t id, int32_t pos) {
  Control* control = FindControl(id);
  if (control == nullptr)
    return 0;
  return std::exchange(control->barPos, pos);
}

int32_t CBaseDialog::GetBarPos(int32_t id) const {
  const Control* control = FindControl(id);
  return control != nullptr ? control->barPos : 0;
}

void CBaseDialog::SetMessageText(std::string_view text) {
  SetControlText(GetMessageControlId(), text);
  // Only a change is printed, and an empty text is remembered without printing. The messages "A",
  // "A", "", "A" therefore print "A" twice: the empty one in between makes the last one a change.
  if (m_windowExists && text != m_printedMessage) {
    m_printedMessage = text;
    if (!text.empty())
      PrintLine(text);
  }
}

void CBaseDialog::SetMessageTextId(uint32_t id) {
  std::string text;
  if (!LoadDialogString(id, text))
    text.clear();
  SetMessageText(text);
}

// The button itself is brought up to date by the next CheckCancel; signal catching changes at
// once.
void CBaseDialog::AllowCancel(bool allow) {
  m_cancelAllowed = allow;
  m_cancelStateChanged = true;
  UpdateSignalCatching();
}

bool CBaseDialog::CheckCancel() {
  if (m_cancelStateChanged) {
    EnableControl(kCancelControl, m_cancelAllowed);
    m_cancelStateChanged = false;
  }
  // Pumping comes before the press is read, so an interrupt that is already pending is reported by
  // this same call.
  PumpWaitingMessages();
  if (!m_cancelAllowed)
    return false;
  bool pressed = std::exchange(m_cancelPressed, false);
  // The interrupt mark is cleared only together with a taken press. The result is overwritten by
  // each call that gets this far, so TakeCancelConfirmed has to be asked before the next
  // CheckCancel.
  m_cancelConfirmed = pressed && std::exchange(m_cancelFromInterrupt, false);
  return pressed;
}

void CBaseDialog::PumpWaitingMessages() {
  // A window that cannot be cancelled leaves the request to one that can.
  if (!m_windowExists || !m_cancelAllowed)
    return;
  bool requested = m_hooks.takeInterrupt ? m_hooks.takeInterrupt() : InterruptSignals::TakeRequest();
  if (requested) {
    // An interrupt takes the same virtual path as a press of Cancel; the mark set after it tells
    // the two apart.
    OnCancel();
    m_cancelFromInterrupt = true;
  }
}

bool CBaseDialog::TakeCancelConfirmed() { return std::exchange(m_cancelConfirmed, false); }

void CBaseDialog::PrintLine(std::string_view line) const {
  if (m_hooks.printLine) {
    m_hooks.printLine(line);
    return;
  }
  // The precision bounds the output, because a string_view need not end with a zero.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

// Can be called at any time: a catcher that is still wanted is kept, not made anew.
void CBaseDialog::UpdateSignalCatching() {
  bool wanted = m_windowExists && m_cancelAllowed && m_hooks.catchSignals;
  if (wanted && m_signals == nullptr)
    m_signals = std::make_unique<InterruptSignals>();
  else if (!wanted)
    m_signals.reset();
}

void SetDlgItemTextIfExists(CBaseDialog& dialog, int32_t id, std::string_view text) { dialog.SetControlText(id, text); }

void SetDlgItemNumber(CBaseDialog& dialog, int32_t id, int32_t number) {
  // The longest value, -2147483648, takes 11 characters.
  char digits[16];
  // Any int32_t fits the buffer, so the conversion cannot fail.
  const char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  // to_chars writes no terminating zero, so the length comes from the end pointer.
  dialog.SetControlText(id, std::string_view(digits, static_cast<size_t>(end - digits)));
}

} // namespace zelkor
