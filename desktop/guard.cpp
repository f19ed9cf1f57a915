/*
 * Turns a caught exception into text and shows it through Dialogs, swallowing whatever the box
 * itself throws.
 */
#include "desktop/guard.h"

#include "desktop/dialogs.h"
#include "rules/gameerror.h"

#include <QCoreApplication>

namespace {

QString errorMessage(const std::exception_ptr &error)
{
    try {
        // Rethrowing brings back the exception's type. GameError is tried before std::exception,
        // so that its own message wins over what().
        std::rethrow_exception(error);
    } catch (const GameError &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QCoreApplication::translate("Kodarix", "Onbekende fout");
    }
}

} // namespace

void showUncaughtError(Dialogs &dialogs, const std::exception_ptr &error)
{
    const QString text = errorMessage(error);
    try {
        dialogs.message(text);
    } catch (...) {
        // A failing message box has nowhere left to report to.
    }
}
