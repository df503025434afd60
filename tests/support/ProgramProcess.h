// A program of the build run as a process through the shell, the way its
// callers start it: its exit code and its standard error.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace zelkor::test {

// The shell's quoting of one argument.
inline std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs the program with the arguments; its standard error goes through the
// file `errorsFile` into `errors`. The exit code, -1 when it did not exit.
inline int RunProgramProcess(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& errorsFile, std::string& errors) {
  std::string command = ShellQuoted(program);
  for (const std::string& argument : arguments)
    command += " " + ShellQuoted(argument);
  const int status = std::system((command + " 2>" + ShellQuoted(errorsFile)).c_str());
  errors = ReadFileText(errorsFile);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace zelkor::test
