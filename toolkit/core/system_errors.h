#pragma once
// The system's reason for a failed file operation, in words a user reads.

#include <string>

namespace tk {

// The reason of an errno value: the common ones of files and folders (permissions, read-only
// file systems, a folder where a file goes, a full disk, ...) looked up as translatable texts,
// any other as the C library words it. Empty for 0.
std::string TextoErrorSistema(int error);

// What to do about errno `error` met on the file or folder `ruta`, one sentence without the
// step that follows it. When entries of its folder (`ruta` among them, or the folder itself
// when `ruta` is missing) belong to another user than the one running: which they are, whose,
// and the command that gives them back. Else by reason: free some space (ENOSPC, EDQUOT),
// allow writing (EACCES, EPERM, EROFS), move the folder that stands where the file goes
// (EISDIR) or the file that stands where a folder goes (ENOTDIR). Empty for other reasons.
std::string ConsejoErrorSistema(int error, const std::string& ruta);

}  // namespace tk
