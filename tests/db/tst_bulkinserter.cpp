#include "DbFixture.h"
#include "ErrorOf.h"

#include "db/BulkInserter.h"
#include "db/DbError.h"

#include <QLocale>
#include <QtTest>

using namespace zel;

namespace {

const QStringList kColumns = {"Owning_Panel", "Completed", "Removed",  "Y_Coord", "Zel_Start",
                              "Start_Time",   "Zel_End",   "End_Time", "Zel3",    "Zel_memo"};

} // namespace

class TestBulkInserter : public QObject {
    Q_OBJECT
    ProjectPlaces places;
    int files = 0;
    Connection db;

    // Every card's written columns, in the order written, as a recordset reads them.
    QStringList rows() {
        return rowsOf(db, QStringLiteral("SELECT %1 FROM tblZelCards ORDER BY Zel_Ref")
                              .arg(kColumns.join(QStringLiteral(", "))));
    }
    int count(const QString& where) {
        return rowsOf(db, QStringLiteral("SELECT count(*) FROM tblZelCards WHERE ") + where)
            .value(0)
            .toInt();
    }

private slots:
    void initTestCase_data() { engineRows(); }
    void init() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        db.create(places.fresh(QString::number(++files)));
        buildFixture(db);
        db.execute(QStringLiteral("DELETE * FROM tblZelCards"));
    }
    void cleanup() {
        db.close();
        places.clear();
    }

    // Each value written both ways is stored alike: the same text for dates and times, -1/0
    // for Yes/No, whole numbers rounded halves to even.
    void writesAsARecordsetWrites_data() {
        QTest::addColumn<QVariantList>("values");
        const QVariant none;
        QTest::newRow("typed values") << QVariantList{3,
                                                      true,
                                                      false,
                                                      12.5,
                                                      QDate(2007, 3, 14),
                                                      QTime(9, 30),
                                                      QDateTime(QDate(2007, 3, 16), QTime(0, 0)),
                                                      QDateTime(QDate(2007, 3, 14), QTime(17, 45)),
                                                      QStringLiteral("O'Brien"),
                                                      QStringLiteral("Ünïcödé memo")};
        QTest::newRow("texts as a window stages them") << QVariantList{QStringLiteral("4"),
                                                                       QStringLiteral("Yes"),
                                                                       -1,
                                                                       QStringLiteral("13.5"),
                                                                       QStringLiteral("14/03/2007"),
                                                                       QStringLiteral("09:30"),
                                                                       QStringLiteral("16/03/2007"),
                                                                       QString(),
                                                                       QString(),
                                                                       none};
    }
    void writesAsARecordsetWrites() {
        QFETCH(QVariantList, values);
        {
            Recordset rs(db, QStringLiteral("tblZelCards"));
            rs.addNew();
            for (qsizetype i = 0; i < kColumns.size(); ++i)
                rs.setValue(kColumns[i], values[i]);
            rs.update();
        }
        BulkInserter out(db, QStringLiteral("tblZelCards"), kColumns);
        for (qsizetype i = 0; i < kColumns.size(); ++i)
            out.set(int(i), values[i]);
        out.insert();
        out.finish();

        const QStringList written = rows();
        QCOMPARE(written.size(), 2);
        QCOMPARE(written[1], written[0]);
        // Stored as the engine's own text, so a statement's literal finds both rows.
        if (values[4].typeId() == QMetaType::QDate || values[4].toString() == u"14/03/2007")
            QCOMPARE(count(QStringLiteral("Zel_Start = #03/14/2007# AND Start_Time = "
                                          "#09:30:00#")),
                     2);
    }

    // Texts given as UTF-8 are converted as the same texts given as QString are.
    void textsGivenAsUtf8() {
        const QList<QByteArray> texts = {"4",     "Yes",        "No", "13.5",    "14/03/2007",
                                         "09:30", "16/03/2007", "",   "O'Brien", "Ünïcödé"};
        BulkInserter out(db, QStringLiteral("tblZelCards"), kColumns);
        for (qsizetype i = 0; i < texts.size(); ++i)
            out.set(int(i), QString::fromUtf8(texts[i]));
        out.insert();
        for (qsizetype i = 0; i < texts.size(); ++i)
            out.setText(int(i), texts[i]);
        out.insert();
        out.finish();
        const QStringList written = rows();
        QCOMPARE(written[1], written[0]);
        QCOMPARE(written[0], QStringLiteral("4|True|False|14|2007-03-14|09:30:00|2007-03-16|Null|"
                                            "O'Brien|Ünïcödé"));
        QCOMPARE(errorOf([&] { out.setText(8, QByteArray(31, 'x')); }), DbError::kTooLong);
        QCOMPARE(errorOf([&] { out.setText(8, "Ü" + QByteArray(29, 'x')); }), 0);
        QCOMPARE(errorOf([&] { out.setText(8, "Ü" + QByteArray(30, 'x')); }), DbError::kTooLong);
    }

    // A value a column cannot hold is refused when it is set, naming the column, and no row
    // is written; an unset value is Null, also after a row went out.
    void refusesWhatARecordsetRefuses() {
        BulkInserter out(db, QStringLiteral("tblZelCards"), kColumns);
        QCOMPARE(errorOf([&] { out.set(8, QString(31, QLatin1Char('x'))); }), DbError::kTooLong);
        QCOMPARE(errorOf([&] { out.set(4, QStringLiteral("not a date")); }),
                 DbError::kTypeMismatch);
        QCOMPARE(errorOf([&] { out.set(0, 40000); }), DbError::kTypeMismatch);
        QCOMPARE(count(QStringLiteral("Zel_Ref > 0")), 0);

        out.set(0, 2);
        out.set(8, QStringLiteral("first"));
        out.insert();
        out.set(0, 5);
        out.insert();
        out.finish();
        QCOMPARE(rows().value(1),
                 QStringLiteral("5|False|False|Null|Null|Null|Null|Null|Null|Null"));

        QCOMPARE(errorOf([&] {
                     BulkInserter(db, QStringLiteral("tblZelCards"), {QStringLiteral("Zel99")});
                 }),
                 DbError::kNoValue);
        QCOMPARE(errorOf([&] {
                     BulkInserter(db, QStringLiteral("tblZelCards"), {QStringLiteral("Zel_Ref")})
                         .set(0, 7);
                 }),
                 DbError::kNotUpdatable);
    }

    // Rows go out many to a statement where round trips cost: whole statements and the rest
    // that finish() writes all arrive, in order and each with its own values.
    void manyRowsArriveInOrder() {
        constexpr int kRows = 1234;
        BulkInserter out(db, QStringLiteral("tblZelCards"), kColumns);
        for (int i = 0; i < kRows; ++i) {
            out.set(0, 1 + i % 20);
            if (i % 3 == 0) out.set(8, QStringLiteral("row %1").arg(i));
            out.insert();
        }
        out.finish();
        out.finish(); // nothing kept: writes nothing
        const QStringList written = rows();
        QCOMPARE(written.size(), kRows);
        QCOMPARE(written[0], QStringLiteral("1|False|False|Null|Null|Null|Null|Null|row 0|Null"));
        QCOMPARE(written[1], QStringLiteral("2|False|False|Null|Null|Null|Null|Null|Null|Null"));
        QCOMPARE(written[kRows - 1].section(QLatin1Char('|'), 0, 0), QStringLiteral("14"));
        QCOMPARE(written[1233].section(QLatin1Char('|'), 8, 8), QStringLiteral("row 1233"));
    }
};

QTEST_GUILESS_MAIN(TestBulkInserter)
#include "tst_bulkinserter.moc"
