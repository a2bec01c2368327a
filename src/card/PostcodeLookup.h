#pragma once

#include "core/Prompter.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace zel {

class SettingsStore;

// The address fields a found postcode fills: Zel8 to Zel12.
struct PostcodeAddress {
    QString line1, line2, line3, postTown, county, postcode;

    bool operator==(const PostcodeAddress&) const = default;
};

// The lookup service's address, from "pcaHost" in the settings section "ZelCardSettings".
// The account code and its licence travel in the query, so only an https address is used,
// or plain http to this computer's own loopback address.
inline constexpr const char* kDefaultPostcodeHost = "https://postcodes.zelcards.example";
QString PostcodeHost(const SettingsStore& settings);

// The request: the service's "recordset.aspx" page with the account, the licence and the
// postcode as an encoded query. Nothing when `host` is not a usable address.
std::optional<QUrl> PostcodeRequestUrl(const QString& host, const QString& account,
                                       const QString& licence, const QString& postcode);

// What came back from the service's page.
struct PostcodeReply {
    enum Kind { Answered, Failed, TimedOut };
    Kind kind = Answered;
    int httpStatus = 0;
    int errorCode = 0; // the network's number for a failure
    QByteArray body;
    QString failure; // why it failed, naming no address and no query
};

// The service answers with CSV, one record a line after a header line. An address is
// "line1,line2,line3,post_town,county,postcode"; an error a record of two fields, the second
// its text; a header alone means the postcode is unknown. Fields may be quoted with ".
struct PostcodeOutcome {
    std::optional<PostcodeAddress> address;
    std::optional<PromptCall> message;
};

PostcodeOutcome ReadPostcodeReply(const PostcodeReply& reply);

// The whole lookup of `postcode` with the account and licence; `fetch` makes the request.
// A missing host or a failed request ends in a message that names neither the licence nor
// the request's query.
PostcodeOutcome LookUpPostcode(const QString& host, const QString& account, const QString& licence,
                               const QString& postcode,
                               const std::function<PostcodeReply(const QUrl&)>& fetch);

} // namespace zel
