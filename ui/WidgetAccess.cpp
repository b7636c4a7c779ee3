// Accessibility descriptions: Widget::accessInfo and the two process-wide hooks that translate and describe.

#include "ui/Widget.h"

namespace kel {

namespace {

// A function-local static holds the one translator for the whole process; it stays empty until
// setAccessTranslator stores one, and translated then returns its text unchanged.
std::function<std::string(const std::string&)>& accessTranslator() {
    static std::function<std::string(const std::string&)> translator;
    return translator;
}

std::function<Text(const Widget&)>& accessDescriber() {
    static std::function<Text(const Widget&)> describer;
    return describer;
}

// Returns text unchanged when no translator is set, the text is empty, or isNumeric accepts it, so
// values such as "42" or "-3,5" are never passed to the translator.
Text translated(const Text& text) {
    const auto& t = accessTranslator();
    if (t && !text.empty() && !isNumeric(text))
        return Text(t(text.str()));
    return text;
}

// "on" and "off" of a toggle become the range 0..1.
void applyToggleRange(AccessInfo& info) {
    // Other roles are skipped, and so is a range that access() already supplied, so a widget's own
    // range wins.
    if (info.role != AccessRole::Toggle || info.hasRange)
        return;
    if (info.value.str() != "on" && info.value.str() != "off")
        return;
    info.hasRange = true;
    info.rangeMin = 0;
    info.rangeMax = 1;
    info.rangeValue = info.value.str() == "on" ? 1.0f : 0.0f;
}

void applyLabelPrefix(const Widget& w, AccessInfo& info) {
    if (w.accessLabel.empty() || info.name.empty())
        return;
    const Text label = translated(Text(w.accessLabel));
    // The contains test keeps the label from being added twice; with label "Volume" and name "50"
    // the name becomes "Volume 50".
    if (!label.empty() && !info.name.contains(label))
        info.name = label + Text(" ") + info.name;
}

// The name of the nearest enclosing named group, for widgets bound to objects. The top widget is never asked.
void applyGroupPrefix(const Widget& w, AccessInfo& info) {
    // A widget with its own label is skipped, since applyLabelPrefix has already prefixed it; so
    // is one without bindings or without a name.
    if (!w.accessGroupPrefix || !w.accessLabel.empty() || w.bindings.empty() || info.name.empty())
        return;
    // The loop stops before the ancestor that has no parent, and the return below ends it at the
    // first named Group, so only the nearest group's name is prepended.
    for (const Widget* a = w.parent(); a != nullptr && a->parent() != nullptr; a = a->parent()) {
        const AccessInfo group = a->access();
        if (group.role != AccessRole::Group || group.name.empty())
            continue;
        const Text prefix = translated(group.name);
        if (!info.name.contains(prefix))
            info.name = prefix + Text(" ") + info.name;
        return;
    }
}

} // namespace

// Accepts an optional sign, then a digit, then only digits, dots and commas: "+1.5" and "1,000.25"
// pass, while "-", ".5" and "1e3" do not.
bool isNumeric(const Text& text) {
    const std::string& s = text.str();
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    if (i >= s.size() || s[i] < '0' || s[i] > '9')
        return false;
    for (++i; i < s.size(); ++i) {
        const char c = s[i];
        if (!((c >= '0' && c <= '9') || c == '.' || c == ','))
            return false;
    }
    return true;
}

AccessInfo Widget::accessInfo() const {
    AccessInfo info = access();
    // The range check runs before translation because it compares the value against the
    // untranslated "on" and "off".
    applyToggleRange(info);
    info.name = translated(info.name);
    info.value = translated(info.value);
    applyLabelPrefix(*this, info);
    applyGroupPrefix(*this, info);
    // The unit is appended after the value has been translated; with a value of "5" and a unit of
    // "px", the result is "5 px".
    if (!accessUnit.empty() && isNumeric(info.value))
        info.value = info.value + Text(" ") + translated(Text(accessUnit));
    // A widget's own description takes precedence over the process-wide describer; with neither,
    // the description is emptied.
    if (!accessDescription.empty())
        info.description = Text(accessDescription);
    else if (const auto& d = accessDescriber(); d)
        info.description = d(*this);
    else
        info.description = Text();
    return info;
}

void Widget::setAccessTranslator(std::function<std::string(const std::string&)> t) {
    accessTranslator() = std::move(t);
}

void Widget::setAccessDescriber(std::function<Text(const Widget&)> d) {
    accessDescriber() = std::move(d);
}

Text Widget::translateForAccess(const Text& text) {
    return translated(text);
}

} // namespace kel
