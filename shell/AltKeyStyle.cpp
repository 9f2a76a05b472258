/*
 * Turns Alt-key menu bar navigation on and passes every other hint to the wrapped style.
 */
#include "AltKeyStyle.h"

int TAltKeyStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returned) const
{
    if (hint == SH_MenuBar_AltKeyNavigation)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returned);
}
