#pragma once

#include <QString>
#include <QStringList>

// Appends the command-line parameters (program name excluded) to `text`,
// joined by single spaces, up to the first empty one. A path with blanks
// given without quotes thus comes back whole.
void JoinParams(QString& text, const QStringList& params);
