#pragma once

class QFileDevice;

// Asks the system to put everything written to `file` on the disk before it
// returns, so that a rename after it can never expose a file whose contents
// are still only in memory. False when the system says it could not.
bool SyncToDisk(QFileDevice& file);
