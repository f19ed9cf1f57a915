/*
 * Shows a text file in a read-only box with a close button. The constructor reads the file once
 * and puts either its text or the reason for the failure in the same box, so text() returns
 * whichever is shown. Later changes to the file do not appear.
 */
#include "help/readmewindow.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Far above the read-me's size.
constexpr qint64 kMaxReadme = 256 * 1024;

} // namespace

ReadmeWindow::ReadmeWindow(const QString &path, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ReadmeWindow"));
    setWindowTitle(QCoreApplication::translate("ReadmeWindow", "Leesmij - Kodarix"));
    // Closing deletes the window, so it must be created with new, and pointers to it dangle
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("Leesmij"));
    m_text->setReadOnly(true);
    m_text->setAccessibleName(QCoreApplication::translate("ReadmeWindow", "Leesmij"));
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_text->setFont(fixed);
    QFile file(path);
    // At most 262144 bytes are read; the rest of a longer file is left out.
    if (file.open(QIODevice::ReadOnly))
        m_text->setPlainText(QString::fromUtf8(file.read(kMaxReadme)));
    else
        m_text->setPlainText(
            QCoreApplication::translate("ReadmeWindow", "Het Leesmij-bestand kan niet worden gelezen: %1")
                .arg(file.errorString()));
    layout->addWidget(m_text);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *close =
        buttons->addButton(QCoreApplication::translate("ReadmeWindow", "Sluiten"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("Sluiten"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);
    // Eighty columns and some thirty lines of the read-me.
    const QFontMetrics metrics(fixed);
    // In a fixed-pitch font one letter's width stands for a column: with 8-pixel letters and
    // 16-pixel lines this gives 712 by 572.
    resize(metrics.horizontalAdvance(QLatin1Char('m')) * 84 + 40, metrics.lineSpacing() * 32 + 60);
}

QString ReadmeWindow::text() const
{
    return m_text->toPlainText();
}
