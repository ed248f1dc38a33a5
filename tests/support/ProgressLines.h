#pragma once
// A progress presenter whose display keeps the lines of the run's message
// list as they come (a warning begins "<icon=491> ", an error "<icon=157> ").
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

} // namespace karbo::test
