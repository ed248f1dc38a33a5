// The DSPS layer over a real store: what its activation creates and brings
// in, the info it reads from the pile and the action table, the action
// records through it, the kinds of survey from its code table, and the
// reload that another client's change asks for.
#include "DspsFixture.h"

#include "kernel/browsers/CodeFile.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/grffiles/PileFile.h"
#include "kernel/layers/dsps/LayerDsp.h"
#include "kernel/objects/PileElement.h"

#include <QBuffer>

using namespace dspstables;

namespace layerdsptest {

// The layer is not built in a SetUp but by Activate(), so a test can first fill the table, the
// pile or the code list and then see what activation reads from them.
class DspLayer : public DspsWorld
{
protected:
    void TearDown() override
    {
        // The layer goes before the world beneath it does. It is still null in a test that never
        // activates one, such as the kind table's.
        if (Layer)
            Layer->Deactivate();
        Layer.reset();
        // The activation test registers lambdas that hold a reference to its local list; replacing
        // them with null keeps a later activation from calling into a list that no longer exists.
        for (const QString& name : {TLayerDsp::ActionsClass, TLayerDsp::IdentFrameClass})
            RegisterClassCreator(name, nullptr);
        DspsWorld::TearDown();
    }

    IidaSessionPtr Session() { return Map->GetIda()->GetSession(QStringLiteral("applic")); }

    // Areas on the given levels of the given actions in the pile "DSPS" (the
    // element's class decides its kind).
    void WritePile(const QList<std::tuple<uint8_t, uint16_t, int32_t>>& Elements)
    {
        TIdaError error;
        const IPileFilePtr pile = TPileFile::Open(Session(), Db, PileTable, QString(), true, error);
        // A failed ASSERT here returns from this helper alone; the calling test runs on, with the
        // failure recorded.
        ASSERT_TRUE(pile) << IdaErrorToStr(error).toStdString();
        // Each area is a square 100 wide and the next starts 500 further on, so they never touch:
        // 1000 to 1100, then 1500 to 1600. The fifth point repeats the first to close the ring.
        double x = 1000;
        for (const auto& [kind, level, action] : Elements) {
            auto area = std::make_shared<TPileArea>();
            area->SetIdt(TGrfIdt::Make(kind, level, 0, action));
            area->SetDescription({{TMapCoordF(x, 100), TMapCoordF(x, 200), TMapCoordF(x + 100, 200),
                                   TMapCoordF(x + 100, 100), TMapCoordF(x, 100)}});
            ASSERT_TRUE(pile->Write(area));
            x += 500;
        }
        // The elements are flushed before the pile's global info is recalculated from them.
        ASSERT_TRUE(pile->Flush());
        ASSERT_EQ(pile->RecalcGlobalInfo(pmNone, QString()), lrOK);
        pile->Close();
    }

    void Activate()
    {
        Layer = std::make_shared<TLayerDsp>();
        Layers->Dsp = nullptr;
        Layer->Activate();
    }

    std::shared_ptr<TLayerDsp> Layer;
};

TEST_F(DspLayer, ActivationOnAnEmptyDatabaseCreatesTheThreeTablesAndRunsItsPieces)
{
    QStringList ran;
    for (const QString& name : {TLayerDsp::ActionsClass, TLayerDsp::IdentFrameClass})
        RegisterClassCreator(name, [&ran, name](QVariantMap& Params) {
            // The creator records its name and the layer type it was handed. A missing parameter
            // turns into an empty text, which is why the expected entry for the actions ends at
            // the colon.
            ran << name + u':' + Params.value(QStringLiteral("LayerType")).toString();
            return true;
        });
    Activate();
    EXPECT_TRUE(Layer->ExistsDatFile());
    EXPECT_TRUE(Layer->ExistsObjFile());
    TIdaError error;
    const ICodeFilePtr codes = TCodeFile::Open(ftDspCodeFile, Db, CodeTable, false, error);
    EXPECT_TRUE(codes) << IdaErrorToStr(error).toStdString();
    // Comparing whole lists also fixes the order, actions before the frame, and that each creator
    // runs once.
    EXPECT_EQ(ran, (QStringList{QStringLiteral("TLayerDspActions:"),
                                QStringLiteral("TDspIdentFrame:") + QString::number(int(ltDsp))}));
    EXPECT_TRUE(Layer->Actions().isEmpty());
    // The number lies one above the highest action: 1 when there is none, 8 when the highest is 7.
    EXPECT_EQ(Layer->LastActionNumber(), 1);
}

TEST_F(DspLayer, TheInfoHoldsActionsLevelsKindsAndTypesEachOnceAscending)
{
    File = OpenDat();
    ASSERT_TRUE(File);
    // Written out of order, so that an ascending result cannot come from the order of writing.
    for (int32_t id : {7, 3, 5})
        ASSERT_TRUE(File->RecordWrite(Action(id, QString::number(id), QStringLiteral("A"))));
    File->Close();
    // Levels 10 and 4 and actions 3 and 7 show the merging: level 10 and level 4 come twice,
    // action 3 twice. The differing first numbers leave no trace in Kinds(), which holds the
    // single kind of the area class.
    WritePile({{2, 10, 3}, {1, 4, 3}, {3, 10, 5}, {5, 4, 7}, {1, 12, 7}});
    Activate();
    EXPECT_EQ(Layer->Actions(), (QList<int32_t>{3, 5, 7}));
    EXPECT_EQ(Layer->Levels(), (QList<uint16_t>{4, 10, 12}));
    EXPECT_EQ(Layer->Kinds(), (TPileKindArray{1}));
    EXPECT_EQ(Layer->Types(), (QList<TPileType>{ptFill}));
    // This tells a filled rectangle from one whose corner is still at zero; the exact extent is
    // not checked.
    EXPECT_FALSE(Layer->InfoRect().P2.X == 0 && Layer->InfoRect().P2.Y == 0);
    EXPECT_EQ(Layer->LastActionNumber(), 8);
}

TEST_F(DspLayer, TheTypesOfKindsFollowTheKernelsKindTable)
{
    // Three kinds of one type give that type once. The function is static, so no layer is
    // activated here.
    EXPECT_EQ(TLayerDsp::TypesOfKinds({8, 2, 4}), QList<TPileType>{ptDraw});
    EXPECT_EQ(TLayerDsp::TypesOfKinds({7, 0}), (QList<TPileType>{ptFill, ptText}));
    EXPECT_TRUE(TLayerDsp::TypesOfKinds({}).isEmpty());
}

TEST_F(DspLayer, ReadingARecordByRegistryNumberListsItsActionOnce)
{
    Activate();
    // Written behind the layer's back: its info does not know the action.
    File = OpenDat();
    ASSERT_TRUE(File->RecordWrite(Action(9, QStringLiteral("9/2022"), QStringLiteral("Kabel"))));
    ASSERT_TRUE(File->RecordWrite(Action(2, QStringLiteral("2/2022"), QStringLiteral("Plyn"))));
    EXPECT_TRUE(Layer->Actions().isEmpty());
    TDspsDatRec r;
    // A successful read adds the action to the layer's list. Reading 9 again by number must not
    // add it twice, and 2, read last, has to land before 9.
    ASSERT_TRUE(Layer->ActionDatRead(QStringLiteral("9/2022"), r));
    EXPECT_EQ(r.Nazev, QStringLiteral("Kabel"));
    ASSERT_TRUE(Layer->ActionDatRead(9, r));
    ASSERT_TRUE(Layer->ActionDatRead(2, r));
    EXPECT_EQ(Layer->Actions(), (QList<int32_t>{2, 9}));
    EXPECT_FALSE(Layer->ActionDatRead(4, r));
    EXPECT_TRUE(Layer->ActionExists(2));
    EXPECT_TRUE(Layer->EcExists(QStringLiteral("2/2022")));
    EXPECT_FALSE(Layer->EcExists(QStringLiteral("4/2022")));
    EXPECT_TRUE(Layer->ActionDatDelete(2));
    EXPECT_FALSE(Layer->ActionExists(2));
}

TEST_F(DspLayer, WritingARecordThroughTheLayerReachesTheTable)
{
    Activate();
    ASSERT_TRUE(Layer->ActionDatWrite(Action(4, QStringLiteral("4/2022"), QStringLiteral("Voda"))));
    // Read back through a table opened separately, so the answer cannot come from the layer's own
    // memory.
    File = OpenDat();
    TDspsDatRec r;
    ASSERT_TRUE(File->RecordRead(4, r));
    EXPECT_EQ(r.Ec, QStringLiteral("4/2022"));
}

TEST_F(DspLayer, TheKindsOfSurveyComeFromTheirCodeList)
{
    TIdaError error;
    const ICodeFilePtr codes = TCodeFile::Open(ftDspCodeFile, Db, CodeTable, true, error);
    ASSERT_TRUE(codes) << IdaErrorToStr(error).toStdString();
    // Code 2 is added before code 1 to show that the list is ordered by code; the row of another
    // code list below must stay out of it.
    ASSERT_TRUE(codes->Add(KindLocationCode, QStringLiteral("Druh zaměření"), 2, QStringLiteral("Tachymetrie")));
    ASSERT_TRUE(codes->Add(KindLocationCode, QStringLiteral("Druh zaměření"), 1, QStringLiteral("GPS")));
    ASSERT_TRUE(codes->Add(QStringLiteral("DspLevels"), QStringLiteral("Vrstvy"), 1, QStringLiteral("Ne druh")));
    codes->Close();
    Activate();
    EXPECT_EQ(Layer->KindLocationList(), (QStringList{QStringLiteral("1=GPS"), QStringLiteral("2=Tachymetrie")}));
    EXPECT_EQ(Layer->KindLocationName(2, QStringLiteral("?")), QStringLiteral("Tachymetrie"));
    // For an unknown code the caller's fallback text comes back unchanged.
    EXPECT_EQ(Layer->KindLocationName(7, QStringLiteral("??? (7)")), QStringLiteral("??? (7)"));
}

TEST_F(DspLayer, AReloadReadsWhatAnotherClientWrote)
{
    Activate();
    EXPECT_TRUE(Layer->Levels().isEmpty());
    File = OpenDat();
    ASSERT_TRUE(File->RecordWrite(Action(6, QStringLiteral("6"), QStringLiteral("A"))));
    File->Close();
    WritePile({{1, 20, 6}});
    // The layer stays active throughout; the reload alone has to pick up both the table's row and
    // the pile's level.
    Layer->ReloadInfo();
    EXPECT_EQ(Layer->Actions(), QList<int32_t>{6});
    EXPECT_EQ(Layer->Levels(), QList<uint16_t>{20});
}

TEST_F(DspLayer, RecalculatingRebuildsTheActionListFromTheRows)
{
    File = OpenDat();
    // The rows are written first and the false list last, so that it is what activation finds
    // stored.
    for (int32_t id : {1, 2})
        ASSERT_TRUE(File->RecordWrite(Action(id, QString::number(id), QStringLiteral("A"))));
    // A list of the right length that names a number no row has: only a
    // recalculation from the rows finds it wrong.
    QByteArray bytes = EncodeActions({1, 5});
    // The buffer works on the byte array itself, not on a copy, so the array has to outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    ASSERT_TRUE(std::dynamic_pointer_cast<IidaTable>(File->GetDataSource())->TableStreamWrite(ActionsStream, buffer));
    File->Close();
    WritePile({{1, 4, 1}});
    Activate();
    // Activation takes the stored list as it is, with 5 that has no row and without 2 that has
    // one.
    EXPECT_EQ(Layer->Actions(), (QList<int32_t>{1, 5}));
    Layer->RecalcGlobalInfo();
    EXPECT_EQ(Layer->Actions(), (QList<int32_t>{1, 2}));
    EXPECT_EQ(Layer->Levels(), QList<uint16_t>{4});
}

TEST_F(DspLayer, AnotherClientsUpdateMessageReloadsTheLayerAtTheNextPoll)
{
    ASSERT_TRUE(ServerLogIn({3}, 3));
    Activate();
    EXPECT_TRUE(Layer->Actions().isEmpty());
    // The second workstation: a client of its own on the same server.
    const auto otherIda = std::make_shared<TidaManager>();
    TStandInAsc other(otherIda, Server);
    QString error;
    ASSERT_TRUE(ConnectStandInAsc(other, App.AppName, error)) << error.toStdString();
    File = OpenDat();
    ASSERT_TRUE(File->RecordWrite(Action(11, QStringLiteral("11"), QStringLiteral("Nová"))));
    // The message carries an empty text, so number 11 can reach the layer only by reading the
    // table again.
    other.PostMessage(Asc->OwnCID(), mtUpdateDsps, QString());
    EXPECT_TRUE(Layer->Actions().isEmpty()) << "delivered at the poll, not inside the post";
    // Running the event loop once delivers the message, and the layer reloads within that call.
    QCoreApplication::processEvents();
    EXPECT_EQ(Layer->Actions(), QList<int32_t>{11});
    other.Disconnect();
}

} // namespace layerdsptest
