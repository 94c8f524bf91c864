#pragma once
// The system's reason for a failed file operation, in words a user reads.

#include <string>

namespace tk {

// The reason of an errno value: the common ones of files and folders (permissions, read-only
// file systems, a folder where a file goes, a full disk, ...) looked up as translatable texts,
// any other as the C library words it. Empty for 0.
std::string TextoErrorSistema(int error);

}  // namespace tk
