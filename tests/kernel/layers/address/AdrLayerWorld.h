/*
 * Builds a small working map for the address tests: a started database, registered layer classes,
 * a layer manager and test doubles attached to the global Map. The Addresses table feeds both the
 * stored records and the drawn elements, so expected values can be worked out from its rows. SetUp
 * stops once the data is written, and a test calls LogIn itself, which lets it change the store
 * before the layers are created. TearDown detaches the doubles and unregisters the classes,
 * because both are held outside the fixture.
 */
#pragma once
// The address-point layer logged in over a real store: the table "Address"
// and the pile "Address_Pile" (level 70, a point and a number label per
// address) in the database of the street network of StreetNetWorld.h, which
// the application names for address points too; the layer and the real
// street-network layer created and activated by the real layer manager.
#include "kernel/base/PaletteRoutines.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/services/PaintMgr.h"
#include "kernel/base/services/ProcessControlMgr.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/address/LayerAdr.h"
#include "kernel/layers/streets/layer/LayerStn.h"
#include "kernel/objects/PilePoint.h"
#include "support/StreetNetWorld.h"

#include <gtest/gtest.h>

#include <ostream>

namespace adrlayerworld {

using karbo::test::TStreetNetWorld;

// Decodes the literal as UTF-8, which the accented Czech texts need.
inline QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// GoogleTest finds this overload by argument-dependent lookup for case types of this namespace,
// and prints their Name instead of raw bytes. The constraint keeps it away from types without a
// Name that converts to std::string.
template <class TCase>
    requires requires(const TCase& c) { std::string(c.Name); }
void PrintTo(const TCase& C, std::ostream* os)
{
    *os << C.Name;
}

class TPaintDouble : public IPaintMgr
{
public:
    // Held by its concrete type and handed out on every call, so a test can look at the same
    // report the layer was given.
    std::shared_ptr<TDrawingReportMgr> Report = std::make_shared<TDrawingReportMgr>();
    std::shared_ptr<IDrawingReportMgr> GetDrawingReport() const override { return Report; }
};

class TProcessDouble : public IProcessControlMgr
{
public:
    // Adds up the step sizes, not the number of calls.
    void Increment(int32_t Step) override { Steps += Step; }
    bool Aborted() override { return Abort; }
    int Steps = 0;
    // Stays false until a test sets it, so work runs to its end by default.
    bool Abort = false;
};

// One address of the world: its record and its pile label.
struct TAdrDef
{
    int32_t ID;
    double Y, X; // metres from the network's origin
    uint16_t DN;
    const char* Specs;
    int32_t Street;
    const char* StreetName;
    // Zero stands for no orientation number, and a zero Letter for no letter.
    uint16_t ON;
    char16_t Letter;
    // Written out by hand next to the numbers it is made of: 7, "a" and 5 read "7a/5".
    const char* Label;
};

// The rows overlap on purpose for searches: 1 and 3 share the orientation number 5, while 2 and 3
// share street 9. Adding or changing a row shifts the counts that tests expect, such as the two
// addresses found for 5.
inline const TAdrDef Addresses[] = {
    {1, 10, 10, 1234, "", 7, "Husova stará", 5, u'b', "1234/5b"},
    {2, 40, 10, 12, "", 9, "Nádražní", 0, 0, "12"},
    {3, 40, 30, 7, "a", 9, "Nádražní", 5, 0, "7a/5"},
};

inline TMapCoordF PositionOf(const TAdrDef& A)
{
    return TMapCoordF(TStreetNetWorld::OriginY + A.Y, TStreetNetWorld::OriginX + A.X);
}

inline TAddressRec RecOf(const TAdrDef& A)
{
    TAddressRec r;
    r.ID = A.ID;
    const TMapCoordF p = PositionOf(A);
    // The record keeps whole thousandths of a metre, so an offset of 10 becomes 10000 on top of
    // the origin. Rounding avoids losing a unit when the floating-point product falls just below a
    // whole number.
    r.Coord = TMapCoordI(uint32_t(std::lround(p.Y * 1000)), uint32_t(std::lround(p.X * 1000)));
    r.Rotation = 0.5f;
    r.CadNumber = 100;
    r.CadName = u("Dolní Město");
    r.StreetNumber = A.Street;
    r.StreetName = u(A.StreetName);
    r.Number.DescriptiveNumber = A.DN;
    r.Number.DNSpecs = u(A.Specs);
    r.Number.OrientationNumber = A.ON;
    r.Number.ONSequence = A.Letter ? QChar(A.Letter) : QChar();
    return r;
}

// The record's ID becomes part of the graphic identifier. The pile elements are written with the
// same identifier, which ties a drawn point or label to its record.
inline TGrfIdt AdrIdt(int32_t ID)
{
    return TGrfIdt::Make(1, TLayerAdr::AddressLevel, 0, ID);
}

// Reports no window at all, so code under test that asks for one gets null.
class TActiveWindows : public IMapWindows
{
public:
    IMapWindowPtr GetWindow(TWinID) const override { return nullptr; }
    IMapWindowPtr GetActiveWindow() const override { return nullptr; }
    void RedrawModes() override {}
};

class TWindowsGui : public IMapGUI
{
public:
    void RefreshCfg() override {}
    IMapWindowsPtr GetMapWindows() override { return Windows; }
    std::shared_ptr<TActiveWindows> Windows = std::make_shared<TActiveWindows>();
};

class AdrLayerWorld : public testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT returns from SetUp at once and leaves Layers empty; TearDown still runs
        // and has to cope with that.
        ASSERT_TRUE(Net.Start());
        // The classes must be known before LogIn asks the manager to create layers of these types.
        RegisterLayerStnClass();
        RegisterLayerAdrClass();
        Layers = std::make_shared<TLayerMgr>();
        Map->SetLayers(Layers);
        Map->SetGUI(Gui);
        Map->SetPaint(Paint);
        Map->SetProcessControl(Process);
        ASSERT_TRUE(Net.WriteNetwork());
        ASSERT_TRUE(WriteAddresses());
    }
    void TearDown() override
    {
        // The layers are freed while the doubles are still attached to the map.
        if (Layers)
            Layers->FreeLayers();
        Layers.reset();
        if (Map) {
            Map->SetGUI(nullptr);
            Map->SetPaint(nullptr);
            Map->SetProcessControl(nullptr);
        }
        // Registration is global. The cadastre and ltDst classes are cleared too, although SetUp
        // does not register them, in case a test did.
        RegisterLayerClass(ltStn, nullptr);
        RegisterLayerClass(ltAdr, nullptr);
        RegisterLayerClass(ltCad, nullptr);
        RegisterLayerClass(ltDst, nullptr);
    }

    // Writes the records and then, unless Pile is false, the drawn elements. The result is false
    // as soon as one step fails.
    bool WriteAddresses(bool Pile = true)
    {
        TIdaError error;
        const IADRFilePtr file =
            TAdrFile::Open(Net.World.Session, TStreetNetWorld::Db, AddressTableName, true, error);
        if (!file) {
            ADD_FAILURE() << IdaErrorToStr(error).toStdString();
            return false;
        }
        for (const TAdrDef& a : Addresses)
            if (!file->RecordWrite(RecOf(a)))
                return false;
        file->Close();
        if (!Pile)
            return true;
        TPalette palette;
        SetDefaultPalette(palette);
        QList<IPileElementPtr> elements;
        // An address yields two elements, a point and a text, with the same identifier and origin.
        for (const TAdrDef& a : Addresses) {
            auto point = std::make_shared<TPilePoint>();
            point->SetIdt(AdrIdt(a.ID));
            point->SetOrigin(PositionOf(a));
            point->SetDefNumber(1);
            auto text = std::make_shared<TPileText>();
            text->SetIdt(AdrIdt(a.ID));
            text->SetOrigin(PositionOf(a));
            text->SetText(u(a.Label));
            elements << point << text;
        }
        const IPileFilePtr pile = TPileFile::Open(Net.World.Ida->GetSession(Net.World.Session), TStreetNetWorld::Db,
                                                  TLayerAdr::PileTableName, QString(), true, error);
        // The results are chained with &&, so a null pile is not dereferenced and the first
        // failure skips the writes that follow.
        bool written = pile && pile->SetPalette(palette);
        for (const IPileElementPtr& e : elements)
            written = written && pile->Write(e);
        // The elements are flushed before the global information is recalculated, so the
        // recalculation comes after the last write.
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
        set.Include(ltAdr);
        // A test that asks for the cadastre has to register its class first, because SetUp does
        // not.
        if (WithCadastre)
            set.Include(ltCad);
        Layers->CreateLayers(set, nullptr);
        Layers->InitLayers();
        // The cast gives null when the layer is absent or of another class; the ASSERT then stops
        // before Cfg(), which dereferences Adr.
        Adr = std::dynamic_pointer_cast<TLayerAdr>(Layers->GetLayer(ltAdr));
        ASSERT_TRUE(Adr);
        // The store is new for the test, so loading from it finds nothing that an earlier test
        // saved.
        Cfg()->LoadConfiguration(Store, QStringLiteral("Layers\\ADR"));
    }
    std::shared_ptr<TLayerAdrCfg> Cfg() const { return std::dynamic_pointer_cast<TLayerAdrCfg>(Adr->Cfg()); }

    // Declared first and therefore destroyed last, after the layer pointers below it.
    TStreetNetWorld Net;
    std::shared_ptr<TLayerMgr> Layers;
    std::shared_ptr<TWindowsGui> Gui = std::make_shared<TWindowsGui>();
    std::shared_ptr<TPaintDouble> Paint = std::make_shared<TPaintDouble>();
    std::shared_ptr<TProcessDouble> Process = std::make_shared<TProcessDouble>();
    IMapCfgStoragePtr Store = TMapCfgStorage::Create();
    std::shared_ptr<TLayerAdr> Adr;
};

} // namespace adrlayerworld
