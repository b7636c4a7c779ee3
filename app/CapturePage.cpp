// The capture page: one step of the session at a time, its found controls as chips, and the step buttons.

#include "app/Act.h"
#include "app/Chips.h"
#include "app/SpendeApp.h"
#include "app/Stepper.h"
#include "app/Tr.h"
#include "app/Words.h"
#include "base/Translation.h"

#include <algorithm>

namespace kelspende::ui {
namespace {

// Titles a control by its kind; any kind not named here reads as a program with its number. A
// control change numbered 74 on channel 1 reads "CC 74" over "channel 1", with " - endless" added
// when it may be relative.
Chips::Chip chipFor(const Control& control) {
    Chips::Chip chip;
    switch (control.kind) {
    case Kind::ControlChange:
        chip.title = TR("CC {0}", std::to_string(control.number));
        break;
    case Kind::Note:
        chip.title = TR("Note {0}", std::to_string(control.number));
        break;
    case Kind::PitchBend:
        chip.title = keltr::tr("Pitch bend");
        break;
    case Kind::Pressure:
        chip.title = keltr::tr("Pressure");
        break;
    default:
        chip.title = TR("Program {0}", std::to_string(control.number));
        break;
    }
    chip.detail = TR("channel {0}", std::to_string(control.channel));
    if (control.possiblyRelative())
        chip.detail += " - " + keltr::tr("endless");
    return chip;
}

} // namespace

void SpendeApp::buildCapture() {
    // After the last step, current equals kStepCount; shown clamps it to a valid index so the text
    // lambdas never read past the steps.
    auto shown = [this]() -> const Step& {
        return session.steps[static_cast<size_t>(std::clamp(session.current, 0, Session::kStepCount - 1))];
    };
    // The text widgets get lambdas rather than strings, so what they show is computed from the
    // session at the time it is read.
    stepTitle = &addWords(
        CapturePage,
        [this, shown] {
            return TR("Step {0} of {1}: {2}", std::to_string(session.current + 1),
                      std::to_string(Session::kStepCount), groupTitle(shown().family));
        },
        17, Tone::Normal, true, false);
    stepHelp = &addWords(
        CapturePage,
        [this] {
            // Empty once current has passed the last step; std::max keeps a negative current on
            // the first step.
            return session.current < Session::kStepCount
                       ? groupHelp(session.steps[static_cast<size_t>(std::max(session.current, 0))].family)
                       : std::string();
        },
        14, Tone::Dim, false, true);
    expectedLabel = &addWords(
        CapturePage, [] { return keltr::tr("How many does the device have?"); }, 14, Tone::Dim, false, false);
    expectedStepper = &add(CapturePage, std::make_unique<Stepper>());
    // The entered value is clamped to 0..kMaxControls before it is stored. refreshCapture then
    // writes the stored value back into the stepper, so an out-of-range entry shows the clamped
    // number.
    expectedStepper->onChange = [this](int v) {
        if (session.current < Session::kStepCount) {
            session.steps[static_cast<size_t>(session.current)].expected =
                std::clamp(v, 0, Step::kMaxControls);
        }
        refreshCapture();
    };
    foundLabel = &addWords(
        CapturePage,
        [this, shown] {
            if (session.current >= Session::kStepCount)
                return std::string();
            return TR("Found: {0} of {1}",
                      std::to_string(session.steps[static_cast<size_t>(session.current)].controls.size()),
                      std::to_string(shown().expected));
        },
        14, Tone::Accent, true, false);
    chips = &add(CapturePage, std::make_unique<Chips>());
    statusLine = &addWords(
        CapturePage, [this] { return statusText(); }, 13, Tone::Dim, false, false);
    // Back leaves the session as it is; start keeps it later when the same device is still open.
    backButton =
        &add(CapturePage, std::make_unique<Act>(keltr::tr("Back"), [this] { showPage(DevicePage); }));
    againButton =
        &add(CapturePage, std::make_unique<Act>(keltr::tr("Do this step again"), [this] { againStep(); }));
    skipButton =
        &add(CapturePage, std::make_unique<Act>(keltr::tr("Skip this step"), [this] { advanceStep(true); }));
    nextButton =
        &add(CapturePage, std::make_unique<Act>(keltr::tr("Next step"), [this] { advanceStep(false); }));
}

// Wheels and any other family share the default title.
std::string SpendeApp::groupTitle(Family family) const {
    switch (family) {
    case Family::Knobs:
        return keltr::tr("Knobs");
    case Family::Faders:
        return keltr::tr("Faders");
    case Family::Pads:
        return keltr::tr("Pads");
    case Family::Buttons:
        return keltr::tr("Buttons");
    default:
        return keltr::tr("Wheels and pedals");
    }
}

// There is no default case, so a value outside the five families returns an empty text.
std::string SpendeApp::groupHelp(Family family) const {
    switch (family) {
    case Family::Knobs:
        return keltr::tr(
            "Turn each knob briefly back and forth, one after another. It is counted as soon as its "
            "first value arrives.");
    case Family::Faders:
        return keltr::tr(
            "Move each fader briefly up and down, one after another. It is counted as soon as its "
            "first value arrives.");
    case Family::Pads:
        return keltr::tr(
            "Hit each pad once, one after another, always in the same order, for example from the "
            "lower left.");
    case Family::Buttons:
        return keltr::tr(
            "Press each button once: transport, scene and program buttons. Skip this step if the "
            "device has none.");
    case Family::Wheels:
        return keltr::tr(
            "Move the pitch wheel and the modulation wheel. Press a pedal if one is connected. Skip "
            "this step if there is none.");
    }
    return {};
}

std::string SpendeApp::statusText() const {
    // The end-stop hint wins only after kIdleHintMs of idling on a knob or fader step with fewer
    // controls than expected. Otherwise the last message shows, and before any message a prompt.
    if (idleMs >= kIdleHintMs && session.current >= 0 && session.current < Session::kStepCount) {
        const Step& step = session.steps[static_cast<size_t>(session.current)];
        const bool turned = step.family == Family::Knobs || step.family == Family::Faders;
        if (turned && static_cast<std::int32_t>(step.controls.size()) < step.expected)
            return keltr::tr("No reaction? The control is probably at its end stop - turn it the other way.");
    }
    if (!lastMessage.empty())
        return TR("Last message: {0}", lastMessage);
    return keltr::tr("Nothing received yet. Move a control on the device.");
}

void SpendeApp::refreshCapture() {
    // Clamped like shown, so a current past the last step still shows the last step's controls.
    const Step& step =
        session.steps[static_cast<size_t>(std::clamp(session.current, 0, Session::kStepCount - 1))];
    chips->chips.clear();
    for (const Control& control : step.controls)
        chips->chips.push_back(chipFor(control));
    // A highlight beyond the new chip count is dropped rather than left pointing at no card.
    chips->highlight = highlight < static_cast<std::int32_t>(chips->chips.size()) ? highlight : -1;
    // The overflow cell counts the controls the grid cannot show.
    const size_t hidden = chips->chips.size() - std::min(chips->chips.size(), chips->shownCount());
    // With 10 chips and an 8-cell grid, 7 cards are shown and the text reads "+3". When all cards
    // fit it reads "+0", which Chips does not draw.
    chips->overflowText = "+" + std::to_string(hidden);
    chips->repaint(kel::Rect{0, 0, chips->bounds.w, chips->bounds.h});
    // Written only when it differs, so the stepper is not repainted on every refresh.
    if (expectedStepper->value != step.expected) {
        expectedStepper->value = step.expected;
        expectedStepper->repaint(kel::Rect{0, 0, expectedStepper->bounds.w, expectedStepper->bounds.h});
    }
    const kel::Rect nextRect{0, 0, nextButton->bounds.w, nextButton->bounds.h};
    // The last step's button reads Finish; advanceStep then opens the send page.
    nextButton->label = keltr::tr(session.current == Session::kStepCount - 1 ? "Finish" : "Next step");
    nextButton->repaint(nextRect);
    const bool canAdvance = session.current < Session::kStepCount;
    // Disabled once current has passed the last step.
    if (nextButton->enabled != canAdvance) {
        nextButton->enabled = canAdvance;
        nextButton->repaint(nextRect);
    }
    repaintAll();
}

void SpendeApp::againStep() {
    // Only the current step is reset: its found controls and its skipped mark. The highlight is
    // dropped as well.
    if (session.current >= 0 && session.current < Session::kStepCount) {
        Step& step = session.steps[static_cast<size_t>(session.current)];
        step.controls.clear();
        step.skipped = false;
    }
    highlight = -1;
    refreshCapture();
}

void SpendeApp::advanceStep(bool skip) {
    // wasLast is taken before the increment. On the last step, current becomes kStepCount and the
    // send page opens instead of a refresh. A skip marks the step before leaving it. A current
    // already past the end is not moved but still leads to the send page.
    const bool wasLast = session.current >= Session::kStepCount - 1;
    if (session.current < Session::kStepCount) {
        if (skip)
            session.steps[static_cast<size_t>(session.current)].skipped = true;
        ++session.current;
    }
    highlight = -1;
    if (wasLast)
        showPage(SendPage);
    else
        refreshCapture();
}

} // namespace kelspende::ui
