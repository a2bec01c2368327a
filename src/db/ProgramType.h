#pragma once

#include <QString>

namespace zel {

// A column type of the program's dialect, read from its name or a synonym and its size:
// "TEXT(50)", "VARCHAR", "YESNO", "COUNTER" and so on. Both dialects write their columns from it.
struct ProgramType {
    enum Kind { Counter, Text, Memo, Short, Byte, Long, Bit, DateTime, Double };
    Kind kind = Text;
    QString name; // as written, in capitals, without its size
    int size = 0; // a text's size: 255 when none is given
    // Throws DbError for a type the dialect does not know.
    static ProgramType read(const QString& jetType);
};

} // namespace zel
