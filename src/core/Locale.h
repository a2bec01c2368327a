#pragma once

#include <QLocale>
#include <QString>

namespace zel {

// Three letters naming the user's language and country: the two-letter language code and
// the first letter of the country code, upper case ("ENG" for English of the United
// Kingdom, "ENU" for the United States). "ENG" spells "Colour".
QString LanguageAbbrev(const QLocale& locale);

// British or American spelling of the colour words by the language abbreviation.
QString ColourWord(const QString& languageAbbrev, bool plural = false);

// A monospace font for board text: the classic console font when installed, else the
// system's fixed font, else the default.
QString ChooseBoardFont();

} // namespace zel
