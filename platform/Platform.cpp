#include "Platform.h"

#include "ErrorTexts.h"

#include "Cancel.h"
#include "Errors.h"
#include "MessageHandler.h"

#include <new>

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
