#pragma once
// Replacing a file in one step in a folder that others may share. The bytes
// go to a staging file of a name no one can guess, created new (never an
// existing name, never through a link) and readable by its owner alone until
// it is whole; its mode is then set, through its own handle, to the
// target's. It is synced, renamed over the target, and the folder is synced,
// so the target is always the old file or the new one. Nothing is opened,
// followed or removed that this save did not make, with one exception made
// under the caller's lock: staging files of the same target that earlier
// saves of this user left when they were killed (regular files of this
// user, by their name) go at the end.
//
// A target that is a link is followed only when the link is the user's own:
// a link someone else put in a shared folder never steers a save.
//
// Failures throw EInOutError with the system's error number, the path and the
// bytes the save needed (ErrorTexts.h says them in Russian).

#include <QString>

#include <cstdint>
#include <functional>
#include <string_view>

// Where the bytes of a save go, a piece at a time.
class TByteSink {
public:
    virtual ~TByteSink() = default;
    virtual void Write(const char* data, size_t size) = 0;
    void Write(std::string_view bytes) { Write(bytes.data(), bytes.size()); }
};

// Writes `size` bytes that `produce` hands to the sink (it must hand exactly
// that many) to `target` in one step. Checks the engine's cancel flag
// (Cancel.h) before the rename: cancelled, the target stays as it was.
void ReplaceFileSafely(const QString& target, int64_t size, const std::function<void(TByteSink&)>& produce);
void ReplaceFileSafely(const QString& target, std::string_view bytes);

// The file a save of `target` replaces: the target, or the file its link
// points to when the link is the user's own; a link of someone else's is
// refused with EInOutError.
QString ReplacedFile(const QString& target);

// Whether `name` (a file name, no folder) is the name of a staging file of a
// save of the file named `targetName`.
bool IsStagingName(const QString& name, const QString& targetName);
