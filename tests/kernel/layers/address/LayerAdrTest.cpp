// The address-point layer over a real store and pile: drawing by windows,
// scales and formats, the pile's errors, identification, the point objects,
// the nearest address, names, information lines, the typed search and the
// browser that brings the names in step first.
#include "AdrLayerWorld.h"

#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/layers/cadaster/LayerCad.h"
#include "kernel/layers/streets/StreetFile.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjPoint.h"
#include "support/ImageWindowCanvas.h"
#include "support/ShownMessages.h"

#include <gtest/gtest.h>

namespace layeradrtest {
namespace {

using namespace adrlayerworld;
using adrlayerworld::PrintTo;

// What the canvas was asked: the objects begun and the strings drawn.
class TRecCanvas : public karbo::test::TImageWindowCanvas
{
public:
    using TImageWindowCanvas::TImageWindowCanvas;
    // Records the object without calling the base class, and leaves its position out. Open goes up
    // here and down in ObjectEnd, so a count of 0 after a pass means that begins and ends were
    // paired.
    void ObjectBegin(TLayerType Layer, const QString& Table, const TGrfIdt& Idt, const TMapCoordF&) override
    {
        Begun << Idt;
        Tables << Table;
        Layers << Layer;
        ++Open;
    }
    void ObjectEnd() override { --Open; }
    // Keeps the text and then hands the string on to the GDI canvas, so the labels also reach the
    // image whose pixels a test reads.
    void DrawString(const TMapCoordF& Pos, float Rotation, float Proportion, float Skew, const QString& Text) override
    {
        Strings << Text;
        TMapCanvasGdi::DrawString(Pos, Rotation, Proportion, Skew, Text);
    }
    QList<TGrfIdt> Begun;
    QStringList Tables;
    QList<TLayerType> Layers;
    QStringList Strings;
    int Open = 0;
};

class LayerAdr : public AdrLayerWorld
{
protected:
    // Makes a new canvas for the pass, so the recorded lists hold this one drawing only. The old
    // canvas goes first, because it works on the same Image that is then filled white again.
    TReadResult DrawAt(double Scale, TWinID Win = 0, TTarget Target = twPaint)
    {
        Canvas.reset();
        Image.fill(0xFFFFFFFFu);
        Canvas = std::make_unique<TRecCanvas>(&Image);
        Canvas->Projection()->SetProjection(25.4, Centre, Scale, 0);
        return Adr->Draw(Target, Win, *Canvas);
    }
    // The kinds of the elements one paint pass hands on.
    QList<uint8_t> PaintedKinds(TWinID Win)
    {
        Canvas = std::make_unique<TRecCanvas>(&Image);
        Canvas->Projection()->SetProjection(25.4, Centre, 1000, 0);
        QList<uint8_t> kinds;
        // Only the low seven bits of the kind byte are compared. With the symbols switched off 5
        // remains, with the numbers switched off 8, so 5 is a label and 8 a symbol.
        Adr->Paint(Win, *Canvas, [&](const IPileElementPtr& E) { kinds << uint8_t(E->GetKind() & 127); });
        return kinds;
    }
    // Declared before Canvas, which holds a pointer to it: members are destroyed in reverse order,
    // so the image outlives the canvas.
    QImage Image{400, 400, QImage::Format_ARGB32};
    std::unique_ptr<TRecCanvas> Canvas;
    // Coordinates go Y first, then X. The addresses stand at offsets (10, 10), (40, 10) and (40,
    // 30) from the network's origin, and (25, 20) is the middle of them.
    const TMapCoordF Centre{TStreetNetWorld::OriginY + 25, TStreetNetWorld::OriginX + 20};
};

struct TScaleCase
{
    const char* Name;
    // Scale denominators, where 0 in Min or Max means no limit on that side: 0 and 0 draw even at
    // 100000, while 2000 and 0 refuse 1000. The maximum itself still draws, so 5000 passes and
    // 5001 does not.
    double Min, Max, Scale;
    bool Drawn;
};

class LayerAdrScales : public LayerAdr, public testing::WithParamInterface<TScaleCase>
{
};

TEST_P(LayerAdrScales, DrawsOnlyInsideTheScaleRange)
{
    LogIn();
    const TScaleCase& c = GetParam();
    Cfg()->SetScaleRange(TMapScaleRange{c.Min, c.Max});
    // A scale out of range is no error: the layer answers lrOK and just begins no object and draws
    // no string.
    EXPECT_EQ(DrawAt(c.Scale), lrOK);
    EXPECT_EQ(!Canvas->Strings.isEmpty(), c.Drawn);
    EXPECT_EQ(!Canvas->Begun.isEmpty(), c.Drawn);
    EXPECT_EQ(Canvas->Open, 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, LayerAdrScales,
                         testing::Values(TScaleCase{"AnyScale", 0, 0, 100000, true},
                                         TScaleCase{"AtTheLimit", 0, 5000, 5000, true},
                                         TScaleCase{"AboveTheLimit", 0, 5000, 5001, false},
                                         TScaleCase{"BelowTheMinimum", 2000, 0, 1000, false}),
                         testing::PrintToStringParamName());

TEST_F(LayerAdr, EachElementIsAnObjectOfTheLayerOnTheWindowsCanvas)
{
    LogIn();
    EXPECT_EQ(DrawAt(1000), lrOK);
    // A point and a label per address.
    EXPECT_EQ(Canvas->Begun.size(), 6);
    // The symbol and the label carry the identification of their address, so three addresses give
    // six begun objects with repeated identifications.
    EXPECT_TRUE(Canvas->Begun.contains(AdrIdt(1)));
    EXPECT_EQ(Canvas->Tables.count(TLayerAdr::PileTableName), 6);
    EXPECT_EQ(Canvas->Layers.count(ltAdr), 6);
    // The progress moves once for an element, not once for an address.
    EXPECT_EQ(Process->Steps, 6);
}

TEST_F(LayerAdr, WithoutSymbolsOnlyTheLabelsAreReadAndDrawn)
{
    LogIn();
    // The drawing switches belong to a window. Turning the symbols off in window 1 leaves them on
    // in window 0, which is why window 0 still hands on three elements of kind 8.
    Cfg()->SetSymbolDraw(1, false);
    EXPECT_EQ(PaintedKinds(1), (QList<uint8_t>{5, 5, 5}));
    EXPECT_EQ(PaintedKinds(0).count(8), 3);
    Cfg()->SetNumberDraw(2, false);
    EXPECT_EQ(PaintedKinds(2), (QList<uint8_t>{8, 8, 8}));
    // Drawn in window 1: labels, and the symbol's place left white.
    EXPECT_EQ(DrawAt(1000, 1), lrOK);
    EXPECT_EQ(Canvas->Strings.size(), 3);
    // Pending painting has to be in the image before a pixel is read, or a drawn symbol could go
    // unnoticed.
    Canvas->Flush();
    // Samples a spot 3 units lower in X than the address, inside the place of its symbol. DrawAt
    // filled the image white, so white here means that nothing was painted over it.
    const QPoint symbol = Canvas->Projection()->TransformR2W(PositionOf(Addresses[0]) + TMapCoordF(0, -3));
    EXPECT_EQ(Image.pixel(symbol), 0xFFFFFFFFu);
}

struct TCutCase
{
    const char* Name;
    TAdrDisplayFormat Format;
    // Label is the full text, descriptive number, slash, orientation number; Shown is what the
    // format leaves of it. A label without a slash comes back whole in each of the three formats,
    // so "12" stays "12" even when only orientation numbers are wanted.
    const char* Label;
    const char* Shown;
};

class LayerAdrLabels : public LayerAdr, public testing::WithParamInterface<TCutCase>
{
};

TEST_P(LayerAdrLabels, LabelsAreCutByTheDisplayFormat)
{
    const TCutCase& c = GetParam();
    // CutLabel is static and works on the text alone, so this test needs no LogIn and no store.
    EXPECT_EQ(TLayerAdr::CutLabel(u(c.Label), c.Format), u(c.Shown));
}

TEST_F(LayerAdr, TheDrawnLabelsFollowTheFormat)
{
    LogIn();
    Cfg()->SetDisplayFormat(adfON);
    DrawAt(1000);
    // Sorted as text, so the test doesn't depend on the order in which the pile hands out its
    // elements. Addresses 1, 2 and 3 are 1234/5b, 12 and 7a/5: the orientation format gives 5b, 12
    // and 5, the descriptive one 1234, 12 and 7a.
    Canvas->Strings.sort();
    EXPECT_EQ(Canvas->Strings, (QStringList{u("12"), u("5"), u("5b")}));
    Cfg()->SetDisplayFormat(adfDN);
    DrawAt(1000);
    Canvas->Strings.sort();
    EXPECT_EQ(Canvas->Strings, (QStringList{u("12"), u("1234"), u("7a")}));
}

INSTANTIATE_TEST_SUITE_P(Formats, LayerAdrLabels,
                         testing::Values(TCutCase{"DescriptiveOfBoth", adfDN, "1234/5b", "1234"},
                                         TCutCase{"OrientationOfBoth", adfON, "1234/5b", "5b"},
                                         TCutCase{"BothOfBoth", adfBoth, "1234/5b", "1234/5b"},
                                         TCutCase{"NoSlashDN", adfDN, "12", "12"},
                                         TCutCase{"NoSlashON", adfON, "12", "12"},
                                         TCutCase{"NoSlashBoth", adfBoth, "12", "12"}),
                         testing::PrintToStringParamName());

TEST_F(LayerAdr, AnUnreadablePileIsReportedForTheWindowOnly)
{
    TIdaError error;
    // The pile is replaced by a new one under another password before LogIn. The table therefore
    // exists but the layer cannot open it, which is a different case from a missing pile.
    ASSERT_TRUE(Net.World.Ida->TableDelete(Net.World.Session, TStreetNetWorld::Db, TLayerAdr::PileTableName));
    const IPileFilePtr locked = TPileFile::Open(Net.World.Ida->GetSession(Net.World.Session), TStreetNetWorld::Db,
                                                TLayerAdr::PileTableName, u("cizí heslo"), true, error);
    ASSERT_TRUE(locked);
    locked->Close();
    LogIn();
    // The result is lrError for both targets, but only painting a window adds a row to the report.
    // Printing goes first, so that the empty report can be checked before painting fills it.
    EXPECT_EQ(DrawAt(1000, 0, twPrint), lrError);
    EXPECT_TRUE(Paint->Report->Rows().isEmpty());
    EXPECT_EQ(DrawAt(1000, 0, twPaint), lrError);
    const QStringList rows = Paint->Report->Rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].startsWith(TLayerAdr::PileTableName + u(": "))) << rows[0].toStdString();
    // The 2 is the length of the colon and space after the table name, so the row must also carry
    // some text about the error.
    EXPECT_GT(rows[0].size(), TLayerAdr::PileTableName.size() + 2);
}

TEST_F(LayerAdr, AMissingPileDrawsNothingAndSaysNothing)
{
    ASSERT_TRUE(Net.World.Ida->TableDelete(Net.World.Session, TStreetNetWorld::Db, TLayerAdr::PileTableName));
    LogIn();
    // The two questions are separate: deleting the pile makes PileExists false, while DataExists
    // stays true. Unlike an unreadable pile, a missing one gives lrOK and no row in the report.
    EXPECT_FALSE(Adr->PileExists());
    EXPECT_TRUE(Adr->DataExists());
    EXPECT_EQ(DrawAt(1000), lrOK);
    EXPECT_TRUE(Paint->Report->Rows().isEmpty());
}

// ---- identification ---------------------------------------------------------------

TEST_F(LayerAdr, AnAddressHitBySymbolAndLabelIsListedOnce)
{
    LogIn();
    DrawAt(1000);
    const TMapCoordF p = PositionOf(Addresses[0]);
    // Ten units wide in both directions around the address, enough to hit its symbol and its
    // label. Both elements lead to address 1, and the list must still hold a single object.
    const TMapRectF rect{p + TMapCoordF(-4, -4), p + TMapCoordF(6, 6), 0};
    auto objects = std::make_shared<TMapObjects>();
    EXPECT_EQ(Adr->Ident(0, *Canvas, rect, *objects), lrOK);
    ASSERT_EQ(objects->GetCount(), 1);
    EXPECT_EQ(objects->GetObject(0)->GetNumber(), 1);
    // Identification off in window 1: nothing.
    Cfg()->SetIdent(1, false);
    auto none = std::make_shared<TMapObjects>();
    EXPECT_EQ(Adr->Ident(1, *Canvas, rect, *none), lrOK);
    EXPECT_EQ(none->GetCount(), 0);
}

TEST_F(LayerAdr, WithoutTheTableNothingIsIdentified)
{
    // Here the pile stays and the address table goes. Elements may still be hit in the drawing,
    // but without a record no object can be made of them, and the name falls back to question
    // marks with the number.
    ASSERT_TRUE(Net.World.Ida->TableDelete(Net.World.Session, TStreetNetWorld::Db, AddressTableName));
    LogIn();
    DrawAt(1000);
    const TMapCoordF p = PositionOf(Addresses[0]);
    auto objects = std::make_shared<TMapObjects>();
    EXPECT_EQ(Adr->Ident(0, *Canvas, TMapRectF{p + TMapCoordF(-5, -5), p + TMapCoordF(5, 5), 0}, *objects), lrOK);
    EXPECT_EQ(objects->GetCount(), 0);
    EXPECT_EQ(Adr->ObjectName(QString(), AdrIdt(1)), u("??? (1)"));
    EXPECT_FALSE(Adr->GetObject(AdrIdt(1)));
}

// ---- objects, names, information ----------------------------------------------------

TEST_F(LayerAdr, TheObjectOfAnAddressIsItsPointWithItsLabel)
{
    LogIn();
    const auto point = Adr->GetAddressObject(1);
    ASSERT_TRUE(point);
    // The address number is the last part of the identification; the parts before it are 1, 0 and
    // 0.
    EXPECT_EQ(point->GetIdt(), TGrfIdt::Make(1, 0, 0, 1));
    EXPECT_EQ(point->GetLayerType(), ltAdr);
    EXPECT_EQ(point->GetTable().TableName, TLayerAdr::DefTableName);
    EXPECT_EQ(point->GetTable().DatabaseName, TStreetNetWorld::Db);
    EXPECT_NEAR(point->GetOrigin().Y, TStreetNetWorld::OriginY + 10, 1e-6);
    EXPECT_NEAR(point->GetOrigin().X, TStreetNetWorld::OriginX + 10, 1e-6);
    EXPECT_FLOAT_EQ(point->GetRotation(), 0.5f);
    EXPECT_EQ(point->GetLabelText(0), u("1234/5b"));
    EXPECT_EQ(point->GetDefNumber(), 1);
    EXPECT_FLOAT_EQ(point->GetXZoom(), 3.0f);
    EXPECT_FLOAT_EQ(point->GetYZoom(), 3.0f);
    EXPECT_EQ(point->GetUnits(), muDynamic);
    EXPECT_TRUE(point->GetBodyDraw());
    Cfg()->SetDisplayFormat(adfDN);
    Cfg()->SetSymbolDraw(0, false);
    // Asked for again after the settings have changed: the format now cuts 1234/5b to 1234, and
    // the symbol switch of window 0 decides whether the body is drawn.
    const auto dn = Adr->GetAddressObject(1);
    EXPECT_EQ(dn->GetLabelText(0), u("1234"));
    EXPECT_FALSE(dn->GetBodyDraw());
    // An address number without a record gives a null pointer, so callers have to test the result.
    EXPECT_FALSE(Adr->GetAddressObject(99));
}

TEST_F(LayerAdr, NamesAndInformationLines)
{
    LogIn();
    EXPECT_EQ(Adr->ObjectName(QString(), AdrIdt(1)), u("Husova stará 1234/5b"));
    // An unknown address still gets a name that can be shown, with its number in parentheses.
    EXPECT_EQ(Adr->ObjectName(QString(), AdrIdt(99)), u("??? (99)"));
    QStringList info;
    Adr->ObjectInfo(Adr->GetObject(AdrIdt(3)), info);
    ASSERT_EQ(info.size(), 6);
    EXPECT_EQ(info[0], u("Číslo adresního bodu: 3"));
    EXPECT_EQ(info[1], u("Katastr: Dolní Město (100)"));
    EXPECT_EQ(info[2], u("Číslo popisné: 7a"));
    EXPECT_EQ(info[3], u("Ulice: Nádražní (9)"));
    EXPECT_EQ(info[4], u("Číslo orientační: 5"));
    EXPECT_TRUE(info[5].startsWith(u("Souřadnice: ["))) << info[5].toStdString();
}

// ---- the nearest address ------------------------------------------------------------

struct TLocateCase
{
    const char* Name;
    // Y and X are offsets from the network's origin, and Distance is the largest distance
    // accepted.
    double Y, X, Distance;
    bool Found;
    int32_t ID;
};

class LayerAdrLocate : public LayerAdr, public testing::WithParamInterface<TLocateCase>
{
};

TEST_P(LayerAdrLocate, FindsTheNearestWithinTheDistance)
{
    LogIn();
    const TLocateCase& c = GetParam();
    // Starts at a value that no case expects. The failing case expects 0, which shows that Locate
    // also sets the number when it finds nothing.
    int32_t id = -1;
    EXPECT_EQ(Adr->Locate(TMapCoordF(TStreetNetWorld::OriginY + c.Y, TStreetNetWorld::OriginX + c.X), c.Distance, id),
              c.Found);
    EXPECT_EQ(id, c.ID);
}

// In the case Nearest the position (38, 12) is about 2.8 from address 2 and 28 from address 1, so
// 2 wins. In the last case address 1 is 10 away with 5 allowed, so it isn't taken.
INSTANTIATE_TEST_SUITE_P(
    Positions, LayerAdrLocate,
    testing::Values(TLocateCase{"OnThePoint", 10, 10, 5, true, 1}, TLocateCase{"Nearest", 38, 12, 50, true, 2},
                    // Between 2 (40, 10) and 3 (40, 30): the first read wins.
                    TLocateCase{"TieFirstRead", 40, 20, 50, true, 2},
                    TLocateCase{"BeyondTheDistance", 10, 20, 5, false, 0}),
    testing::PrintToStringParamName());

// ---- typed addresses ----------------------------------------------------------------

class TFewHits : public ILocalizationMgr
{
public:
    int32_t GetFindTextMax() override { return 1; }
};

TEST_F(LayerAdr, TheTypedSearchTakesTheLocationServicesMaximum)
{
    LogIn();
    auto all = std::make_shared<TMapObjects>();
    EXPECT_EQ(Adr->FindText(u("Nádražní 12"), *all), lrOK);
    ASSERT_EQ(all->GetCount(), 1);
    EXPECT_EQ(all->GetObject(0)->GetNumber(), 2);
    auto two = std::make_shared<TMapObjects>();
    EXPECT_EQ(Adr->FindText(u("Nádražní 5"), *two), lrOK);
    EXPECT_EQ(two->GetCount(), 1) << "orientation 5 of address 3 only";
    // The layer gets the limit through the map, so the service is set there and taken off again at
    // the end. The two searches above ran before it was set.
    Map->SetLocalization(std::make_shared<TFewHits>());
    auto one = std::make_shared<TMapObjects>();
    EXPECT_EQ(Adr->FindText(u("7/5"), *one), lrOK);
    EXPECT_EQ(one->GetCount(), 1);
    Map->SetLocalization(nullptr);
}

// ---- the browser with names in step -------------------------------------------------

class LayerAdrSelect : public LayerAdr
{
protected:
    void SetUp() override
    {
        LayerAdr::SetUp();
        // Replaces the browser window by a function. It notes the record on which it was opened,
        // then moves the same record buffer to the address in Choose, which is how the choice gets
        // back to Select.
        TLayerAdr::Browse() = [this](const IidaDataSourcePtr& Source, void* Rec) {
            Started = Source->GetTrueValue(Rec, u("ID")).toInt();
            if (Choose == 0)
                return false;
            Source->SetActiveIndex(u("ID"));
            return Source->RecordFindF({Choose}, Rec, false);
        };
    }
    void TearDown() override
    {
        // The function is held in a static place and captures this fixture, so it must be cleared
        // before the fixture is gone.
        TLayerAdr::Browse() = {};
        LayerAdr::TearDown();
    }
    QString StreetNameOf(int32_t ID) { return Adr->GetData(ID).StreetName; }
    // Opens the address table by itself and reads the stored value, not one the layer remembers. A
    // table that doesn't open gives an empty string, the same as a stamp never written.
    QString Stamp(const QString& Name)
    {
        TIdaError error;
        const IADRFilePtr file = TAdrFile::Open(Net.World.Session, TStreetNetWorld::Db, AddressTableName, false, error);
        const QString value = file ? file->GetAppData(Name) : QString();
        if (file)
            file->Close();
        return value;
    }
    // The address the scripted user picks; 0 stands for closing the browser without a choice.
    int32_t Choose = 0;
    // Stays at -1 as long as the browser has not been opened.
    int32_t Started = -1;
};

TEST_F(LayerAdrSelect, StreetNamesComeInStepAndTheStampIsStored)
{
    LogIn();
    Choose = 3;
    // Goes in as the address to start at and comes out as the chosen one, here 2 and then 3.
    int32_t id = 2;
    EXPECT_TRUE(Adr->Select(id));
    EXPECT_EQ(Started, 2);
    EXPECT_EQ(id, 3);
    EXPECT_EQ(Adr->LastLocateAdr(), 3);
    // The record held "Husova stará" before; the name now comes from the street network, and the
    // network's info text is stored as the stamp.
    EXPECT_EQ(StreetNameOf(1), u("Husova"));
    EXPECT_EQ(StreetNameOf(2), u("Nádražní"));
    EXPECT_EQ(Stamp(TLayerAdr::StreetNetStamp), TStreetNetWorld::InfoText);
    // The browser's object is the chosen one's.
    std::shared_ptr<IGrfObject> obj;
    Choose = 2;
    EXPECT_TRUE(Adr->Browser(obj));
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->GetNumber(), 2);
    EXPECT_EQ(Started, 3) << "the browser starts at the last choice";
}

TEST_F(LayerAdrSelect, CadastreNamesComeInStepFromTheCadastreLayer)
{
    {
        TIdaError error;
        const ICadFilePtr cad = TCadFile::Open(cadtables::AreaSession, TStreetNetWorld::Db, cadtables::CadasterTable,
                                               IdaTableChecks({ooCanCreate}), error);
        ASSERT_TRUE(cad) << IdaErrorToStr(error).toStdString();
        ASSERT_TRUE(cad->Write({500, 100, u("Dolní Město nad Řekou"), 0}));
        ASSERT_TRUE(cad->Write({500, 200, u("Horní Ves"), 0}));
        // This text of the cadastre table is what Select later stores as the cadastre stamp.
        cad->SetAppData(u("Info"), u("katastry 2026"));
        cad->Close();
    }
    // The classes are registered before LogIn(true), after which the cadastre layer has to be
    // there. The names reach the addresses by cadastre number: 1 and 3 both get the name written
    // for 100.
    RegisterLayerCadClasses();
    LogIn(true);
    ASSERT_TRUE(Layers->GetCad());
    Choose = 1;
    int32_t id = 1;
    EXPECT_TRUE(Adr->Select(id));
    EXPECT_EQ(Adr->GetData(1).CadName, u("Dolní Město nad Řekou"));
    EXPECT_EQ(Adr->GetData(3).CadName, u("Dolní Město nad Řekou"));
    EXPECT_EQ(Stamp(TLayerAdr::CadasterStamp), u("katastry 2026"));
}

TEST_F(LayerAdrSelect, AnInterruptedStreetReadLeavesTheStampForNextTime)
{
    LogIn();
    Process->Abort = true;
    // The progress window's interruption is the read's own: a read that
    // stops early reports lrAbort.
    Layers->SetLayer(ltStn, nullptr);
    class TStoppingStn : public TLayerStn
    {
    public:
        // Returns false without handing on a single record, as an interrupted read does, and keeps
        // the caption to show that the read was started.
        bool ReadStreet(TProgressMode, const QString& Caption, const TRecReadProc&, const QString&) override
        {
            Captions << Caption;
            return false;
        }
        // Differs from the stamp in the table, so the layer finds the names out of step and starts
        // the read.
        QString DataFileInfo() override { return u("nová síť"); }
        QStringList Captions;
    };
    auto stopping = std::make_shared<TStoppingStn>();
    Layers->SetLayer(ltStn, stopping);
    // Choose is left at 0, so the scripted browser would answer false as well. What tells of the
    // interrupted read are the captions, the empty stamp and the old street name.
    int32_t id = 1;
    EXPECT_FALSE(Adr->Select(id));
    EXPECT_EQ(stopping->Captions, QStringList{TLayerAdr::StreetProgress});
    EXPECT_EQ(Stamp(TLayerAdr::StreetNetStamp), QString());
    EXPECT_EQ(StreetNameOf(1), u("Husova stará"));
    // Next time it runs again.
    EXPECT_FALSE(Adr->Select(id));
    EXPECT_EQ(stopping->Captions.size(), 2);
}

TEST_F(LayerAdrSelect, AnUnopenableTableShowsTheOpenError)
{
    LogIn();
    // Deleted after LogIn, so the failure arises when Select opens the table. One message naming
    // the table is shown, and the browser is not reached.
    ASSERT_TRUE(Net.World.Ida->TableDelete(Net.World.Session, TStreetNetWorld::Db, AddressTableName));
    TShownMessages shown;
    int32_t id = 1;
    EXPECT_FALSE(Adr->Select(id));
    ASSERT_EQ(shown.Texts.size(), 1);
    EXPECT_TRUE(shown.Texts[0].contains(AddressTableName)) << shown.Texts[0].toStdString();
    EXPECT_EQ(Started, -1);
}

} // namespace
} // namespace layeradrtest
