/*
 * Runs the identification mode on the real dispatcher against recording doubles, so that a test
 * sends pointer input and then reads what the doubles were asked. SetUp puts a fresh interface
 * into the global Map, installs the doubles, registers the mode through its class creator and
 * makes window 0 the active one. A test then fills the Found list of the identification or search
 * double, starts the mode and clicks; the objects come back to the mode as a new list. TearDown
 * ends the modes while the doubles are still installed, and only then puts the former Map back.
 */
#pragma once
// The identification mode and its tool window among doubles that record what
// they hear: a graphic-file layer and an address layer, the identification
// service, the location search, the sound, a map window with quick
// information, the GUI with the tool window; the dispatcher is the real one,
// with the mode registered as the login registers it.
#include "IdentDoubles.h"
#include "kernel/base/LocalizationSearchIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/controls/Resources.h"
#include "kernel/display/MapInterface.h"
#include "kernel/display/OverlayDoubles.h"
#include "kernel/display/omd/MapOMD.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/IdentMode.h"
#include "kernel/layers/TwIdent.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "support/ScriptedMessages.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace identtest {

using namespace karbo::test;

inline QString u(const char* Text) { return QString::fromUtf8(Text); }

// One work entry the graphic-file layer was given: "<name> <table> <password> <idt>".
inline QString WorkText(const QString& Name, const QString& Table, const QString& Password, const TGrfIdt& Idt)
{
    // An empty table and password still leave their blanks, so an entry without a table reads
    // "ident   0/0/0/0", with three blanks after the name.
    return QStringLiteral("%1 %2 %3 %4/%5/%6/%7")
        .arg(Name, Table, Password)
        .arg(Idt.Kind)
        .arg(Idt.Level)
        .arg(Idt.Specif)
        .arg(Idt.Number);
}

class TGrfLayerDouble : public ILayerGRF
{
public:
    IGrfAppInterfacePtr GetApp() override { return nullptr; }
    TLayerType GetLayerType() override { return ltGrf; }
    QString WorkTableName() override { return QStringLiteral("WORK"); }
    QString WorkPassword() override { return QStringLiteral("wpw"); }
    void WorkActivate(const QString& Name, const QString& Table, const QString& Password, const TGrfIdt& Idt) override
    {
        // Activations and removals share one list, so its last line tells the state of the entry
        // and the whole list their order.
        Work << QStringLiteral("on ") + WorkText(Name, Table, Password, Idt);
    }
    void WorkDeactivate(const QString& Name) override { Work << QStringLiteral("off ") + Name; }
    bool IsIdent(TWinID WinID, const TSnapInfo& Info) override
    {
        Asked << QStringLiteral("%1 %2").arg(WinID).arg(Info.TableName);
        return Identifiable;
    }
    QString ObjectName(const QString& TableName, const TGrfIdt& Idt) override
    {
        // The table goes in exactly as the mode passed it: DATA\ROADS and number 456 give "objekt
        // DATA\ROADS/456".
        return QStringLiteral("objekt %1/%2").arg(TableName).arg(Idt.Number);
    }
    QString ObjectName(const IMapObject& Obj) override { return QStringLiteral("jméno %1").arg(Obj.GetNumber()); }
    using ILayerGRF::ObjectName;

    QStringList Work;
    QStringList Asked;
    bool Identifiable = true;
};

class TAdrLayerDouble : public ILayerComm
{
public:
    TLayerType GetLayerType() override { return ltAdr; }
    bool IsIdent(TWinID, const TSnapInfo&) override { return true; }
    QString ObjectName(const QString&, const TGrfIdt& Idt) override { return QStringLiteral("adresa %1").arg(Idt.Number); }
    QString ObjectName(const IMapObject& Obj) override { return QStringLiteral("adresa %1").arg(Obj.GetNumber()); }
    using ILayerComm::ObjectName;
};

class TLayersDouble : public ILayerMgr
{
public:
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override
    {
        if (Layer == ltGrf)
            return Grf;
        if (Layer == ltAdr)
            return Adr;
        // Other kinds give null, which lets a test put a layer under the pointer that the program
        // does not have.
        return nullptr;
    }
    std::shared_ptr<ILayerGRF> GetGrf() override { return Grf; }
    TLayerArray GetDrawOrder(TWinID) override { return {ltAdr, ltGrf}; }

    std::shared_ptr<TGrfLayerDouble> Grf = std::make_shared<TGrfLayerDouble>();
    std::shared_ptr<TAdrLayerDouble> Adr = std::make_shared<TAdrLayerDouble>();
};

// Answers every identification with a copy of Found.
class TIdentDouble : public IIdentMgr
{
public:
    std::shared_ptr<IMapObjects> Ident(TWinID WinID, const std::shared_ptr<IMapProjection>&, const TMapRectF& Rect,
                                       const TLayerSet& Layers) override
    {
        ++Calls;
        LastWinID = WinID;
        LastRect = Rect;
        LastLayers = Layers;
        // A new list for each call keeps the mode's list apart from Found: the mode can delete
        // from its own and a test can refill Found without touching the other. The objects in both
        // are the same ones.
        auto list = std::make_shared<TMapObjects>();
        for (int i = 0; i < Found.GetCount(); ++i)
            list->Add(Found.GetObject(i));
        return list;
    }
    TMapObjects Found;
    int Calls = 0;
    // Differs from the number 0 of the fixture's window, so a check for 0 fails if no
    // identification took place.
    TWinID LastWinID = 255;
    TMapRectF LastRect;
    TLayerSet LastLayers;
};

class TLocalizationDouble : public ILocalizationMgr, public ILocalizationSearch
{
public:
    std::shared_ptr<IMapObjects> FindText(TWinID WinID, const QString& Text) override
    {
        Searches << QStringLiteral("%1 %2").arg(WinID).arg(Text);
        auto list = std::make_shared<TMapObjects>();
        for (int i = 0; i < Found.GetCount(); ++i)
            list->Add(Found.GetObject(i));
        return list;
    }
    void Localize(const std::shared_ptr<IMapObject>& Obj) override { Localized << (Obj ? Obj->GetNumber() : -1); }
    TMapObjects Found;
    QStringList Searches;
    QList<int> Localized;
};

// A map window whose quick information answers Info.
class TQuickWindow : public TMapWindowDouble
{
public:
    explicit TQuickWindow(TWinID WinID) : TMapWindowDouble(WinID) {}
    TSnapInfo QuickInfo(const TMapCoordF& Coord, const TLayerArray& Layers) override
    {
        // Point and layers are kept for the test, but the answer does not depend on them; a test
        // sets Info before it moves the pointer.
        AskedAt = Coord;
        AskedLayers = Layers;
        return Info;
    }
    TSnapInfo Info;
    TMapCoordF AskedAt;
    TLayerArray AskedLayers;
};

// A graphic object of a layer kind in a table, a short line about Origin.
inline IGrfObjectPtr MakeObject(TLayerType Layer, const QString& Table, const TGrfIdt& Idt,
                                const TMapCoordF& Origin = TMapCoordF(1000, 2000))
{
    auto line = NewMapObject<TObjLine>();
    line->SetIdt(Idt);
    line->SetLayerType(Layer);
    line->SetTable(TIdaFullName::Make(QStringLiteral("Db"), Table, QStringLiteral("pw-") + Table));
    // For the origin Y 100, X 200 the line runs from (90, 200) to (110, 220), so its bounding
    // rectangle is 20 each way and no side is zero.
    line->ElementAdd(TDynCoordFArray{TMapCoordF(Origin.Y - 10, Origin.X), TMapCoordF(Origin.Y + 10, Origin.X + 20)});
    return line;
}

class IdentFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FSaved = Map;
        Map = TMapInterface::Create();
        RegisterGrfObjectClasses();
        LoadMapCursors();
        Map->SetGUI(Gui);
        Map->SetLayers(Layers);
        Map->SetIdent(Ident);
        Map->SetSound(Sound);
        Map->SetCfg(Cfg);
        Map->SetLocalization(Localization);
        Omd = std::make_shared<TMapOMD>();
        Map->SetOMD(Omd);
        RegisterIdentModeClass();
        QVariantMap params{{QStringLiteral("Mode"), int(omIdent)}};
        // A failure here ends SetUp before the window exists, and googletest then skips the test
        // body but still runs TearDown.
        ASSERT_TRUE(RunClassCreator(QStringLiteral("TOMIdent"), params, QStringLiteral("test")));
        Window = std::make_shared<TQuickWindow>(0);
        Gui->Windows->Windows[0] = Window;
        Gui->Windows->Active = Window;
    }
    void TearDown() override
    {
        // ModeDeactivate returning false ends the loop, so a mode that refuses to finish cannot
        // make it endless.
        if (Omd)
            while (Omd->ActiveMode() != omNone && Omd->ModeDeactivate(Omd->ActiveMode())) {
            }
        Gui->Window = nullptr;
        RegisterClassCreator(QStringLiteral("TOMIdent"), {});
        Map = FSaved;
    }
    // Starts the mode through the dispatcher.
    std::shared_ptr<TOMIdent> Start()
    {
        Omd->ModeActivate(omIdent, dbaNone);
        // Null if the mode is not running or is of another class, so a test that needs it can
        // assert on the result.
        return std::dynamic_pointer_cast<TOMIdent>(Omd->GetRunningMode(omIdent));
    }
    void Found(std::initializer_list<IGrfObjectPtr> Objects)
    {
        // Replaces the answer for the next click; results the mode already holds stay, since they
        // are in a list of its own.
        Ident->Found.Clear();
        for (const IGrfObjectPtr& o : Objects)
            Ident->Found.Add(o);
    }
    // A click in window 0 at P through the dispatcher, with that button.
    void Click(const TMapCoordF& P, Qt::MouseButton Button = Qt::LeftButton)
    {
        // The dispatcher gets press, release and click in that order, as separate calls at one
        // point, so no drag comes between.
        Omd->PointingDeviceDown(Window, P, Button, {});
        Omd->PointingDeviceUp(Window, P, Button, {});
        Omd->PointingDeviceClick(Window, P, Button, {});
    }

    std::shared_ptr<TIdentGui> Gui = std::make_shared<TIdentGui>();
    std::shared_ptr<TLayersDouble> Layers = std::make_shared<TLayersDouble>();
    std::shared_ptr<TIdentDouble> Ident = std::make_shared<TIdentDouble>();
    std::shared_ptr<TSoundRec> Sound = std::make_shared<TSoundRec>();
    std::shared_ptr<TUserCfg> Cfg = std::make_shared<TUserCfg>();
    std::shared_ptr<TLocalizationDouble> Localization = std::make_shared<TLocalizationDouble>();
    std::shared_ptr<TMapOMD> Omd;
    std::shared_ptr<TQuickWindow> Window;

private:
    std::shared_ptr<IMapInterface> FSaved;
};

} // namespace identtest
