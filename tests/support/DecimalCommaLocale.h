#pragma once
#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace kestrava::testing {

// The process in a locale that writes one half as "0,5", for one test, and back afterwards. The
// locale is set up by scripts/install-deps; without it the test fails rather than pass unseen.
class DecimalCommaLocale {
  public:
    DecimalCommaLocale() : previous_(std::setlocale(LC_ALL, nullptr)) {
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr ||
            std::localeconv()->decimal_point != std::string(","))
            ADD_FAILURE() << "the locale de_DE.UTF-8 is missing: run scripts/install-deps";
    }
    ~DecimalCommaLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

  private:
    std::string previous_;
};

} // namespace kestrava::testing
