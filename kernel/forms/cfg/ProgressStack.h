#pragma once
// The levels that a progress display keeps and what they add up to on
// screen: one bar for all levels, the joined captions, the percentage and the
// elapsed and estimated time. Kept apart from the widgets so that the
// arithmetic can be checked without a screen.
#include "kernel/base/CommonTypes.h"

#include <QList>
#include <QString>
#include <optional>

struct TProgressLevel
{
    TProgressMode Mode = pmNone;
    int Value = 0;  // steps done
    int Count = 0;  // steps expected; below 1: not known
    QString Caption;
    QString TerminateMsg;
};

// What the display shows at one moment. An empty optional leaves what is
// shown as it is.
struct TProgressView
{
    QString Caption;            // the form caption: every level's caption
    bool Marquee = false;       // the bar moves without telling how far
    std::optional<int> Position;  // 0..100 (with a marquee: the tick)
    QString PercentText;
    QString AppTitle;
    std::optional<QString> TimeText;
};

class TProgressStack
{
public:
    // A new innermost level. Levels that show no bar do not count steps
    // (pmNone, pmCursor); a message list counts as one step (pmLog).
    void Push(TProgressMode Mode, int Count, const QString& Caption, const QString& TerminateMsg);
    // Removes the innermost level; nothing when none is open.
    void Pop();
    // The innermost level moves on; the totals count every report.
    void Increment(int Step);
    void SetTo(int Value);

    bool IsEmpty() const { return FStack.isEmpty(); }
    int Depth() const { return int(FStack.size()); }
    // Outermost first; only while not empty.
    const TProgressLevel& Level(int Index) const { return FStack.at(Index); }
    const TProgressLevel& Outermost() const { return FStack.first(); }
    const TProgressLevel& Innermost() const { return FStack.last(); }
    // Sum of all steps reported, and number of reports.
    int TotalCount() const { return FTotalCount; }
    int TotalTick() const { return FTotalTick; }

    // The captions of all levels, outermost first, joined with " - ".
    QString Caption() const;
    // All levels as one percentage: each level with a count splits the share
    // of one step of the level above it. 0 while no level has a count.
    double Percent() const;
    // What is shown during the work, ElapsedDays after the start.
    TProgressView View(double ElapsedDays) const;
    // What is shown when the outermost level closes.
    TProgressView FinalView(double ElapsedDays) const;

private:
    QList<TProgressLevel> FStack;
    int FTotalCount = 0;
    int FTotalTick = 0;
};
