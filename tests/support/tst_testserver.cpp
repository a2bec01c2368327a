/*
 * Checks TestDatabase against the server named in ZEL_TEST_PG. Each object must get its own empty
 * database, reachable through its uri() as the server URI's user, and dropped when it goes out of
 * scope, even with a connection still open. Without a server, or with a URI that libpq rejects, it
 * must report why instead of making one. Every query goes through TestServerQuery, which returns
 * text, so results are compared as strings such as "0".
 */
#include "TestServer.h"

#include <QTest>
#include <libpq-fe.h>
#include <memory>

namespace {

// Asks the server's own database, since a dropped database cannot be connected to. The name is
// spliced in as a literal, which holds for the plain names TestDatabase makes.
QString countOf(const QString& database) {
    return TestServerQuery(
        TestServerUri(),
        QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = '%1'").arg(database));
}

// Tables, views, sequences and functions outside the server's own schemas.
QString objectsIn(const QString& uri) {
    // A database made from template0 yields "0"; after one CREATE TABLE it yields "1".
    return TestServerQuery(
        uri,
        QStringLiteral("SELECT (SELECT count(*) FROM pg_class c JOIN pg_namespace n"
                       "          ON n.oid = c.relnamespace"
                       "        WHERE n.nspname NOT IN ('pg_catalog', 'information_schema')"
                       "          AND n.nspname NOT LIKE 'pg_toast%')"
                       "     + (SELECT count(*) FROM pg_proc p JOIN pg_namespace n"
                       "          ON n.oid = p.pronamespace"
                       "        WHERE n.nspname NOT IN ('pg_catalog', 'information_schema'))"));
}

// Sets an environment variable for a scope and puts back what was there.
class EnvironmentChange {
public:
    // A null value unsets the variable for the scope. had_ is kept apart from old_ because qgetenv
    // gives an empty array both when the variable is unset and when it is set but empty, and the
    // destructor must restore the right one.
    EnvironmentChange(const char* name, const QByteArray* value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        value ? qputenv(name, *value) : qunsetenv(name);
    }
    ~EnvironmentChange() { had_ ? qputenv(name_, old_) : qunsetenv(name_); }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

} // namespace

class TestTestServer : public QObject {
    Q_OBJECT

private slots:
    // A failure here stops the whole run before any test function, so none needs its own check.
    void initTestCase() { ZEL_REQUIRE_TEST_SERVER(); }

    void databasesAreFreshDistinctAndDroppedAfter() {
        // The names are copied out because both objects are destroyed at the closing brace, where
        // their databases are dropped.
        QString names[2];
        {
            TestDatabase first;
            TestDatabase second;
            QVERIFY2(first.ok(), qPrintable(first.error()));
            QVERIFY2(second.ok(), qPrintable(second.error()));
            QVERIFY(first.name() != second.name());
            QVERIFY(first.name().startsWith(QLatin1String("zt_tst_testserver_")));
            names[0] = first.name();
            names[1] = second.name();

            for (const TestDatabase* db : {&first, &second}) {
                QCOMPARE(TestServerQuery(db->uri(), QStringLiteral("SELECT current_database()")),
                         db->name());
                QCOMPARE(TestServerQuery(db->uri(), QStringLiteral("SELECT current_user")),
                         QStringLiteral("zelcards"));
                QCOMPARE(objectsIn(db->uri()), QStringLiteral("0"));
            }

            // What one test makes, the other does not see.
            QCOMPARE(TestServerQuery(first.uri(), QStringLiteral("CREATE TABLE cards (id int)")),
                     QString());
            QCOMPARE(objectsIn(first.uri()), QStringLiteral("1"));
            QCOMPARE(objectsIn(second.uri()), QStringLiteral("0"));
            QCOMPARE(countOf(first.name()), QStringLiteral("1"));
        }
        QCOMPARE(countOf(names[0]), QStringLiteral("0"));
        QCOMPARE(countOf(names[1]), QStringLiteral("0"));
    }

    // A test that ends with a connection still open does not keep its database.
    void droppedWithAConnectionStillOpen() {
        QString name;
        // Declared outside the block so the connection outlives the TestDatabase; the forced drop
        // must end it, which the failing SELECT 1 below shows.
        std::unique_ptr<PGconn, decltype(&PQfinish)> left(nullptr, &PQfinish);
        {
            TestDatabase db;
            QVERIFY2(db.ok(), qPrintable(db.error()));
            name = db.name();
            left.reset(PQconnectdb(db.uri().toUtf8().constData()));
            QCOMPARE(PQstatus(left.get()), CONNECTION_OK);
        }
        QCOMPARE(countOf(name), QStringLiteral("0"));
        PGresult* result = PQexec(left.get(), "SELECT 1");
        QVERIFY(PQresultStatus(result) != PGRES_TUPLES_OK);
        PQclear(result);
    }

    void withoutAServerSaysHowToStartOne() {
        const EnvironmentChange unset("ZEL_TEST_PG", nullptr);
        QVERIFY(TestServerUri().isEmpty());
        TestDatabase db;
        QVERIFY(!db.ok());
        QVERIFY(db.uri().isEmpty());
        QVERIFY2(db.error().contains(
                     QLatin1String("start a test server with scripts/test, or set ZEL_TEST_PG")),
                 qPrintable(db.error()));
    }

    void aBadServerUriIsReported() {
        // libpq rejects the unknown query parameter while parsing, so the error names it before
        // any connection or CREATE DATABASE.
        const QByteArray bad = "postgresql:///postgres?nosuchsetting=1";
        const EnvironmentChange set("ZEL_TEST_PG", &bad);
        TestDatabase db;
        QVERIFY(!db.ok());
        QVERIFY2(db.error().contains(QLatin1String("nosuchsetting")), qPrintable(db.error()));
    }
};

QTEST_GUILESS_MAIN(TestTestServer)
#include "tst_testserver.moc"
