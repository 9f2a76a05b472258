/*
 * Keeps a per-thread pointer to the active cancel flag. Each scope installs its flag and restores
 * the previous one when it ends, so scopes nest.
 */
#include "Cancel.h"

namespace {

thread_local const std::atomic<bool>* currentFlag = nullptr;

} // namespace

TCancelScope::TCancelScope(const std::atomic<bool>* flag) : previous_(currentFlag)
{
    currentFlag = flag;
}

TCancelScope::~TCancelScope()
{
    currentFlag = previous_;
}

const std::atomic<bool>* CurrentCancelFlag()
{
    return currentFlag;
}

void CheckCancel()
{
    if (currentFlag && currentFlag->load(std::memory_order_relaxed))
        throw ECancelled();
}
