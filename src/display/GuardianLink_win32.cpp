#include <string>
#include <vector>

#include <windows.h>

#include "display/GuardianLink.h"

namespace {

// The guardian ends as soon as it reads our byte; one that does not (stuck)
// must not hold the program's exit.
constexpr DWORD GuardianExitWaitMs = 2000;

// The layout has no spaces and no quotes, so it is one argument as it is.
std::string CommandLine(const std::string& path, const TScreenCaps& saved, const std::string& layout)
{
    return "\"" + path + "\" " + std::to_string(saved.width) + " " + std::to_string(saved.height) + " " +
           std::to_string(saved.refresh) + (layout.empty() ? "" : " " + layout);
}

// Hands the child the one handle in `inherited` and none of the others this
// process may hold inheritable (a console's, a parent's pipe).
class TInheritOnly {
public:
    explicit TInheritOnly(HANDLE inherited) : handle_(inherited)
    {
        SIZE_T size = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        storage_.resize(size);
        list_ = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
        ready_ = InitializeProcThreadAttributeList(list_, 1, 0, &size) &&
                 UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, &handle_, sizeof handle_,
                                           nullptr, nullptr);
    }
    ~TInheritOnly()
    {
        if (ready_)
            DeleteProcThreadAttributeList(list_);
    }
    TInheritOnly(const TInheritOnly&) = delete;
    TInheritOnly& operator=(const TInheritOnly&) = delete;

    LPPROC_THREAD_ATTRIBUTE_LIST List() const { return ready_ ? list_ : nullptr; }

private:
    HANDLE handle_;
    std::vector<char> storage_;
    LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
    bool ready_ = false;
};

// Starts the guardian, without a console window, with `watched` as its
// standard input; returns its process handle, or null.
HANDLE SpawnGuardian(const std::string& path, HANDLE watched, const TScreenCaps& saved, const std::string& layout)
{
    const TInheritOnly inherit(watched);
    if (!inherit.List())
        return nullptr;
    STARTUPINFOEXA startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = watched;
    startup.lpAttributeList = inherit.List();
    std::string command = CommandLine(path, saved, layout);
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(path.c_str(), command.data(), nullptr, nullptr, TRUE,
                        CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr, &startup.StartupInfo,
                        &process))
        return nullptr;
    CloseHandle(process.hThread);
    return process.hProcess;
}

// The guardian holds the read end of a pipe; a byte from us means "all is
// well", the pipe breaking without one means we are gone: Windows closes
// our end however the process ends.
class TGuardianLink final : public TRestoreGuard {
public:
    explicit TGuardianLink(std::string guardianPath) : path_(std::move(guardianPath)) {}
    ~TGuardianLink() override { Close(); }
    TGuardianLink(const TGuardianLink&) = delete;
    TGuardianLink& operator=(const TGuardianLink&) = delete;

    void Arm(const TScreenCaps& saved, const std::string& layout) override
    {
        if (link_)
            return;
        if (path_.empty()) {
            ReportFailure("its path is unknown");
            return;
        }
        HANDLE readEnd = nullptr;
        HANDLE writeEnd = nullptr;
        // Neither end is inheritable but the one handed to the guardian: a
        // copy of ours in any child would keep the pipe whole after we died.
        if (!CreatePipe(&readEnd, &writeEnd, nullptr, 0) ||
            !SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT)) {
            ReportFailure(GetLastError());
            return;
        }
        guardian_ = SpawnGuardian(path_, readEnd, saved, layout);
        const DWORD spawnError = GetLastError();
        CloseHandle(readEnd);
        if (guardian_) {
            link_ = writeEnd;
            return;
        }
        CloseHandle(writeEnd);
        ReportFailure(spawnError);
    }

    void Disarm() override
    {
        if (!link_)
            return;
        const char allIsWell = 1;
        DWORD written = 0;
        WriteFile(link_, &allIsWell, 1, &written, nullptr);
        CloseHandle(link_);
        link_ = nullptr;
        WaitForSingleObject(guardian_, GuardianExitWaitMs);
        Close();
    }

private:
    void Close()
    {
        if (link_)
            CloseHandle(link_);
        link_ = nullptr;
        if (guardian_)
            CloseHandle(guardian_);
        guardian_ = nullptr;
    }

    void ReportFailure(DWORD error) { ReportFailure(("Windows error " + std::to_string(error)).c_str()); }

    void ReportFailure(const char* reason)
    {
        if (!reported_)
            ReportGuardianNotStarted(path_, reason);
        reported_ = true;
    }

    std::string path_;
    HANDLE link_ = nullptr;
    HANDLE guardian_ = nullptr;
    bool reported_ = false;
};

} // namespace

std::unique_ptr<TRestoreGuard> CreateGuardianLink(const std::string& guardianPath)
{
    return std::make_unique<TGuardianLink>(guardianPath);
}
