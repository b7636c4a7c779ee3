// The static layer must never change what is on screen: every frame painted through it equals the frame
// painted directly. Each way runs in its own process, because the switch that turns the layer off is read
// once per process; the direct painter pipes its frames into the layered one, which compares.
// The renderer's anti-aliasing may round an edge pixel differently under different clips, so a channel may
// differ by one step on a handful of pixels; anything a wrong plan would cause (a missing, stale or doubly
// drawn widget) differs by far more.

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kFrames = 24;

struct Line {
    int frame = -1, other = -1, layer = -1, largest = -1;
    long pixels = -1;
};

// Spawns the painter with stdin and stdout as given and a clean environment: nothing from the machine may
// steer the painting.
pid_t spawnPainter(const char* scale, const char* mode, bool noLayer, int in, int out, int closeInChild) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (in >= 0)
        posix_spawn_file_actions_adddup2(&actions, in, 0);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    if (closeInChild >= 0)
        posix_spawn_file_actions_addclose(&actions, closeInChild);
    std::string noLayerVar = "KEL_GUI_NOLAYER=1";
    std::vector<char*> env;
    if (noLayer)
        env.push_back(noLayerVar.data());
    env.push_back(nullptr);
    std::string path = KEL_LAYER_FRAMES, scaleArg = scale, modeArg = mode;
    char* argv[] = {path.data(), scaleArg.data(), modeArg.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, env.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

bool exitedCleanly(pid_t pid) {
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<Line> compareFrames(const char* scale, bool& ok) {
    int frames[2], report[2];
    ok = pipe(frames) == 0 && pipe(report) == 0;
    if (!ok)
        return {};
    const pid_t direct = spawnPainter(scale, "emit", true, -1, frames[1], frames[0]);
    const pid_t layered = spawnPainter(scale, "compare", false, frames[0], report[1], frames[1]);
    close(frames[0]);
    close(frames[1]);
    close(report[1]);
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = read(report[0], buf, sizeof buf)) > 0;)
        out.append(buf, std::size_t(n));
    close(report[0]);
    ok = exitedCleanly(direct) && exitedCleanly(layered);
    std::vector<Line> lines;
    std::istringstream in(out);
    for (std::string text; std::getline(in, text);) {
        Line l;
        if (std::sscanf(text.c_str(), "frame %d other=%d layer=%d pixels=%ld largest=%d", &l.frame, &l.other,
                        &l.layer, &l.pixels, &l.largest) == 5)
            lines.push_back(l);
    }
    return lines;
}

} // namespace

TEST(RootLayerOracle, FramesThroughTheStaticLayerEqualFramesPaintedDirectly) {
    for (const char* scale : {"1", "2"}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        bool ok = false;
        const std::vector<Line> lines = compareFrames(scale, ok);
        ASSERT_TRUE(ok);
        ASSERT_EQ(lines.size(), std::size_t(kFrames));
        int layerFrames = 0;
        for (const Line& l : lines) {
            SCOPED_TRACE(testing::Message() << "frame " << l.frame);
            EXPECT_EQ(l.other, 0) << "the direct painter never uses the layer";
            layerFrames += l.layer;
            EXPECT_LE(l.largest, 1);
            EXPECT_LE(l.pixels, 16);
        }
        EXPECT_GE(layerFrames, kFrames - 2) << "the oracle only means something when the layer is used";
    }
}
