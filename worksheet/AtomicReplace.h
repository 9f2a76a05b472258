#pragma once
// Replacing a file in one step: the new bytes go into a new file beside the
// target, which takes the target's name only once it is complete. On any
// failure the target stays exactly as it was.

#include <QString>

// The file at target gets the bytes of the file at source. Throws EInOutError
// ("Cannot open file" for the source, "Cannot create file" for the target).
void ReplaceFileAtomically(const QString& source, const QString& target);
