#pragma once
// Rules for the texts a worksheet keeps: the 255-character limit of names,
// comments and labels, and the file-name part of a path.

#include <QString>

#include <string>

// Names, comments and label texts keep at most this many characters.
constexpr int kTextLimit = 255;

// The first kTextLimit characters, in UTF-8 as the engine keeps texts.
std::string Limited(const QString& text);

// The file-name part of a path: the text after its last "\", "/" or ":".
QString FileNamePart(const QString& path);
