#pragma once

#include <QString>

namespace zel {

// The signed-on user's rights: a level from 1, read only, to 9, a full user, kept in the
// settings store as its one digit. Each question is one of the program's rights tests, so a
// caller asks what the user may do rather than comparing levels.
class Rights {
public:
    Rights() = default; // read only
    static Rights readOnlyUser() { return Rights(1); }
    static Rights fullUser() { return Rights(9); }

    // The stored digit, blanks around it allowed. Anything but a digit 1 to 9 (nothing stored,
    // "0", "10", a letter) is read only: a value the program cannot read grants nothing.
    static Rights parse(const QString& stored);
    // The one digit, as stored and as the refusal titles show it.
    QString format() const { return QString::number(level_); }

    // Levels 3 and 2 of older installations are now 9 and 4; every other level stays.
    Rights upgraded() const;

    bool readOnly() const { return level_ == 1; }
    bool canRecolourCards() const { return level_ >= 4; }  // cards already saved
    bool canRenamePanels() const { return level_ >= 6; }
    bool canTransferFromCard() const { return level_ >= 7; } // the card window's right click
    bool canCreateProjects() const { return level_ >= 8; } // New and Save As
    bool isFullUser() const { return level_ == 9; }

    friend bool operator==(Rights, Rights) = default;

private:
    explicit Rights(int level) : level_(level) {}

    int level_ = 1;
};

// The login id with powers of its own beyond any level; compared as login ids are, without
// regard to case.
bool IsSuperuser(const QString& loginId);

} // namespace zel
