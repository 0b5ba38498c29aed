#pragma once

#include "About.h"
#include "Main.h"
#include "QtPrinters.h"
#include "TModalAnswerer.h"
#include "TRecordingShellLauncher.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// The caption a control shows: a button's or label's text, a group's title; none for others.
inline QString CaptionOf(QWidget* widget)
{
    if (auto* b = qobject_cast<QAbstractButton*>(widget))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(widget))
        return l->text();
    if (auto* g = qobject_cast<QGroupBox*>(widget))
        return g->title();
    return {};
}

// Walks a list with the arrow keys, as a user does, until it shows the entry.
inline void ChooseInList(QComboBox* list, const QString& entry)
{
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < list->count() && list->currentText() != entry; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentText(), entry);
}

// A main window with its About box, shown and active, as start-up leaves them; the shell
// requests are recorded instead of starting programs.
class TWindowFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        // Each window starts as on a first run; the test program's settings are its own.
        QSettings(QCoreApplication::applicationName()).clear();
        form = std::make_unique<TForm1>(shellLauncher());
        about = new TAboutBox(form.get());
        form->setAboutBox(about);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    void TearDown() override
    {
        if (form)
            form->close();
        form.reset();
        QFile::remove(TForm1::temporaryFilePath());
    }

    template <typename T = QWidget> T* control(const char* name) const
    {
        T* found = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QAbstractButton* button(const char* name) const { return control<QAbstractButton>(name); }
    QPlainTextEdit* memo(const char* name) const { return control<QPlainTextEdit>(name); }
    QPlainTextEdit* messageEditor() const { return control<QPlainTextEdit>("Memo1"); }

    // Clicks near the left edge, where a check box has its mark.
    void click(const char* name) const
    {
        QAbstractButton* target = button(name);
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(6, target->height() / 2));
    }

    // Runs a command and returns the text of the error box it shows, or nothing.
    QString errorShownBy(const char* command)
    {
        QString shown;
        TModalAnswerer<QMessageBox> answerer([&shown](QMessageBox* box) {
            shown = box->text();
            box->accept();
        });
        click(command);
        return shown;
    }

    // The launcher the window is built with; a fixture that needs the real desktop's gives its own.
    virtual TShellLauncher& shellLauncher() { return launcher; }

    TRecordingShellLauncher launcher;
    std::unique_ptr<TForm1> form;
    TAboutBox* about = nullptr;
};
