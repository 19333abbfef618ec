/*
 * Fills a temporary folder with copies of the named build files and an optional config.ini.
 */
#include "ProgramFolder.h"

#include <fstream>

TProgramFolder::TProgramFolder(const std::vector<std::string>& runtimeFiles,
                               const std::optional<std::string>& config)
{
    for (const std::string& file : runtimeFiles)
        std::filesystem::copy_file(std::filesystem::path(KELVO_RUNTIME_DIR) / file, folder_ / file);
    // An empty string still makes an empty file.
    if (config)
        std::ofstream(folder_ / "config.ini", std::ios::binary) << *config;
}
