/*
 * Gives a program its name and derived id, plus default startup steps that succeed without doing
 * anything.
 */
#include "platform/Application.h"

#include "core/CQZBaseCommandLineInfo.h"

namespace zelkor {

// m_appId is built from m_programName, so the class must declare m_programName first: members are
// initialised in declaration order.
Application::Application(std::string_view programName)
    : m_programName(programName), m_appId("Zelkor." + m_programName) {}

Application::~Application() = default;

std::unique_ptr<CQZBaseCommandLineInfo> Application::MakeCommandLineInfo() const {
  return std::make_unique<CQZBaseCommandLineInfo>();
}

bool Application::ApplySwitches(const CQZBaseCommandLineInfo&) {
  return true;
}

bool Application::OpenDocument() {
  return true;
}

} // namespace zelkor
