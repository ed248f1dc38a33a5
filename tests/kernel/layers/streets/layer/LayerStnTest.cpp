// The street-network layer over a real network database of the stand-in
// world: created by the layer manager, its tables attached at activation and
// released at deactivation, the users' selection tables, existence, times,
// palettes and the tables it opens for others.
#include "StnLayerFixture.h"

#include "kernel/base/OperatingModes.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/streets/layer/LayerStn.h"
#include "support/ShownMessages.h"
#include "support/StreetNetWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace layerstntest {

using karbo::test::TStreetNetWorld;

// A graphic-file layer that only has to be there.
class TGrfDouble : public ILayerGRF
{
public:
    TLayerType GetLayerType() override { return ltGrf; }
    // Having no application interface is enough, because the activation test below depends only on
    // a layer being set under ltGrf.
    IGrfAppInterfacePtr GetApp() override { return nullptr; }
};

class LayerStn : public testing::Test
{
protected:
    // The database has to be running and the layer's creator registered before any test logs in.
    // If the start fails, the assertion leaves SetUp early with Layers still null, which is why
    // TearDown tests it.
    void SetUp() override
    {
        ASSERT_TRUE(Net.Start());
        RegisterLayerStnClass();
        Layers = std::make_shared<TLayerMgr>();
        Map->SetLayers(Layers);
    }
    // Google Test calls this even after SetUp failed. The recording creators are removed first,
    // because they capture this fixture and would otherwise be left pointing at a destroyed
    // object.
    void TearDown() override
    {
        for (const QString& name : RecordedClasses)
            RegisterClassCreator(name, nullptr);
        if (Layers)
            Layers->FreeLayers();
        Layers.reset();
        RegisterLayerClass(ltStn, nullptr);
    }

    // The layer the manager creates and activates at login.
    std::shared_ptr<TLayerStn> LogIn() { return stnlayertest::CreateStnLayer(*Layers); }

    // Records every run of the classes that activation runs, with their
    // parameters; Before runs first in each.
    void RecordClasses(const std::function<void(const QString&)>& Before = {})
    {
        // Each creator keeps its own copy of the name and of Before. TearDown goes through the
        // same list, so a name added there is also unregistered.
        for (const QString& name : RecordedClasses)
            RegisterClassCreator(name, [this, name, Before](QVariantMap& Params) {
                if (Before)
                    Before(name);
                QString line = name;
                // The map is walked in key order, so the text does not depend on the order in
                // which parameters were set. A class run with Mode 28 gives "TOmStnConnect
                // Mode=28".
                for (auto it = Params.cbegin(); it != Params.cend(); ++it)
                    line += u' ' + it.key() + u'=' + it.value().toString();
                Runs << line;
                // Reports success, so activation goes on to the next class.
                return true;
            });
    }

    // The existence queries in the order of the interface.
    static QList<bool> Existence(ILayerStn& Stn)
    {
        // Six answers in a fixed order. Tests compare them with a list of six equal values, so a
        // query added here means changing that length too.
        return {Stn.ExistsPileFile(),   Stn.ExistsObjFile(),       Stn.ExistsLocationFile(),
                Stn.ExistsStreetFile(), Stn.ExistsStreetLapFile(), Stn.ExistsCrossingFile()};
    }

    // Asks the database directly and not the layer, so a test can tell a table that is gone from
    // one the layer has merely released.
    bool TableExists(const QString& Table) const
    {
        return Net.World.Ida->TableExists(Net.World.Ida->GetDefaultSession(), TStreetNetWorld::Db, Table);
    }

    static inline const QStringList RecordedClasses{QStringLiteral("TLayerStnActions"),
                                                    QStringLiteral("TStnIdentFrame"), QStringLiteral("TTbStnConnect"),
                                                    QStringLiteral("TOmStnConnect")};
    // Declared before Layers, so it is destroyed after it: members go in reverse order, and the
    // layers never outlive the network they use.
    TStreetNetWorld Net;
    std::shared_ptr<TLayerMgr> Layers;
    // Filled by the recording creators in the order in which they run, one line for each class.
    QStringList Runs;
};

TEST_F(LayerStn, TheLayerManagerCreatesTheStreetNetworkLayerWithItsConfiguration)
{
    const std::shared_ptr<TLayerStn> stn = LogIn();
    ASSERT_TRUE(stn);
    EXPECT_EQ(stn->GetLayerType(), ltStn);
    EXPECT_EQ(stn->GetLayerTypeCaption(), QStringLiteral("Uliční síť"));
    EXPECT_EQ(stn->GetLayerTypeSign(), QStringLiteral("STN"));
    // The manager must attach the configuration type of this layer, which a check for non-null
    // alone would not show.
    EXPECT_TRUE(std::dynamic_pointer_cast<TLayerStnCfg>(stn->GetCfg()));
    EXPECT_EQ(stn->GetBrowserCount(), 0);
}

// Takes away the creator registered in SetUp. The manager then gives no layer.
TEST_F(LayerStn, WithoutItsCreatorTheManagerSkipsTheLayer)
{
    RegisterLayerClass(ltStn, nullptr);
    EXPECT_FALSE(LogIn());
}

// Every case of the tables below prints as its name.
using stnlayertest::CaseName;
using stnlayertest::PrintTo;

// --- existence --------------------------------------------------------------------

struct TExistenceCase
{
    const char* Name;
    bool Network;
    bool Expected;
};

class LayerStnExistence : public LayerStn, public testing::WithParamInterface<TExistenceCase>
{
};

// Looks at the layer on an empty database and on a complete one. An empty database is no error:
// every query answers false and login still gives a layer.
TEST_P(LayerStnExistence, EveryTableIsFoundOnlyWhenItIsThere)
{
    const TExistenceCase& c = GetParam();
    if (c.Network) {
        ASSERT_TRUE(Net.WriteNetwork());
    }
    // Created before login, so it also catches anything shown while the tables are being attached.
    TShownMessages shown;
    const std::shared_ptr<TLayerStn> stn = LogIn();
    ASSERT_TRUE(stn);
    EXPECT_EQ(Existence(*stn), QList<bool>(6, c.Expected));
    EXPECT_EQ(stn->ExistsOwnLabels(), c.Expected);
    // Attaching never speaks.
    EXPECT_TRUE(shown.Texts.isEmpty()) << shown.Texts.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, LayerStnExistence,
                         testing::Values(TExistenceCase{"EmptyDatabase", false, false},
                                         TExistenceCase{"WholeNetwork", true, true}),
                         CaseName<TExistenceCase>);

// Levels are the ones written to the pile; Expected says whether own labels must be reported for
// them.
struct TOwnLabelsCase
{
    const char* Name;
    QList<uint16_t> Levels;
    bool Expected;
};

class LayerStnOwnLabels : public LayerStn, public testing::WithParamInterface<TOwnLabelsCase>
{
};

// Only the presence of level 4 decides: {1, 3} gives false, {1, 3, 4} and {4} give true. An empty
// pile gives false too, yet the pile file itself still counts as existing.
TEST_P(LayerStnOwnLabels, OwnLabelsAreTheFourthLevelOfThePile)
{
    ASSERT_TRUE(Net.WritePile(GetParam().Levels));
    const std::shared_ptr<TLayerStn> stn = LogIn();
    ASSERT_TRUE(stn);
    EXPECT_TRUE(stn->ExistsPileFile());
    EXPECT_EQ(stn->ExistsOwnLabels(), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LayerStnOwnLabels,
                         testing::Values(TOwnLabelsCase{"LapsAndCrossings", {1, 3}, false},
                                         TOwnLabelsCase{"WithOwnLabels", {1, 3, 4}, true},
                                         TOwnLabelsCase{"OwnLabelsAlone", {4}, true},
                                         TOwnLabelsCase{"EmptyPile", {}, false}),
                         CaseName<TOwnLabelsCase>);

// --- activation ---------------------------------------------------------------------

struct TActivationCase
{
    // The name also becomes part of the test's name, so it has to be a plain identifier.
    const char* Name;
    bool GrfLayer;
    QStringList Expected;
};

class LayerStnActivation : public LayerStn, public testing::WithParamInterface<TActivationCase>
{
};

// Builds one list of what happened and in what order, then compares it as a whole. A class that
// runs too early, twice or not at all changes the list.
TEST_P(LayerStnActivation, TablesComeFirstThenTheModuleTheFrameAndTheConnectTools)
{
    ASSERT_TRUE(Net.WriteNetwork());
    if (GetParam().GrfLayer)
        Layers->SetLayer(ltGrf, std::make_shared<TGrfDouble>());
    // Declared ahead of the recorder, which captures it by reference and finds it null until the
    // layer is made below.
    std::shared_ptr<TLayerStn> stn;
    RecordClasses([&](const QString&) {
        // Which of the layer's tables are attached by the time each class runs.
        const QList<bool> exists = stn ? Existence(*stn) : QList<bool>();
        // The word is added once, and only when all six tables answer as existing. It is checked
        // just before each class is recorded, so "tables" at the head of the list means they were
        // attached before the first class ran.
        if (exists == QList<bool>(6, true) && !Runs.contains(QStringLiteral("tables")))
            Runs << QStringLiteral("tables");
    });
    // Made by hand and not by the manager, because the recorder needs the pointer while Activate
    // is still running. LogIn would return it only afterwards.
    stn = std::make_shared<TLayerStn>();
    stn->SetCfg(stn->CreateLayerConfig());
    stn->Activate();
    EXPECT_EQ(Runs, GetParam().Expected);
    // The manager does not hold this layer, so the test has to deactivate it itself.
    stn->Deactivate();
}

// The two connect classes run only when a graphic-file layer is present; the actions and the
// identification frame run either way. The layer type is formatted from ltStn, so the expected
// text follows its value.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayerStnActivation,
    testing::Values(TActivationCase{"WithGraphicFileLayer",
                                    true,
                                    {QStringLiteral("tables"), QStringLiteral("TLayerStnActions"),
                                     QStringLiteral("TStnIdentFrame LayerType=%1").arg(int(ltStn)),
                                     QStringLiteral("TTbStnConnect"), QStringLiteral("TOmStnConnect Mode=28")}},
                    TActivationCase{"WithoutGraphicFileLayer",
                                    false,
                                    {QStringLiteral("tables"), QStringLiteral("TLayerStnActions"),
                                     QStringLiteral("TStnIdentFrame LayerType=%1").arg(int(ltStn))}}),
    CaseName<TActivationCase>);

TEST_F(LayerStn, DeactivationReleasesEveryTable)
{
    ASSERT_TRUE(Net.WriteNetwork());
    const std::shared_ptr<TLayerStn> stn = LogIn();
    ASSERT_TRUE(stn);
    // Makes sure that the tables were attached in the first place. Without this, the false answers
    // after deactivation would prove nothing.
    ASSERT_EQ(Existence(*stn), QList<bool>(6, true));
    stn->Deactivate();
    EXPECT_EQ(Existence(*stn), QList<bool>(6, false));
    // Queries on a deactivated layer remain allowed and give empty or false answers.
    EXPECT_FALSE(stn->ExistsOwnLabels());
    EXPECT_TRUE(stn->Topo().isEmpty());
    EXPECT_TRUE(stn->GetDrawPalette().isEmpty());
    EXPECT_TRUE(stn->DrawPalette(TStreetNetWorld::ObjTable).isEmpty());
    EXPECT_TRUE(stn->DataFileInfo().isEmpty());
    // Released, the tables may go.
    EXPECT_TRUE(Net.World.Ida->TableDelete(Net.World.Session, TStreetNetWorld::Db, StreetTableName));
}

// --- the users' selections --------------------------------------------------------

TStreetRec Street(int32_t Number)
{
    // Builds a record with just a number and a name made from it: 7 becomes "Ulice 7".
    TStreetRec rec;
    rec.StreetNumber = Number;
    rec.Name = QStringLiteral("Ulice %1").arg(Number);
    return rec;
}

// Follows two users on one layer object: user 7 selects, user 12 selects, then user 7 returns to
// his own records and logs out. The table name carries the user's number, which is what keeps the
// selections apart.
TEST_F(LayerStn, EachUserSelectsInTablesOfHisOwn)
{
    ASSERT_TRUE(Net.WriteNetwork());
    const std::shared_ptr<TLayerStn> stn = LogIn();
    ASSERT_TRUE(stn);
    {
        const IStreetFilePtr streets = stn->SelectStreetFile(true);
        ASSERT_TRUE(streets);
        EXPECT_EQ(streets->GetTableName(), QStringLiteral("<Street7>"));
        // The two sevens are unrelated: in the table name it is the user, in the record it is the
        // street.
        ASSERT_TRUE(streets->AddStreet(Street(7), false));
        const IStreetLapFilePtr laps = stn->SelectStreetLapFile(true);
        ASSERT_TRUE(laps);
        EXPECT_EQ(laps->GetTableName(), QStringLiteral("<StreetLap7>"));
        TStreetLapRec lap;
        lap.StreetNumber = 7;
        lap.StreetLap = {1, 2};
        ASSERT_TRUE(laps->AddStreetlap(lap, false));
        // Nothing is added to this table, but opening it is enough to create it, so it appears
        // among the deleted ones at the end.
        const ICrossingFilePtr crossings = stn->SelectCrossingFile(true);
        ASSERT_TRUE(crossings);
        EXPECT_EQ(crossings->GetTableName(), QStringLiteral("<Crossing7>"));
    }
    ASSERT_TRUE(Net.SwitchUser(12));
    // User 12 has opened no selection table yet, and the count is then 0.
    EXPECT_EQ(stn->GetSelectStreetCount(), 0);
    EXPECT_EQ(stn->GetSelectStreetLapCount(), 0);
    {
        const IStreetFilePtr streets = stn->SelectStreetFile(true);
        ASSERT_TRUE(streets);
        EXPECT_EQ(streets->GetTableName(), QStringLiteral("<Street12>"));
        ASSERT_TRUE(streets->AddStreet(Street(9), false));
        ASSERT_TRUE(streets->AddStreet(Street(12), false));
    }
    // Two streets for user 12 against one for user 7, so a mix-up of the two tables would show in
    // the numbers.
    EXPECT_EQ(stn->GetSelectStreetCount(), 2);

    ASSERT_TRUE(Net.SwitchUser(7));
    EXPECT_EQ(stn->GetSelectStreetCount(), 1);
    EXPECT_EQ(stn->GetSelectStreetLapCount(), 1);
    TStreetRec read;
    const IStreetFilePtr again = stn->SelectStreetFile(false);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->ReadStreet(7, read));
    // Street 9 was selected by user 12 only and must not be found here.
    EXPECT_FALSE(again->ReadStreet(9, read));
    // The table is closed before the logout, which has to delete it.
    again->Close();

    // Logging out ends user 7's selections and keeps those of user 12.
    Net.Ida().Deleted.clear();
    stn->Deactivate();
    // The exact list checks both the order, crossings then laps then streets, and that nothing
    // else was deleted.
    EXPECT_EQ(Net.Ida().Deleted, QStringList({QStringLiteral("StreetNet/<Crossing7>"),
                                              QStringLiteral("StreetNet/<StreetLap7>"),
                                              QStringLiteral("StreetNet/<Street7>")}));
    for (const char* table : {"<Crossing7>", "<StreetLap7>", "<Street7>"})
        EXPECT_FALSE(TableExists(QString::fromLatin1(table))) << table;
    // User 12 is not the one logging out, so his table stays.
    EXPECT_TRUE(TableExists(QStringLiteral("<Street12>")));
}

// A layer destroyed without Deactivate leaves its selection table behind in the database. The next
// login of the same user must remove it before anything can read it.
TEST_F(LayerStn, SelectionsOfARunEndedWithoutLogoutAreGoneAtTheNextLogin)
{
    ASSERT_TRUE(Net.WriteNetwork());
    auto ended = std::make_shared<TLayerStn>();
    ended->Activate();
    {
        const IStreetFilePtr streets = ended->SelectStreetFile(false);
        ASSERT_TRUE(streets);
        ASSERT_TRUE(streets->AddStreet(Street(9), false));
    }
    // Proves that there is a selection to be lost, so the final zero is a result of the login and
    // not of an add that never worked.
    ASSERT_EQ(ended->GetSelectStreetCount(), 1);
    // The run ends without Deactivate; the next login's layer starts clean.
    ended.reset();
    const std::shared_ptr<TLayerStn> stn = LogIn();
    ASSERT_TRUE(stn);
    // The table itself has to be gone, not just emptied.
    EXPECT_FALSE(TableExists(QStringLiteral("<Street7>")));
    EXPECT_EQ(stn->GetSelectStreetCount(), 0);
}

// --- tables opened for others -------------------------------------------------------

struct TOpenCase
{
    const char* Name;
    bool ShowMsg;
};

class LayerStnOpenMissing : public LayerStn, public testing::WithParamInterface<TOpenCase>
{
};

// No network is written, so the street table does not exist. The result is null either way; the
// argument decides only whether the user is told.
TEST_P(LayerStnOpenMissing, AMissingStreetTableGivesNothingAndSpeaksOnlyWhenAsked)
{
    const std::shared_ptr<TLayerStn> stn = LogIn();
    ASSERT_TRUE(stn);
    TShownMessages shown;
    EXPECT_FALSE(stn->StreetFile(GetParam().ShowMsg));
    if (!GetParam().ShowMsg) {
        EXPECT_TRUE(shown.Texts.isEmpty()) << shown.Texts.join(u'\n').toStdString();
        return;
    }
    ASSERT_EQ(shown.Texts.size(), 1);
    const QString prefix = QStringLiteral("<B>Nepodařilo se otevřít soubor</B><BR>Databáze: <I>StreetNet</I><BR>"
                                          "Tabulka: <I>StreetNet_Str</I><BR>Popis chyby: <I>");
    EXPECT_TRUE(shown.Texts[0].startsWith(prefix)) << shown.Texts[0].toStdString();
    EXPECT_TRUE(shown.Texts[0].endsWith(QStringLiteral("</I>"))) << shown.Texts[0].toStdString();
    // The 4 is the length of the closing "</I>". A text longer than the prefix and that tag must
    // have some description between them, whose wording is left open.
    EXPECT_GT(shown.Texts[0].size(), prefix.size() + 4) << "the error is described";
}

INSTANTIATE_TEST_SUITE_P(Cases, LayerStnOpenMissing,
                         testing::Values(TOpenCase{"WithMessage", true}, TOpenCase{"Silent", false}),
                         CaseName<TOpenCase>);

// Two calls give two separate objects, and closing the first leaves the second readable. A caller
// may therefore close what it got without regard to others.
TEST_F(LayerStn, EveryCallOpensAnIndependentTableOwnedByTheCaller)
{
    ASSERT_TRUE(Net.WriteNetwork());
    const std::shared_ptr<TLayerStn> stn = LogIn();
    ASSERT_TRUE(stn);
    TShownMessages shown;
    const IStreetFilePtr first = stn->StreetFile(true);
    const IStreetFilePtr second = stn->StreetFile(true);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    first->Close();
    TStreetRec street;
    EXPECT_TRUE(second->ReadStreet(9, street));
    EXPECT_EQ(street.Name, QStringLiteral("Nádražní"));

    const IStreetLapFilePtr laps = stn->StreetLapFile(true);
    ASSERT_TRUE(laps);
    TStreetLapRec lap;
    EXPECT_TRUE(laps->ReadStreetlap({6, 4}, lap));
    // Lap {6, 4} belongs to street 12, so the value shows that the right record was read and not
    // just some record.
    EXPECT_EQ(lap.StreetNumber, 12);
    const ICrossingFilePtr crossings = stn->CrossingFile(true);
    ASSERT_TRUE(crossings);
    TCrossingRec crossing;
    EXPECT_TRUE(crossings->ReadCrossing(5, crossing));
    EXPECT_EQ(crossing.CrossingType, ctIntermediate);
    EXPECT_TRUE(shown.Texts.isEmpty()) << shown.Texts.join(u'\n').toStdString();
}

// --- palettes, description, times -----------------------------------------------------

TEST_F(LayerStn, PalettesAndDescriptionComeFromTheNetwork)
{
    ASSERT_TRUE(Net.WriteNetwork());
    const std::shared_ptr<TLayerStn> stn = LogIn();
    ASSERT_TRUE(stn);
    EXPECT_EQ(stn->GetDrawPalette(), TStreetNetWorld::Palette);
    // The palette does not depend on the table name: even a name that matches no table gives the
    // same one.
    for (const QString& table : {TStreetNetWorld::ObjTable, QStringLiteral("whatever")})
        EXPECT_EQ(stn->DrawPalette(table), TStreetNetWorld::Palette) << table.toStdString();
    EXPECT_EQ(stn->DataFileInfo(), TStreetNetWorld::InfoText);
}

// The palette object is deleted before login, so the layer never gets to see it.
TEST_F(LayerStn, WithoutAPaletteObjectTheDrawPaletteIsEmpty)
{
    ASSERT_TRUE(Net.WriteNetwork());
    TIdaError error;
    const IGrfFilePtr objects = TGrfFile::PublicOpen(ltStn, TStreetNetWorld::Db, TStreetNetWorld::ObjTable, QString(),
                                                     error);
    ASSERT_TRUE(objects) << IdaErrorToStr(error).toStdString();
    ASSERT_TRUE(objects->ObjectDelete(TGrfIdt::Make(130, 0, 0, 0)));
    // Closed before login, so the test holds no open object file when the layer attaches its own.
    objects->Close();
    const std::shared_ptr<TLayerStn> stn = LogIn();
    ASSERT_TRUE(stn);
    // The object file is still there, so the empty palette is due to the missing object and not to
    // a missing file.
    EXPECT_TRUE(stn->ExistsObjFile());
    EXPECT_TRUE(stn->GetDrawPalette().isEmpty());
}

struct TTimeCase
{
    const char* Name;
    // Reads the time through the layer, both before and after the write.
    std::function<TDateTime(ILayerStn&)> Time;
    // Writes one change to the table; false when it could not.
    std::function<bool(ILayerStn&)> Write;
};

class LayerStnTimes : public LayerStn, public testing::WithParamInterface<TTimeCase>
{
};

// Reads the time, writes once and reads again. Every case writes through a table opened separately
// from the layer's own, so the layer must notice changes it did not make itself.
TEST_P(LayerStnTimes, ATableTimeAdvancesWithAWriteToTheTable)
{
    ASSERT_TRUE(Net.WriteNetwork());
    const std::shared_ptr<TLayerStn> stn = LogIn();
    ASSERT_TRUE(stn);
    ASSERT_TRUE(Net.World.Asc->AgeStore());
    const TDateTime before = GetParam().Time(*stn);
    // Zero is the answer for a missing table, so a positive time shows that a real one was read.
    EXPECT_GT(before, 0);
    ASSERT_TRUE(GetParam().Write(*stn));
    EXPECT_GT(GetParam().Time(*stn), before);
}

// Every writer checks its file for null before using it, so a failed open makes Write give false
// and stops the test there. The file is a local of the lambda and is let go before the second time
// is read.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayerStnTimes,
    testing::Values(TTimeCase{"Objects", [](ILayerStn& S) { return S.ObjFileTime(); },
                              [](ILayerStn&) {
                                  TIdaError error;
                                  const IGrfFilePtr file = TGrfFile::PublicOpen(
                                      ltStn, TStreetNetWorld::Db, TStreetNetWorld::ObjTable, QString(), error);
                                  auto label = NewMapObject<TObjText>();
                                  label->SetIdt(TGrfIdt::Make(4, 4, 0, 2));
                                  label->SetOrigin(TMapCoordF(1050, 2050));
                                  label->SetText(QStringLiteral("Nová"));
                                  return file && file->ObjectWrite(label, false);
                              }},
                    TTimeCase{"Streets", [](ILayerStn& S) { return S.StreetFileTime(); },
                              [](ILayerStn& S) {
                                  const IStreetFilePtr file = S.StreetFile(true);
                                  return file && file->AddStreet(Street(15), false);
                              }},
                    TTimeCase{"Laps", [](ILayerStn& S) { return S.StreetLapFileTime(); },
                              [](ILayerStn& S) {
                                  const IStreetLapFilePtr file = S.StreetLapFile(true);
                                  TStreetLapRec lap;
                                  lap.StreetNumber = 12;
                                  lap.StreetLap = {4, 5};
                                  return file && file->AddStreetlap(lap, false);
                              }}),
    CaseName<TTimeCase>);

// On an empty database the layer gives 0 and not an error, so a caller comparing times sees a
// missing table as older than any real one.
TEST_F(LayerStn, TimesOfMissingTablesAreZero)
{
    const std::shared_ptr<TLayerStn> stn = LogIn();
    ASSERT_TRUE(stn);
    EXPECT_EQ(stn->ObjFileTime(), 0);
    EXPECT_EQ(stn->StreetFileTime(), 0);
    EXPECT_EQ(stn->StreetLapFileTime(), 0);
}

} // namespace layerstntest
