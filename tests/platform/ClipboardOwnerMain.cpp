// A program of its own for the clipboard hand-over test: puts its argument on the clipboard through the
// default host and ends, which hands the clipboard to a running clipboard manager.

#include "platform/mac/Mac.h"

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    return kel::mac::clipboardSet(argv[1]) ? 0 : 3;
}
