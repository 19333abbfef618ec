/*
 * Decodes a shortcut's bytes into its target, working folder and arguments. ReadShellLink moves
 * one offset through the file: past the fixed header, then past each part that the header's flags
 * announce, so a wrong step would garble what is read after it. TReader holds the bytes and does
 * the decoding; Has must come before Number, which checks no bounds itself. A text entry cut short
 * ends the reading with nothing, while one not announced stays empty.
 */
#include "ShellLink.h"

#include <QString>
#include <cstdint>

#include "Files.h"

namespace {

// Where the header's fields are, and where the LinkInfo's ([MS-SHLLINK] 2.1, 2.3).
constexpr std::size_t HeaderSize = 0x4C;
constexpr std::size_t FlagsOffset = 0x14;
constexpr std::size_t LinkInfoFlagsOffset = 8;
constexpr std::size_t LocalBasePathOffsetOffset = 16;

// The header's flags: which parts follow it, and how its texts are written.
enum TLinkFlag : std::uint32_t {
    HasLinkTargetIdList = 0x01,
    HasLinkInfo = 0x02,
    HasName = 0x04,
    HasRelativePath = 0x08,
    HasWorkingDir = 0x10,
    HasArguments = 0x20,
    IsUnicode = 0x80,
};
// The LinkInfo's flag for a local path.
constexpr std::uint32_t VolumeIdAndLocalBasePath = 0x01;

class TReader {
public:
    explicit TReader(std::string bytes) : bytes_(std::move(bytes)) {}

    // Subtracts instead of adding, so a huge count cannot wrap around and pass.
    bool Has(std::size_t at, std::size_t count) const
    {
        return at <= bytes_.size() && count <= bytes_.size() - at;
    }

    // Little-endian, so it starts from the last byte: 4C 00 gives 0x4C.
    std::uint32_t Number(std::size_t at, std::size_t width) const
    {
        std::uint32_t value = 0;
        for (std::size_t i = width; i-- > 0;)
            value = value << 8 | static_cast<unsigned char>(bytes_[at + i]);
        return value;
    }

    // Empty when no NUL follows or the offset lies past the end: find reports both alike.
    std::string Text(std::size_t at) const
    {
        const std::size_t end = bytes_.find('\0', at);
        return end == std::string::npos ? std::string() : bytes_.substr(at, end - at);
    }

    // A StringData entry: a count of characters, then the characters.
    std::optional<std::string> CountedText(std::size_t& at, bool unicode) const
    {
        if (!Has(at, 2))
            return std::nullopt;
        const std::size_t characters = Number(at, 2);
        const std::size_t size = characters * (unicode ? 2 : 1);
        if (!Has(at + 2, size))
            return std::nullopt;
        std::string text = bytes_.substr(at + 2, size);
        // Moves only on success: three UTF-16 characters advance it by 2 + 6 = 8.
        at += 2 + size;
        if (unicode)
            text = QString::fromUtf16(reinterpret_cast<const char16_t*>(text.data()),
                                      static_cast<qsizetype>(characters))
                       .toStdString();
        // Wine counts the terminating NUL as well; Windows does not.
        while (!text.empty() && text.back() == '\0')
            text.pop_back();
        return text;
    }

private:
    std::string bytes_;
};

}

std::optional<TShellLink> ReadShellLink(const std::filesystem::path& file)
{
    const TReader link(FileBytes(file));
    if (!link.Has(0, HeaderSize) || link.Number(0, 4) != HeaderSize)
        return std::nullopt;
    const std::uint32_t flags = link.Number(FlagsOffset, 4);
    std::size_t at = HeaderSize;
    if (flags & HasLinkTargetIdList) {
        if (!link.Has(at, 2))
            return std::nullopt;
        // The list's size leaves out its own two bytes; the LinkInfo's, added below, counts from
        // its own start.
        at += 2 + link.Number(at, 2);
    }
    TShellLink result;
    if (flags & HasLinkInfo) {
        if (!link.Has(at, LocalBasePathOffsetOffset + 4))
            return std::nullopt;
        // The path's offset is relative to the LinkInfo's start, so the position must not move
        // before this.
        if (link.Number(at + LinkInfoFlagsOffset, 4) & VolumeIdAndLocalBasePath)
            result.target = link.Text(at + link.Number(at + LocalBasePathOffsetOffset, 4));
        at += link.Number(at, 4);
    }
    const bool unicode = flags & IsUnicode;
    // In file order: the name and relative path are read only to get past them.
    for (const std::uint32_t entry : {HasName, HasRelativePath, HasWorkingDir, HasArguments}) {
        if (!(flags & entry))
            continue;
        const std::optional<std::string> text = link.CountedText(at, unicode);
        if (!text)
            return std::nullopt;
        if (entry == HasWorkingDir)
            result.workingFolder = *text;
        else if (entry == HasArguments)
            result.arguments = *text;
    }
    return result;
}
