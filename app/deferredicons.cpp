/*
 * Puts off making an icon until something asks for its pixels, its size or whether it is null.
 * deferredIcon() wraps the maker in an icon engine whose drawing and measuring calls all go
 * through icon(), which runs the maker the first time and answers from the result afterwards.
 * DeferredIconStyle hands out such icons for the two overflow buttons and leaves the other
 * standard icons to the proxied style.
 */
#include "app/deferredicons.h"

#include <QIconEngine>
#include <QPointer>
#include <QStyleOption>

#include <optional>
#include <utility>

namespace {

class DeferredIconEngine final : public QIconEngine
{
public:
    explicit DeferredIconEngine(std::function<QIcon()> make) : m_make(std::move(make)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("deferred"); }
    // A clone taken before the first use copies the maker too and will make an icon of its own;
    // one taken later carries the icon already made.
    QIconEngine *clone() const override { return new DeferredIconEngine(*this); }

private:
    // The maker doubles as the "not made yet" mark: clearing it after the call keeps it from
    // running twice and frees what it captured. An empty maker leaves the icon null.
    const QIcon &icon()
    {
        if (m_make) {
            m_icon = m_make();
            m_make = nullptr;
        }
        return m_icon;
    }

    std::function<QIcon()> m_make;
    QIcon m_icon;
};

} // namespace

QIcon deferredIcon(std::function<QIcon()> make)
{
    return QIcon(new DeferredIconEngine(std::move(make)));
}

QIcon DeferredIconStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    // What the icon depends on is kept, by value or by a guarded pointer: the option is
    // the caller's, and the widget and the style may be gone by the time it is drawn.
    std::optional<QStyleOption> kept;
    if (option)
        kept = *option;
    // If the base style is gone by the time of drawing, the result is a null icon, not a call
    // through a dangling pointer.
    return deferredIcon([base = QPointer<QStyle>(baseStyle()), icon, kept, keptWidget = QPointer<const QWidget>(widget)] {
        return base ? base->standardIcon(icon, kept ? &*kept : nullptr, keptWidget) : QIcon();
    });
}
