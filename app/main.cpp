// Start-up: the application object with its title and help file, the five windows, the loop.

#include "app/Application.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication qt(argc, argv);
    Application application;
    application.createForms();
    return application.run();
}
