// A program of its own for the clipboard hand-over test: puts its argument on the clipboard through the
// default host and ends, which hands the clipboard to a running clipboard manager.

#include "platform/mac/Mac.h"

// libdbus, which SDL talks to for input methods, keeps a buffer after its shutdown: not a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    return kel::mac::clipboardSet(argv[1]) ? 0 : 3;
}
