#pragma once
// Small helpers shared by the test suites.
#include <QString>
#include <QTemporaryDir>
#include <QByteArray>
#include <memory>
#include <ostream>

// Readable failure messages for Qt's text and bytes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << "bytes[" << b.toHex(' ').toStdString() << ']'; }

namespace karbo::test {

// A fresh temporary folder, removed when the object goes.
class TempDir
{
public:
    TempDir();
    QString path() const { return FDir->path(); }
    QString file(const QString& name) const { return FDir->filePath(name); }

private:
    std::unique_ptr<QTemporaryDir> FDir;
};

} // namespace karbo::test
