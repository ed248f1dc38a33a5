#pragma once
// The one exception hierarchy of the system. Every error that the program
// raises derives from Exception and carries a user-readable Message().
#include <QString>
#include <QByteArray>
#include <exception>

class Exception : public std::exception
{
public:
    explicit Exception(const QString& msg) : FMessage(msg), FUtf8(msg.toUtf8()) {}
    ~Exception() override = default;

    const QString& Message() const noexcept { return FMessage; }
    void SetMessage(const QString& msg)
    {
        FMessage = msg;
        FUtf8 = msg.toUtf8();
    }
    // The class name that messages about unexpected errors show.
    virtual QString ClassName() const { return QStringLiteral("Exception"); }
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

// Declares an exception class with its own ClassName().
#define KARBO_DECLARE_EXCEPTION(Name, Base)                                  \
    class Name : public Base                                                 \
    {                                                                        \
    public:                                                                  \
        using Base::Base;                                                    \
        QString ClassName() const override { return QStringLiteral(#Name); } \
    };

// Cancels the running operation silently: nobody shows it to the user.
class EAbort : public Exception
{
public:
    EAbort() : Exception(QStringLiteral("Operation aborted")) {}
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EAbort"); }
};

KARBO_DECLARE_EXCEPTION(EConvertError, Exception)
KARBO_DECLARE_EXCEPTION(ERangeError, Exception)
KARBO_DECLARE_EXCEPTION(EInOutError, Exception)
KARBO_DECLARE_EXCEPTION(EListError, Exception)
KARBO_DECLARE_EXCEPTION(EArgumentException, Exception)

// Raises EAbort: the silent way out of an operation the user cancelled.
[[noreturn]] inline void Abort() { throw EAbort(); }

// The text of any exception for a log line or a message: the message of ours,
// what() (taken as UTF-8) of the others.
inline QString ExceptionText(const std::exception& E)
{
    if (const auto* e = dynamic_cast<const Exception*>(&E))
        return e->Message();
    return QString::fromUtf8(E.what());
}
