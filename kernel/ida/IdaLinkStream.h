#pragma once
// A placeholder stream that stands for content kept in an outside file: put
// into a blob field it makes the table driver store only the link. It carries
// the file's name; reading or writing it as a stream is an error.
#include "kernel/base/Exceptions.h"
#include "kernel/base/IStream.h"

KARBO_DECLARE_EXCEPTION(EAbstractError, Exception)

class IFileLinkStream : public IStream
{
public:
    virtual QString GetFileName() const = 0;
};
using IFileLinkStreamPtr = std::shared_ptr<IFileLinkStream>;

class TFileLinkStream : public IFileLinkStream
{
public:
    explicit TFileLinkStream(const QString& FileName) : FFileName(FileName) {}
    static IStreamPtr Create(const QString& FileName) { return std::make_shared<TFileLinkStream>(FileName); }

    QString GetFileName() const override { return FFileName; }
    int64_t Read(void*, int64_t) override { abstract(); }
    int64_t Write(const void*, int64_t) override { abstract(); }
    int64_t Seek(int64_t, TStreamSeek) override { abstract(); }
    void SetSize(int64_t) override { abstract(); }

private:
    [[noreturn]] static void abstract() { throw EAbstractError(QStringLiteral("Abstract Error")); }
    QString FFileName;
};
