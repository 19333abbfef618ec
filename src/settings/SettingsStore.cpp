// PROVISIONAL: minimal store so the tree links; to be replaced by the full INI rules.
#include "SettingsStore.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <climits>

std::string TSettingsStore::DefaultPath()
{
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string exe = n > 0 ? std::string(buf, n) : std::string();
    return exe.substr(0, exe.rfind('/') + 1) + "config.ini";
}

std::unique_ptr<TSettingsStore> TSettingsStore::Open(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return nullptr;
    return std::make_unique<TSettingsStore>(path);
}

TSettingsStore::TSettingsStore(std::string path) : path_(std::move(path)) {}

std::string TSettingsStore::ReadString(const std::string&, const std::string& key, const std::string& def) const
{
    std::ifstream in(path_);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    return def;
}

void TSettingsStore::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    std::ifstream in(path_);
    std::stringstream out;
    std::string line;
    bool done = false;
    while (std::getline(in, line)) {
        if (line.rfind(key + "=", 0) == 0) { out << key << "=" << value << "\n"; done = true; }
        else out << line << "\n";
    }
    if (!done) out << "[" << section << "]\n" << key << "=" << value << "\n";
    std::ofstream o(path_);
    o << out.str();
    if (!o) throw ESettingsWriteError(path_);
}
