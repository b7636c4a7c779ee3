#pragma once
// kel::View, the contract between a top-level window and what it shows. The window owns one View, installs
// the six host callbacks and forwards sizes, events, ticks and paint requests. Sizes are in view pixels.

#include "draw/Canvas.h"
#include "draw/Geometry.h"
#include "ui/Event.h"
#include "ui/Widget.h"

#include <functional>
#include <string>
#include <vector>

namespace kel {

class Window;

enum class FileDragPhase : std::int32_t { Enter = 0, Move = 1, Leave = 2, Drop = 3 };

class View {
public:
    // The focused widget's text-input state as the host sees it; `caret` is in view pixels.
    struct ImeState {
        std::int64_t inputKind = 0;
        Rect caret;
        bool multiline = false;
        std::string surroundingText;
        ImeRange selection;
    };

    View() = default;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    std::function<void(int w, int h)> requestSize;
    std::function<bool(std::vector<std::string> paths, std::function<void(bool)> done)> beginFileDrag;
    std::function<Window*()> hostWindow;
    std::function<std::string()> clipboardText;
    std::function<bool(const std::string&)> setClipboardText;
    std::function<bool(const std::vector<std::string>&, bool cut)> setClipboardFiles;

    virtual ~View();
    virtual void size(int& w, int& h) const = 0;
    virtual void paint(Canvas& canvas) = 0;
    virtual void event(const Event&) {}
    virtual bool keyHandled() const { return true; }
    virtual bool resizable() const { return false; }
    virtual bool freeAspect() const { return false; }
    virtual void sizeLimits(int& minW, int& minH, int& maxW, int& maxH) const;
    virtual void setSize(int /*w*/, int /*h*/) {}
    virtual void setDisplayScale(float) {}
    virtual bool fileDrag(FileDragPhase, const std::vector<std::string>& /*paths*/, float /*x*/,
                          float /*y*/) {
        return false;
    }
    virtual bool textDrag(FileDragPhase, const std::string& /*text*/, float /*x*/, float /*y*/) {
        return false;
    }
    virtual void tick(double /*nowMs*/) {}
    virtual bool needsRepaint() const { return false; }
    virtual void invalidateAll() {}
    virtual bool lastDamage(Rect&) const { return false; }
    virtual bool lastDamagePieces(std::vector<Rect>&) const { return false; }
    virtual std::string invalidationSource() const { return {}; }
    virtual bool imeState(ImeState&) const { return false; }
    virtual bool softKeyboardState(ImeState& out) const { return imeState(out); }
    virtual void imePreedit(const std::string& /*text*/, int /*a*/, int /*b*/) {}
    virtual void imeDeleteSurrounding(unsigned /*before*/, unsigned /*after*/) {}
};

} // namespace kel
