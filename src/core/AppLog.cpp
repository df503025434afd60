/*
 * Appends error lines to a log in the working directory and prints messages on standard error.
 */
#include "core/AppLog.h"

#include <cstdio>
#include <string>

namespace zelkor {

void LogError(std::string_view text) {
  std::FILE* file = std::fopen("_AppLog.dat", "a");
  if (file == nullptr)
    return;
  std::string line(text);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), file);
  std::fclose(file);
}

void ShowErrorMessage(std::string_view text) {
  // The precision passes the length, because a string_view need not end in a null character.
  std::fprintf(stderr, "error: %.*s\n", static_cast<int>(text.size()), text.data());
}

void ShowInfoMessage(std::string_view text) {
  std::fprintf(stderr, "info: %.*s\n", static_cast<int>(text.size()), text.data());
}

} // namespace zelkor
