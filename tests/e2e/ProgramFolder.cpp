#include "ProgramFolder.h"

#include <cstdlib>
#include <fstream>

TProgramFolder::TProgramFolder(const std::vector<std::string>& runtimeFiles,
                               const std::optional<std::string>& config)
{
    for (const std::string& file : runtimeFiles)
        std::filesystem::copy_file(std::filesystem::path(KELVO_RUNTIME_DIR) / file, folder_ / file);
    // An empty string still creates an empty config.ini; only nullopt leaves the file out.
    if (config)
        std::ofstream(folder_ / "config.ini", std::ios::binary) << *config;
}

std::string TProgramFolder::RecordOpenedPages() const
{
    const std::filesystem::path fakeBin = folder_ / "fake-bin";
    std::filesystem::create_directory(fakeBin);
    std::ofstream(fakeBin / "xdg-open")
        << "#!/bin/sh\necho \"$@\" >> '" << (folder_ / "opened-pages").string() << "'\n";
    // A newly written file is not executable, and a PATH search would pass it over.
    std::filesystem::permissions(fakeBin / "xdg-open", std::filesystem::perms::owner_all);
    return "PATH=" + fakeBin.string() + ":" + std::getenv("PATH");
}

std::string TProgramFolder::OpenedPages() const
{
    return FileBytes(folder_ / "opened-pages");
}
