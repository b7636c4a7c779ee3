// Opens a parent window and an alert over a host without a display and writes what the alert's window
// painted: the same frame buffer a real window would show.

#include "tools/widget-sheet/AlertPicture.h"

#include "platform/host/FakeHost.h"
#include "ui/DialogWindow.h"
#include "ui/Group.h"
#include "ui/Root.h"
#include "ui/Window.h"

#include <cstdio>
#include <memory>

bool renderAlert(float scale, const std::string& folder) {
    const std::string path = folder + "/alert@" + std::to_string(static_cast<int>(scale)) + "x.png";
    host::install(std::make_shared<host::FakeHost>());
    bool good = false;
    {
        kel::Window parent(std::make_unique<kel::Root>(std::make_unique<kel::Group>(), kel::Size{900, 660},
                                                       nullptr, 1.0f, 1.0f));
        parent.setHiDpi(scale);
        if (parent.openStandalone(kel::Text("parent"))) {
            parent.show();
            const auto dialog = kel::DialogWindow::alert(
                parent, kel::Text("Replace the report file?"),
                kel::Text("A report of that name exists already. Replacing it loses what it holds.\n\n"
                          "/home/musician/Documents/kel-controller-spende-x25-fader-box-2026-12-16.json"),
                {{kel::Text("Cancel"), 0, false, true}, {kel::Text("Replace"), 1, true, false}}, nullptr);
            if (dialog) {
                parent.pump(); // paints the focus ring the alert gave its default button
                good = dialog->window()->frameBuffer().writePng(path);
                dialog->close(0);
                parent.pump();
            }
        }
    }
    host::install(nullptr);
    if (good)
        std::printf("%s\n", path.c_str());
    else
        std::fprintf(stderr, "%s: cannot make the picture\n", path.c_str());
    return good;
}
