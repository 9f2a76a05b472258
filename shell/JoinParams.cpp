/*
 * Appends the parameters, space-separated, up to the first empty one, then chops the trailing
 * space.
 */
#include "JoinParams.h"

void JoinParams(QString& text, const QStringList& params)
{
    for (const QString& param : params) {
        if (param.isEmpty())
            break;
        text += param + QLatin1Char(' ');
    }
    text.chop(1);
}
