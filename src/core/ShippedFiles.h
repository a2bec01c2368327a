#pragma once

#include <QString>

namespace zel {

// The folder of the files shipped with the program (Data/, Help/, the pictures, the colour
// list), without a trailing separator: beside the executable in a build folder, or the
// installed share/zelcards beside the executable's bin/ folder.
QString ShippedFilesFolder();

} // namespace zel
