#include "app/Application.h"

#include "core/CQZBaseCommandLineInfo.h"
#include "core/ProcessContext.h"
#include "db/CDBMetabase.h"

namespace zelkor {

Application::Application(std::string_view programName)
    : m_programName(programName), m_appId("Zelkor." + m_programName) {}

Application::~Application() = default;

std::unique_ptr<CQZBaseCommandLineInfo> Application::MakeCommandLineInfo() const {
  return std::make_unique<CQZBaseCommandLineInfo>();
}

bool Application::ApplySwitches(const CQZBaseCommandLineInfo&) { return true; }

bool Application::OpenDocument() {
  const ProcessContext* context = ProcessContext::Current();
  CDBMetabase* metabase = context == nullptr ? nullptr : context->Metabase();
  if (metabase == nullptr)
    return true;
  // Both report their own failure.
  return metabase->DBInit() && metabase->DBLoadData();
}

} // namespace zelkor
