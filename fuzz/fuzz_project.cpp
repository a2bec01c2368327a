// Feeds arbitrary bytes to the project opener as a project file: the file is opened read-only
// and the tables a board load reads are read through recordsets, every value of every row.
// A file that is no project must fail with a DbError; nothing may crash, leak or misbehave.
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Recordset.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

const QTemporaryDir& folder() {
    static const QTemporaryDir dir;
    if (!dir.isValid()) abort();
    return dir;
}

void readAll(zel::Connection& db, const QString& statement) {
    try {
        zel::Recordset rs(db, statement);
        for (int rows = 0; !rs.eof() && rows < 1000; rs.moveNext(), ++rows)
            for (int i = 0; i < rs.fieldCount(); ++i) (void)rs.value(i).toString();
    } catch (const zel::DbError&) {
        // A table or column the file lacks is reported, which is all a bad file may cause.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = QDir(folder().path()).filePath(QStringLiteral("Fuzzed.mdb"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    try {
        zel::Connection db;
        db.open(path, zel::Connection::Access::ReadOnly);
        for (const char* table : {"tblOrg", "tblTCA", "tblUsers", "tblZelCards"})
            readAll(db, QStringLiteral("SELECT * FROM ") + QLatin1String(table));
        readAll(db, QStringLiteral("Select * from tblPanel order by tblPanel.Panel"));
        readAll(db, QStringLiteral("SELECT * FROM qryAllRecs"));
    } catch (const zel::DbError&) {
        // Not a project, or not a database at all: refused, as it should be.
    }
    return 0;
}
