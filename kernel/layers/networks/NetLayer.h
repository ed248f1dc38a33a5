#pragma once
// What the road and the street network's layers share: the parts their
// activation brings in by class name, the times of their tables, the palette
// stored among their objects, and in reading their objects a read that logs
// a failure instead of passing it on and the text search over one of their
// tables. Header only, so that the layers need not link the networks' forms.
// Main thread only.
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/OperatingModes.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/layers/LayerComm.h"

#include <QString>
#include <QVariantMap>
#include <exception>

namespace netlayer {

// The classes a network layer's activation makes by name: its menu module,
// its identification frame, and its connect tool bar and connect mode.
struct TActivationClasses
{
    QString Module;
    QString Frame;
    QString ToolBar;
    QString Mode;
};

// Makes the module and the frame of Layer under Caller; the tool bar and
// the connect mode Mode only while the graphic-file layer gives objects to
// connect to the network.
inline void RunActivationClasses(const QString& Caller, TLayerType Layer, TOperatingModeType Mode,
                                 const TActivationClasses& Classes)
{
    QVariantMap module;
    RunClassCreator(Classes.Module, module, Caller);
    QVariantMap frame{{QStringLiteral("LayerType"), int(Layer)}};
    RunClassCreator(Classes.Frame, frame, Caller);
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    if (layers && layers->GetGrf()) {
        QVariantMap toolBar;
        RunClassCreator(Classes.ToolBar, toolBar, Caller);
        QVariantMap mode{{QStringLiteral("Mode"), int(Mode)}};
        RunClassCreator(Classes.Mode, mode, Caller);
    }
}

// When the server last changed the table TableName of Layer's database; 0
// without the server client.
inline TDateTime TableTime(TLayerType Layer, const QString& TableName)
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->GetTableTime(asc->GetDbProxy(Layer), TableName) : 0;
}

// The palette stored as an object of Objects (an open object table).
inline TPalette ObjectsPalette(IGrfFile& Objects)
{
    QString log;
    const IMapObjectPtr obj = Objects.ObjectRead(TGrfIdt::Make(TObjPalette::Kind, 0, 0, 0), log);
    const auto palette = std::dynamic_pointer_cast<IObjPalette>(obj);
    return palette ? palette->GetPalette() : TPalette();
}

// Runs Body; any exception is logged as an error with Format (its %s the
// exception's text) and the answer is the empty one of Body's type.
template <class F>
auto Guarded(const QString& Format, F&& Body) -> decltype(Body())
{
    try {
        return Body();
    } catch (const std::exception& e) {
        WriteLogLineFmt(mtErr, Format, {LayerExceptionText(e)});
    } catch (...) {
        WriteLogLineFmt(mtErr, Format, {QStringLiteral("unknown exception")});
    }
    return {};
}

// The objects of the records of File whose texts hold Text (at most Most),
// each read as a TRec and added to Objects as ObjectOf gives it, when it
// gives one.
template <class TRec, class TFile, class TObjectOf>
void AddFound(TFile& File, const QString& Text, const TWizardFields& Wizards, int Most, IMapObjects& Objects,
              TObjectOf ObjectOf)
{
    File.FindText(Text, Wizards, Most, false, [&](void* Record) {
        TRec rec;
        File.RecordToRec(Record, rec);
        if (const IGrfObjectPtr obj = ObjectOf(rec))
            Objects.Add(obj);
    });
}

} // namespace netlayer
