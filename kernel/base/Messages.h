#pragma once
// The message routines through which every error, warning, information and
// question reaches the user. Errors, warnings and informations also go to the
// log. The dialog itself belongs to the widget layer: it installs itself as
// the message presenter, and tests install one that picks the answer.
#include "kernel/base/Exceptions.h"
#include "kernel/base/Format.h"
#include "kernel/base/Log.h"
#include "kernel/base/Records.h"

#include <QString>
#include <exception>
#include <functional>

// Kinds of the message dialog: error, warning, information, attention,
// Yes/No question, Yes/No/Cancel question.
enum TAniDialogType { dtERR, dtWRN, dtINF, dtATT, dtQST, dtTSQ };
// Horizontal alignment of the lines of a message.
enum TMsgAlign { maLeft, maCenter, maRight };

// Shows a message dialog. Returns true unless the dialog ended with Cancel
// (the "Ne" button of a Yes/No question counts as Cancel). Checked: for dtTSQ
// true exactly when the user chose "Ano"; for the other kinds true when the
// dialog did not end with Cancel and the check box was checked.
using TMessagePresenter =
    std::function<bool(TAniDialogType Kind, TMsgAlign Align, const QString& Caption, const QString& Msg,
                       int CountDown, bool ShowCheckBox, bool DisableNoWhenChecked, bool& Checked)>;

// Installs the presenter and returns the one it replaces. Without any, a
// message goes to the standard error output and is answered with Cancel.
TMessagePresenter SetMessagePresenter(TMessagePresenter Presenter);
// Shows a dialog through the installed presenter.
bool PresentMessage(TAniDialogType Kind, TMsgAlign Align, const QString& Caption, const QString& Msg,
                    int CountDown, bool ShowCheckBox, bool DisableNoWhenChecked, bool& Checked);

// Installs a presenter for the lifetime of the object and puts the previous
// one back afterwards.
class TMessagePresenterScope
{
public:
    explicit TMessagePresenterScope(TMessagePresenter Presenter)
        : FPrevious(SetMessagePresenter(std::move(Presenter)))
    {
    }
    ~TMessagePresenterScope() { SetMessagePresenter(std::move(FPrevious)); }
    TMessagePresenterScope(const TMessagePresenterScope&) = delete;
    TMessagePresenterScope& operator=(const TMessagePresenterScope&) = delete;

private:
    TMessagePresenter FPrevious;
};

// The application title that leads every dialog caption.
QString ApplicationTitle();

// Per thread, off at start. While on, no dialog is shown: errors, warnings
// and informations are only logged, questions answer No and log that they
// were asked.
extern thread_local bool QuietMode;

// The text-only routines show their text as it is: a text made of a file
// name, a value read or a user's input is never taken for a format, so a
// "%" in it is shown, not interpreted. The Fmt routines format; a format
// that does not fit its arguments raises EConvertError before anything is
// shown or logged.
void MessageError(const QString& Text);
void MessageErrorFmt(const QString& Fmt, const TVarRecs& Args, int CountDown = 0);
void MessageWarning(const QString& Text);
void MessageWarningFmt(const QString& Fmt, const TVarRecs& Args, int CountDown = 0);
void MessageInfo(const QString& Text);
void MessageInfoFmt(const QString& Fmt, const TVarRecs& Args, int CountDown = 0);
// True for "Ano".
bool MessageQuestion(const QString& Text);
bool MessageQuestionFmt(const QString& Fmt, const TVarRecs& Args);
// Shows Text as it is (no formatting). False when cancelled; Yes is true for
// "Ano" and false for "Ne" or a cancel.
bool MessageQuestionCancel(const QString& Text, bool& Yes);

inline void MessageErrorFmt(const QString& Fmt, std::initializer_list<TVarRec> Args, int CountDown = 0)
{
    MessageErrorFmt(Fmt, TVarRecs(Args), CountDown);
}
inline void MessageWarningFmt(const QString& Fmt, std::initializer_list<TVarRec> Args, int CountDown = 0)
{
    MessageWarningFmt(Fmt, TVarRecs(Args), CountDown);
}
inline void MessageInfoFmt(const QString& Fmt, std::initializer_list<TVarRec> Args, int CountDown = 0)
{
    MessageInfoFmt(Fmt, TVarRecs(Args), CountDown);
}
inline bool MessageQuestionFmt(const QString& Fmt, std::initializer_list<TVarRec> Args)
{
    return MessageQuestionFmt(Fmt, TVarRecs(Args));
}

// A table or file that could not be opened; the file name is shown literally.
void MessageOpenError(const QString& What, const QString& Database, const QString& FileName,
                      const TIdaError& Error);
void MessageOpenTableError(const QString& Database, const QString& Table, const TIdaError& Error);
void MessageOpenTableError(const TIdaFullName& Name, const TIdaError& Error);

// An exception that carries a finished message and can show it.
class EMsg : public Exception
{
public:
    EMsg(const QString& Fmt, const TVarRecs& Args);
    EMsg(const QString& Fmt, std::initializer_list<TVarRec> Args) : EMsg(Fmt, TVarRecs(Args)) {}
    // The text as it is, not a format.
    explicit EMsg(const QString& Text);

    const QString& Msg() const { return FMsg; }
    // Shows the finished message as an error, as it is.
    void Show() const;
    QString ClassName() const override { return QStringLiteral("EMsg"); }

private:
    QString FMsg;
};

[[noreturn]] void RaiseMsgFmt(const QString& Fmt, const TVarRecs& Args);
[[noreturn]] inline void RaiseMsgFmt(const QString& Fmt, std::initializer_list<TVarRec> Args)
{
    RaiseMsgFmt(Fmt, TVarRecs(Args));
}
// Raises an EMsg with Text as it is.
[[noreturn]] void RaiseMsg(const QString& Text);

// Shows and logs an exception that no caller handled, one that reached the
// event loop or the program's entry: the program goes on, or ends, with a
// word. An EAbort stays silent.
void ShowUnhandledException(std::exception_ptr E);

// A message as one plain line for a status bar: line breaks become "; " and
// tags are removed.
QString MessageToSingleLine(const QString& Text);

// The timing analysis is not part of this system.
void TrapShow();
void TrapClear();
