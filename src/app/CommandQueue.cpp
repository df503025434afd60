/*
 * Runs posted commands first in, first out; a failed one does not stop those behind it.
 */
#include "app/CommandQueue.h"

namespace zelkor {

bool CommandQueue::Run(const std::function<bool(uint32_t command)>& handler) {
  bool succeeded = true;
  while (!m_commands.empty()) {
    uint32_t command = m_commands.front();
    m_commands.pop_front();
    if (command == kAppExitCommand)
      break;
    // The handler call stands first: swapped, one failure would skip all later commands.
    succeeded = handler(command) && succeeded;
  }
  m_commands.clear();
  return succeeded;
}

} // namespace zelkor
