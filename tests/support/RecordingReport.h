#pragma once
// A report service that records every run instead of showing it, registered
// while the object lives: what the caller handed over (group, template,
// variables, the main data source's records counted at the call) and an
// answer for the designer.
#include "kernel/base/FastReportIntf.h"
#include "kernel/ida/IdaIntf.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace karbo::test {

struct TReportRun
{
    bool Design = false;
    QString Group;
    TTemplateCfg Template;
    TfrReportArgs Args;
    int MainRecords = -1; // the records of the main source, counted from its first one
};

class TRecordingReport : public IFastReport
{
public:
    QList<TReportRun> Runs;
    // What Design answers; Designed, when set, becomes the template.
    bool DesignAnswer = false;
    TTemplateCfg Designed;

    void Preview(const QString& GroupName, const TTemplateCfg& Template, const TfrReportArgs& Args) override
    {
        record(false, GroupName, Template, Args);
    }
    bool Design(const QString& GroupName, TTemplateCfg& Template, const TfrReportArgs& Args) override
    {
        record(true, GroupName, Template, Args);
        if (DesignAnswer && !Designed.Name.isEmpty())
            Template = Designed;
        return DesignAnswer;
    }
    // The value of a variable of the last run; invalid when it has none.
    QVariant Variable(const QString& Name) const
    {
        if (Runs.isEmpty())
            return QStringLiteral("<no run>");
        for (const TfrAppVariable& v : Runs.constLast().Args.AppVariables)
            if (v.Name == Name)
                return v.Value;
        return QStringLiteral("<no variable>");
    }

    static int CountRecords(const IidaDataSourcePtr& Source)
    {
        if (!Source)
            return -1;
        const IidaDataSourcePtr cursor = Source->Duplicate();
        std::vector<char> rec(size_t(cursor->GetRecordSize()), 0);
        int n = 0;
        for (bool more = cursor->First(); more && cursor->RecordRead(rec.data(), false); more = cursor->Next()) {
            ++n;
            cursor->RecordNullDynFields(rec.data());
        }
        return n;
    }

private:
    void record(bool Design, const QString& Group, const TTemplateCfg& Template, const TfrReportArgs& Args)
    {
        Runs.append({Design, Group, Template, Args, CountRecords(Args.DataSource)});
    }
};

// Registers a recording service for the scope and puts the previous back.
class TRecordingReportScope
{
public:
    TRecordingReportScope() : FPrevious(SetFastReport(Report)) {}
    ~TRecordingReportScope() { SetFastReport(FPrevious); }
    TRecordingReportScope(const TRecordingReportScope&) = delete;
    TRecordingReportScope& operator=(const TRecordingReportScope&) = delete;

    std::shared_ptr<TRecordingReport> Report = std::make_shared<TRecordingReport>();

private:
    IFastReportPtr FPrevious;
};

} // namespace karbo::test
