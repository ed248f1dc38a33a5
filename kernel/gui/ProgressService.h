#pragma once
// A progress service for one long operation that its caller drives step by
// step: the caller creates it, starts one kind of run, reports progress and
// messages, and at the end shows the log or ends the run. Its dialog keeps
// the rest of the program unusable meanwhile, yet the caller's code goes on
// running. Apart from the nested progress routines, which other code and
// the main window use.
#include <QString>

#include <memory>

class TfrmProgress;

class IProgress
{
public:
    virtual ~IProgress() = default;
    virtual void SetValue(int Value) = 0;
    virtual int GetValue() const = 0;
    virtual bool Interrupted() const = 0;
    virtual QString TerminateMsg() const = 0;
    virtual void SetTerminateMsg(const QString& Value) = 0;
    virtual QString Caption() const = 0;
    virtual void SetCaption(const QString& Value) = 0;
    // A counted run; a maximum of 0 shows a full meter at once.
    virtual void Execute(int aMaxCount, const QString& aCaption, bool aCanBreak) = 0;
    // A run of unknown length: a bar that bounces, with aProcessCaption (or
    // the count) on it.
    virtual void Execute(const QString& aCaption, const QString& aProcessCaption, bool aCanBreak) = 0;
    // A run of aStepCount steps, each started by ExecuteSubProcess and
    // counted on the sub-meter.
    virtual void ExecuteMultiple(int aStepCount, const QString& aCaption, bool aCanBreak) = 0;
    virtual void ExecuteSubProcess(int aMaxCount, const QString& aProcessCaption) = 0;
    // Shows the log and waits until the user closes the dialog.
    virtual void ShowLog() = 0;
    virtual bool LogIsEmpty() const = 0;
    virtual void Terminate() = 0;
    virtual void Increment(int aStep) = 0;
    virtual void IncrementMutliple(int aStep) = 0;
    virtual void AddMsgToLog(const QString& aText) = 0;
};
using IProgressPtr = std::shared_ptr<IProgress>;

class TProgress : public IProgress
{
public:
    TProgress();
    ~TProgress() override;

    void SetValue(int Value) override;
    int GetValue() const override;
    bool Interrupted() const override;
    QString TerminateMsg() const override;
    void SetTerminateMsg(const QString& Value) override;
    QString Caption() const override;
    void SetCaption(const QString& Value) override;
    void Execute(int aMaxCount, const QString& aCaption, bool aCanBreak) override;
    void Execute(const QString& aCaption, const QString& aProcessCaption, bool aCanBreak) override;
    void ExecuteMultiple(int aStepCount, const QString& aCaption, bool aCanBreak) override;
    void ExecuteSubProcess(int aMaxCount, const QString& aProcessCaption) override;
    void ShowLog() override;
    bool LogIsEmpty() const override;
    void Terminate() override;
    void Increment(int aStep) override;
    void IncrementMutliple(int aStep) override;
    void AddMsgToLog(const QString& aText) override;

    TfrmProgress& Dialog() const { return *FDialog; }

private:
    std::unique_ptr<TfrmProgress> FDialog;
};

// A new service with its hidden dialog.
IProgressPtr CreateProgress();
