#pragma once
// The code-book manager on a real store of the embedded engine, reached as
// the program reaches it: through the thread's service registry with the
// database manager and the application-server client.
#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/display/MapInterface.h"
#include "kernel/ida/IdaManager.h"
#include "support/StandInWorld.h"
#include "support/TestSupport.h"
#include "support/EngineSession.h"

#include <gtest/gtest.h>

// One class in every test file, so that the files of one binary share its suite.
namespace codebook_fixture {

inline const QString AppName = QStringLiteral("Karbolinex");
inline const QString Db = QStringLiteral("AppData");
inline const QString Table = QStringLiteral("CodeBook");
inline const QString Book = QStringLiteral("Kraje");

struct Item
{
    int64_t Code;
    int64_t Parent;
    int32_t Order;
    QString Text;
};

class CodeBookMgr : public testing::Test, protected karbo::test::TStandInWorld<>
{
protected:
    CodeBookMgr() : TStandInWorld(AppName, Db) {}

    void SetUp() override
    {
        ASSERT_TRUE(Start({Db}));
        Install();
        TIdaError e;
        Mgr = TCodeBookMgr::Open(Db, Table, QString(), true, e);
        ASSERT_TRUE(Mgr) << IdaErrorToStr(e).toStdString();
    }

    void TearDown() override
    {
        Mgr.reset();
        Stop();
    }

    void Put(const QString& Name, const std::vector<Item>& Items)
    {
        for (const Item& i : Items) {
            TCodeBookRec rec;
            rec.CodeBookName = Name;
            rec.CodeBookCaption = QStringLiteral("Číselník\\") + Name;
            rec.Code = i.Code;
            rec.ParentCode = i.Parent;
            rec.Order = i.Order;
            rec.Text = i.Text;
            ASSERT_TRUE(Mgr->Write(rec)) << i.Code;
        }
    }

    ICodeBookMgrPtr Mgr;
};

// A session of a database manager of its own, as another user's program
// has: for tests of two writers on one store.
inline IidaSessionPtr OpenOwnSession(const std::shared_ptr<TidaManager>& Ida)
{
    AddEngineSession(*Ida, QStringLiteral("Writer"));
    return Ida->SessionOpen(QStringLiteral("Writer"));
}

} // namespace codebook_fixture
using namespace codebook_fixture;
