/*
 * Sets up the process-wide module state at start-up and releases the card-pool lock at exit.
 * InitModuleEnvironment derives the install root from the running executable and records the
 * calling thread as the main one, so it belongs on that thread. It has to run before InitModule,
 * which builds the help file's path from InstallRoot.
 */
#include "core/ModuleEnvironment.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "core/ProcessContext.h"
#include "core/Texts.h"

namespace zelkor {
namespace {

// The icon-title font of a headless system: the point size the dialog zoom
// is calibrated against, so font scaling leaves the zoom as configured.
constexpr double kIconTitleFontPoints = 9.0;

// The link names the running executable whatever the working directory is. If it cannot be read,
// the error code overload gives an empty path instead of throwing.
std::filesystem::path ProgramPath() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec);
}

std::string ProgramFolder() {
  std::string folder = ProgramPath().parent_path().string();
  return folder.empty() ? folder : folder + '/';
}

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

std::string WithTrailingSeparator(std::string folder) {
  if (folder.empty() || !IsSeparator(folder.back()))
    folder.push_back('/');
  return folder;
}

} // namespace

void ModuleEnvironment::Reset() {
  InstallRoot.clear();
  ModuleNumber = 20;
  // No thread has this id, so IsMainThread is false until InitModuleEnvironment has run.
  MainThreadId = -1;
  AnyThread = true;
  RegistryEnabled = true;
  DatabaseAccessEnabled = true;
  HelpTopicsEnabled = true;
}

int32_t CurrentThreadId() {
  return static_cast<int32_t>(::gettid());
}

bool IsMainThread() {
  return CurrentThreadId() == ModuleEnvironment::MainThreadId;
}

// AnyThread is on after a reset, which opens the gate to every thread; the main-thread test counts
// only once it is off.
bool IsThreadGateOpen() {
  return ModuleEnvironment::AnyThread || IsMainThread();
}

// A program in the tools folder belongs to the folder above it. With T for kToolsFolderName,
// "/opt/app/T/" gives "/opt/app/", while "/opt/app" just gains its separator. "/T" gives "/",
// because the root separator is kept, and a bare "T" gives "./".
std::string InstallRootFor(std::string_view programFolder) {
  std::string folder(programFolder);
  if (!folder.empty() && IsSeparator(folder.back()))
    folder.pop_back();
  size_t lastSeparator = folder.find_last_of("/\\");
  std::string_view lastName = std::string_view(folder).substr(
      lastSeparator == std::string::npos ? 0 : lastSeparator + 1);
  if (!EqualsNoCase(lastName, kToolsFolderName))
    return WithTrailingSeparator(std::string(programFolder));
  if (lastSeparator == std::string::npos)
    return "./";
  return WithTrailingSeparator(folder.substr(0, lastSeparator == 0 ? 1 : lastSeparator));
}

void InitModuleEnvironment() {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  ModuleEnvironment::InstallRoot = InstallRootFor(ProgramFolder());
  ModuleEnvironment::MainThreadId = CurrentThreadId();
}

std::string GetImExFolder() {
  return ModuleEnvironment::InstallRoot + std::string(kImExFolderName) + '/';
}

void InitUIResources() {}

void InitModule(ProcessContext& context, int32_t moduleNumber) {
  ModuleEnvironment::ModuleNumber = moduleNumber;
  const CQZDataParams& settings = context.DataParams();
  if (settings.DialogFontCustomize()) {
    DialogFontSettings& font = context.FontSettings();
    font.m_fontName = settings.DialogFontName();
    // The factor multiplies what is already there, so a second call on the same context would
    // compound it: 1.0 with a multiplier of 1.5 becomes 1.5, then 2.25.
    font.m_zoomFactor *= settings.DialogFontSizeMul();
    font.m_fontScaling = true;
    font.m_zoomFactor *= kIconTitleFontPoints / 9.0;
  }
  if (ModuleEnvironment::HelpTopicsEnabled) {
    // A missing or broken help file has reported itself; start-up goes on.
    (void)context.HelpTopics().LoadHelpTopics(CSortQZHelpTopicArray::HelpFilePath(
        ModuleEnvironment::InstallRoot, ProgramPath().filename().string()));
  }
  // The lock is made for this module number only; for others the pointer is left as it was.
  if (moduleNumber == kSamePoolerModule)
    context.CardPoolLock() = std::make_unique<std::mutex>();
}

void AppExitCleanup(ProcessContext& context) {
  // The object model is closed first, so the lock still exists while that runs.
  context.Maker().CloseObjectModel(context);
  context.CardPoolLock().reset();
}

} // namespace zelkor
