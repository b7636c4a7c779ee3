#pragma once
// The toolkit's alert as its window shows it, for the widget sheet.

#include <string>

// Writes alert@<scale>x.png into folder: an alert with a title, two paragraphs, a long path and two buttons,
// the default one focused, taken from the alert window's own frame buffer. False when it cannot.
bool renderAlert(float scale, const std::string& folder);
