#include "Files.h"

#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

namespace {

// Names taken by others at once are tried again; more means a broken temp
// folder.
constexpr int NameAttempts = 100;

} // namespace

TTempFolder::TTempFolder()
{
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::random_device random;
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        path_ = base / ("kelvo-test-" + std::to_string(random()));
        // Made only if it was not there: a folder of this test's own.
        if (std::filesystem::create_directory(path_)) {
            std::filesystem::permissions(path_, std::filesystem::perms::owner_all);
            return;
        }
    }
    throw std::filesystem::filesystem_error("cannot make a temp folder", base,
                                            std::make_error_code(std::errc::file_exists));
}

TTempFolder::~TTempFolder()
{
    // A test may have taken away the right to write into it.
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TCurrentDirectory::TCurrentDirectory(const std::filesystem::path& folder)
    : previous_(std::filesystem::current_path())
{
    std::filesystem::current_path(folder);
}

TCurrentDirectory::~TCurrentDirectory()
{
    std::filesystem::current_path(previous_);
}
