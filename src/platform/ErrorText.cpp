/*
 * Looks messages up in a "C" locale made once, or by strerror if that failed.
 */
#include "platform/ErrorText.h"

#include <cstring>

#include <locale.h>

namespace kestrava {

std::string ErrorText(int error) {
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c != locale_t(0) ? ::strerror_l(error, c) : std::strerror(error);
}

} // namespace kestrava
