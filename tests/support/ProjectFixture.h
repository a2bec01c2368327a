#pragma once

#include "RequestLog.h"
#include "TestContext.h"
#include "TestServer.h"
#include "db/Recordset.h"
#include "db/SqlText.h"
#include "store/SampleProject.h"
#include "store/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <initializer_list>
#include <memory>
#include <utility>

// What a ProjectFixture starts from. The defaults are the common case: an empty project, a
// full user "bob" signed on, Wednesday 14 March 2007 at 09:00. Each setter changes one thing:
// ProjectOptions().at(when).readOnly().
struct ProjectOptions {
    enum class Contents {
        Empty,  // as New Project makes it
        Sample, // the sample board, as the command line's create-project --sample makes it
        None,   // no file: the test makes its own
    };
    Contents contents = Contents::Empty;
    QString fileName = QStringLiteral("Board.mdb"); // in the fixture's folder
    // The clock's time, the project's making and the date picker's day.
    QDateTime now = QDateTime(QDate(2007, 3, 14), QTime(9, 0));
    // False leaves the context as a run starts: no project open, nobody signed on.
    bool opened = true;
    QString login = QStringLiteral("bob");
    zel::Rights rights = zel::Rights::fullUser();
    // Another user's copy of the program on this file, which is left as it is.
    QString sharedProject;
    // The project in a new database of the test server instead of a file: by default when
    // the suite runs as its server run (ZEL_TEST_ON_SERVER, see zel_add_test_on_both).
    bool server = ServerRun();

    ProjectOptions& sample() { return set(contents, Contents::Sample); }
    ProjectOptions& noFile() { return set(contents, Contents::None); }
    ProjectOptions& file(const QString& name) { return set(fileName, name); }
    ProjectOptions& at(const QDateTime& when) { return set(now, when); }
    ProjectOptions& notOpened() { return set(opened, false); }
    ProjectOptions& signedOnAs(const QString& id) { return set(login, id); }
    ProjectOptions& readOnly() { return set(rights, zel::Rights::readOnlyUser()); }
    ProjectOptions& sharing(const QString& path) { return set(sharedProject, path); }
    ProjectOptions& onServer(bool yes = true) { return set(server, yes); }

private:
    template <class T, class V> ProjectOptions& set(T& field, const V& value) {
        field = value;
        return *this;
    }
};

// What must outlive the context: the folder of the project it has open, and the log its board
// controller writes.
struct ProjectFixtureBase {
    QTemporaryDir dir;
    QStringList requests;
    std::unique_ptr<TestDatabase> database;
};

// A project in a temporary folder and a context signed on to it, with the scripted prompter,
// a settings store of its own (in memory) and the clock pinned. The board controller's requests are
// recorded by name in `requests`.
class ProjectFixture : public ProjectFixtureBase, public TestContext {
public:
    using Field = std::pair<QString, QVariant>;

    QString path;

    explicit ProjectFixture(const ProjectOptions& o = {}) {
        const bool making = o.sharedProject.isEmpty();
        path = making ? dir.filePath(o.fileName) : o.sharedProject;
        if (making && o.server) {
            database = std::make_unique<TestDatabase>();
            if (!database->ok()) qFatal("%s: %s", kNoTestServer, qPrintable(database->error()));
            path = database->uri();
        }
        clock.set(o.now);
        RecordRequests(ctx.controller, requests);
        if (making && o.contents != ProjectOptions::Contents::None) {
            if (!o.server) QDir().mkpath(QFileInfo(path).path());
            zel::CreateProject(path, QStringLiteral("admin"), o.now);
            if (o.contents == ProjectOptions::Contents::Sample) {
                zel::Connection c;
                c.open(path);
                zel::FillSampleProject(c, o.now.date());
            }
        }
        if (!o.opened) return;
        ctx.session.ProjectPath = path;
        ctx.session.LoginId = o.login;
        ctx.session.Strength = o.rights;
        ctx.view.SelectedDate = o.now.date();
    }

    zel::Connection& db() { return zel::EnsureConnectionOpen(ctx); }
    // Closes the connection, leaving the project to whoever opens it next.
    void close() { ctx.connection.replace(); }
    // A file of that name in the fixture's folder.
    QString file(const QString& name) const { return dir.filePath(name); }
    int requested(const char* name) const { return int(requests.count(QLatin1String(name))); }

    // Adds a card with these fields, the rest left empty; returns its reference.
    int insertCard(std::initializer_list<Field> fields) {
        QStringList names, values;
        for (const Field& f : fields) {
            names << f.first;
            values << literal(f.second);
        }
        db().execute(QStringLiteral("INSERT INTO tblZelCards (%1) VALUES (%2)")
                         .arg(names.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))));
        return scalar(QStringLiteral("SELECT max(Zel_Ref) FROM tblZelCards")).toInt();
    }
    // One field of a card; invalid when there is no such card.
    QVariant cardField(int ref, const QString& field) {
        zel::Recordset rs(db(),
                          QStringLiteral("SELECT * FROM tblZelCards WHERE Zel_Ref = %1").arg(ref));
        return rs.eof() ? QVariant() : rs.value(field);
    }
    // The first value a statement gives; invalid when it gives no row.
    QVariant scalar(const QString& sql) {
        zel::Recordset rs(db(), sql);
        return rs.eof() ? QVariant() : rs.value(0);
    }
    // The first value of every row, as text.
    QStringList column(const QString& sql) {
        QStringList out;
        for (zel::Recordset rs(db(), sql); !rs.eof(); rs.moveNext())
            out << rs.value(0).toString();
        return out;
    }

    // A value as statement text: an empty QVariant is Null, a QString is always quoted text.
    static QString literal(const QVariant& v) {
        switch (v.typeId()) {
        case QMetaType::UnknownType:
            return QStringLiteral("Null");
        case QMetaType::Bool:
            return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::QDate:
            return zel::dateLiteral(v.toDate());
        case QMetaType::QTime:
            return zel::timeLiteral(v.toTime());
        case QMetaType::QString:
            return zel::quoteText(v.toString());
        default:
            return v.toString();
        }
    }
};
