#pragma once
// One run of the program's entry as a person would make it, for the tests
// that start the whole program in their process: the entry gets "admin" as
// its argument, the login dialog is answered with the password (or by the
// test), the main window is looked at once it is up and logged in, and then
// closed, which logs out and ends the entry. Use it inside a
// TProgramStartScope (ProgramStart.h), which puts back what a run changes.
#include "kernel/app/MapLogin.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/app/ProgramEntry.h"
#include "kernel/base/MapInterface.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/UserLogin.h"
#include "support/ProgramStart.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

struct TProgramRun
{
    // Answers the login dialog in place of the password; empty: the
    // password is typed and confirmed.
    std::function<int(TfrmAppLogin&)> Answer;
    // Answers every other modal dialog; empty: each is rejected.
    std::function<int(QDialog&)> Dialog;
    // Runs once when the main window is up and logged in, before it closes.
    std::function<void(TMapMainForm&)> WhenUp;
    // Runs right after the main window was closed (the logout has run).
    std::function<void(TMapMainForm&)> WhenClosed;

    // The login names the login dialog came with, in order.
    QStringList DialogNames;
    // The main window came up logged in.
    bool Up = false;

    // The entry's exit code.
    int Run(const QString& Password)
    {
        DialogNames.clear();
        Up = false;
        LoginNameFromCommandLine = true;
        TAplikRes::ExecDialog = [this, Password](QDialog& d) {
            auto* login = dynamic_cast<TfrmAppLogin*>(&d);
            if (!login)
                return Dialog ? Dialog(d) : int(QDialog::Rejected);
            login->show();
            QCoreApplication::processEvents();
            DialogNames << login->edtLoginName->text();
            return Answer ? Answer(*login) : AnswerLogin(*login, Password);
        };
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [this] {
            TMapMainForm* main = MapMainForm();
            // A drawing runs the event loop: a step started inside it would
            // find the program busy, so wait until it has ended.
            if (!main || !main->LoggedIn() || Up || IsAppState(asProcess))
                return;
            Up = true;
            if (WhenUp)
                WhenUp(*main);
            main->close();
            if (WhenClosed)
                WhenClosed(*main);
        });
        poll.start();
        QByteArray program("karbolinex"), name("admin");
        char* argv[] = {program.data(), name.data(), nullptr};
        return MapProgramEntry(2, argv);
    }
};

// An answer for TProgramRun::Dialog: each dialog of type D is shown, and
// Answer(D&) gives the result it ends with; every other dialog is rejected.
template <class D, class F>
std::function<int(QDialog&)> DialogAnswer(F Answer)
{
    return [Answer](QDialog& d) {
        auto* dlg = dynamic_cast<D*>(&d);
        if (!dlg)
            return int(QDialog::Rejected);
        dlg->show();
        QCoreApplication::processEvents();
        return Answer(*dlg);
    };
}
