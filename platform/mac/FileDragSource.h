#pragma once
// Outgoing file drags. This platform cannot start one: begin refuses and never calls done.

#include <functional>
#include <string>
#include <vector>

namespace kel {

class FileDragSource {
public:
    FileDragSource();
    ~FileDragSource();
    FileDragSource(const FileDragSource&) = delete;
    FileDragSource& operator=(const FileDragSource&) = delete;

    // True when a drag began; done(copied) is then called once when it ends.
    bool begin(std::vector<std::string> paths, std::function<void(bool)> done, bool requirePressedButton);
    bool step(); // whether a drag is active
    bool active() const;
    void drop();
    void cancel();
};

} // namespace kel
