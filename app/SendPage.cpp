// The send page: the report as readable text or JSON, saved as two files, copied, or handed to the user's
// mail program.

#include "app/Act.h"
#include "app/ReportFiles.h"
#include "app/Segmented.h"
#include "app/SpendeApp.h"
#include "app/TextPane.h"
#include "app/Tr.h"
#include "app/Words.h"
#include "base/Translation.h"
#include "session/MailLink.h"
#include "session/Maker.h"
#include "ui/Root.h"

#include <filesystem>
#include <optional>

namespace kelspende::ui {
namespace {

// Index of "JSON" in formatSwitch's options; any other index shows the readable text.
constexpr std::int32_t kJsonChoice = 1;

} // namespace

void SpendeApp::buildSend() {
    // add registers the widget under SendPage, so showPage shows or hides it with the page.
    formatSwitch = &add(SendPage, std::make_unique<Segmented>());
    formatSwitch->options = {keltr::tr("Readable"), "JSON"};
    // A format change rebuilds the pane's text and clears the status line.
    formatSwitch->onChange = [this](int) { refreshResult(); };
    countLabel = &addWords(
        SendPage,
        [this] {
            // Counts the controls of every step, skipped ones included.
            size_t count = 0;
            for (const Step& step : session.steps)
                count += step.controls.size();
            return TR("{0} controls found", std::to_string(count));
        },
        14, Tone::Dim, false, false);
    reportPane = &add(SendPage, std::make_unique<TextPane>());
    instructions = &addWords(
        SendPage,
        [] {
            return keltr::tr("1. Press 'Send by e-mail'. Your mail program opens with the text filled in.") +
                   "\n" +
                   keltr::tr(
                       "2. Read the text. Press send in your mail program, or close the mail to cancel.") +
                   "\n" +
                   TR("No mail program? Press 'Save file' and attach the file to a mail to {0}.",
                      maker::kDonationAddress);
        },
        14, Tone::Normal, false, true);
    mailButton = &add(SendPage, std::make_unique<Act>(keltr::tr("Send by e-mail"), [this] { sendMail(); }));
    saveButton = &add(SendPage, std::make_unique<Act>(keltr::tr("Save file"), [this] { saveFiles(); }));
    copyButton = &add(SendPage, std::make_unique<Act>(keltr::tr("Copy text"), [this] { copyText(); }));
    sendBackButton = &add(SendPage, std::make_unique<Act>(keltr::tr("Back"), [this] {
                              // Back returns to the last capture step, not the first.
                              session.current = Session::kStepCount - 1;
                              showPage(CapturePage);
                          }));
    sendStatusLine = &addWords(
        SendPage, [this] { return sendStatus; }, 14, Tone::Accent, false, true);
}

void SpendeApp::setSendStatus(std::string text, Tone tone) {
    sendStatus = std::move(text);
    // The tone is set before the repaint, so the new text appears in the new colour.
    sendStatusLine->tone = tone;
    sendStatusLine->repaint(kel::Rect{0, 0, sendStatusLine->bounds.w, sendStatusLine->bounds.h});
    repaintAll();
}

void SpendeApp::refreshResult() {
    // The text is rebuilt from the session each time and the pane scrolls back to the top.
    reportPane->text = formatSwitch->selected == kJsonChoice ? session.json() : session.text();
    reportPane->scroll = 0;
    reportPane->repaint(kel::Rect{0, 0, reportPane->bounds.w, reportPane->bounds.h});
    // Clears any earlier message while keeping the line's current tone, so a save result does not
    // outlive a format switch or a page change.
    setSendStatus({}, sendStatusLine->tone);
}

std::string SpendeApp::fileBase() const {
    // Both report files share this base: prefix, device slug, then the session's date.
    return "kel-controller-spende-" + slug(session.device) + "-" + session.date();
}

std::string SpendeApp::reportFolder() const {
    // A save folder in hooks overrides the default one.
    return hooks.saveDir.empty() ? saveFolder() : hooks.saveDir;
}

bool SpendeApp::saveFiles() {
    return saveFiles(fileBase());
}

bool SpendeApp::saveFiles(const std::string& base) {
    const std::string folder = reportFolder();
    // saveReport may have to take a numbered name; the returned name has no folder part.
    const std::optional<std::string> name = saveReport(folder, base, session.json(), session.text());
    if (name) {
        // savedPath names the .json of the pair, the file the mail link refers to.
        savedPath = reportBase(folder, *name) + ".json";
        setSendStatus(TR("Saved: {0}", savedPath), Tone::Accent);
        return true;
    }
    // Cleared so that no path from an earlier save stays after a failed one.
    savedPath.clear();
    setSendStatus(keltr::tr("The file could not be saved."), Tone::Error);
    return false;
}

void SpendeApp::sendMail() {
    // One base name for the link and the files, even across midnight.
    const std::string base = fileBase();
    bool fits = true;
    // fits comes back false when the text cannot go into the link; the files are then saved and
    // the link names the saved .json.
    std::string url = session.mailtoUrl(&fits, base + ".json");
    bool saved = false;
    if (!fits) {
        saved = saveFiles(base);
        // The save may have had to take a numbered name: the link names the file it wrote.
        if (saved)
            url = session.mailtoUrl(nullptr, std::filesystem::path(savedPath).filename().string());
    }
    const bool opened = hooks.openUrl(url);
    // When the text did not fit and the save failed but the mail opened, none of these branches
    // runs, and the save's error status stays.
    if (!opened) {
        setSendStatus(
            TR("Could not open a mail program. Press 'Save file' and attach the file to a mail to {0}.",
               maker::kDonationAddress),
            Tone::Warning);
    } else if (fits) {
        setSendStatus(
            keltr::tr("Your mail program was asked to open the mail. Read the text and send it, or close "
                      "it to cancel."),
            Tone::Accent);
    } else if (saved) {
        setSendStatus(
            TR("The text is too long for a mail link. Saved {0}. Attach that file to the mail that opens.",
               savedPath),
            Tone::Accent);
    }
}

void SpendeApp::copyText() {
    kel::Root* root = findRoot();
    // The clipboard is set only when the root offers a clipboard hook.
    if (root && root->setClipboardText)
        root->setClipboardText(session.text());
    setSendStatus(keltr::tr("Copied to the clipboard."), Tone::Accent);
}

} // namespace kelspende::ui
