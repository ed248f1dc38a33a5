#pragma once
// Shared by the tests of the cr controls: a shown, active host window with a
// second field to move the focus to, a counter of the controls' beeps, and the
// PNG pictures that the rendering tests keep for people to look at.
#include "kernel/controls/ColorProfile.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace crtest {

// Where the rendered controls go: $KARBO_TEST_ARTIFACTS, else "artifacts"
// under the folder the tests run in.
inline QString SaveArtifact(const QImage& Image, const QString& Name)
{
    QString dir = qEnvironmentVariable("KARBO_TEST_ARTIFACTS");
    if (dir.isEmpty())
        dir = QDir::current().filePath(QStringLiteral("artifacts"));
    dir += QStringLiteral("/controls");
    QDir().mkpath(dir);
    const QString file = dir + QLatin1Char('/') + Name + QStringLiteral(".png");
    Image.save(file);
    return file;
}

inline QColor Rgb(TColor Color) { return TColorToQColor(Color); }

// A top-level window holding the control under test and a plain field that
// takes the focus away from it.
class THost : public QWidget
{
public:
    THost()
    {
        Other = new QLineEdit(this);
        Other->setObjectName(QStringLiteral("other"));
        Other->move(0, 200);
        resize(400, 300);
    }
    template <class T>
    T* Add(T* Control)
    {
        Control->setParent(this);
        Control->move(10, 10);
        Control->show();
        return Control;
    }
    void ShowActive()
    {
        show();
        activateWindow();
        (void)QTest::qWaitForWindowActive(this);
    }
    void Focus(QWidget* Control)
    {
        Control->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    void Leave()
    {
        Other->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    QLineEdit* Other;
};

// Counts the beeps of every control while it lives.
class TBeepCounter
{
public:
    TBeepCounter() : FScope([this] { ++Count; }) {}
    int Count = 0;

private:
    TBeepHandlerScope FScope;
};

} // namespace crtest
