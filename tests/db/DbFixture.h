#pragma once

#include "EngineRows.h"
#include "TestServer.h"
#include "db/Connection.h"
#include "db/Recordset.h"

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>
#include <QTime>
#include <QtTest>
#include <memory>
#include <vector>

// Names of new projects on the running test's engine: a file in a folder of its own, or a new
// empty database of the test server, dropped by clear() or at the end.
class ProjectPlaces {
public:
    QString fresh(const QString& name) {
        if (!onServer()) return dir_.filePath(name + QStringLiteral(".mdb"));
        auto db = std::make_unique<TestDatabase>();
        if (!db->ok()) qFatal("%s: %s", kNoTestServer, qPrintable(db->error()));
        databases_.push_back(std::move(db));
        return databases_.back()->uri();
    }
    void clear() { databases_.clear(); }

private:
    QTemporaryDir dir_;
    std::vector<std::unique_ptr<TestDatabase>> databases_;
};

// A small card table, a re-analyse table and a settings table, built through the dialect.
inline void buildFixture(zel::Connection& db) {
    const char* const statements[] = {
        "CREATE TABLE tblZelCards (Owning_Panel SHORT, Completed BIT, Removed BIT, Y_Coord LONG, "
        "Colour LONG, Zel_Ref COUNTER PRIMARY KEY, Zel_Start DATETIME, Start_Time DATETIME, "
        "Zel_End DATETIME, End_Time DATETIME, Zel3 TEXT(30), Zel4 TEXT(50), Zel20 TEXT(50), Zel_memo MEMO)",
        "CREATE TABLE tblFlip (flipfield TEXT(50), rank SHORT)",
        "CREATE TABLE tblOrg (System_name TEXT(50), Owner TEXT(50), Use_Date BIT)",
        "CREATE VIEW qryAllRecs AS SELECT * FROM tblZelCards",
        "INSERT INTO tblOrg (System_name, Owner) VALUES ('zzzzzzzz project', 'me')",
        "INSERT INTO tblOrg (System_name, Owner) VALUES ('zzzzzzbob', 'bob')",
        // ref 1..6
        "INSERT INTO tblZelCards (Owning_Panel, Removed, Zel_Start, Zel_End, Start_Time, End_Time, Zel3, Zel4) "
        "VALUES (1, False, #03/14/07#, #03/14/07#, #09:00:00#, #10:00:00#, 'Smith', 'London')",
        "INSERT INTO tblZelCards (Owning_Panel, Removed, Zel_Start, Zel_End, Start_Time, End_Time, Zel3, Zel4) "
        "VALUES (2, False, #03/14/2007#, #03/16/2007#, #08:00:00#, #12:00:00#, 'jones', 'Leeds')",
        "INSERT INTO tblZelCards (Owning_Panel, Removed, Zel_Start, Zel_End, Zel3) "
        "VALUES (2, True, #03/14/07#, #03/14/07#, 'Smith')",
        "INSERT INTO tblZelCards (Owning_Panel, Removed, Completed, Zel_Start, Zel_End, Zel3, Zel20) "
        "VALUES (3, False, True, #03/15/07#, #03/15/07#, 'Brown', 'Dummy')",
        "INSERT INTO tblZelCards (Owning_Panel, Removed, Zel_Start, Zel_End, Zel3) "
        "VALUES (2, False, #12/31/06#, #01/02/07#, NULL)",
        "INSERT INTO tblZelCards (Owning_Panel, Removed, Zel_Start, Zel_End, Zel3) "
        "VALUES (1, False, #01/01/08#, #01/01/08#, 'O''Brien')",
    };
    for (const char* s : statements)
        db.execute(QString::fromLatin1(s));
}

// Every row of a statement, fields joined by "|": dates ISO, Yes/No as True/False.
inline QStringList rowsOf(zel::Connection& db, const QString& sql) {
    zel::Recordset rs(db, sql);
    QStringList out;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList fields;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const QVariant v = rs.value(i);
            if (v.isNull())
                fields << QStringLiteral("Null");
            else if (v.typeId() == QMetaType::Bool)
                fields << (v.toBool() ? QStringLiteral("True") : QStringLiteral("False"));
            else if (v.typeId() == QMetaType::QDate)
                fields << v.toDate().toString(Qt::ISODate);
            else if (v.typeId() == QMetaType::QTime)
                fields << v.toTime().toString(QStringLiteral("HH:mm:ss"));
            else
                fields << v.toString();
        }
        out << fields.join(QLatin1Char('|'));
    }
    return out;
}
