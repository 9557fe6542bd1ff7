#include "platform/system/Debug.hpp"

// The code under test logs what it refuses; at thousands of inputs a second that is noise.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vorlix::Debug::SetSink([](std::string_view) {});
    return 0;
}
