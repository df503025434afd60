// The module environment of the running program (install root, module
// number, main thread, the process-wide switches) and the start-up and exit
// routines every program calls in a fixed order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelkor {

class ProcessContext;

struct ModuleEnvironment {
  // The folder above the shared folders "ImEx", "Help", "LabFarm" and
  // "LocalDataCache", with a trailing '/'; empty until InitModuleEnvironment.
  std::string InstallRoot;
  // The running program's number in the system's module list.
  int32_t ModuleNumber = 20;
  // The kernel thread id of the thread that ran InitModuleEnvironment.
  int32_t MainThreadId = -1;
  // Opens the thread gate for every thread; nothing in these programs
  // turns it off.
  bool AnyThread = true;
  // Read and write the user settings file; the workers turn it off.
  bool RegistryEnabled = true;
  // Send statements to databases; the workers turn it off.
  bool DatabaseAccessEnabled = true;
  // Load the help topics in InitModule; every program turns it off.
  bool HelpTopicsEnabled = true;
  // Set by the set-difference grid workers before start-up: the task check
  // then accepts any hypothesis limit and reads no output keywords, because
  // every hypothesis travels back in the result file.
  bool GridWorker = false;

  // The environment of the live process context; before main builds one
  // (and in tests that build none), the one that stands outside any context.
  static ModuleEnvironment& Current();
};

// Module numbers of the programs and of the in-process pooler, the one module
// that guards per-thread property-card pools.
constexpr int32_t kImporterModule = 15;
constexpr int32_t kExporterModule = 14;
constexpr int32_t kClusteringWorkerModule = 110;
constexpr int32_t kSDKLWorkerModule = 60;
constexpr int32_t kSD4ftWorkerModule = 70;
constexpr int32_t kSamePoolerModule = 204;

int32_t CurrentThreadId();
bool IsMainThread();
// Progress updates, timed log scopes and database writes pass this gate.
bool IsThreadGateOpen();

// The install root for a program folder: the folder itself, or its parent
// when the folder is named "Tools" (case ignored); with a trailing '/'.
std::string InstallRootFor(std::string_view programFolder);

// Seeds the C random generator, sets the install root from the program's
// folder (the log's program directory, set by the utility start-up) and
// records the main thread.
void InitModuleEnvironment();

// The install root followed by "ImEx/".
std::string GetImExFolder();

// Replaces the Yes/No texts and the name lists by the program's string-table
// texts; a text the table lacks keeps the utility start-up's Czech one.
// Headless: the screen resolution stays 96 and no report font is made.
void InitUIResources(ProcessContext& context);

// The module hook: stores the module number, applies the dialog-font
// settings, loads the help topics when enabled and makes the card-pool lock
// for the in-process pooler.
void InitModule(ProcessContext& context, int32_t moduleNumber);

// The core's part of the program's exit: closes the object model and drops
// the card-pool lock.
void AppExitCleanup(ProcessContext& context);

} // namespace zelkor
