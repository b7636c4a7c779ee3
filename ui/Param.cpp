// Parameters: producers record changes as pending bits (before marking the hub, so that delivery, which
// clears the hub's mark before it reads the parameters, never misses one); delivery walks copies of the
// parameter and listener lists with no list lock held.

#include "ui/Param.h"

#include <algorithm>

namespace kel {

namespace {

template <class Arg> using Listeners = std::vector<std::shared_ptr<detail::ParamListener<Arg>>>;

template <class Arg> Listeners<Arg> copyOf(detail::ParamCore& core, const Listeners<Arg>& list) {
    std::lock_guard lock(core.mutex);
    return list;
}

template <class Arg> void callEach(const Listeners<Arg>& listeners, Arg arg) {
    for (const auto& l : listeners) {
        std::lock_guard lock(l->call);
        if (l->live && l->fn)
            l->fn(arg);
    }
}

template <class Arg> void silence(const std::shared_ptr<detail::ParamListener<Arg>>& l) {
    std::lock_guard lock(l->call);
    l->live = false;
}

template <class Arg>
std::shared_ptr<detail::ParamListener<Arg>> takeOut(Listeners<Arg>& list, std::uint64_t id) {
    auto it = std::find_if(list.begin(), list.end(), [id](const auto& l) { return l->id == id; });
    if (it == list.end())
        return nullptr;
    auto l = std::move(*it);
    list.erase(it);
    return l;
}

std::uint64_t nextListenerId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1);
}

void deliver(detail::ParamCore& core) {
    const std::uint32_t bits = core.pendingUi.exchange(0);
    if (bits == 0)
        return;
    struct Depth {
        Depth() { ++Param::HostScope::depth(); }
        ~Depth() { --Param::HostScope::depth(); }
    } depth;
    if ((bits & Param::kGestureBegun) != 0)
        callEach(copyOf(core, core.gestureListeners), true);
    if ((bits & Param::kValueChanged) != 0) {
        float v = 0;
        {
            // The parameter's own reading, which a subclass may shape; it cannot unbind meanwhile.
            std::lock_guard lock(core.ownerMutex);
            if (core.owner != nullptr)
                v = core.owner->value();
        }
        callEach(copyOf(core, core.valueListeners), v);
    }
    if ((bits & Param::kGestureEnded) != 0)
        callEach(copyOf(core, core.gestureListeners), false);
}

} // namespace

std::int32_t& Param::HostScope::depth() {
    thread_local std::int32_t d = 0;
    return d;
}

Param::Param(ParamList& list, float initial) : hub_(list.hub_), core_(std::make_shared<detail::ParamCore>()) {
    core_->value.store(initial);
    core_->owner = this;
    std::lock_guard lock(hub_->mutex);
    hub_->params.push_back(core_);
}

Param::~Param() {
    unbind();
}

void Param::unbind() {
    {
        std::lock_guard lock(core_->ownerMutex);
        core_->owner = nullptr;
    }
    {
        std::lock_guard lock(hub_->mutex);
        std::erase(hub_->params, core_);
    }
    Listeners<float> values;
    Listeners<bool> gestures;
    {
        std::lock_guard lock(core_->mutex);
        values = std::move(core_->valueListeners);
        gestures = std::move(core_->gestureListeners);
    }
    // A delivery may still hold the core and copies of these lists: it finds every listener silenced.
    for (const auto& l : values)
        silence(l);
    for (const auto& l : gestures)
        silence(l);
}

float Param::value() const {
    return core_->value.load();
}

void Param::mark(std::uint32_t bits) {
    core_->pendingUi.fetch_or(bits);
    hub_->dirty.store(true);
}

void Param::setValue(float v) {
    core_->value.store(v);
    mark(kValueChanged);
}

void Param::beginGesture() {
    mark(kGestureBegun);
}

void Param::endGesture() {
    mark(kGestureEnded);
}

Param::ListenerId Param::addValueListener(std::function<void(float)> fn) {
    auto l = std::make_shared<detail::ParamListener<float>>();
    l->id = nextListenerId();
    l->fn = std::move(fn);
    std::lock_guard lock(core_->mutex);
    core_->valueListeners.push_back(l);
    return l->id;
}

Param::ListenerId Param::addGestureListener(std::function<void(bool)> fn) {
    auto l = std::make_shared<detail::ParamListener<bool>>();
    l->id = nextListenerId();
    l->fn = std::move(fn);
    std::lock_guard lock(core_->mutex);
    core_->gestureListeners.push_back(l);
    return l->id;
}

void Param::removeListener(ListenerId id) {
    std::shared_ptr<detail::ParamListener<float>> value;
    std::shared_ptr<detail::ParamListener<bool>> gesture;
    {
        std::lock_guard lock(core_->mutex);
        value = takeOut(core_->valueListeners, id);
        gesture = takeOut(core_->gestureListeners, id);
    }
    if (value)
        silence(value);
    if (gesture)
        silence(gesture);
}

void Param::flushUi() {
    // Held for the delivery, so that this parameter going away from inside a listener leaves it intact.
    const std::shared_ptr<detail::ParamCore> core = core_;
    deliver(*core);
}

ParamList::ParamList() : hub_(std::make_shared<detail::UiHub>()) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.hubs.push_back(hub_);
}

ParamList::~ParamList() = default;

ParamList::Registry& ParamList::registry() {
    // Never freed: a hub may be released by another thread while the process ends.
    static Registry* r = new Registry();
    return *r;
}

std::vector<std::shared_ptr<detail::UiHub>> ParamList::Registry::snapshot() {
    std::vector<std::shared_ptr<detail::UiHub>> live;
    std::lock_guard lock(mutex);
    live.reserve(hubs.size());
    // Expired entries go, so that lists made and dropped over a long run do not pile up here.
    std::erase_if(hubs, [&live](const std::weak_ptr<detail::UiHub>& w) {
        auto hub = w.lock();
        if (!hub)
            return true;
        live.push_back(std::move(hub));
        return false;
    });
    return live;
}

void ParamList::dispatchAllPendingUi() {
    for (const auto& hub : registry().snapshot())
        pump(*hub);
}

void ParamList::pump(detail::UiHub& hub) {
    if (!hub.dirty.exchange(false))
        return;
    std::vector<std::shared_ptr<detail::ParamCore>> params;
    {
        std::lock_guard lock(hub.mutex);
        params = hub.params;
    }
    for (const auto& core : params)
        deliver(*core);
}

} // namespace kel
