#pragma once

#include <QIcon>
#include <QProxyStyle>

#include <functional>

// An icon made only when it is first drawn or measured, by make(), once; its copies share
// what was made.
QIcon deferredIcon(std::function<QIcon()> make);

// The application's own style, but for the icon of a menu bar's or tool bar's overflow
// button, which is deferred: every menu bar asks for it when it is made, and reading it
// loads Qt's image plugins, a few milliseconds of a window's start, for a button that
// shows only when the menus do not fit.
class DeferredIconStyle : public QProxyStyle
{
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};
