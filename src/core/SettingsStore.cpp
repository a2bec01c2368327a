/*
 * Keeps per-user settings either in an INI file through QSettings or in memory for tests, and both
 * match section and value names without regard to case. The file store encodes separator
 * characters in names and looks up the spelling already on file before each read or write. It
 * syncs around each access, so copies of the program see one another's writes. The memory store
 * keeps sections and values in creation order and searches them linearly.
 */
#include "SettingsStore.h"

#include <QSettings>

namespace zel {

namespace {

// QSettings reads '/' and '\' inside a name as group separators; a login such as "a/b"
// must stay one section, so both are written as %XX ('%' too, to keep the form reversible).
QString encodeName(const QString& name) {
    // For example "a/b%" becomes "a%2Fb%25". Because '%' is encoded too, a name that already holds
    // "%2F" cannot collide with an encoded slash.
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        if (c == u'%')
            out += QStringLiteral("%25");
        else if (c == u'/')
            out += QStringLiteral("%2F");
        else if (c == u'\\')
            out += QStringLiteral("%5C");
        else
            out += c;
    }
    return out;
}

// The spelling already in use for `wanted`, or a null string when there is none.
QString existingSpelling(const QStringList& names, const QString& wanted) {
    for (const QString& name : names)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) return name;
    return {};
}

QString textOf(const QVariant& value) {
    // A hand-edited line with unquoted commas comes back as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

} // namespace

IniSettingsStore::IniSettingsStore()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                            QString::fromLatin1(kApplication),
                                            QString::fromLatin1(kApplication))) {}

IniSettingsStore::IniSettingsStore(const QString& filePath)
    : settings_(std::make_unique<QSettings>(filePath, QSettings::IniFormat)) {}

IniSettingsStore::~IniSettingsStore() = default;

QString IniSettingsStore::filePath() const {
    return settings_->fileName();
}

QString IniSettingsStore::read(const QString& section, const QString& name) const {
    // An empty section or name reads as empty without touching the file, and write ignores such
    // names the same way.
    if (section.isEmpty() || name.isEmpty()) return {};
    // Another copy of the program may have written since this one last looked.
    settings_->sync();
    // The encoded section is matched case-blind against the groups on file, so "Bob" finds "bob".
    // A null result means the section was never written.
    const QString group = existingSpelling(settings_->childGroups(), encodeName(section));
    if (group.isNull()) return {};
    settings_->beginGroup(group);
    const QString key = existingSpelling(settings_->childKeys(), encodeName(name));
    const QString text = key.isNull() ? QString() : textOf(settings_->value(key));
    settings_->endGroup();
    return text;
}

void IniSettingsStore::write(const QString& section, const QString& name, const QString& value) {
    if (section.isEmpty() || name.isEmpty()) return;
    settings_->sync();
    const QString wantedGroup = encodeName(section);
    const QString group = existingSpelling(settings_->childGroups(), wantedGroup);
    // A new section or value takes the spelling of this write, and an existing one keeps the
    // spelling already on file.
    settings_->beginGroup(group.isNull() ? wantedGroup : group);
    const QString wantedKey = encodeName(name);
    const QString key = existingSpelling(settings_->childKeys(), wantedKey);
    settings_->setValue(key.isNull() ? wantedKey : key, value);
    settings_->endGroup();
    // The second sync writes the change to the file at once, rather than leaving it for later.
    settings_->sync();
}

int MemorySettingsStore::indexOf(const QString& section) const {
    for (size_t i = 0; i < sections_.size(); ++i)
        if (sections_[i].name.compare(section, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

QString MemorySettingsStore::read(const QString& section, const QString& name) const {
    if (section.isEmpty() || name.isEmpty()) return {};
    const int i = indexOf(section);
    if (i < 0) return {};
    for (const Value& v : sections_[size_t(i)].values)
        if (v.name.compare(name, Qt::CaseInsensitive) == 0) return v.text;
    return {};
}

void MemorySettingsStore::write(const QString& section, const QString& name, const QString& value) {
    if (section.isEmpty() || name.isEmpty()) return;
    const int i = indexOf(section);
    // A section that is not found is appended with this spelling. emplace_back returns a reference
    // to it, so the loop below runs over the new, empty section.
    Section& s = i < 0 ? sections_.emplace_back(Section{section, {}}) : sections_[size_t(i)];
    for (Value& v : s.values) {
        if (v.name.compare(name, Qt::CaseInsensitive) == 0) {
            v.text = value;
            return;
        }
    }
    // An unknown name is appended, which keeps the creation order that names() reports.
    s.values.push_back(Value{name, value});
}

QStringList MemorySettingsStore::sections() const {
    QStringList out;
    for (const Section& s : sections_)
        out << s.name;
    return out;
}

QStringList MemorySettingsStore::names(const QString& section) const {
    QStringList out;
    if (const int i = indexOf(section); i >= 0)
        for (const Value& v : sections_[size_t(i)].values)
            out << v.name;
    return out;
}

} // namespace zel
