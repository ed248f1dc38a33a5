#include "kernel/base/Messages.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace applicationtitletest {

namespace {

// The captions of messages follow the name the user interface shows.
TEST(ApplicationTitle, IsTheDisplayNameOfTheGraphicalApplication)
{
    const QString before = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Karbolinex – mapa"));
    EXPECT_EQ(ApplicationTitle(), QStringLiteral("Karbolinex – mapa"));
    QGuiApplication::setApplicationDisplayName(before);
    EXPECT_EQ(ApplicationTitle(), before);
}

} // namespace

} // namespace applicationtitletest
