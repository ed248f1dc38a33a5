// The marker of a neutral answer that waits for a later step: one debug line
// per marked place, in its own logging category, and only when asked for.
#include "kernel/base/NotBuilt.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace notbuilttest {

namespace {

QStringList Caught;
QtMessageHandler PreviousHandler = nullptr;
QLoggingCategory::CategoryFilter PreviousFilter = nullptr;

void Catch(QtMsgType Type, const QMessageLogContext& Context, const QString& Message)
{
    if (Type == QtDebugMsg && qstrcmp(Context.category, "karbo.notbuilt") == 0)
        Caught << Message;
    else if (PreviousHandler)
        PreviousHandler(Type, Context, Message);
}

void SwitchOn(QLoggingCategory* Category)
{
    if (PreviousFilter)
        PreviousFilter(Category);
    if (qstrcmp(Category->categoryName(), "karbo.notbuilt") == 0)
        Category->setEnabled(QtDebugMsg, true);
}

// Switches the category's debug lines on and catches them; puts the process's
// message handler and category filter back afterwards (installing the old
// filter sets every category as it was).
class NotBuiltTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Caught.clear();
        PreviousFilter = QLoggingCategory::installFilter(SwitchOn);
        PreviousHandler = qInstallMessageHandler(Catch);
    }
    void TearDown() override
    {
        qInstallMessageHandler(PreviousHandler);
        PreviousHandler = nullptr;
        QLoggingCategory::installFilter(PreviousFilter);
        PreviousFilter = nullptr;
    }
};

} // namespace

TEST_F(NotBuiltTest, FirstPassWritesOneLineNamingPlaceAndWhat)
{
    std::atomic_flag reported;
    ReportNotBuilt(reported, "the street-network layer", "QStringList ILayerStn::ProviderList()");
    ReportNotBuilt(reported, "the street-network layer", "QStringList ILayerStn::ProviderList()");
    ASSERT_EQ(Caught.size(), 1);
    EXPECT_EQ(Caught[0], QStringLiteral("QStringList ILayerStn::ProviderList(): not built yet: the street-network layer"));
}

TEST_F(NotBuiltTest, EachPlaceReportsOnItsOwn)
{
    std::atomic_flag first;
    std::atomic_flag second;
    ReportNotBuilt(first, "a", "f()");
    ReportNotBuilt(second, "b", "g()");
    ReportNotBuilt(first, "a", "f()");
    EXPECT_EQ(Caught, (QStringList{QStringLiteral("f(): not built yet: a"), QStringLiteral("g(): not built yet: b")}));
}

} // namespace notbuilttest
