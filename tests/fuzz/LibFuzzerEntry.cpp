// The entry point of one libFuzzer program: runs the target named by LW_FUZZ_NAME.

#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lw::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const lw::fuzz::Body body = [] {
        auto it = lw::fuzz::Targets().find(LW_FUZZ_NAME);
        if (it == lw::fuzz::Targets().end()) {
            std::fprintf(stderr, "no fuzz target %s\n", LW_FUZZ_NAME);
            std::abort();
        }
        return it->second;
    }();
    return body(data, size);
}
