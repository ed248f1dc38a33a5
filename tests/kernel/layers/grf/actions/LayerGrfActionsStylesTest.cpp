// The user styles' move out of the graphic database on two real stores of
// the embedded engine: the style tables of users go to "PrivateStyles" of
// the configuration database and leave "Styles", the shared ones and other
// kinds stay; a copy failing half way keeps "Styles" whole and lets the
// next load try again; an existing "PrivateStyles" means no move; a
// configuration database that cannot hold the table shows the open error.
#include "LayerGrfActionsWorld.h"

#include "kernel/definitions/ObjStyles.h"
#include "support/TestSupport.h"

namespace layergrfactionsstylestest {

using namespace grfactions_world;

const QString CfgDb = QStringLiteral("CfgData");

class LayerGrfActionsStyles : public LayerGrfActionsMenuWorld
{
public:
    void SetUp() override
    {
        LayerGrfActionsMenuWorld::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(Store->Session->DatabaseCreate(CfgDb, {CfgDir.path()}));
        ActionsAsc->CfgDb = CfgDb;
        IGrfFilePtr styles = OpenFile(u("Styles"));
        ASSERT_TRUE(styles);
        for (const TGrfIdt& idt : StyleIdts)
            ASSERT_TRUE(styles->ObjectInsert(Styles(idt), false));
        ASSERT_TRUE(styles->ObjectInsert(Point(1, 0, 3), false));
        styles->Close();
    }
    void TearDown() override
    {
        TLayerGrfActions::OnStyleCopy = nullptr;
        Store->Session->DatabaseDelete(CfgDb);
        LayerGrfActionsMenuWorld::TearDown();
    }
    // A style table with one style named after its identifier.
    static IMapObjectPtr Styles(const TGrfIdt& Idt)
    {
        auto t = NewMapObject<TObjStyles>();
        t->SetIdt(Idt);
        t->StyleWrite(u("S") + QString::number(Idt.Number), u("styl"), Point(1, 0, 1));
        return t;
    }
    // Which of Idts the table holds, as "specif/number".
    static QStringList Held(const QString& Database, const QString& Table, const QList<TGrfIdt>& Idts)
    {
        QStringList out;
        TIdaError error;
        const IGrfFilePtr file = TGrfFile::Open(Database, Table, QString(), false, error);
        if (!file)
            return out;
        for (const TGrfIdt& idt : Idts)
            if (file->ObjectExists(idt))
                out << QString::number(idt.Specif) + u("/") + QString::number(idt.Number);
        file->Close();
        return out;
    }
    bool PrivateExists() const
    {
        return Store->Ida->TableExists(Store->Ida->GetDefaultSession(), CfgDb, TLayerGrfActions::PrivateStylesTable);
    }

    // The shared table (number 0) and two users' tables.
    const QList<TGrfIdt> StyleIdts = {TGrfIdt::Make(132, 0, 0, 0), TGrfIdt::Make(132, 0, 0, 5),
                                      TGrfIdt::Make(132, 0, 2, 9)};
    const TGrfIdt PointIdt = TGrfIdt::Make(1, 1, 0, 3);
    karbo::test::TempDir CfgDir;
};

TEST_F(LayerGrfActionsStyles, TheConfigurationLoadMovesTheUsersStyleTables)
{
    Start();
    EXPECT_EQ(Held(CfgDb, u("PrivateStyles"), StyleIdts), (QStringList{u("0/5"), u("2/9")}));
    EXPECT_EQ(Held(Db, u("Styles"), StyleIdts), QStringList{u("0/0")});
    EXPECT_EQ(Held(Db, u("Styles"), {PointIdt}), QStringList{u("0/3")});
    // The moved table keeps its styles.
    TIdaError error;
    const IGrfFilePtr moved = TGrfFile::Open(CfgDb, u("PrivateStyles"), QString(), false, error);
    ASSERT_TRUE(moved);
    const auto table = std::dynamic_pointer_cast<TObjStyles>(moved->ObjectRead(StyleIdts.at(2)));
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->StyleExists(u("S9"), 1));
    EXPECT_TRUE(ShownOf(dtERR).isEmpty());
}

TEST_F(LayerGrfActionsStyles, ACopyFailingHalfWayKeepsStylesWholeAndIsTriedAgain)
{
    int copies = 0;
    TLayerGrfActions::OnStyleCopy = [&copies](const TGrfIdt&) { return ++copies < 2; };
    EXPECT_FALSE(TLayerGrfActions::MoveUserStyles());
    EXPECT_EQ(copies, 2);
    EXPECT_EQ(Held(Db, u("Styles"), StyleIdts), (QStringList{u("0/0"), u("0/5"), u("2/9")}));
    EXPECT_FALSE(PrivateExists());

    TLayerGrfActions::OnStyleCopy = nullptr;
    EXPECT_TRUE(TLayerGrfActions::MoveUserStyles());
    EXPECT_EQ(Held(CfgDb, u("PrivateStyles"), StyleIdts), (QStringList{u("0/5"), u("2/9")}));
    EXPECT_EQ(Held(Db, u("Styles"), StyleIdts), QStringList{u("0/0")});
}

TEST_F(LayerGrfActionsStyles, AnExistingPrivateTableMeansNoMove)
{
    TIdaError error;
    IGrfFilePtr own = TGrfFile::Open(CfgDb, u("PrivateStyles"), QString(), true, error);
    ASSERT_TRUE(own);
    own->Close();
    int copies = 0;
    TLayerGrfActions::OnStyleCopy = [&copies](const TGrfIdt&) { return ++copies > 0; };
    EXPECT_TRUE(TLayerGrfActions::MoveUserStyles());
    EXPECT_EQ(copies, 0);
    EXPECT_EQ(Held(Db, u("Styles"), StyleIdts), (QStringList{u("0/0"), u("0/5"), u("2/9")}));
    EXPECT_TRUE(Held(CfgDb, u("PrivateStyles"), StyleIdts).isEmpty());
}

TEST_F(LayerGrfActionsStyles, AConfigurationDatabaseThatCannotOpenShowsTheOpenError)
{
    ActionsAsc->CfgDb = u("Chybi");
    EXPECT_FALSE(TLayerGrfActions::MoveUserStyles());
    const QStringList errors = ShownOf(dtERR);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.at(0).contains(u("uživatelské styly"))) << errors.at(0).toStdString();
    EXPECT_EQ(Held(Db, u("Styles"), StyleIdts), (QStringList{u("0/0"), u("0/5"), u("2/9")}));
}

} // namespace layergrfactionsstylestest
