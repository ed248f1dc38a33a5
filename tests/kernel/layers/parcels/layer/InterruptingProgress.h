#pragma once
// A progress display that notes how it was opened and the message lines it
// got, and interrupts the run after Limit steps (never with a negative Limit).
#include "kernel/forms/cfg/Progress.h"

#include <QStringList>

#include <memory>

namespace partest {

class TInterruptingProgress : public TProgressPresenter
{
public:
    class TDialog : public IProgressDialog
    {
    public:
        explicit TDialog(TInterruptingProgress& Owner) : FOwner(Owner) {}
        void ProgressInit(TProgressMode, int Count, const QString& Caption, const QString& TerminateMsg) override
        {
            FOwner.Count = Count;
            FOwner.Caption = Caption;
            FOwner.Question = TerminateMsg;
        }
        void ProgressDone() override {}
        void ProgressMessage(const QString& Text) override
        {
            const int icon = Text.startsWith(QLatin1String("<icon=")) ? int(Text.indexOf(QLatin1String("> "))) : -1;
            FOwner.Messages << (icon >= 0 ? Text.mid(icon + 2) : Text);
        }
        bool ProgressMessagesExists() const override { return false; }
        void ProgressMessagesClear() override {}
        void ProgressIncrement(int Step) override
        {
            FOwner.Steps += Step;
            if (FOwner.Limit >= 0 && FOwner.Steps >= FOwner.Limit)
                ProgressInterrupt();
        }
        void ProgressSetTo(int) override {}
        void ProgressUpdate() override {}

    private:
        TInterruptingProgress& FOwner;
    };
    std::unique_ptr<IProgressDialog> CreateDialog() override { return std::make_unique<TDialog>(*this); }
    int Limit = -1;
    int Steps = 0;
    int Count = 0;
    QString Caption;
    QString Question;
    // The message lines of the run as the display got them, icons removed.
    QStringList Messages;
};

} // namespace partest
