#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <chrono>

// What a simulated user writes down as it works, one line per event, so that a checker can
// compare the project file at the end with every write the program said it had made:
//   ack      KIND BEGUN ENDED KEY COLUMN VALUE COUNT   a write the program reported done
//   refused  KIND TEXT                                 a documented refusal, with its message
//   note     KIND TEXT                                 a question or note of a normal run
//   error    KIND TEXT                                 anything else the user was told
//   op       KIND                                      an action begun
// BEGUN and ENDED are nanoseconds of the system clock around the write, so that two users'
// writes can be ordered where they cannot overlap. Fields are separated by tabs; a message's
// line breaks are written as "\n".
namespace soak {

inline qint64 nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

struct Ack {
    QString user, kind;
    qint64 begun = 0, ended = 0;
    QString key, column, value;
    int count = 0;
};

inline QString escaped(QString text) {
    return text.replace(QLatin1Char('\t'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"));
}

class LogWriter {
public:
    explicit LogWriter(const QString& path) : file_(path) {
        file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
    }
    bool isOpen() const { return file_.isOpen(); }
    void line(const QStringList& fields) {
        const QByteArray bytes = (fields.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8();
        file_.write(bytes);
    }
    void ack(const Ack& a) {
        line({QStringLiteral("ack"), a.kind, QString::number(a.begun), QString::number(a.ended),
              a.key, a.column, a.value, QString::number(a.count)});
    }
    void refused(const QString& kind, const QString& text) {
        line({QStringLiteral("refused"), kind, escaped(text)});
    }
    void note(const QString& kind, const QString& text) {
        line({QStringLiteral("note"), kind, escaped(text)});
    }
    void error(const QString& kind, const QString& text) {
        line({QStringLiteral("error"), kind, escaped(text)});
    }
    void op(const QString& kind) { line({QStringLiteral("op"), kind}); }

private:
    QFile file_;
};

} // namespace soak
