// Build tool: turns the colour description list into the colour database shipped beside
// the program, from which projects copy their tblColours.
//   mkcolours <colours.txt> <Colours.qvd>

#include "core/WinColour.h"
#include "store/Schema.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/SqlText.h"
#include "db/Transaction.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QTextStream>

#include <cstdio>

namespace {

struct Colour {
    QString name;
    long value = 0;
};

// Lines "Name;Red;Green;Blue"; blank lines and lines starting with # are skipped.
bool readColours(const QString& path, QList<Colour>& out, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    QTextStream in(&file);
    QSet<long> seen;
    for (int lineNo = 1; !in.atEnd(); ++lineNo) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QStringList parts = line.split(QLatin1Char(';'));
        bool ok = parts.size() == 4 && !parts[0].trimmed().isEmpty();
        int rgb[3] = {};
        for (int i = 0; ok && i < 3; ++i) {
            rgb[i] = parts[i + 1].trimmed().toInt(&ok);
            ok = ok && rgb[i] >= 0 && rgb[i] <= 255;
        }
        if (!ok) {
            error = QStringLiteral("%1:%2: expected Name;Red;Green;Blue").arg(path).arg(lineNo);
            return false;
        }
        // Stored the way cards store colours.
        const long value = zel::WinColour::fromRgb(rgb[0], rgb[1], rgb[2]).value();
        // Reports join cards to this table on the value; a repeat would duplicate cards.
        if (seen.contains(value)) {
            error = QStringLiteral("%1:%2: colour value repeated").arg(path).arg(lineNo);
            return false;
        }
        seen.insert(value);
        out.append({parts[0].trimmed(), value});
    }
    return true;
}

void writeDatabase(const QString& path, const QList<Colour>& colours) {
    QFile::remove(path);
    zel::Connection db;
    db.create(path);
    zel::Transaction t(db);
    db.execute(QStringLiteral("CREATE TABLE tblColours (ColNum LONG, ColDesc TEXT(50))"));
    for (const Colour& c : colours)
        db.execute(QStringLiteral("INSERT INTO tblColours (ColNum, ColDesc) VALUES (%1, %2)")
                       .arg(c.value)
                       .arg(zel::quoteText(c.name)));
    t.commit();
    db.close();
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: mkcolours <colours.txt> <Colours.qvd>\n");
        return 2;
    }
    const QString source = args[1];
    const QString target = args[2];

    QList<Colour> colours;
    QString error;
    if (!readColours(source, colours, error)) {
        std::fprintf(stderr, "mkcolours: %s\n", qPrintable(error));
        return 1;
    }

    // Written under a temporary name so a failed run never leaves a partial file behind.
    const QString partial = target + QStringLiteral(".partial");
    try {
        writeDatabase(partial, colours);
    } catch (const zel::DbError& e) {
        QFile::remove(partial);
        std::fprintf(stderr, "mkcolours: %s\n", qPrintable(e.description()));
        return 1;
    }
    QFile::remove(target);
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        std::fprintf(stderr, "mkcolours: cannot write %s\n", qPrintable(target));
        return 1;
    }
    return 0;
}
