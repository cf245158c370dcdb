// Floating-point std::to_chars and std::from_chars for the web build, whose
// C++ library (emscripten 3.1.6's libc++) has only the integer ones. The
// build includes this before every file, so the game's sources stay as they
// are. Same results for the forms the game writes and reads: the shortest
// text that reads back to the same value, and plain decimal or exponent
// numbers read in the "C" locale (no leading space or '+', no hex).
#pragma once

#include <charconv>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000

namespace std {

namespace garden_charconv {

template <class T>
inline to_chars_result Shortest(char* first, char* last, T value) {
    char text[64];
    int n = 0;
    for (int precision = 1; precision <= (sizeof(T) == sizeof(float) ? 9 : 17); ++precision) {
        n = std::snprintf(text, sizeof text, "%.*g", precision, double(value));
        if (sizeof(T) == sizeof(float) ? std::strtof(text, nullptr) == float(value) : std::strtod(text, nullptr) == double(value))
            break;
    }
    if (n < 0 || n > last - first) return {last, errc::value_too_large};
    std::memcpy(first, text, size_t(n));
    return {first + n, errc()};
}

template <class T>
inline from_chars_result Read(const char* first, const char* last, T& value) {
    char text[128];
    const char* p = first;
    size_t n = size_t(last - first);
    if (n == 0 || *p == ' ' || *p == '\t' || *p == '\n' || *p == '+') return {first, errc::invalid_argument};
    if (n >= sizeof text) n = sizeof text - 1;
    std::memcpy(text, first, n);
    text[n] = 0;
    // "0x..." reads as the 0 before the x, as from_chars does.
    const size_t sign = text[0] == '-' ? 1 : 0;
    if (text[sign] == '0' && (text[sign + 1] == 'x' || text[sign + 1] == 'X')) text[sign + 1] = 0;
    char* end = nullptr;
    errno = 0;
    const T read = sizeof(T) == sizeof(float) ? T(std::strtof(text, &end)) : T(std::strtod(text, &end));
    if (end == text) return {first, errc::invalid_argument};
    if (errno == ERANGE) return {first + (end - text), errc::result_out_of_range};
    value = read;
    return {first + (end - text), errc()};
}

}  // namespace garden_charconv

inline to_chars_result to_chars(char* first, char* last, float value) { return garden_charconv::Shortest(first, last, value); }
inline to_chars_result to_chars(char* first, char* last, double value) { return garden_charconv::Shortest(first, last, value); }
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return garden_charconv::Read(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return garden_charconv::Read(first, last, value);
}

}  // namespace std

#endif
