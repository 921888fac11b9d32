#include "failure.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdlib>

namespace {
FatalErrorHandler &handler()
{
    static FatalErrorHandler installed;
    return installed;
}
} // namespace

void fatalError(const QString &description)
{
    if (handler())
        handler()(description);
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QMessageBox::critical(nullptr, QStringLiteral("Tarvolo"), description);
    // Nested modal loops are still on the stack: leave at once rather than unwind through them.
    std::_Exit(EXIT_FAILURE);
}

void setFatalErrorHandler(FatalErrorHandler newHandler)
{
    handler() = std::move(newHandler);
}
