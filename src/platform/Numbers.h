#pragma once
#include <string>
#include <string_view>

// Numbers to text and back, the same way everywhere in the program.
namespace kestrava::numbers {

// Fixed point with `decimals` decimals ("0.0" is 1, "0.00" is 2): rounded half away from zero on the
// value's decimal digits (after rounding to 15 significant digits), minus sign for negatives, never
// "-0.0", no thousands separators.
std::string Fixed(double value, int decimals);
inline std::string Fixed1(double value) { return Fixed(value, 1); }
inline std::string Fixed2(double value) { return Fixed(value, 2); }
// "0.0 " and "0.00 ": the history-line forms with a trailing blank.
inline std::string History1(double value) { return Fixed(value, 1) + " "; }
inline std::string History2(double value) { return Fixed(value, 2) + " "; }
// "0.##": at most two decimals, no trailing zeros, no trailing point.
std::string UpToTwoDecimals(double value);
// Plain general number: up to 15 significant digits, no trailing zeros, no separators.
std::string General(double value);
// The value rounded to `digits` significant digits (0, infinities and NaN as they are).
double RoundedToDigits(double value, int digits);

// The leading numeric part of typed text: blanks (space, tab, line feed, carriage return) are skipped
// wherever they occur, then an optional sign, digits, one ".", an exponent (E or D). Empty or
// non-numeric text reads as 0.
double Read(std::string_view text);
// True when the whole text (blanks around it allowed) is one number.
bool IsNumber(std::string_view text);

} // namespace kestrava::numbers
