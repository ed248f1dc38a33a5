// A classic guard rather than #pragma once: the precompiled test header
// includes this file, and a precompiled header cached from another checkout
// names it by that checkout's path, which #pragma once takes for a second file.
#ifndef KARBO_TESTS_SUPPORT_TESTSUPPORT_H
#define KARBO_TESTS_SUPPORT_TESTSUPPORT_H
// Small helpers shared by the test suites.
#include <QString>
#include <QTemporaryDir>
#include <QByteArray>
#include <memory>
#include <ostream>

// Readable failure messages for Qt's text and bytes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << "bytes[" << b.toHex(' ').toStdString() << ']'; }

#include <string>

namespace karbo::test {

// Names the cases of a parameterised test by their own short names (the
// case's `name` member), so that a failure says which case it was.
struct CaseName
{
    template <class TInfo>
    std::string operator()(const TInfo& Info) const
    {
        return std::string(Info.param.name);
    }
};

// A fresh temporary folder, removed when the object goes.
class TempDir
{
public:
    TempDir();
    // A fresh folder named after Template (a path ending in XXXXXX).
    explicit TempDir(const QString& Template);
    QString path() const { return FDir->path(); }
    QString file(const QString& name) const { return FDir->filePath(name); }

private:
    std::unique_ptr<QTemporaryDir> FDir;
};

} // namespace karbo::test

#endif // KARBO_TESTS_SUPPORT_TESTSUPPORT_H
