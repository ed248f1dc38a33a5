#pragma once
// Small helpers shared by the test suites.
#include <QString>
#include <QTemporaryDir>
#include <memory>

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
