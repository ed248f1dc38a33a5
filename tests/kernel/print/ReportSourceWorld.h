#pragma once
// A data source for report output: a table of the real engine in a temporary
// folder with a name and a number per record, filled with as many records as
// a test asks.
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/ida/IdaSession.h"
#include "support/PdfTools.h"
#include "support/TestSupport.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace printtest {

using namespace karbo::test;

class TReportSource
{
public:
    // Records named by Names, numbered from 1.
    explicit TReportSource(const QStringList& Names)
    {
        TidaNexusSession::RegisterDriver();
        TidaSessionConfig cfg;
        cfg.Name = QStringLiteral("report");
        cfg.DBType = stNexus4;
        cfg.ConnType = ctLocalServer;
        EXPECT_TRUE(Mgr->SessionAdd(cfg));
        EXPECT_TRUE(
            Mgr->SessionOpen(QStringLiteral("report"))->DatabaseCreate(QStringLiteral("data"), {Dir.path()}));
        const TidaFields fields = MakeIdaFields({
            TidaField::Make("Cislo", "", idaInt32, 0, fmData, "Číslo"),
            TidaField::Make("Nazev", "", idaUniString, 40, fmData, "Název"),
        });
        const TidaIndices indices =
            MakeIdaIndices({TidaIndex::Make("ByCislo", "Cislo", "Podle čísla", true, true, false, false)});
        Table = Mgr->TableOpen(QStringLiteral("report"), QStringLiteral("data"), QStringLiteral("Nehody"), QString(),
                               fields, indices, TidaTableInfo(), {ooCanCreate}, nullptr, nullptr);
        EXPECT_NE(Table, nullptr);
        if (!Table)
            return;
        std::vector<char> rec(size_t(Table->GetRecordSize()), 0);
        for (int i = 0; i < Names.size(); ++i) {
            Table->RecordNull(rec.data());
            Table->SetValue(rec.data(), QStringLiteral("Cislo"), i + 1);
            Table->SetValue(rec.data(), QStringLiteral("Nazev"), Names[i]);
            EXPECT_TRUE(Table->RecordAdd(rec.data()));
        }
        Table->RecordNull(rec.data());
    }
    ~TReportSource()
    {
        Table.reset();
        if (IidaSessionPtr s = Mgr->SessionOpen(QStringLiteral("report")))
            s->DatabaseDelete(QStringLiteral("data"));
        Mgr.reset();
    }
    karbo::test::TempDir Dir;
    std::shared_ptr<TidaManager> Mgr = std::make_shared<TidaManager>();
    IidaTablePtr Table;
};

} // namespace printtest
