// Kestrava: the program. Reads its options, finds the settings file and opens the main window.
#include "platform/CommandLine.h"
#include "platform/Profile.h"
#include "platform/SettingsLocation.h"
#include "shell/main/ApplicationSetup.h"
#include "shell/drawing/DrawingCommands.h"
#include "shell/main/MainWindow.h"
#include "shell/takeoff/TakeoffShell.h"
#include "shell/main/WindowSystemSetup.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#ifndef KESTRAVA_VERSION
// Fallback for a build that passes no version; the value reaches both --version and
// SetUpApplication.
#define KESTRAVA_VERSION "0.0.0"
#endif

namespace {

const char* const Usage =
    "Usage: kestrava [OPTION]... [FILE]...\n"
    "\n"
    "Kestrava Professional: measures lengths, areas and volumes on plans with a digitiser tablet\n"
    "or the mouse. Each FILE is opened at start: a job when its name ends in .kestrava, else a\n"
    "drawing (a PDF page or a PNG, JPEG, TIFF or BMP scan).\n"
    "\n"
    "Options:\n"
    "  --ini PATH      use the settings file PATH (also --ini=PATH)\n"
    "  --drawing FILE  open the drawing FILE under the plan (also --drawing=FILE)\n"
    "  --job FILE      open the job FILE (.kestrava) saved by File > Save Job (also --job=FILE)\n"
    "  -h, --help      show this text and end\n"
    "  --version       show the version and end\n"
    "  --              take every argument after it as a FILE\n"
    "  -platform NAME, -display DISPLAY, -style NAME, -session ID, -reverse\n"
    "                  the window system's own options, as every Qt program takes them\n"
    "\n"
    "Without --ini the settings file is $KESTRAVA_INI when set, else\n"
    "$XDG_CONFIG_HOME/kestrava/Kestrava.Ini (~/.config/kestrava/Kestrava.Ini).\n"
    "The keys \"Com1 Device\" and \"Com2 Device\" of its [Main] section name the devices that\n"
    "Com Port 1 and 2 open (defaults /dev/ttyS0 and /dev/ttyS1).\n";

// Starts at index 1, so the program name is left out and an argc of 0 gives an empty list. The
// copies keep the full command line, since QApplication later removes the options it recognises
// from argv.
std::vector<std::string> Arguments(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return args;
}

} // namespace

int main(int argc, char** argv) {
    // The arguments are read before any window system is touched, so that --help, --version and a
    // mistyped option are answered without a display.
    const kestrava::CommandLine line = kestrava::ReadCommandLine(Arguments(argc, argv));
    // Status 2 marks a command line that could not be read, apart from the EXIT_FAILURE of an
    // unreadable settings file.
    if (!line.Error.empty()) {
        std::fprintf(stderr, "kestrava: %s\nTry 'kestrava --help' for more information.\n", line.Error.c_str());
        return 2;
    }
    switch (line.Early) {
    case kestrava::CommandLine::Answer::Help: std::fputs(Usage, stdout); return EXIT_SUCCESS;
    case kestrava::CommandLine::Answer::Version: std::printf("kestrava %s\n", KESTRAVA_VERSION); return EXIT_SUCCESS;
    case kestrava::CommandLine::Answer::None: break;
    }

    // Fractional scale factors (125 %, 150 %) are used as they are, so the window is as large as the
    // desktop asks.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    // Like the rounding policy above, this runs before the QApplication constructor; Qt needs that
    // policy set before the application object exists.
    kestrava::PrepareWindowSystem();
    // The optional lets the guard end at reset() instead of at the end of main, so it spans the
    // QApplication constructor and nothing after it.
    std::optional<kestrava::DisplayConnectionGuard> connecting(std::in_place);
    QApplication app(argc, argv);
    connecting.reset();
    kestrava::SetUpApplication(KESTRAVA_VERSION);

    // Read again from Qt, whose arguments() no longer holds the options it took for itself, such
    // as -platform and its value. Each of the three environment variables passed along is null
    // when unset.
    std::vector<std::string> args;
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) args.push_back(arguments[i].toStdString());
    const std::string settingsPath =
        kestrava::SettingsPath(args, std::getenv("KESTRAVA_INI"), std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));

    // Unwinding destroys the window before the handler runs, so the message box there has no
    // parent to name.
    try {
        kestrava::MainWindow window(settingsPath);
        window.show();
        // Drawings open before jobs, whatever their order on the command line. The names are still
        // the bytes of argv, hence fromLocal8Bit.
        for (const std::string& drawing : line.Drawings) window.Drawings().Open(QString::fromLocal8Bit(drawing));
        for (const std::string& job : line.Jobs) window.Takeoff().Jobs().OpenFile(QString::fromLocal8Bit(job));
        return QApplication::exec();
    } catch (const kestrava::ProfileError& e) {
        // Both values go through a single arg call, so a path that itself contains %2 is not
        // expanded again.
        const QString text = QStringLiteral("Kestrava cannot read its settings file %1:\n%2\n\nThe program ends; "
                                            "the file has not been changed.")
                                 .arg(QString::fromStdString(e.Path), QString::fromLocal8Bit(e.what()));
        // Written before the message box, which blocks until it is dismissed, so the terminal has
        // the reason at once.
        std::fprintf(stderr, "kestrava: %s\n", text.toLocal8Bit().constData());
        QMessageBox::critical(nullptr, QStringLiteral("Kestrava"), text);
        return EXIT_FAILURE;
    }
}
