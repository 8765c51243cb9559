// tscsim-cli: the calculation of tscsim from the command line.
#include <clocale>
#include <cstring>
#include <iostream>

#include "cli/cli.h"

namespace {

// The first character of the locale's decimal separator, "." when it cannot
// be read or is not a single byte.
char LocaleDecimalSeparator() {
  if (!std::setlocale(LC_NUMERIC, "")) return '.';
  const char* point = std::localeconv()->decimal_point;
  const char separator = point && std::strlen(point) == 1 ? point[0] : '.';
  std::setlocale(LC_NUMERIC, "C");
  return separator;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const char separator = LocaleDecimalSeparator();
  return tscsim::RunCli(std::vector<std::string>(argv + 1, argv + argc), separator, std::cout,
                        std::cerr);
}
