// The link table's browser over a real store: the table "MAPA_Qxu" in the
// stand-in world's database "Nehody", the right "Brw\QxuLap" registered for
// the users' group or not, the browser answered on screen.
#include "accidents/app/KarbolinexGrfAppInterface.h"
#include "accidents/data/QxuLap.h"
#include "accidents/data/RedNetRecords.h"
#include "accidents/dialogs/QxuLapBrw.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "support/StandInWorld.h"
#include "tests/accidents/data/AccidentDoubles.h"
#include "tests/kernel/browsers/gui/BrowserFormSupport.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace qxulapbrwtest {

namespace {

const QString cDb = QStringLiteral("Nehody");

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// A layer that knows just its active table and database. The browser is expected to derive the
// link table's name from it: MAPA gives MAPA_Qxu.
class TLayer : public ILayerGRF
{
public:
    // Changeable, so that a test can point the layer at a database that does not exist.
    QString Database = cDb;
    QString ActiveTableName() override { return QStringLiteral("MAPA"); }
    QString ActiveDatabaseName() override { return Database; }
    IGrfAppInterfacePtr GetApp() override { return nullptr; }
    QString ObjectName(const IMapObject&) override { return QString(); }
    QString ObjectName(const QString&, const TGrfIdt&) override { return QString(); }
    using ILayerGRF::ObjectName;
};

class QxuLapBrwTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Start({cDb}));
        ASSERT_TRUE(World.LogIn({{1, u("admin")}, {5, u("novak")}}, 5));
        World.Install();
        Map->SetLayers(Layers);
    }
    void TearDown() override { World.Stop(); }

    // Without this call the browser answers with MsgNoRight, so a test that wants it open has to
    // grant the right before calling Execute or Select.
    void Grant()
    {
        World.SysAdmin->RightsReg()->RegisterRight({u("Brw"), u("QxuLap")}, sgUsers,
                                                   {u("Seznamy"), u("Redukované úseky")});
    }
    // Writes the rows straight into the link table, bypassing the browser, and closes the file
    // before the browser opens it. The function returns void because the ASSERT_ macros require
    // that.
    void Put(const TQxuLapRecs& Rows)
    {
        TIdaError error;
        const IQxuLapFilePtr f =
            TQxuLapFile::Open(World.Ida->GetSession(World.Session), cDb, u("MAPA_Qxu"), true, error);
        ASSERT_TRUE(f);
        const IidaDataSourcePtr t = f->GetDataSource();
        for (const TQxuLapRec& r : Rows) {
            // A fresh buffer for each row, so no field value carries over from the previous one.
            TidaRecordBuffer b(t);
            ASSERT_TRUE(WriteRow(t->GetFieldList(), r, b.Data()));
            ASSERT_TRUE(f->RecordWrite(b.Data()));
        }
        f->Close();
    }

    karbo::test::TStandInWorld<TAppVarsAsc> World{u("Karbolinex"), cDb};
    std::shared_ptr<TGrfOnlyLayers<TLayer>> Layers = std::make_shared<TGrfOnlyLayers<TLayer>>();
    QStringList Shown;
    // Declared after Shown, which its lambda fills, so it is destroyed first and cannot write into
    // a list that is already gone.
    TMessagePresenterScope Presenter{
        [this](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
            Shown << Msg;
            return true;
        }};
};

TEST_F(QxuLapBrwTest, WithoutTheRightNothingOpens)
{
    Put({TQxuLapRec{3, 7, {101, 102}}});
    bool opened = false;
    // Should a browser open after all, its modal loop would fire this timer, which notes the fact
    // and closes the window, so the test fails instead of hanging.
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            opened = true;
            w->close();
        }
    });
    TQxuLapBrw::Execute();
    TQxuLapRec rec;
    EXPECT_FALSE(TQxuLapBrw::Select(rec));
    // Lets the timer fire when no modal loop has run, while the captured flag is still in scope.
    // Execute and Select each report the missing right, hence two equal messages.
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    EXPECT_EQ(Shown, (QStringList{TQxuLapBrw::MsgNoRight, TQxuLapBrw::MsgNoRight}));
}

TEST_F(QxuLapBrwTest, ATableThatCannotOpenIsReported)
{
    // The right is granted so that the failure comes from the missing database and not from the
    // check of rights.
    Grant();
    Layers->Grf->Database = u("Chybi");
    TQxuLapBrw::Execute();
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].contains(u("seznam úseků"))) << Shown[0].toStdString();
    EXPECT_TRUE(Shown[0].contains(u("MAPA_Qxu"))) << Shown[0].toStdString();
}

struct TCaptionCase
{
    const char* Name;
    // Value of the installation variable "zefu"; empty selects the plain caption, and TRUE in
    // capitals must count as switched on.
    const char* Zefu;
    const char* Caption;
};

void PrintTo(const TCaptionCase& c, std::ostream* os)
{
    *os << c.Name;
}

const TCaptionCase CaptionCases[] = {
    {"Plain", "", "Úseky silniční sítě připojené k úsekům QXU"},
    {"ZefuInCapitals", "TRUE", "Seznam úseků úplné sítě připojených k úsekům redukované sítě"},
};

class QxuLapBrwCaption : public QxuLapBrwTest, public testing::WithParamInterface<TCaptionCase>
{
};

// The whole table in the browser under the installation's caption.
TEST_P(QxuLapBrwCaption, ListsEveryLinkUnderTheInstallationsCaption)
{
    const TCaptionCase& c = GetParam();
    World.Asc->Vars.insert(u("zefu"), u(c.Zefu));
    Grant();
    Put({TQxuLapRec{3, 7, {101, 102}}, TQxuLapRec{5, 6, {200, 201}}});
    QString caption;
    // Starts at an impossible count, so a browser that did not appear cannot pass as an empty one.
    int rows = -1;
    // Has to be arranged before Execute, which does not return until the modal form is finished.
    karbo::test::WhileModal<TQxuLapBrw>([&](TQxuLapBrw& F) {
        caption = F.windowTitle();
        rows = int(F.IdaBrowser->RootNode()->Children.size());
    });
    TQxuLapBrw::Execute();
    EXPECT_EQ(caption, u(c.Caption));
    EXPECT_EQ(rows, 2);
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u("|")).toStdString();
}

// The case names become part of the test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, QxuLapBrwCaption, testing::ValuesIn(CaptionCases),
                         [](const testing::TestParamInfo<TCaptionCase>& i) { return std::string(i.param.Name); });

TEST_F(QxuLapBrwTest, SelectGivesTheConfirmedRow)
{
    Grant();
    Put({TQxuLapRec{3, 7, {101, 102}}, TQxuLapRec{5, 6, {200, 201}}});
    karbo::test::WhileModal<TQxuLapBrw>([&](TQxuLapBrw& F) {
        EXPECT_TRUE(F.OkBtn->isVisible());
        F.OkBtn->click();
    });
    // The request carries only the pair 200, 201. Pressing OK without moving in the list must fill
    // in the rest of that row, 5 and 6.
    TQxuLapRec rec{0, 0, {200, 201}};
    ASSERT_TRUE(TQxuLapBrw::Select(rec));
    EXPECT_EQ(rec, (TQxuLapRec{5, 6, {200, 201}}));
    karbo::test::WhileModal<TQxuLapBrw>([&](TQxuLapBrw& F) { F.CancelBtn->click(); });
    // The pair 101, 102 belongs to a stored row, so zeros left after Cancel prove that nothing was
    // copied from it.
    TQxuLapRec cancelled{0, 0, {101, 102}};
    EXPECT_FALSE(TQxuLapBrw::Select(cancelled));
    EXPECT_EQ(cancelled, (TQxuLapRec{0, 0, {101, 102}}));
}

// The application's command reaches the browser by its class name.
TEST_F(QxuLapBrwTest, TheApplicationOpensItByItsClassName)
{
    Grant();
    TQxuLapBrw::Register();
    bool shown = false;
    karbo::test::WhileModal<TQxuLapBrw>([&](TQxuLapBrw&) { shown = true; });
    TKarbolinexGrfAppInterface app;
    app.BrowseQxuLap();
    // Replaces the creator with an empty one once the command has run, so the registration does
    // not carry over into other tests.
    RegisterClassCreator(TQxuLapBrw::ClassName, {});
    EXPECT_TRUE(shown);
}

} // namespace

} // namespace qxulapbrwtest
