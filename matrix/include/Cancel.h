#pragma once
// Stopping long engine work from outside. Work run for the user off the
// window's thread carries a flag; the engine's long loops (the product, the
// expansion table, LU, the text import, the file sections) poll it and end
// with ECancelled once it is set, leaving their operands untouched. Work with
// no flag, as every call from a test or a benchmark, is never cancelled.

#include <atomic>
#include <exception>

// The end of cancelled work. No run-time error: nothing failed, and no box
// shows it.
class ECancelled : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};

// While it lives, `flag` is the flag of this thread's engine work.
class TCancelScope {
public:
    explicit TCancelScope(const std::atomic<bool>* flag);
    ~TCancelScope();
    TCancelScope(const TCancelScope&) = delete;
    TCancelScope& operator=(const TCancelScope&) = delete;

private:
    const std::atomic<bool>* previous_;
};

// The flag of this thread's work, or nullptr; threads the engine starts for
// a piece of work take their starter's.
const std::atomic<bool>* CurrentCancelFlag();

// Throws ECancelled when this thread's work has been cancelled.
void CheckCancel();
