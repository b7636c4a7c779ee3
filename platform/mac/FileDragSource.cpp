// Outgoing file drags: the windows of this platform cannot start one.

#include "platform/mac/FileDragSource.h"

namespace kel {

FileDragSource::FileDragSource() = default;
FileDragSource::~FileDragSource() = default;

bool FileDragSource::begin(std::vector<std::string>, std::function<void(bool)>, bool) {
    return false;
}

bool FileDragSource::step() {
    return false;
}

bool FileDragSource::active() const {
    return false;
}

void FileDragSource::drop() {}

void FileDragSource::cancel() {}

} // namespace kel
