#include "db/CoreStandIns.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace zelkor {

namespace {

bool g_quiet = false;

std::tm LocalNow() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  return parts;
}

} // namespace

SDate GetCurrentDate() {
  std::tm parts = LocalNow();
  return SDate{static_cast<int16_t>(parts.tm_year + 1900), static_cast<uint8_t>(parts.tm_mon + 1),
               static_cast<uint8_t>(parts.tm_mday)};
}

SDateTime GetCurrentDateTime() {
  std::tm parts = LocalNow();
  return SDateTime{static_cast<int16_t>(parts.tm_year + 1900), static_cast<uint8_t>(parts.tm_mon + 1),
                   static_cast<uint8_t>(parts.tm_mday),     static_cast<uint8_t>(parts.tm_hour),
                   static_cast<uint8_t>(parts.tm_min),      static_cast<uint8_t>(parts.tm_sec)};
}

bool IsNearlyZero(double x) {
  if (std::isnan(x) || std::fabs(x) > 0.001)
    return false;
  const double r = std::trunc(x * 100000.0);
  const double d = std::trunc(x * 1000000.0);
  double rounded = r;
  if (std::fmod(std::fabs(d), 10.0) >= 5.0)
    rounded = r >= 0 ? r + 1 : r - 1;
  return rounded == 0.0;
}

std::string FormatDoubleTrimmed(double x, int precision) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%.*f", precision, x);
  std::string text = buffer;
  const size_t dot = text.find('.');
  if (dot == std::string::npos)
    return text;
  if (text.back() >= '1' && text.back() <= '9') {
    size_t zeros = 0;
    for (size_t i = text.size() - 1; i > dot + 1 && text[i - 1] == '0'; --i)
      ++zeros;
    if (zeros > 4)
      text.pop_back();
  }
  while (text.back() == '0')
    text.pop_back();
  if (text.back() == '.')
    text.pop_back();
  return text;
}

bool StringToDouble(std::string& text, double& value) {
  value = 0;
  if (text.empty())
    return true;
  size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos)
    return false;
  size_t comma = text.find(',', start);
  if (comma != std::string::npos)
    text[comma] = '.';
  const char* begin = text.c_str() + start;
  char* end = nullptr;
  value = std::strtod(begin, &end);
  if (end == begin)
    return false;
  if (value == 0) {
    if (*begin == '-') {
      for (const char* p = begin + 1; *p != '\0' && *p != ' ' && *p != '\t'; ++p)
        if (*p != '0' && *p != '.')
          return false;
    } else if (*begin != '0') {
      return false;
    }
  }
  while (*end == ' ' || *end == '\t')
    ++end;
  return *end == '\0';
}

int32_t StringToLong(std::string_view text) {
  std::string copy(text);
  return static_cast<int32_t>(std::atol(copy.c_str()));
}

bool MakeValidFileName(std::string& name) {
  static constexpr struct {
    char from;
    char to;
  } kReplacements[] = {{':', '-'}, {'/', '-'}, {'\\', '-'}, {'>', '}'}, {'<', '{'},
                       {'?', ' '}, {'*', '-'}, {'|', '-'}, {'"', '-'}};
  for (char& c : name)
    for (const auto& replacement : kReplacements)
      if (c == replacement.from)
        c = replacement.to;
  return true;
}

bool IsQuiet() { return g_quiet; }
void SetQuiet(bool quiet) { g_quiet = quiet; }
bool ThreadGateOpen() { return true; }

std::string GetInstallRoot() { return "./"; }
std::string GetImExFolder() { return GetInstallRoot() + "ImEx/"; }

CTraceScope::CTraceScope(std::string_view, bool) {}
CTraceScope::~CTraceScope() = default;

} // namespace zelkor
