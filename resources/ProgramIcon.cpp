/*
 * Loads the program's SVG icon from its Qt resource path.
 */
#include "ProgramIcon.h"

#include <QString>

QIcon ProgramIcon()
{
    return QIcon(QStringLiteral(":/icons/matrices.svg"));
}
