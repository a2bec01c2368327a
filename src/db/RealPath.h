#pragma once

#include <QString>

namespace zel {

// The file a path names, however it is spelt: links followed, "." and ".." resolved. Every
// rule that tells one project from another (its lock file, whether it is in use, where a
// compacted copy goes) goes by this, so a project reached through a link or another folder
// spelling is still the one project. A file that does not exist yet keeps its name in its
// folder's real path; without that folder, the absolute path. A server project's address is
// its own name.
QString RealFilePath(const QString& path);

} // namespace zel
