/*
 * Shared, non-virtual parts of every platform: the command guard that turns run-time errors into
 * the explained application error box, routing of the engine's messages to this platform's
 * MessageBox, the extension rule for saving a file of one of several kinds, and a default isolated
 * run that is plain long work. The file-level owner pointer lets only the installing platform
 * withdraw the handler.
 */
#include "Platform.h"

#include "ErrorTexts.h"

#include "Cancel.h"
#include "Errors.h"
#include "MessageHandler.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>

namespace {
// The platform whose message box the engine currently uses; it takes the
// handler back when it goes away so the engine never calls a dead object.
const TPlatform* engineHandlerOwner = nullptr;
}

TPlatform::~TPlatform()
{
    if (engineHandlerOwner == this) {
        SetEngineMessageHandler({});
        engineHandlerOwner = nullptr;
    }
}

void TPlatform::ShowApplicationError(const QString& text)
{
    MessageBox(text, QStringLiteral("Матрицы"), TMsgIcon::Error);
}

bool TPlatform::Guard(const std::function<void()>& command, const QString& what)
{
    try {
        command();
        return true;
    } catch (const ERunError& error) {
        // Out-of-memory is shown through the same explained text as the engine's own error of that
        // kind.
        ShowApplicationError(ExplainedError(error, what));
    } catch (const std::bad_alloc&) {
        ShowApplicationError(ExplainedError(EOutOfMemory(), what));
    } catch (const ECancelled&) {
        // The user cancelled long work: the command ends quietly.
    }
    return false;
}

void TPlatform::InstallEngineMessageHandler()
{
    SetEngineMessageHandler([this](const std::string& text, const std::string& caption) {
        MessageBox(QString::fromStdString(text), QString::fromStdString(caption), TMsgIcon::Error);
    });
    engineHandlerOwner = this;
}

TPlatform::TKindName TPlatform::KindOfName(const QString& typed, const QString& filter, int chosenKind)
{
    // Every other part of the filter is a pattern, "*.csv".
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList extensions;
    for (qsizetype i = 1; i < parts.size(); i += 2)
        extensions << parts[i].mid(parts[i].indexOf(QLatin1Char('.')));
    // With neither separator both searches give -1, so the whole of `typed` is the file name.
    const QString fileName = typed.mid(std::max(typed.lastIndexOf(QLatin1Char('/')), typed.lastIndexOf(QLatin1Char('\\'))) + 1);
    for (qsizetype kind = 0; kind < extensions.size(); ++kind)
        if (fileName.size() > extensions[kind].size() && fileName.endsWith(extensions[kind], Qt::CaseInsensitive))
            return {typed, int(kind)};
    // Example: "CSV|*.csv|NumPy|*.npy", typed "data", chosenKind 5 or -1 is clamped to 1 or 0,
    // giving "data.npy" or "data.csv".
    const int kind = extensions.isEmpty() ? 0 : std::clamp(chosenKind, 0, int(extensions.size()) - 1);
    return {extensions.isEmpty() ? typed : typed + extensions[kind], kind};
}

bool TPlatform::RunIsolated(const QString& what, std::function<std::string()> work, std::string& result)
{
    // Shared, so a cancelled work still running writes into storage it owns rather than into
    // `result`.
    auto bytes = std::make_shared<std::string>();
    if (!RunLong(what, [bytes, work = std::move(work)] { *bytes = work(); }))
        return false;
    result = std::move(*bytes);
    return true;
}
