#pragma once

// Databases on the throwaway PostgreSQL server that scripts/test starts (zel_pg_start in
// scripts/lib.sh) and names in ZEL_TEST_PG, for the tests of server projects.

#include <QString>

// Why a test that needs the server cannot run: CI always starts one, so a missing server is a
// fault of the run, and the test fails with this rather than skip unseen.
inline constexpr char kNoTestServer[] =
    "no test server: start a test server with scripts/test, or set ZEL_TEST_PG";

// The server's connection URI (ZEL_TEST_PG), or empty when none is set.
QString TestServerUri();

// Whether this is a suite's server run (zel_add_test_on_both in tests/CMakeLists.txt), whose
// projects are databases of the test server: what only a file has is tried on the file run.
inline bool ServerRun() {
    return qEnvironmentVariableIsSet("ZEL_TEST_ON_SERVER");
}

// Fails the running test function when no test server is set. Needs <QTest>.
#define ZEL_REQUIRE_TEST_SERVER()                                                                  \
    do {                                                                                           \
        if (TestServerUri().isEmpty()) QFAIL(kNoTestServer);                                       \
    } while (false)

// A new empty database on the test server for as long as this object lives, then dropped with
// any connections still open to it. Its name comes from the test program, its process and a
// count, so tests running at once never meet. When it cannot be made, uri() is empty and
// error() says why:
//     TestDatabase db;
//     QVERIFY2(db.ok(), qPrintable(db.error()));
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    bool ok() const { return !uri_.isEmpty(); }
    const QString& name() const { return name_; }
    // The server's URI with this database in place of its own.
    const QString& uri() const { return uri_; }
    const QString& error() const { return error_; }

private:
    QString server_;
    QString name_;
    QString uri_;
    QString error_;
};

// Runs one statement on the database a URI names; returns the first column of the first row,
// or an error as "error: ..." (so a test can show it). For tests' own checks.
QString TestServerQuery(const QString& uri, const QString& sql);
