// Renders the wizard's controls off-screen, each in its states (normal, hover, pressed, focused, disabled),
// then the device list empty and with five devices and a hint, the chips with an overflow and the report
// pane scrolled. Every control sits in a Root of its own, so focus rings and tooltips are the Root's own.
// One picture per language and scale: widgets-<language>@<scale>x.png. It also checks what a picture cannot
// prove at a glance (labels wider than the wizard gives them) and names each problem; the exit status is 1
// when there is one. Beside the sheets it writes the toolkit's alert as its window shows it:
// alert@<scale>x.png.
//   kel-widget-sheet [output folder]   (default: the current folder)

#include "app/Act.h"
#include "app/Check.h"
#include "app/Chips.h"
#include "app/DeviceList.h"
#include "app/Input.h"
#include "app/Segmented.h"
#include "app/SpendeTexts.h"
#include "app/Stepper.h"
#include "app/TextPane.h"
#include "base/Language.h"
#include "draw/Canvas.h"
#include "draw/Font.h"
#include "draw/Raster.h"
#include "draw/Theme.h"
#include "tools/widget-sheet/AlertPicture.h"
#include "ui/Button.h"
#include "ui/Group.h"
#include "ui/Label.h"
#include "ui/Root.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace kelspende::ui;

// The languages of the state sheets; the alert is drawn without a language.
const char* const kLanguages[] = {"en", "de", "el"};
const char* const kStates[] = {"normal", "hover", "pressed", "focused", "disabled"};
constexpr float kHeaderWidth = 120, kCellWidth = 240, kCellHeight = 84, kTop = 30;
// 120 + 5 × 240 + 10 = 1330 units wide: the row-name column, one column per state and a margin.
constexpr float kSheetWidth = kHeaderWidth + 5 * kCellWidth + 10;
// The extras start below the seven grid rows: 30 + 7 × 84 + 34 = 652, so the sheet is 952 units
// tall.
constexpr float kExtrasTop = kTop + 7 * kCellHeight + 34, kExtrasHeight = 300;
constexpr float kSheetHeight = kExtrasTop + kExtrasHeight;

// A key's text in one language, straight from the table: the process's interface language is fixed for the
// whole run, so it cannot change per picture.
std::string translate(std::string_view language, const char* key) {
    // Same lookup as the table's own: English and unknown codes return the key, which is the
    // English text.
    const std::int32_t index = kel::language::indexOfCode(kel::Text(std::string(language)));
    if (index < 0 || index == kel::language::kEnglish)
        return key;
    for (int row = 0; row < kelspendetexte::kKeyCount; ++row) {
        if (std::string_view(kelspendetexte::keys[row]) == key) {
            const char* text = kelspendetexte::texts[index][row];
            // A null or empty entry falls back to the English key.
            return text != nullptr && text[0] != '\0' ? text : key;
        }
    }
    return key;
}

std::unique_ptr<kel::Theme> houseTheme() {
    auto theme = std::make_unique<kel::Theme>();
    theme->font = kel::houseFont::regular();
    theme->boldFont = kel::houseFont::bold();
    return theme;
}

// One control in a Root of its own, the size of a cell.
struct Cell {
    std::unique_ptr<kel::Root> root;
    kel::Widget* widget = nullptr;

    // The group is unframed so the cell shows only the control; the Root gets a fresh house theme
    // and owns the group, and widget keeps a raw pointer into it.
    Cell(std::unique_ptr<kel::Widget> w, kel::Rect at, kel::Size size) {
        auto content = std::make_unique<kel::Group>();
        content->framed = false;
        w->bounds = at;
        widget = &content->addChild(std::move(w));
        root = std::make_unique<kel::Root>(std::move(content), size, houseTheme(), 1, 1);
    }

    // The pointer rests on the control until its tooltip shows.
    void hover() {
        kel::Event move;
        move.type = kel::EventType::Move;
        // Global bounds, because the Root dispatches the move in its own coordinates; the pointer
        // lands at the control's centre.
        const kel::Rect g = kel::globalBounds(*widget);
        move.x = g.x + g.w / 2;
        move.y = g.y + g.h / 2;
        root->tooltipDelayMs = 0; // the hover delay runs on the real clock; the sheet does not wait for it
        root->event(move);
        // The hover timer runs on the steady clock; the ticks pretend 600 to 900 ms have passed.
        const double start =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        // A first tick at the current time, then ticks 50 units apart from 600 to 900 past it,
        // seven in all.
        root->tick(start);
        for (double t = start + 600; t <= start + 900; t += 50)
            root->tick(t);
    }

    // Paints the Root alone into its own image at the sheet's scale, then copies it into the
    // sheet.
    void paintInto(kel::raster::Context& sheet, float x, float y, float scale) {
        int w = 0, h = 0;
        root->size(w, h);
        kel::raster::Image image;
        // If the image cannot be made, the sheet keeps what was there.
        if (!image.create(static_cast<int>(std::lround(w * scale)), static_cast<int>(std::lround(h * scale)),
                          kel::raster::Format::PRGB32))
            return;
        {
            kel::raster::Context ctx(image);
            ctx.setTransform(kel::raster::Matrix::scaling(scale, scale));
            kel::Canvas canvas(&ctx, scale);
            root->paint(canvas);
            ctx.end();
        }
        sheet.save();
        // The copy is placed in device pixels, so the sheet's scaling is dropped for it and put
        // back by restore; x and y are scaled and rounded to whole pixels.
        sheet.resetTransform();
        sheet.blitImage(std::round(x * scale), std::round(y * scale), image);
        sheet.restore();
    }
};

// The texts of one language the sheet shows.
struct Words {
    // Every translated text the sheet shows or check() measures, looked up once per language.
    std::string save, again, next, refresh, connect, agree, factory, readable, nameField, idle, other;
    explicit Words(std::string_view language)
        : save(translate(language, "Save file")), again(translate(language, "Do this step again")),
          next(translate(language, "Next step")), refresh(translate(language, "Refresh list")),
          connect(
              translate(language, "Connect your controller. It is detected as soon as it is plugged in.")),
          agree(translate(language, "I agree that my data is used as described.")),
          factory(translate(language, "The device is in factory state: no own mapping or preset is loaded.")),
          readable(translate(language, "Readable")),
          nameField(translate(language, "Device name (as it should be listed)")),
          idle(translate(language, "Nothing received yet. Move a control on the device.")),
          other(translate(language, "Other device? Choose it here.")) {}
};

// A control of the state grid, made fresh for each state.
struct Row {
    const char* name;
    // The Root's width and height; paintGrid replaces the height with the cell height less 4.
    kel::Size cell;
    // Builds a fresh control, with its bounds inside the cell already set.
    std::function<std::unique_ptr<kel::Widget>()> make;
    // Each press and focus function casts to the type make builds, so the three must stay in step.
    std::function<void(kel::Widget&)> press; // what the pressed state shows
    std::function<void(kel::Widget&)> focus; // what the focused state shows besides the ring
};

void noChange(kel::Widget&) {}

std::vector<Row> rows(const Words& words) {
    // The lambdas hold words by reference, so the Words must outlive the returned rows.
    return {
        {"Button",
         {220, 40},
         [&] {
             auto b = std::make_unique<kel::Button>(words.save, nullptr);
             b->bounds = {10, 4, 160, 32};
             return b;
         },
         [](kel::Widget& w) { static_cast<kel::Button&>(w).pressed = true; },
         noChange},
        {"Act",
         {220, 48},
         [&] {
             auto a = std::make_unique<Act>(words.again, nullptr);
             a->bounds = {10, 4, 200, 40};
             return a;
         },
         [](kel::Widget& w) { static_cast<Act&>(w).pressedLook = true; },
         noChange},
        {"Label (ticker)",
         {220, 40},
         [&] {
             auto l = std::make_unique<kel::Label>(words.idle, kel::Label::Align::Left, 14);
             l->bounds = {10, 6, 200, 28};
             l->marquee = true;
             return l;
         },
         [](kel::Widget& w) { static_cast<kel::Label&>(w).held = true; },
         noChange},
        {"Input",
         {220, 44},
         [&] {
             auto i = std::make_unique<Input>();
             i->bounds = {10, 4, 200, 36};
             i->placeholder = words.nameField;
             return i;
         },
         [](kel::Widget& w) {
             auto& field = static_cast<Input&>(w);
             // A mixed-script text with a selection from position 2 to the caret at 9, shown
             // mid-drag.
             field.text = "Fader X-25 \xCE\xB1\xCE\xB2\xCE\xB3 \xC3\xA4\xC3\xB6";
             field.anchor = 2;
             field.caret = 9;
             field.dragging = true;
         },
         [](kel::Widget& w) {
             auto& field = static_cast<Input&>(w);
             // Focus shows a short entry with the caret at position 5, beside the ring.
             field.text = "Fader X-25";
             field.caret = 5;
         }},
        {"Check",
         {230, 34},
         [&] {
             auto c = std::make_unique<Check>(words.agree, false, nullptr);
             c->bounds = {4, 2, 226, 30};
             return c;
         },
         [](kel::Widget& w) { static_cast<Check&>(w).on = true; },
         noChange},
        {"Stepper",
         {220, 46},
         [] {
             auto s = std::make_unique<Stepper>();
             s->bounds = {10, 4, 150, 38};
             return s;
         },
         [](kel::Widget& w) { static_cast<Stepper&>(w).value = 64; },
         noChange},
        {"Segmented",
         {220, 44},
         [&] {
             auto s = std::make_unique<Segmented>();
             s->bounds = {10, 4, 200, 36};
             s->options = {words.readable, "JSON"};
             return s;
         },
         [](kel::Widget& w) { static_cast<Segmented&>(w).selected = 1; },
         noChange},
    };
}

void drawText(kel::raster::Context& ctx, float scale, const std::string& text, float x, float y, float size,
              std::uint32_t argb, bool bold = false) {
    kel::Canvas canvas(&ctx, scale);
    (bold ? kel::houseFont::bold() : kel::houseFont::regular())->drawText(canvas, text, x, y, size, argb);
}

void paintGrid(kel::raster::Context& ctx, float scale, const Words& words, const kel::Theme& theme) {
    // One bold header per state column, 10 units in and 10 above the grid.
    for (int s = 0; s < 5; ++s)
        drawText(ctx, scale, kStates[s], kHeaderWidth + s * kCellWidth + 10, kTop - 10, 13, theme.textDim,
                 true);
    float y = kTop;
    for (const Row& row : rows(words)) {
        drawText(ctx, scale, row.name, 10, y + 24, 13, theme.textDim, true);
        for (int s = 0; s < 5; ++s) {
            // A new control for each state, so nothing one state sets carries into the next.
            auto widget = row.make();
            const kel::Rect at = widget->bounds;
            // Each cell is its column's width in the row's size and 80 units tall, 4 less than the
            // row step.
            Cell cell(std::move(widget), at, {row.cell.w, kCellHeight - 4});
            const std::string_view state = kStates[s];
            // A ticker shows itself 3 s in: past its wait and 30 units along.
            if (auto* label = dynamic_cast<kel::Label*>(cell.widget)) {
                // The first paint comes before the ticks; the final paint below covers the same
                // spot.
                cell.paintInto(ctx, kHeaderWidth + s * kCellWidth, y, scale);
                for (int t = 0; t < 12; ++t)
                    label->tick(250);
            }
            if (state == "hover")
                cell.hover();
            if (state == "pressed")
                row.press(*cell.widget);
            if (state == "focused") {
                row.focus(*cell.widget);
                // The focus look is set first, then the Root gives the control focus so it draws
                // its ring.
                cell.root->setFocus(cell.widget);
            }
            if (state == "disabled")
                cell.widget->enabled = false;
            cell.paintInto(ctx, kHeaderWidth + s * kCellWidth, y, scale);
        }
        // Rows step 84 units: seven rows end at 618.
        y += kCellHeight;
    }
}

std::string report(int lines) {
    // A header, then one line per fader with its control change at 6 plus its number, e.g. 7 to 20
    // for 14 lines.
    std::string text = "Kelvara Controller Donation\nDevice: X-25 Fader Box\n";
    for (int i = 1; i <= lines; ++i)
        text += "Fader " + std::to_string(i) + ": control change " + std::to_string(6 + i) +
                ", channel 1, values 0 to 127, seen 12 times while it was moved up and down\n";
    return text;
}

void paintExtras(kel::raster::Context& ctx, float scale, const Words& words, const kel::Theme& theme) {
    const float top = kExtrasTop;
    const char* titles[] = {"DeviceList: empty", "DeviceList: five, hint, end", "Chips: overflow",
                            "TextPane: scrolled"};
    // Column x positions; the last pane ends at 1010 + 310 = 1320, inside the 1330 width.
    const float xs[] = {10, 330, 650, 1010};
    for (int i = 0; i < 4; ++i)
        drawText(ctx, scale, titles[i], xs[i], top - 12, 13, theme.textDim, true);

    {
        auto list = std::make_unique<DeviceList>();
        list->emptyText = words.connect;
        // No items are set, so the list shows its empty text.
        Cell cell(std::move(list), {0, 0, 300, 150}, {310, 160});
        cell.paintInto(ctx, xs[0], top, scale);
    }
    {
        auto list = std::make_unique<DeviceList>();
        DeviceList& l = *list;
        // Kept through l after the move, since the Cell now owns the list.
        Cell cell(std::move(list), {4, 4, 300, 150}, {310, 160});
        l.setItems({{"X-25 Fader Box", true},
                    {"Midi Through Port-0", false},
                    {"Pad Box 16: Port 1", true},
                    {"Keys 49 MK2", true},
                    {"Virtual Keys", false}});
        // Chooses one device by name; the wheel then scrolls the list and focus is set before the
        // single paint.
        l.choose({"Keys 49 MK2"});
        l.hint = words.other;
        kel::PointerEvent wheel;
        wheel.action = kel::PointerAction::Wheel;
        wheel.delta = -10;
        l.onPointer(wheel);
        cell.root->setFocus(&l);
        cell.paintInto(ctx, xs[1], top, scale);
    }
    {
        auto chips = std::make_unique<Chips>();
        for (int i = 0; i < 11; ++i)
            chips->chips.push_back({"CC " + std::to_string(20 + i), "ch 1 \xC2\xB7 0-127"});
        chips->highlight = 4;
        chips->overflowText = "+3";
        Cell cell(std::move(chips), {0, 0, 344, 162}, {350, 170});
        cell.paintInto(ctx, xs[2], top, scale);
    }
    {
        auto pane = std::make_unique<TextPane>();
        TextPane& p = *pane;
        p.text = report(14);
        Cell cell(std::move(pane), {0, 0, 300, 240}, {310, 250});
        // The wheel below needs the lines laid out first.
        cell.paintInto(ctx, xs[3], top, scale); // lays out the lines for the wheel
        kel::PointerEvent wheel;
        wheel.action = kel::PointerAction::Wheel;
        wheel.delta = -2;
        p.onPointer(wheel);
        // Marks the whole Root for repainting, so the second paint shows the scrolled text over
        // the first.
        cell.root->invalidateAll();
        cell.paintInto(ctx, xs[3], top, scale);
    }
}

// Labels wider than the wizard gives them; one message per problem.
std::vector<std::string> check(std::string_view language, const Words& words) {
    std::vector<std::string> problems;
    kel::Font& bold = *kel::houseFont::bold();
    kel::Font& regular = *kel::houseFont::regular();
    struct Fit {
        std::string text;
        kel::Font* font;
        float room;
    } const fits[] = {
        {words.again, &bold, 200 - 16},
        {words.next, &bold, 200 - 16},
        {translate(language, "Finish"), &bold, 200 - 16},
        {translate(language, "Skip this step"), &bold, 200 - 16},
        {translate(language, "Back"), &bold, 150 - 16},
        {words.refresh, &bold, 410 - 16},
        {translate(language, "Start"), &bold, 200 - 16},
        {translate(language, "Send by e-mail"), &bold, 270 - 16},
        {words.save, &bold, 180 - 16},
        {translate(language, "Copy text"), &bold, 180 - 16},
        {words.readable, &regular, 150 - 16},
        {words.factory, &regular, 868 - 34},
        {words.agree, &regular, 640 - 34},
    };
    // The hint is measured once, at 13 units and scale 1, against the list's band less 16 and 2
    // more.
    const float hintRoom = 410 - 16 - 2;
    if (regular.width(words.other, 13, 1) > hintRoom)
        problems.push_back("the device list's hint \"" + words.other + "\" is wider than its band");
    for (const Fit& f : fits) {
        // Widths can differ by scale; the first scale that overflows gives the one message for
        // that text.
        for (float scale : {1.0f, 2.0f}) {
            const float w = f.font->width(f.text, 14, scale);
            if (w > f.room) {
                // Widths and rooms are cut to whole units for the message, e.g. "… is 190 units
                // wide at scale 1; it has 184".
                problems.push_back("\"" + f.text + "\" is " + std::to_string(static_cast<int>(w)) +
                                   " units wide at scale " + std::to_string(static_cast<int>(scale)) +
                                   "; it has " + std::to_string(static_cast<int>(f.room)));
                break;
            }
        }
    }
    return problems;
}

bool render(std::string_view language, float scale, const std::string& folder) {
    const std::string path = folder + "/widgets-" + std::string(language) + "@" +
                             std::to_string(static_cast<int>(scale)) + "x.png";
    const auto theme = houseTheme();
    kel::raster::Image image;
    if (!image.create(static_cast<int>(std::lround(kSheetWidth * scale)),
                      static_cast<int>(std::lround(kSheetHeight * scale)), kel::raster::Format::PRGB32)) {
        std::fprintf(stderr, "%s: cannot make the image\n", path.c_str());
        return false;
    }
    const Words words(language);
    {
        kel::raster::Context ctx(image);
        ctx.setTransform(kel::raster::Matrix::scaling(scale, scale));
        kel::Canvas canvas(&ctx, scale);
        // An opaque dark ground under every cell.
        canvas.clear(0xff101216);
        paintGrid(ctx, scale, words, *theme);
        paintExtras(ctx, scale, words, *theme);
        ctx.end();
    }
    bool good = image.writePng(path);
    if (!good)
        std::fprintf(stderr, "%s: cannot write the file\n", path.c_str());
    // The checks already cover both scales, so they run only with the first picture; the message
    // names the language, not the file.
    if (scale == 1.0f) {
        for (const std::string& problem : check(language, words)) {
            std::fprintf(stderr, "%s: %s\n", std::string(language).c_str(), problem.c_str());
            good = false;
        }
    }
    if (good)
        std::printf("%s\n", path.c_str());
    return good;
}

} // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : ".";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec); // a failure shows as files that cannot be written
    bool good = true;
    for (const char* language : kLanguages) {
        for (float scale : {1.0f, 2.0f})
            good = render(language, scale, folder) && good;
    }
    // The alerts come after every sheet, with the same && order so each is still tried after a
    // failure.
    for (float scale : {1.0f, 2.0f})
        good = renderAlert(scale, folder) && good;
    return good ? 0 : 1;
}
