#pragma once

#include "ProjectFixture.h"
#include "db/Recordset.h"
#include "db/SqlText.h"

#include <QFile>
#include <QTest>
#include <sqlite3.h>

// A project of five panels A to E, each with one card named by its letter in lower case, and
// a card z already on panel 0. Panel C is stacked and coloured red. Signed on as a full user
// on Wednesday 14 January 2009; the board shows the five panels of 40 slots, and may hold 20
// panels of 30 slots.
struct PanelBoard : ProjectFixture {
    PanelBoard()
        : ProjectFixture(ProjectOptions()
                             .file(QStringLiteral("Panels.mdb"))
                             .at(QDateTime(QDate(2009, 1, 14), QTime(9, 0)))) {
        ctx.session.LanguageAbbrev = QStringLiteral("ENG");
        ctx.board.PanelCount = 5;
        ctx.board.MaxPanels = 20;
        ctx.board.SlotCount = ctx.board.StoredSlotCount = 30;
        db().execute(QStringLiteral("DELETE FROM tblPanel"));
        const QString letters = QStringLiteral("ABCDE");
        for (int i = 1; i <= 5; ++i) {
            const bool c = i == 3;
            db().execute(QStringLiteral("INSERT INTO tblPanel (Panel, Display_name, Slots_Number, "
                                        "Suspended_flag, Panel_Colour) VALUES (%1, %2, 40, %3, %4)")
                             .arg(i)
                             .arg(zel::quoteText(letters.mid(i - 1, 1)),
                                  c ? QStringLiteral("True") : QStringLiteral("False"),
                                  c ? QStringLiteral("'255'") : QStringLiteral("Null")));
            addCard(letters.mid(i - 1, 1).toLower(), i);
        }
        addCard(QStringLiteral("z"), 0);
    }

    void addCard(const QString& name, int panel) {
        insertCard(
            {{"Owning_Panel", panel}, {"Removed", false}, {"Completed", false}, {"Zel3", name}});
    }

    // The panels in number order: each name, "*" when stacked, "#" and the colour when it
    // has one; "gap" where the numbers do not run 1, 2, 3 ...
    static QString panelsOf(zel::Connection& db) {
        zel::Recordset rs(db, QStringLiteral("Select * from tblPanel order by tblPanel.Panel"));
        QStringList out;
        for (int expected = 1; !rs.eof(); rs.moveNext(), ++expected) {
            if (rs.value(QStringLiteral("Panel")).toInt() != expected) out << QStringLiteral("gap");
            QString p = rs.value(QStringLiteral("Display_name")).toString();
            if (rs.value(QStringLiteral("Suspended_flag")).toBool()) p += QLatin1Char('*');
            const QString colour = rs.value(QStringLiteral("Panel_Colour")).toString();
            if (!colour.isEmpty()) p += QLatin1Char('#') + colour;
            out << p;
        }
        return out.join(QLatin1Char(' '));
    }
    QString panels() { return panelsOf(db()); }
    static QString kBefore() { return QStringLiteral("A B C*#255 D E"); }

    // The cards by name: each name with its panel, "x" when it is removed.
    QString cards() {
        zel::Recordset rs(db(), QStringLiteral("SELECT Zel3, Owning_Panel, Removed FROM "
                                               "tblZelCards ORDER BY Zel3"));
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << rs.value(0).toString() + rs.value(1).toString() +
                       (rs.value(2).toBool() ? QStringLiteral("x") : QString());
        return out.join(QLatin1Char(' '));
    }

    // Runs `sql` on the file through a connection of the engine's own, as a tool would.
    void rawExecute(const char* sql) {
        sqlite3* raw = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE,
                                 nullptr),
                 SQLITE_OK);
        const int rc = sqlite3_exec(raw, sql, nullptr, nullptr, nullptr);
        sqlite3_close(raw);
        QCOMPARE(rc, SQLITE_OK);
    }
};
