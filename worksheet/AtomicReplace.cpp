#include "AtomicReplace.h"

#include <QFile>
#include <QSaveFile>

#include <vector>

#include "Errors.h"

namespace {

constexpr qint64 kChunk = qint64(1) << 20;

[[noreturn]] void CannotCreate(const QString& target, const QString& reason)
{
    throw EInOutError::CannotCreate(target.toStdString(), reason.toStdString());
}

} // namespace

void ReplaceFileAtomically(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw EInOutError::CannotOpen(source.toStdString(), in.errorString().toStdString());
    // QSaveFile writes a file of its own beside the target and renames it over
    // the target on commit; left uncommitted, it removes that file again.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        CannotCreate(target, out.errorString());
    std::vector<char> buffer(static_cast<size_t>(kChunk));
    for (;;) {
        const qint64 got = in.read(buffer.data(), kChunk);
        if (got < 0)
            throw EInOutError::CannotOpen(source.toStdString(), in.errorString().toStdString());
        if (got == 0)
            break;
        if (out.write(buffer.data(), got) != got)
            CannotCreate(target, out.errorString());
    }
    if (!out.commit())
        CannotCreate(target, out.errorString());
}
