// The program's own command queue, in place of window messages posted to the
// main window: a program posts its job command at start, the job posts the
// exit command when it is done.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

namespace zelkor {

constexpr uint32_t kAppExitCommand = 57665;

class CommandQueue {
public:
  void Post(uint32_t command) { m_commands.push_back(command); }

  // Hands the commands to the handler in the order posted, including those
  // the handler posts, until the exit command is taken or none is left, so a
  // program ends whatever path its handler took. True when every handler
  // call succeeded.
  [[nodiscard]] bool Run(const std::function<bool(uint32_t command)>& handler);

private:
  std::deque<uint32_t> m_commands;
};

} // namespace zelkor
