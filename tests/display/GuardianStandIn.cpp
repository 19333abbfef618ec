// guardian_stand_in WIDTH HEIGHT REFRESH [LAYOUT]
//
// Takes the guardian's place in the link's tests. Writes its arguments to
// <its own path>.record, then what came on standard input: "byte" (the
// program said all is well) or "end" (the program is gone). With a file
// <its own path>.stay beside it, it reads nothing and stays until a file
// <its own path>.release appears, a minute at most.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    const std::string self = argv[0];
    std::ofstream record(self + ".record", std::ios::binary);
    for (int i = 1; i < argc; ++i)
        record << (i > 1 ? " " : "") << argv[i];
    record << std::endl;

    if (std::filesystem::exists(self + ".stay")) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!std::filesystem::exists(self + ".release") && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        record << "released" << std::endl;
        return 0;
    }
    char byte = 0;
    record << (std::fread(&byte, 1, 1, stdin) == 1 ? "byte" : "end") << std::endl;
    return 0;
}
