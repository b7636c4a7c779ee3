// Renders a 900 × 660 strip of the wizard's top band and text widgets off-screen, once per language and
// scale, and writes each as strip-<language>@<scale>x.png. It also measures what a picture cannot prove at a
// glance and names every problem it finds; the exit status is 1 when there is one.
//   kel-spende-strip [output folder]   (default: the current folder)

#include "app/Header.h"
#include "app/Progress.h"
#include "app/SpendeTexts.h"
#include "app/StepBar.h"
#include "app/Words.h"
#include "base/Language.h"
#include "base/Translation.h"
#include "draw/Canvas.h"
#include "draw/Font.h"
#include "draw/Raster.h"
#include "draw/Theme.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using kelspende::ui::Header;
using kelspende::ui::Progress;
using kelspende::ui::StepBar;
using kelspende::ui::Tone;
using kelspende::ui::Words;

// The strip's size in unscaled units; check() flags any widget whose right or bottom edge passes
// it.
constexpr float kWidth = 900, kHeight = 660;
constexpr const char* kPseudo = "pseudo";
const char* const kLanguages[] = {"en", "de", "el", "bg", "mt", kPseudo};

const char* const kPrivacyKeys[] = {
    "Purpose: your mapping helps us add this controller to the device profiles of the KV plug-ins. A profile "
    "may be published without your name.",
    "Content: device name, the firmware and mode you type, the operating system name, the program version, "
    "the date and the MIDI numbers of the controls you move. No audio, no files, no account.",
    "Voluntary: this program sends nothing. 'Send by e-mail' only opens your own mail program with the text. "
    "You read it and send it or not. Your e-mail address reaches us only with that mail and is used only to "
    "answer it.",
};

// The text a key shows in one language, straight from the table: the process's own interface language is
// fixed for the whole run, so it cannot be switched per picture.
std::string translate(std::string_view language, const char* key) {
    // The pseudo language skips the table entirely and returns keltr::pseudo's version of the key.
    if (language == kPseudo)
        return keltr::pseudo(key);
    const std::int32_t index = kel::language::indexOfCode(kel::Text(std::string(language)));
    // The keys are the English texts, so English and any code indexOfCode does not know return the
    // key unchanged.
    if (index < 0 || index == kel::language::kEnglish)
        return key;
    // A linear search of the key column; the first row whose key equals the text gives the row
    // used in the language's column.
    for (int row = 0; row < kelspendetexte::kKeyCount; ++row) {
        if (std::string_view(kelspendetexte::keys[row]) == key) {
            const char* text = kelspendetexte::texts[index][row];
            // A null or empty entry falls back to the English key, so an untranslated text still
            // shows.
            return text != nullptr && text[0] != '\0' ? text : key;
        }
    }
    return key;
}

// Joins the three privacy paragraphs with a newline between each, none before the first or after
// the last.
std::string privacyText(std::string_view language) {
    std::string text;
    for (const char* key : kPrivacyKeys) {
        if (!text.empty())
            text += '\n';
        text += translate(language, key);
    }
    return text;
}

// The widgets of one picture, placed where the wizard places them, with the step bar once per page.
struct Strip {
    // Owns every widget in paint order; header, stepBars and privacy point into these and stay
    // valid only while the Strip lives.
    std::vector<std::unique_ptr<kel::Widget>> widgets;
    Header* header = nullptr;
    std::vector<StepBar*> stepBars;
    Words* privacy = nullptr;

    template <class T> T& add(std::unique_ptr<T> w, kel::Rect r) {
        w->bounds = r;
        // The reference is taken before the move: once pushed, w is empty.
        T& added = *w;
        widgets.push_back(std::move(w));
        return added;
    }

    Words& words(kel::Rect r, std::string text, float size, Tone tone, bool bold, bool wrap) {
        Words& w = add(std::make_unique<Words>(), r);
        // The lambda owns its copy of the text, so the widget does not depend on the caller's
        // string.
        w.text = [text = std::move(text)] { return text; };
        w.size = size;
        w.tone = tone;
        w.bold = bold;
        w.wrap = wrap;
        return w;
    }

    Progress& progress(float y, std::function<double()> value, bool active, float phase) {
        // Full width less a 16-unit margin on each side, 8 units tall; only y differs between the
        // four bars.
        Progress& p = add(std::make_unique<Progress>(), {16, y, kWidth - 32, 8});
        p.value = std::move(value);
        p.active = [active] { return active; };
        p.phase = phase;
        return p;
    }

    explicit Strip(std::string_view language) {
        header = &add(std::make_unique<Header>(), {0, 0, kWidth, 56});
        for (int page = 0; page < 3; ++page) {
            // Bars at y 58, 100 and 142, one per page, so each page's tab highlight is seen at
            // once.
            StepBar& bar = add(std::make_unique<StepBar>(), {0, 58 + 42.0f * page, kWidth, 36});
            bar.labels = {translate(language, "Device"), translate(language, "Capture"),
                          translate(language, "Send")};
            bar.current = page;
            stepBars.push_back(&bar);
        }
        words({16, 190, 868, 22}, translate(language, "Privacy"), 14, Tone::Accent, true, false);
        // 168 units tall from y 214; check() counts how many lines the wrapped text takes here.
        privacy = &words({16, 214, 868, 168}, privacyText(language), 14, Tone::Normal, false, true);
        const char* states[] = {"device page: inactive", "capture page: 4 of 34", "no value: sweeping",
                                "send page: done"};
        // Captions at y 420, 466, 512 and 558; each progress bar sits 22 units below its caption,
        // in the same order.
        for (int i = 0; i < 4; ++i)
            words({16, 420 + 46.0f * i, 868, 18}, states[i], 12, Tone::Dim, false, false);
        progress(
            442, [] { return 0.0; }, false, 0);
        progress(
            488, [] { return 4.0 / 34.0; }, true, 0);
        // A negative value is what the caption calls no value; the phase 0.3 places the sweep
        // partway along.
        progress(
            534, [] { return -1.0; }, true, 0.3f);
        progress(
            580, [] { return 1.0; }, true, 0);
        // y 630 to 652, inside the 660-unit height.
        words({16, kHeight - 30, 868, 22},
              translate(
                  language,
                  "Nothing is sent by this program. Your mail program only opens when you press the button."),
              13, Tone::Dim, false, false);
    }
};

// A faint frame just outside a widget's box: text that leaves the box crosses it.
void outline(kel::raster::Context& ctx, const kel::Rect& r) {
    // A 0x40 alpha keeps the frame faint; the four one-unit rects lie just outside the box, top
    // and bottom spanning the corners.
    ctx.setFillStyle(kel::raster::Style(0x40ff6060));
    ctx.fillRect(r.x - 1, r.y - 1, r.w + 2, 1);
    ctx.fillRect(r.x - 1, r.y + r.h, r.w + 2, 1);
    ctx.fillRect(r.x - 1, r.y, 1, r.h);
    ctx.fillRect(r.x + r.w, r.y, 1, r.h);
}

// What the picture should show but a glance may miss; one message per problem.
std::vector<std::string> check(const Strip& strip, const kel::Theme& theme, float scale) {
    std::vector<std::string> problems;
    // Wraps with the regular font at the box's width and the picture's scale, as painting does.
    const std::vector<std::string> lines =
        strip.privacy->lines(*theme.font, strip.privacy->text(), strip.privacy->bounds.w, scale);
    if (lines.size() > 9)
        problems.push_back("the privacy text takes " + std::to_string(lines.size()) + " lines");
    for (const StepBar* bar : strip.stepBars) {
        // Each tab gets a third of the bar less 28 units: 900 / 3 − 28 = 272.
        const float room = bar->bounds.w / 3 - 28;
        for (std::size_t i = 0; i < bar->labels.size(); ++i) {
            const std::string tab = StepBar::tabText(static_cast<std::int32_t>(i), bar->labels[i]);
            if (theme.boldFont->width(tab, 14, scale) > room)
                problems.push_back("the tab \"" + tab + "\" is wider than its bar");
        }
    }
    // An estimate of the header title's right end: from x 72, each bold 17-unit glyph plus 4 units
    // of spacing.
    float titleEnd = 72;
    for (const char c : std::string_view("Kelvara CONTROLLER DONATION"))
        titleEnd += theme.boldFont->width(std::string(1, c), 17, scale) + 4;
    // The link must start at least 8 units after that estimate.
    if (strip.header->linkRect.x < titleEnd + 8)
        problems.push_back("the header link runs into the title");
    for (const auto& w : strip.widgets) {
        // Only the right and bottom edges are tested; every box is placed at or past x 0 and y 0.
        if (w->bounds.x + w->bounds.w > kWidth || w->bounds.y + w->bounds.h > kHeight)
            problems.push_back("a widget lies outside the strip");
    }
    return problems;
}

// Paints one picture and writes it; false when it could not be written or a check failed.
bool render(std::string_view language, float scale, const std::string& folder) {
    kel::Theme theme;
    theme.font = kel::houseFont::regular();
    theme.boldFont = kel::houseFont::bold();
    const std::string path =
        folder + "/strip-" + std::string(language) + "@" + std::to_string(static_cast<int>(scale)) + "x.png";

    kel::raster::Image image;
    if (!image.create(static_cast<int>(std::lround(kWidth * scale)),
                      static_cast<int>(std::lround(kHeight * scale)), kel::raster::Format::PRGB32)) {
        std::fprintf(stderr, "%s: cannot make the image\n", path.c_str());
        return false;
    }
    Strip strip(language);
    {
        kel::raster::Context ctx(image);
        ctx.setTransform(kel::raster::Matrix::scaling(scale, scale));
        kel::Canvas canvas(&ctx, scale);
        canvas.clear(theme.ground);
        for (const auto& w : strip.widgets) {
            // The outline goes down before the widget, so any text painted over it stays on top.
            if (w.get() == strip.privacy)
                outline(ctx, w->bounds);
            // Each widget paints in its own coordinates, so the canvas origin moves to its box
            // first.
            canvas.originX = w->bounds.x;
            canvas.originY = w->bounds.y;
            w->paint(canvas, theme);
        }
        // Ends drawing inside the block, before the image is written.
        ctx.end();
    }
    bool good = image.writePng(path);
    if (!good)
        std::fprintf(stderr, "%s: cannot write the file\n", path.c_str());
    // The checks run even when the write failed; each problem is printed and turns the result
    // false.
    for (const std::string& problem : check(strip, theme, scale)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), problem.c_str());
        good = false;
    }
    if (good)
        std::printf("%s\n", path.c_str());
    return good;
}

} // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : ".";
    std::error_code error;
    // The folder and any missing parents are made first; failing that, nothing is rendered and the
    // exit status is 1.
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "kel-spende-strip: cannot create %s: %s\n", folder.c_str(),
                     error.message().c_str());
        return 1;
    }
    bool good = true;
    for (const char* language : kLanguages) {
        for (float scale : {1.0f, 2.0f})
            good = render(language, scale, folder) && good;
    }
    return good ? 0 : 1;
}
