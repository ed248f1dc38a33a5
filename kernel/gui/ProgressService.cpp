/*
 * Passes each progress call straight on to a TfrmProgress dialog that the service owns. No
 * progress state is kept here: the value, caption, log and interruption flag are all read from the
 * dialog, so what the caller sees is what the dialog holds at that moment.
 */
#include "kernel/gui/ProgressService.h"

#include "kernel/gui/ProgressForm.h"

// The dialog has no owner: it lives exactly as long as the service.
TProgress::TProgress() : FDialog(std::make_unique<TfrmProgress>()) {}

// Defined here and not in the header, because destroying the unique_ptr needs the full
// TfrmProgress type, which the header only declares.
TProgress::~TProgress() = default;

void TProgress::SetValue(int Value) { FDialog->SetValue(Value); }
int TProgress::GetValue() const { return FDialog->Value(); }
bool TProgress::Interrupted() const { return FDialog->Interrupted(); }
QString TProgress::TerminateMsg() const { return FDialog->TerminateMsg(); }
void TProgress::SetTerminateMsg(const QString& Value) { FDialog->SetTerminateMsg(Value); }
QString TProgress::Caption() const { return FDialog->windowTitle(); }
void TProgress::SetCaption(const QString& Value) { FDialog->setWindowTitle(Value); }

void TProgress::Execute(int aMaxCount, const QString& aCaption, bool aCanBreak)
{
    FDialog->Execute(aMaxCount, aCaption, aCanBreak);
}

void TProgress::Execute(const QString& aCaption, const QString& aProcessCaption, bool aCanBreak)
{
    FDialog->Execute(aCaption, aProcessCaption, aCanBreak);
}

void TProgress::ExecuteMultiple(int aStepCount, const QString& aCaption, bool aCanBreak)
{
    FDialog->ExecuteMultiple(aStepCount, aCaption, aCanBreak);
}

void TProgress::ExecuteSubProcess(int aMaxCount, const QString& aProcessCaption)
{
    FDialog->ExecuteSubProcess(aMaxCount, aProcessCaption);
}

void TProgress::ShowLog() { FDialog->ShowLog(); }
bool TProgress::LogIsEmpty() const { return FDialog->LogIsEmpty(); }
void TProgress::Terminate() { FDialog->Terminate(); }
void TProgress::Increment(int aStep) { FDialog->Increment(aStep); }
void TProgress::IncrementMutliple(int aStep) { FDialog->IncrementMultiple(aStep); }
void TProgress::AddMsgToLog(const QString& aText) { FDialog->AddMsgToLog(aText); }

// Each call builds a separate service with its own dialog, which goes away when the last
// IProgressPtr to it is released.
IProgressPtr CreateProgress() { return std::make_shared<TProgress>(); }
