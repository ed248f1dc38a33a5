// The parcel layer's searches over the real layer and store: a label or a
// parcel chosen in its browser and localised, a subject chosen, a parcel's
// cadastre information from the public viewer or from the layer's own
// data, one parcel shown by its object number, and the default street
// hooks installed when the rights are registered.
#include "ParLayerFixture.h"

#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/browsers/gui/BrowserFormSupport.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/parcels/gui/BrIsknOpsub.h"
#include "kernel/layers/parcels/gui/BrIsknPar.h"
#include "kernel/layers/parcels/gui/IsknForm.h"
#include "kernel/layers/parcels/gui/ParInfoUrl.h"
#include "kernel/layers/parcels/layer/ParLabelBrowser.h"
#include "kernel/layers/streets/layer/LayerStn.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjText.h"
#include "support/ShownMessages.h"

#include <QPushButton>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <ostream>

namespace parfindtest {

using namespace partest;
using karbo::test::WhileModal;

// Takes the place of the program's localisation and keeps what the layer asks to show, so a test
// can count and inspect the objects. Both overloads fill the same list, and the text of the second
// one is dropped.
class TFoundObjects : public ILocalizationMgr
{
public:
    void Localize(const std::shared_ptr<IGrfObject>& GrfObj) override { Objects << GrfObj; }
    void Localize(const QString&, const std::shared_ptr<IGrfObject>& GrfObj) override { Objects << GrfObj; }
    QList<std::shared_ptr<IGrfObject>> Objects;
};

// The numbers of the parcel areas in the localised group.
QList<int32_t> GroupNumbers(const std::shared_ptr<IGrfObject>& Obj)
{
    QList<int32_t> numbers;
    // Null or an object that is no group gives an empty list, so a test fails on the comparison
    // and not on a null pointer.
    const auto group = std::dynamic_pointer_cast<IObjGroup>(Obj);
    if (!group)
        return numbers;
    for (const auto& obj : group->GetObjects()) {
        const TGrfIdt idt = obj->GetIdt();
        // Kind 3 and level 3 mark a parcel area; a building, with level 4, would be passed over.
        if (idt.Kind == 3 && idt.Level == 3)
            numbers << idt.Number;
    }
    return numbers;
}

class ParFind : public ParLayerTest
{
protected:
    void SetUp() override
    {
        ParLayerTest::SetUp();
        // Comes after the base set-up, which provides Map, and is undone before the base
        // tear-down.
        Map->SetLocalization(Found);
    }
    void TearDown() override
    {
        Map->SetLocalization(nullptr);
        ParLayerTest::TearDown();
    }
    // Writes the data and logs in. Without WithPar the cadastre tables are left out and only the
    // graphic objects exist. A failed ASSERT returns from this method alone, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void World(bool WithPar = true)
    {
        if (WithPar) {
            WriteIskn();
            // Parcel 1099 is in the table but has no graphic object, for the search that must find
            // nothing to show.
            Builder.Insert(QStringLiteral("PAR"), {{"ID", "1099"}, {"KATUZE_KOD", ParCad}, {"KMENOVE_CISLO_PAR", 99},
                                                   {"DRUH_CISLOVANI_PAR", dcPozemkova}});
        }
        WriteObj();
        LogInPar();
        ASSERT_TRUE(Par());
    }
    // Looks through the top-level rows only and gives nullptr when none has the value. The caller
    // picks the type of Value to suit the field: text for ID, a number for Tribe.
    static TVirtualNode* Node(TBrowserDlg& B, const char* Field, const QVariant& Value)
    {
        for (const auto& node : B.IdaBrowser->RootNode()->Children)
            if (B.IdaBrowser->DataSource()->GetTrueValue(B.IdaBrowser->Row(node.get())->Record.data(),
                                                         QString::fromLatin1(Field)) == Value)
                return node.get();
        return nullptr;
    }
    // The viewer's address as the user's settings give it.
    void ViewerAddress()
    {
        const IMapCfgStoragePtr cfg = TMapCfgStorage::Create();
        // The parcel's ID takes the place of %s, so parcel 1001 opens an address ending in
        // id=1001.
        cfg->WriteString(QStringLiteral("Par"), QStringLiteral("InfoParURL"),
                         QStringLiteral("https://nahlizenidokn.cuzk.cz/ZobrazObjekt.aspx?typ=parcela&id=%s"));
        // Must name the same section the address was written to, or the setting would not be
        // found.
        ParCfg()->LoadConfiguration(cfg, QStringLiteral("Par"));
    }
    std::shared_ptr<TFoundObjects> Found = std::make_shared<TFoundObjects>();
};

TEST_F(ParFind, LocalizePlotShowsTheAreaInAParcelGroup)
{
    ASSERT_NO_FATAL_FAILURE(World());
    // Neither 0 nor 77 is the number of an area in the test world, and such a number must not
    // reach the localisation at all.
    Par()->LocalizePlot(0);
    Par()->LocalizePlot(77);
    EXPECT_TRUE(Found->Objects.isEmpty());
    Par()->LocalizePlot(2);
    ASSERT_EQ(Found->Objects.size(), 1);
    EXPECT_EQ(Found->Objects[0]->GetLayerType(), ltPar);
    // The group holds area 2 and no other parcel area.
    EXPECT_EQ(GroupNumbers(Found->Objects[0]), QList<int32_t>{2});
}

TEST_F(ParFind, FindPlotLocalisesTheChosenParcel)
{
    ASSERT_NO_FATAL_FAILURE(World());
    QString caption;
    WhileModal<TfrmBrIsknPar>([&](TfrmBrIsknPar& B) {
        caption = B.windowTitle();
        // The parcel with ID 2003 is the one drawn as area 3, which the last check expects in the
        // group.
        B.IdaBrowser->SetFocusedNode(Node(B, "ID", "2003"));
        B.OkBtnClickPar();
    });
    Par()->FindPlot();
    EXPECT_EQ(caption, QStringLiteral("Vyhledat hranice parcel"));
    ASSERT_EQ(Found->Objects.size(), 1);
    EXPECT_EQ(GroupNumbers(Found->Objects[0]), QList<int32_t>{3});
}

TEST_F(ParFind, FindPlotOnAParcelWithoutGraphicsLocalisesNothing)
{
    ASSERT_NO_FATAL_FAILURE(World());
    TShownMessages shown;
    WhileModal<TfrmBrIsknPar>([&](TfrmBrIsknPar& B) {
        B.IdaBrowser->SetFocusedNode(Node(B, "ID", "1099"));
        B.OkBtnClickPar();
        // Checked inside the callback, while the dialog still runs: OK on a parcel without
        // graphics shows the message and does not close the browser.
        EXPECT_TRUE(B.isVisible());
    });
    Par()->FindPlot();
    EXPECT_TRUE(Found->Objects.isEmpty());
    EXPECT_EQ(shown.Texts, QStringList{QStringLiteral("K parcele není znám grafický popis.")});
}

TEST_F(ParFind, FindPlotWithoutTheParcelTableSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(World(false));
    TShownMessages shown;
    // No dialog is awaited here, as the missing table has to be reported before any browser opens.
    Par()->FindPlot();
    ASSERT_EQ(shown.Texts.size(), 1);
    EXPECT_TRUE(shown.Texts[0].contains(QStringLiteral("soubor parcel"))) << shown.Texts[0].toStdString();
}

TEST_F(ParFind, FindDefPointLocalisesTheChosenLabel)
{
    WriteParWorld();
    LogInPar({ltPar, ltCad});
    const IidaTablePtr built = Par()->BrowserTable();
    ASSERT_TRUE(built);
    // Building the table lets events run, which could answer the dialog before it is there. So it
    // is built and closed first, and only then is the callback set up.
    built->Close();
    WhileModal<TfrmBrPar>([&](TfrmBrPar& B) {
        B.IdaBrowser->SetFocusedNode(Node(B, "Tribe", 13));
        B.OkBtn->click();
    });
    Par()->FindDefPoint();
    ASSERT_EQ(Found->Objects.size(), 1);
    const auto text = std::dynamic_pointer_cast<IObjTextEx>(Found->Objects[0]);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetDescription().Text, QStringLiteral("13"));

    // The second round is cancelled, so the count stays at the 1 object of the first.
    WhileModal<TfrmBrPar>([](TfrmBrPar& B) { B.CancelBtn->click(); });
    Par()->FindDefPoint();
    EXPECT_EQ(Found->Objects.size(), 1);
}

class SubjectChoice : public ParFind
{
protected:
    void SetUp() override
    {
        ParFind::SetUp();
        // Both tables and the two subjects are written before World logs in; without them
        // FindIsknSub only reports that OPSUB can't be opened.
        Builder.CreateBlock(btCHAROS);
        Builder.CreateBlock(btOPSUB);
        Builder.InsertOpSub("S1", 2, {{"JMENO", "Jan"}, {"PRIJMENI", QStringLiteral("Novák")}});
        Builder.InsertOpSub("S2", 2, {{"JMENO", "Eva"}, {"PRIJMENI", QStringLiteral("Malá")}});
        ASSERT_NO_FATAL_FAILURE(World());
    }
    static QString FocusedId(TBrowserDlg& B)
    {
        TidaBrowserRow* row = B.IdaBrowser->Row(B.IdaBrowser->FocusedNode());
        // No focused row gives an empty string, which matches no subject.
        return row ? B.IdaBrowser->DataSource()->GetTrueValue(row->Record.data(), QStringLiteral("ID")).toString()
                   : QString();
    }
};

TEST_F(SubjectChoice, OpensAtTheSubjectHandedInAndGivesTheChosenOne)
{
    QString opened;
    WhileModal<TfrmBrIsknOpsub>([&](TfrmBrIsknOpsub& B) {
        // Read before the focus moves, as this is the row the browser opened at.
        opened = FocusedId(B);
        B.IdaBrowser->SetFocusedNode(Node(B, "ID", "S1"));
        B.OkBtn->click();
    });
    tOpSubBase subject;
    // The subject handed in differs from the one chosen, so the test can tell the starting row
    // from the result.
    subject.Id = QStringLiteral("S2");
    ASSERT_TRUE(Par()->FindIsknSub(subject));
    EXPECT_EQ(opened, QStringLiteral("S2"));
    EXPECT_EQ(subject.Id, QStringLiteral("S1"));
    // Trimmed, so padding around the stored text does not matter.
    EXPECT_EQ(subject.Jmeno.trimmed(), QStringLiteral("Jan"));
    EXPECT_EQ(subject.Prijmeni.trimmed(), QStringLiteral("Novák"));
}

TEST_F(SubjectChoice, CancelKeepsTheStartingRecord)
{
    WhileModal<TfrmBrIsknOpsub>([](TfrmBrIsknOpsub& B) { B.CancelBtn->click(); });
    tOpSubBase subject;
    subject.Id = QStringLiteral("S2");
    // No row of the table has this name, so a record reloaded from the table would show in the
    // comparison even with the same ID.
    subject.Nazev = QStringLiteral("kept");
    const tOpSubBase before = subject;
    EXPECT_FALSE(Par()->FindIsknSub(subject));
    EXPECT_EQ(subject, before);
}

TEST_F(ParFind, SubjectChoiceWithoutTheSubjectTableSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(World());
    TShownMessages shown;
    tOpSubBase subject;
    // The subject table was never created in this test, so the call fails with the message and
    // opens no browser.
    EXPECT_FALSE(Par()->FindIsknSub(subject));
    EXPECT_EQ(shown.Texts, QStringList{QStringLiteral("Chyba otevření souboru: OPSUB !")});
}

// ---------------------------------------------------------------- cadastre information

struct InfoCase
{
    const char* Name;
    tSourceInfoPar Source;
    bool WithPar;
    // May be empty; then nothing is opened and nothing is said.
    const char* Id;
    // Makes the replaced opener return false, as if the address could not be opened.
    bool OpenFails;
    // What the user sees: the address opened, the dialog, the messages.
    const char* Opened;
    bool Dialog;
    // Null when no message is expected; otherwise it must be the only one shown.
    const char* Message;
};
void PrintTo(const InfoCase& c, std::ostream* os) { *os << c.Name; }

class ParInfo : public ParFind, public testing::WithParamInterface<InfoCase>
{
};

TEST_P(ParInfo, ShowsWhatTheSourceGives)
{
    const InfoCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(World(c.WithPar));
    ViewerAddress();
    ParCfg()->SetSourceInfoPar(c.Source);
    QStringList opened;
    // Replaces the opener so that no web browser starts. The address is noted even when the case
    // makes the opener fail.
    const TParInfoOpener saved = SetParInfoOpener([&](const QUrl& Url) {
        opened << Url.toString();
        return !c.OpenFails;
    });
    // The opener is shared by the whole program, so it is put back even when an ASSERT leaves the
    // test early.
    const auto restore = qScopeGuard([&saved] { SetParInfoOpener(saved); });
    bool dialog = false;
    // Set up only for the case that expects the dialog, since otherwise there would be nothing to
    // answer.
    if (c.Dialog)
        WhileModal<TfrmIskn>([&dialog](TfrmIskn&) { dialog = true; });
    TShownMessages shown;
    Par()->ShowParInfo(QString::fromLatin1(c.Id));
    EXPECT_EQ(dialog, c.Dialog);
    if (c.Opened) {
        // Guards the access to opened[0] below.
        ASSERT_EQ(opened.size(), 1);
        EXPECT_TRUE(opened[0].endsWith(QString::fromLatin1(c.Opened))) << opened[0].toStdString();
    } else {
        EXPECT_TRUE(opened.isEmpty());
    }
    EXPECT_EQ(shown.Texts, c.Message ? QStringList{QString::fromUtf8(c.Message)} : QStringList());
}

// The source decides the path: siINTERNET opens an address, siDATA shows the dialog from the
// layer's own data, siNONE does nothing. In "ViewerFails" the address is tried and the message
// follows. With siDATA a missing table and an unknown ID give different messages, and neither
// opens the dialog.
INSTANTIATE_TEST_SUITE_P(
    Sources, ParInfo,
    testing::Values(InfoCase{"EmptyId", siINTERNET, true, "", false, nullptr, false, nullptr},
                    InfoCase{"Viewer", siINTERNET, true, "1001", false, "id=1001", false, nullptr},
                    InfoCase{"ViewerFails", siINTERNET, true, "1001", true, "id=1001", false,
                             "Chyba při vyvolávání informace o parcele !"},
                    InfoCase{"DataWithoutPar", siDATA, false, "1001", false, nullptr, false,
                             "Informační data parcel nejsou k dipozici !"},
                    InfoCase{"DataUnknownParcel", siDATA, true, "9999", false, nullptr, false,
                             "Záznam parcely nebyl nalezen !"},
                    InfoCase{"Data", siDATA, true, "1001", false, nullptr, true, nullptr},
                    InfoCase{"None", siNONE, true, "1001", false, nullptr, false, nullptr}),
    [](const auto& i) { return std::string(i.param.Name); });

TEST_F(ParFind, InformationByNumberAsksForTheLandParcel)
{
    ASSERT_NO_FATAL_FAILURE(World());
    ViewerAddress();
    ParCfg()->SetSourceInfoPar(siINTERNET);
    QStringList opened;
    // The comma notes the address and then returns true, so the opener reports success.
    const TParInfoOpener saved = SetParInfoOpener([&](const QUrl& Url) { return opened << Url.toString(), true; });
    const auto restore = qScopeGuard([&saved] { SetParInfoOpener(saved); });
    Par()->ShowParInfo(tPlotID{ParCad, TPlotNumber::Make(12, 3, 0)});
    // 13 is a building parcel: no land parcel of that number.
    Par()->ShowParInfo(tPlotID{ParCad, TPlotNumber::Make(13, 0, 0)});
    // Two calls but one address: 12/3 leads to parcel 1001, while 13 opens nothing.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral("id=1001"))) << opened[0].toStdString();
}

// ---------------------------------------------------------------- street hooks

class StreetHooks : public ParFind
{
protected:
    void TearDown() override
    {
        // The class registration outlasts a single test, so it is taken back here; otherwise later
        // tests would find a street network.
        RegisterLayerClass(ltStn, nullptr);
        ParFind::TearDown();
    }
};

TEST_F(StreetHooks, WithoutAStreetNetworkTheHooksStayUnset)
{
    ASSERT_NO_FATAL_FAILURE(World());
    Par()->RegisterRights(nullptr);
    // A hook that was never set converts to false.
    EXPECT_FALSE(Par()->GetPlotStreetNumber());
    EXPECT_FALSE(Par()->GetPlotStreetName());
}

TEST_F(StreetHooks, AStreetNetworkAtRegistrationSetsTheDefaultsAndTheApplicationMayReplaceThem)
{
    // The class is registered before the log-in, which is asked to open a street network along
    // with the parcels.
    RegisterLayerStnClass();
    WriteIskn();
    WriteObj();
    LogInPar({ltPar, ltStn});
    ASSERT_TRUE(Par());
    // The defaults depend on a street network being there when the rights are registered, so its
    // presence is made sure of first.
    ASSERT_TRUE(Layers->GetStn());
    Par()->RegisterRights(nullptr);
    // Stops the test on an empty hook, as calling one would throw.
    ASSERT_TRUE(Par()->GetPlotStreetNumber());
    ASSERT_TRUE(Par()->GetPlotStreetName());
    // The default name hook names no street for 0.
    EXPECT_EQ(Par()->GetPlotStreetName()(0), QString());
    // Replaces the default name hook, so 4 now gives the application's text "ulice 4".
    Par()->SetPlotStreetName([](int32_t N) { return QStringLiteral("ulice %1").arg(N); });
    EXPECT_EQ(Par()->GetPlotStreetName()(4), QStringLiteral("ulice 4"));
}

} // namespace parfindtest
