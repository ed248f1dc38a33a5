// The accident application's ties to the reduced network over a real store:
// a point localised in the node and section areas of the graphic file
// "MAPA", the node of the profile form shown on the map, and the coded
// accident fields described, filtered and picked through the code dialog.
#include "accidents/app/KarbolinexGrfAppInterface.h"
#include "accidents/data/RedNetDefs.h"
#include "accidents/data/RedNetRecords.h"
#include "accidents/data/DaradDbFile.h"
#include "accidents/data/NehodaPolDefs.h"
#include "accidents/data/NehodaPolRecords.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/GrfLayerQuery.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjPoint.h"
#include "tests/accidents/app/AccidentAppWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <tuple>

namespace karbolinexqxutest {

namespace {

using namespace accidentapp_world;

// Decodes the literal as UTF-8, which the Czech expected texts with accented letters need to
// compare equal.
QString u(const char* Text)
{
    return QString::fromUtf8(Text);
}

// The layer with the file "MAPA" of the store as its active and work file.
class TQxuLayer : public TLayer
{
public:
    // The one switch for a layer with no file: IsActiveFile, ActiveFile and WorkFile all follow
    // it, so a test clears it to take the graphic file away.
    bool HasFile = true;
    // Each call opens the file anew, so callers hold separate handles. The error stays local, so a
    // caller has only the returned pointer to check.
    IGrfFilePtr OpenFile()
    {
        TIdaError error;
        return HasFile ? TGrfFile::Open(Db, Table, QString(), true, error) : nullptr;
    }
    bool IsActiveFile() override { return HasFile; }
    std::shared_ptr<IGrfFile> ActiveFile(bool) override { return OpenFile(); }
    std::shared_ptr<IGrfFile> WorkFile(bool) override { return OpenFile(); }
};

// Stands in for the map's localisation and records the objects it is asked to show. The using
// declaration keeps the base's other Localize overloads visible, since the override would
// otherwise hide them.
class TShown : public ILocalizationMgr
{
public:
    using ILocalizationMgr::Localize;
    void Localize(const std::shared_ptr<IGrfObject>& GrfObj) override { Objects << GrfObj; }
    QList<std::shared_ptr<IGrfObject>> Objects;
};

// The test's map lies away from the grid's origin, as real maps do.
constexpr double Y0 = 1043000, X0 = 742000;

// Points are (y, x) offsets from Y0 and X0. The ring is not closed here, so the caller repeats the
// first point at the end.
TDynCoordFArray Ring(std::initializer_list<std::pair<double, double>> Points)
{
    TDynCoordFArray ring;
    for (const auto& [y, x] : Points)
        ring << TMapCoordF(Y0 + y, X0 + x);
    return ring;
}

// Takes two opposite corners. Square(50, 50, 150, 150) runs (50,50), (150,50), (150,150), (50,150)
// and back to (50,50), which closes the ring.
TDynCoordFArray Square(double Y1, double X1, double Y2, double X2)
{
    return Ring({{Y1, X1}, {Y2, X1}, {Y2, X2}, {Y1, X2}, {Y1, X1}});
}

class KarbolinexQxu : public AccidentAppWorld
{
protected:
    // The order matters: the layer is put into Layers before the map takes Layers, and the map has
    // its layers and localisation before the application is installed and activated.
    void SetUp() override
    {
        AccidentAppWorld::SetUp();
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
        Layers->Grf = Layer;
        Map->SetLayers(Layers);
        Map->SetLocalization(Shown);
        RecordPieces();
        App = Install();
        App->Activate();
    }

    // An area of Level carrying the node numbers Store1 and Store2.
    void PutArea(uint16_t Level, int32_t Number, const TDynCoordFArray& Ring, int32_t Store1, int32_t Store2)
    {
        auto a = NewMapObject<tObjArea>();
        a->SetIdt(TGrfIdt::Make(3, Level, 0, Number));
        a->SetElements({Ring});
        a->SetStore1(Store1);
        a->SetStore2(Store2);
        Insert(a);
    }
    // Opens and closes its own handle, so the object is written before the application opens the
    // file. A failed ASSERT returns from this helper alone; the test body runs on, though the test
    // is marked as failed.
    void Insert(const IGrfObjectPtr& Obj)
    {
        const IGrfFilePtr f = Layer->OpenFile();
        ASSERT_TRUE(f && f->ObjectInsert(Obj, false));
        // The file's statistics give the extent its rectangle reads search.
        f->CalcSystemInfo();
        f->Close();
    }
    // Both outputs start from Preset, which tells "zeros were written" from "nothing was written":
    // with 9 going in, (0, 0) can only come from FindQxuLoc.
    std::pair<int32_t, int32_t> Loc(double Y, double X, int32_t Preset = 9)
    {
        int32_t red1 = Preset, red2 = Preset;
        App->FindQxuLoc(TMapCoordF(Y0 + Y, X0 + X), red1, red2);
        return {red1, red2};
    }

    // The members are built afresh for each test, because the framework constructs a new fixture
    // object per test. App stays null until SetUp installs it.
    std::shared_ptr<TQxuLayer> Layer = std::make_shared<TQxuLayer>();
    std::shared_ptr<TShown> Shown = std::make_shared<TShown>();
    std::shared_ptr<TKarbolinexGrfAppInterface> App;
};

// ---- localisation in the node and section areas

TEST_F(KarbolinexQxu, PointInANodeAndASectionAreaGivesTheAreaReadLast)
{
    // The file reads level by level: the section areas after the node areas.
    PutArea(3, 1, Square(0, 0, 100, 100), 0, 5);
    // The two squares overlap from 50 to 100 on both axes. So (20, 20) lies in the first alone,
    // (120, 120) in the second alone and (75, 75) in both, where the level 4 pair (5, 6) wins over
    // (0, 5).
    PutArea(4, 2, Square(50, 50, 150, 150), 5, 6);
    EXPECT_EQ(Loc(20, 20), std::make_pair(0, 5)) << "node area alone";
    EXPECT_EQ(Loc(120, 120), std::make_pair(5, 6)) << "section area alone";
    EXPECT_EQ(Loc(75, 75), std::make_pair(5, 6)) << "both";
}

// The slanted side is the line y + x = 100. The point (90, 90) sums to 180 and is outside, while
// (10, 10) sums to 20 and is inside. A search by bounding rectangle alone would wrongly accept the
// first.
TEST_F(KarbolinexQxu, PointInNoAreaGivesZeros)
{
    // The triangle's rectangle holds the point, the triangle does not.
    PutArea(3, 1, Ring({{0, 0}, {100, 0}, {0, 100}, {0, 0}}), 0, 5);
    EXPECT_EQ(Loc(90, 90), std::make_pair(0, 0));
    EXPECT_EQ(Loc(500, 500), std::make_pair(0, 0));
    EXPECT_EQ(Loc(10, 10), std::make_pair(0, 5));
}

// The point is well inside the area, so the level alone rules it out. The result is zeros and not
// the preset 9, so the outputs are reset even when no area counts.
TEST_F(KarbolinexQxu, AreasOfOtherLevelsDoNotLocalise)
{
    PutArea(5, 1, Square(0, 0, 100, 100), 7, 8);
    EXPECT_EQ(Loc(50, 50), std::make_pair(0, 0));
}

// Two different presets show that the outputs are left untouched; one preset could match a
// constant written by the code.
TEST_F(KarbolinexQxu, NoActiveFileLeavesTheOutputs)
{
    Layer->HasFile = false;
    EXPECT_EQ(Loc(50, 50, 9), std::make_pair(9, 9));
    EXPECT_EQ(Loc(50, 50, -3), std::make_pair(-3, -3));
}

// ---- the node of the profile form

TEST_F(KarbolinexQxu, ProfileNodeIsShownAndAnUnknownOneIsNot)
{
    // The node exists twice under one identifier: as a point in the graphic file and as a row in
    // the node table. The row turns the node number 55 into the identifier, and the identifier
    // leads to the point.
    auto p = NewMapObject<TObjPoint>();
    p->SetIdt(TGrfIdt::Make(1, 1, 0, 7));
    p->SetOrigin(TMapCoordF(300, 400));
    Insert(p);
    {
        TIdaError error;
        const IDbFilePtr f =
            TDaradDbFile::Open(Db, Grf, Grf + cUzelSuffix, QString(), tUzelDef::UzelFieldDef(), tUzelDef::UzelIndexDef(),
                               tUzelDef::UzelWizardDef(), cUzelVersion, cUzelRecordSize, true, error);
        ASSERT_TRUE(f) << IdaErrorToStr(error).toStdString();
        TUzelRec n;
        n.Idt = TGrfIdt::Make(1, 1, 0, 7);
        n.Red = 55;
        // The buffer takes its layout from the open file's data source. WriteRow puts the record's
        // fields into it, and Write then stores the raw row.
        TidaRecordBuffer rec(f->GetDataSource());
        ASSERT_TRUE(WriteRow(tUzelDef::UzelFieldDef(), n, rec.Data()));
        ASSERT_TRUE(f->Write(rec.Data())) << f->GetLastErrorStr().toStdString();
        f->Close();
    }
    // The unknown number has to come first, because Shown collects objects for the whole test and
    // is not cleared between calls.
    App->LokalizaceUzluProFormularProfilu(56);
    EXPECT_TRUE(Shown->Objects.isEmpty()) << "an unknown node";
    App->LokalizaceUzluProFormularProfilu(55);
    ASSERT_EQ(Shown->Objects.size(), 1);
    EXPECT_EQ(Shown->Objects[0]->GetIdt().Number, 7);
    // TMapCoordF takes y before x, so the X of the point made from (300, 400) is 400.
    EXPECT_EQ(Shown->Objects[0]->GetOrigin().X, 400);
}

// ---- the coded accident fields

struct TDescCase
{
    const char* Name;
    const char* Field;
    const char* Value;
    const char* Text;
};

// Makes the test framework print a failing case by its name. It is found through the namespace of
// its argument, so it must stay in the same namespace as the type.
void PrintTo(const TDescCase& c, std::ostream* os)
{
    *os << c.Name;
}

class SpecialDescription : public KarbolinexQxu, public testing::WithParamInterface<TDescCase>
{
};

TEST_P(SpecialDescription, GivesTheTextsOfTheCodes)
{
    const TDescCase& c = GetParam();
    EXPECT_EQ(App->SpecialDescription(u(c.Field), QString(), u(c.Value)), u(c.Text));
}

// Days and months count from 1, while the cause and participant cases use code 0 as a real value.
// "1,7" gives two texts joined by a comma and a space. Field names match in any letter case, and
// some by their beginning, as "StavOsoby2" and "stavchod" show. An unrelated field or an empty
// value gives an empty text. The case names become part of the test names, so they must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Fields, SpecialDescription,
    testing::Values(TDescCase{"days", "DenNeh", "1,7", "pondělí, neděle"},
                    TDescCase{"dayAnyCase", "denneh", "2", "úterý"},
                    TDescCase{"month", "MesicNeh", "12", "prosinec"},
                    TDescCase{"cause", "PricinaNeh", "0", "nepřiměřená rychlost"},
                    TDescCase{"personByBeginning", "StavOsoby2", "1", "viník chodec"},
                    TDescCase{"pedestrianByBeginning", "stavchod", "3", "poškozený"},
                    TDescCase{"participant", "Ucastnik1", "0", "nehoda s chodcem"},
                    TDescCase{"otherField", "Obec", "1", ""}, TDescCase{"noValue", "DenNeh", "", ""}),
    [](const testing::TestParamInfo<TDescCase>& i) { return std::string(i.param.Name); });

// The valid first code does not save the call: "1,x" throws instead of returning the text for 1. A
// trailing comma leaves an empty last piece, which is not a number either.
TEST_F(KarbolinexQxu, DescriptionOfACodeThatIsNotANumberRaisesTheConversionError)
{
    EXPECT_THROW(App->SpecialDescription(u("DenNeh"), QString(), u("1,x")), EConvertError);
    EXPECT_THROW(App->SpecialDescription(u("DenNeh"), QString(), u("1,")), EConvertError);
}

TEST_F(KarbolinexQxu, ValueTextOfANegativeCodeOrAnotherFieldIsEmpty)
{
    EXPECT_EQ(SpecialValueText(-1, u("DenNeh")), QString());
    EXPECT_EQ(SpecialValueText(1, u("Obec")), QString());
    EXPECT_EQ(SpecialValueText(7, u("DENNEH")), u("neděle"));
}

struct TFilterCase
{
    const char* Name;
    const char* Value;
    const char* Filter;
};

void PrintTo(const TFilterCase& c, std::ostream* os)
{
    *os << c.Name;
}

class SpecialFilter : public KarbolinexQxu, public testing::WithParamInterface<TFilterCase>
{
};

// The result is a pattern with its %FDS% and %VDS% marks still in place; neither the codes nor the
// "N." passed in appear in it.
TEST_P(SpecialFilter, IsEqualityForOneCodeAndAListForMore)
{
    const TFilterCase& c = GetParam();
    EXPECT_EQ(App->SpecialFilter(u("DenNeh"), QString(), u("N."), QString(), u(c.Value)), u(c.Filter));
}

INSTANTIATE_TEST_SUITE_P(Values, SpecialFilter,
                         testing::Values(TFilterCase{"one", "3", "%FDS% = %VDS%"},
                                         TFilterCase{"two", "3,5", "%FDS% in (%VDS%)"},
                                         TFilterCase{"three", "1,3,4", "%FDS% in (%VDS%)"}),
                         [](const testing::TestParamInfo<TFilterCase>& i) { return std::string(i.param.Name); });

// The code dialog as a user answers it: the codes Checked, the field asked.
class SelectSpecialDialog : public KarbolinexQxu
{
protected:
    void Answer(const QByteArray& Checked)
    {
        RegisterClassCreator(u("TfrmAnalFld"), [this, Checked](QVariantMap& Params) {
            Asked << Params.value(u("Field")).toString();
            Params.insert(u("Positions"), Checked);
            return !Checked.isEmpty();
        });
    }
    // The registered creator holds a pointer to this fixture, so it is removed before the fixture
    // goes away; otherwise a later dialog call could reach a destroyed object.
    void TearDown() override
    {
        RegisterClassCreator(u("TfrmAnalFld"), nullptr);
        KarbolinexQxu::TearDown();
    }
    QStringList Asked;
};

TEST_F(SelectSpecialDialog, ChosenCodesBecomeTheValue)
{
    // Each byte is one code as a raw number, not a digit character: bytes 1, 3 and 4 become the
    // text "1,3,4", which replaces the old value.
    Answer(QByteArray("\x01\x03\x04", 3));
    QString value = u("old");
    EXPECT_TRUE(App->SelectSpecial(u("MesicNeh"), QString(), QString(), value));
    EXPECT_EQ(value, u("1,3,4"));
    EXPECT_EQ(Asked, QStringList{u("MesicNeh")});
}

TEST_F(SelectSpecialDialog, NoCodeChosenIsFalse)
{
    Answer(QByteArray());
    QString value = u("old");
    EXPECT_FALSE(App->SelectSpecial(u("DenNeh"), QString(), QString(), value));
    EXPECT_EQ(value, u("old"));
}

TEST_F(SelectSpecialDialog, AnotherFieldDoesNotOpenTheDialog)
{
    Answer(QByteArray("\x02", 1));
    QString value;
    EXPECT_FALSE(App->SelectSpecial(u("Obec"), QString(), QString(), value));
    EXPECT_TRUE(Asked.isEmpty());
}

TEST_F(KarbolinexQxu, SelectWithoutTheDialogIsFalse)
{
    RegisterClassCreator(u("TfrmAnalFld"), nullptr);
    QString value = u("old");
    EXPECT_FALSE(App->SelectSpecial(u("DenNeh"), QString(), QString(), value));
    EXPECT_EQ(value, u("old"));
}

// ---- the accidents of selected nodes and sections

// The layer with a real selection set over "MAPA", handing its selected
// objects to the work.
class TSelectLayer : public TQxuLayer, public IGrfLayerQuery
{
public:
    // Null until QxuSelect::SetUp assigns it; WorkObjects uses it without a check.
    ISelectFilePtr Selection;
    QString GetActiveTableName() override { return Table; }
    ISelectFilePtr GetSelectFile() override { return Selection; }
    QString ObjectName(const QString&, const TGrfIdt&) override { return QString(); }
    TReadResult WorkObjects(TProgressMode, const QString&,
                            const std::function<void(const std::shared_ptr<IGrfObject>&)>& Proc, bool) override
    {
        return Selection->ReadObjects(pmNone, QString(), QString(), Proc);
    }
};

class QxuSelect : public KarbolinexQxu
{
protected:
    void SetUp() override
    {
        KarbolinexQxu::SetUp();
        // Replaces the layer set by the base SetUp. Insert still writes through Layer, which works
        // because both layers open the same table of the same store.
        Layers->Grf = Select;
        Map->SetLayers(Layers);
        const std::shared_ptr<TSelectFile> set = TSelectFile::Create();
        set->Assign(Map->GetIda()->GetDefaultSession(), Db, Grf, QString(), true);
        Select->Selection = set;
    }
    // A network object of Level (1 node, 2 section) with its node numbers.
    TGrfIdt PutNetwork(uint16_t Level, int32_t Number, int32_t Red1, int32_t Red2)
    {
        // A point serves for sections too, since the tests need only the level and the two node
        // numbers. The origin is shifted by number and level, so different objects lie apart.
        auto p = NewMapObject<TObjPoint>();
        const TGrfIdt idt = TGrfIdt::Make(1, Level, 0, Number);
        p->SetIdt(idt);
        p->SetOrigin(TMapCoordF(Y0 + Number, X0 + Level));
        p->SetStore1(Red1);
        p->SetStore2(Red2);
        Insert(p);
        return idt;
    }
    // Accidents of the numbers with the node numbers of each.
    void PutAccidents(const QList<std::tuple<int32_t, int32_t, int32_t>>& Accidents)
    {
        TIdaError error;
        const IDbFilePtr f = TDaradDbFile::Open(Db, Grf, Grf + cNehPolSuffix, QString(), tNehodaPolDef::Fields(),
                                                tNehodaPolDef::Indices(), tNehodaPolDef::Wizards(), cNehodaPolVersion,
                                                cNehodaPolRecordSize, true, error);
        ASSERT_TRUE(f) << IdaErrorToStr(error).toStdString();
        for (const auto& [number, red1, red2] : Accidents) {
            TNehodaPolRec n;
            // Accidents are given level 10, which is why the tests look for them with
            // Selected(10).
            n.Idt = TGrfIdt::Make(1, 10, 0, number);
            n.Id = u("N%1").arg(number);
            n.Red1 = red1;
            n.Red2 = red2;
            TidaRecordBuffer rec(f->GetDataSource());
            ASSERT_TRUE(WriteRow(tNehodaPolDef::Fields(), n, rec.Data()));
            ASSERT_TRUE(f->Write(rec.Data())) << f->GetLastErrorStr().toStdString();
        }
        f->Close();
    }
    // Gives the selected numbers of one level in ascending order, so the comparisons do not depend
    // on the order in which the set is read.
    QList<int32_t> Selected(uint16_t Level)
    {
        QList<int32_t> numbers;
        Select->Selection->ReadIdts(pmNone, QString(), QString(), [&](const TGrfIdt& Idt, double) {
            if (Idt.Level == Level)
                numbers << Idt.Number;
        });
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }

    std::shared_ptr<TSelectLayer> Select = std::make_shared<TSelectLayer>();
};

TEST_F(QxuSelect, SectionIsReplacedByTheAccidentsWithItsTwoNodes)
{
    const TGrfIdt section = PutNetwork(2, 1, 5, 6);
    const TGrfIdt other = PutNetwork(5, 2, 5, 6);
    // This section is stored but not selected. Accident 15 carries its nodes (6, 7) and must
    // therefore stay out of the result.
    PutNetwork(2, 3, 6, 7);
    // 11 and 14 lie on the section; 12 has its nodes turned, 13 is in node 6.
    PutAccidents({{11, 5, 6}, {12, 6, 5}, {13, 0, 6}, {14, 5, 6}, {15, 6, 7}});
    Select->Selection->Insert(section, 1);
    Select->Selection->Insert(other, 1);
    App->QxuSelect();
    EXPECT_FALSE(Select->Selection->Exists(section));
    EXPECT_EQ(Selected(10), (QList<int32_t>{11, 14}));
    EXPECT_TRUE(Select->Selection->Exists(other)) << "an object of another level stays";
    EXPECT_TRUE(Selected(2).isEmpty());
}

// A node is matched on both numbers of its pair (0, 6). Accident 13 has exactly that pair;
// accident 11 shares node 6 but has 5 as its first number, so it belongs to a section and is left
// out.
TEST_F(QxuSelect, NodeIsReplacedByItsAccidents)
{
    const TGrfIdt node = PutNetwork(1, 4, 0, 6);
    PutAccidents({{11, 5, 6}, {13, 0, 6}, {16, 0, 7}});
    Select->Selection->Insert(node, 1);
    App->QxuSelect();
    EXPECT_FALSE(Select->Selection->Exists(node));
    EXPECT_EQ(Selected(10), (QList<int32_t>{13}));
}

// The only accident has nodes (5, 6), so nothing matches (8, 9). The section is still taken out of
// the selection, leaving a count of 0.
TEST_F(QxuSelect, SectionWithoutAccidentsLeavesNothingOfTheNetwork)
{
    const TGrfIdt section = PutNetwork(2, 1, 8, 9);
    PutAccidents({{11, 5, 6}});
    Select->Selection->Insert(section, 1);
    App->QxuSelect();
    EXPECT_EQ(Select->Selection->Count(), 0);
}

} // namespace

} // namespace karbolinexqxutest
