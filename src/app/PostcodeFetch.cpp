/*
 * Runs the postcode lookup's network request synchronously and turns what comes back into a
 * PostcodeReply. FetchPostcodePage sends a GET and spins a local event loop until the reply
 * finishes or a single-shot timer aborts it. It then sorts the result into one of three cases:
 * timed out, an HTTP answer with its status and body, or a failure with a code and a text that
 * names no address. FindPostcode gives that fetcher to LookUpPostcode with the host, account and
 * licence from the context, holds a wait cursor during the lookup and shows any message
 * afterwards.
 */
#include "app/PostcodeFetch.h"

#include "core/WaitCursor.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace zel {

namespace {

// Why a request failed, in words that name no address: Qt's own error texts quote the whole
// request, and the request carries the licence code.
QString failureText(QNetworkReply::NetworkError error) {
    // Only four errors get their own words; any other error is shown by its numeric enum value.
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("the connection was refused");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("the service closed the connection");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("the service's host was not found");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("the secure connection could not be made");
    default:
        return QStringLiteral("network error %1").arg(int(error));
    }
}

} // namespace

PostcodeReply FetchPostcodePage(const QUrl& url, int timeoutMs) {
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    QNetworkReply* reply = network.get(request);
    QEventLoop wait;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    // The timeout aborts the reply, and the abort ends the wait through the reply's finished
    // signal. timedOut lets the result be told apart from an ordinary failure.
    QObject::connect(&timer, &QTimer::timeout, &wait, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &wait, &QEventLoop::quit);
    timer.start(timeoutMs);
    // The loop is entered only while the reply is still running. User input is excluded, so clicks
    // made during the wait are not handled here.
    if (!reply->isFinished()) wait.exec(QEventLoop::ExcludeUserInputEvents);

    PostcodeReply out;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (timedOut) {
        out.kind = PostcodeReply::TimedOut;
        out.errorCode = int(QNetworkReply::TimeoutError);
    } else if (status.isValid()) {
        out.httpStatus = status.toInt();
        out.body = reply->readAll();
    } else {
        out.kind = PostcodeReply::Failed;
        out.errorCode = int(reply->error());
        out.failure = failureText(reply->error());
    }
    // The reply is deleted here, before the manager that made it goes out of scope.
    delete reply;
    return out;
}

std::optional<PostcodeAddress> FindPostcode(AppContext& ctx, const QString& postcode,
                                            int timeoutMs) {
    PostcodeOutcome outcome;
    {
        // The wait cursor is scoped to the lookup alone, so it is gone before any message is
        // shown.
        WaitCursor busy;
        outcome = LookUpPostcode(
            PostcodeHost(ctx.settings), ctx.board.PostcodeAccount, ctx.board.PostcodeLicence,
            postcode, [timeoutMs](const QUrl& url) { return FetchPostcodePage(url, timeoutMs); });
    }
    if (outcome.message) ctx.prompter.show(*outcome.message);
    return outcome.address;
}

} // namespace zel
