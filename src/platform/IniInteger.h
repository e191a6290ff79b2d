#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quintar {

// An integer as profile files and the registry hold it: leading blanks, a sign, then decimal
// digits that fit 32 signed bits, or hexadecimal after "$" or "0x" (a 32-bit pattern); nothing
// when the text is not one. For UTF-16 text of any character type (char16_t, or wchar_t on
// Windows), so that the Windows layer, which has no Qt, reads the same integers.
template <class Char>
std::optional<std::int32_t> ParseIntegerText(std::basic_string_view<Char> text) {
    const auto hexDigit = [](Char c) {
        const auto u = static_cast<std::uint32_t>(c);
        if (u >= '0' && u <= '9')
            return int(u - '0');
        if (u >= 'a' && u <= 'f')
            return int(u - 'a' + 10);
        if (u >= 'A' && u <= 'F')
            return int(u - 'A' + 10);
        return -1;
    };
    const auto is = [&](std::size_t at, char c) {
        return at < text.size() && static_cast<std::uint32_t>(text[at]) == std::uint32_t(c);
    };
    std::size_t i = 0;
    while (is(i, ' '))
        ++i;
    bool negative = false;
    if (is(i, '+') || is(i, '-'))
        negative = is(i++, '-');

    int base = 10;
    if (is(i, '$')) {
        base = 16;
        ++i;
    } else if (is(i, '0') && (is(i + 1, 'x') || is(i + 1, 'X'))) {
        base = 16;
        i += 2;
    }
    if (i == text.size())
        return std::nullopt;

    // Decimal must fit a signed 32-bit value; hexadecimal is a 32-bit pattern.
    const std::uint64_t limit =
        base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0 || digit >= base)
            return std::nullopt;
        value = value * base + digit;
        if (value > limit)
            return std::nullopt;
    }
    const auto bits = static_cast<std::uint32_t>(value);
    return static_cast<std::int32_t>(negative ? 0u - bits : bits);
}

} // namespace quintar
