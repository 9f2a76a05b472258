#pragma once
// The label section in memory: 264-byte records (a 256-byte text, Left, Top),
// no header. The record count is the whole part of the size divided by 264;
// a shorter tail is ignored.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "LabelRec.h"

void AppendLabelRecord(std::string& out, const TLabelRec& label);
std::string EncodeLabelSection(const std::vector<TLabelRec>& labels);
void DecodeLabelSection(std::string_view bytes, const std::function<void(const TLabelRec&)>& onLabel);
