/*
 * Turns a card's text into one of three decisions (do nothing, show a refusal, or open an address)
 * and then carries it out through the desktop. LaunchTarget tries the cases in a fixed order: any
 * "@" gives a mail address, then the map prefixes in kMapServices, then web addresses, then an
 * existing path. The file check is passed in, so the decision never touches the disk itself.
 * Launch reads the map hosts afresh through ReadMapHosts on every call, and HostOrDefault vets
 * each one. MapRequest builds the text a postcode label launches, using the same prefixes.
 */
#include "card/LaunchTarget.h"

#include "core/AppContext.h"
#include "core/SettingsStore.h"
#include "core/UrlOpener.h"
#include "session/UserSettings.h"

#include <QFileInfo>

namespace zel {

namespace {

// One row of the map table, shared by ReadMapHosts (which reads the setting and the default) and
// LaunchTarget (which matches the prefix and builds the page).
struct MapService {
    const char* prefix;
    int restFrom; // the first character of the place, counted from 1
    const char* settingName;
    const char* defaultHost;
    // Pointer to the MapHosts member that holds this service's host, so one loop can both fill and
    // read all four hosts.
    QString MapHosts::*host;
    const char* path;
    const char* query; // the place is encoded onto its end
};

// LaunchTarget uses the first matching row. "GE" and "Google" share one setting and one host, so
// ReadMapHosts writes the google member twice with the same value.
const MapService kMapServices[] = {
    {"multimap", 10, "MapMultimap", "https://www.multimap.com", &MapHosts::multimap,
     "/p/browse.cgi", "pc="},
    {"streetmap", 10, "MapStreetmap", "https://www.streetmap.co.uk", &MapHosts::streetmap,
     "/streetmap.dll", "postcode2map?"},
    {"mapquest", 10, "MapMapquest", "https://www.mapquest.com", &MapHosts::mapquest,
     "/maps/map.adp", "formtype=searchadv&searchtype=&zipcode="},
    {"GE", 4, "MapGoogle", "https://maps.google.com", &MapHosts::google, "/", "q="},
    {"Google", 7, "MapGoogle", "https://maps.google.com", &MapHosts::google, "/", "q="},
};

// A host from the settings is used only when it is a plain web address; a mistyped value
// falls back to the public page rather than sending the card's text somewhere unexpected.
QString HostOrDefault(const QString& value, const char* fallback) {
    // Strict parsing turns a malformed value into an invalid URL with an empty scheme, which then
    // falls back to the default.
    QUrl url(value.trimmed(), QUrl::StrictMode);
    const bool web =
        url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http");
    if (web && !url.host().isEmpty() && !url.hasQuery() && !url.hasFragment()) {
        QString path = url.path();
        // Trailing slashes are dropped because MapPage appends a path that begins with "/". A host
        // ending in "//" would otherwise give a page path starting with three slashes.
        while (path.endsWith(QLatin1Char('/')))
            path.chop(1);
        url.setPath(path);
        return url.toString();
    }
    return QString::fromLatin1(fallback);
}

// A map prefix whose place starts after a separator must have a blank there, so that a text
// such as "GEORGE STREET" is not taken for a map request.
bool MatchesPrefix(const QString& text, const MapService& map) {
    const QString prefix = QString::fromLatin1(map.prefix);
    if (!text.startsWith(prefix)) return false;
    // The gap counts the characters between the prefix and the place. For "GE", 4 - 1 - 2 = 1, so
    // the third character must be a blank. For "Google", 7 - 1 - 6 = 0, so "GoogleSW1" matches
    // with the place "SW1".
    const int gap = map.restFrom - 1 - int(prefix.size());
    // A text that is exactly the prefix also matches; LaunchTarget then opens the map page with an
    // empty place.
    if (gap <= 0 || text.size() <= prefix.size()) return true;
    return text.at(prefix.size()) == QLatin1Char(' ');
}

QUrl MapPage(const QString& host, const MapService& map, const QString& place) {
    QUrl url(host);
    // The service path is added after any path kept in the configured host.
    url.setPath(url.path() + QString::fromLatin1(map.path));
    // The place is percent-encoded whole: "SW1A 1AA" becomes "SW1A%201AA". A "&" or "#" in the
    // card therefore stays inside the one query value.
    url.setQuery(QString::fromLatin1(map.query) +
                     QString::fromLatin1(QUrl::toPercentEncoding(place)),
                 QUrl::StrictMode);
    return url;
}

bool StartsWithNoCase(const QString& text, const char* start) {
    return text.startsWith(QLatin1String(start), Qt::CaseInsensitive);
}

// The refusal names the text as typed, after trimming, in a warning prompt.
LaunchDecision Refusal(const QString& text) {
    return {LaunchDecision::Refuse,
            {},
            {QStringLiteral("You have requested to start ") + text +
                 QStringLiteral(" but it does not exist - please check"),
             QStringLiteral("Incorrect path or file name"), Prompter::Warning}};
}

LaunchDecision Opens(const QUrl& url) {
    return {LaunchDecision::Open, url, {}};
}

} // namespace

MapHosts ReadMapHosts(const SettingsStore& settings) {
    MapHosts hosts;
    for (const MapService& map : kMapServices) {
        const QString value =
            settings.read(UserSettings::kSection, QString::fromLatin1(map.settingName));
        hosts.*map.host = HostOrDefault(value, map.defaultHost);
    }
    return hosts;
}

// The cases are tried in order, and each returns at once, so a text fitting several cases gets the
// first.
LaunchDecision LaunchTarget(const QString& given, const MapHosts& hosts, const PathExists& exists) {
    const QString text = given.trimmed();
    // A blank text gives the default decision, Nothing, and Launch then shows nothing.
    if (text.isEmpty()) return {};

    // Any "@" anywhere wins over every other case, even in "GE a@b" or a path.
    if (text.contains(QLatin1Char('@'))) {
        QString address = text;
        // Seven is the length of "mailto:". The check ignores case, so "MAILTO:x@y" also loses its
        // scheme before a fresh one is set.
        if (StartsWithNoCase(address, "mailto:")) address = address.mid(7);
        QUrl mail;
        mail.setScheme(QStringLiteral("mailto"));
        // DecodedMode takes the text literally, and QUrl does the encoding, so a "%" in the text
        // stays a literal character.
        mail.setPath(address, QUrl::DecodedMode);
        return Opens(mail);
    }

    for (const MapService& map : kMapServices) {
        // Prefix matching is case-sensitive, unlike the web and mail checks.
        if (!MatchesPrefix(text, map)) continue;
        return Opens(MapPage(hosts.*map.host, map, text.mid(map.restFrom - 1).trimmed()));
    }

    // The test ignores case. A text such as "httpfoo" also lands here; it fails the checks below
    // and is refused rather than tried as a file.
    if (StartsWithNoCase(text, "http") || StartsWithNoCase(text, "www")) {
        // A bare "www" text is assumed to be https.
        const QUrl web = StartsWithNoCase(text, "www")
                             ? QUrl(QStringLiteral("https://") + text, QUrl::TolerantMode)
                             : QUrl(text, QUrl::TolerantMode);
        // Only http or https with a host is opened. "http:nohost" parses but has an empty host, so
        // it is refused.
        const bool fit =
            web.isValid() && !web.host().isEmpty() &&
            (web.scheme() == QLatin1String("http") || web.scheme() == QLatin1String("https"));
        return fit ? Opens(web) : Refusal(text);
    }

    // A relative path is resolved against the process's current folder before it is opened.
    if (exists(text)) return Opens(QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath()));
    return Refusal(text);
}

QString MapRequest(const QString& alias, const QString& value) {
    // The full "PostCode" and "ZipCode" checks must come before the shorter "Post" and "Zip" ones,
    // which also match them. No blank is added here, because the "Google" row needs none.
    if (alias.startsWith(QLatin1String("PostCode")) || alias.startsWith(QLatin1String("ZipCode")))
        return QStringLiteral("Google") + value;
    if (alias.startsWith(QLatin1String("Post")) || alias.startsWith(QLatin1String("Zip"))) {
        // The text is neither trimmed nor checked for blanks here. A leading blank makes it
        // multimap, and LaunchTarget later trims the whole request.
        const bool zip = !value.isEmpty() && value.front().isDigit();
        return (zip ? QStringLiteral("mapquest ") : QStringLiteral("multimap ")) + value;
    }
    return value;
}

void Launch(AppContext& ctx, const QString& text) {
    // The existence check handed over is the real file system's; tests can pass another.
    const LaunchDecision decision =
        LaunchTarget(text, ReadMapHosts(ctx.settings),
                     [](const QString& path) { return QFileInfo::exists(path); });
    switch (decision.kind) {
    case LaunchDecision::Nothing:
        return;
    case LaunchDecision::Refuse:
        ctx.prompter.show(decision.refusal);
        return;
    case LaunchDecision::Open:
        // The second argument names the target in any failure message: the local path for files,
        // the full address otherwise.
        OpenOrSay(ctx.prompter, decision.url,
                  decision.url.isLocalFile() ? decision.url.toLocalFile()
                                             : decision.url.toString());
        return;
    }
}

} // namespace zel
