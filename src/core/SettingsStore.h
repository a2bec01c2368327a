#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QSettings;

namespace zel {

// The per-user preferences: text values grouped in sections under the application name
// "ZelCards". Section and value names are compared without regard to case, so a login typed
// as "Bob" reaches the section written as "bob". An absent value reads as an empty text;
// writing creates what is missing; nothing is ever deleted.
class SettingsStore {
public:
    static constexpr const char* kApplication = "ZelCards";

    virtual ~SettingsStore() = default;
    virtual QString read(const QString& section, const QString& name) const = 0;
    virtual void write(const QString& section, const QString& name, const QString& value) = 0;
};

// An INI file: by default the user's own configuration file for the application; tests
// pass a file of their own. A name that already exists under another spelling is reused,
// so the file never holds two spellings of one section or value.
class IniSettingsStore : public SettingsStore {
public:
    IniSettingsStore();
    explicit IniSettingsStore(const QString& filePath);
    ~IniSettingsStore() override;

    QString read(const QString& section, const QString& name) const override;
    void write(const QString& section, const QString& name, const QString& value) override;

    QString filePath() const;

private:
    // QSettings moves between groups even to read; held by pointer so read() stays const.
    std::unique_ptr<QSettings> settings_;
};

// Keeps everything in memory, for tests; same naming rules as the file store.
class MemorySettingsStore : public SettingsStore {
public:
    QString read(const QString& section, const QString& name) const override;
    void write(const QString& section, const QString& name, const QString& value) override;

    // Names as first written, in the order they were created.
    QStringList sections() const;
    QStringList names(const QString& section) const;

private:
    struct Value {
        QString name;
        QString text;
    };
    struct Section {
        QString name;
        std::vector<Value> values;
    };
    int indexOf(const QString& section) const; // -1 when absent

    std::vector<Section> sections_;
};

} // namespace zel
