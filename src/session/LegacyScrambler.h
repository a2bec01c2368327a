#pragma once

#include <QString>

namespace zel {

// The reversible scrambler of the old password store. Mode "E" scrambles with a fresh random
// seed, "D" unscrambles; any other mode gives an empty text. Characters are taken as Latin-1
// codes; the key is used cyclically.
QString ScrambleText(const QString& mode, const QString& key, const QString& text);
// The same with a given seed (1..255) for mode "E".
QString ScrambleText(const QString& mode, const QString& key, const QString& text, int seed);

} // namespace zel
