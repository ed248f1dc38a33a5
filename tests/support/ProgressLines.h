#pragma once
// A progress presenter whose display keeps the lines of the run's message
// list as they come (a warning begins "<icon=491> ", an error "<icon=157> ").
#include "kernel/base/Exceptions.h"
#include "kernel/forms/cfg/Progress.h"

#include <QStringList>
#include <memory>

namespace karbo::test {

class TProgressLines : public TProgressPresenter
{
public:
    class TDialog : public IProgressDialog
    {
    public:
        explicit TDialog(QStringList& Lines) : FLines(Lines) {}
        void ProgressInit(TProgressMode, int, const QString&, const QString&) override {}
        void ProgressDone() override {}
        void ProgressMessage(const QString& LogText) override { FLines << LogText; }
        bool ProgressMessagesExists() const override { return !FLines.isEmpty(); }
        void ProgressMessagesClear() override { FLines.clear(); }
        void ProgressIncrement(int) override {}
        void ProgressSetTo(int) override {}
        void ProgressUpdate() override {}

    private:
        QStringList& FLines;
    };
    std::unique_ptr<IProgressDialog> CreateDialog() override { return std::make_unique<TDialog>(Lines); }
    QStringList Lines;
};

// A display that interrupts the run after Steps increments.
class TInterruptingLines : public TProgressLines
{
public:
    explicit TInterruptingLines(int Steps) : FSteps(Steps) {}
    class TDialog : public TProgressLines::TDialog
    {
    public:
        TDialog(QStringList& Lines, int Steps) : TProgressLines::TDialog(Lines), FLeft(Steps) {}
        void ProgressIncrement(int) override
        {
            if (--FLeft == 0)
                ::ProgressInterrupt();
        }

    private:
        int FLeft;
    };
    std::unique_ptr<IProgressDialog> CreateDialog() override { return std::make_unique<TDialog>(Lines, FSteps); }

private:
    int FSteps;
};

// A display whose Nth step (an increment or a move of the bar) fails, as a
// full disk or a lost server would in the middle of a run.
class TFailingLines : public TProgressLines
{
public:
    explicit TFailingLines(int Step) : FStep(Step) {}
    class TDialog : public TProgressLines::TDialog
    {
    public:
        TDialog(QStringList& Lines, int& Left) : TProgressLines::TDialog(Lines), FLeft(Left) {}
        void ProgressIncrement(int) override { Step(); }
        void ProgressSetTo(int) override { Step(); }

    private:
        void Step()
        {
            if (--FLeft == 0)
                throw Exception(QStringLiteral("Zápis selhal uprostřed importu."));
        }
        int& FLeft;
    };
    std::unique_ptr<IProgressDialog> CreateDialog() override { return std::make_unique<TDialog>(Lines, FStep); }

private:
    int FStep;
};

} // namespace karbo::test
