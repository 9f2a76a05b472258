#include "Texts.h"

#include "FileOp.h"

std::string Limited(const QString& text)
{
    return text.left(kTextLimit).toStdString();
}

QString FileNamePart(const QString& path)
{
    // The separators are ASCII, so cutting the UTF-8 form splits no character.
    const std::string utf8 = path.toStdString();
    return QString::fromStdString(utf8.substr(FileNameStart(utf8)));
}
