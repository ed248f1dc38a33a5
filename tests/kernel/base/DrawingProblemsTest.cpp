// Problems met while drawing: every one logged at once, each text shown on
// the report once per pass, and the scope before a nested one restored.
#include "kernel/base/DrawingProblems.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace drawingproblemstest {

namespace {

TEST(DrawingProblems, RepeatsWithinAPassAreLoggedButShownOnce)
{
    karbo::test::LogCapture Log;
    QStringList Shown;
    {
        const TDrawingProblemScope Pass([&](const QString& t) { Shown << t; });
        for (int i = 0; i < 3; ++i)
            ReportDrawingProblem(QStringLiteral("TObjLine: Error in Draw"));
        ReportDrawingProblem(QStringLiteral("CustomHatch: chyba"));
    }
    EXPECT_EQ(Shown, (QStringList{QStringLiteral("TObjLine: Error in Draw"), QStringLiteral("CustomHatch: chyba")}));
    EXPECT_EQ(Log.Lines(mtErr).size(), 4);
    // The next pass shows it again.
    {
        const TDrawingProblemScope Pass([&](const QString& t) { Shown << t; });
        ReportDrawingProblem(QStringLiteral("TObjLine: Error in Draw"));
    }
    EXPECT_EQ(Shown.size(), 3);
}

TEST(DrawingProblems, ANestedPassRestoresTheOuterOneWithWhatItShowed)
{
    QStringList Outer, Inner;
    const TDrawingProblemScope OuterPass([&](const QString& t) { Outer << t; });
    ReportDrawingProblem(QStringLiteral("a"));
    {
        const TDrawingProblemScope InnerPass([&](const QString& t) { Inner << t; });
        ReportDrawingProblem(QStringLiteral("a"));
    }
    ReportDrawingProblem(QStringLiteral("a"));
    ReportDrawingProblem(QStringLiteral("b"));
    EXPECT_EQ(Outer, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(Inner, QStringList{QStringLiteral("a")});
}

} // namespace

} // namespace drawingproblemstest
