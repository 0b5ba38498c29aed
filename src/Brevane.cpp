/*
 * Starts the program either as a command, which ends with its exit status and no window, or as the
 * application with its main window. Resources, fonts and style are set up before the first form is
 * built. An exception that leaves this set-up or the event loop ends in an error box and status 1.
 */
#include "About.h"
#include "CommandLine.h"
#include "ErrorBox.h"
#include "Fonts.h"
#include "Main.h"
#include "Resources.h"
#include "TBrevaneApplication.h"
#include "TShellLauncher.h"

#include <cxxabi.h>
#include <exception>
#include <memory>
#include <optional>
#include <typeinfo>

namespace {

QString errorKind(const std::exception& error)
{
    // The demangled name is allocated with malloc, hence std::free. When demangling fails, the raw
    // type name is shown.
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status), std::free);
    return QString::fromUtf8(status == 0 ? name.get() : typeid(error).name());
}

int reportApplicationError(const QString& kind, const QString& message)
{
    ShowErrorBox(
        {.title = QStringLiteral("Application Error"),
         .text = QStringLiteral("Exception %1 in module Brevane.\n%2").arg(kind, message)});
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Before any application object, so that a command needs no display.
    if (const std::optional<int> status = RunCommandLine(argc, argv))
        return *status;
    TBrevaneApplication app(argc, argv);
    try {
        InitBrevaneResources();
        RegisterBundledFonts();
        ApplyStartupStyle(QStringLiteral("TabletDark"));

        // Locals are destroyed in reverse order, so the launcher outlives the form built with it,
        // and the form outlives the box that takes its address.
        TDesktopShellLauncher shellLauncher;
        // A main window that failed to build cannot be used: the error is shown and start-up ends.
        std::optional<TForm1> form;
        if (!ReportingErrors([&] { form.emplace(shellLauncher); }))
            return 1;
        TAboutBox aboutBox(&*form);
        form->setAboutBox(&aboutBox);
        form->show();
        return app.exec();
    } catch (const std::exception& error) {
        return reportApplicationError(errorKind(error), QString::fromUtf8(error.what()));
    } catch (...) {
        return reportApplicationError(QStringLiteral("unknown"), QString());
    }
}
