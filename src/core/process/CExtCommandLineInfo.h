// The command line of a program: splits the arguments into switches and
// positional parameters and keeps every parameter, so that each program's
// parser only has to recognise its own switches.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelkor {

// One argument as the parser sees it: its text without the switch character
// and whether it was a switch.
struct CommandLineParam {
  std::string_view m_text;
  bool m_isFlag = false;
};

// A "-" argument is a switch unless the rest is a number ("-1" stays
// positional). A "/" argument is a switch only when the text before its first
// ':' or '=' holds no further '/': "/Quiet" and "/Input:/data/a.xml" are
// switches, "/home/u/a.xml" is a path.
CommandLineParam ClassifyArgument(std::string_view argument);

// The part of a text from a 0-based position to its end; empty when the
// position lies past the last character.
std::string StringMidFrom(std::string_view text, size_t position);

class CExtCommandLineInfo {
public:
  virtual ~CExtCommandLineInfo() = default;

  // Classifies every argument (argv[0] excluded) and hands it to ParseParam.
  void ParseCommandLine(std::span<const char* const> arguments);

  // Receives one parameter, its switch character already removed. This one
  // takes the first positional parameter as the file name and records the
  // parameter in the list of all parameters and in the whole line.
  virtual void ParseParam(std::string_view param, bool isFlag, bool isLast);

  std::string m_fileName;
  // Every parameter as ParseParam received it, in the order given.
  std::vector<std::string> m_allParams;
  // Every parameter as ParseParam received it, each followed by one blank.
  std::string m_wholeLine;
  // The arguments exactly as the program was given them: the workers take
  // their positional parameters from here, switch characters included.
  std::vector<std::string> m_rawArguments;
};

} // namespace zelkor
