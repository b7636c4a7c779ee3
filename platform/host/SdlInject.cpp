// Hand-made events put into SDL's own event queue, where the SDL host's next poll finds them as if the window
// system had sent them. For tests and tools only: the program never links this.
//   [x] keys, drops, committed text and compositions, for the SDL host running in this process
//   [ ] anything while SDL's video is not running (the calls return false)

#include "platform/host/SdlInject.h"

#include "platform/host/Host.h"

#include <SDL.h>

#include <cstring>

namespace host::sdl {
namespace {

uint16_t kmodOf(uint32_t flags) {
    uint16_t mod = 0;
    if (flags & flag::Shift)
        mod |= KMOD_LSHIFT;
    if (flags & flag::Control)
        mod |= KMOD_LCTRL;
    if (flags & flag::Option)
        mod |= KMOD_LALT;
    if (flags & flag::Command)
        mod |= KMOD_LGUI;
    if (flags & flag::CapsLock)
        mod |= KMOD_CAPS;
    return mod;
}

bool push(SDL_Event& e) {
    return SDL_WasInit(SDL_INIT_VIDEO) && SDL_PushEvent(&e) == 1;
}

} // namespace

bool pushKey(uint32_t window, uint32_t usage, uint32_t character, uint32_t flags, bool down, bool repeat) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = window;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = SDL_Scancode(usage);
    e.key.keysym.sym = SDL_Keycode(character);
    e.key.keysym.mod = kmodOf(flags);
    return push(e);
}

bool pushDrop(uint32_t window, bool file, const std::string& data) {
    SDL_Event begin{};
    begin.type = SDL_DROPBEGIN;
    begin.drop.windowID = window;
    SDL_Event item{};
    item.type = file ? SDL_DROPFILE : SDL_DROPTEXT;
    item.drop.windowID = window;
    item.drop.file = SDL_strdup(data.c_str()); // the receiver frees it
    SDL_Event complete{};
    complete.type = SDL_DROPCOMPLETE;
    complete.drop.windowID = window;
    if (!push(begin) || !push(item)) {
        SDL_free(item.drop.file);
        return false;
    }
    return push(complete);
}

bool pushText(uint32_t window, const std::string& utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = window;
    if (utf8.size() >= sizeof e.text.text)
        return false;
    std::memcpy(e.text.text, utf8.data(), utf8.size());
    return push(e);
}

bool pushComposition(uint32_t window, const std::string& utf8, int32_t start, int32_t length) {
    SDL_Event e{};
    if (utf8.size() < sizeof e.edit.text) {
        e.type = SDL_TEXTEDITING;
        e.edit.windowID = window;
        std::memcpy(e.edit.text, utf8.data(), utf8.size());
        e.edit.start = start;
        e.edit.length = length;
        return push(e);
    }
    e.type = SDL_TEXTEDITING_EXT;
    e.editExt.windowID = window;
    e.editExt.text = SDL_strdup(utf8.c_str()); // the receiver frees it
    e.editExt.start = start;
    e.editExt.length = length;
    if (push(e))
        return true;
    SDL_free(e.editExt.text);
    return false;
}

} // namespace host::sdl
