/*
 * Runs the desktop program from start to exit code. It shows the start banner and parses the
 * arguments into the document setup. It decides the start command, builds the document and opens
 * its file, and only then makes the main window and the parameter view. It wires the window's
 * requests to dialogs and document calls, places the window as the command line asks, and watches
 * for the exit event. In command-line mode it queues the read or write job to run once the event
 * loop is going. After the loop ends it stops the device threads and returns the exit code kept by
 * the run outcome.
 */
#include "app/desktop_program.h"

#include <QApplication>
#include <QDir>
#include <QMetaObject>
#include <atomic>

#include "app/gui_front_end.h"
#include "app/gui_user_interface.h"
#include "app/main_window.h"
#include "app/start_banner.h"
#include "calibration/procedures.h"
#include "dialogs/connection_dialog.h"
#include "dialogs/io_status_dialog.h"
#include "dialogs/single_parameter_dialog.h"
#include "document/command_line_info.h"
#include "document/command_line_start.h"
#include "document/configuration_document.h"
#include "document/read_job.h"
#include "models/base_device.h"
#include "platform/exit_event.h"
#include "text/texts.h"
#include "view/html_export.h"
#include "view/parameter_view.h"

namespace vantor::gui {

namespace {

// Where the command line puts the window: maximized unless a size is given; a size of
// 0 × 0 minimized; a position and a size fixed until the job has ended.
void placeWindow(MainWindow& window, const CommandLineSettings& settings) {
    // True only when every bit of `bits` is set: given(kGeometryW | kGeometryH) needs both the
    // width and the height.
    const auto given = [&](std::uint8_t bits) { return (settings.geometry & bits) == bits; };
    if (!given(kGeometryW | kGeometryH)) {
        window.showMaximized();
    } else if (settings.w == 0 && settings.h == 0) {
        window.showMinimized();
    } else if (!given(kGeometryX | kGeometryY)) {
        window.showMaximized();
    } else {
        window.setGeometry(settings.x, settings.y, settings.w, settings.h);
        window.show();
        // Stays fixed until the queued job below calls setFixedGeometry(false).
        window.setFixedGeometry(true);
    }
}

}  // namespace

// The order of the steps below matters: the start decision comes before any window, and the
// document before the view that shows it.
int CPlimoApp::run() {
    DocumentSetup setup;
    // The level the configurator starts with: the module commands that need the highest
    // one (default settings, attribute writing) are allowed.
    setup.highestAccessLevel = true;
    // The trailing "/" lets file names be appended straight to it.
    setup.programDirectory = QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdString() + "/";

    StartBanner banner;
    banner.show();
    banner.setStatus(QString::fromStdString(Text("IDS_STRING162")));
    // Lets the banner paint before the slower start-up that follows.
    QCoreApplication::processEvents();

    CmyCommandLineInfo info(setup);
    const QStringList arguments = QCoreApplication::arguments();
    // Argument 0, the program's name, is skipped.
    for (qsizetype i = 1; i < arguments.size(); ++i) info.ParseParam(arguments[i].toStdString());
    // Copied out because `setup` is moved into the document below.
    const CommandLineSettings settings = setup.commandLine;
    const bool commandLineMode = settings.options & kOptCommandLineMode;
    const std::string file = setup.commandLineFile;
    const StartCommand start = DecideStartCommand(settings, file, FileHasContent(file));
    // A write job whose file is missing ends before any window, with status 200 plus that result
    // bit.
    if (start == StartCommand::EndWriteFileMissing) return 200 + kResultWriteFileMissing;

    GuiUserInterface ui;
    GuiFrontEnd frontEnd(ui);
    frontEnd.setSplash(&banner);
    CPlimoDoc document(ui, frontEnd, std::move(setup));
    // A reference into the document's session, valid for as long as `document` lives.
    RunOutcome& run = document.session().outcome();
    frontEnd.setDocument(&document);
    // If the start fails here, the program ends with the code recorded so far, before any window
    // exists.
    if (!StartCommandLineDocument(document, start, file)) return run.exitCode();

    MainWindow window(document, ui);
    ParameterView view(document, ui);
    window.setCentralView(&view);
    // The Tree menu carries Alt+Up and Alt+Down for the whole window.
    view.previousTroubledAction().setShortcut({});
    view.nextTroubledAction().setShortcut({});
    frontEnd.setWindow(&window);
    frontEnd.setView(&view);
    QObject::connect(&window, &MainWindow::documentReplaced, &view, &ParameterView::fill);
    QObject::connect(&window, &MainWindow::previousTroubledRequested, &view, &ParameterView::previousTroubled);
    QObject::connect(&window, &MainWindow::nextTroubledRequested, &view, &ParameterView::nextTroubled);
    QObject::connect(&window, &MainWindow::connectionSettingsRequested, &window, [&] {
        ConnectionDialog dialog(document, ConnectionDialog::Mode::Settings, &window);
        dialog.exec();
        // The model on the line is offered only after a connection was made.
        if (dialog.connected()) window.offerModelOnLine();
        window.updateCommands();
    });
    QObject::connect(&window, &MainWindow::singleParameterRequested, &window, [&] {
        SingleParameterDialog dialog(document, &window);
        dialog.exec();
    });
    QObject::connect(&window, &MainWindow::ioStatusRequested, &window, [&] {
        IoStatusDialog dialog(document, &window);
        dialog.exec();
    });
    QObject::connect(&window, &MainWindow::calibrationRequested, &window, [&] {
        // Calibration runs only with a device model, but the views are updated in either case.
        if (CBaseDevice* model = document.deviceModel()) model->RunCalibration();
        document.UpdateAllViews();
    });
    QObject::connect(&window, &MainWindow::tareWeightRequested, &window, [&] { RunTareWeight(document, &window); });
    QObject::connect(&window, &MainWindow::htmlExportRequested, &window, [&] { ExportParameterList(document, ui); });

    window.setCloseAllowed(true);
    placeWindow(window, settings);
    // The recent-file list gains the file only when the document really holds it.
    if (start == StartCommand::OpenFile && document.pathName() == file)
        window.addRecentFile(QString::fromStdString(file));
    banner.finish(&window);
    document.RestoreOptionSwitches();
    view.fill();
    window.updateTitle();
    window.updateCommands();

    // The exit event (and, while a job runs, SIGTERM and SIGINT) ends the run: the
    // exchange in progress stops at once and the window closes.
    std::atomic<bool> exitEvent{false};
    ExitWatch watch(run);
    // The wake may come from outside the GUI thread, hence the atomic flag and the queued close;
    // closeUnasked skips the question about unsaved changes.
    watch.start({info.exitEventName(), commandLineMode}, [&](ExitWatchWake wake) {
        // The watch's other wakes are ignored here.
        if (wake != ExitWatchWake::ExitEvent) return;
        exitEvent = true;
        StopLinkForExit(document.session());
        QMetaObject::invokeMethod(
            &window, [&window] { window.closeUnasked(); }, Qt::QueuedConnection);
    });

    if (commandLineMode) {
        // The job runs once the window is up; afterwards the program is interactive.
        QMetaObject::invokeMethod(
            &window,
            [&] {
                // When both are given, write takes precedence over read.
                if (settings.options & kOptWrite)
                    document.WriteAll(TreeScope::WholeTree);
                else if ((settings.options & kOptRead) && document.ReadAll(TreeScope::WholeTree))
                    MarkFailedRead(document.lastOutcome(), run);
                // Once the job has ended, the window may move and resize, and the signals no
                // longer end the run.
                window.setFixedGeometry(false);
                watch.releaseSignals();
                document.EndCommandLineJob();
                // The close option, and the calibrate option, close the window unasked when the
                // job has ended.
                if (settings.options & (kOptClose | kOptCalibrate)) window.closeUnasked();
            },
            Qt::QueuedConnection);
    }

    QApplication::exec();
    // The device threads are stopped before the watch, once the event loop has returned.
    document.device().StopThreads();
    watch.stop();
    // What the link set while the stopped exchange wound down does not count.
    if (exitEvent) run.replaceResultFlags(1u << kResultCancelled);
    return run.exitCode();
}

}  // namespace vantor::gui
