/*
 * Computes day numbers by calendar arithmetic, and holds the process-wide quiet flag beside a gate
 * that is open and a root relative to the working directory.
 */
#include "db/CoreStandIns.h"

namespace zelkor {

namespace {

bool g_quiet = false;

int64_t DaysFromCivil(int y, unsigned m, unsigned d) {
  // Years are counted from March, so a leap day falls at the year's end.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

} // namespace

double DateTimeToDayNumber(const SDateTime& value) {
  // 2000-01-02 12:00 gives 1.5; earlier dates are negative.
  const int64_t days = DaysFromCivil(value.year, value.month, value.day) - DaysFromCivil(2000, 1, 1);
  return static_cast<double>(days) + (value.hour * 3600.0 + value.minute * 60.0 + value.second) / 86400.0;
}

bool IsQuiet() { return g_quiet; }
void SetQuiet(bool quiet) { g_quiet = quiet; }
bool ThreadGateOpen() { return true; }

std::string GetInstallRoot() { return "./"; }

} // namespace zelkor
