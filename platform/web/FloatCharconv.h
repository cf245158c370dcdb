// Floating-point std::to_chars and std::from_chars for the web build, whose
// C++ library (emscripten 3.1.6's libc++) has only the integer ones. The
// build includes this before every file, so the game's sources stay as they
// are. Same results for the forms the game writes and reads: the shortest
// text that reads back to the same value, and plain decimal or exponent
// numbers read in the "C" locale (no leading space or '+', no hex).
#pragma once

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

// The two conversions, for any build (so the desktop tests can hold them
// against the standard library's).
namespace garden::charconv {

// The fewest significant digits that read back to `value`, written in plain
// or exponent form, whichever is shorter (plain on a tie), as the standard's
// to_chars without a format does.
template <class T>
inline std::to_chars_result Shortest(char* first, char* last, T value) {
    std::string out;
    if (std::isnan(value)) {
        out = std::signbit(value) ? "-nan" : "nan";
    } else if (std::isinf(value)) {
        out = value < 0 ? "-inf" : "inf";
    } else if (value == 0) {
        out = std::signbit(value) ? "-0" : "0";
    } else {
        char sci[64];
        const int most = sizeof(T) == sizeof(float) ? 9 : 17;
        for (int digits = 1; digits <= most; ++digits) {
            std::snprintf(sci, sizeof sci, "%.*e", digits - 1, double(value));
            const bool back = sizeof(T) == sizeof(float) ? std::strtof(sci, nullptr) == float(value)
                                                         : std::strtod(sci, nullptr) == double(value);
            if (back) break;
        }
        // sci is [-]d[.ddd]e±XX: its digits and exponent.
        std::string text(sci), digits;
        const bool negative = text[0] == '-';
        const size_t e = text.find('e');
        for (size_t i = negative ? 1 : 0; i < e; ++i)
            if (text[i] != '.') digits += text[i];
        while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
        const int exponent = std::atoi(text.c_str() + e + 1);
        std::string fixed;
        if (exponent >= 0) {
            fixed = digits.substr(0, std::min(digits.size(), size_t(exponent) + 1));
            if (fixed.size() < size_t(exponent) + 1) fixed.append(size_t(exponent) + 1 - fixed.size(), '0');
            if (digits.size() > size_t(exponent) + 1) fixed += "." + digits.substr(size_t(exponent) + 1);
        } else {
            fixed = "0." + std::string(size_t(-exponent - 1), '0') + digits;
        }
        char power[16];
        std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
        const std::string scientific = digits.substr(0, 1) + (digits.size() > 1 ? "." + digits.substr(1) : "") + power;
        out = (negative ? "-" : "") + (fixed.size() <= scientific.size() ? fixed : scientific);
    }
    if (std::ptrdiff_t(out.size()) > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, out.data(), out.size());
    return {first + out.size(), std::errc()};
}

template <class T>
inline std::from_chars_result Read(const char* first, const char* last, T& value) {
    char text[128];
    const char* p = first;
    size_t n = size_t(last - first);
    if (n == 0 || *p == ' ' || *p == '\t' || *p == '\n' || *p == '+') return {first, std::errc::invalid_argument};
    if (n >= sizeof text) n = sizeof text - 1;
    std::memcpy(text, first, n);
    text[n] = 0;
    // "0x..." reads as the 0 before the x, as from_chars does.
    const size_t sign = text[0] == '-' ? 1 : 0;
    if (text[sign] == '0' && (text[sign + 1] == 'x' || text[sign + 1] == 'X')) text[sign + 1] = 0;
    char* end = nullptr;
    errno = 0;
    const T read = sizeof(T) == sizeof(float) ? T(std::strtof(text, &end)) : T(std::strtod(text, &end));
    if (end == text) return {first, std::errc::invalid_argument};
    if (errno == ERANGE) return {first + (end - text), std::errc::result_out_of_range};
    value = read;
    return {first + (end - text), std::errc()};
}

}  // namespace garden::charconv

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000

namespace std {

inline to_chars_result to_chars(char* first, char* last, float value) { return garden::charconv::Shortest(first, last, value); }
inline to_chars_result to_chars(char* first, char* last, double value) { return garden::charconv::Shortest(first, last, value); }
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return garden::charconv::Read(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return garden::charconv::Read(first, last, value);
}

}  // namespace std

#endif
