/*
 * Writes and reads the label section as a flat run of fixed-size records. Encoding appends each
 * label's 256-byte text and two little-endian ints. Decoding walks whole records only and hands
 * each label to the callback before reading the next.
 */
#include "LabelSection.h"

#include "LittleEndian.h"
#include "SectionLayout.h"
#include "ShortText.h"

void AppendLabelRecord(std::string& out, const TLabelRec& label)
{
    AppendShortText(out, label.Text);
    AppendI32LE(out, label.Left);
    AppendI32LE(out, label.Top);
}

std::string EncodeLabelSection(const std::vector<TLabelRec>& labels)
{
    std::string out;
    out.reserve(labels.size() * size_t(kLabelRecordSize));
    for (const TLabelRec& label : labels)
        AppendLabelRecord(out, label);
    return out;
}

void DecodeLabelSection(std::string_view bytes, const std::function<void(const TLabelRec&)>& onLabel)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // Integer division drops a partial tail: 600 bytes give 2 records, and the last 72 bytes are
    // never read.
    const size_t count = bytes.size() / size_t(kLabelRecordSize);
    for (size_t k = 0; k < count; ++k, p += kLabelRecordSize) {
        TLabelRec label;
        label.Text = LoadShortText(p);
        label.Left = LoadI32LE(p + kShortTextSize);
        label.Top = LoadI32LE(p + kShortTextSize + 4);
        onLabel(label);
    }
}
