#pragma once
// A run-time error as bytes and back, so that work done in another process
// (TPlatform::RunIsolated) hands its error over with its kind, and the box
// explains it as it would have here.

#include <string>
#include <string_view>

class ERunError;

std::string EncodedRunError(const ERunError& error);
[[noreturn]] void ThrowEncodedRunError(std::string_view bytes);
