// Every test executable starts here. The tests of the layers without a user
// interface run on a QCoreApplication and link QtCore alone, so that the link
// itself keeps those layers free of the GUI library; the others get a
// QApplication on the offscreen platform, so that widget tests never need a
// display and never wait for a person.
#ifdef KARBO_TEST_GUI
#include <QApplication>
using TTestApplication = QApplication;
#else
#include <QCoreApplication>
using TTestApplication = QCoreApplication;
#endif
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// Under the sanitizers (KARBO_SANITIZE) every leak fails the test, and an
// undefined operation stops it with the place where it happened.
extern "C" const char* __asan_default_options() { return "detect_leaks=1:abort_on_error=0"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
#endif

int main(int argc, char** argv)
{
#ifdef KARBO_TEST_GUI
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    TTestApplication app(argc, argv);
    TTestApplication::setOrganizationName(QStringLiteral("Xarn"));
    TTestApplication::setApplicationName(QStringLiteral("karbolinex-tests"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
