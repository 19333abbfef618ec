/*
 * Runs each libFuzzer input through RunProfileScenario and aborts on a violation, which libFuzzer
 * records as a crash with its input.
 */
#include "ProfileScenario.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string violation = RunProfileScenario(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!violation.empty()) {
        std::fprintf(stderr, "%s\n", violation.c_str());
        std::abort();
    }
    return 0;
}
