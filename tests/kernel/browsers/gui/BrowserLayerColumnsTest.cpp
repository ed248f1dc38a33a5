// The browser form's columns of districts, cadastral areas and streets: the
// value hook turns numbers into the layers' names for the search hint and
// typed names into numbers for the search; specif columns follow the
// application's specif mode. A real form over a real table, layer doubles.
#include "kernel/browsers/gui/BrowserDlg.h"

#include "BrowserFormSupport.h"
#include "BrowserWorld.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/ida/gui/IdaBrowser.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace browserlayercolumnstest {

namespace {

using karbo::test::Column;

QString u(const char* s) { return QString::fromUtf8(s); }

// District 3 "Střed".
class TDistricts : public ILayerDst
{
public:
    // An unknown number gives back the caller's default. For 5 the hook therefore ends up with the
    // text "5".
    QString GetName(int32_t Number, const QString& Default) override { return Number == 3 ? u("Střed") : Default; }
    // Number is written only on success; on false the caller's value stays as it was. Case is
    // ignored here, unlike in the two doubles below, which want the exact name.
    bool SearchNumber(const QString& Name, int32_t& Number) override
    {
        if (Name.compare(u("střed"), Qt::CaseInsensitive) != 0)
            return false;
        Number = 3;
        return true;
    }
    bool MultiSelect(QList<uint32_t>&) override { return false; }
    QString GetWardName(int16_t, const QString& Default) override { return Default; }
    bool MultiSelectWard(QList<int16_t>&) override { return false; }
};

// Cadastral area 4 "Bubeneč".
class TCadastres : public ILayerCad
{
public:
    QString GetName(int32_t Number, const QString& Default) override { return Number == 4 ? u("Bubeneč") : Default; }
    bool SearchNumber(const QString& Name, int32_t& Number) override
    {
        if (Name != u("Bubeneč"))
            return false;
        Number = 4;
        return true;
    }
    bool MultiSelect(QList<uint32_t>&) override { return false; }
    int32_t GetNumber(const QString&) override { return -1; }
    bool Select(int32_t&) override { return false; }
    bool ExistsDataFile() override { return true; }
};

// Street 6 "Dlouhá".
class TStreets : public ILayerStn
{
public:
    QString StreetName(int32_t Number, const QString& Default) override { return Number == 6 ? u("Dlouhá") : Default; }
    bool SearchStreetNumber(const QString& Name, int32_t& Number) override
    {
        if (Name != u("Dlouhá"))
            return false;
        Number = 6;
        return true;
    }
};

// Mode can be changed after the object is handed out, so a test sets it before the form opens and
// the form reads it from there.
class TSpecifApp : public IGrfAppInterface
{
public:
    int Mode = gsmHide;
    int GrfSpecifMode() override { return Mode; }
};

class TSpecifGrf : public ILayerGRF
{
public:
    std::shared_ptr<TSpecifApp> App = std::make_shared<TSpecifApp>();
    IGrfAppInterfacePtr GetApp() override { return App; }
};

// Stands in for the program's layers during a test. With switches the three naming layers
// together, while the graphic-file layer is independent of it and missing until a test sets Grf.
class TColumnLayers : public ILayerMgr
{
public:
    bool With = true;
    std::shared_ptr<TDistricts> Dst = std::make_shared<TDistricts>();
    std::shared_ptr<TCadastres> Cad = std::make_shared<TCadastres>();
    std::shared_ptr<TStreets> Stn = std::make_shared<TStreets>();
    std::shared_ptr<TSpecifGrf> Grf;
    std::shared_ptr<ILayerComm> GetLayer(TLayerType) override { return nullptr; }
    std::shared_ptr<ILayerDst> GetDst() override { return With ? Dst : nullptr; }
    std::shared_ptr<ILayerCad> GetCad() override { return With ? Cad : nullptr; }
    std::shared_ptr<ILayerStn> GetStn() override { return With ? Stn : nullptr; }
    ILayerGRFPtr GetGrf() override { return Grf; }
};

// One row covers both directions of the value hook for a column type: number to name for the hint,
// name to number for the search.
struct TLayerColumnCase
{
    const char* Name;
    TWizardDataType Type;
    // False makes the layer manager return null for districts, cadastral areas and streets.
    bool Layers;
    int Number;        // a stored number
    const char* Shown; // its hint
    const char* Typed; // a typed name
    QVariant Searched; // what the search takes for it
    int FocusedId;     // the record the typed name finds
};
void PrintTo(const TLayerColumnCase& c, std::ostream* os) { *os << c.Name; }

// In the first row 3 becomes "Střed" and "Střed" becomes 3, which focuses record 3. In the second
// the district layer knows neither 5 nor "Západ", so the hint falls back to "5" and the typed text
// stays a text. The rows without a layer take the same fallback with a name that would otherwise
// be known. A FocusedId of 0 means that nothing is found.
const TLayerColumnCase LayerColumnCases[] = {
    {"DistrictNamed", wtDistrict, true, 3, "Střed", "Střed", QVariant(3), 3},
    {"DistrictUnknownNumberShowsItself", wtDistrict, true, 5, "5", "Západ", QVariant(u("Západ")), 0},
    {"CadastreNamed", wtCadaster, true, 4, "Bubeneč", "Bubeneč", QVariant(4), 4},
    {"StreetNamed", wtStreet, true, 6, "Dlouhá", "Dlouhá", QVariant(6), 6},
    {"DistrictWithoutLayer", wtDistrict, false, 3, "3", "Střed", QVariant(u("Střed")), 0},
    {"CadastreWithoutLayer", wtCadaster, false, 4, "4", "Bubeneč", QVariant(u("Bubeneč")), 0},
    {"StreetWithoutLayer", wtStreet, false, 6, "6", "Dlouhá", QVariant(u("Dlouhá")), 0},
};

class BrowserLayerColumns : public testing::TestWithParam<TLayerColumnCase>
{
protected:
    void SetUp() override
    {
        World = std::make_unique<BrowserWorld>();
        T = World->Table();
        ASSERT_TRUE(T);
        // The layers belong to the global Map, so the earlier ones are kept here and put back in
        // TearDown; other tests in the same process would otherwise see these doubles.
        FSaved = Map->GetLayers();
        Map->SetLayers(Layers);
    }
    void TearDown() override
    {
        Map->SetLayers(FSaved);
        // The table is released before the world it came from.
        T.reset();
        World.reset();
    }
    // Returns -1 when no row has the focus, which no expected id uses.
    static int FocusedId(TBrowserDlg& Form)
    {
        TidaBrowserRow* row = Form.IdaBrowser->Row(Form.IdaBrowser->FocusedNode());
        return row ? Form.IdaBrowser->DataSource()->GetValue(row->Record.data(), 0).toInt() : -1;
    }
    // Sends one key press for each character. The character travels in the event's text, so
    // letters with diacritics need no key code of their own.
    static void Type(TBrowserDlg& Form, const QString& Text)
    {
        for (const QChar c : Text) {
            QKeyEvent e(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(Form.IdaBrowser, &e);
        }
    }

    std::unique_ptr<BrowserWorld> World;
    IidaTablePtr T;
    // Created with the fixture, before SetUp hands it to Map. Tests change its switches
    // afterwards, and the form sees the change because both hold the same object.
    std::shared_ptr<TColumnLayers> Layers = std::make_shared<TColumnLayers>();
    ILayerMgrPtr FSaved;
};

TEST_P(BrowserLayerColumns, HintShowsTheNameAndTheSearchTakesTheNumber)
{
    const TLayerColumnCase& c = GetParam();
    // Set before the form is opened, so the form meets the layers in the state the case asks for.
    Layers->With = c.Layers;
    // The record numbers of "Persons" stand for the areas.
    const TWizardFields wizards{Column("Id", c.Type), Column("Name")};
    // Set inside the callback and checked after Execute. Without it the test would pass when the
    // form never came up and no expectation was reached.
    bool ran = false;
    // Queued ahead of Execute, which blocks while the form is modal. Capturing locals by reference
    // works because they outlive that call.
    karbo::test::WhileModal<TBrowserDlg>([&](TBrowserDlg& f) {
        ran = true;
        QVariant hint = QString::number(c.Number);
        // The hook changes the value in place: the number goes in as text and comes out as the
        // name, or unchanged when no name is known.
        f.IdaBrowserChangeValueBeforeSearch(u("Id"), cfHint, hint);
        EXPECT_EQ(hint.toString(), u(c.Shown));
        QVariant search = u(c.Typed);
        f.IdaBrowserChangeValueBeforeSearch(u("Id"), cfSearch, search);
        EXPECT_EQ(search, c.Searched);
        // The other column is no layer's.
        QVariant other = u(c.Typed);
        f.IdaBrowserChangeValueBeforeSearch(u("Name"), cfSearch, other);
        EXPECT_EQ(other, QVariant(u(c.Typed)));
        // Typed into the grid sorted by number, the name finds its record.
        const int first = FocusedId(f);
        Type(f, u(c.Typed));
        // Typing does not search at once, it starts a delay timer. The active timer proves that
        // the keys reached the grid; RunSearch then does the search without waiting for it.
        ASSERT_TRUE(f.IdaBrowser->SearchDelayTimer().isActive());
        f.IdaBrowser->RunSearch();
        if (c.FocusedId) {
            EXPECT_TRUE(f.IdaBrowser->SearchFound());
            EXPECT_EQ(FocusedId(f), c.FocusedId);
        } else {
            // A name that stays a text is no number of the key.
            EXPECT_FALSE(f.IdaBrowser->SearchFound());
            // A failed search must leave the focus on the record where it was before typing.
            EXPECT_EQ(FocusedId(f), first);
        }
    });
    TBrowserDlg::Execute(T, wizards, u("Persons"), QString(), QString());
    EXPECT_TRUE(ran);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrowserLayerColumns, testing::ValuesIn(LayerColumnCases),
                         [](const testing::TestParamInfo<TLayerColumnCase>& i) { return std::string(i.param.Name); });

using BrowserSpecifColumns = BrowserLayerColumns;

// Specif columns are left out while the application hides specif codes,
// shown in its other modes and without a graphic-file layer.
TEST_F(BrowserSpecifColumns, FollowTheApplicationsSpecifMode)
{
    // Runs as a plain test although the fixture takes parameters, so GetParam must not be called
    // here. The Id column has no special kind and serves as the control.
    const TWizardFields wizards{Column("Id"), Column("Name", wtGrfSpecif)};
    struct TRun
    {
        bool Layer;
        int Mode;
        bool Shown;
    };
    // The last run pairs a missing layer with gsmHide: the mode cannot be asked for, and the
    // column stays visible.
    for (const TRun run : {TRun{true, gsmHide, false}, TRun{true, gsmNumber, true}, TRun{true, gsmText, true},
                           TRun{false, gsmHide, true}}) {
        // A fresh double for each run, so no mode is carried over from the one before.
        Layers->Grf = run.Layer ? std::make_shared<TSpecifGrf>() : nullptr;
        if (Layers->Grf)
            Layers->Grf->App->Mode = run.Mode;
        bool ran = false;
        karbo::test::WhileModal<TBrowserDlg>([&](TBrowserDlg& f) {
            ran = true;
            // Fatal because the next lines index the second column. It leaves the callback only;
            // WhileModal still closes the form afterwards and Execute can return.
            ASSERT_EQ(f.IdaBrowser->Wizards().size(), 2);
            // Checked in two places: the column description and the grid's header have to agree,
            // as one could change without the other.
            EXPECT_EQ(f.IdaBrowser->Wizards()[1].Visible, run.Shown ? wvShow : wvNever);
            EXPECT_EQ(f.IdaBrowser->Header().Columns().Items(1)->Visible(), run.Shown);
            EXPECT_TRUE(f.IdaBrowser->Header().Columns().Items(0)->Visible());
        });
        TBrowserDlg::Execute(T, wizards, u("Persons"), QString(), QString());
        EXPECT_TRUE(ran) << run.Mode;
    }
}

} // namespace

} // namespace browserlayercolumnstest
