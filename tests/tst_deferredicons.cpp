// The style's overflow-button icon, read only when drawn, shows what the style would show.
#include "app/deferredicons.h"

#include <QApplication>
#include <QMenuBar>
#include <QStyleOption>
#include <QTest>
#include <QToolButton>

namespace {

// Icons have no useful comparison of their own, so they are compared by their pixels at 16 by 16.
// Asking for the pixmap is also what makes a deferred icon fetch its picture.
QImage drawn(const QIcon &icon)
{
    return icon.pixmap(QSize(16, 16)).toImage();
}

} // namespace

class TestDeferredIcons : public QObject
{
    Q_OBJECT

private slots:
    void anIconIsMadeOnceWhenFirstDrawn()
    {
        int made = 0;
        QIcon shown = style()->standardIcon(QStyle::SP_DialogOkButton);
        const QIcon icon = deferredIcon([&] {
            ++made;
            return shown;
        });
        const QIcon copy = icon;
        // Neither building the icon nor copying it may call the maker.
        QCOMPARE(made, 0);
        QCOMPARE(drawn(icon), drawn(shown));
        QCOMPARE(made, 1);
        // The copy shares the icon already made, so the count stays at 1 through this drawing and
        // the size question below.
        QCOMPARE(drawn(copy), drawn(shown));
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.actualSize(QSize(16, 16)), shown.actualSize(QSize(16, 16)));
        QCOMPARE(made, 1);
    }

    void anIconOfNothingIsNull()
    {
        // Nothing has been drawn when isNull is asked, so the answer has to come from what the
        // maker returns.
        QVERIFY(deferredIcon([] { return QIcon(); }).isNull());
    }

    void theOverflowIconIsTheStylesOwn_data()
    {
        QTest::addColumn<QStyle::StandardPixmap>("icon");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("menu bar, left to right") << QStyle::SP_ToolBarHorizontalExtensionButton << Qt::LeftToRight;
        QTest::newRow("menu bar, right to left") << QStyle::SP_ToolBarHorizontalExtensionButton << Qt::RightToLeft;
        QTest::newRow("tool bar, standing") << QStyle::SP_ToolBarVerticalExtensionButton << Qt::LeftToRight;
        QTest::newRow("any other icon") << QStyle::SP_DialogOkButton << Qt::LeftToRight;
    }
    void theOverflowIconIsTheStylesOwn()
    {
        QFETCH(QStyle::StandardPixmap, icon);
        QFETCH(Qt::LayoutDirection, direction);
        QStyleOption option;
        option.direction = direction;
        const QIcon deferred = style()->standardIcon(icon, &option);
        // baseStyle() is the style that ours wraps, so the expected picture comes without the
        // deferral.
        QCOMPARE(drawn(deferred), drawn(style()->baseStyle()->standardIcon(icon, &option)));
    }

    void aMenuBarsOverflowButtonShowsItsIcon()
    {
        // Calling style() first matters: it installs our style before the menu bar is built and
        // takes its icons from it.
        const QImage expected = drawn(style()->baseStyle()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton));
        QMenuBar bar;
        // This object name is internal to Qt, hence the check for null before the button is used.
        auto *overflow = bar.findChild<QToolButton *>(QStringLiteral("qt_menubar_ext_button"));
        QVERIFY(overflow);
        QVERIFY(!expected.isNull());
        QCOMPARE(drawn(overflow->icon()), expected);
    }

    void anIconOutlivesItsStyle()
    {
        auto *old = new DeferredIconStyle;
        const QIcon icon = old->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
        // The icon was not drawn while its style lived. It must now answer as null instead of
        // reaching for the deleted style.
        delete old;
        QVERIFY(icon.isNull());
    }

private:
    // The application's style, ours: set in each test that needs it.
    DeferredIconStyle *style()
    {
        // QApplication owns the style it is given, so it is made once here and found again by
        // later calls.
        if (!qobject_cast<DeferredIconStyle *>(QApplication::style()))
            QApplication::setStyle(new DeferredIconStyle);
        return static_cast<DeferredIconStyle *>(QApplication::style());
    }
};

QTEST_MAIN(TestDeferredIcons)
#include "tst_deferredicons.moc"
