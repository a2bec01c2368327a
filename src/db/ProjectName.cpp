#include "ProjectName.h"

#include "PgEngine.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QUrl>

namespace zel {

namespace {

struct Passwords {
    QMutex mutex;
    QHash<QString, QString> byName; // by the address without its password
};

// A function-local static, built once on first use and kept for the whole process, so every thread
// reaches the same table.
Passwords& passwords() {
    static Passwords p;
    return p;
}

} // namespace

bool IsProjectFile(const QString& name) {
    return !IsServerProject(name);
}

bool ProjectFileMissing(const QString& name) {
    return IsProjectFile(name) && !QFileInfo(name).isFile();
}

QString ShownProjectName(const QString& name) {
    return IsProjectFile(name) ? name : ShownServerName(name);
}

QString ServerProjectName(const QString& host, int port, const QString& database,
                          const QString& user) {
    const auto encoded = [](const QString& part) {
        return QString::fromLatin1(QUrl::toPercentEncoding(part));
    };
    QString uri = QStringLiteral("postgresql://");
    if (!user.isEmpty()) uri += encoded(user) + QLatin1Char('@');
    // A folder is the local socket's, which the address names as its host parameter.
    const bool socket = host.startsWith(QLatin1Char('/'));
    // An IPv6 address goes in brackets, where its colons are no port's; no host name has one.
    const QString bare = host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']'))
                             ? host.mid(1, host.size() - 2)
                             : host;
    if (bare.contains(QLatin1Char(':')))
        uri += QLatin1Char('[') +
               encoded(bare).replace(QStringLiteral("%3A"), QStringLiteral(":")) + QLatin1Char(']');
    else if (!socket)
        uri += encoded(host);
    // A socket's port goes into the query beside its host instead.
    if (port > 0 && !socket) uri += QLatin1Char(':') + QString::number(port);
    uri += QLatin1Char('/') + encoded(database);
    if (socket) {
        uri += QStringLiteral("?host=") + encoded(host);
        if (port > 0) uri += QStringLiteral("&port=") + QString::number(port);
    }
    return uri;
}

void RememberServerPassword(const QString& name, const QString& password) {
    Passwords& p = passwords();
    const QMutexLocker lock(&p.mutex);
    p.byName.insert(ShownServerName(name), password);
}

QString RememberedServerPassword(const QString& name) {
    Passwords& p = passwords();
    const QMutexLocker lock(&p.mutex);
    return p.byName.value(ShownServerName(name));
}

} // namespace zel
