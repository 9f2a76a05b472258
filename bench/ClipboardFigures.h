#pragma once
// Copying a large tile to the clipboard and pasting it back as a new tile,
// each against a plain read of the same bytes, in the same run.

void ClipboardFigures();
