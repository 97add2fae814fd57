// Kestrava: the program. Reads its options, finds the settings file and opens the main window.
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
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#ifndef KESTRAVA_VERSION
#define KESTRAVA_VERSION "0.0.0"
#endif

namespace {

const char* const Usage =
    "Usage: kestrava [--ini PATH] [--drawing FILE] [--job FILE] [--help] [--version]\n"
    "\n"
    "Kestrava Professional: measures lengths, areas and volumes on plans with a digitiser tablet\n"
    "or the mouse.\n"
    "\n"
    "Options:\n"
    "  --ini PATH   use the settings file PATH (also --ini=PATH)\n"
    "  --drawing FILE\n"
    "               open FILE (a PDF page or a PNG, JPEG, TIFF or BMP scan) under the plan\n"
    "  --job FILE   open the job FILE (.kestrava) saved by File > Save Job\n"
    "  --help       show this text and end\n"
    "  --version    show the version and end\n"
    "\n"
    "Without --ini the settings file is $KESTRAVA_INI when set, else\n"
    "$XDG_CONFIG_HOME/kestrava/Kestrava.Ini (~/.config/kestrava/Kestrava.Ini).\n"
    "The keys \"Com1 Device\" and \"Com2 Device\" of its [Main] section name the devices that\n"
    "Com Port 1 and 2 open (defaults /dev/ttyS0 and /dev/ttyS1).\n";

enum class Early { None, Help, Version };

// --help and --version are answered before any window system is touched.
Early EarlyOption(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) break;
        if (std::strcmp(argv[i], "--ini") == 0 || std::strcmp(argv[i], "--drawing") == 0 ||
            std::strcmp(argv[i], "--job") == 0) {
            ++i;
            continue;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return Early::Help;
        if (std::strcmp(argv[i], "--version") == 0) return Early::Version;
    }
    return Early::None;
}

} // namespace

int main(int argc, char** argv) {
    switch (EarlyOption(argc, argv)) {
    case Early::Help: std::fputs(Usage, stdout); return EXIT_SUCCESS;
    case Early::Version: std::printf("kestrava %s\n", KESTRAVA_VERSION); return EXIT_SUCCESS;
    case Early::None: break;
    }

    // Fractional scale factors (125 %, 150 %) are used as they are, so the window is as large as the
    // desktop asks.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    kestrava::PrepareWindowSystem();
    std::optional<kestrava::DisplayConnectionGuard> connecting(std::in_place);
    QApplication app(argc, argv);
    connecting.reset();
    kestrava::SetUpApplication(KESTRAVA_VERSION);

    std::vector<std::string> args;
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) args.push_back(arguments[i].toStdString());
    const std::string settingsPath =
        kestrava::SettingsPath(args, std::getenv("KESTRAVA_INI"), std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));

    try {
        kestrava::MainWindow window(settingsPath);
        window.show();
        for (std::size_t i = 0; i + 1 < args.size(); ++i)
            if (args[i] == "--drawing") window.Drawings().Open(QString::fromStdString(args[i + 1]));
        for (std::size_t i = 0; i + 1 < args.size(); ++i)
            if (args[i] == "--job") window.Takeoff().Jobs().OpenFile(QString::fromStdString(args[i + 1]));
        return QApplication::exec();
    } catch (const kestrava::ProfileError& e) {
        const QString text = QStringLiteral("Kestrava cannot read its settings file %1:\n%2\n\nThe program ends; "
                                            "the file has not been changed.")
                                 .arg(QString::fromStdString(e.Path), QString::fromLocal8Bit(e.what()));
        std::fprintf(stderr, "kestrava: %s\n", text.toLocal8Bit().constData());
        QMessageBox::critical(nullptr, QStringLiteral("Kestrava"), text);
        return EXIT_FAILURE;
    }
}
