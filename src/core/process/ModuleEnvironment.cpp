/*
 * Prepares the environment that the rest of the program reads, and takes down the core's share of
 * it at exit. InitModuleEnvironment derives the install root from the program directory held by
 * the log settings, so those must be filled in first. InitModule in turn needs that root for the
 * help file and needs the user settings loaded for the dialog font. The environment is looked up
 * through Current() on each use, so the values belong to whichever process context is live at that
 * moment.
 */
#include "core/process/ModuleEnvironment.h"

#include <array>
#include <cstdlib>
#include <ctime>

#include <unistd.h>

#include "core/files/AppLog.h"
#include "core/process/ProcessContext.h"
#include "core/texts/StringTable.h"
#include "core/texts/Texts.h"

namespace zelkor {
namespace {

// String-table texts of the shared name lists.
struct NameListText {
  uint32_t m_id;
  // The member of DateNames that receives the text, so that one loop can fill all the lists.
  std::string DateNames::*m_list;
};

constexpr std::array<NameListText, 5> kNameListTexts{{
    {28674, &DateNames::dayNames},
    {28675, &DateNames::monthNames},
    {28676, &DateNames::monthNamesLower},
    {28677, &DateNames::monthNamesGenitive},
    {28678, &DateNames::monthAbbreviations},
}};
constexpr uint32_t kYesTextId = 28672;
constexpr uint32_t kNoTextId = 28673;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::string WithTrailingSeparator(std::string folder) {
  if (folder.empty() || !IsSeparator(folder.back()))
    folder.push_back('/');
  return folder;
}

} // namespace

int32_t CurrentThreadId() { return static_cast<int32_t>(::gettid()); }

bool IsMainThread() { return CurrentThreadId() == ModuleEnvironment::Current().MainThreadId; }

// While AnyThread is on, the thread ids are not compared at all. With it off, no thread passes
// until InitModuleEnvironment has replaced the initial id of -1.
bool IsThreadGateOpen() { return ModuleEnvironment::Current().AnyThread || IsMainThread(); }

std::string InstallRootFor(std::string_view programFolder) {
  std::string folder(programFolder);
  // The trailing separator has to go first, or the last name of "/opt/z/Tools/" would be empty and
  // not be recognised as the tools folder.
  if (!folder.empty() && IsSeparator(folder.back()))
    folder.pop_back();
  size_t lastSeparator = folder.find_last_of("/\\");
  std::string_view lastName =
      std::string_view(folder).substr(lastSeparator == std::string::npos ? 0 : lastSeparator + 1);
  if (!EqualsNoCase(lastName, kToolsFolderName))
    return WithTrailingSeparator(std::string(programFolder));
  if (lastSeparator == std::string::npos)
    return "./";
  // "/opt/z/Tools" gives "/opt/z/". For "/Tools" the only separator is at position 0, and keeping
  // one character leaves the root "/" instead of an empty text.
  return WithTrailingSeparator(folder.substr(0, lastSeparator == 0 ? 1 : lastSeparator));
}

void InitModuleEnvironment() {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  ModuleEnvironment::Current().InstallRoot = InstallRootFor(AppLog::Process().Settings().programDirectory);
  // Whichever thread makes this call counts as the main thread from then on.
  ModuleEnvironment::Current().MainThreadId = CurrentThreadId();
}

std::string GetImExFolder() { return ModuleEnvironment::Current().InstallRoot + std::string(kImExFolderName) + '/'; }

void InitUIResources(ProcessContext& context) {
  SharedConstants& texts = context.SharedTexts();
  // The present texts are fetched first because both are set together below; a text missing from
  // the table is thus written back unchanged.
  std::string yes = texts.YesNoText(true);
  std::string no = texts.YesNoText(false);
  if (HasResourceString(kYesTextId))
    yes = LoadResourceString(kYesTextId);
  if (HasResourceString(kNoTextId))
    no = LoadResourceString(kNoTextId);
  texts.SetYesNoTexts(std::move(yes), std::move(no));
  for (const NameListText& entry : kNameListTexts)
    if (HasResourceString(entry.m_id))
      context.SharedDateNames().*entry.m_list = LoadResourceString(entry.m_id);
}

void InitModule(ProcessContext& context, int32_t moduleNumber) {
  ModuleEnvironment::Current().ModuleNumber = moduleNumber;
  const CQZDataParams& settings = context.DataParams();
  if (settings.DialogFontCustomize()) {
    DialogFontSettings& font = context.FontSettings();
    font.m_fontName = settings.DialogFontName();
    // Multiplies the zoom already there, so each call scales again: with a multiplier of 1.2, a
    // zoom of 1.0 becomes 1.2 and after a second call 1.44.
    font.m_zoomFactor *= settings.DialogFontSizeMul();
    EnableFontScaling(font);
  }
  if (ModuleEnvironment::Current().HelpTopicsEnabled) {
    const std::string path = CSortQZHelpTopicArray::HelpFilePath(ModuleEnvironment::Current().InstallRoot,
                                                                 AppLog::Process().Settings().programFileName);
    (void)context.HelpTopics().LoadHelpTopics(path); // a missing or broken help file reported itself; start-up goes on
  }
  // For other module numbers no lock is made here, and the pointer stays as it was.
  if (moduleNumber == kSamePoolerModule)
    context.CardPoolLock() = std::make_unique<std::mutex>();
}

void AppExitCleanup(ProcessContext& context) {
  // The model is closed while the card-pool lock still exists; resetting the lock afterwards does
  // nothing if none was made.
  context.Maker().CloseObjectModel(context);
  context.CardPoolLock().reset();
}

} // namespace zelkor
