/*
 * Looks up a postcode with a web service and turns the answer into address fields or a message to
 * show. PostcodeHost supplies the service's address from the settings. LookUpPostcode builds the
 * request with PostcodeRequestUrl, hands it to the caller's fetch function, and passes the reply
 * to ReadPostcodeReply, which reads the first CSV record with csvFields. A host that is neither
 * https nor plain http on loopback stops the lookup before fetch is called. Every outcome carries
 * either an address or a message, never both.
 */
#include "card/PostcodeLookup.h"

#include "core/ReportError.h"
#include "core/SettingsStore.h"
#include "session/UserSettings.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrlQuery>

namespace zel {

namespace {

const QString kContext = QStringLiteral("PCA find button");
const QString kSource = QStringLiteral("Postcode lookup");

// One CSV line into its fields; quotes may hold commas and doubled quotes.
QStringList csvFields(const QString& line) {
    // Example: a,"b,""c""",d gives a, then b,"c", then d. An empty line gives one empty field, and
    // a trailing comma adds an empty last field.
    QStringList out;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c != QLatin1Char('"'))
                field += c;
            else if (i + 1 < line.size() && line[i + 1] == QLatin1Char('"'))
                field += line[++i];
            else
                quoted = false;
        } else if (c == QLatin1Char('"')) {
            // A quote also opens quoting in the middle of an unquoted field; it is dropped, and
            // the text around it joins one field.
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            out << field;
            field.clear();
        } else {
            field += c;
        }
    }
    out << field;
    return out;
}

// Wraps the description and number as an error from the lookup source, for the unexpected-error
// message shown by the find button.
PostcodeOutcome failure(const QString& description, long number) {
    return {std::nullopt, UnexpectedErrorMessage(DbError(number, description, kSource), kContext)};
}

// This computer's own loopback address, where no one else can read the request.
bool loopback(const QUrl& url) {
    const QString host = url.host();
    // Only a numeric 127.x.x.x: a name such as "127.example.com" may lead anywhere.
    static const QRegularExpression v4(QStringLiteral("^127\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$"));
    // QUrl gives an IPv6 host without brackets, so "::1" is compared bare.
    return host == QLatin1String("localhost") || host == QLatin1String("::1") ||
           v4.match(host).hasMatch();
}

} // namespace

QString PostcodeHost(const SettingsStore& settings) {
    const QString value =
        settings.read(UserSettings::kSection, QStringLiteral("pcaHost")).trimmed();
    // A blank or all-space setting means the default service.
    return value.isEmpty() ? QString::fromLatin1(kDefaultPostcodeHost) : value;
}

std::optional<QUrl> PostcodeRequestUrl(const QString& host, const QString& account,
                                       const QString& licence, const QString& postcode) {
    QUrl url(host, QUrl::StrictMode);
    const bool secure = url.scheme() == QLatin1String("https");
    const bool local = url.scheme() == QLatin1String("http") && loopback(url);
    // The account and licence ride in the query, so they are sent only over https or to this
    // machine. A host that already has a query is refused, so no extra keys can reach the request.
    if (!url.isValid() || url.host().isEmpty() || url.hasQuery() || !(secure || local))
        return std::nullopt;
    QString path = url.path();
    // The page is added under the host's own path: a host path "/pca" becomes
    // "/pca/recordset.aspx".
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    url.setPath(path + QStringLiteral("recordset.aspx"));
    // Each value is encoded whole, so a postcode cannot add keys of its own.
    const auto encoded = [](const QString& v) {
        return QString::fromLatin1(QUrl::toPercentEncoding(v));
    };
    // Only the postcode is trimmed; the account and licence are sent as given.
    url.setQuery(QStringLiteral("account_code=") + encoded(account) +
                     QStringLiteral("&license_code=") + encoded(licence) +
                     QStringLiteral("&action=fetch&postcode=") + encoded(postcode.trimmed()),
                 QUrl::StrictMode);
    return url;
}

PostcodeOutcome ReadPostcodeReply(const PostcodeReply& reply) {
    // Network failures carry the network's error number; HTTP failures below carry the status as
    // the number.
    if (reply.kind == PostcodeReply::TimedOut)
        return failure(QStringLiteral("The postcode service did not answer in time"),
                       reply.errorCode);
    if (reply.kind == PostcodeReply::Failed)
        return failure(QStringLiteral("The postcode service could not be reached: ") +
                           reply.failure,
                       reply.errorCode);
    if (reply.httpStatus != 200)
        return failure(
            QStringLiteral("The postcode service answered with status %1").arg(reply.httpStatus),
            reply.httpStatus);

    // Both "\n" and "\r\n" line ends are accepted, and blank lines are dropped before counting, so
    // a header followed by blank lines still means "does not exist".
    QStringList lines = QString::fromUtf8(reply.body).split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    lines.removeIf([](const QString& l) { return l.trimmed().isEmpty(); });
    if (lines.size() < 2)
        return {std::nullopt,
                PromptCall{
                    QStringLiteral("Postcode does not exist"), {}, Prompter::NoIcon, Prompter::Ok}};

    const QStringList header = csvFields(lines[0]);
    const QStringList record = csvFields(lines[1]);
    // A two-field record is shown as the service's own error text. An address header has six
    // fields, so it never takes this path.
    if (header.size() == 2 && record.size() == 2)
        return {std::nullopt, PromptCall{record[1], {}, Prompter::NoIcon, Prompter::Ok}};

    // Fields are found by exact, case-sensitive header name, so their order in the answer does not
    // matter. A record shorter than the header leaves the later fields missing.
    const auto field = [&](const char* name) {
        const qsizetype at = header.indexOf(QLatin1String(name), 0);
        return at >= 0 && at < record.size() ? std::optional(record[at].trimmed()) : std::nullopt;
    };
    const auto line1 = field("line1"), line2 = field("line2"), line3 = field("line3"),
               town = field("post_town"), county = field("county"), code = field("postcode");
    // Only the first record is read; any further lines are ignored. A missing column is reported
    // with the status, which is 200 here.
    if (!line1 || !line2 || !line3 || !town || !county || !code)
        return failure(QStringLiteral("The postcode service's answer could not be read"),
                       reply.httpStatus);
    return {PostcodeAddress{*line1, *line2, *line3, *town, *county, *code}, std::nullopt};
}

PostcodeOutcome LookUpPostcode(const QString& host, const QString& account, const QString& licence,
                               const QString& postcode,
                               const std::function<PostcodeReply(const QUrl&)>& fetch) {
    const std::optional<QUrl> url = PostcodeRequestUrl(host, account, licence, postcode);
    // Nothing is fetched for an unusable host, and the warning names the host but not the account
    // or licence.
    if (!url)
        return {std::nullopt,
                PromptCall{QStringLiteral("The postcode service's address \"") + host +
                               QStringLiteral("\" (pcaHost in your settings) is not a secure "
                                              "https address, so the lookup was not made."),
                           QStringLiteral("Postcode lookup"), Prompter::Warning}};
    return ReadPostcodeReply(fetch(*url));
}

} // namespace zel
