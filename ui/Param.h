#pragma once
// Parameters that other threads may change while widgets show them. A change on any thread only records a
// pending bit and marks the parameter's hub; the user-interface thread delivers the changes to listeners at
// the start of every Root tick, several changes between two ticks as one notification with the value current
// at delivery. Setters, listener changes and destruction are safe from any thread; listeners run on the
// user-interface thread only.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace kel {

class Param;

namespace detail {

// One listener; `live` is cleared under `call`, so once removal returns the listener is never called again.
template <class Arg> struct ParamListener {
    std::uint64_t id = 0;
    std::function<void(Arg)> fn;
    std::recursive_mutex call; // held while the listener runs; recursive so that it may remove itself
    bool live = true;
};

// What a parameter shares with delivery; outlives the parameter while a delivery holds it.
struct ParamCore {
    std::mutex ownerMutex;        // held while delivery reads the owner's value and while the owner unbinds
    const Param* owner = nullptr; // null once the parameter has unbound
    std::atomic<float> value{0};
    std::atomic<std::uint32_t> pendingUi{0}; // 1 value changed, 2 gesture begun, 4 gesture ended
    std::mutex mutex;                        // guards the two listener lists
    std::vector<std::shared_ptr<ParamListener<float>>> valueListeners;
    std::vector<std::shared_ptr<ParamListener<bool>>> gestureListeners;
};

// The parameters of one ParamList; `dirty` is set when any of them has pending notifications.
struct UiHub {
    std::atomic<bool> dirty{false};
    std::mutex mutex; // guards `params`
    std::vector<std::shared_ptr<ParamCore>> params;
};

} // namespace detail

class ParamList;

class Param {
public:
    static constexpr std::uint32_t kValueChanged = 1, kGestureBegun = 2, kGestureEnded = 4;
    using ListenerId = std::uint64_t;

    // Counts the deliveries running on the calling thread, so code inside a listener can tell.
    struct HostScope {
        static std::int32_t& depth();
    };

    // Binds the parameter to the list's hub. Any thread.
    Param(ParamList& list, float initial);
    // Unbinds it; once this returns none of its listeners is called again (a listener running on another
    // thread is waited for).
    virtual ~Param();
    Param(const Param&) = delete;
    Param& operator=(const Param&) = delete;

    // What delivery hands to the value listeners, read once per delivery on the user-interface thread.
    virtual float value() const;
    // Any thread: records the change for the next delivery.
    void setValue(float v);
    void beginGesture();
    void endGesture();

    // Any thread. An empty function is kept but never called.
    ListenerId addValueListener(std::function<void(float)> fn);
    ListenerId addGestureListener(std::function<void(bool)> fn);
    // Any thread, also from inside a listener; an unknown id changes nothing.
    void removeListener(ListenerId id);

    // User-interface thread: delivers this parameter's pending notifications, in the order gesture begun,
    // value, gesture ended.
    void flushUi();

protected:
    // Leaves the hub and silences every listener; the destructor does it too. A subclass whose value() reads
    // its own members, and that may be destroyed while another thread delivers, calls it first in its own
    // destructor. Calling it again does nothing.
    void unbind();

private:
    void mark(std::uint32_t bits);

    std::shared_ptr<detail::UiHub> hub_;
    std::shared_ptr<detail::ParamCore> core_;
};

// Owns one hub and registers it with the process-wide registry, which holds hubs weakly. Parameters keep
// their hub alive until they go.
class ParamList {
public:
    ParamList();
    ~ParamList();
    ParamList(const ParamList&) = delete;
    ParamList& operator=(const ParamList&) = delete;

    // Every registered hub still alive; expired entries are dropped on the way.
    struct Registry {
        std::mutex mutex;
        std::vector<std::weak_ptr<detail::UiHub>> hubs;
        std::vector<std::shared_ptr<detail::UiHub>> snapshot();
    };
    static Registry& registry();

    // User-interface thread, first thing in every Root tick.
    static void dispatchAllPendingUi();
    static void pump(detail::UiHub& hub);

private:
    friend class Param;
    std::shared_ptr<detail::UiHub> hub_;
};

} // namespace kel
