// The street-section record dialog offscreen over the stand-in server's
// street-network database (the real section, decree, approval and
// certificate tables): every field through show and OK, the category and
// class buttons, the pages, the three paper lists with their tools and
// writes, the location page and the documents' buttons. The layers and the
// certificate dialogs are doubles; the server's time is pinned.
#include "AreaLayerDoubles.h"
#include "CertificateWorld.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/controls/ColorProfile.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/PageControl.h"
#include "kernel/documents/DocumentBrowsers.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/layers/roads/RoadTypes.h"
#include "kernel/layers/streets/DecreeFile.h"
#include "kernel/layers/streets/StreetLapFile.h"
#include "kernel/layers/streets/gui/EditStreetLapDlg.h"
#include "kernel/objects/MapObject.h"
#include "kernel/objects/ObjLine.h"
#include "support/StoreFile.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

#include <optional>
#include <ostream>

namespace editstreetlapdlgtest {

using namespace area_layer_doubles;

using namespace Qt::StringLiterals;

namespace {

// The third and fourth members, 4 and 77, make the key 4077 under which the document double counts
// this section's documents. The decree and approval rows of the tests hang on this same identity.
const TGrfIdt LapIdt{2, 30, 4, 77};
constexpr int32_t Street = 15;

// The street-network layer: code lists, the section's name and line
// object, and the document lists it was asked to open.
class TLapStn : public TCodeListsStn
{
public:
    // Each entry is "code=text" and the combos show just the text. The codes have gaps, so a
    // position can't stand for a code: 7 sits at index 2.
    QStringList ProviderList() override { return {u"1=TSK"_s, u"2=Obec"_s, u"7=Soukromník"_s}; }
    QStringList CommunicationTypeList() override { return {u"1=Sběrná"_s, u"2=Obslužná"_s, u"4=Pěší zóna"_s}; }
    QStringList BuildingTypeList() override { return {u"1=Dlážděná"_s, u"3=Asfaltová"_s}; }
    // A code n here stands for bit n of the record's StreetNetType: code 1 is the value 2, code 3
    // the value 8. Code 40 has no bit in that set.
    QStringList StreetNetTypeList() override
    {
        return {u"0=Hlavní síť"_s, u"1=Cyklotrasa"_s, u"3=Trasa MHD"_s, u"40=Mimo rozsah"_s};
    }
    // Any other section, or a call without the street, clears Name and answers false, so a caller
    // never keeps a name left over from an earlier call.
    bool StreetLapName(const TStreetLap& Lap, bool WithStreet, QString& Name) override
    {
        Name = WithStreet && Lap == TStreetLap{101, 102} ? u"Dlouhá (U Mostu - Na Rohu)"_s : QString();
        return !Name.isEmpty();
    }
    // Knows the one section 101-102. For another pair, such as 101-103, Obj becomes null and the
    // answer is false, which is how a test gets a section without a line.
    bool StreetLapObj(const TStreetLap& Lap, std::shared_ptr<IGrfObject>& Obj) override
    {
        Obj = Lap == TStreetLap{101, 102} ? Line : nullptr;
        return bool(Obj);
    }
    // Just records the call; the flag is the edit mode asked for, so a test can tell viewing from
    // editing.
    void DocumentsEdit(const TGrfIdt& Idt, bool Edit) override { Opened << std::make_pair(Idt, Edit); }

    // Null until the fixture's SetUp gives it a line; until then StreetLapObj answers false even
    // for 101-102.
    std::shared_ptr<IGrfObject> Line;
    QList<std::pair<TGrfIdt, bool>> Opened;
};

class TRoads : public ILayerRdn
{
public:
    TLayerType GetLayerType() override { return ltRdn; }
    // The lap 12-13 is the one in FullLap. Any other lap, or a call without the roads, gives an
    // empty name.
    QString RoadlapName(const TRoadLap& Lap, bool WithRoads) override
    {
        return WithRoads && Lap == TRoadLap{12, 13} ? u"I/35 (Hodolany - Lazce)"_s : QString();
    }
};

// The layers by type; a type without a layer answers none.
class TLapLayers : public ILayerMgr
{
public:
    // The members are read at each call, so a test that resets one of them after SetUp makes that
    // layer missing for the next dialog.
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Type) override
    {
        switch (Type) {
        case ltStn:
            return Stn;
        case ltRdn:
            return Rdn;
        case ltDst:
            return Dst;
        case ltCad:
            return Cad;
        case ltSec:
            return Sec;
        default:
            return nullptr;
        }
    }
    std::shared_ptr<ILayerStn> GetStn() override { return Stn; }

    std::shared_ptr<TLapStn> Stn = std::make_shared<TLapStn>();
    std::shared_ptr<TRoads> Rdn = std::make_shared<TRoads>();
    std::shared_ptr<TDistricts> Dst = std::make_shared<TDistricts>();
    std::shared_ptr<TCadastres> Cad = std::make_shared<TCadastres>();
    std::shared_ptr<TSectors> Sec = std::make_shared<TSectors>();
};

// A section with every field set to a value its list knows.
TStreetLapRec FullLap()
{
    // The values differ between neighbouring fields, so a field shown in or stored from the wrong
    // control shows up when the whole record is compared.
    TStreetLapRec r;
    r.Idt = LapIdt;
    r.StreetNumber = Street;
    r.StreetLap = {101, 102};
    r.CommunicationClass = ccRoad2;
    r.CommunicationNumber = u"III/443"_s;
    r.CommunicationType = 2;
    r.StreetLapState = 3;
    r.FunctionalClass = fcB1;
    r.StreetInventory = true;
    r.RoadLap = {12, 13};
    r.RoadLapOrder = 2;
    r.StatInclude = true;
    r.Stationing.Swap = true;
    // The fractions here and below are halves and quarters. They are exact in a float and fit two
    // decimals, so showing them as text and reading them back gives an equal record.
    r.Stationing.Stat1 = 1250.5f;
    r.Stationing.Stat2 = 1380.25f;
    // The order is left sidewalk, drive, right sidewalk. Provider and Owner hold the same three
    // codes in different places, so mixing up two of the six combos can't go unnoticed.
    r.Provider = {1, 2, 7};
    r.Owner = {7, 1, 2};
    r.MapLength = 129.75f;
    r.Length = 130.5f;
    r.MaxSlope = -4.25f;
    r.MinHeight = 210.5f;
    r.MaxHeight = 215.75f;
    r.TrafficDirection = tdBackward;
    r.SurfaceRoad = 900.25f;
    r.SurfaceWalk = 300.5f;
    r.StreetNetType = 2; // code 1
    r.BuildingType = 3;
    r.Cadaster = 610;
    r.District = 4;
    r.Comment = u"Opraveno po zimě"_s;
    // Creation time and user, then update time and user. OK keeps the first pair when it is set
    // and replaces the second.
    r.History = THistoryRec{45000.25, 3, 45100.5, 3};
    return r;
}

// Counts top-level nodes from zero. An index past the end gives null instead of running on, so a
// caller that reads the node's members has to check it first.
PVirtualNode NodeAt(TcrTreeView* Tree, int Index)
{
    PVirtualNode node = Tree->GetFirstChild(Tree->RootNode());
    for (int i = 0; i < Index && node; ++i)
        node = Tree->GetNextSibling(node);
    return node;
}

// The reference numbers of a paper tree in node order.
QStringList Numbers(TcrTreeView* Tree)
{
    // Column 1 holds the reference number, such as R/1. An empty tree gives an empty list.
    QStringList numbers;
    for (PVirtualNode node = Tree->GetFirstChild(Tree->RootNode()); node; node = Tree->GetNextSibling(node))
        numbers << Tree->Text(node, 1);
    return numbers;
}

// Two separate elements that meet at (100, 0). The area layers must be asked about both, which the
// location tests check by comparing against this same value.
TLines TwoElements()
{
    return {TDynCoordFArray{{0, 0}, {100, 0}}, TDynCoordFArray{{100, 0}, {100, 50}}};
}

class EditStreetLapDlg : public CertificateWorld
{
protected:
    // The base world comes first, because the map and the database used below belong to it. A
    // failed ASSERT leaves SetUp early; the test body is then skipped, but TearDown still runs.
    void SetUp() override
    {
        CertificateWorld::SetUp();
        // The state list the login would choose.
        StreetLapStateTexts = RepairStateTexts;
        // The map gets the same object the fixture keeps in Lap, so later changes to Lap or its
        // layers reach the dialog.
        Map->SetLayers(Lap);
        // The sections' table is the street-network layer's; here it is
        // made as the layer's database holds it.
        const std::shared_ptr<IidaManager> ida = Map->GetIda();
        // This is the one table SetUp creates itself; the decree and approval tables are merely
        // opened further down.
        ASSERT_TRUE(ida->TableCreate(ida->GetDefaultSession(), StnDb, StreetLapTableName, QString(),
                                     StreetLapFields(), StreetLapIndices(),
                                     TStreetLapFile::TableInfo(Asc().GetAppOwner(), Asc().GetAppName()), false,
                                     QString()))
            << ida->GetLastErrorText().toStdString();
        TIdaError error;
        // A failed open gives a null pointer and puts the reason in error, so the pointer is
        // tested before anything uses it.
        Laps = TStreetLapFile::Open(StnDb, StreetLapTableName, error);
        ASSERT_TRUE(Laps) << IdaErrorToStr(error).toStdString();
        Decrees = TDecreeFile::Open(StnDb, DecreeTableName, error);
        ASSERT_TRUE(Decrees) << IdaErrorToStr(error).toStdString();
        Approvals = TApprovalFile::Open(StnDb, ApprovalTableName, error);
        ASSERT_TRUE(Approvals) << IdaErrorToStr(error).toStdString();
        // The id is also the number in the reference: id 3 is R/3. That lets the tests match the
        // ids in a table with the texts in a tree. The temporary bytes live to the end of the
        // whole expression, so the pointer is still valid while the certificate is made and added.
        for (uint32_t id : {1u, 2u, 3u})
            Add(Certificate(ctDecree, id, QStringLiteral("R/%1").arg(id).toUtf8().constData()));
        Add(Certificate(ctApproval, 5, "K/5"));
        Add(Certificate(ctApproval, 6, "K/6"));
        // Only the section 101-102 gets this line, through StreetLapObj.
        auto line = NewMapObject<TObjLine>();
        line->SetElements(TwoElements());
        Lap->Stn->Line = line;
        // The dialog's certificate pickers are shared by all its instances, so they are replaced
        // for the length of one test. Both functions capture the fixture, and TearDown has to take
        // them out again before it is destroyed.
        TEditStreetLapDlg::CertificateDialogs() = {[this](TCertificateType Type, TCertificateRec& Rec) {
                                                       // The request is logged before Pick is looked at, so
                                                       // a cancelled choice counts in Selected as well.
                                                       Selected << Type;
                                                       if (!Pick)
                                                           return false;
                                                       // Pick stays set after use: each later request gets
                                                       // the same certificate until the test assigns
                                                       // another.
                                                       Rec = *Pick;
                                                       return true;
                                                   },
                                                   [this](TCertificateType Type, uint32_t Id) {
                                                       Viewed << std::make_pair(Type, Id);
                                                   }};
    }
    void TearDown() override
    {
        // The shared pickers and state texts go back to what they were before SetUp. This also
        // works after a SetUp that stopped halfway, because the saved copies were taken when the
        // fixture was constructed.
        TEditStreetLapDlg::CertificateDialogs() = FDialogs;
        StreetLapStateTexts = FStates;
        // The fixture lets go of its tables before the base takes the world down. A reset of a
        // pointer that is already null, as after the tests that drop Approvals, does nothing.
        Laps.reset();
        Decrees.reset();
        Approvals.reset();
        CertificateWorld::TearDown();
    }

    // Runs the dialog over Rec with Body; true when it was confirmed.
    bool Run(TStreetLapRec& Rec, bool Edit, std::function<void(TEditStreetLapDlg&)> Body)
    {
        // The body has to be registered before Execute, which returns only once the dialog has
        // been answered. Rec is changed in place, so tests that need the old values copy them
        // first.
        Answer<TEditStreetLapDlg>(std::move(Body));
        return TEditStreetLapDlg::Execute(Rec, Edit);
    }
    // Reads from the table through the fixture's own handle, so it shows what was stored and not
    // what the dialog's tree holds. The order of the ids is the stored order.
    TCertificateIds DecreeIds(TDecreeType Type)
    {
        TCertificateIds ids;
        EXPECT_TRUE(Decrees->RecordsRead(LapIdt, Type, ids));
        return ids;
    }
    TCertificateIds ApprovalIds()
    {
        // A section without rows is a successful read with an empty list, not a failure.
        TCertificateIds ids;
        EXPECT_TRUE(Approvals->RecordsRead(LapIdt, ids));
        return ids;
    }
    // Needs both tables open, so it has to run before a test drops Approvals or deletes a table. A
    // failed ASSERT here leaves just this helper and the calling test goes on.
    void StoreLists(const TCertificateIds& Category, const TCertificateIds& Class, const TCertificateIds& Approval)
    {
        ASSERT_TRUE(Decrees->RecordsWrite(LapIdt, dtCategory, Category));
        ASSERT_TRUE(Decrees->RecordsWrite(LapIdt, dtClass, Class));
        ASSERT_TRUE(Approvals->RecordsWrite(LapIdt, Approval));
    }
    QStringList Texts() const
    {
        // The messages in the order they were shown, so a test can check the order of the reports
        // as well as their wording.
        QStringList texts;
        for (const TShown& s : Shown)
            texts << s.Msg;
        return texts;
    }

    std::shared_ptr<TLapLayers> Lap = std::make_shared<TLapLayers>();
    IStreetLapFilePtr Laps;
    IDecreeFilePtr Decrees;
    IApprovalFilePtr Approvals;
    // Empty stands for a user who cancels the certificate choice.
    std::optional<TCertificateRec> Pick;
    QList<TCertificateType> Selected;
    QList<std::pair<TCertificateType, uint32_t>> Viewed;

private:
    // Initialised with the fixture, so before SetUp puts the doubles in; the same holds for
    // FStates. Taking the copies inside SetUp after the replacement would restore the doubles.
    TEditStreetLapDlg::TCertificateDialogs FDialogs = TEditStreetLapDlg::CertificateDialogs();
    QStringList FStates = StreetLapStateTexts;
};

// ---------------------------------------------------------------- fields

TEST_F(EditStreetLapDlg, EveryFieldGoesThroughShowAndOkAndIntoTheTable)
{
    // The record goes through the table once before the dialog opens. If a field were lost in
    // storage, the comparison below would fail here and not be blamed on the dialog.
    ASSERT_TRUE(Laps->WriteStreetlap(FullLap(), false));
    TStreetLapRec rec;
    ASSERT_TRUE(Laps->ReadStreetlap({101, 102}, rec));
    ASSERT_EQ(rec, FullLap());
    ASSERT_TRUE(Run(rec, true, [](TEditStreetLapDlg& f) {
        EXPECT_EQ(f.windowTitle(), u"Úseky uliční sítě"_s);
        EXPECT_EQ(f.Crossing1Edi->text(), u"101"_s);
        EXPECT_EQ(f.Crossing2Edi->text(), u"102"_s);
        EXPECT_EQ(f.NameEdi->text(), u"Dlouhá (U Mostu - Na Rohu)"_s);
        EXPECT_EQ(f.CommunicationClassEdi->currentText(), u"Místní komunikace II. třídy"_s);
        // The classes 0 to 13 are all listed, so for this combo the index is the class number.
        EXPECT_EQ(f.CommunicationClassEdi->count(), 14);
        EXPECT_EQ(f.CommunicationTypeEdi->currentText(), u"Obslužná"_s);
        // The stored state is an index into the shared state texts, here 3.
        EXPECT_EQ(f.StreetLapStateEdi->currentText(), StreetLapStateTexts[3]);
        EXPECT_EQ(f.FunctionalClassEdi->currentText(), u"C"_s);
        EXPECT_EQ(f.ProviderLeftSidewalkEdi->currentText(), u"TSK"_s);
        EXPECT_EQ(f.ProviderDriveEdi->currentText(), u"Obec"_s);
        EXPECT_EQ(f.ProviderRightSidewalkEdi->currentText(), u"Soukromník"_s);
        EXPECT_EQ(f.OwnerLeftSidewalkEdi->currentText(), u"Soukromník"_s);
        EXPECT_EQ(f.OwnerDriveEdi->currentText(), u"TSK"_s);
        EXPECT_EQ(f.OwnerRightSidewalkEdi->currentText(), u"Obec"_s);
        // Numbers are shown with a decimal comma and two places, so 130.5 reads 130,50.
        EXPECT_EQ(f.MapLengthEdi->text(), u"129,75"_s);
        EXPECT_EQ(f.LengthEdi->text(), u"130,50"_s);
        EXPECT_EQ(f.MaxSlopeEdi->text(), u"-4,25"_s);
        EXPECT_EQ(f.TrafficDirectionEdi->currentText(), u"směr zpět"_s);
        EXPECT_EQ(f.BuildingTypeEdi->currentText(), u"Asfaltová"_s);
        EXPECT_TRUE(f.InventoryEdi->isChecked());
        EXPECT_EQ(f.RoadLapNameEdi->text(), u"I/35 (Hodolany - Lazce)"_s);
        EXPECT_EQ(f.Junction1Edi->text(), u"12"_s);
        EXPECT_EQ(f.Stat2Edi->text(), u"1380,25"_s);
        EXPECT_TRUE(f.StatSwapEdi->isChecked());
        // The record stores the user's number, 3; the dialog turns it into a name.
        EXPECT_EQ(f.CreationUserEdi->text(), u"mala"_s);
        EXPECT_EQ(f.CommentEdi->toPlainText(), u"Opraveno po zimě"_s);
        // Codes 0 and 3 checked, code 1 cleared: the set becomes 1 + 8.
        TcrTreeView* types = f.trvStreetNetType;
        ASSERT_EQ(types->RootNodeCount(), 4);
        // The third node belongs to code 3, so checking it adds 1 << 3 = 8. Using the node's index
        // 2 instead would add 4.
        EXPECT_EQ(types->Text(NodeAt(types, 2), 0), u"Trasa MHD"_s);
        EXPECT_EQ(types->CheckState(NodeAt(types, 1)), csCheckedNormal);
        types->SetCheckState(NodeAt(types, 0), csCheckedNormal);
        types->SetCheckState(NodeAt(types, 1), csUncheckedNormal);
        types->SetCheckState(NodeAt(types, 2), csCheckedNormal);
        f.OKBtn->click();
    }));
    // Starts from the full record again, so the fields not named below must come back unchanged,
    // the road lap and the stationing among them.
    TStreetLapRec expected = FullLap();
    expected.StreetNetType = 9;
    // The creation pair stays. The update pair becomes the pinned time 46000.75 and the user 42.
    expected.History = THistoryRec{45000.25, 3, 46000.75, 42};
    EXPECT_EQ(rec, expected);
    // The result of Execute is the changed record; it is written here and read back to show that
    // the table accepts what the dialog returned.
    ASSERT_TRUE(Laps->WriteStreetlap(rec, false));
    TStreetLapRec back;
    ASSERT_TRUE(Laps->ReadStreetlap({101, 102}, back));
    EXPECT_EQ(back, expected);
    EXPECT_TRUE(Shown.isEmpty());
}

// The set starts at 0, so a stray bit from code 40 would be the only thing in it. A code too large
// for the set must be skipped when the value is put together, not shifted.
TEST_F(EditStreetLapDlg, ATypeCodeBeyondTheSetIsShownDisabledAndSetsNoBit)
{
    TStreetLapRec rec = FullLap();
    rec.StreetNetType = 0;
    ASSERT_TRUE(Run(rec, true, [](TEditStreetLapDlg& f) {
        const PVirtualNode beyond = NodeAt(f.trvStreetNetType, 3);
        ASSERT_TRUE(beyond);
        EXPECT_TRUE(beyond->Disabled);
        EXPECT_FALSE(NodeAt(f.trvStreetNetType, 2)->Disabled);
        // The check is set from code, past the disabled state a user would meet, so the result
        // depends on what OK does with a checked node that has no bit.
        f.trvStreetNetType->SetCheckState(beyond, csCheckedNormal);
        f.OKBtn->click();
    }));
    EXPECT_EQ(rec.StreetNetType, 0u);
}

// With an empty history the creation pair takes the same time and user as the update. A creation
// stamp that is already there is kept, as the first test of the fields shows.
TEST_F(EditStreetLapDlg, ANewSectionGetsItsCreationStampsFromTheUpdate)
{
    TStreetLapRec rec = FullLap();
    rec.History = THistoryRec{};
    ASSERT_TRUE(Run(rec, true, [](TEditStreetLapDlg& f) { f.OKBtn->click(); }));
    EXPECT_EQ(rec.History, (THistoryRec{46000.75, 42, 46000.75, 42}));
}

// A stored code that no list knows must survive OK. The combo then has the index -1, and writing
// that index or a default back would silently destroy the value.
TEST_F(EditStreetLapDlg, CombosWithoutASelectionKeepTheStoredValues)
{
    TStreetLapRec rec = FullLap();
    // None of these values has an entry: the communication types are 1, 2 and 4, the building
    // types 1 and 3, and the classes end at 13.
    rec.CommunicationType = 99;
    rec.Provider.Drive = 55;
    rec.Owner.RightSidewalk = 56;
    rec.BuildingType = 8;
    rec.StreetLapState = 200;
    rec.FunctionalClass = TFunctionalClass(9);
    rec.TrafficDirection = 7;
    rec.CommunicationClass = TCommunicationClass(20);
    // Copied before the run, because OK writes into rec. Comparing Provider and Owner whole also
    // shows that the two selected parts beside the unknown one are kept.
    const TStreetLapRec stored = rec;
    ASSERT_TRUE(Run(rec, true, [](TEditStreetLapDlg& f) {
        for (TcrComboBox* combo : {f.CommunicationTypeEdi, f.ProviderDriveEdi, f.OwnerRightSidewalkEdi,
                                   f.BuildingTypeEdi, f.StreetLapStateEdi, f.FunctionalClassEdi,
                                   f.TrafficDirectionEdi, f.CommunicationClassEdi})
            EXPECT_EQ(combo->currentIndex(), -1) << combo->objectName().toStdString();
        f.OKBtn->click();
    }));
    EXPECT_EQ(rec.CommunicationType, 99);
    EXPECT_EQ(rec.Provider, stored.Provider);
    EXPECT_EQ(rec.Owner, stored.Owner);
    EXPECT_EQ(rec.BuildingType, 8);
    EXPECT_EQ(rec.StreetLapState, 200);
    EXPECT_EQ(rec.FunctionalClass, TFunctionalClass(9));
    EXPECT_EQ(rec.TrafficDirection, 7);
    EXPECT_EQ(rec.CommunicationClass, TCommunicationClass(20));
}

// The edits are really made before Cancel, so the test would fail if a control wrote into the
// caller's record while it was being changed.
TEST_F(EditStreetLapDlg, CancelLeavesTheRecordAsItCame)
{
    TStreetLapRec rec = FullLap();
    EXPECT_FALSE(Run(rec, true, [](TEditStreetLapDlg& f) {
        f.CommentEdi->setPlainText(u"jiná"_s);
        f.LengthEdi->SetText(u"5"_s);
        f.CancelBtn->click();
    }));
    EXPECT_EQ(rec, FullLap());
}

// A number typed into an edit, and what the section's field then holds.
struct NumberCase
{
    const char* Name;
    // A member pointer names the edit and another names the record field it feeds, so one test
    // body serves all the edits.
    TcrNumericEdit* TEditStreetLapDlg::*Edit;
    float TStreetLapRec::*Field;
    const char* Text;
    float Expected;
};
// Lets a failed case be reported by its name; without it the test library would print the raw
// bytes of the struct.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.Name; }

class EditStreetLapDlgNumber : public EditStreetLapDlg, public testing::WithParamInterface<NumberCase>
{
};

TEST_P(EditStreetLapDlgNumber, IsKeptWithTwoDecimalsWithinItsBounds)
{
    const NumberCase& c = GetParam();
    TStreetLapRec rec = FullLap();
    ASSERT_TRUE(Run(rec, true, [&](TEditStreetLapDlg& f) {
        (f.*c.Edit)->SetText(QString::fromUtf8(c.Text));
        f.OKBtn->click();
    }));
    EXPECT_FLOAT_EQ(rec.*c.Field, c.Expected);
}

// A value outside the range is moved to the nearer bound and not refused: a length of 250000
// becomes 100000 and one of -3 becomes 0. The slope reaches from -100 to 100, so it is the one
// here that may be negative.
INSTANTIATE_TEST_SUITE_P(
    Edits, EditStreetLapDlgNumber,
    testing::Values(
        NumberCase{"LengthRounded", &TEditStreetLapDlg::LengthEdi, &TStreetLapRec::Length, "12,346", 12.35f},
        NumberCase{"LengthAbove", &TEditStreetLapDlg::LengthEdi, &TStreetLapRec::Length, "250000", 100000},
        NumberCase{"LengthBelow", &TEditStreetLapDlg::LengthEdi, &TStreetLapRec::Length, "-3", 0},
        NumberCase{"SlopeBelow", &TEditStreetLapDlg::MaxSlopeEdi, &TStreetLapRec::MaxSlope, "-150", -100},
        NumberCase{"SlopeAbove", &TEditStreetLapDlg::MaxSlopeEdi, &TStreetLapRec::MaxSlope, "101", 100},
        NumberCase{"MinHeightAbove", &TEditStreetLapDlg::MinHeightEdi, &TStreetLapRec::MinHeight, "2500", 2000},
        NumberCase{"MaxHeightInside", &TEditStreetLapDlg::MaxHeightEdi, &TStreetLapRec::MaxHeight, "1999,5",
                   1999.5f},
        NumberCase{"SurfaceRoadAbove", &TEditStreetLapDlg::edtSurfaceRoad, &TStreetLapRec::SurfaceRoad, "100001",
                   100000},
        NumberCase{"SurfaceWalkBelow", &TEditStreetLapDlg::edtSurfaceWalk, &TStreetLapRec::SurfaceWalk, "-5", 0}));

// ---------------------------------------------------------------- category and class

TEST_F(EditStreetLapDlg, EachClassChecksItsCategory)
{
    TStreetLapRec rec = FullLap();
    Run(rec, true, [](TEditStreetLapDlg& f) {
        // The index is the class: 0 is unknown, 1 and 2 highway, 3 to 5 motorway, 6 to 9 local, 10
        // to 12 function. Class 13 goes back to local, so a plain comparison of ranges would put
        // it in the wrong category.
        TcrRadioButton* const byClass[] = {
            f.rbCategoryUnknown,  f.rbCategoryHighWay,  f.rbCategoryHighWay,     f.rbCategoryMotorWay,
            f.rbCategoryMotorWay, f.rbCategoryMotorWay, f.rbCategoryLocalWay,    f.rbCategoryLocalWay,
            f.rbCategoryLocalWay, f.rbCategoryLocalWay, f.rbCategoryFunctionWay, f.rbCategoryFunctionWay,
            f.rbCategoryFunctionWay, f.rbCategoryLocalWay};
        for (int c = 0; c < 14; ++c) {
            f.CommunicationClassEdi->setCurrentIndex(c);
            for (TcrRadioButton* b : {f.rbCategoryUnknown, f.rbCategoryHighWay, f.rbCategoryMotorWay,
                                      f.rbCategoryLocalWay, f.rbCategoryFunctionWay})
                EXPECT_EQ(b->isChecked(), b == byClass[c]) << "class " << c << " " << b->objectName().toStdString();
        }
        // Without a class no category may stay checked. This is a case of its own, because Qt's
        // exclusive button groups do not normally let their last checked button be cleared.
        f.CommunicationClassEdi->setCurrentIndex(-1);
        for (TcrRadioButton* b : {f.rbCategoryUnknown, f.rbCategoryHighWay, f.rbCategoryMotorWay,
                                  f.rbCategoryLocalWay, f.rbCategoryFunctionWay})
            EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();
    });
}

TEST_F(EditStreetLapDlg, ClickingACategorySetsItsFirstClass)
{
    TStreetLapRec rec = FullLap();
    // Class 13 belongs to the local category but is not its first class, so a click on the button
    // that is already checked still has something to change.
    rec.CommunicationClass = ccSpeedRoad;
    ASSERT_TRUE(Run(rec, true, [](TEditStreetLapDlg& f) {
        EXPECT_TRUE(f.rbCategoryLocalWay->isChecked());
        EXPECT_EQ(f.CommunicationClassEdi->currentIndex(), 13);
        // This button is checked already, so a click does not toggle it. The class moves from 13
        // to 6 all the same, which means the dialog has to react to the click and not to a change
        // of the check.
        f.rbCategoryLocalWay->click();
        EXPECT_EQ(f.CommunicationClassEdi->currentIndex(), 6);
        f.rbCategoryFunctionWay->click();
        EXPECT_EQ(f.CommunicationClassEdi->currentIndex(), 10);
        EXPECT_TRUE(f.rbCategoryFunctionWay->isChecked());
        f.rbCategoryHighWay->click();
        EXPECT_EQ(f.CommunicationClassEdi->currentIndex(), 1);
        f.OKBtn->click();
    }));
    EXPECT_EQ(rec.CommunicationClass, ccHighWayI);
}

// Qt checks a radio button as soon as it is clicked. With a read-only class the dialog must put
// the check back on the category of the stored class, or the two would contradict each other.
TEST_F(EditStreetLapDlg, AReadOnlyClassIgnoresTheCategoryClicks)
{
    TStreetLapRec rec = FullLap();
    rec.CommunicationClass = ccSpeedRoad;
    Run(rec, false, [](TEditStreetLapDlg& f) {
        EXPECT_TRUE(f.CommunicationClassEdi->ReadOnly());
        f.rbCategoryFunctionWay->click();
        EXPECT_EQ(f.CommunicationClassEdi->currentIndex(), 13);
        EXPECT_TRUE(f.rbCategoryLocalWay->isChecked());
        EXPECT_FALSE(f.rbCategoryFunctionWay->isChecked());
    });
}

// ---------------------------------------------------------------- pages and modes

TEST_F(EditStreetLapDlg, TheRoadPageIsShownOnlyForASectionOnARoadLap)
{
    TStreetLapRec rec = FullLap();
    Run(rec, true, [](TEditStreetLapDlg& f) { EXPECT_TRUE(f.RoadSht->TabVisible()); });
    rec.RoadLap = {0, 0};
    Run(rec, true, [](TEditStreetLapDlg& f) {
        EXPECT_FALSE(f.RoadSht->TabVisible());
        EXPECT_TRUE(f.MainSht->TabVisible());
        EXPECT_EQ(f.PageControl->ActivePage(), f.MainSht);
    });
    rec.RoadLap = {0, 7};
    Run(rec, true, [](TEditStreetLapDlg& f) { EXPECT_TRUE(f.RoadSht->TabVisible()); });
}

TEST_F(EditStreetLapDlg, WithoutTheCertificateTableThereIsNoDecisionPageAndNothingIsWritten)
{
    // The lists are stored first, so there is something to lose if OK wrote the trees that stay
    // empty here.
    StoreLists({1}, {2}, {5});
    // The fixture's handle is dropped before the table is deleted, so the table is not still in
    // use through it.
    Certificates.reset();
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    ASSERT_TRUE(ida->TableDelete(ida->GetDefaultSession(), StnDb, CertificateTableName));
    TStreetLapRec rec = FullLap();
    ASSERT_TRUE(Run(rec, true, [](TEditStreetLapDlg& f) {
        EXPECT_FALSE(f.DecreeSht->TabVisible());
        // The tree is empty although a row is stored. Writing an empty list removes the section's
        // rows, so OK has to leave all three lists alone when the page is missing.
        EXPECT_EQ(f.trvCategory->RootNodeCount(), 0);
        f.OKBtn->click();
    }));
    EXPECT_EQ(DecreeIds(dtCategory), TCertificateIds{1});
    EXPECT_EQ(DecreeIds(dtClass), TCertificateIds{2});
    EXPECT_EQ(ApprovalIds(), TCertificateIds{5});
    EXPECT_TRUE(Shown.isEmpty());
}

TEST_F(EditStreetLapDlg, ViewModeHidesOkAndTheEditingToolsButStillShows)
{
    StoreLists({1}, {1, 2}, {5});
    TStreetLapRec rec = FullLap();
    // No button is pressed and the result is false: in view mode OK is hidden and there is nothing
    // to confirm.
    EXPECT_FALSE(Run(rec, false, [](TEditStreetLapDlg& f) {
        EXPECT_TRUE(f.DecreeSht->TabVisible());
        EXPECT_TRUE(f.OKBtn->isHidden());
        EXPECT_EQ(f.CancelBtn->property("ImageIndex").toInt(), 3);
        EXPECT_TRUE(f.LengthEdi->ReadOnly());
        EXPECT_TRUE(f.ProviderDriveEdi->ReadOnly());
        EXPECT_TRUE(f.CommentEdi->ReadOnly());
        EXPECT_TRUE(f.trvStreetNetType->TreeOptions().MiscOptions().Contains(toReadOnly));
        // A focused node is what the show and remove actions depend on. With one set, the disabled
        // remove actions are due to the view mode and not to a missing focus.
        f.trvCategory->SetFocusedNode(NodeAt(f.trvCategory, 0));
        f.trvApproval->SetFocusedNode(NodeAt(f.trvApproval, 0));
        for (QAction* a : {f.mniCategoryCertificateAdd, f.mniCategoryCertificateRemove, f.mniClassCertificateAdd,
                           f.mniApprovalCertificateAdd, f.mniApprovalCertificateRemove})
            EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
        // The lists differ, yet nothing may be copied.
        EXPECT_FALSE(f.btnCopyDecreeCertificate->isEnabled());
        // An ASSERT inside the body leaves just the body; the checks after Run are still made.
        ASSERT_TRUE(f.mniCategoryCertificateShow->isEnabled());
        f.mniCategoryCertificateShow->trigger();
        ASSERT_TRUE(f.mniApprovalCertificateShow->isEnabled());
        f.mniApprovalCertificateShow->trigger();
    }));
    // The viewer is asked by type and id, not by the reference number shown in the tree.
    EXPECT_EQ(Viewed, (QList<std::pair<TCertificateType, uint32_t>>{{ctDecree, 1}, {ctApproval, 5}}));
    EXPECT_EQ(rec, FullLap());
}

// ---------------------------------------------------------------- the paper lists

TEST_F(EditStreetLapDlg, TheListsAreReadInTheirStoredOrderWithTheirColumns)
{
    // None of these orders is ascending, so a list sorted by id or by number would be noticed.
    StoreLists({3, 1}, {2, 3, 1}, {6, 5});
    // The key is the certificate type times 1000 plus the id. For decrees the type part is 0, so
    // this gives R/3 two documents and R/1 none.
    Docs->Counts = {{0 * 1000 + 3, 2}};
    TStreetLapRec rec = FullLap();
    Run(rec, true, [](TEditStreetLapDlg& f) {
        EXPECT_EQ(Numbers(f.trvCategory), (QStringList{u"R/3"_s, u"R/1"_s}));
        EXPECT_EQ(Numbers(f.trvClass), (QStringList{u"R/2"_s, u"R/3"_s, u"R/1"_s}));
        EXPECT_EQ(Numbers(f.trvApproval), (QStringList{u"K/6"_s, u"K/5"_s}));
        TcrTreeView* t = f.trvCategory;
        const PVirtualNode first = NodeAt(t, 0);
        EXPECT_EQ(t->Text(first, 0), u"2"_s);
        EXPECT_EQ(t->Text(first, 2), u"Krajský úřad"_s);
        EXPECT_EQ(t->Text(first, 3), u"Odbor dopravy"_s);
        EXPECT_EQ(t->Text(first, 4), u"Zařazení do kategorie"_s);
        EXPECT_EQ(t->Text(first, 5), u"15.3.2023"_s);
        bool ghosted = false;
        // A certificate with documents gets the same image number as the street's document button;
        // one without gets 0.
        EXPECT_EQ(t->DoGetImageIndex(first, ikNormal, 0, ghosted), 137);
        EXPECT_EQ(t->DoGetImageIndex(NodeAt(t, 1), ikNormal, 0, ghosted), 0);
        EXPECT_EQ(t->Header().Columns()[4]->Text(), u"Popis listiny"_s);
        EXPECT_EQ(f.trvApproval->Header().Columns()[4]->Text(), u"Pops listiny"_s);
        EXPECT_EQ(t->Header().Columns()[0]->Alignment(), taRightJustify);
        // Only the focused certificate with documents offers them.
        EXPECT_FALSE(f.mniCategoryCertificateShow->isEnabled());
        EXPECT_FALSE(f.mniCategoryCertificateRemove->isEnabled());
        EXPECT_TRUE(f.mniCategoryCertificateAdd->isEnabled());
        // R/3 has two documents and enables the action; moving the focus to R/1, which has none,
        // must disable it again. So the state is worked out anew at each change of focus.
        t->SetFocusedNode(first);
        EXPECT_TRUE(f.mniCategoryCertificateDocumentsShow->isEnabled());
        t->SetFocusedNode(NodeAt(t, 1));
        EXPECT_FALSE(f.mniCategoryCertificateDocumentsShow->isEnabled());
        EXPECT_TRUE(f.mniCategoryCertificateRemove->isEnabled());
    });
}

// Follows the three lists from the tools to the tables. The trees change at once, the tables when
// OK is pressed.
TEST_F(EditStreetLapDlg, AddAppendsTheChosenCertificateAndRemoveDeletesTheSelected)
{
    StoreLists({1}, {1, 2, 3}, {5});
    TStreetLapRec rec = FullLap();
    ASSERT_TRUE(Run(rec, true, [this](TEditStreetLapDlg& f) {
        // Nothing chosen: nothing added.
        f.mniApprovalCertificateAdd->trigger();
        EXPECT_EQ(Numbers(f.trvApproval), QStringList{u"K/5"_s});
        // Ids and references must agree with those added in SetUp, because the tree is checked by
        // reference and the table by id.
        Pick = Certificate(ctApproval, 6, "K/6");
        f.mniApprovalCertificateAdd->trigger();
        // Listed already or not, the choice is appended.
        Pick = Certificate(ctApproval, 5, "K/5");
        f.mniApprovalCertificateAdd->trigger();
        EXPECT_EQ(Numbers(f.trvApproval), (QStringList{u"K/5"_s, u"K/6"_s, u"K/5"_s}));
        Pick = Certificate(ctDecree, 3, "R/3");
        f.mniCategoryCertificateAdd->trigger();
        TcrTreeView* t = f.trvClass;
        // Two nodes are selected and one of them has the focus. Remove deletes both selected
        // nodes, not just the focused one, and leaves R/2.
        t->SetSelected(NodeAt(t, 0), true);
        t->SetSelected(NodeAt(t, 2), true);
        t->SetFocusedNode(NodeAt(t, 2));
        f.mniClassCertificateRemove->trigger();
        EXPECT_EQ(Numbers(t), QStringList{u"R/2"_s});
        f.OKBtn->click();
    }));
    // Four requests but three additions: the first was the cancelled one.
    EXPECT_EQ(Selected, (QList<TCertificateType>{ctApproval, ctApproval, ctApproval, ctDecree}));
    EXPECT_EQ(DecreeIds(dtCategory), (TCertificateIds{1, 3}));
    EXPECT_EQ(DecreeIds(dtClass), TCertificateIds{2});
    // Duplicates and order are stored as listed, so 5 appears twice. A table or list that kept ids
    // unique would lose the last entry.
    EXPECT_EQ(ApprovalIds(), (TCertificateIds{5, 6, 5}));
}

// The class list is empty here, which is what allows the category list to be emptied; with a class
// decision left, OK would refuse.
TEST_F(EditStreetLapDlg, AnEmptiedListRemovesTheSectionsRows)
{
    StoreLists({1}, {}, {5, 6});
    TStreetLapRec rec = FullLap();
    ASSERT_TRUE(Run(rec, true, [](TEditStreetLapDlg& f) {
        for (TcrTreeView* t : {f.trvCategory, f.trvApproval}) {
            // All nodes are selected first and the focus is set afterwards, so that the remove
            // action is enabled and works on the whole list.
            for (PVirtualNode n = t->GetFirstChild(t->RootNode()); n; n = t->GetNextSibling(n))
                t->SetSelected(n, true);
            t->SetFocusedNode(NodeAt(t, 0));
        }
        f.mniCategoryCertificateRemove->trigger();
        f.mniApprovalCertificateRemove->trigger();
        EXPECT_EQ(f.trvApproval->RootNodeCount(), 0);
        f.OKBtn->click();
    }));
    // An empty list means no rows at all for the section, not a row with an empty content.
    EXPECT_FALSE(Decrees->RecordExists(LapIdt, dtCategory));
    EXPECT_TRUE(ApprovalIds().isEmpty());
}

// A class decision needs a category decision. The check comes before any write, so one missing
// entry holds back the approvals and the record as well.
TEST_F(EditStreetLapDlg, ClassDecisionsWithoutACategoryOneRefuseToCloseAndWriteNothing)
{
    StoreLists({1}, {2}, {5});
    TStreetLapRec rec = FullLap();
    EXPECT_FALSE(Run(rec, true, [this](TEditStreetLapDlg& f) {
        f.trvCategory->SetSelected(NodeAt(f.trvCategory, 0), true);
        f.trvCategory->SetFocusedNode(NodeAt(f.trvCategory, 0));
        f.mniCategoryCertificateRemove->trigger();
        // A valid change in another list, which must not reach the table when the close is
        // refused.
        Pick = Certificate(ctApproval, 6, "K/6");
        f.mniApprovalCertificateAdd->trigger();
        // Both page controls are turned away from the category list first, so the jump back to it
        // can be seen.
        f.PageControl->SetActivePage(f.MainSht);
        f.pgcDecree->SetActivePage(f.ClassSht);
        f.CommentEdi->setPlainText(u"nová"_s);
        f.OKBtn->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.PageControl->ActivePage(), f.DecreeSht);
        EXPECT_EQ(f.pgcDecree->ActivePage(), f.CategorySht);
        // The refused OK leaves the dialog open, so it still has to be ended before Execute can
        // return.
        f.CancelBtn->click();
    }));
    EXPECT_EQ(Texts(), QStringList{u"Rozhodnutí o zařazení do kategorie musí být vyplněno."_s});
    EXPECT_EQ(DecreeIds(dtCategory), TCertificateIds{1});
    EXPECT_EQ(DecreeIds(dtClass), TCertificateIds{2});
    EXPECT_EQ(ApprovalIds(), TCertificateIds{5});
    EXPECT_EQ(rec, FullLap());
}

// A database failure in the lists does not hold back the record: each one is reported, the dialog
// closes as confirmed and the caller gets the edited fields.
TEST_F(EditStreetLapDlg, AFailedWriteOrDeleteIsReportedAndTheRecordStillReturns)
{
    StoreLists({1}, {}, {5});
    // The trigger makes the database itself refuse the insert, so the failure takes the same path
    // as a real one. RAISE(ABORT) undoes the statement that set it off.
    karbo::test::StoreFileExec(World->DatabaseDir(StnDb),
                               u"CREATE TRIGGER \"NoInsert\" BEFORE INSERT ON \"StreetNet_Dcr\" "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    // Emptying the approval list leads to a delete and not to an insert, so this table needs a
    // trigger on deletion.
    karbo::test::StoreFileExec(World->DatabaseDir(StnDb),
                               u"CREATE TRIGGER \"NoDelete\" BEFORE DELETE ON \"StreetNet_Apr\" "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    TStreetLapRec rec = FullLap();
    ASSERT_TRUE(Run(rec, true, [this](TEditStreetLapDlg& f) {
        Pick = Certificate(ctDecree, 2, "R/2");
        f.mniCategoryCertificateAdd->trigger();
        f.trvApproval->SetSelected(NodeAt(f.trvApproval, 0), true);
        f.trvApproval->SetFocusedNode(NodeAt(f.trvApproval, 0));
        f.mniApprovalCertificateRemove->trigger();
        f.CommentEdi->setPlainText(u"zapsáno"_s);
        f.OKBtn->click();
    }));
    // The category is reported before the approvals. The two texts differ, since adding a decree
    // fails as a write and emptying the approvals fails as a deletion.
    EXPECT_EQ(Texts(), (QStringList{u"<B>Záznam se nepodařilo zapsat!</B><BR>Rozhodnutí - kategorie: <I>---</I><BR>"
                                    "Databáze: <I>StreetNet</I><BR>Soubor: <I>StreetNet_Dcr</I>"_s,
                                    u"<B>Záznam se nepodařilo smazat!</B><BR>Kolaudace: <I>---</I><BR>"
                                    "Databáze: <I>StreetNet</I><BR>Soubor: <I>StreetNet_Apr</I>"_s}));
    EXPECT_EQ(rec.Comment, u"zapsáno"_s);
    // The old row is still there although the write failed, so a failed change does not cost the
    // section the decisions it had.
    EXPECT_EQ(DecreeIds(dtCategory), TCertificateIds{1});
    EXPECT_EQ(ApprovalIds(), TCertificateIds{5});
}

// One table that can't be used must not take the other lists with it, neither when they are read
// nor when they are written.
TEST_F(EditStreetLapDlg, ATableThatDoesNotOpenIsReportedAndItsListLeftOut)
{
    // The category gets a decision so that the class decision added below passes the check made by
    // OK.
    StoreLists({1}, {}, {});
    // An approval table of the wrong kind under the approvals' name.
    Approvals.reset();
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    ASSERT_TRUE(ida->TableDelete(ida->GetDefaultSession(), StnDb, ApprovalTableName));
    TidaTableInfo info = TApprovalFile::TableInfo(Asc().GetAppOwner(), Asc().GetAppName());
    // The fields and the name are those of an approval table; only the file type is wrong, so it
    // is the type that makes the open fail.
    info.FileType = ftStnDecree;
    ASSERT_TRUE(ida->TableCreate(ida->GetDefaultSession(), StnDb, ApprovalTableName, QString(), ApprovalFields(),
                                 ApprovalIndices(), info, false, QString()));
    TStreetLapRec rec = FullLap();
    ASSERT_TRUE(Run(rec, true, [this](TEditStreetLapDlg& f) {
        EXPECT_EQ(Numbers(f.trvCategory), QStringList{u"R/1"_s});
        EXPECT_EQ(f.trvApproval->RootNodeCount(), 0);
        Pick = Certificate(ctDecree, 2, "R/2");
        f.mniClassCertificateAdd->trigger();
        // An approval is chosen although its table is not open. OK must neither write it nor show
        // a second message, which the count of one below confirms.
        Pick = Certificate(ctApproval, 6, "K/6");
        f.mniApprovalCertificateAdd->trigger();
        f.OKBtn->click();
    }));
    ASSERT_EQ(Shown.size(), 1);
    // The comparison stops where the error description begins, so the wording of that description
    // is left open.
    EXPECT_TRUE(Shown[0].Msg.startsWith(u"<B>Nepodařilo se otevřít číselník kolaudací ...</B><BR>Databáze: "
                                        "<I>StreetNet</I><BR>Soubor: <I><PlainText>StreetNet_Apr</PlainText></I>"
                                        "<BR>Popis chyby: <I>"_s))
        << Shown[0].Msg.toStdString();
    // The other lists are written all the same.
    EXPECT_EQ(DecreeIds(dtClass), TCertificateIds{2});
}

TEST_F(EditStreetLapDlg, TheDocumentsOfADecisionOpenThroughTheDocumentsBrowser)
{
    StoreLists({}, {}, {6});
    // The key 1006 is the type part 1 for approvals and the id 6, the same two numbers that come
    // back at the end of the Idt list below.
    Docs->Counts = {{1 * 1000 + 6, 1}};
    QVariantMap asked;
    // The registry of creators is shared, so the present one is kept and put back. The replacement
    // refers to local variables and must not stay registered after this test.
    const TClassCreator saved = FindClassCreator(BrwDocumentLinkClass);
    RegisterClassCreator(BrwDocumentLinkClass, [&](QVariantMap& Params) {
        asked = Params;
        return true;
    });
    // A scope guard restores the creator even when a failed ASSERT leaves the test early.
    const auto restore = qScopeGuard([&] { RegisterClassCreator(BrwDocumentLinkClass, saved); });
    TStreetLapRec rec = FullLap();
    Run(rec, false, [](TEditStreetLapDlg& f) {
        EXPECT_FALSE(f.mniApprovalCertificateDocumentsShow->isEnabled());
        f.trvApproval->SetFocusedNode(NodeAt(f.trvApproval, 0));
        ASSERT_TRUE(f.mniApprovalCertificateDocumentsShow->isEnabled());
        f.mniApprovalCertificateDocumentsShow->trigger();
    });
    // The browser gets its whole request as named parameters, so a renamed key or a missing one
    // fails this comparison just as a wrong value does.
    EXPECT_EQ(asked, (QVariantMap{{"Idt", QVariantList{0u, 0u, 1, 6}},
                                  {"DatabaseName", StnDb},
                                  {"SiteTypes", 1u},
                                  {"DocTypes", 4095u},
                                  {"LayerType", int(ltStn)},
                                  {"Editable", false},
                                  {"Password", QString()},
                                  {"TableName", u"StreetNet_Cer_Doc"_s}}));
}

// Two stored lists and what the copy button then offers and does.
struct CopyCase
{
    const char* Name;
    TCertificateIds Category;
    TCertificateIds Class;
    bool Enabled;
    // In the enabled cases the image follows the direction of the copy: 28 when the category list
    // is filled from the class list, 29 the other way round. A disabled button shows 29.
    int Glyph;
    // After a click, when enabled: both lists, and the sub-page shown.
    QStringList Copied;
    // The sub-page of the list that was overwritten, so the user sees the result of the copy.
    const char* Page;
};
void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.Name; }

class EditStreetLapDlgCopy : public EditStreetLapDlg, public testing::WithParamInterface<CopyCase>
{
};

// The longer list is copied over the shorter one. At equal length with different ids the category
// list wins and the class list is replaced.
TEST_P(EditStreetLapDlgCopy, OffersTheCopyOnlyWhenTheListsDiffer)
{
    const CopyCase& c = GetParam();
    StoreLists(c.Category, c.Class, {});
    TStreetLapRec rec = FullLap();
    Run(rec, true, [&](TEditStreetLapDlg& f) {
        EXPECT_EQ(f.btnCopyDecreeCertificate->isEnabled(), c.Enabled);
        EXPECT_EQ(f.btnCopyDecreeCertificate->property("ImageIndex").toInt(), c.Glyph);
        // The label's text stays the same in both states. When there is nothing to copy it is
        // painted in the colour of the button face, so only the colour tells them apart.
        EXPECT_EQ(f.lblCopyDecreeCertificate->text(), u"Kategorie           Třída"_s);
        EXPECT_EQ(f.lblCopyDecreeCertificate->palette().color(QPalette::WindowText),
                  TColorToQColor(c.Enabled ? clHighlight : clBtnFace));
        if (!c.Enabled)
            return;
        f.btnCopyDecreeCertificate->click();
        EXPECT_EQ(Numbers(f.trvCategory), c.Copied);
        EXPECT_EQ(Numbers(f.trvClass), c.Copied);
        EXPECT_EQ(f.pgcDecree->ActivePage()->objectName(), QString::fromLatin1(c.Page));
        // After the copy the lists are equal, so the button must turn itself off again.
        EXPECT_FALSE(f.btnCopyDecreeCertificate->isEnabled());
    });
}

// The lists are compared without their order: {1, 2} and {2, 1} count as equal. The copy does keep
// the order: {2, 1} over {1} gives R/2, R/1 in both trees.
INSTANTIATE_TEST_SUITE_P(
    Lists, EditStreetLapDlgCopy,
    testing::Values(CopyCase{"SameInOtherOrder", {1, 2}, {2, 1}, false, 29, {}, ""},
                    CopyCase{"BothEmpty", {}, {}, false, 29, {}, ""},
                    CopyCase{"CategoryShorter", {1}, {1, 2}, true, 28, {u"R/1"_s, u"R/2"_s}, "CategorySht"},
                    CopyCase{"ClassShorter", {2, 1}, {1}, true, 29, {u"R/2"_s, u"R/1"_s}, "ClassSht"},
                    CopyCase{"SameLengthOtherIds", {1, 2}, {1, 3}, true, 29, {u"R/1"_s, u"R/2"_s}, "ClassSht"}));

// ---------------------------------------------------------------- location

class EditStreetLapDlgLocation : public EditStreetLapDlg
{
protected:
    // Gives the three area layers their names and their crossings with the section's line. The Lap
    // object exists since construction, but its line is set by the SetUp called here.
    void SetUp() override
    {
        EditStreetLapDlg::SetUp();
        // District 4 is the one stored in the section and has no crossing below. It therefore
        // appears in the district field but not in the list of lengths.
        Lap->Dst->Names = {{1, u"Hodolany"_s}, {2, u"Lazce"_s}, {4, u"Nové Sady"_s}};
        // Code and length in metres. The shorter one stands first, so the longest-first order has
        // to come from the dialog.
        Lap->Dst->Items = {TIntersection{1, 2.125, {}}, TIntersection{2, 250.5, {}}};
        Lap->Cad->Names = {{610, u"Olomouc-město"_s}, {611, u"Hejčín"_s}};
        Lap->Cad->Items = {TIntersection{610, 130, {}}};
        Lap->Sec->Names = {{8, u"Sever"_s}, {9, u"Jih"_s}};
        Lap->Sec->Items = {TIntersection{8, 0.5, {}}, TIntersection{9, 99.994, {}}};
    }
    // A layer that was reset gives a null pointer here, so the test with missing layers does not
    // use this list.
    QList<TAreas*> Areas() { return {Lap->Dst.get(), Lap->Cad.get(), Lap->Sec.get()}; }
};

// Covers the order, the rounding and the layout of the location text. Lengths drop trailing zeros,
// unlike the number edits: 250.5 reads 250,5 and 130 has no decimals.
TEST_F(EditStreetLapDlgLocation, NamesEachAreaWithItsLengthLongestFirst)
{
    TStreetLapRec rec = FullLap();
    Run(rec, true, [](TEditStreetLapDlg& f) {
        EXPECT_EQ(f.DistrictEdi->text(), u"Nové Sady"_s);
        EXPECT_EQ(f.CadasterEdi->text(), u"Olomouc-město"_s);
        f.PageControl->SetActivePage(f.LocalizationSht);
        // 2.125 m to whole centimetres, the tie to the even one.
        EXPECT_EQ(f.IntersectionEdi->toPlainText().split(u'\n'),
                  (QStringList{u"Městské části:"_s, u"  Lazce - 250,5 m"_s, u"  Hodolany - 2,12 m"_s, QString(),
                               u"Katastry:"_s, u"  Olomouc-město - 130 m"_s, QString(), u"Oblasti:"_s,
                               u"  Jih - 99,99 m"_s, u"  Sever - 0,5 m"_s, QString()}));
    });
    // Each layer is asked once, and with both elements of the line.
    for (TAreas* areas : Areas())
        EXPECT_EQ(areas->Asked, QList<TLines>{TwoElements()});
}

// The crossings are worked out when the page is first shown, not when the dialog opens, and the
// result is kept for later visits.
TEST_F(EditStreetLapDlgLocation, IsComputedOnceHoweverOftenThePageIsShown)
{
    TStreetLapRec rec = FullLap();
    Run(rec, true, [](TEditStreetLapDlg& f) {
        EXPECT_TRUE(f.IntersectionEdi->toPlainText().isEmpty());
        // Three visits here and one more below make four, yet each layer is asked a single time.
        for (int i = 0; i < 3; ++i) {
            f.PageControl->SetActivePage(f.LocalizationSht);
            f.PageControl->SetActivePage(f.MainSht);
        }
        f.PageControl->SetActivePage(f.LocalizationSht);
        EXPECT_TRUE(f.FIntersections);
    });
    for (TAreas* areas : Areas())
        EXPECT_EQ(areas->Asked.size(), 1);
}

TEST_F(EditStreetLapDlgLocation, ASectionWithoutALineObjectSaysSo)
{
    TStreetLapRec rec = FullLap();
    // The line double does not know 101-103. The error is written into the text field and no layer
    // is asked, since there is no line to ask about.
    rec.StreetLap = {101, 103};
    Run(rec, true, [](TEditStreetLapDlg& f) {
        f.PageControl->SetActivePage(f.LocalizationSht);
        EXPECT_EQ(f.IntersectionEdi->toPlainText(), u"Chyba: Neexistuje objekt úseku uliční sítě!"_s);
    });
    for (TAreas* areas : Areas())
        EXPECT_TRUE(areas->Asked.isEmpty());
}

// Without the cadastre and sector layers the text has the district group alone, with no empty
// heading for the others.
TEST_F(EditStreetLapDlgLocation, AMissingLayerLeavesItsGroupAndNameOut)
{
    // Done after SetUp has filled the layers; from here on the layer manager answers null for both
    // types.
    Lap->Cad.reset();
    Lap->Sec.reset();
    TStreetLapRec rec = FullLap();
    Run(rec, true, [](TEditStreetLapDlg& f) {
        EXPECT_TRUE(f.CadasterEdi->text().isEmpty());
        // The cadastre field is read-only even in edit mode, as there is no layer to pick from;
        // the district field beside it stays open.
        EXPECT_TRUE(f.CadasterEdi->ReadOnly());
        EXPECT_FALSE(f.DistrictEdi->ReadOnly());
        f.PageControl->SetActivePage(f.LocalizationSht);
        EXPECT_EQ(f.IntersectionEdi->toPlainText().split(u'\n'),
                  (QStringList{u"Městské části:"_s, u"  Lazce - 250,5 m"_s, u"  Hodolany - 2,12 m"_s, QString()}));
    });
}

TEST_F(EditStreetLapDlgLocation, ThePickButtonsSetTheDistrictAndTheCadastre)
{
    // The codes the doubles return from their choice. Both are named in SetUp and differ from the
    // stored 4 and 610, so a pick that did nothing would be noticed.
    Lap->Dst->Pick = 2;
    Lap->Cad->Pick = 611;
    TStreetLapRec rec = FullLap();
    ASSERT_TRUE(Run(rec, true, [](TEditStreetLapDlg& f) {
        f.DistrictEdiButtonClick();
        EXPECT_EQ(f.DistrictEdi->text(), u"Lazce"_s);
        f.CadasterEdiButtonClick();
        EXPECT_EQ(f.CadasterEdi->text(), u"Hejčín"_s);
        f.OKBtn->click();
    }));
    EXPECT_EQ(rec.District, 2);
    EXPECT_EQ(rec.Cadaster, 611);
    // A pick the user cancels changes nothing.
    Lap->Dst->Pick = 0;
    // The second run starts from the record the first one returned, so keeping the value means
    // staying at 2 and not going back to 4.
    ASSERT_TRUE(Run(rec, true, [](TEditStreetLapDlg& f) {
        f.DistrictEdiButtonClick();
        f.OKBtn->click();
    }));
    EXPECT_EQ(rec.District, 2);
}

// ---------------------------------------------------------------- documents

// The documents linked to the section and to its street, and the buttons
// that then open them.
struct DocCase
{
    const char* Name;
    int LapDocs;
    int StreetDocs;
    // The value 0 means that the section has no street.
    int32_t StreetNumber;
    bool LapEnabled;
    bool StreetEnabled;
};
void PrintTo(const DocCase& c, std::ostream* os) { *os << c.Name; }

class EditStreetLapDlgDocs : public EditStreetLapDlg, public testing::WithParamInterface<DocCase>
{
};

// Each button depends on the number of documents linked to its own object, so one can be enabled
// without the other.
TEST_P(EditStreetLapDlgDocs, EnablesTheButtonsByTheLinkedDocuments)
{
    const DocCase& c = GetParam();
    // The section's key is 4 * 1000 + 77 = 4077. A street has 0 in the type part, so its key is
    // its bare number, 15.
    Docs->Counts = {{LapIdt.Specif * 1000 + LapIdt.Number, c.LapDocs}, {c.StreetNumber, c.StreetDocs}};
    TStreetLapRec rec = FullLap();
    rec.StreetNumber = c.StreetNumber;
    Run(rec, true, [&](TEditStreetLapDlg& f) {
        EXPECT_EQ(f.btnDocLap->isEnabled(), c.LapEnabled);
        EXPECT_EQ(f.btnDocStreet->isEnabled(), c.StreetEnabled);
        EXPECT_EQ(f.btnDocLap->toolTip(), u"Dokumenty úseku"_s);
        EXPECT_EQ(f.btnDocStreet->toolTip(), u"Dokumenty ulice"_s);
        EXPECT_EQ(f.btnDocStreet->property("ImageIndex").toInt(), 137);
    });
    EXPECT_TRUE(DocsOpened.contains(u"applic/StreetNet/StreetNet_Doc"_s));
}

// In the last case the double holds three documents under the key 0. The street button must still
// be disabled, because a section without a street must not offer what is filed under number 0.
INSTANTIATE_TEST_SUITE_P(Links, EditStreetLapDlgDocs,
                         testing::Values(DocCase{"Both", 2, 1, Street, true, true},
                                         DocCase{"LapOnly", 1, 0, Street, true, false},
                                         DocCase{"StreetOnly", 0, 3, Street, false, true},
                                         DocCase{"NoStreet", 0, 3, 0, false, false}));

// The lists open for viewing even though the dialog itself is in edit mode.
TEST_F(EditStreetLapDlg, TheDocumentButtonsOpenTheListsForViewing)
{
    TStreetLapRec rec = FullLap();
    Run(rec, true, [](TEditStreetLapDlg& f) {
        // The handlers are called directly, so whether the buttons are enabled plays no part here.
        f.btnDocLapClick();
        f.btnDocStreetClick();
    });
    // The size is checked with an ASSERT, because the lines below would otherwise index past the
    // end of the list.
    ASSERT_EQ(Lap->Stn->Opened.size(), 2);
    EXPECT_EQ(Lap->Stn->Opened[0], std::make_pair(LapIdt, false));
    // The street's identity is put together from its number alone, while the section passes on its
    // stored identity unchanged.
    EXPECT_EQ(Lap->Stn->Opened[1], std::make_pair(TGrfIdt{2, 2, 0, Street}, false));
}

} // namespace

} // namespace editstreetlapdlgtest
