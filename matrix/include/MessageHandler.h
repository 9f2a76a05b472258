#pragma once
// The engine shows two kinds of boxes by itself (ShowError and out-of-range
// element access). It has no GUI, so it hands them to one replaceable handler:
// the application installs the platform's message box, tests a recorder.

#include <functional>
#include <string>

using EngineMessageHandler = std::function<void(const std::string& text, const std::string& caption)>;

// Installs a handler; an empty one restores the default (standard error).
// Returns the handler that was installed before.
EngineMessageHandler SetEngineMessageHandler(EngineMessageHandler handler);

// Shows an error box (error icon, OK) through the installed handler.
void ShowEngineMessage(const std::string& text, const std::string& caption);
