// The store on a Windows file system: file attributes, files another
// program holds, and folder names in the ANSI code page.
#include "SettingsStoreFixture.h"

#include <filesystem>
#include <windows.h>

namespace fs = std::filesystem;

using namespace StoreNames;

namespace {

DWORD Attributes(const std::string& path)
{
    // Gives INVALID_FILE_ATTRIBUTES when the file cannot be queried, for instance because it is
    // gone.
    return GetFileAttributesA(path.c_str());
}

} // namespace

TEST_F(SettingsStore, WriteKeepsTheAttributesAndLeavesNothingBehind)
{
    for (const DWORD attributes :
         {DWORD{FILE_ATTRIBUTE_ARCHIVE}, DWORD{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE},
          DWORD{FILE_ATTRIBUTE_NORMAL}}) {
        SCOPED_TRACE(attributes);
        const auto store = OpenWith("[main]\r\ntitle=T\r\n");
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(SetFileAttributesA(path_.c_str(), attributes));
        // Read back from the file system instead of taken from the list, as Windows may report
        // other bits than those that were set.
        const DWORD before = Attributes(path_);
        store->WriteString(Section, Title, "U");
        EXPECT_EQ(Attributes(path_), before);
        EXPECT_EQ(FolderContents(), (std::map<std::string, std::string>{{"config.ini", "[main]\r\ntitle=U\r\n"}}));
        // Windows refuses to create over a hidden file unless the hidden attribute is asked for,
        // so OpenWith could fail in the next round without this.
        SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST_F(SettingsStore, AReadOnlyFileStaysAsItWas)
{
    const auto store = OpenWith("[main]\r\ntitle=T\r\n");
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_READONLY));
    ExpectWriteRefused(*store, "U");
    EXPECT_EQ(FileBytes(), "[main]\r\ntitle=T\r\n");
    EXPECT_EQ(store->ReadString(Section, Title, "<default>"), "T") << "a read-only file is still read";
    // Windows does not delete a read-only file by the usual calls, so the attribute is cleared
    // before the folder is cleaned up.
    SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(SettingsStore, AFileAnotherProgramHoldsIsNeitherReadNorRewritten)
{
    const auto store = OpenWith("[main]\r\ntitle=T\r\n");
    ASSERT_NE(store, nullptr);
    // Held without sharing, as some editors and backup tools hold a file.
    const HANDLE held = CreateFileA(path_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // The failed open shows up as the default, the same as a missing key.
    EXPECT_EQ(store->ReadString(Section, Title, "<default>"), "<default>");
    ExpectWriteRefused(*store, "U");
    CloseHandle(held);
    // Share mode 0 keeps out other opens, the test's own included, so the bytes are compared once
    // the handle is closed.
    EXPECT_EQ(FileBytes(), "[main]\r\ntitle=T\r\n");
    // The same store reads the value again, so the earlier failure must not have been remembered.
    EXPECT_EQ(store->ReadString(Section, Title, "<default>"), "T");
}

TEST_F(SettingsStore, WorksInAFolderNamedInTheAnsiCodePage)
{
    // 倒计时, a folder name a teacher on a Chinese Windows may well choose.
    const std::wstring wideName = L"\u5012\u8ba1\u65f6";
    // Set when a character has no place in the code page and a substitute was used. Such a name
    // would point to another folder, so the test is skipped.
    BOOL lossy = FALSE;
    std::string ansiName(16, '\0');
    // The length is passed without a terminating zero, so the result counts just the bytes of the
    // name.
    const int length = WideCharToMultiByte(CP_ACP, 0, wideName.c_str(), static_cast<int>(wideName.size()),
                                           ansiName.data(), static_cast<int>(ansiName.size()), nullptr, &lossy);
    if (length <= 0 || lossy)
        GTEST_SKIP() << "code page " << GetACP() << " has no name for the folder";
    // Unused zero bytes would otherwise stay in the middle of the path and end it early when it is
    // passed as a C string.
    ansiName.resize(static_cast<std::size_t>(length));
    // The folder and the file are made through wide names, while the store gets the ANSI path.
    // Both lead to the same file only if the store takes its path in the ANSI code page.
    ASSERT_TRUE(CreateDirectoryW((folder_.Path() / wideName).c_str(), nullptr));
    const std::string path = folder_.Path().string() + "\\" + ansiName + "\\config.ini";
    std::ofstream((folder_.Path() / wideName / L"config.ini"), std::ios::binary) << "[main]\r\ntitle=T\r\n";

    const auto store = TSettingsStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->ReadString(Section, Title, "<default>"), "T");
    store->WriteString(Section, Title, "U");
    EXPECT_EQ(::FileBytes(folder_.Path() / wideName / L"config.ini"), "[main]\r\ntitle=U\r\n");
}
