/*
 * Reads and resets figures of the running test process through Linux's /proc/self, so they cover
 * the whole process and not one object.
 */
#include "ProcessAudit.h"

#include <filesystem>
#include <fstream>

#include "Files.h"

int SdlAudioThreads()
{
    int threads = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        if (FileBytes(task.path() / "comm").rfind("SDLAudio", 0) == 0)
            ++threads;
    }
    return threads;
}

long StatusKiB(const std::string& field)
{
    const std::string status = FileBytes("/proc/self/status");
    const std::size_t at = status.find(field + ":");
    // Skips the name and its colon; stol then passes over the blanks and stops at the unit.
    return at == std::string::npos ? -1 : std::stol(status.substr(at + field.size() + 1));
}

void ResetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}
