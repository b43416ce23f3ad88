// The number parser on any token: it reads only the token's own bytes (the
// copy handed to it is exactly that long, so a read past it is caught), and
// a number means the same under every prefix that can write it.
#include "console/input.hpp"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

bool parse(const std::string& text, std::uint32_t& value) {
    const auto copy = std::make_unique<std::uint8_t[]>(text.size());
    std::memcpy(copy.get(), text.data(), text.size());
    return console::parse_unsigned(copy.get(), static_cast<std::uint8_t>(text.size()), value);
}

std::string digits(std::uint32_t value, std::uint32_t base, const char* alphabet) {
    std::string out;
    do {
        out.insert(out.begin(), alphabet[value % base]);
        value /= base;
    } while (value != 0);
    return out;
}

void must_agree(const std::string& text, bool valid, std::uint32_t value) {
    std::uint32_t other = 0;
    if (parse(text, other) != valid || (valid && other != value)) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 255) {
        return 0;
    }
    const std::string token(reinterpret_cast<const char*>(data), size);
    std::uint32_t value = 0;
    const bool valid = parse(token, value);

    // The same token under the other hexadecimal prefixes.
    for (const char* from : {"$", "0x", "0X", "x", "X"}) {
        if (token.rfind(from, 0) == 0 && token.size() > std::strlen(from)) {
            const std::string rest = token.substr(std::strlen(from));
            if (rest.rfind('x', 0) == 0 || rest.rfind('X', 0) == 0) {
                continue; // "0" then "x..." is a different token
            }
            for (const char* to : {"$", "0x", "0X", "x", "X", "+$", "+0x"}) {
                must_agree(to + rest, valid, value);
            }
        }
    }
    // A number written in every base and with every prefix.
    if (valid) {
        const char* lower = "0123456789abcdef";
        const char* upper = "0123456789ABCDEF";
        for (const std::string& form :
             {digits(value, 10, lower), "+" + digits(value, 10, lower),
              "0" + digits(value, 10, lower), "$" + digits(value, 16, upper),
              "$" + digits(value, 16, lower), "0x" + digits(value, 16, lower),
              "x" + digits(value, 16, upper), "&" + digits(value, 8, lower),
              "%" + digits(value, 2, lower)}) {
            must_agree(form, true, value);
        }
    }
    return 0;
}
