#pragma once
// A real Surface over the fake host, with every delivered event recorded.

#include "platform/host/FakeHost.h"
#include "platform/mac/Surface.h"
#include "tests/support/HostInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kel::test {

class FakeSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake = std::make_shared<host::FakeHost>();
        host::install(fake);
    }
    void TearDown() override {
        surfaces.clear();
        host::install(nullptr);
    }

    // A realized surface of the given role and pixel size whose events land in `events`.
    nw::Surface& open(nw::Role role = nw::Role::Main, unsigned w = 900, unsigned h = 660) {
        auto s = std::make_unique<nw::Surface>();
        s->setRole(role);
        s->setSize(w, h);
        s->onEvent([this](const nw::Event& e) { events.push_back(e); });
        EXPECT_TRUE(s->realize());
        surfaces.push_back(std::move(s));
        return *surfaces.back();
    }
    uint32_t idOf(const nw::Surface&) const { return fake->lastWindowId(); }

    // Pushes records for window id and runs the pump of surface s.
    void feed(nw::Surface& s, uint32_t window, std::vector<host::InputEvent> records) {
        for (auto& r : records) {
            if (r.window == 0 && r.type != host::InputType::Terminate)
                r.window = window;
            fake->push(std::move(r));
        }
        s.update();
    }

    std::vector<nw::Kind> kinds() const {
        std::vector<nw::Kind> k;
        for (const auto& e : events)
            k.push_back(e.kind);
        return k;
    }

    std::shared_ptr<host::FakeHost> fake;
    std::vector<std::unique_ptr<nw::Surface>> surfaces;
    std::vector<nw::Event> events;
};

// One main surface opened for the test; run() feeds it records and gives what it delivered.
class OneSurfaceTest : public FakeSurfaceTest {
protected:
    void SetUp() override {
        FakeSurfaceTest::SetUp();
        surface = &open();
        id = fake->lastWindowId();
    }
    std::vector<nw::Event> run(std::vector<host::InputEvent> records) {
        events.clear();
        feed(*surface, id, std::move(records));
        return events;
    }
    nw::Surface* surface = nullptr;
    uint32_t id = 0;
};

} // namespace kel::test
