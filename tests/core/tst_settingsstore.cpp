/*
 * Checks that MemorySettingsStore and IniSettingsStore keep the same naming rules: section and
 * value names match in any case, the first spelling is kept, empty names are never stored, slashes
 * never split a name, and texts round-trip unchanged. namingRules applies each row's writes to
 * both stores and checks the reads on both. It then reopens the INI file to check what persisted,
 * and compares a layout string built from the memory store's listing with one built from a raw
 * QSettings read. Further tests check that the INI store rereads a file changed under it and what
 * its default path ends with.
 */
#include "core/SettingsStore.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace zel;

namespace {

struct Op {
    // One Op type serves both tables, so the same row format describes what is written and what
    // must be read back.
    QString section, name, value; // a write; as a check, `value` is what a read must give
};
using Ops = QList<Op>;

// Sorted "Section[name,name]" entries, as the store spells them.
QString layoutOf(const QStringList& sections, const std::function<QStringList(QString)>& names) {
    QStringList out;
    for (const QString& section : sections) {
        QStringList n = names(section);
        n.sort();
        out << section + u'[' + n.join(u',') + u']';
    }
    out.sort();
    return out.join(u';');
}

} // namespace

Q_DECLARE_METATYPE(Ops)

class TestSettingsStore : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Each call bumps the counter, so every test row gets a fresh file such as store1.ini, then
    // store2.ini.
    int files_ = 0;

    QString newIniPath() { return dir_.filePath(QStringLiteral("store%1.ini").arg(++files_)); }

    // Reads the file with plain QSettings, independent of IniSettingsStore, so the layout reflects
    // what is actually on disk.
    static QString iniLayout(const QString& path) {
        QSettings raw(path, QSettings::IniFormat);
        return layoutOf(raw.childGroups(), [&raw](const QString& section) {
            // childKeys() lists the current group only, so the group is entered and left again for
            // each section.
            raw.beginGroup(section);
            const QStringList keys = raw.childKeys();
            raw.endGroup();
            return keys;
        });
    }

    // The failure message repeats the read to show the value actually returned.
    static void checkReads(const SettingsStore& store, const Ops& reads) {
        for (const Op& r : reads)
            QVERIFY2(
                store.read(r.section, r.name) == r.value,
                qPrintable(QStringLiteral("%1/%2 read \"%3\", expected \"%4\"")
                               .arg(r.section, r.name, store.read(r.section, r.name), r.value)));
    }

private slots:
    void namingRules_data() {
        QTest::addColumn<Ops>("writes");
        QTest::addColumn<Ops>("reads");
        QTest::addColumn<QString>("layout"); // empty: not checked

        QTest::newRow("value and section found in any case")
            << Ops{{"ZelCardSettings", "iconpath", "/opt/zelcards/"}}
            << Ops{{"zelcardsettings", "IconPath", "/opt/zelcards/"},
                   {"ZELCARDSETTINGS", "ICONPATH", "/opt/zelcards/"}}
            << "ZelCardSettings[iconpath]";
        // The second write, in another case, replaces the value but the section and key keep the
        // spelling "ZelCardSettings" and "iconpath" from the first write.
        QTest::newRow("overwrite in other case keeps one value and the first spelling")
            << Ops{{"ZelCardSettings", "iconpath", "old"}, {"zelcardsettings", "IconPath", "new"}}
            << Ops{{"ZelCardSettings", "iconpath", "new"}} << "ZelCardSettings[iconpath]";
        QTest::newRow("login in other case reaches the same section")
            << Ops{{"Bob", "Strength", "1"}, {"BOB", "strength", "9"}, {"bob", "Password", "x"}}
            << Ops{{"bOb", "STRENGTH", "9"}, {"BOB", "password", "x"}} << "Bob[Password,Strength]";
        QTest::newRow("new names keep the spelling given")
            << Ops{{"ZelCardSettings", "MaxMRU", "4"},
                   {"ZelCardSettings", "MRUList", "ABCD"},
                   {"alice", "SwapButtons", "Y"}}
            << Ops{{"zelcardsettings", "mrulist", "ABCD"}}
            << "ZelCardSettings[MRUList,MaxMRU];alice[SwapButtons]";
        QTest::newRow("absent reads as empty")
            << Ops{{"Bob", "Password", "x"}}
            << Ops{{"Bob", "showcount", ""}, {"Nobody", "Password", ""}, {"", "Password", ""}}
            << "Bob[Password]";
        QTest::newRow("empty names are never stored")
            << Ops{{"", "Password", "x"}, {"Bob", "", "y"}}
            << Ops{{"", "Password", ""}, {"Bob", "", ""}} << "";
        // A slash, a backslash and "%2F" inside a login each stay part of one section name, and
        // "north" with value "ops" stays apart from the section "north/ops".
        QTest::newRow("slashes in a login stay in one section")
            << Ops{{"north/ops", "Password", "p"},
                   {"north\\ops", "Password", "q"},
                   {"north", "ops", "r"},
                   {"50%2Foff", "Password", "s"}}
            << Ops{{"NORTH/OPS", "password", "p"}, {"north\\OPS", "password", "q"},
                   {"north", "ops/Password", ""},  {"north", "ops", "r"},
                   {"50%2foff", "Password", "s"},  {"50/off", "Password", ""}}
            << "";
        QTest::newRow("slashes in a value name stay one value")
            << Ops{{"Bob", "a/b", "1"}} << Ops{{"Bob", "A/B", "1"}, {"Bob/a", "b", ""}} << "";
        // Commas, quotes, semicolons, a leading "@Variant(" and non-ASCII letters must all come
        // back exactly, although QSettings' INI syntax gives several of them special meaning.
        QTest::newRow("texts come back as written")
            << Ops{{"ZelCardSettings", "A", "/home/zoë/Plans, 2024/board.mdb"},
                   {"ZelCardSettings", "B", "@Variant(junk)"},
                   {"ZelCardSettings", "C", " \"quoted\" ; # = "},
                   {"Bob", "qryByPeriod", ""}}
            << Ops{{"ZelCardSettings", "a", "/home/zoë/Plans, 2024/board.mdb"},
                   {"ZelCardSettings", "b", "@Variant(junk)"},
                   {"ZelCardSettings", "c", " \"quoted\" ; # = "},
                   {"Bob", "qryByPeriod", ""}}
            << "Bob[qryByPeriod];ZelCardSettings[A,B,C]";
        // QSettings treats a General group specially in INI files, so this row checks that such a
        // login still behaves like any other section.
        QTest::newRow("a login named General is an ordinary section")
            << Ops{{"General", "Password", "g"}, {"general", "Strength", "9"}}
            << Ops{{"GENERAL", "password", "g"}, {"General", "strength", "9"}}
            << "General[Password,Strength]";
    }

    void namingRules() {
        QFETCH(Ops, writes);
        QFETCH(Ops, reads);
        QFETCH(QString, layout);

        MemorySettingsStore memory;
        const QString path = newIniPath();
        {
            IniSettingsStore ini(path);
            for (const Op& w : writes) {
                memory.write(w.section, w.name, w.value);
                ini.write(w.section, w.name, w.value);
            }
            checkReads(memory, reads);
            checkReads(ini, reads);
        }
        IniSettingsStore reopened(path);
        checkReads(reopened, reads);

        // The layout is compared both for the memory store's listing and for the file on disk, so
        // the two stores must agree on spelling.
        if (!layout.isEmpty()) {
            QCOMPARE(layoutOf(memory.sections(),
                              [&memory](const QString& s) { return memory.names(s); }),
                     layout);
            QCOMPARE(iniLayout(path), layout);
        }
    }

    // Truncating makes each call replace the whole file, imitating an outside edit.
    static void writeFile(const QString& path, const QByteArray& text) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    // Another copy of the program, or a hand edit, changes the file while this one runs.
    void iniReadsTheFileAsItIsNow() {
        const QString path = newIniPath();
        writeFile(path, "[ZelCardSettings]\niconpath=/opt/zelcards/\nA=/data/x, y.mdb\n");
        IniSettingsStore store(path);
        QCOMPARE(store.read("zelcardsettings", "IconPath"), QStringLiteral("/opt/zelcards/"));
        QCOMPARE(store.read("ZelCardSettings", "a"), QStringLiteral("/data/x, y.mdb"));

        // The store is not reopened, so the new value must come from rereading the file, and
        // writing to "Bob" must join the existing "bob" section under its file spelling.
        writeFile(path, "[ZelCardSettings]\niconpath=/srv/zel/\n[bob]\nStrength=9\n");
        QCOMPARE(store.read("ZelCardSettings", "iconpath"), QStringLiteral("/srv/zel/"));
        store.write("Bob", "showcount", "Y");
        QCOMPARE(iniLayout(path),
                 QStringLiteral("ZelCardSettings[iconpath];bob[Strength,showcount]"));
    }

    void iniDefaultsToTheUsersConfigurationFile() {
        const IniSettingsStore store;
        // Only the end of the path is checked, because the directory in front of it depends on the
        // platform and the user.
        QVERIFY2(store.filePath().endsWith(QStringLiteral("/ZelCards/ZelCards.ini")),
                 qPrintable(store.filePath()));
    }
};

// Runs under a QCoreApplication without creating any GUI.
QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
