#pragma once

#include <QtTest>

// The suites that run each test on a project file and again on a database of the test
// server: call from initTestCase_data().
inline void engineRows() {
    QTest::addColumn<bool>("server");
    QTest::newRow("file") << false;
    QTest::newRow("server") << true;
}

// Whether the running test is the server's run.
inline bool onServer() {
    QFETCH_GLOBAL(bool, server);
    return server;
}

