/*
 * Maps installed paths into the unpacked package and reads its key-value files; the root is fixed
 * at compile time.
 */
#include "PackageTree.h"

#include <fstream>

#include "Processes.h"

namespace fs = std::filesystem;

namespace PackageTree {

std::string MissingPrerequisite()
{
    return OnPath("dpkg-deb") ? std::string() : "dpkg-deb is not installed (dpkg)";
}

fs::path Root()
{
    return KELVO_PACKAGE_ROOT;
}

fs::path Unpacked(const std::string& installedPath)
{
    // Joining an absolute path would discard the root, so the leading slash is dropped first.
    return Root() / fs::path(installedPath).relative_path();
}

std::map<std::string, std::string> Fields(const fs::path& file, char separator)
{
    std::map<std::string, std::string> fields;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const std::size_t split = line.find(separator);
        // An empty line has no separator, so front() is not reached for it.
        if (split == std::string::npos || line.front() == ' ')
            continue;
        const std::size_t value = line.find_first_not_of(' ', split + 1);
        // emplace leaves an existing key alone, which keeps the first value.
        fields.emplace(line.substr(0, split), value == std::string::npos ? "" : line.substr(value));
    }
    return fields;
}

std::map<std::string, std::string> Control()
{
    return Fields(Root() / "DEBIAN" / "control", ':');
}

}
