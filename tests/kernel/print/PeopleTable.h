/*
 * Builds a throwaway database for one test and takes it down again. The constructor registers the
 * driver, opens a session, creates the database in the temporary folder and adds the records. The
 * destructor opens the session by the same name to delete the database, which is why Session and
 * Mgr are kept next to Table.
 */
#pragma once
// A table of the real embedded engine in a temporary folder, the data source
// of the report tests: "Id" (caption "Číslo"), "Name" ("Jméno") and "Note"
// (no caption), with the records given.
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/ida/IdaSession.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace printtest {

struct TPeopleTable
{
    // Declared first, so the folder is destroyed last, after the table and the manager are gone.
    karbo::test::TempDir Dir;
    std::shared_ptr<TidaManager> Mgr = std::make_shared<TidaManager>();
    IidaTablePtr Table;
    QString Session;

    explicit TPeopleTable(const QString& SessionName, const std::vector<std::pair<int, QString>>& Records = {})
        : Session(SessionName)
    {
        TidaNexusSession::RegisterDriver();
        TidaSessionConfig cfg;
        cfg.Name = Session;
        cfg.DBType = stNexus4;
        cfg.ConnType = ctLocalServer;
        EXPECT_TRUE(Mgr->SessionAdd(cfg));
        EXPECT_TRUE(Mgr->SessionOpen(Session)->DatabaseCreate(QStringLiteral("data"), {Dir.path()}));
        const TidaFields fields = MakeIdaFields({
            TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo"),
            TidaField::Make("Name", "", idaUniString, 40, fmData, "Jméno"),
            TidaField::Make("Note", "", idaUniString, 40, fmData, ""),
        });
        const TidaIndices indices =
            MakeIdaIndices({TidaIndex::Make("ById", "Id", "Podle čísla", true, true, false, false)});
        Table = Mgr->TableOpen(Session, QStringLiteral("data"), QStringLiteral("People"), QString(), fields, indices,
                               TidaTableInfo(), {ooCanCreate}, nullptr, nullptr);
        EXPECT_NE(Table, nullptr);
        // A constructor cannot use ASSERT_NE, so this return keeps a failed open from
        // dereferencing null.
        if (!Table)
            return;
        // One zeroed buffer serves all records; RecordNull clears it after each add, and Note is
        // not set.
        std::vector<char> rec(size_t(Table->GetRecordSize()), 0);
        for (const auto& [id, name] : Records) {
            Table->SetValue(rec.data(), QStringLiteral("Id"), id);
            Table->SetValue(rec.data(), QStringLiteral("Name"), name);
            EXPECT_TRUE(Table->RecordAdd(rec.data()));
            Table->RecordNull(rec.data());
        }
    }
    ~TPeopleTable()
    {
        // The table is released before its database is deleted.
        Table.reset();
        if (IidaSessionPtr s = Mgr->SessionOpen(Session))
            s->DatabaseDelete(QStringLiteral("data"));
        Mgr.reset();
    }
    TPeopleTable(const TPeopleTable&) = delete;
    TPeopleTable& operator=(const TPeopleTable&) = delete;
};

} // namespace printtest
