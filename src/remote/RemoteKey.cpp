/*
 * Makes, recognises and compares the 32-digit hex secrets that serve as control key and pairing
 * ids, keeping no state between calls.
 */
#include "remote/RemoteKey.h"

#include <QRandomGenerator>
#include <array>
#include <cstdint>

namespace {
constexpr std::size_t KeyWords = 4; // 4 × 32 bits
constexpr std::size_t KeyDigits = KeyWords * 8;
}

std::string MakeRemoteKey()
{
    std::array<std::uint32_t, KeyWords> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    static const char hex[] = "0123456789abcdef";
    std::string key;
    // Highest four bits first, so the word 0x0A2B3C4D gives "0a2b3c4d", leading zero included.
    for (std::uint32_t word : words)
        for (int shift = 28; shift >= 0; shift -= 4)
            key += hex[(word >> shift) & 0xF];
    return key;
}

bool IsRemoteKey(const std::string& text)
{
    if (text.size() != KeyDigits)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

bool SameKey(const std::string& expected, const std::string& given)
{
    // Every byte of the expected key is looked at, whatever was given.
    unsigned difference = expected.size() ^ given.size();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The index wraps to stay inside a shorter text; the sizes mixed into difference already
        // make the two unequal.
        const char other = given.empty() ? '\0' : given[i % given.size()];
        difference |= static_cast<unsigned char>(expected[i] ^ other);
    }
    // An empty expected key matches nothing, not even an empty text.
    return difference == 0 && !expected.empty();
}
