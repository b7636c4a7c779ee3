/*
 * Sets SIGXFSZ to SIG_IGN for the whole process through std::signal.
 */
#include "app/FileSizeSignal.h"

#include <csignal>

namespace kelspende::ui {

void ignoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace kelspende::ui
