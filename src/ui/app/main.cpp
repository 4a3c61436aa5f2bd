#include "ui/app/message_presenter.h"
#include "ui/app/open_queue.h"
#include "ui/app/single_instance.h"
#include "ui/app/tarvellite_app.h"
#include "ui/mainwindow/app_hooks.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv) {
    using namespace tarvellite::ui;
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (const std::optional<int> exitCode = handleInformationOptions(arguments))
        return *exitCode;

    QApplication qtApp(argc, argv);
    // A program already running for this user and display opens the files in its window.
    if (SingleInstance::handOver(commandLineFiles(QApplication::arguments())))
        return 0;
    SingleInstance instance;
    instance.listen();

    installMessageBoxPresenter();
    CTarvelLiteApp app;
    installMainFrameHooks(app);
    // Files from later starts wait for the window, for any dialog or question to be answered
    // and for a load to finish, then open one at a time.
    OpenQueue arrivals({.busy =
                            [&app] {
                                QMainWindow *window = app.mainWindow();
                                return !window || !window->isVisible() ||
                                       app.context().busyFlag().isSet();
                            },
                        .open =
                            [&app](const QString &file) {
                                tarvellite::BusyGuard busy(app.context().busyFlag());
                                app.hooks().openDocument(app, file);
                            },
                        .raise =
                            [&app] {
                                QMainWindow *window = app.mainWindow();
                                if (!window)
                                    return;
                                if (window->isMinimized())
                                    window->showNormal();
                                window->raise();
                                window->activateWindow();
                            }});
    QObject::connect(&instance, &SingleInstance::filesReceived, &arrivals, &OpenQueue::add);
    if (!app.InitInstance(QApplication::arguments()))
        return 1;
    return app.ExitInstance(QApplication::exec());
}
