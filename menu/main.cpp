#include "fonts.h"
#include "form3.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Tarvolo"));
    // Only the menu ends the program; closing a game's window never does.
    app.setQuitOnLastWindowClosed(false);
    Fonts::install();

    Form3 menu;
    app.setWindowIcon(menu.windowIcon());
    menu.show();
    return app.exec();
}
