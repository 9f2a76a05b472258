/*
 * Keeps one process-wide message handler, which by default writes "caption: text" to standard
 * error; SetEngineMessageHandler swaps in another and returns the previous one, and an empty
 * handler restores the default.
 */
#include "MessageHandler.h"

#include <iostream>
#include <utility>

namespace {

void WriteToStandardError(const std::string& text, const std::string& caption)
{
    std::cerr << caption << ": " << text << std::endl;
}

EngineMessageHandler& CurrentHandler()
{
    static EngineMessageHandler handler = WriteToStandardError;
    return handler;
}

} // namespace

EngineMessageHandler SetEngineMessageHandler(EngineMessageHandler handler)
{
    if (!handler)
        handler = WriteToStandardError;
    return std::exchange(CurrentHandler(), std::move(handler));
}

void ShowEngineMessage(const std::string& text, const std::string& caption)
{
    CurrentHandler()(text, caption);
}
