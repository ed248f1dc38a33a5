// Every test executable starts here. The tests of the layers without a user
// interface run on a QCoreApplication and link QtCore alone, so that the link
// itself keeps those layers free of the GUI library; the others get a
// QApplication on the offscreen platform, so that widget tests never need a
// display and never wait for a person.
#ifdef KARBO_TEST_GUI
#include <QApplication>
#include <QTest>
#include <QWindow>
using TTestApplication = QApplication;
#else
#include <QCoreApplication>
using TTestApplication = QCoreApplication;
#endif
#include <gtest/gtest.h>

#include "support/OwnHome.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#if defined(__SANITIZE_ADDRESS__)
// Under the sanitizers (KARBO_SANITIZE) every leak fails the test, and an
// undefined operation stops it with the place where it happened.
// GCC 12's runtime takes a block of a plugin's thread-local storage that
// malloc happened to place 16 bytes past a page boundary for the header of
// an old glibc and reads its bounds from the bytes before it: the leak check
// at the process's end then crashes in its own tracer, after every case has
// passed. So the runtime leaves __tls_get_addr alone.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0";
}
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
// The SQLite ODBC driver opens unixODBC's installer library to read its
// data-source settings and closes it again; the library keeps the settings
// file it parsed for good. That is not ours to free, so it is suppressed,
// by the library's name: the name is known only while it stays mapped,
// which the process's own reference below makes sure of.
// PulseAudio's client library, under the media preview, keeps its context
// alive for the process in the same way, and so do Qt WebEngine's embedded
// Chromium, under the Street View panel, and the font configuration it asks.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libodbcinst.so\nleak:libpulse.so\nleak:libQt6WebEngineCore.so\nleak:libfontconfig.so\n";
}
#include <dlfcn.h>
#define KARBO_KEEP_ODBC_INSTALLER
#endif

namespace {

#ifdef KARBO_TEST_GUI
// Many cases run in one process. A case that pressed a mouse button and never
// released it leaves the button held in Qt's test library and in the
// application; the next case must start with no button held and with no
// click that its own first click could complete into a double click, as in a
// fresh process. The release goes to a window of its own, since the case's
// widgets are gone.
class TFreshMouse : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        const Qt::MouseButtons held = QTestPrivate::qtestMouseButtons;
        if (held != Qt::NoButton) {
            QWindow window;
            window.create();
            for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton,
                                                 Qt::BackButton, Qt::ForwardButton})
                if (held.testFlag(button))
                    QTest::mouseRelease(&window, button, {}, QPoint(1, 1));
            QTestPrivate::qtestMouseButtons = Qt::NoButton;
        }
        QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
    }
};
#endif

} // namespace

int main(int argc, char** argv)
{
    const karbo::test::OwnHome home;
#ifdef KARBO_KEEP_ODBC_INSTALLER
    dlopen("libodbcinst.so.2", RTLD_LAZY);
#endif
#ifdef KARBO_TEST_GUI
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    TTestApplication app(argc, argv);
    TTestApplication::setOrganizationName(QStringLiteral("Xarn"));
    TTestApplication::setApplicationName(QStringLiteral("karbolinex-tests"));
    ::testing::InitGoogleTest(&argc, argv);
#ifdef KARBO_TEST_GUI
    ::testing::UnitTest::GetInstance()->listeners().Append(new TFreshMouse);
#endif
    return RUN_ALL_TESTS();
}
