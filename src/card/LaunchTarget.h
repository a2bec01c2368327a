#pragma once

#include "core/Prompter.h"

#include <QString>
#include <QUrl>
#include <functional>

namespace zel {

struct AppContext;
class SettingsStore;

// The map pages a card's text can ask for. Each is a scheme and host, read from the
// settings section "ZelCardSettings" (names below) with a public page as the default.
struct MapHosts {
    QString multimap, streetmap, mapquest, google;
};

MapHosts ReadMapHosts(const SettingsStore& settings);

// What opening a card's text comes to: nothing, an address for the desktop, or a refusal.
struct LaunchDecision {
    enum Kind { Nothing, Open, Refuse };
    Kind kind = Nothing;
    QUrl url;           // Open
    PromptCall refusal; // Refuse

    bool operator==(const LaunchDecision&) const = default;
};

// True when the path names an existing file or folder.
using PathExists = std::function<bool(const QString&)>;

// Turns a text into what to open: a mail address for any text with "@"; a map page for the
// map prefixes ("multimap ", "streetmap", "mapquest ", "GE ", "Google") and the rest of the
// text; a web address for "http…" and "www…"; an existing file or folder as a local file.
// Anything else is refused with "Incorrect path or file name". The card's text only ever
// becomes an encoded address, never a command.
LaunchDecision LaunchTarget(const QString& text, const MapHosts& hosts, const PathExists& exists);

// The map request of the postcode field's label, from the label's caption (the alias) and
// the field's text: Google Maps for a "PostCode" or "ZipCode" alias; for other "Post…" and
// "Zip…" aliases mapquest when the text starts with a digit (a ZIP code), else multimap; any
// other alias launches the text as it is.
QString MapRequest(const QString& alias, const QString& value);

// Opens the text through the desktop, showing the refusal or the desktop's failure.
void Launch(AppContext& ctx, const QString& text);

} // namespace zel
