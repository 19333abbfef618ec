#include "settings/TextEncoding.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <optional>

namespace {

constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";
constexpr std::size_t ChunkBytes = 256;

const char* IconvName(TTextEncoding encoding)
{
    switch (encoding) {
    case TTextEncoding::Gb18030:
        return "GB18030";
    case TTextEncoding::Utf16Le:
        return "UTF-16LE";
    case TTextEncoding::Utf8:
        break;
    }
    return "UTF-8";
}

// What a byte that starts no character is skipped by: a whole unit, so
// that UTF-16 stays in step.
std::size_t UnitBytes(TTextEncoding encoding)
{
    return encoding == TTextEncoding::Utf16Le ? 2 : 1;
}

class TConverter {
public:
    TConverter(TTextEncoding from, TTextEncoding to) : handle_(iconv_open(IconvName(to), IconvName(from))) {}
    ~TConverter()
    {
        if (Opened())
            iconv_close(handle_);
    }
    TConverter(const TConverter&) = delete;
    TConverter& operator=(const TConverter&) = delete;

    // iconv_open reports failure as (iconv_t)-1.
    bool Opened() const { return handle_ != reinterpret_cast<iconv_t>(-1); } // NOLINT(performance-no-int-to-ptr)
    iconv_t Handle() const { return handle_; }

private:
    iconv_t handle_;
};

// Nothing when the bytes are not all characters of `from`, unless `lenient`
// lets U+FFFD stand for each unit that starts none and for a character cut
// off at the end.
std::optional<std::string> Convert(std::string_view bytes, TTextEncoding from, TTextEncoding to, bool lenient)
{
    const TConverter converter(from, to);
    if (!converter.Opened())
        return std::nullopt;
    std::string result;
    // iconv takes a non-const pointer but does not write through it.
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char chunk[ChunkBytes];
        char* out = chunk;
        std::size_t outLeft = sizeof chunk;
        const std::size_t converted = iconv(converter.Handle(), &in, &inLeft, &out, &outLeft);
        const int error = errno;
        result.append(chunk, static_cast<std::size_t>(out - chunk));
        if (converted != static_cast<std::size_t>(-1) || error == E2BIG)
            continue;
        if (!lenient || (error != EILSEQ && error != EINVAL))
            return std::nullopt;
        result += ReplacementCharacter;
        if (error == EINVAL)
            break;
        const std::size_t skipped = std::min(UnitBytes(from), inLeft);
        in += skipped;
        inLeft -= skipped;
    }
    return result;
}

} // namespace

bool IsUtf8(std::string_view bytes)
{
    return Convert(bytes, TTextEncoding::Utf8, TTextEncoding::Utf8, false).has_value();
}

std::string DecodeToUtf8(std::string_view bytes, TTextEncoding encoding)
{
    return Convert(bytes, encoding, TTextEncoding::Utf8, true).value_or(std::string());
}

std::string EncodeFromUtf8(std::string_view text, TTextEncoding encoding)
{
    return Convert(text, TTextEncoding::Utf8, encoding, true).value_or(std::string());
}
