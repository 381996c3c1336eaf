// The display tab's rows: what each shows and stores.
#include "binding_tables.h"
#include "display_lists.h"
#include "row_helpers.h"

namespace ol {

using rows::TextChoice;

namespace {

// Each pair is the label shown, then the string the row's stored value is compared to and written
// as.
constexpr std::array<TextChoice, 3> kModes = {{
    {"windowed", "windowed"}, {"borderless fullscreen", "borderless"}, {"exclusive fullscreen", "exclusive"}}};
constexpr std::array<TextChoice, 2> kRender = {{{"hd", "hd"}, {"original 320 x 480", "original"}}};
// The sample counts are parallel to the four labels of the anti-aliasing row, so label i maps to
// kMsaa[i].
constexpr std::array<int, 4> kMsaa = {0, 2, 4, 8};
constexpr std::array<TextChoice, 2> kFilter = {{{"smooth", "linear"}, {"sharp", "nearest"}}};
constexpr std::array<TextChoice, 3> kBorders = {{{"black", "black"}, {"starfield", "stars"}, {"blurred edge", "blur"}}};
constexpr std::array<TextChoice, 3> kOrient = {
    {{"landscape", "landscape"}, {"portrait", "portrait"}, {"landscape flipped", "landscape_flipped"}}};

// A custom size counts only when both dimensions are positive; a width alone is ignored.
bool hasCustom(const ov::Config& c) { return c.display.custom_width > 0 && c.display.custom_height > 0; }

// Rows are pushed in display order, and each row's offset grows by 36 from the one before.
std::vector<SettingRow> build() {
    std::vector<SettingRow> r;
    r.push_back({
        .kind = RowKind::Selector, .id = "d.mode", .label = "display mode",
        .help = "Borderless is the smoothest fullscreen. Exclusive fullscreen switches the monitor to the resolution below.",
        .key = "display.mode", .offset = 0,
        .choices = [](const ov::Config&, const PageLists&) { return rows::labels(kModes); },
        .selected = [](const ov::Config& c, const PageLists&) { return rows::position(kModes, c.display.mode); },
        .choose = [](ov::Config& c, const PageLists&, int i) { return rows::store(kModes, c.display.mode, i); },
    });
    r.push_back({
        .kind = RowKind::Selector, .id = "d.monitor", .label = "monitor",
        .help = "The monitor the game opens on (remembered by name).", .key = "display.monitor", .offset = 36,
        .choices = [](const ov::Config&, const PageLists& l) {
            // "primary" occupies index 0, so monitor k of the list appears at index k + 1 in this
            // row.
            std::vector<std::string> out{"primary"};
            for (const std::string& m : l.monitors) out.push_back(lowerAscii(m));
            return out;
        },
        .selected = [](const ov::Config& c, const PageLists& l) {
            if (c.display.monitor.empty()) return 0;
            // A stored name no longer among the monitors gives -1 + 1 = 0, so "primary" is shown
            // while the stored name stays untouched.
            return 1 + monitorIndex(l.monitors, c.display.monitor);  // -1 + 1: "primary"
        },
        .choose = [](ov::Config& c, const PageLists& l, int i) {
            RowEffect e;
            // Valid indexes run from 0 to monitors.size() inclusive because of the extra "primary"
            // entry; two monitors allow 0, 1 and 2.
            if (i < 0 || size_t(i) > l.monitors.size()) return e;
            // The raw monitor name is stored, not the lowercased label, so monitorIndex can match
            // it exactly later. An empty string stands for primary.
            c.display.monitor = i == 0 ? std::string() : l.monitors[size_t(i) - 1];
            e.changed = true;
            // The window scales and full-screen modes belong to the chosen display, so they must
            // be built again.
            e.rebuildDisplayLists = true;
            return e;
        },
    });
    r.push_back({
        .kind = RowKind::Selector, .id = "d.size", .label = "window size",
        .help = "Window size in multiples of the iPhone's 480 x 320 screen (windowed mode).",
        .key = "display.window_scale", .offset = 72,
        .choices = [](const ov::Config& c, const PageLists& l) {
            std::vector<std::string> out;
            bool portrait = c.game.orientation == "portrait";
            for (int n : l.windowScales) out.push_back(windowSizeLabel(n, portrait));
            // The custom entry is appended after the scales, so its index is windowScales.size().
            if (hasCustom(c))
                out.push_back("custom " + std::to_string(c.display.custom_width) + " x " +
                              std::to_string(c.display.custom_height));
            return out;
        },
        .selected = [](const ov::Config& c, const PageLists& l) {
            // While a custom size is set, it is shown as selected even if window_scale also
            // matches a listed scale.
            if (hasCustom(c)) return int(l.windowScales.size());
            for (size_t i = 0; i < l.windowScales.size(); ++i)
                if (l.windowScales[i] == c.display.window_scale) return int(i);
            // A stored scale that is not in the list shows the first entry.
            return 0;
        },
        .choose = [](ov::Config& c, const PageLists& l, int i) {
            RowEffect e;
            // Picking a scale clears both custom dimensions, so the custom entry disappears from
            // the next choices list.
            if (i < 0 || size_t(i) >= l.windowScales.size()) return e;  // the custom entry changes nothing
            c.display.window_scale = l.windowScales[size_t(i)];
            c.display.custom_width = 0;
            c.display.custom_height = 0;
            e.changed = true;
            return e;
        },
        .disabled = [](const ov::Config& c) { return c.display.mode != "windowed"; },
    });
    r.push_back({
        .kind = RowKind::Selector, .id = "d.fsres", .label = "fullscreen resolution",
        .help = "Resolution and refresh rate of exclusive fullscreen.", .key = "display.fullscreen_resolution",
        .offset = 108,
        .choices = [](const ov::Config&, const PageLists& l) {
            std::vector<std::string> out{"same as the desktop"};
            // The loop starts at 1 because fullscreenModes[0] is "desktop", already relabelled
            // above. Choice index i therefore lines up with fullscreenModes[i].
            for (size_t i = 1; i < l.fullscreenModes.size(); ++i) out.push_back(l.fullscreenModes[i] + " hz");
            return out;
        },
        .selected = [](const ov::Config& c, const PageLists& l) {
            // A stored "desktop" matches index 0, and an unknown mode also falls back to 0.
            for (size_t i = 0; i < l.fullscreenModes.size(); ++i)
                if (l.fullscreenModes[i] == c.display.fullscreen_resolution) return int(i);
            return 0;
        },
        .choose = [](ov::Config& c, const PageLists& l, int i) {
            RowEffect e;
            if (i < 0) return e;
            // Index 0 writes "desktop", the same string buildDisplayLists puts first, so the
            // selected lookup finds it again.
            if (i == 0) c.display.fullscreen_resolution = "desktop";
            else if (size_t(i) < l.fullscreenModes.size()) c.display.fullscreen_resolution = l.fullscreenModes[size_t(i)];
            else return e;
            e.changed = true;
            return e;
        },
        .disabled = [](const ov::Config& c) { return c.display.mode != "exclusive"; },
    });
    r.push_back({
        .kind = RowKind::Selector, .id = "d.render", .label = "render",
        .help = "HD draws at the window's resolution. Original renders the iPhone's 320 x 480 and scales it up.",
        .key = "display.render", .offset = 144,
        .choices = [](const ov::Config&, const PageLists&) { return rows::labels(kRender); },
        .selected = [](const ov::Config& c, const PageLists&) { return c.display.render == "original" ? 1 : 0; },
        .choose = [](ov::Config& c, const PageLists&, int i) { return rows::store(kRender, c.display.render, i); },
    });
    r.push_back({
        .kind = RowKind::Selector, .id = "d.msaa", .label = "anti-aliasing",
        .help = "Smooths the edges of the core and the meteors (hd render only).", .key = "display.msaa",
        .offset = 180,
        .choices = [](const ov::Config&, const PageLists&) {
            // These labels must stay in step with kMsaa, since choose and selected index both by
            // position.
            return std::vector<std::string>{"off", "2x msaa", "4x msaa", "8x msaa"};
        },
        .selected = [](const ov::Config& c, const PageLists&) {
            for (size_t i = 0; i < kMsaa.size(); ++i)
                if (kMsaa[i] == c.display.msaa) return int(i);
            // An msaa count outside the table is shown as "off".
            return 0;
        },
        .choose = [](ov::Config& c, const PageLists&, int i) {
            RowEffect e;
            if (i < 0 || size_t(i) >= kMsaa.size()) return e;
            c.display.msaa = kMsaa[size_t(i)];
            e.changed = true;
            return e;
        },
        .disabled = [](const ov::Config& c) { return c.display.render != "hd"; },
    });
    r.push_back({
        .kind = RowKind::Selector, .id = "d.filter", .label = "filter",
        .help = "How the picture is scaled to the window: smooth (linear) or sharp (nearest).",
        .key = "display.filter", .offset = 216,
        .choices = [](const ov::Config&, const PageLists&) { return rows::labels(kFilter); },
        .selected = [](const ov::Config& c, const PageLists&) { return c.display.filter == "nearest" ? 1 : 0; },
        .choose = [](ov::Config& c, const PageLists&, int i) { return rows::store(kFilter, c.display.filter, i); },
    });
    r.push_back({
        .kind = RowKind::Toggle, .id = "d.int", .label = "integer scaling",
        .help = "Scales the original 320 x 480 picture by whole numbers only (original render).",
        .key = "display.integer_scaling", .offset = 252,
        .isOn = [](const ov::Config& c) { return c.display.integer_scaling; },
        .setOn = [](ov::Config& c, bool on) { c.display.integer_scaling = on; return rows::changed(); },
        .disabled = [](const ov::Config& c) { return c.display.render != "original"; },
    });
    r.push_back({
        .kind = RowKind::Selector, .id = "d.borders", .label = "borders",
        .help = "What fills the space around the game's 3:2 picture.", .key = "display.borders", .offset = 288,
        .choices = [](const ov::Config&, const PageLists&) { return rows::labels(kBorders); },
        .selected = [](const ov::Config& c, const PageLists&) { return rows::position(kBorders, c.display.borders); },
        .choose = [](ov::Config& c, const PageLists&, int i) { return rows::store(kBorders, c.display.borders, i); },
    });
    r.push_back({
        .kind = RowKind::Toggle, .id = "d.vsync", .label = "v-sync",
        .help = "Synchronises with the display refresh: no tearing.", .key = "display.vsync", .offset = 324,
        .isOn = [](const ov::Config& c) { return c.display.vsync; },
        .setOn = [](ov::Config& c, bool on) { c.display.vsync = on; return rows::changed(); },
    });
    r.push_back({
        .kind = RowKind::Toggle, .id = "d.fps", .label = "show fps",
        .help = "A small frame-rate counter in a corner of the game.", .key = "display.show_fps", .offset = 360,
        .isOn = [](const ov::Config& c) { return c.display.show_fps; },
        .setOn = [](ov::Config& c, bool on) { c.display.show_fps = on; return rows::changed(); },
    });
    r.push_back({
        .kind = RowKind::Selector, .id = "d.orient", .label = "orientation",
        .help = "How you hold the virtual iPhone. The title screen is always landscape, as on the iPhone.",
        .key = "game.orientation", .offset = 396,
        .choices = [](const ov::Config&, const PageLists&) { return rows::labels(kOrient); },
        .selected = [](const ov::Config& c, const PageLists&) { return rows::position(kOrient, c.game.orientation); },
        .choose = [](ov::Config& c, const PageLists&, int i) {
            RowEffect e = rows::store(kOrient, c.game.orientation, i);
            // The lists are rebuilt only when the orientation really changed, because windowScales
            // swaps between 480 x 320 and 320 x 480 units.
            e.rebuildDisplayLists = e.changed;  // window sizes follow the orientation
            return e;
        },
    });
    return r;
}

}  // namespace

std::string windowSizeLabel(int n, bool portrait) {
    // For example, n = 2 in landscape gives "960 x 640  (x2)", and in portrait "640 x 960  (x2)".
    int w = (portrait ? 320 : 480) * n, h = (portrait ? 480 : 320) * n;
    return std::to_string(w) + " x " + std::to_string(h) + "  (x" + std::to_string(n) + ")";
}

const std::vector<SettingRow>& displayRows() {
    // The table is built once, on the first call, as a function-local static. The reference stays
    // valid for the program's life, which findRow relies on when it returns pointers into it.
    static const std::vector<SettingRow> rows = build();
    return rows;
}

}  // namespace ol
