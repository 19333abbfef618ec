#include "settings/TextEncoding.h"

#include <cstring>
#include <windows.h>

namespace {

// Windows' name for GB18030, and for GBK, the code page of a Chinese
// Windows, of which GB18030 is the superset.
constexpr UINT Gb18030CodePage = 54936;
constexpr wchar_t ReplacementCharacter = 0xFFFD;
constexpr UINT GbkCodePage = 936;

// Wine (8.0) has no GB18030: GBK reads and writes every title a Chinese
// Windows wrote, where a code page it lacks would turn each into nothing.
UINT CodePage(TTextEncoding encoding)
{
    if (encoding == TTextEncoding::Utf8)
        return CP_UTF8;
    static const UINT gb = IsValidCodePage(Gb18030CodePage) ? Gb18030CodePage : GbkCodePage;
    return gb;
}

std::wstring Widened(std::string_view bytes, UINT codePage)
{
    if (bytes.empty())
        return {};
    const int size = static_cast<int>(bytes.size());
    std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0)),
                      L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::string Narrowed(const std::wstring& wide, UINT codePage)
{
    if (wide.empty())
        return {};
    const int size = static_cast<int>(wide.size());
    std::string bytes(static_cast<std::size_t>(
                          WideCharToMultiByte(codePage, 0, wide.data(), size, nullptr, 0, nullptr, nullptr)),
                      '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), size, bytes.data(), static_cast<int>(bytes.size()), nullptr,
                        nullptr);
    return bytes;
}

// UTF-16LE is what Windows holds text in already; an odd byte at the end
// is a character cut off.
std::wstring Wide(std::string_view bytes, TTextEncoding encoding)
{
    if (encoding != TTextEncoding::Utf16Le)
        return Widened(bytes, CodePage(encoding));
    std::wstring wide(bytes.size() / 2, L'\0');
    std::memcpy(wide.data(), bytes.data(), wide.size() * sizeof(wchar_t));
    if (bytes.size() % 2 != 0)
        wide += ReplacementCharacter;
    return wide;
}

std::string Bytes(const std::wstring& wide, TTextEncoding encoding)
{
    if (encoding != TTextEncoding::Utf16Le)
        return Narrowed(wide, CodePage(encoding));
    return std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(wchar_t));
}

} // namespace

bool IsUtf8(std::string_view bytes)
{
    return bytes.empty() || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(),
                                                static_cast<int>(bytes.size()), nullptr, 0) != 0;
}

std::string DecodeToUtf8(std::string_view bytes, TTextEncoding encoding)
{
    return Narrowed(Wide(bytes, encoding), CP_UTF8);
}

std::string EncodeFromUtf8(std::string_view text, TTextEncoding encoding)
{
    return Bytes(Widened(text, CP_UTF8), encoding);
}
