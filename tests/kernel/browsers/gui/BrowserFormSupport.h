#pragma once
// Steps shared by the browser form tests: acting on the modal form once it
// is up, and letting the event loop run until something holds.
#include "kernel/base/IdaDefs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

namespace karbo::test {

// A shown column description of that field and kind.
inline TWizardField Column(const char* Name, TWizardDataType Type = wtUnchanged)
{
    TWizardField w;
    w.Name = QString::fromUtf8(Name);
    w.DataType = Type;
    w.Visible = wvShow;
    return w;
}

// Runs Body with the modal form of class Form once it is up; the form is
// closed afterwards when Body left it open.
template <typename Form>
void WhileModal(const std::function<void(Form&)>& Body)
{
    QTimer::singleShot(0, [Body] {
        auto* form = qobject_cast<Form*>(QApplication::activeModalWidget());
        if (!form) {
            ADD_FAILURE() << "no modal browser";
            if (QWidget* w = QApplication::activeModalWidget())
                w->close();
            return;
        }
        Body(*form);
        if (form->isVisible())
            form->reject();
    });
}

// Lets the event loop run until Done or 20 s; false on the time-out.
inline bool WaitFor(const std::function<bool()>& Done)
{
    QElapsedTimer timer;
    timer.start();
    while (!Done()) {
        if (timer.elapsed() > 20000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace karbo::test
