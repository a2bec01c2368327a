#include "TestServer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <QtGlobal>
#include <atomic>
#include <libpq-fe.h>
#include <memory>
#include <unistd.h>

namespace {

struct ConnCloser {
    void operator()(PGconn* conn) const { PQfinish(conn); }
};
struct ResultClearer {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Conn = std::unique_ptr<PGconn, ConnCloser>;
using Result = std::unique_ptr<PGresult, ResultClearer>;

QString messageOf(const PGconn* conn) {
    return QString::fromUtf8(PQerrorMessage(conn)).trimmed();
}

// Connects to a URI; an empty error means it worked.
Conn connectTo(const QString& uri, QString& error) {
    Conn conn(PQconnectdb(uri.toUtf8().constData()));
    if (!conn)
        error = QStringLiteral("out of memory connecting to the test server");
    else if (PQstatus(conn.get()) != CONNECTION_OK)
        error = QStringLiteral("cannot connect to %1: %2").arg(uri, messageOf(conn.get()));
    return conn;
}

// Runs one statement; an empty error means it worked.
Result run(PGconn* conn, const QString& sql, QString& error) {
    Result result(PQexec(conn, sql.toUtf8().constData()));
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        error = QStringLiteral("%1: %2").arg(sql, messageOf(conn));
    return result;
}

// Names are spliced into statements, which take no parameters for them: only a plain
// lower-case identifier short enough to be kept whole goes in.
bool isPlainIdentifier(const QString& name) {
    static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    return plain.match(name).hasMatch();
}

// tst_board's third database in process 4242: zt_tst_board_4242_3.
QString newDatabaseName() {
    static std::atomic<int> count{0};
    QString program = QCoreApplication::instance()
                          ? QFileInfo(QCoreApplication::applicationFilePath()).fileName()
                          : QStringLiteral("test");
    program = program.toLower().replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")),
                                        QStringLiteral("_"));
    return QStringLiteral("zt_%1_%2_%3").arg(program.left(32)).arg(qint64(getpid())).arg(++count);
}

// The server's URI with another database: its settings parsed by libpq and written back as
// query parameters, whatever form the server's URI took.
QString uriWithDatabase(const QString& serverUri, const QString& database, QString& error) {
    char* message = nullptr;
    PQconninfoOption* options = PQconninfoParse(serverUri.toUtf8().constData(), &message);
    if (!options) {
        error = QStringLiteral("ZEL_TEST_PG is no connection URI: %1")
                    .arg(message ? QString::fromUtf8(message).trimmed() : serverUri);
        PQfreemem(message);
        return {};
    }
    QStringList parameters;
    for (const PQconninfoOption* option = options; option->keyword; ++option) {
        if (!option->val || qstrcmp(option->keyword, "dbname") == 0) continue;
        parameters << QStringLiteral("%1=%2").arg(
            QString::fromUtf8(option->keyword),
            QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(option->val))));
    }
    PQconninfoFree(options);
    QString uri = QStringLiteral("postgresql:///") + database;
    if (!parameters.isEmpty()) uri += QLatin1Char('?') + parameters.join(QLatin1Char('&'));
    return uri;
}

} // namespace

QString TestServerUri() {
    return qEnvironmentVariable("ZEL_TEST_PG");
}

TestDatabase::TestDatabase() {
    const QString server = TestServerUri();
    if (server.isEmpty()) {
        error_ = QString::fromLatin1(kNoTestServer);
        return;
    }
    const QString name = newDatabaseName();
    if (!isPlainIdentifier(name)) {
        error_ = QStringLiteral("not a plain database name: %1").arg(name);
        return;
    }
    const QString uri = uriWithDatabase(server, name, error_);
    if (uri.isEmpty()) return;
    const Conn conn = connectTo(server, error_);
    if (!error_.isEmpty()) return;
    // template0 holds nothing a test or an earlier run could have added to template1.
    run(conn.get(), QStringLiteral("CREATE DATABASE %1 TEMPLATE template0").arg(name), error_);
    if (!error_.isEmpty()) return;
    server_ = server;
    name_ = name;
    uri_ = uri;
}

TestDatabase::~TestDatabase() {
    if (name_.isEmpty()) return;
    QString error;
    const Conn conn = connectTo(server_, error);
    // FORCE ends the connections a test left open, which would otherwise keep it.
    if (error.isEmpty())
        run(conn.get(), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_),
            error);
    if (!error.isEmpty())
        qWarning("cannot drop the test database %s: %s", qPrintable(name_), qPrintable(error));
}

QString TestServerQuery(const QString& uri, const QString& sql) {
    QString error;
    const Conn conn = connectTo(uri, error);
    if (error.isEmpty()) {
        const Result result = run(conn.get(), sql, error);
        if (error.isEmpty())
            return PQntuples(result.get()) > 0 && PQnfields(result.get()) > 0
                       ? QString::fromUtf8(PQgetvalue(result.get(), 0, 0))
                       : QString();
    }
    return QStringLiteral("error: ") + error;
}
