#pragma once
// The creation along the street network at work over the small network of
// StreetNetWorld.h (the street-network layer logged in over its real
// tables, see StnConnectWorld.h): the program's mode registered by its
// class name in the real dispatcher, a work file that is a real graphic file
// in the network's database, a graphic-file layer of the test's own that
// names that file and carries an application whose hooks a test sets, and
// the two callbacks of the mode, which write to and delete from the work
// file as the layer's own do and record what they were handed.
#include "../../layers/streets/connect/StnConnectWorld.h"

#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/GrfFileCfg.h"
#include "kernel/layers/grf/GrfAppInterface.h"
#include "kernel/modes/CreateByStnDialogs.h"
#include "kernel/modes/OmCreateByStn.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "support/LogCapture.h"

#include <QApplication>
#include <QPushButton>
#include <QTreeView>
#include <QTimer>

#include <functional>

namespace createbystnworld {

using namespace stnconnectworld;

inline QString cz(const char* Text) { return QString::fromUtf8(Text); }

// The kernel's application with the hooks of the creation along the
// network answered as a test says.
class TCbsApp : public TGrfAppInterface
{
public:
    QString Query;
    uint8_t ObjectCount = 1;
    bool UseAppSeparation = false;
    bool SelectDeleting = false;
    QList<TGrfIdts> AskedToChoose;
    QStringList Queried;

    QString GetSQLQueryForCBS(const TGrfIdt&, const TStreetLapsInfo& Laps) override
    {
        QStringList laps;
        for (const TStreetLapInfo& l : Laps)
            laps << l.StreetLap.ToString();
        Queried << laps.join(QLatin1Char(','));
        return Query;
    }
    uint8_t GetObjectCountForCBS() override { return ObjectCount; }
    bool GetUseAppSeparationForCBS() override { return UseAppSeparation; }
    bool GetUseSelectDeletingCBS(QList<TGrfIdt>& Idts) override
    {
        AskedToChoose << Idts;
        return SelectDeleting;
    }
};

// The graphic-file layer as far as the mode and its dialogs reach it.
class TWorkLayer : public ILayerGRF
{
public:
    std::shared_ptr<TCbsApp> App = std::make_shared<TCbsApp>();
    QString Table = QStringLiteral("Prace");
    std::shared_ptr<TGrfFileCfg> FileCfg;
    bool Active = true;

    TLayerType GetLayerType() override { return ltGrf; }
    IGrfAppInterfacePtr GetApp() override { return App; }
    QString WorkDatabaseName() override { return TStreetNetWorld::Db; }
    QString WorkTableName() override { return Table; }
    QString WorkPassword() override { return QString(); }
    bool IsWorkFile() override { return true; }
    bool WorkFileIsActive() override { return Active; }
    std::shared_ptr<IGrfFileCfg> WorkFileCfg() override { return FileCfg; }
    std::shared_ptr<IGrfFile> WorkFile(bool) override
    {
        TIdaError error;
        return TGrfFile::Open(TStreetNetWorld::Db, Table, QString(), false, error);
    }
    QString ObjectName(const QString&, const TGrfIdt& Idt) override
    {
        return QStringLiteral("objekt %1").arg(Idt.Number);
    }
};

// City districts that cut lap 1-2 (Y 1000 to 1100 at X 2000): district
// 11 holds it up to Y 1060, district 12 the rest; every object lies most in
// district 11.
class TDistricts : public ILayerDst
{
public:
    QMap<int32_t, QString> Names{{11, cz("Hora")}, {12, cz("Chlum")}, {13, cz("Cihelna")}};
    QString GetName(int32_t Number, const QString& Default) override { return Names.value(Number, Default); }
    bool MultiSelect(QList<uint32_t>&) override { return false; }
    QString GetWardName(int16_t, const QString& Default) override { return Default; }
    bool MultiSelectWard(QList<int16_t>&) override { return false; }
    int32_t Locate(const std::shared_ptr<IGrfObject>&, double Share) override
    {
        Shares << Share;
        return 11;
    }
    TIntersections LineIntersection(const TLines& Lines) override
    {
        TIntersections out;
        if (Lines.isEmpty() || Lines.first().size() < 2)
            return out;
        const TMapCoordF a = Lines.first().first(), b = Lines.first().last();
        const TMapCoordF cut(a.Y + 0.6 * (b.Y - a.Y), a.X + 0.6 * (b.X - a.X));
        out << TIntersection{11, 60, {TDynCoordFArray{a, cut}}} << TIntersection{12, 40, {TDynCoordFArray{cut, b}}};
        return out;
    }
    QList<double> Shares;
};

class TCadasters : public ILayerCad
{
public:
    QString GetName(int32_t Number, const QString&) override { return QStringLiteral("k.ú. %1").arg(Number); }
    bool MultiSelect(QList<uint32_t>&) override { return false; }
    int32_t GetNumber(const QString&) override { return -1; }
    bool Select(int32_t&) override { return false; }
    bool ExistsDataFile() override { return true; }
    int32_t Locate(const std::shared_ptr<IGrfObject>&, double) override { return 700; }
    TIntersections LineIntersection(const TLines&) override { return {}; }
};

// What the store callback was handed, at the moment it was handed.
struct TStored
{
    TGrfIdt Idt;
    int32_t Store1 = 0, Store2 = 0;
    QMap<QString, QString> Data;
    TLines Lines;
    TMapCoordF Origin;
    bool PermitSaveToAll = false;
    TCreateByStnAction Shown = cbsaNone;
};

class CreateByStnWorld : public StnConnectWorld
{
protected:
    void SetUp() override
    {
        StnConnectWorld::SetUp();
        if (HasFatalFailure())
            return;
        Layers->SetLayer(ltGrf, Grf);
        ASSERT_TRUE(MakeWorkFile(Grf->Table));
        Grf->FileCfg =
            TGrfFileCfg::Create(ltGrf, TStreetNetWorld::Db, Grf->Table, QString(), QString(), QString(), QString());
        RegisterCreateByStnModeClass();
        QVariantMap params{{QStringLiteral("Mode"), int(omCreateByStn)}};
        ASSERT_TRUE(RunClassCreator(TOMCreateByStn::ClassName, params, QStringLiteral("test")));
    }
    void TearDown() override
    {
        while (Omd && Omd->ActiveMode() != omNone && Omd->ModeDeactivate(Omd->ActiveMode())) {
        }
        RegisterClassCreator(TOMCreateByStn::ClassName, nullptr);
        if (Layers)
            Layers->SetLayer(ltGrf, nullptr);
        StnConnectWorld::TearDown();
    }

    bool MakeWorkFile(const QString& Table)
    {
        TIdaError error;
        const IGrfFilePtr file = TGrfFile::Open(TStreetNetWorld::Db, Table, QString(), true, error);
        if (!file) {
            ADD_FAILURE() << "the work file did not open: " << IdaErrorToStr(error).toStdString();
            return false;
        }
        file->Close();
        return true;
    }
    IGrfFilePtr WorkFile() const { return Grf->WorkFile(false); }

    // The template as the application gives it: a line or a point of level
    // 5, Specif code 3.
    static IGrfObjectPtr Template(uint8_t Kind)
    {
        IGrfObjectPtr obj;
        if (Kind == 1)
            obj = NewMapObject<TObjPoint>();
        else if (Kind == 2)
            obj = NewMapObject<TObjLine>();
        else
            obj = NewMapObject<tObjArea>();
        obj->SetIdt(TGrfIdt::Make(Kind, 5, 3, 0));
        return obj;
    }

    // Starts the mode as the layer does, its callbacks writing to the work
    // file.
    std::shared_ptr<TOMCreateByStn> Start(uint8_t Kind)
    {
        Omd->ModeActivate(omCreateByStn, dbaCreateByStn);
        const auto mode = std::dynamic_pointer_cast<TOMCreateByStn>(Omd->GetRunningMode(omCreateByStn));
        if (!mode)
            return nullptr;
        mode->SetGrfObject(Template(Kind));
        // Weakly: the mode keeps the callback, which must not keep the mode.
        mode->SetOnDatabaseCreation([this, weak = std::weak_ptr<TOMCreateByStn>(mode)](const IGrfObjectPtr& Obj,
                                                                                       QString& Msg) {
            const auto mode = weak.lock();
            if (!mode)
                return false;
            TStored s;
            s.Store1 = Obj->GetStore1();
            s.Store2 = Obj->GetStore2();
            for (int i = 0; i < Obj->GetAppDataCount(); ++i) {
                const QString item = Obj->GetAppDataFromIndex(i);
                s.Data.insert(item.section(QLatin1Char('='), 0, 0), item.section(QLatin1Char('='), 1));
            }
            if (const auto line = std::dynamic_pointer_cast<IObjLine>(Obj))
                s.Lines = line->GetElements();
            if (const auto point = std::dynamic_pointer_cast<IObjPoint>(Obj))
                s.Origin = point->GetOrigin();
            s.PermitSaveToAll = mode->GetPermitSaveToAll();
            s.Shown = mode->DrawAction();
            if (Refuse) {
                Msg = cz("Objekt nelze uložit.");
                Stored << s;
                return false;
            }
            const auto copy = std::dynamic_pointer_cast<IGrfObject>(Obj->Duplicate());
            copy->SetNumber(++LastNumber);
            copy->AppDataClear();
            s.Idt = copy->GetIdt();
            Stored << s;
            if (AbortAfter > 0 && int(Stored.size()) >= AbortAfter)
                Obj->SetAppData(QStringLiteral("Aborted"), QStringLiteral("True"));
            const IGrfFilePtr file = WorkFile();
            const bool ok = file && file->ObjectInsert(copy, false);
            if (file)
                file->Close();
            return ok;
        });
        mode->SetOnDeleteObjects([this, weak = std::weak_ptr<TOMCreateByStn>(mode)](const TGrfIdts& Idts) {
            Deleted << Idts;
            if (const auto mode = weak.lock(); mode && OnDelete)
                OnDelete(*mode);
            const IGrfFilePtr file = WorkFile();
            for (const TGrfIdt& idt : Idts)
                file->ObjectDelete(idt);
            file->Close();
        });
        return mode;
    }

    // An object of the template's kind, level and Specif code already on
    // a section (or crossing: C1 0).
    bool Put(uint8_t Kind, int32_t C1, int32_t C2, int32_t Number)
    {
        const IGrfObjectPtr obj = Template(Kind);
        obj->SetNumber(Number);
        obj->SetStore1(C1);
        obj->SetStore2(C2);
        if (const auto line = std::dynamic_pointer_cast<IObjLine>(obj))
            line->ElementAdd(TDynCoordFArray{CrossingAt(C1 ? C1 : C2), CrossingAt(C2)});
        if (const auto point = std::dynamic_pointer_cast<IObjPoint>(obj))
            point->SetOrigin(CrossingAt(C2));
        LastNumber = std::max(LastNumber, Number);
        const IGrfFilePtr file = WorkFile();
        const bool ok = file && file->ObjectInsert(obj, false);
        if (file)
            file->Close();
        return ok;
    }
    // The sections (Store1-Store2) of the objects in the work file.
    QStringList InFile()
    {
        QStringList out;
        const IGrfFilePtr file = WorkFile();
        for (uint8_t kind : {1, 2})
            for (int32_t n = 1; n <= LastNumber; ++n) {
                QString msg;
                if (const IGrfObjectPtr obj = file->ObjectReadGrf(TGrfIdt::Make(kind, 5, 3, n), msg))
                    out << QStringLiteral("%1-%2").arg(obj->GetStore1()).arg(obj->GetStore2());
            }
        file->Close();
        out.sort();
        return out;
    }

    // A press at P through the dispatcher.
    void Press(const TMapCoordF& P)
    {
        MoveTo(P);
        Omd->PointingDeviceDown(Window->Intf(), P, Qt::LeftButton, TShiftState{{}, Qt::LeftButton});
        Omd->PointingDeviceUp(Window->Intf(), P, Qt::LeftButton, TShiftState{{}, Qt::LeftButton});
    }
    // The lap's line and its global id as the network gives them.
    TStreetLapInfo LapInfo(int32_t C1, int32_t C2) const
    {
        TStreetLapInfo info;
        Stn->NearStreetLap(LapMiddle(C1, C2), 1, info);
        return info;
    }
    TLines LapLines(int32_t C1, int32_t C2) const
    {
        IGrfObjectPtr lap;
        Stn->StreetLapObj(TStreetLap{C1, C2}, lap);
        const auto line = std::dynamic_pointer_cast<IObjLine>(lap);
        return line ? line->GetElements() : TLines();
    }

    // Runs Answer on the first modal dialog of class T once it is shown.
    template <class T> void WhenShown(std::function<void(T&)> Answer)
    {
        auto* timer = new QTimer(qApp);
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, Answer] {
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            timer->stop();
            timer->deleteLater();
            Answer(*dialog);
        });
        timer->start();
    }

    std::shared_ptr<TWorkLayer> Grf = std::make_shared<TWorkLayer>();
    QList<TStored> Stored;
    QList<TGrfIdts> Deleted;
    std::function<void(TOMCreateByStn&)> OnDelete;
    bool Refuse = false;
    int AbortAfter = 0;
    int32_t LastNumber = 0;
};

} // namespace createbystnworld
