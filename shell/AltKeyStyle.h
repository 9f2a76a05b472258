#pragma once

#include <QProxyStyle>

// The menu bar's style, with Alt alone taking the keyboard to the menu bar (its
// first menu highlighted, the arrows and Enter going on from there) as desktop
// users expect, whatever the platform's style says.
class TAltKeyStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returned = nullptr) const override;
};
