#pragma once
// A text label as the worksheet file stores it.

#include <cstdint>
#include <string>

struct TLabelRec {
    std::string Text;   // UTF-8, at most 255 characters
    int32_t Left = 0;
    int32_t Top = 0;
};
