/*
 * Reports a problem the game gets over. It goes to an installed handler, or else to a warning box
 * over the window in front, or else to a line on standard error when no widget application runs.
 */
#include "notice.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

namespace {
NoticeHandler &handler()
{
    static NoticeHandler installed;
    return installed;
}
} // namespace

void showNotice(const QString &description)
{
    if (handler()) {
        handler()(description);
        return;
    }
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // An open modal dialog comes first, so the box stacks over it; with neither, the box has
        // no parent.
        QWidget *front = QApplication::activeModalWidget();
        if (!front)
            front = QApplication::activeWindow();
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Tarvolo"), description, QMessageBox::Ok, front);
        box.setAccessibleName(QStringLiteral("Tarvolo"));
        box.exec();
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(description));
}

void setNoticeHandler(NoticeHandler newHandler)
{
    handler() = std::move(newHandler);
}
