/*
 * Sorts the program's arguments into switches and positional parameters. ParseCommandLine stores
 * each argument untouched, classifies it and passes the stripped text to the virtual ParseParam,
 * where a derived parser can step in. The results pile up in the public members, which nothing
 * here clears between calls.
 */
#include "core/process/CExtCommandLineInfo.h"

#include <charconv>

namespace zelkor {
namespace {

bool IsNumber(std::string_view text) {
  if (text.empty())
    return false;
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the whole text: "-1.5" stays positional, while "-1x" stops at the 'x' and
  // becomes a switch.
  return ec == std::errc() && end == text.data() + text.size();
}

} // namespace

std::string StringMidFrom(std::string_view text, size_t position) {
  if (position >= text.size())
    return {};
  return std::string(text.substr(position));
}

// The returned text is a view into the argument, so it lives no longer than the argument does.
CommandLineParam ClassifyArgument(std::string_view argument) {
  if (argument.empty())
    return {argument, false};
  std::string_view rest = argument.substr(1);
  if (argument.front() == '-')
    return IsNumber(rest) ? CommandLineParam{argument, false} : CommandLineParam{rest, true};
  if (argument.front() == '/') {
    std::string_view name = rest.substr(0, rest.find_first_of(":="));
    return name.find('/') == std::string_view::npos ? CommandLineParam{rest, true} : CommandLineParam{argument, false};
  }
  return {argument, false};
}

void CExtCommandLineInfo::ParseCommandLine(std::span<const char* const> arguments) {
  for (size_t i = 1; i < arguments.size(); ++i) {
    m_rawArguments.emplace_back(arguments[i]);
    CommandLineParam param = ClassifyArgument(arguments[i]);
    ParseParam(param.m_text, param.m_isFlag, i + 1 == arguments.size());
  }
}

void CExtCommandLineInfo::ParseParam(std::string_view param, bool isFlag, bool /*isLast*/) {
  // An empty positional argument leaves the name empty, so the next positional one still becomes
  // the file name.
  if (!isFlag && m_fileName.empty())
    m_fileName = param;
  m_wholeLine.append(param).push_back(' ');
  m_allParams.emplace_back(param);
}

} // namespace zelkor
