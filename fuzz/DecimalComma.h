#pragma once
// Switching the C locale between "C" and one that writes a decimal comma, as a user's desktop may run
// the program. Which comma locale is used is found once; a machine without one fuzzes in "C" only.
#include <clocale>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace kestrava::fuzz {

inline const char* DecimalCommaLocale() {
    static const char* const found = [] () -> const char* {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8", "it_IT.UTF-8"}) {
            if (std::setlocale(LC_ALL, name) && std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
                std::setlocale(LC_ALL, "C");
                return name;
            }
        }
        std::setlocale(LC_ALL, "C");
        std::fprintf(stderr, "no decimal-comma locale installed: the runs stay in the C locale\n");
        return nullptr;
    }();
    return found;
}

// Returns whether the comma locale is now in force.
inline bool UseDecimalComma(bool comma) {
    const char* name = comma ? DecimalCommaLocale() : nullptr;
    std::setlocale(LC_ALL, name ? name : "C");
    return name != nullptr;
}

} // namespace kestrava::fuzz
