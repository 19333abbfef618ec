/*
 * Chooses between two paths by the file's first two bytes. Without the mark, the bytes go to
 * PrivateProfile as they are; with it, they are decoded to UTF-8, handled there, and for a write
 * encoded again behind a new mark.
 */
#include "settings/ProfileFile.h"

#include "settings/PrivateProfile.h"
#include "settings/TextEncoding.h"

namespace {

constexpr std::string_view Utf16ByteOrderMark = "\xFF\xFE";

bool IsUtf16(std::string_view file)
{
    // A file shorter than the mark gives a shorter piece, which never equals it.
    return file.substr(0, Utf16ByteOrderMark.size()) == Utf16ByteOrderMark;
}

std::string Utf16Text(std::string_view file)
{
    return DecodeToUtf8(file.substr(Utf16ByteOrderMark.size()), TTextEncoding::Utf16Le);
}

std::string Utf16File(std::string_view text)
{
    return std::string(Utf16ByteOrderMark).append(EncodeFromUtf8(text, TTextEncoding::Utf16Le));
}

} // namespace

namespace ProfileFile {

std::optional<std::string> Read(std::string_view file, std::string_view section, std::string_view key)
{
    return IsUtf16(file) ? PrivateProfile::Read(Utf16Text(file), section, key)
                         : PrivateProfile::Read(file, section, key);
}

std::optional<std::string> Write(std::string_view file, std::string_view section, std::string_view key,
                                 std::string_view value)
{
    if (!IsUtf16(file))
        return PrivateProfile::Write(file, section, key, value);
    const std::string text = Utf16Text(file);
    // A lone surrogate or an odd byte would come back as U+FFFD.
    if (Utf16File(text) != file)
        return std::nullopt;
    // The text around it is UTF-8 by now, so the value must be as well before it is spliced in.
    const std::string valueText = IsUtf8(value) ? std::string(value) : DecodeToUtf8(value, TTextEncoding::Gb18030);
    const std::optional<std::string> written = PrivateProfile::Write(text, section, key, valueText);
    return written ? std::optional(Utf16File(*written)) : std::nullopt;
}

} // namespace ProfileFile
