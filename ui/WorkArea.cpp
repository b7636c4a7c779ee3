/*
 * Finds the screen box windows must fit into and keeps positions inside it. queryWorkArea prefers
 * the KEL_GUI_WORKAREA variable, narrowed to the monitor under KEL_GUI_POINTER when
 * KEL_GUI_MONITORS lists two or more. Otherwise it falls back to mac::workArea, marked fromScreen.
 * The text is read by a small Scanner shared by the parsers. availableBox takes margins off screen
 * areas only, and moveInside clamps each axis with 64-bit sums.
 */
#include "ui/WorkArea.h"

#include "platform/mac/Mac.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace kel {
namespace {

// Reads numbers and literal characters the way a scanf format of %d and literals does, except that a number
// beyond the int range fails the reading.
class Scanner {
public:
    explicit Scanner(const std::string& text) : text_(text) {}

    // Whitespace is skipped as isspace does in the C locale. Magnitudes up to INT_MAX + 1 are
    // allowed in the loop, so "-2147483648" parses while "2147483648" fails the range check. pos_
    // moves only on success, so a failed read leaves the scanner where it was.
    bool number(int& out) {
        std::size_t i = pos_;
        while (i < text_.size() && (text_[i] == ' ' || (text_[i] >= '\t' && text_[i] <= '\r')))
            ++i;
        bool negative = false;
        if (i < text_.size() && (text_[i] == '+' || text_[i] == '-'))
            negative = text_[i++] == '-';
        const std::size_t digits = i;
        long long value = 0;
        for (; i < text_.size() && text_[i] >= '0' && text_[i] <= '9'; ++i) {
            value = value * 10 + (text_[i] - '0');
            if (value > 1LL + INT_MAX)
                return false;
        }
        if (i == digits)
            return false;
        value = negative ? -value : value;
        if (value < INT_MIN || value > INT_MAX)
            return false;
        out = int(value);
        pos_ = i;
        return true;
    }
    // No whitespace is skipped before a literal, so "1 ,2" fails while "1, 2" reads, because
    // number() skips the space.
    bool literal(char c) {
        if (pos_ >= text_.size() || text_[pos_] != c)
            return false;
        ++pos_;
        return true;
    }
    bool atEnd() const { return pos_ >= text_.size(); }

private:
    const std::string& text_;
    std::size_t pos_ = 0;
};

bool fourNumbers(Scanner& s, int& a, int& b, int& c, int& d) {
    return s.number(a) && s.literal(',') && s.number(b) && s.literal(',') && s.number(c) && s.literal(',') &&
           s.number(d);
}

// Half-open on both axes, with the ends summed in 64 bits.
bool contains(const MonitorRect& m, int px, int py) {
    return m.x <= px && std::int64_t(px) < std::int64_t(m.x) + m.w && m.y <= py &&
           std::int64_t(py) < std::int64_t(m.y) + m.h;
}

// The area's part on the monitor; the monitor itself when they do not overlap.
WorkArea onMonitor(const WorkArea& area, const MonitorRect& m) {
    // Example: area 0,0 3840x1080 and monitor 1920,0 1920x1080 give 1920,0 1920x1080.
    const std::int64_t x0 = std::max<std::int64_t>(area.x, m.x);
    const std::int64_t y0 = std::max<std::int64_t>(area.y, m.y);
    const std::int64_t x1 = std::min(std::int64_t(area.x) + area.w, std::int64_t(m.x) + m.w);
    const std::int64_t y1 = std::min(std::int64_t(area.y) + area.h, std::int64_t(m.y) + m.h);
    WorkArea out = area;
    if (x1 > x0 && y1 > y0) {
        out.x = std::int32_t(x0);
        out.y = std::int32_t(y0);
        out.w = std::int32_t(x1 - x0);
        out.h = std::int32_t(y1 - y0);
    } else {
        out.x = m.x;
        out.y = m.y;
        out.w = m.w;
        out.h = m.h;
    }
    return out;
}

// One axis of moveInside: where a span of `size` that starts at `at` goes within start .. start + length. The
// sums are taken wide; the result is start, at or between them, so it fits an int.
int inside(std::int64_t start, std::int64_t length, std::int64_t at, std::int64_t size) {
    // Example: start 0, length 1000, at 900, size 200 gives 800. A span at least as large as the
    // box, or starting before it, goes to start.
    if (size >= length || at < start)
        return int(start);
    if (at + size > start + length)
        return int(start + length - size);
    return int(at);
}

} // namespace

bool queryWorkArea(WorkArea& out) {
    if (detail::workAreaFromVariables(std::getenv("KEL_GUI_WORKAREA"), std::getenv("KEL_GUI_MONITORS"),
                                      std::getenv("KEL_GUI_POINTER"), out))
        return true;
    WorkArea screen;
    if (!mac::workArea(screen.x, screen.y, screen.w, screen.h))
        return false;
    screen.fromScreen = true;
    out = screen;
    return true;
}

void availableBox(const WorkArea& area, int& w, int& h) {
    // The 8 and 40 pixel margins apply only to an area read from the screen; environment values
    // are used as given. Each side is at least 1.
    w = std::max(1, area.fromScreen ? area.w - 8 : area.w);
    h = std::max(1, area.fromScreen ? area.h - 40 : area.h);
}

void moveInside(const WorkArea& area, int& x, int& y, int w, int h) {
    x = inside(area.x, area.w, x, w);
    y = inside(area.y, area.h, y, h);
}

namespace detail {

// Without a readable KEL_GUI_WORKAREA the function fails and the screen is used. The pointer
// defaults to 0,0, and when no monitor contains it the first one is used.
bool workAreaFromVariables(const char* workArea, const char* monitors, const char* pointer, WorkArea& out) {
    WorkArea area;
    if (workArea == nullptr || !parseWorkArea(workArea, area))
        return false;
    if (monitors != nullptr) {
        const std::vector<MonitorRect> list = parseMonitors(monitors);
        int px = 0, py = 0;
        if (pointer != nullptr)
            parsePointer(pointer, px, py);
        if (list.size() >= 2) {
            const auto under = std::find_if(list.begin(), list.end(),
                                            [&](const MonitorRect& m) { return contains(m, px, py); });
            area = onMonitor(area, under != list.end() ? *under : list.front());
        }
    }
    out = area;
    return true;
}

// Accepts "x,y,w,h" or "WxH", e.g. "1920x1080" gives 0,0 1920x1080. Each format starts from a
// fresh scanner, and trailing text is ignored.
bool parseWorkArea(const std::string& text, WorkArea& out) {
    int x = 0, y = 0, w = 0, h = 0;
    Scanner four(text);
    if (fourNumbers(four, x, y, w, h) && w >= 1 && h >= 1) {
        out = WorkArea{x, y, w, h, false};
        return true;
    }
    Scanner two(text);
    if (two.number(w) && two.literal('x') && two.number(h) && w >= 1 && h >= 1) {
        out = WorkArea{0, 0, w, h, false};
        return true;
    }
    return false;
}

std::vector<MonitorRect> parseMonitors(const std::string& text) {
    std::vector<MonitorRect> list;
    Scanner s(text);
    // Entries such as "0,0,1920,1080;1920,0,2560,1440" are separated by an optional ';'. The first
    // malformed entry ends the list, and earlier entries are kept.
    while (!s.atEnd()) {
        MonitorRect m;
        if (!fourNumbers(s, m.x, m.y, m.w, m.h))
            break;
        list.push_back(m);
        s.literal(';');
    }
    return list;
}

// x changes only if a number reads, and y only if ",n" follows; otherwise the caller's values
// stay.
void parsePointer(const std::string& text, int& x, int& y) {
    Scanner s(text);
    int value = 0;
    if (!s.number(value))
        return;
    x = value;
    if (s.literal(',') && s.number(value))
        y = value;
}

} // namespace detail
} // namespace kel
