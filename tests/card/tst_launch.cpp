/*
 * Checks how the text of a card becomes an action. LaunchTarget takes the text, the map hosts and
 * a path-existence check, and returns a LaunchDecision that is empty, opens a URL, or refuses with
 * a warning. MapRequest turns a postcode label's alias and value into such text, and ReadMapHosts
 * reads the hosts from settings over defaults. The data rows give LaunchTarget fixed test hosts
 * and a real existence check on a temporary folder. The last test runs Launch through a
 * TestContext whose prompter records each message and whose OpenedUrls records each URL handed to
 * the opener.
 */
#include "OpenedUrls.h"
#include "TestContext.h"
#include "card/LaunchTarget.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace zel;

namespace {

// One distinct test host for each map kind, so every row shows which host was chosen.
const MapHosts kHosts{"https://mm.test", "https://sm.test", "https://mq.test", "https://gm.test"};

// StrictMode makes an expected string with a stray unencoded character an invalid URL, which then
// fails the comparison, so each expected URL here is written fully encoded.
LaunchDecision Opens(const QString& url) {
    return {LaunchDecision::Open, QUrl(url, QUrl::StrictMode), {}};
}

// The refusal message quotes the whole text as it was given.
LaunchDecision Refused(const QString& text) {
    return {LaunchDecision::Refuse,
            {},
            {"You have requested to start " + text + " but it does not exist - please check",
             "Incorrect path or file name", Prompter::Warning}};
}

} // namespace

// Lets LaunchDecision travel through addColumn and QFETCH.
Q_DECLARE_METATYPE(zel::LaunchDecision)

class TestLaunch : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    // The file name holds a blank, so the file row also covers paths with spaces turned into file
    // URLs.
    QString file_;

private slots:
    // Creates the file empty, because the existence check only needs it to be there.
    void initTestCase() {
        QVERIFY(folder_.isValid());
        file_ = folder_.filePath("notes 1.txt");
        QFile f(file_);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

    void decisions_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<LaunchDecision>("decision");
        const QString missing = folder_.filePath("gone.txt");
        const QString missingFolder = folder_.filePath("gone");

        // Empty or all-blank text gives the default decision, with no URL and no refusal.
        QTest::newRow("empty") << "" << LaunchDecision{};
        QTest::newRow("blanks") << "   " << LaunchDecision{};
        // Text that holds a mail address opens as mailto, even behind a map prefix or a web
        // scheme. Blanks are encoded as %20, and a mailto prefix already there is not added twice.
        QTest::newRow("mail") << "ann@example.com" << Opens("mailto:ann@example.com");
        QTest::newRow("mail wins over a map")
            << "GE ann@example.com" << Opens("mailto:GE%20ann@example.com");
        QTest::newRow("mail wins over web")
            << "http://ann@example.com" << Opens("mailto:http://ann@example.com");
        QTest::newRow("mailto kept once")
            << "mailto:ann@example.com" << Opens("mailto:ann@example.com");
        // A map prefix is followed by the place, which is percent-encoded into the query. For
        // example a&b=c#d becomes a%26b%3Dc%23d, and Google works with no blank after it.
        QTest::newRow("multimap") << "multimap SW1A 1AA"
                                  << Opens("https://mm.test/p/browse.cgi?pc=SW1A%201AA");
        QTest::newRow("streetmap")
            << "streetmap SW1A 1AA"
            << Opens("https://sm.test/streetmap.dll?postcode2map?SW1A%201AA");
        QTest::newRow("mapquest")
            << "mapquest 90210"
            << Opens("https://mq.test/maps/map.adp?formtype=searchadv&searchtype=&zipcode=90210");
        QTest::newRow("GE") << "GE SW1A 1AA" << Opens("https://gm.test/?q=SW1A%201AA");
        QTest::newRow("Google") << "GoogleSW1A 1AA" << Opens("https://gm.test/?q=SW1A%201AA");
        QTest::newRow("place is encoded")
            << "GE a&b=c#d" << Opens("https://gm.test/?q=a%26b%3Dc%23d");
        // A prefix counts only as written. GEORGE does not begin a GE request and lower-case ge is
        // no prefix, so both fall through to the path check and are refused as missing.
        QTest::newRow("GE in a word is no map") << "GEORGE STREET" << Refused("GEORGE STREET");
        QTest::newRow("map prefixes keep their case") << "ge SW1A" << Refused("ge SW1A");
        // The scheme is matched in any case and written in lower case. A www address gains https.
        // httpfoo has no scheme separator and is refused.
        QTest::newRow("http") << "http://example.com/a?b=1" << Opens("http://example.com/a?b=1");
        QTest::newRow("https upper case") << "HTTPS://example.com" << Opens("https://example.com");
        QTest::newRow("web blank encoded")
            << "https://example.com/a b" << Opens("https://example.com/a%20b");
        QTest::newRow("www") << "www.example.com" << Opens("https://www.example.com");
        QTest::newRow("http but no address") << "httpfoo" << Refused("httpfoo");
        // Existing files and folders open as local-file URLs. Missing ones are refused with their
        // full path in the message.
        QTest::newRow("file") << file_
                              << LaunchDecision{
                                     LaunchDecision::Open, QUrl::fromLocalFile(file_), {}};
        QTest::newRow("folder") << folder_.path()
                                << LaunchDecision{LaunchDecision::Open,
                                                  QUrl::fromLocalFile(folder_.path()),
                                                  {}};
        QTest::newRow("missing file") << missing << Refused(missing);
        QTest::newRow("missing folder") << missingFolder << Refused(missingFolder);
        // Text that is neither an address, a map request nor an existing path is refused.
        QTest::newRow("command line") << "notepad.exe & del *" << Refused("notepad.exe & del *");
        QTest::newRow("other scheme") << "javascript:alert(1)" << Refused("javascript:alert(1)");
    }
    void decisions() {
        QFETCH(QString, text);
        QFETCH(LaunchDecision, decision);
        // The real existence check lets the file rows see the temporary folder.
        const LaunchDecision got =
            LaunchTarget(text, kHosts, [](const QString& p) { return QFileInfo::exists(p); });
        // Each part is compared on its own, so a failure names the part that differs.
        QCOMPARE(got.kind, decision.kind);
        QCOMPARE(got.url, decision.url);
        QCOMPARE(got.refusal, decision.refusal);
    }

    // The postcode label's request, by its alias.
    void mapRequests_data() {
        // The alias picks the kind of map. PostCode and ZipCode use the GE host, Post Code chooses
        // by the value's form and Zip uses the ZIP host. Other aliases pass the value through
        // unchanged, and the alias compares case-sensitively, so postcode is refused.
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("url");
        QTest::newRow("PostCode") << "PostCode"
                                  << "SW1A 1AA"
                                  << "https://gm.test/?q=SW1A%201AA";
        QTest::newRow("ZipCode") << "ZipCode"
                                 << "90210"
                                 << "https://gm.test/?q=90210";
        QTest::newRow("Post Code, UK") << "Post Code"
                                       << "SW1A 1AA"
                                       << "https://mm.test/p/browse.cgi?pc=SW1A%201AA";
        QTest::newRow("Post Code, ZIP")
            << "Post Code"
            << "90210"
            << "https://mq.test/maps/map.adp?formtype=searchadv&searchtype=&zipcode=90210";
        QTest::newRow("Zip, ZIP")
            << "Zip"
            << "10001"
            << "https://mq.test/maps/map.adp?formtype=searchadv&searchtype=&zipcode=10001";
        QTest::newRow("other alias, web") << "Site"
                                          << "www.example.com"
                                          << "https://www.example.com";
        QTest::newRow("other alias, map text") << "Zel12"
                                               << "GE N1 9GU"
                                               << "https://gm.test/?q=N1%209GU";
        QTest::newRow("alias case kept") << "postcode"
                                         << "SW1A 1AA"
                                         << "";
    }
    void mapRequests() {
        QFETCH(QString, alias);
        QFETCH(QString, value);
        QFETCH(QString, url);
        const LaunchDecision got =
            LaunchTarget(MapRequest(alias, value), kHosts, [](const QString&) { return false; });
        QCOMPARE(got.url, QUrl(url));
        QCOMPARE(got.kind, url.isEmpty() ? LaunchDecision::Refuse : LaunchDecision::Open);
    }

    // Hosts come from the settings; a value that is no plain web address keeps the default.
    void hostsFromSettings() {
        MemorySettingsStore settings;
        // An empty store gives the defaults. Of the values written below, the trailing slash is
        // dropped from the Google host, while a file URL and a host with a query are refused, so
        // their defaults stay.
        const MapHosts defaults = ReadMapHosts(settings);
        QCOMPARE(defaults.google, QString("https://maps.google.com"));
        QCOMPARE(defaults.multimap, QString("https://www.multimap.com"));
        settings.write("ZelCardSettings", "MapGoogle", "https://maps.example.org/");
        settings.write("ZelCardSettings", "MapMultimap", "file:///etc");
        settings.write("ZelCardSettings", "MapMapquest", "https://x.test/?evil=1");
        const MapHosts read = ReadMapHosts(settings);
        QCOMPARE(read.google, QString("https://maps.example.org"));
        QCOMPARE(read.multimap, defaults.multimap);
        QCOMPARE(read.mapquest, defaults.mapquest);
        QCOMPARE(LaunchTarget("GE N1", read, {}).url, QUrl("https://maps.example.org/?q=N1"));
    }

    // The run shows the refusal, opens through the one opener, and says when nothing could.
    void launchThroughTheContext() {
        TestContext t;
        OpenedUrls opened;
        // Empty text brings no prompt and a successful open brings none, so the two titles come
        // from the missing path and the failing opener.
        Launch(t.ctx, "");
        Launch(t.ctx, "/no/such/file");
        Launch(t.ctx, "www.example.com");
        // With works set to false the opener reports failure, yet the URL is still recorded, as
        // the comparison below shows.
        opened.works = false;
        Launch(t.ctx, file_);
        QCOMPARE(opened.urls,
                 QList<QUrl>({QUrl("https://www.example.com"), QUrl::fromLocalFile(file_)}));
        QCOMPARE(t.prompter.titles(), QStringList({"Incorrect path or file name", "ZelCards"}));
        QCOMPARE(t.prompter.messages().at(1),
                 "Nothing on this computer could open " + file_ +
                     "\nSet up a program for it on your desktop, or open it yourself.");
    }
};

QTEST_GUILESS_MAIN(TestLaunch)
#include "tst_launch.moc"
