/*
 * Builds a fixture with four known lighting devices in a real store, over which a test logs the
 * layer in. SetUp starts the network store, registers the two layer classes, hands the doubles to
 * Map and writes the data; a test then calls LogIn, which creates the layers and fills Lgt. Table
 * record, symbol and label come from the same Devices row, so they agree on position and
 * identifier. The doubles for painting, progress and windows expose plain members that a test sets
 * or reads. TearDown frees the layers before it takes those services from Map.
 */
#pragma once
// The public-lighting layer logged in over a real store: the device table
// "Lighting", the pile "Lighting_Pile" (level 60: a symbol of kind 8 whose
// definition number is the device type and a label of kind 5 per device)
// and the code list "Lighting_Code", all in the database of the street
// network of StreetNetWorld.h, which the application names for lighting
// too; the layer and the real street-network layer created and activated
// by the real layer manager.
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/services/PaintMgr.h"
#include "kernel/base/services/ProcessControlMgr.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/lighting/LayerLgt.h"
#include "kernel/layers/streets/layer/LayerStn.h"
#include "kernel/objects/PilePoint.h"
#include "support/StreetNetWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace lgtlayerworld {

using karbo::test::TStreetNetWorld;

inline QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// Lets GoogleTest print a parameter by its Name. The constraint admits only types whose Name
// converts to std::string; without it the template would compete for other types printed through
// this namespace.
template <class TCase>
    requires requires(const TCase& c) { std::string(c.Name); }
void PrintTo(const TCase& C, std::ostream* os)
{
    *os << C.Name;
}

class TPaintDouble : public IPaintMgr
{
public:
    std::shared_ptr<TDrawingReportMgr> Report = std::make_shared<TDrawingReportMgr>();
    std::shared_ptr<IDrawingReportMgr> GetDrawingReport() const override { return Report; }
};

class TProcessDouble : public IProcessControlMgr
{
public:
    // Sums the step sizes, not the calls: Increment(5) twice leaves Steps at 10.
    void Increment(int32_t Step) override { Steps += Step; }
    bool Aborted() override { return Abort; }
    int Steps = 0;
    bool Abort = false;
};

// One device of the world.
struct TLgtDef
{
    int32_t ID;
    double Y, X; // metres from the network's origin
    const char* Inventory;
    int32_t DeviceType;
    int32_t Street;
    const char* StreetName;
};

// Devices 1 to 3 stand in a row at Y 10, 13 and 14, so 2 and 3 are one metre apart; 4 lies well
// away. Types must stay within 1 to 3, the numbers that SymbolDefs and the DeviceType codes cover.
inline const TLgtDef Devices[] = {
    {1, 10, 10, "SZ-001", 1, 7, "Husova"},
    {2, 13, 10, "SZ-002", 2, 7, "Husova"},
    {3, 14, 10, "SZ-003", 1, 9, "Nádražní"},
    {4, 60, 60, "SZ-004", 3, 9, "Nádražní"},
};

inline TMapCoordF PositionOf(const TLgtDef& D)
{
    return TMapCoordF(TStreetNetWorld::OriginY + D.Y, TStreetNetWorld::OriginX + D.X);
}

inline TLightingRec RecOf(const TLgtDef& D)
{
    TLightingRec r;
    r.ID = D.ID;
    const TMapCoordF p = PositionOf(D);
    // The table holds whole millimetres, rounded instead of cut off: 13 m from the origin becomes
    // 13000 units. The target is unsigned, so a position must not be negative.
    r.Coord = TMapCoordI(uint32_t(std::lround(p.Y * 1000)), uint32_t(std::lround(p.X * 1000)));
    r.Rotation = 0;
    r.CadNumber = 1234;
    r.CadName = u("Dolní Město");
    r.StreetNumber = D.Street;
    r.StreetName = u(D.StreetName);
    r.InventoryNumber = u(D.Inventory);
    r.DeviceType = D.DeviceType;
    r.PoleType = 1;
    r.AcquisitionType = 2;
    return r;
}

// The symbols' own colour in the pile's palette.
constexpr TPaletteColor OwnSymbolColor = 2;

// A filled square two units wide about the reference point per device type,
// in the symbols' own colour.
inline TPilePointDefs SymbolDefs()
{
    const double c = TPilePointDef::ReferenceCoord;
    TPilePointDefs defs;
    for (int32_t n = 1; n <= 3; ++n) {
        auto square = std::make_shared<TPileArea>();
        // Four corners one unit either side of the reference point; the first is not repeated at
        // the end.
        square->SetDescription({{{c - 1, c - 1}, {c - 1, c + 1}, {c + 1, c + 1}, {c + 1, c - 1}}});
        square->SetFgColor(OwnSymbolColor);
        square->SetFgOpacity(255);
        auto def = std::make_shared<TPilePointDef>();
        def->SetDefNumber(n);
        def->SetElements({square});
        defs.append(def);
    }
    return defs;
}

class TActiveWindows : public IMapWindows
{
public:
    // No window can be reached by its number, only through GetActiveWindow, which gives null until
    // a test sets Active.
    IMapWindowPtr GetWindow(TWinID) const override { return nullptr; }
    IMapWindowPtr GetActiveWindow() const override { return Active; }
    void RedrawModes() override {}
    IMapWindowPtr Active;
};

class TWindowsGui : public IMapGUI
{
public:
    void RefreshCfg() override {}
    IMapWindowsPtr GetMapWindows() override { return Windows; }
    std::shared_ptr<TActiveWindows> Windows = std::make_shared<TActiveWindows>();
};

class LgtLayerWorld : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Net.Start());
        RegisterLayerStnClass();
        RegisterLayerLgtClass();
        Layers = std::make_shared<TLayerMgr>();
        Map->SetLayers(Layers);
        Map->SetGUI(Gui);
        Map->SetPaint(Paint);
        Map->SetProcessControl(Process);
        ASSERT_TRUE(Net.WriteNetwork());
        ASSERT_TRUE(WriteDevices());
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a failed assertion in SetUp, so Layers may still be
        // null here.
        if (Layers)
            Layers->FreeLayers();
        Layers.reset();
        if (Map) {
            Map->SetGUI(nullptr);
            Map->SetPaint(nullptr);
            Map->SetProcessControl(nullptr);
        }
        RegisterLayerClass(ltStn, nullptr);
        RegisterLayerClass(ltLgt, nullptr);
        RegisterLayerClass(ltCad, nullptr);
    }

    // Writes the table, then the codes, then the pile; with Pile false it stops after the codes.
    // The first failure makes the result false.
    bool WriteDevices(bool Pile = true)
    {
        TIdaError error;
        ILgtFilePtr file;
        TLgtFile::Open(Net.World.Session, TStreetNetWorld::Db, file, error, true);
        if (!file) {
            ADD_FAILURE() << IdaErrorToStr(error).toStdString();
            return false;
        }
        for (const TLgtDef& d : Devices)
            if (!file->RecordWrite(RecOf(d)))
                return false;
        file->SetAppData(QStringLiteral("Info"), u("Veřejné osvětlení 2026"));
        file->Close();
        const ICodeFilePtr codes =
            TCodeFile::Open(ftLgtCode, TStreetNetWorld::Db, TLayerLgt::CodeTableName, true, error);
        if (!codes)
            return false;
        // The chain stops at the first code that fails. Pole type 1 and acquisition type 2 are the
        // values RecOf puts in each record.
        bool written = codes->Add(u("DeviceType"), u("Typ zařízení"), 1, u("Výbojka")) &&
                       codes->Add(u("DeviceType"), u("Typ zařízení"), 2, u("LED svítidlo")) &&
                       codes->Add(u("DeviceType"), u("Typ zařízení"), 3, u("Reflektor")) &&
                       codes->Add(u("PoleType"), u("Typ stožáru"), 1, u("Ocelový")) &&
                       codes->Add(u("AcquisitionType"), u("Typ pořízení"), 2, u("Zaměření"));
        codes->Close();
        if (!written || !Pile)
            return written;
        TPalette palette;
        SetDefaultPalette(palette);
        QList<IPileElementPtr> elements;
        for (const TLgtDef& d : Devices) {
            auto point = std::make_shared<TPilePoint>();
            // Symbol and label carry the same identifier, made from the device's ID, which ties
            // both to the table record.
            point->SetIdt(TLayerLgt::DeviceIdt(d.ID));
            point->SetOrigin(PositionOf(d));
            point->SetDefNumber(d.DeviceType);
            auto text = std::make_shared<TPileText>();
            text->SetIdt(TLayerLgt::DeviceIdt(d.ID));
            text->SetOrigin(PositionOf(d));
            text->SetText(u(d.Inventory));
            elements << point << text;
        }
        const IPileFilePtr pile = TPileFile::Open(Net.World.Ida->GetSession(Net.World.Session), TStreetNetWorld::Db,
                                                  TLayerLgt::PileTableName, QString(), true, error);
        // From here written guards each step, so a null pile or an earlier failure skips the rest,
        // and Close is still reached for an open pile.
        written = pile && pile->SetPalette(palette);
        TPilePointDefs defs = SymbolDefs();
        written = written && pile->SetPointDefs(defs);
        for (const IPileElementPtr& e : elements)
            written = written && pile->Write(e);
        written = written && pile->Flush() && pile->RecalcGlobalInfo(pmNone, QString()) == lrOK;
        if (pile)
            pile->Close();
        return written;
    }

    // The layers the manager creates and activates at login.
    void LogIn(bool WithCadastre = false)
    {
        TLayerSet set;
        set.Include(ltStn);
        set.Include(ltLgt);
        if (WithCadastre)
            set.Include(ltCad);
        Layers->CreateLayers(set, nullptr);
        Layers->InitLayers();
        Lgt = std::dynamic_pointer_cast<TLayerLgt>(Layers->GetLayer(ltLgt));
        // A failed assertion leaves only LogIn; the calling test runs on unless it checks for the
        // failure itself.
        ASSERT_TRUE(Lgt);
        // Store starts out new with each fixture, so settings a test wants loaded must be written
        // to it before LogIn.
        Cfg()->LoadConfiguration(Store, QStringLiteral("Layers\\LGT"));
    }
    // Dereferences Lgt, so it may be called only after a successful LogIn.
    std::shared_ptr<TLayerLgtCfg> Cfg() const { return std::dynamic_pointer_cast<TLayerLgtCfg>(Lgt->Cfg()); }

    // Declared first and so destroyed last, after Lgt, which TearDown does not reset.
    TStreetNetWorld Net;
    std::shared_ptr<TLayerMgr> Layers;
    std::shared_ptr<TWindowsGui> Gui = std::make_shared<TWindowsGui>();
    std::shared_ptr<TPaintDouble> Paint = std::make_shared<TPaintDouble>();
    std::shared_ptr<TProcessDouble> Process = std::make_shared<TProcessDouble>();
    IMapCfgStoragePtr Store = TMapCfgStorage::Create();
    std::shared_ptr<TLayerLgt> Lgt;
};

} // namespace lgtlayerworld
