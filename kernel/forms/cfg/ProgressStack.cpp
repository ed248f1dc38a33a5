#include "kernel/forms/cfg/ProgressStack.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/StringRoutines.h"

#include <cmath>

namespace {

// Times are shown down to whole seconds; the elapsed time counts the second
// that has begun, so that a run never shows "0 sec" done.
QString elapsedText(double ElapsedDays)
{
    return DurationToStr(1, ElapsedDays + 1.0 / SecsPerDay);
}

// Halves to even, as the run time rounds.
int roundToInt(double Value)
{
    return static_cast<int>(std::nearbyint(Value));
}

} // namespace

void TProgressStack::Push(TProgressMode Mode, int Count, const QString& Caption, const QString& TerminateMsg)
{
    if (Mode == pmNone || Mode == pmCursor)
        Count = 0;
    else if (Mode == pmLog)
        Count = 1;
    FStack.append(TProgressLevel{Mode, 0, Count, Caption, TerminateMsg});
}

void TProgressStack::Pop()
{
    if (!FStack.isEmpty())
        FStack.removeLast();
}

void TProgressStack::Increment(int Step)
{
    if (FStack.isEmpty())
        return;
    FStack.last().Value += Step;
    FTotalCount += Step;
    ++FTotalTick;
}

void TProgressStack::SetTo(int Value)
{
    if (FStack.isEmpty())
        return;
    FStack.last().Value = Value;
    FTotalCount = Value;
    ++FTotalTick;
}

QString TProgressStack::Caption() const
{
    QString caption;
    for (const TProgressLevel& level : FStack)
        caption = ConcatWithSep(caption, level.Caption, QStringLiteral(" - "));
    return caption;
}

double TProgressStack::Percent() const
{
    double percent = 0;
    double weight = 100;
    for (const TProgressLevel& level : FStack) {
        if (level.Count < 1)
            break;
        percent += double(level.Value) / level.Count * weight;
        weight /= level.Count;
    }
    // A run shows 100 % when all of it is done, not when an inner part is
    // (an export's read before its files are closed).
    if (percent > 99)
        for (const TProgressLevel& level : FStack)
            if (level.Count >= 1 && level.Value < level.Count)
                return 99;
    return percent;
}

TProgressView TProgressStack::View(double ElapsedDays) const
{
    TProgressView view;
    view.Caption = Caption();
    if (FStack.isEmpty())
        return view;
    if (Outermost().Count < 1) {
        view.Marquee = true;
        view.Position = FTotalTick % 100;
        view.PercentText = FloatToStrGrouped(0, false, FTotalCount);
        view.AppTitle = view.Caption;
        view.TimeText = elapsedText(ElapsedDays);
        return view;
    }
    const double percent = Percent();
    if (Innermost().Mode == pmProgress)
        view.Position = roundToInt(percent);
    view.PercentText = QString::number(roundToInt(percent)) + QStringLiteral(" %");
    view.AppTitle = view.PercentText + QLatin1Char(' ') + view.Caption;
    if (percent > 0)
        view.TimeText = elapsedText(ElapsedDays) + QStringLiteral(" / ") + DurationToStr(1, ElapsedDays * 100 / percent);
    return view;
}

TProgressView TProgressStack::FinalView(double ElapsedDays) const
{
    TProgressView view;
    view.Caption = Caption();
    view.Position = 100;
    const bool counted = !FStack.isEmpty() && Outermost().Count >= 1;
    // A run without a count ends with its number of steps grouped as while
    // it ran ("20 121"), not to be read as a percentage.
    view.PercentText = counted ? QStringLiteral("100%") : FloatToStrGrouped(0, false, FTotalCount);
    view.TimeText = elapsedText(ElapsedDays);
    return view;
}
