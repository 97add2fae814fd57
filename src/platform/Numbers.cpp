#include "platform/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace kestrava::numbers {
namespace {

// Decimal digits and exponent of |value| rounded to 15 significant digits: value = 0.d1d2... * 10^exp10.
struct Decimal {
    std::string Digits; // 15 digits, no point
    int Exp10 = 0;      // position of the decimal point after the first `Exp10` digits
};

Decimal ToDecimal(double value) {
    char buf[64];
    // The same digits as printf's "%.14e" (both correctly rounded), at a fraction of its cost per pass.
    *std::to_chars(buf, buf + sizeof buf - 1, std::fabs(value), std::chars_format::scientific, 14).ptr = '\0';
    // buf = d.dddddddddddddde[+-]XX
    Decimal d;
    d.Digits.push_back(buf[0]);
    const char* p = buf + 2;
    while (*p && *p != 'e') d.Digits.push_back(*p++);
    d.Exp10 = std::atoi(p + 1) + 1;
    return d;
}

} // namespace

std::string Fixed(double value, int decimals) {
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
        // Whole numbers (every serial position in counts) are exact already: no digits to round.
        std::string out = value == 0 ? "0" : std::to_string(static_cast<long long>(value));
        if (decimals > 0) out.append(1, '.').append(static_cast<std::size_t>(decimals), '0');
        return out;
    }
    bool negative = value < 0;
    std::string intPart, fracPart;
    if (value == 0) {
        intPart = "0";
        fracPart.assign(static_cast<std::size_t>(decimals), '0');
    } else {
        Decimal d = ToDecimal(value);
        // Digit string with the point after position d.Exp10, padded with zeros as needed.
        std::string all = d.Digits;
        int pointPos = d.Exp10;
        if (pointPos <= 0) {
            all.insert(0, static_cast<std::size_t>(-pointPos + 1), '0');
            pointPos = 1;
        }
        int keep = pointPos + decimals; // digits kept before rounding
        while (static_cast<int>(all.size()) < keep + 1) all.push_back('0');
        bool roundUp = all[static_cast<std::size_t>(keep)] >= '5';
        all.resize(static_cast<std::size_t>(keep));
        if (roundUp) {
            int i = keep - 1;
            for (; i >= 0; --i) {
                if (all[static_cast<std::size_t>(i)] == '9') {
                    all[static_cast<std::size_t>(i)] = '0';
                } else {
                    ++all[static_cast<std::size_t>(i)];
                    break;
                }
            }
            if (i < 0) {
                all.insert(0, 1, '1');
                ++pointPos;
            }
        }
        intPart = all.substr(0, static_cast<std::size_t>(pointPos));
        fracPart = all.substr(static_cast<std::size_t>(pointPos));
        std::size_t nz = intPart.find_first_not_of('0');
        intPart = nz == std::string::npos ? "0" : intPart.substr(nz);
    }
    bool allZero = intPart == "0" && fracPart.find_first_not_of('0') == std::string::npos;
    std::string out = (negative && !allZero) ? "-" : "";
    out += intPart;
    if (decimals > 0) out += "." + fracPart;
    return out;
}

std::string UpToTwoDecimals(double value) {
    std::string s = Fixed(value, 2);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

std::string General(double value) {
    if (!std::isfinite(value)) return Fixed(value, 0);
    if (value == 0) return "0";
    char buf[64];
    // printf's "%.15g" digits, but never the process locale's decimal comma.
    *std::to_chars(buf, buf + sizeof buf - 1, value, std::chars_format::general, 15).ptr = '\0';
    std::string s = buf;
    // Upper-case exponent as the program's other texts write it (1E-05).
    for (char& c : s)
        if (c == 'e') c = 'E';
    return s;
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The decimal exponent of the leading digit of a number in the form [sign]digits[.digits][eN], with
// "." whatever the locale: > 0 for |value| >= 1.
long Magnitude(const std::string& num) {
    std::size_t at = num.find_first_of("123456789");
    const std::size_t point = num.find('.');
    const std::size_t mantissaEnd = std::min(num.find('e'), num.size());
    if (at == std::string::npos || at >= mantissaEnd) return 0;
    long magnitude = 0;
    if (point == std::string::npos || point > at) {
        magnitude = static_cast<long>(std::min(point, mantissaEnd) - at);
    } else {
        magnitude = -static_cast<long>(at - point - 1);
    }
    if (mantissaEnd < num.size()) magnitude += std::strtol(num.c_str() + mantissaEnd + 1, nullptr, 10);
    return magnitude;
}

// A number text of the form above into a double, with "." whatever the process locale. A number too
// large for a double is no number at all (false); one too small to tell from 0 is 0.
bool ToDouble(const std::string& num, double& result) {
    const char* first = num.c_str();
    const char* last = first + num.size();
    if (*first == '+') ++first; // from_chars takes no plus sign
    const auto [end, error] = std::from_chars(first, last, result);
    if (error == std::errc::result_out_of_range) {
        if (Magnitude(num) > 0) return false;
        result = 0;
        return true;
    }
    return error == std::errc() && end == last && std::isfinite(result);
}

// Parses the leading number after removing blanks; returns the count of characters consumed in the
// blank-free text, 0 if there is no number.
std::size_t ParseLeading(std::string_view text, double& result) {
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (!IsBlank(c)) s.push_back(c);
    std::size_t i = 0;
    std::string num;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) num.push_back(s[i++]);
    std::size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') { num.push_back(s[i++]); ++digits; }
    if (i < s.size() && s[i] == '.') {
        num.push_back(s[i++]);
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') { num.push_back(s[i++]); ++digits; }
    }
    if (digits == 0) { result = 0; return 0; }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::size_t j = i + 1;
        std::string exp = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp.push_back(s[j++]);
        std::size_t expDigits = 0;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9' && expDigits < 6) { exp.push_back(s[j++]); ++expDigits; }
        if (expDigits > 0) { num += exp; i = j; }
    }
    if (!ToDouble(num, result)) {
        result = 0;
        return 0;
    }
    return i == 0 ? 1 : i;
}

} // namespace

double Read(std::string_view text) {
    double v = 0;
    ParseLeading(text, v);
    return v;
}

bool IsNumber(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    std::string_view core = text.substr(b, e - b);
    if (core.empty()) return false;
    for (char c : core)
        if (IsBlank(c)) return false;
    double v = 0;
    return ParseLeading(core, v) == core.size();
}

double RoundedToDigits(double value, int digits) {
    if (value == 0 || !std::isfinite(value)) return value;
    const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(value))) - digits + 1);
    return std::round(value / unit) * unit;
}

} // namespace kestrava::numbers
