/*
 * Reads a stored value as text and picks the bytes to write back. An unedited value returns its
 * original bytes, including the part past the limit that the text never showed.
 */
#include "settings/StoredText.h"

namespace {

// A GB18030 four-byte sequence has a digit for its second byte; no one- or
// two-byte character does.
bool HasFourByteCharacter(std::string_view gb18030)
{
    for (std::size_t i = 0; i < gb18030.size(); ++i) {
        if (static_cast<unsigned char>(gb18030[i]) < 0x80)
            continue;
        if (i + 1 < gb18030.size() && gb18030[i + 1] >= '0' && gb18030[i + 1] <= '9')
            return true;
        // Steps over the second byte, so it is not taken for a lead: in B0 A1 31, A1 before the
        // digit 31 would falsely match.
        ++i;
    }
    return false;
}

} // namespace

TStoredText ReadStoredText(std::string_view value, std::size_t limit)
{
    const TTextEncoding encoding = IsUtf8(value) ? TTextEncoding::Utf8 : TTextEncoding::Gb18030;
    return TStoredText{std::string(value), encoding, DecodeToUtf8(value.substr(0, limit), encoding)};
}

std::string StoredBytesFor(const std::string& text, const std::optional<TStoredText>& previous)
{
    if (previous && previous->text == text)
        return previous->bytes;
    if (!previous || previous->encoding == TTextEncoding::Utf8)
        return text;
    const std::string encoded = EncodeFromUtf8(text, previous->encoding);
    return HasFourByteCharacter(encoded) ? text : encoded;
}
