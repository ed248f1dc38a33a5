// The batch export inside this process between two in-process servers over
// two data folders: every collision place of A's "MistaStretu" with its
// sketch moves to B's; the same folder twice is the same server and stops
// the export; every client is gone afterwards, also after an exception.
#include "accidents/app/KarbolinexActions.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Paths.h"
#include "kernel/server/AscServerLibrary.h"
#include "tests/accidents/app/CentralWorld.h"

#include <gtest/gtest.h>

namespace centralexporttest {

namespace {

using namespace central_world;

class CentralExport : public CentralWorld
{
protected:
    void SetUp() override
    {
        CentralWorld::SetUp();
        FOldOverride = ConnectionFileOverride;
        ConnectionFileOverride = Dir.file(QStringLiteral("karbolinex.asc"));
        FPresenter = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
                Shown << Msg;
                return true;
            });
    }
    void TearDown() override
    {
        FPresenter.reset();
        ConnectionFileOverride = FOldOverride;
        CentralWorld::TearDown();
    }
    bool Run(const std::function<bool(TKarbolinexActions::TMoveStep)>& Fault = {})
    {
        std::unique_ptr<TKarbolinexActions> module(TKarbolinexActions::CreateBatch(nullptr));
        module->MoveFault = Fault;
        const IMapInterfacePtr before = Map;
        const bool ok = module->ExportViRudAll(QStringLiteral("Karbolinex"));
        EXPECT_EQ(Map, before) << "the thread's registry comes back";
        EXPECT_FALSE(module->LDB || module->LADB || module->LF || module->LAF || module->LZ || module->LAZ);
        return ok;
    }
    QStringList Shown;

private:
    QString FOldOverride;
    std::unique_ptr<TMessagePresenterScope> FPresenter;
};

TEST_F(CentralExport, EveryPlaceWithItsSketchMovesToTheCentralFolder)
{
    Seed(Folder("A"), 3, 2);
    ASSERT_EQ(Count(Folder("A")), (TCounts{3, 6, 3, 6}));
    EXPECT_TRUE(Run()) << Shown.join(u'\n').toStdString();
    // Only what moved is said.
    ASSERT_EQ(Shown.size(), 1) << Shown.join(u'\n').toStdString();
    EXPECT_TRUE(Shown.first().endsWith(QStringLiteral(" přesunuto míst střetů: 3 z 3."))) << Shown.first().toStdString();
    EXPECT_EQ(Count(Folder("A")), (TCounts{0, 0, 0, 0}));
    EXPECT_EQ(Count(Folder("B")), (TCounts{3, 6, 3, 6}));
    EXPECT_EQ(AscServerLibraryUseCount(), 0) << "both clients disconnected";
}

// A place whose row the central table refuses stays with its row at home:
// the summary counts it out.
TEST_F(CentralExport, APlaceWhoseRowIsRefusedIsNotCountedAsMoved)
{
    Seed(Folder("A"), 3, 0);
    int writes = 0;
    EXPECT_TRUE(Run([&writes](TKarbolinexActions::TMoveStep Step) {
        return Step == TKarbolinexActions::msRecordWrite && ++writes == 2;
    }));
    EXPECT_TRUE(Shown.join(u'\n').contains(QStringLiteral(" přesunuto míst střetů: 2 z 3."))) << Shown.join(u'\n').toStdString();
}

TEST_F(CentralExport, TheSameFolderIsTheSameServer)
{
    Seed(Folder("A"), 1, 1);
    WriteFile("karbolinex.cen", "[Connection]\naddress=<dll>\nport=8403\ndata-path=" + Folder("A").toUtf8() + "\n");
    EXPECT_FALSE(Run());
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Zdrojový a centrální server jsou totožné!")});
    EXPECT_EQ(Count(Folder("A")), (TCounts{1, 1, 1, 1}));
    EXPECT_EQ(AscServerLibraryUseCount(), 0);
}

TEST_F(CentralExport, WithoutACentralFileTheProgramsOwnServerIsMet)
{
    Seed(Folder("A"), 1, 0);
    QFile::remove(Dir.file(QStringLiteral("karbolinex.cen")));
    EXPECT_FALSE(Run());
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Zdrojový a centrální server jsou totožné!")});
    EXPECT_EQ(Count(Folder("A")), (TCounts{1, 0, 1, 0}));
}

TEST_F(CentralExport, AnExceptionLeavesNoClientAndNoOpenTable)
{
    Seed(Folder("A"), 2, 1);
    EXPECT_THROW(Run([](TKarbolinexActions::TMoveStep Step) -> bool {
                     if (Step == TKarbolinexActions::msRecordWrite)
                         throw Exception(QStringLiteral("injected"));
                     return false;
                 }),
                 Exception);
    EXPECT_EQ(AscServerLibraryUseCount(), 0);
    // The first place's object had moved when the exception came; its row
    // and the second place stay in A.
    const TCounts a = Count(Folder("A")), b = Count(Folder("B"));
    EXPECT_EQ(a.Rows, 2);
    EXPECT_EQ(b.Places, 1);
    EXPECT_EQ(a.Places, 1);
}

} // namespace

} // namespace centralexporttest
