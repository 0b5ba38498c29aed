// Saves the pictures of the README: the main window with a dialog described and its code
// generated, the preview of that dialog in three looks, the captions dialog and previews with
// the captions given there in both Lazarus looks, a preview wider than the screen, and the About
// box. The window runs on a
// private X server, as the program starts it, and is driven as a user would drive it, each
// control found by its name.
//
//   screenshot OUTPUT_FOLDER

#include "About.h"
#include "Fonts.h"
#include "Main.h"
#include "Resources.h"
#include "TBrevaneApplication.h"
#include "TModalAnswerer.h"
#include "TShellLauncher.h"
#include "TXvfb.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

template <typename T = QWidget> T* control(const QWidget* window, const char* name)
{
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        throw std::runtime_error(std::string("The window has no control ") + name);
    return found;
}

// Clicks near the left edge, where a check box has its mark.
void click(const QWidget* window, const char* name)
{
    auto* button = control<QAbstractButton>(window, name);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Without a window manager nothing gives the focus back to the window once a dialog has closed.
void activate(QWidget* window)
{
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        throw std::runtime_error("The window \"" + window->windowTitle().toStdString() +
                                 "\" did not become active");
}

// The window as the X server shows it, once it is on the screen and painted.
void save(QWidget* window, const QString& path)
{
    if (!QTest::qWaitForWindowExposed(window))
        throw std::runtime_error("The window \"" + window->windowTitle().toStdString() +
                                 "\" was not shown");
    window->repaint();
    QCoreApplication::processEvents();
    if (!window->screen()->grabWindow(window->winId()).save(path))
        throw std::runtime_error("Cannot save " + path.toStdString());
    std::printf("saved %s\n", qPrintable(path));
}

// Chooses the target under "Code for" with the arrow keys, and returns the list.
QComboBox* chooseTarget(QWidget* form, const QString& target)
{
    activate(form);
    auto* targets = control<QComboBox>(form, "ComboBox1");
    targets->setFocus();
    QTest::keyClick(targets, Qt::Key_Home);
    for (int row = 0; row < targets->count() && targets->currentText() != target; ++row)
        QTest::keyClick(targets, Qt::Key_Down);
    if (targets->currentText() != target)
        throw std::runtime_error("There is no target " + target.toStdString());
    return targets;
}

// Chooses the target and previews the dialog in its look with F9; Escape answers the preview.
void savePreview(QWidget* form, const QString& target, const QString& title, const QString& path)
{
    QComboBox* targets = chooseTarget(form, target);
    std::string failure;
    TModalAnswerer<QDialog> answerer([&](QDialog* preview) {
        try {
            if (preview->windowTitle() != title)
                throw std::runtime_error("The preview is titled \"" +
                                         preview->windowTitle().toStdString() + "\", not \"" +
                                         title.toStdString() + '"');
            save(preview, path);
        } catch (const std::exception& error) {
            failure = error.what();
        }
        QTest::keyClick(preview, Qt::Key_Escape);
    });
    QTest::keyClick(targets, Qt::Key_F9);
    if (!answerer.wasAnswered())
        throw std::runtime_error("F9 showed no preview");
    if (!failure.empty())
        throw std::runtime_error(failure);
}

void saveScreenshots(const QDir& output)
{
    TDesktopShellLauncher launcher;
    TForm1 form(launcher);
    TAboutBox about(&form);
    form.setAboutBox(&about);
    form.show();
    activate(&form);

    // A message, the buttons Yes, No and Cancel instead of OK, the type Confirmation and the
    // result test, then "Generate Code".
    auto* message = control<QPlainTextEdit>(&form, "Memo1");
    message->setFocus();
    QTest::keyClicks(message, QStringLiteral("Save changes?"));
    for (const char* box : {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4"})
        click(&form, box);
    click(&form, "RadioGroup1Item0");
    click(&form, "CheckBox14");
    click(&form, "Button2");
    save(&form, output.filePath(QStringLiteral("main-window.png")));

    savePreview(&form, QStringLiteral("Delphi 12 and later"), QStringLiteral("Confirm"),
                output.filePath(QStringLiteral("preview-task-dialog.png")));
    savePreview(&form, QStringLiteral("Delphi before 2007"), QStringLiteral("Confirm"),
                output.filePath(QStringLiteral("preview-classic-form.png")));
    savePreview(&form, QStringLiteral("Lazarus, GTK2"), QStringLiteral("Confirmation"),
                output.filePath(QStringLiteral("preview-lazarus.png")));

    // Captions of the program's own, given in the dialog of "Captions...", for Lazarus.
    TModalAnswerer<QDialog> captions([&output](QDialog* dialog) {
        for (const auto& [field, caption] :
             {std::pair("Yes caption", "&Save"), std::pair("No caption", "Do&n't Save")}) {
            for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
                if (edit->accessibleName() == QLatin1String(field)) {
                    edit->setFocus();
                    QTest::keyClicks(edit, QString::fromLatin1(caption));
                }
            }
        }
        save(dialog, output.filePath(QStringLiteral("captions-dialog.png")));
        dialog->accept();
    });
    activate(&form);
    click(&form, "Button12");
    if (!captions.wasAnswered())
        throw std::runtime_error("Captions... showed no dialog");
    click(&form, "Button2");
    savePreview(&form, QStringLiteral("Lazarus, GTK2"), QStringLiteral("Confirmation"),
                output.filePath(QStringLiteral("preview-captions.png")));
    savePreview(&form, QStringLiteral("Lazarus, Qt5 or Qt6"), QStringLiteral("Confirmation"),
                output.filePath(QStringLiteral("preview-lazarus-qt-captions.png")));

    // A caption of 300 characters makes the task dialog wider than the screen: it scrolls.
    chooseTarget(&form, QStringLiteral("Delphi 12 and later"));
    TModalAnswerer<QDialog> longCaption([](QDialog* dialog) {
        for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
            if (edit->accessibleName() == QLatin1String("No caption")) {
                edit->setFocus();
                edit->selectAll();
                QTest::keyClicks(
                    edit,
                    QStringLiteral("Don't save the changes to the file, ").repeated(9).left(300));
            }
        }
        dialog->accept();
    });
    activate(&form);
    click(&form, "Button12");
    if (!longCaption.wasAnswered())
        throw std::runtime_error("Captions... showed no dialog");
    savePreview(&form, QStringLiteral("Delphi 12 and later"), QStringLiteral("Confirm"),
                output.filePath(QStringLiteral("preview-wider-than-the-screen.png")));

    click(&form, "Button6");
    save(&about, output.filePath(QStringLiteral("about-box.png")));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: screenshot OUTPUT_FOLDER\n", stderr);
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(output.path())) {
        std::fprintf(stderr, "screenshot: cannot create %s\n", argv[1]);
        return 1;
    }
    // The server picks a free display itself, so no other X server is ever driven by mistake.
    const TXvfb server;
    if (server.display.isEmpty()) {
        std::fputs("screenshot: Xvfb did not start\n", stderr);
        return 1;
    }
    const QTemporaryDir runtime;
    qputenv("DISPLAY", server.display.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    // The remembered target is the run's own, so that the pictures start as a first run does.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(runtime.path()));

    TBrevaneApplication app(argc, argv);
    InitBrevaneResources();
    RegisterBundledFonts();
    ApplyStartupStyle(QStringLiteral("TabletDark"));
    try {
        saveScreenshots(output);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "screenshot: %s\n", error.what());
        return 1;
    }
    return 0;
}
