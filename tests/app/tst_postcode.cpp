/*
 * Runs FindPostcode against a small HTTP server on the loopback address and checks both the
 * address it returns and what the user is told through the test prompter. Each test builds a
 * StubService first, then a Lookup context that points the pcaHost setting at the stub, and only
 * then calls FindPostcode, so the stub is already listening when the request goes out. The stub
 * records each request line, which lets the tests check how the account, licence and postcode are
 * encoded in the query. licenceKept then checks that no prompt text or title contains the licence.
 */
#include "TestContext.h"
#include "app/PostcodeFetch.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace zel;

namespace {

// The ampersand forces the licence to be percent-encoded in the query, and found expects it as
// %26. Left unencoded, it would split the licence into a second query parameter.
const QString kLicence = "s&cret-licence";

// A stand-in for the lookup service on the loopback address: it answers every request with
// `reply`, or holds it unanswered when `reply` is empty, and keeps the request lines.
class StubService : public QObject {
public:
    QByteArray reply;
    QStringList requests;

    StubService() {
        // No port is given, so the system picks a free one and host() reads it back; tests never
        // depend on a fixed port.
        server_.listen(QHostAddress::LocalHost);
        // Each accepted socket answers on every readyRead, because a request may arrive in several
        // chunks.
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        });
    }
    QString host() const { return QString("http://127.0.0.1:%1").arg(server_.serverPort()); }

private:
    void answer(QTcpSocket* socket) {
        // Bytes collect per socket until the blank line that ends the HTTP headers arrives. Only
        // then is the request line, up to the first CRLF, recorded and the reply written.
        received_[socket] += socket->readAll();
        const QByteArray& got = received_[socket];
        if (!got.contains("\r\n\r\n")) return;
        requests << QString::fromLatin1(got.left(got.indexOf("\r\n")));
        // An empty reply leaves the socket open and silent, which is how timeOut makes the client
        // wait past its limit.
        if (reply.isEmpty()) return;
        socket->write(reply);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> received_;
};

// Content-Length is computed from the body, so the client reads exactly that many bytes; the
// reason phrase is a single fixed letter because only the number is checked. For example,
// csvReply("gone", 404) starts "HTTP/1.1 404 X" and declares a length of 4.
QByteArray csvReply(const QByteArray& body, int status = 200) {
    return "HTTP/1.1 " + QByteArray::number(status) +
           " X\r\nContent-Type: text/csv\r\n"
           "Content-Length: " +
           QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

struct Lookup : TestContext {
    Lookup(const QString& host) {
        settings.write("ZelCardSettings", "pcaHost", host);
        ctx.board.PostcodeLookup = true;
        ctx.board.PostcodeAccount = "ACC1";
        ctx.board.PostcodeLicence = kLicence;
    }
    // The licence never shows in what the user is told.
    bool licenceKept() const {
        // Searching for a fragment rather than the whole licence also catches a partly encoded
        // copy, such as one with %26 in place of the ampersand.
        for (const auto& call : prompter.calls)
            if (call.text.contains("cret") || call.title.contains("cret")) return false;
        return true;
    }
};

} // namespace

class TestPostcode : public QObject {
    Q_OBJECT

private slots:
    void found() {
        StubService service;
        // The row holds a quoted field with an embedded comma, an empty field and doubled quotes.
        // The expected address has them unquoted and unescaped, with the empty line2 kept empty.
        service.reply = csvReply(
            "line1,line2,line3,post_town,county,postcode\r\n"
            "\"Flat 2, 1 High St\",,Upper St,London,\"Greater \"\"London\"\"\",N1 9GU\r\n");
        Lookup t(service.host());
        // The leading space must be trimmed, while the inner space goes out percent-encoded as
        // %20.
        const auto address = FindPostcode(t.ctx, " N1 9GU");
        QCOMPARE(service.requests,
                 QStringList("GET /recordset.aspx?account_code=ACC1&license_code=s%26cret-licence"
                             "&action=fetch&postcode=N1%209GU HTTP/1.1"));
        QVERIFY(address);
        QCOMPARE(*address, (PostcodeAddress{"Flat 2, 1 High St", "", "Upper St", "London",
                                            "Greater \"London\"", "N1 9GU"}));
        // A successful lookup prompts nothing.
        QVERIFY(t.prompter.calls.isEmpty());
    }

    // An empty result table and an empty body both mean an unknown postcode. An
    // error_number/error_text table passes its text through, and a non-200 status or an
    // unrecognised header is reported with the status number.
    void answers_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown postcode")
            << csvReply("line1,line2,line3,post_town,county,postcode\r\n")
            << "Postcode does not exist";
        QTest::newRow("nothing at all") << csvReply("") << "Postcode does not exist";
        QTest::newRow("service error")
            << csvReply("error_number,error_text\r\n-3,\"Account suspended, call us\"\r\n")
            << "Account suspended, call us";
        QTest::newRow("not found page")
            << csvReply("gone", 404) << "The postcode service answered with status 404, 404";
        QTest::newRow("unreadable") << csvReply("a,b,c\r\n1,2,3\r\n")
                                    << "The postcode service's answer could not be read, 200";
    }
    void answers() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        StubService service;
        service.reply = reply;
        Lookup t(service.host());
        QVERIFY(!FindPostcode(t.ctx, "ZZ1 1ZZ"));
        QCOMPARE(t.prompter.calls.size(), 1);
        // The actual message is printed when the check fails, which shows what was said instead.
        QVERIFY2(t.prompter.messages()[0].contains(message), qPrintable(t.prompter.messages()[0]));
        QVERIFY(t.licenceKept());
    }

    void noServer() {
        // The probe takes a free port and closes at the end of the block, leaving a port with no
        // listener, so the connection is refused.
        quint16 port = 0;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            port = probe.serverPort();
        }
        Lookup t(QString("http://127.0.0.1:%1").arg(port));
        QVERIFY(!FindPostcode(t.ctx, "N1 9GU"));
        QCOMPARE(t.prompter.titles(), QStringList("Postcode lookup"));
        const QString text = t.prompter.messages()[0];
        QVERIFY2(
            text.contains("The postcode service could not be reached: the connection was refused"),
            qPrintable(text));
        QVERIFY(text.endsWith("Error found during module PCA find button"));
        QVERIFY(t.licenceKept());
    }

    void timeOut() {
        StubService service; // takes the request and never answers
        Lookup t(service.host());
        // The third argument shortens the wait. The stub still records one request, so this
        // failure comes from the timeout and not from a refused connection.
        QVERIFY(!FindPostcode(t.ctx, "N1 9GU", 200));
        QCOMPARE(service.requests.size(), 1);
        QVERIFY(t.prompter.messages()[0].contains("The postcode service did not answer in time"));
        QVERIFY(t.licenceKept());
    }

    // The account and licence go only to an https address, or to this computer.
    void plainAddressRefused() {
        Lookup t("http://postcodes.example.com");
        QVERIFY(!FindPostcode(t.ctx, "N1 9GU"));
        QCOMPARE(t.prompter.messages(),
                 QStringList("The postcode service's address \"http://postcodes.example.com\" "
                             "(pcaHost in your settings) is not a secure https address, so the "
                             "lookup was not made."));
        // The request path is appended to any path in the host. Hosts that only start with the
        // loopback address, non-http schemes, and hosts that already carry a query are all
        // refused.
        QCOMPARE(PostcodeRequestUrl("https://pc.example.com/api", "A", "L", "N1")->toString(),
                 QString("https://pc.example.com/api/recordset.aspx?account_code=A&license_code=L"
                         "&action=fetch&postcode=N1"));
        QVERIFY(PostcodeRequestUrl("http://127.0.0.1:8080", "A", "L", "N1"));
        QVERIFY(PostcodeRequestUrl("http://localhost", "A", "L", "N1"));
        QVERIFY(!PostcodeRequestUrl("http://127.0.0.1.example.com", "A", "L", "N1"));
        QVERIFY(!PostcodeRequestUrl("ftp://127.0.0.1", "A", "L", "N1"));
        QVERIFY(!PostcodeRequestUrl("https://pc.example.com/?key=1", "A", "L", "N1"));
        MemorySettingsStore none;
        // With no pcaHost stored, PostcodeHost falls back to a built-in https address.
        QCOMPARE(PostcodeHost(none), QString("https://postcodes.zelcards.example"));
    }
};

QTEST_MAIN(TestPostcode)
#include "tst_postcode.moc"
