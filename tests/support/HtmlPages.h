#pragma once
// Collects the HTML report pages shown while the object lives, as text read
// from their windows-1250 files, instead of opening the report window.
#include "kernel/base/CommonTypes.h"
#include "kernel/forms/HtmlReport.h"

#include <QFile>
#include <QStringList>

namespace karbo::test {

class THtmlPagesScope
{
public:
    THtmlPagesScope() : FPrevious(THtmlReport::ShowWindow)
    {
        THtmlReport::ShowWindow = [this](const QString&, const QString& FileName, const QStringList&) {
            QFile f(FileName);
            if (!f.open(QIODevice::ReadOnly))
                return;
            QByteArray bytes = f.readAll();
            Pages << AnsiBytesToStr(bytes);
        };
    }
    ~THtmlPagesScope() { THtmlReport::ShowWindow = FPrevious; }
    THtmlPagesScope(const THtmlPagesScope&) = delete;
    THtmlPagesScope& operator=(const THtmlPagesScope&) = delete;

    QStringList Pages;

private:
    decltype(THtmlReport::ShowWindow) FPrevious;
};

} // namespace karbo::test
