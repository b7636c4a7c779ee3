#pragma once
// The signal a write past the file size limit (RLIMIT_FSIZE) raises. By default it ends the program, and the
// capture with it; ignored, the write fails (EFBIG) and the save says so. Programs started later get the
// signal back at its default (base/ChildProcess).

namespace kelspende::ui {

// Ignores SIGXFSZ in the whole process. Main thread, at start.
void ignoreFileSizeSignal();

} // namespace kelspende::ui
