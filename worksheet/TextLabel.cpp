/*
 * Sizes a label box from its measured text: 100 by 20 gives 158 by 24.
 */
#include "TextLabel.h"

#include "Checked.h"

QSize LabelBoxSize(int textWidth, int textHeight)
{
    const int padded = CheckedAdd(textWidth, 5);
    const int width = CheckedSub(CheckedMul(2, padded), padded / 2);
    return {width, CheckedAdd(textHeight, 4)};
}
