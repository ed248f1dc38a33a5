// The code list, the settings and the layer of areas of influence over real
// tables of the embedded engine, created and activated by the layer manager:
// the code list's definition and its area column, the settings with their
// keys, pages and display branch, drawing on a recording window canvas,
// the overview, identification, the searches and lookups, the selective
// list of several areas, the object information and the per-area rights.
#include "SecFixture.h"
#include "../admin/LayerTestTools.h"

#include "kernel/base/Log.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/browsers/gui/BrwMulti.h"
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjLine.h"
#include "support/CfgRegRecorder.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QPushButton>

#include <cmath>
#include <ostream>

namespace seclayertest {

using namespace sectest;

using layeradmintest::CheckedRows;
using layeradmintest::TProcessDouble;
using layeradmintest::TRecordingCanvas;
using layeradmintest::TReportPaint;
using layeradmintest::WhileModal;

// Extends the store fixture with a process double, a palette to compute expected colours from, and
// a shortcut for identification at a point. It starts with no tables; the tests write those they
// need before LogIn, and leaving one out is how the missing-file cases are made.
class SecLayer : public SecTest
{
protected:
    void SetUp() override
    {
        // The base goes first, because the process control is hung on the Map that it puts in
        // place.
        SecTest::SetUp();
        Process = std::make_shared<TProcessDouble>();
        Map->SetProcessControl(Process);
    }
    void TearDown() override
    {
        // The hook is static and outlives a test, while the functions put into it capture locals
        // of the test by reference. It is cleared before the layers are freed, so nothing can call
        // into a finished test.
        TLayerSec::StatementRun = nullptr;
        SecTest::TearDown();
    }
    TPalette Palette()
    {
        // The expected colours are computed from the default palette rather than written as
        // constants, so they follow the palette index in the settings.
        TPalette p;
        SetDefaultPalette(p);
        return p;
    }
    // Identifies in window 0 with a canvas centred on the point and returns the numbers found. The
    // default scale of 50 000 lies within the default range of 100 to 400 000, so an empty answer
    // is not caused by the scale unless a test asks for another one. Result receives the layer's
    // return code for tests that must tell an error from finding nothing.
    QList<int32_t> IdentAt(const TMapCoordF& P, double Scale = 50000, TReadResult* Result = nullptr)
    {
        TRecordingCanvas canvas(&Image, P, Scale);
        TMapObjects found;
        // The rectangle has both corners in P: a point search without any tolerance around it.
        const TReadResult r = Sec()->Ident(0, canvas, TMapRectF{P, P, 0}, found);
        if (Result)
            *Result = r;
        QList<int32_t> numbers;
        for (int i = 0; i < found.GetCount(); ++i)
            numbers << found.GetObject(i)->GetNumber();
        return numbers;
    }
    // A sector object with one rectangle of Width × 2 m (exact in binary).
    static std::shared_ptr<IObjArea> StripArea(int32_t Number, double Width)
    {
        auto area = NewMapObject<tObjArea>();
        // Kind 3, the sector level, no specification and the sector's number: the same identifier
        // that the drawing tests expect on the canvas.
        area->SetIdt(TGrfIdt::Make(3, SecLevel, 0, Number));
        area->SetElements({Ring(TSquare{700000, 1040000, 700000 + Width, 1040002})});
        return area;
    }

    std::shared_ptr<TProcessDouble> Process;
    QImage Image{400, 400, QImage::Format_ARGB32};
};

// ---- the code list ----------------------------------------------------------------------------

TEST_F(SecLayer, TheCodeListsDefinitionIsTheSectorTable)
{
    // The order is part of the definition: the area column test reads the area by its index 4, so
    // a field inserted before it would shift what that test sees.
    const TidaFields& f = TSecFile::Fields();
    ASSERT_EQ(f.size(), 6);
    const QStringList names{"CodeName", "CodeCaption", "Number", "Name", "Area", "Select"};
    const QStringList captions{"Název číselníku", "Popis číselníku", "Číslo", "Název", "Výměra [m2]", "Výběr"};
    for (int i = 0; i < f.size(); ++i) {
        EXPECT_EQ(f[i].Name, names[i]);
        EXPECT_EQ(f[i].Caption, captions[i]);
    }
    EXPECT_EQ(f[0].DataSize, 32);
    EXPECT_EQ(f[1].DataSize, 64);
    EXPECT_EQ(f[3].DataSize, 64);
    // Area and Select are calculated, which is why the fixture adds a record with just four
    // values: the two code list texts, the number and the name.
    EXPECT_EQ(f[4].Mode, fmCalculated);
    EXPECT_EQ(f[4].DataType, idaInt32);
    EXPECT_EQ(f[5].Mode, fmCalculated);
    const TWizardFields& w = TSecFile::Wizards();
    ASSERT_EQ(w.size(), 6);
    // The two fields naming the code list are the same in each record the fixture writes, and they
    // are kept out of the shown columns.
    EXPECT_EQ(w[0].Visible, wvNever);
    EXPECT_EQ(w[1].Visible, wvNever);
    EXPECT_EQ(w[2].Width, 80);
    EXPECT_EQ(w[2].Alignment, waRightJustify);
    // The link names the index belonging to the column; the name column is tied to its own in the
    // same way.
    EXPECT_EQ(w[2].LinkIndex, QStringLiteral("NUMBER"));
    EXPECT_EQ(w[3].Width, 150);
    EXPECT_EQ(w[3].LinkIndex, QStringLiteral("NAME"));
    EXPECT_EQ(w[4].Agregation, agSum);
    EXPECT_EQ(w[5].DataType, wtSelect);
    // The last field of the record is placed at position 1 of the shown columns, so the order on
    // screen differs from the order of the fields.
    EXPECT_EQ(w[5].Position, 1);
    EXPECT_TRUE(w[5].ReadOnly);
}

// An area in and the text of the cell out. A half goes to the even neighbour: 2500.5 is shown as 2
// 500 and 2501.5 as 2 502, where plain rounding up would give 2 501 for the first.
struct AreaCase
{
    const char* Name;
    double Area; // m², 0: no object
    const char* Shown;
};

void PrintTo(const AreaCase& c, std::ostream* os)
{
    *os << c.Name;
}

class SecAreaColumn : public SecLayer, public testing::WithParamInterface<AreaCase>
{
};

TEST_P(SecAreaColumn, ShowsWholeSquareMetresHalvesToEven)
{
    const AreaCase& c = GetParam();
    // The ring list stays empty, since writing the code list uses just the number and the name;
    // the geometry comes from the object table.
    WriteCodeList({{5, QStringLiteral("Pět"), {}}});
    if (c.Area > 0) {
        TIdaError error;
        const IGrfFilePtr file = TGrfFile::Open(SysDb, ObjTable, QString(), true, error);
        ASSERT_TRUE(file);
        // The strip is 2 m high, so half the area is its width: 2500.5 m² becomes 1250.25 × 2 m.
        ASSERT_TRUE(file->ObjectInsert(std::dynamic_pointer_cast<IMapObject>(StripArea(5, c.Area / 2)), false));
        file->Close();
    } else {
        // Writes an object table without objects. The case is a sector that has no object, not a
        // table that is missing.
        WriteObjects({});
    }
    LogIn();
    ASSERT_TRUE(Sec());
    TIdaError error;
    const ICodeFilePtr list = TSecFile::Open(SysDb, DataTable, error);
    ASSERT_TRUE(list) << IdaErrorToStr(error).toStdString();
    // A mark that no cell produces. Without it a reading that returned no record would look the
    // same as the empty cell expected for a sector without an object.
    QString shown = QStringLiteral("-");
    list->ReadRecords(pmNone, QString(), QString(), false, rdForward, [&](void* Rec) {
        shown = list->GetDataSource()->GetValue(Rec, 4).toString();
    });
    list->Close();
    EXPECT_EQ(shown, QString::fromUtf8(c.Shown));
}

INSTANTIATE_TEST_SUITE_P(Areas, SecAreaColumn,
                         testing::Values(AreaCase{"HalfDown", 2500.5, "2 500"}, AreaCase{"HalfUp", 2501.5, "2 502"},
                                         AreaCase{"Small", 12.2, "12"}, AreaCase{"NoObject", 0, ""}),
                         [](const testing::TestParamInfo<AreaCase>& i) { return std::string(i.param.Name); });

TEST_F(SecLayer, OpeningWithoutTheRegistryIsNotImplementedAndLogged)
{
    // The log is turned to a file of the test's own, so its text can be read back and the
    // program's usual log stays untouched.
    karbo::test::TempDir dir;
    const QString saved = LogFileName();
    SetLogFileName(dir.file(QStringLiteral("karbo.log")));
    // Keeps the registry alive while Map is empty; without this second owner the reset could
    // destroy it together with the layers it holds.
    const auto registry = Map;
    Map.reset();
    TIdaError error;
    const bool opened = TSecFile::Open(SysDb, DataTable, error) != nullptr;
    // Restored right after the call and before any check, so the teardown finds the registry in
    // its place whatever the outcome.
    Map = registry;
    SetLogFileName(saved);
    EXPECT_FALSE(opened);
    // The caller gets an error number besides the null pointer, and the log line names the
    // function that refused.
    EXPECT_EQ(error.Number, idaNotImplemented);
    QFile file(dir.file(QStringLiteral("karbo.log")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(log.contains(QStringLiteral("TSecFile.Open"))) << log.toStdString();
}

// ---- settings ----------------------------------------------------------------------------------

TEST_F(SecLayer, SettingsDefaultsAndTheirRoundTrip)
{
    // Settings can be created on their own, without a layer or a login, which the tests of this
    // section rely on.
    const auto cfg = TLayerSecCfg::Create();
    EXPECT_EQ(cfg->GetScaleRange(), (TMapScaleRange{100, 400000}));
    // Flags are kept per window, so the defaults are checked in all of them: everything on except
    // the labels.
    for (TWinID w = 0; w < WinIDCount; ++w) {
        EXPECT_TRUE(cfg->GetDraw(w));
        EXPECT_TRUE(cfg->GetIdent(w));
        EXPECT_TRUE(cfg->GetBorderDraw(w));
        EXPECT_FALSE(cfg->GetLabelDraw(w));
    }
    EXPECT_EQ(cfg->GetRenderQuality(), lrqCommon);
    // A solid line of width 3.0 in dynamic units, in palette colour 9 and fully opaque. The label
    // uses the same colour and opacity.
    EXPECT_EQ(cfg->GetDisplay()->GetDisplay(), (TLineCfg{dsSolid, {3.0, muDynamic}, 9, 255}));
    const TTextCfg label = cfg->GetLabelDisplay()->GetDisplay();
    EXPECT_EQ(label.FontName, QStringLiteral("Arial"));
    EXPECT_EQ(label.Height, (TMapSize{25.0, muDynamic}));
    EXPECT_EQ(label.Justification, (TJustification{jhCenter, jvCenter}));
    EXPECT_EQ(label.Rotation, srNonZeroAngle);
    EXPECT_EQ(label.Color, 9);
    EXPECT_EQ(label.Opacity, 255);

    const QString section = QStringLiteral("Layers\\SEC");
    const IMapCfgStoragePtr store = TMapCfgStorage::Create();
    // One window is changed and its neighbour is checked after loading, so a flag saved for all
    // the windows at once would be noticed.
    cfg->SetCheck(TLayerSecCfg::ckLabelDraw, 2, true);
    cfg->SetIdent(3, false);
    // A maximum of 0 means no upper limit, as the scale cases of the drawing show, and it has to
    // survive the saving as 0.
    cfg->SetScaleRange({500, 0});
    cfg->GetDisplay()->SetWidth({5, muPoint});
    cfg->SaveConfiguration(store, section);
    for (const char* key : {"ScaleRange", "Draw", "BorderDraw", "LabelDraw", "Ident", "RenderQuality"})
        EXPECT_TRUE(store->KeyExists(section, QString::fromLatin1(key))) << key;
    // The absence of this key matters: its presence marks a section as an older one, whose sizes
    // are not taken over when loading.
    EXPECT_FALSE(store->KeyExists(section, TLayerSecCfg::SymbolScaleKey));
    // A second object is loaded, so the values come from the store and not from the settings that
    // wrote it.
    const auto copy = TLayerSecCfg::Create();
    copy->LoadConfiguration(store, section);
    EXPECT_TRUE(copy->GetLabelDraw(2));
    EXPECT_FALSE(copy->GetLabelDraw(1));
    EXPECT_FALSE(copy->GetIdent(3));
    EXPECT_EQ(copy->GetScaleRange(), (TMapScaleRange{500, 0}));
    EXPECT_EQ(copy->GetDisplay()->GetWidth(), (TMapSize{5, muPoint}));
}

TEST_F(SecLayer, AnOlderSectionWithSymbolScaleLoadsTheDefaultSizes)
{
    const QString section = QStringLiteral("Layers\\SEC");
    const IMapCfgStoragePtr store = TMapCfgStorage::Create();
    {
        // Non-default sizes and a label flag are saved first. The same section is then loaded
        // twice, without the old key and with it, so the key is the single difference between the
        // two outcomes.
        const auto cfg = TLayerSecCfg::Create();
        cfg->GetDisplay()->SetWidth({7, muPoint});
        cfg->GetLabelDisplay()->SetHeight({40, muPoint});
        cfg->SetCheck(TLayerSecCfg::ckLabelDraw, 0, true);
        cfg->SaveConfiguration(store, section);
    }
    // The same section without the old key keeps the user's sizes.
    {
        const auto cfg = TLayerSecCfg::Create();
        cfg->LoadConfiguration(store, section);
        EXPECT_EQ(cfg->GetDisplay()->GetWidth(), (TMapSize{7, muPoint}));
        EXPECT_EQ(cfg->GetLabelDisplay()->GetHeight(), (TMapSize{40, muPoint}));
    }
    // This one value turns the section into an older one. Its amount is not applied to the sizes:
    // the width comes out as the default 3.0 dynamic, neither the stored 7 points nor 7 × 2.5 =
    // 17.5.
    store->WriteFloat(section, TLayerSecCfg::SymbolScaleKey, 2.5);
    const auto cfg = TLayerSecCfg::Create();
    cfg->LoadConfiguration(store, section);
    EXPECT_EQ(cfg->GetDisplay()->GetWidth(), (TMapSize{3.0, muDynamic}));
    EXPECT_EQ(cfg->GetLabelDisplay()->GetHeight(), (TMapSize{25.0, muDynamic}));
    // The rest of the section is the user's.
    EXPECT_TRUE(cfg->GetLabelDraw(0));
    // A fresh store saved from it holds no such key.
    const IMapCfgStoragePtr fresh = TMapCfgStorage::Create();
    // Loading does not carry the old key along in the settings, so a save into an empty store
    // cannot bring it back.
    cfg->SaveConfiguration(fresh, section);
    EXPECT_FALSE(fresh->KeyExists(section, TLayerSecCfg::SymbolScaleKey));
    EXPECT_TRUE(fresh->KeyExists(section, QStringLiteral("Draw")));
}

TEST_F(SecLayer, SizesChosenAfterAnOlderSectionWasLoadedHoldAtTheNextLoad)
{
    const QString section = QStringLiteral("Layers\\SEC");
    const IMapCfgStoragePtr store = TMapCfgStorage::Create();
    // Builds an older section out of saved defaults and the old key, so the sizes chosen below can
    // come from the user's step alone.
    TLayerSecCfg::Create()->SaveConfiguration(store, section);
    store->WriteFloat(section, TLayerSecCfg::SymbolScaleKey, 2.5);
    {
        // The user opens the older section, sets his sizes and saves them into the same store.
        const auto cfg = TLayerSecCfg::Create();
        cfg->LoadConfiguration(store, section);
        cfg->GetDisplay()->SetWidth({7, muPoint});
        cfg->GetLabelDisplay()->SetHeight({40, muPoint});
        // Saving into the same store has to remove the old key. If it stayed, the next load would
        // take the section for an older one again and replace 7 and 40 points with the defaults.
        cfg->SaveConfiguration(store, section);
    }
    EXPECT_FALSE(store->KeyExists(section, TLayerSecCfg::SymbolScaleKey));
    const auto cfg = TLayerSecCfg::Create();
    cfg->LoadConfiguration(store, section);
    EXPECT_EQ(cfg->GetDisplay()->GetWidth(), (TMapSize{7, muPoint}));
    EXPECT_EQ(cfg->GetLabelDisplay()->GetHeight(), (TMapSize{40, muPoint}));
}

TEST_F(SecLayer, PagesAndEditors)
{
    const auto cfg = TLayerSecCfg::Create();
    auto reg = std::make_shared<TCfgRegRecorder>();
    // The section and the description given here are the prefixes of the subpages: "\Display" and
    // "\Label" are appended to the first, "\Atributy" and "\Popiska" to the second.
    cfg->RegisterConfiguration(reg, QStringLiteral("Layers\\SEC"), QStringLiteral("Mapové vrstvy\\Oblasti vlivu"));
    const TRegisterFrames frames = reg->GetRegFrames();
    ASSERT_EQ(frames.size(), 3);
    EXPECT_EQ(frames[0].Section, QStringLiteral("Layers\\SEC"));
    EXPECT_EQ(frames[1].Section, QStringLiteral("Layers\\SEC\\Display"));
    EXPECT_EQ(frames[1].Description, QStringLiteral("Mapové vrstvy\\Oblasti vlivu\\Atributy"));
    EXPECT_EQ(frames[2].Section, QStringLiteral("Layers\\SEC\\Label"));
    EXPECT_EQ(frames[2].Description, QStringLiteral("Mapové vrstvy\\Oblasti vlivu\\Popiska"));
    EXPECT_EQ(frames[2].Caption, QStringLiteral("Atributy popisky"));
    TCfgRecordingFrame page;
    // A page builds its controls when it is activated; the recording frame writes one line of text
    // per control in place of creating it.
    frames[0].OnActivate(page);
    ASSERT_EQ(page.Lines.size(), 6);
    EXPECT_EQ(page.Lines[0], QStringLiteral("WindowCheck 0,0 | Draw | Kreslení |  | true"));
    EXPECT_EQ(page.Lines[1], QStringLiteral("WindowCheck 1,0 | BorderDraw | Kreslení hranice |  | true"));
    EXPECT_EQ(page.Lines[2], QStringLiteral("WindowCheck 1,1 | LabelDraw | Kreslení popisky |  | false"));
    EXPECT_EQ(page.Lines[3], QStringLiteral("WindowCheck 0,1 | Ident | Identifikace |  | true"));
    // The beginning alone is compared for the last two lines: the position, the key, and the
    // caption or the choices.
    EXPECT_TRUE(page.Lines[4].startsWith(QStringLiteral("ScaleRange 2,0 | ScaleRange | Zobrazovat v rozsahu")))
        << page.Lines[4].toStdString();
    EXPECT_TRUE(page.Lines[5].startsWith(QStringLiteral("Combo 3,0 | RenderQuality | Kvalita kresby |  | "
                                                        "společná/standardní/vysoká | w80")))
        << page.Lines[5].toStdString();
}

// Writes the items below the given one as "name|text", depth first and indented by two spaces per
// level. The starting item itself is left out, so a test can hand over the bare root and compare
// the whole branch as one list.
QStringList TreeTexts(const IldItemPtr& Item, const QString& Indent = QString())
{
    QStringList lines;
    for (int i = 0; i < Item->ItemCount(); ++i) {
        const IldItemPtr c = Item->Items(i);
        lines << Indent + c->Name() + u'|' + c->Text();
        lines += TreeTexts(c, Indent + QStringLiteral("  "));
    }
    return lines;
}

TEST_F(SecLayer, TheDisplayBranchAndItsSwitches)
{
    WriteWorld();
    LogIn();
    ASSERT_TRUE(Sec());
    const auto root = TldItem::CreateRoot();
    // The settings hang their branch under the root they are given, so the tree can be examined
    // without a window.
    Cfg()->WDADefine(root);
    EXPECT_EQ(TreeTexts(root), (QStringList{"Layer|Oblasti vlivu", "  Border|hranice", "  Label|popiska"}));
    const IldItemPtr layer = root->Items(0);
    EXPECT_EQ(layer->Tag().toString(), QStringLiteral("SEC"));
    EXPECT_TRUE(layer->TextStyle().Contains(fsBold));
    EXPECT_TRUE(layer->IdentVisible());
    const IldItemPtr border = layer->Items(0);
    const IldItemPtr label = layer->Items(1);
    EXPECT_FALSE(border->IdentVisible());
    // Each item's draw check is its own flag; identification is the layer's.
    label->OnSaveValue()(atDraw, label, 1, true);
    // The flags change in the window the call names and in no other that is looked at: label
    // drawing is on in window 1 and still off in window 0.
    EXPECT_TRUE(Cfg()->GetLabelDraw(1));
    EXPECT_FALSE(Cfg()->GetLabelDraw(0));
    border->OnSaveValue()(atDraw, border, 2, false);
    EXPECT_FALSE(Cfg()->GetBorderDraw(2));
    // Turning the border off in window 2 leaves the layer's own draw flag of that window on; the
    // two are separate settings.
    EXPECT_TRUE(Cfg()->GetDraw(2));
    layer->OnSaveValue()(atDraw, layer, 3, false);
    EXPECT_FALSE(Cfg()->GetDraw(3));
    // Switched off at the layer, then read through the border item: window 0 still says yes and
    // window 1 says no, so the child passes on the layer's flag even though its own identification
    // check is not visible.
    Cfg()->SetIdent(1, false);
    EXPECT_TRUE(border->OnLoadValue()(atIdent, border, 0));
    EXPECT_FALSE(border->OnLoadValue()(atIdent, border, 1));
    // The active state reads as off for the border, although drawing and identification are both
    // on in this window.
    EXPECT_FALSE(border->OnLoadValue()(atActive, border, 0));
}

TEST_F(SecLayer, WithoutThePileTheBranchSaysSo)
{
    // No table is written, yet the login still yields a layer. The branch then holds a single item
    // with the file's name and the message in place of the border and the label.
    LogIn();
    ASSERT_TRUE(Sec());
    const auto root = TldItem::CreateRoot();
    Cfg()->WDADefine(root);
    EXPECT_EQ(TreeTexts(root), (QStringList{"Layer|Oblasti vlivu", "  |Sector_Pile: soubor nenalezen"}));
    const IldItemPtr missing = root->Items(0)->Items(0);
    // Opaque red as ARGB. Together with the hidden checks it makes the item a notice and not
    // something to switch.
    EXPECT_EQ(missing->TextColor(), 0xFFFF0000u);
    EXPECT_TRUE(missing->TextStyle().Contains(fsItalic));
    EXPECT_FALSE(missing->DrawVisible());
    EXPECT_FALSE(missing->IdentVisible());
}

// ---- drawing -----------------------------------------------------------------------------------

struct ScaleCase
{
    const char* Name;
    // The scale's denominator, so a larger number is a more distant view. Max is the upper bound
    // of the range, 0 for none; the lower bound is 1 000 in all the cases.
    double Scale;
    double Max;
    bool Draws;
};

void PrintTo(const ScaleCase& c, std::ostream* os)
{
    *os << c.Name;
}

class SecScaleRule : public SecLayer, public testing::WithParamInterface<ScaleCase>
{
};

TEST_P(SecScaleRule, DrawsOnlyInTheRange)
{
    const ScaleCase& c = GetParam();
    WriteWorld();
    LogIn();
    ASSERT_TRUE(Sec());
    Cfg()->SetScaleRange({1000, c.Max});
    // On the border of sectors 1 and 2: in view at every scale.
    TRecordingCanvas canvas(&Image, TMapCoordF(701000, 1040500), c.Scale);
    // Being out of range is not a failure: the layer returns lrOK and puts no object on the
    // canvas, so the recorded identifiers are what tells the cases apart.
    EXPECT_EQ(Sec()->Draw(twPaint, 0, canvas), lrOK);
    EXPECT_EQ(!canvas.Idts.isEmpty(), c.Draws);
}

// The cases stand close to the bounds. The upper one belongs to the range: 400 000 still draws and
// 400 001 does not. With a maximum of 0 even 5 000 000 draws.
INSTANTIATE_TEST_SUITE_P(Scales, SecScaleRule,
                         testing::Values(ScaleCase{"BelowTheMinimum", 999, 0, false},
                                         ScaleCase{"JustAboveTheMinimum", 1001, 0, true},
                                         ScaleCase{"FarAboveWithoutMaximum", 5000000, 0, true},
                                         ScaleCase{"AtTheMaximum", 400000, 400000, true},
                                         ScaleCase{"AboveTheMaximum", 400001, 400000, false}),
                         [](const testing::TestParamInfo<ScaleCase>& i) { return std::string(i.param.Name); });

// The two switches are independent, so all four combinations are listed, including neither, where
// the drawing succeeds with nothing recorded.
struct KindCase
{
    const char* Name;
    bool Border;
    bool Label;
};

void PrintTo(const KindCase& c, std::ostream* os)
{
    *os << c.Name;
}

class SecKinds : public SecLayer, public testing::WithParamInterface<KindCase>
{
};

TEST_P(SecKinds, BordersAndLabelsAsSwitched)
{
    const KindCase& c = GetParam();
    WriteWorld();
    LogIn();
    ASSERT_TRUE(Sec());
    // The layer's own draw flag stays on throughout; these switches decide merely what a drawn
    // sector consists of.
    Cfg()->SetCheck(TLayerSecCfg::ckBorderDraw, 0, c.Border);
    Cfg()->SetCheck(TLayerSecCfg::ckLabelDraw, 0, c.Label);
    TRecordingCanvas canvas(&Image, CentreOf(Square2), 20000);
    EXPECT_EQ(Sec()->Draw(twPaint, 0, canvas), lrOK);
    EXPECT_EQ(!canvas.Lines.isEmpty(), c.Border);
    EXPECT_EQ(!canvas.Strings.isEmpty(), c.Label);
    // Sectors are not filled in ordinary drawing whatever the switches say; filling belongs to the
    // preview.
    EXPECT_EQ(canvas.Fills, 0);
    // Lines and texts share palette colour 9 at full opacity, so one expected value serves both
    // loops. The loops run over empty lists when their kind is switched off, which is why the two
    // checks above come first.
    const uint32_t colour = PaletteIndexToColor(canvas, Palette(), 9, 255);
    for (const auto& l : canvas.Lines) {
        EXPECT_TRUE(l.InObject);
        EXPECT_EQ(l.Width, (TMapSize{3.0, muDynamic}));
        EXPECT_EQ(l.Color, colour);
    }
    for (const auto& s : canvas.Strings) {
        EXPECT_EQ(s.Font, QStringLiteral("Arial"));
        EXPECT_EQ(s.Height, (TMapSize{25.0, muDynamic}));
        EXPECT_EQ(s.Color, colour);
    }
    // Idts and Layers are filled side by side, so index i means the same object in both. Any of
    // the three sectors may appear, as the neighbours of sector 2 can reach into the view.
    for (int i = 0; i < canvas.Idts.size(); ++i) {
        EXPECT_EQ(canvas.Layers[i], ltSec);
        EXPECT_EQ(canvas.Idts[i].Kind, 3);
        EXPECT_EQ(canvas.Idts[i].Level, SecLevel);
        EXPECT_EQ(canvas.Idts[i].Specif, 0);
        EXPECT_TRUE(canvas.Idts[i].Number >= 1 && canvas.Idts[i].Number <= 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SecKinds,
                         testing::Values(KindCase{"BordersOnly", true, false}, KindCase{"LabelsOnly", false, true},
                                         KindCase{"Both", true, true}, KindCase{"Neither", false, false}),
                         [](const testing::TestParamInfo<KindCase>& i) { return std::string(i.param.Name); });

TEST_F(SecLayer, AWindowWithDrawingOffGetsNothing)
{
    WriteWorld();
    LogIn();
    ASSERT_TRUE(Sec());
    // Turned off for window 0 alone. The same canvas is then used for window 1, so the empty check
    // has to stand between the two calls; afterwards the canvas holds what window 1 drew.
    Cfg()->SetDraw(0, false);
    TRecordingCanvas canvas(&Image, CentreOf(Square2), 20000);
    EXPECT_EQ(Sec()->Draw(twPaint, 0, canvas), lrOK);
    EXPECT_TRUE(canvas.Idts.isEmpty());
    EXPECT_EQ(Sec()->Draw(twPaint, 1, canvas), lrOK);
    EXPECT_FALSE(canvas.Idts.isEmpty());
}

TEST_F(SecLayer, AReadErrorIsReportedOnlyWhenPainting)
{
    // A table is made under the pile's name with the pile's fields, version and record size but
    // with another file type. The file therefore exists, and the failure comes from reading it as
    // a pile and not from its absence.
    TidaTableInfo info = TidaTableInfo::Make(ftDigInfo, TPileFile::TableVersion, TPileFile::TableRecordSize);
    TIdaError error;
    const auto other = TIdaFile::Open<TIdaFile>(Session(), SysDb, PileTable, QString(), TPileFile::Fields(),
                                                TPileFile::Indices(), info, TidaTableOpenOptions{ooCanCreate}, error);
    ASSERT_TRUE(other) << IdaErrorToStr(error).toStdString();
    // Closed before the login, so the layer meets a finished file that nobody else holds open.
    other->Close();
    WriteObjects(ThreeSectors());
    LogIn();
    ASSERT_TRUE(Sec());
    const auto paint = std::make_shared<TReportPaint>();
    // The paint double collects the messages, whose count separates the silent failure from the
    // reported one.
    Map->SetPaint(paint);
    TRecordingCanvas canvas(&Image, CentreOf(Square2), 20000);
    // Printing returns the error to its caller and leaves the report empty; the same failure while
    // painting adds one message.
    EXPECT_EQ(Sec()->Draw(twPrint, 0, canvas), lrError);
    EXPECT_EQ(paint->Report->MessagesCount(), 0);
    EXPECT_EQ(Sec()->Draw(twPaint, 0, canvas), lrError);
    ASSERT_EQ(paint->Report->MessagesCount(), 1);
    EXPECT_TRUE(paint->Report->Rows().last().startsWith(QStringLiteral("Sector_Pile: ")));
    // Starts as lrOK, so the lrError expected below must have been set by the identification.
    TReadResult r = lrOK;
    EXPECT_TRUE(IdentAt(CentreOf(Square2), 20000, &r).isEmpty());
    EXPECT_EQ(r, lrError);
    // Identification reports the failure as painting does, which adds the second message.
    EXPECT_EQ(paint->Report->MessagesCount(), 2);
}

TEST_F(SecLayer, AnAbortEndsTheDrawing)
{
    WriteWorld();
    LogIn();
    ASSERT_TRUE(Sec());
    // Labels are drawn as well, so the abort has to end the whole drawing and not just pass from
    // the borders to the labels.
    Cfg()->SetCheck(TLayerSecCfg::ckLabelDraw, 0, true);
    Process->AbortAfterFirst = true;
    TRecordingCanvas canvas(&Image, CentreOf(Square2), 20000);
    EXPECT_EQ(Sec()->Draw(twPaint, 0, canvas), lrAbort);
    // One step counted means the layer asked about the abort after the first and took no further
    // one.
    EXPECT_EQ(Process->Increments, 1);
}

TEST_F(SecLayer, ThePreviewDrawsThinHalfOpaqueLinesAndFillsWithoutBrush)
{
    WriteWorld();
    LogIn();
    ASSERT_TRUE(Sec());
    // The preview does not look at the window's draw switch: it still draws with window 0 turned
    // off.
    Cfg()->SetDraw(0, false);
    TRecordingCanvas canvas(&Image, CentreOf(Square2), 20000);
    EXPECT_EQ(Sec()->Preview(canvas), lrOK);
    EXPECT_FALSE(canvas.Lines.isEmpty());
    EXPECT_GT(canvas.Fills, 0);
    for (const auto& l : canvas.Lines) {
        // The preview has its own line of 0.6 point and does not use the configured width of 3.0
        // dynamic. The colour index stays that of the settings, with an opacity of 128 out of 255.
        EXPECT_EQ(l.Width, (TMapSize{0.6, muPoint}));
        EXPECT_EQ(l.Color, PaletteIndexToColor(canvas, Palette(), 9, 128));
    }
    // The top byte of an ARGB colour is its opacity. At 0 the fills are made, as counted above,
    // but leave no colour behind.
    EXPECT_EQ(canvas.Brush()->FgColor() >> 24, 0u);
}

// ---- identification, searches, lookups ------------------------------------------------------

TEST_F(SecLayer, IdentificationFindsTheSectorUnderThePointButNotOnItsHole)
{
    WriteWorld();
    LogIn();
    ASSERT_TRUE(Sec());
    // The point is inside sector 1 and clear of its hole, which begins at 700 300 and 1 040 300.
    EXPECT_EQ(IdentAt(TMapCoordF(700100, 1040100)), (QList<int32_t>{1}));
    EXPECT_EQ(IdentAt(CentreOf(Square2)), (QList<int32_t>{2}));
    // The hole belongs to nobody: its centre lies within the outer ring of sector 1, so testing
    // that ring alone would wrongly find it.
    EXPECT_TRUE(IdentAt(CentreOf(Hole1)).isEmpty());
    EXPECT_TRUE(IdentAt(TMapCoordF(690000, 1030000)).isEmpty());
    // The scale range holds for identification too: 50 is below the default minimum of 100, so a
    // sector that is not drawn cannot be picked.
    EXPECT_TRUE(IdentAt(CentreOf(Square2), 50).isEmpty());
    // Turned off for window 0, the one IdentAt asks in.
    Cfg()->SetIdent(0, false);
    EXPECT_TRUE(IdentAt(CentreOf(Square2)).isEmpty());
}

TEST_F(SecLayer, AnElementWhoseObjectIsGoneIdentifiesNothing)
{
    const auto areas = ThreeSectors();
    WriteCodeList(areas);
    WritePile(areas);
    // The pile holds the elements of three sectors, but the object table has just the first one.
    // The point in sector 2 thus hits an element whose object cannot be read, and that must give
    // an empty result and not an entry without an object.
    WriteObjects({areas[0]});
    LogIn();
    ASSERT_TRUE(Sec());
    EXPECT_TRUE(IdentAt(CentreOf(Square2)).isEmpty());
    EXPECT_EQ(IdentAt(TMapCoordF(700100, 1040100)), (QList<int32_t>{1}));
}

TEST_F(SecLayer, TextSearchByNumberAndByNamePrefixWithinTheLimit)
{
    QList<TAreaSpec> areas = ThreeSectors();
    // A fourth name that shares its beginning with "Jih", so that the prefix "Ji" has two matches.
    areas << TAreaSpec{4, QStringLiteral("Jihovýchod"), {Ring(TSquare{704000, 1040000, 705000, 1041000})}};
    WriteCodeList(areas);
    WriteObjects(areas);
    WritePile(areas);
    LogIn();
    ASSERT_TRUE(Sec());
    const auto numbers = [](const TMapObjects& Found) {
        QList<int32_t> n;
        for (int i = 0; i < Found.GetCount(); ++i)
            n << Found.GetObject(i)->GetNumber();
        // Sorted, so the test depends on which sectors are found and not on the order in which the
        // search returns them.
        std::sort(n.begin(), n.end());
        return n;
    };
    TMapObjects byNumber;
    // Digits are matched against the whole number; no name here begins with 2, so the single
    // result comes from the number.
    EXPECT_EQ(Sec()->FindText(QStringLiteral("2"), byNumber), lrOK);
    EXPECT_EQ(numbers(byNumber), (QList<int32_t>{2}));
    TMapObjects byName;
    EXPECT_EQ(Sec()->FindText(QStringLiteral("Ji"), byName), lrOK);
    EXPECT_EQ(numbers(byName), (QList<int32_t>{3, 4}));
}

TEST_F(SecLayer, NamesAtMostAHundredAlsoIntoAnXmlNode)
{
    QList<TAreaSpec> areas;
    // The numbers are padded to three digits, so the order of the texts is that of the numbers and
    // "Oblast 001" comes first. With 120 names the limit of 100 cuts off the last twenty.
    for (int i = 1; i <= 120; ++i)
        areas << TAreaSpec{i, QStringLiteral("Oblast %1").arg(i, 3, 10, QLatin1Char('0')), {}};
    WriteCodeList(areas);
    LogIn();
    ASSERT_TRUE(Sec());
    QStringList names;
    Sec()->FindNames(QStringLiteral("Oblast"), mmStartsWith, false, false, names);
    EXPECT_EQ(names.size(), 100);
    EXPECT_EQ(names.first(), QStringLiteral("Oblast 001"));
    // "Oblast 110" to "Oblast 119".
    Sec()->FindNames(QStringLiteral("Oblast 11"), mmStartsWith, true, false, names);
    // Ten and not 110: the list passed in still held the hundred names of the previous call, so it
    // is replaced and not added to.
    EXPECT_EQ(names.size(), 10);
    EXPECT_TRUE(names.first().contains(QStringLiteral("Oblast 110"))) << names.first().toStdString();
    const IXmlDocumentPtr doc = TXmlDocument::Create(QStringLiteral("list"));
    Sec()->FindNames(QStringLiteral("Oblast"), mmStartsWith, false, QStringLiteral("sector"), doc->DocumentElement());
    // The form that writes into an XML node keeps to the same limit, with one child element per
    // name.
    EXPECT_EQ(doc->DocumentElement()->ChildCount(), 100);
}

TEST_F(SecLayer, LookupsObjectsLocationAndTableTime)
{
    WriteWorld();
    LogIn();
    const auto sec = Layers->GetSec();
    ASSERT_TRUE(sec);
    EXPECT_TRUE(sec->GetExistsPileFile());
    EXPECT_TRUE(sec->GetExistsObjFile());
    EXPECT_TRUE(sec->GetExistsDataFile());
    // The second argument is what comes back for a number that is not in the code list, as number
    // 9 shows on the next line.
    EXPECT_EQ(sec->Name(2, QStringLiteral("?")), QStringLiteral("Střed"));
    EXPECT_EQ(sec->Name(9, QStringLiteral("?")), QStringLiteral("?"));
    EXPECT_TRUE(sec->ExistsSector(3));
    EXPECT_FALSE(sec->ExistsSector(9));
    EXPECT_FALSE(sec->GetObject(9));
    const auto area = sec->GetObject(2);
    ASSERT_TRUE(area);
    EXPECT_EQ(std::dynamic_pointer_cast<IMapObject>(area)->GetLayerType(), ltSec);
    EXPECT_EQ(sec->ObjectName(*std::dynamic_pointer_cast<IMapObject>(area)), QStringLiteral("Střed"));
    EXPECT_EQ(sec->ObjectName(ObjTable, TGrfIdt::Make(3, SecLevel, 0, 1)), QStringLiteral("Sever"));
    EXPECT_EQ(sec->Locate(CentreOf(Square3)), 3);
    // Zero stands for no sector. A point in the hole gives it just as a point outside the map
    // would, since the hole is not part of sector 1.
    EXPECT_EQ(sec->Locate(CentreOf(Hole1)), 0);
    // The narrower interface is reached from the same object and does not own it; the pointer is
    // good for as long as sec is held.
    auto* areas = dynamic_cast<ILayerSecAreas*>(sec.get());
    ASSERT_TRUE(areas);
    EXPECT_EQ(areas->Locate(CentreOf(Square2)), 2);
    auto line = NewMapObject<TObjLine>();
    line->SetIdt(TGrfIdt::Make(2, 1, 0, 1));
    // The line crosses the border at 701 000: 200 m lie in sector 1 and 300 m in sector 2. It runs
    // at 1 040 100, below the hole, so it is not cut there.
    line->SetElements({{TMapCoordF(700800, 1040100), TMapCoordF(701300, 1040100)}});
    // The sector with the longer part wins, 300 m against 200 m, and not the one where the line
    // begins.
    EXPECT_EQ(sec->Locate(line, 0), 2);
    // With 400 as the least length neither part is long enough, and the answer is 0, the same as
    // for no sector.
    EXPECT_EQ(sec->Locate(line, 400), 0);
    const TIntersections pieces = sec->LineIntersection(line->GetElements());
    // One piece for each sector crossed, split at their common border.
    EXPECT_EQ(pieces.size(), 2);
    const TDateTime time = World.Asc->GetTableTime(SysDb, ObjTable);
    EXPECT_EQ(sec->ObjFileTime(), time);
}

TEST_F(SecLayer, ObjectInfoGroupsTheNumberAndTheArea)
{
    // The code list is there but empty, so the name in the result cannot come from it; it comes
    // from the label set on the object.
    WriteCodeList({});
    LogIn();
    ASSERT_TRUE(Sec());
    // An object in memory that is not stored anywhere: 5 000 × 2 m makes the 10 000 m² expected
    // below.
    const auto area = StripArea(12345, 5000);
    std::dynamic_pointer_cast<IGrfObject>(area)->SetLabelText(0, QStringLiteral("Centrum"));
    QStringList info;
    Sec()->ObjectInfo(std::dynamic_pointer_cast<IGrfObject>(area), info);
    EXPECT_EQ(info, (QStringList{"Název: Centrum", "Číslo: 12 345", "Výměra: 10 000 m2"}));
}

// ---- choosing several -----------------------------------------------------------------------

TEST_F(SecLayer, TheSelectiveListCopiesThePreselectedByOneStatement)
{
    WriteWorld();
    LogIn();
    ASSERT_TRUE(Sec());
    QStringList statements;
    // The hook is handed the text of each statement the layer runs, so both the count and the
    // wording can be checked.
    TLayerSec::StatementRun = [&](const QString& S) { statements << S; };
    QList<uint32_t> numbers{2, 3};
    WhileModal<TbrwMulti>([](TbrwMulti& f) {
        // Checked while the dialog is up, as the preselection has to be visible before the user
        // confirms.
        EXPECT_EQ(CheckedRows(f), (QList<int>{2, 3}));
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Oblasti vlivu"));
        f.OkBtn->click();
    });
    EXPECT_TRUE(Sec()->MultiSelect(numbers));
    // A single statement copies both numbers at once; a statement per number would give two.
    ASSERT_EQ(statements.size(), 1);
    // Just the start and the end are compared. The target's name begins with "<Sector" and ends
    // with ">", and what stands between is left open.
    EXPECT_TRUE(statements[0].startsWith(QStringLiteral("INSERT INTO \"<Sector"))) << statements[0].toStdString();
    EXPECT_TRUE(statements[0].endsWith(QStringLiteral(">\" SELECT * FROM \"Sector\" WHERE (Number in (2,3))")))
        << statements[0].toStdString();
    // The order in which the chosen numbers come back is not part of the rule, so they are sorted
    // before comparing.
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (QList<uint32_t>{2, 3}));
}

TEST_F(SecLayer, AnEmptyPreselectionStartsEmptyAndCancellingKeepsTheArray)
{
    WriteWorld();
    LogIn();
    ASSERT_TRUE(Sec());
    QStringList statements;
    TLayerSec::StatementRun = [&](const QString& S) { statements << S; };
    QList<uint32_t> numbers;
    WhileModal<TbrwMulti>([](TbrwMulti& f) {
        EXPECT_TRUE(CheckedRows(f).isEmpty());
        f.reject();
    });
    EXPECT_FALSE(Sec()->MultiSelect(numbers));
    // With nothing preselected no statement is run at all, not even one with an empty list of
    // numbers, "Number in ()".
    EXPECT_TRUE(statements.isEmpty());
    numbers = {3};
    WhileModal<TbrwMulti>([](TbrwMulti& f) { f.reject(); });
    EXPECT_FALSE(Sec()->MultiSelect(numbers));
    // Cancelling returns false and leaves the caller's array as it was, so a caller may pass its
    // current choice directly.
    EXPECT_EQ(numbers, (QList<uint32_t>{3}));
}

TEST_F(SecLayer, AnUnopenableCodeListShowsTheOpenError)
{
    LogIn();
    ASSERT_TRUE(Sec());
    QStringList shown;
    // Messages go to this function instead of the screen for as long as the scope lives, so the
    // error cannot stop the test on a dialog waiting for an answer.
    TMessagePresenterScope scope(
        [&](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
            shown << Msg;
            return true;
        });
    QList<uint32_t> numbers{3};
    EXPECT_FALSE(Sec()->MultiSelect(numbers));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Sector"))) << shown[0].toStdString();
    // A failure is treated like a cancel: the result is false and the preselected 3 stays.
    EXPECT_EQ(numbers, (QList<uint32_t>{3}));
}

// ---- rights -------------------------------------------------------------------------------------

TEST_F(SecLayer, ARightPerSectorAndOneOutsideThem)
{
    WriteWorld();
    LogIn();
    ASSERT_TRUE(Sec());
    // Goes the way of the program: the rights manager asks the layer manager, which has the layer
    // register its rights back into the same object.
    Rights().DoRegisterRights();
    QStringList lines;
    for (const auto& r : Rights().Registered) {
        // These rights default to ordinary users.
        EXPECT_EQ(r.Group, sgUsers);
        lines << r.Name.join(u'\\') + u'=' + r.Description.join(u'\\');
    }
    // One entry for number 0, the land outside the sectors, and then one per record of the code
    // list, so the rights depend on the data present at registration. The number makes the key and
    // the sector's name is used in the description alone, so a rename does not change the key.
    EXPECT_EQ(lines, (QStringList{"Sec\\0=Aktivní oblasti vlivu\\mimo oblasti ", "Sec\\1=Aktivní oblasti vlivu\\Sever",
                                  "Sec\\2=Aktivní oblasti vlivu\\Střed", "Sec\\3=Aktivní oblasti vlivu\\Jih"}));
    // The key is the joined form of the registered name, "Sec" and the number. Granting number 2
    // must open neither of its neighbours.
    Rights().Grant(QStringLiteral("Sec\\2"));
    EXPECT_FALSE(Sec()->HasRight(1));
    EXPECT_TRUE(Sec()->HasRight(2));
    EXPECT_FALSE(Sec()->HasRight(3));
    auto* areas = dynamic_cast<ILayerSecAreas*>(Sec().get());
    ASSERT_TRUE(areas);
    // The narrower interface gives the same answer as the layer itself.
    EXPECT_TRUE(areas->HasRight(2));
}

} // namespace seclayertest
