/*
 * Keeps the choice of point definition for the video mark next to the inherited point settings.
 * The constructor reads the list of definitions and finds the default position in it; loading
 * turns a stored position into a definition number, and the settings page offers the names in the
 * same order. That shared order is what makes a position meaningful.
 */
#include "kernel/layers/video/VidObjPointCfg.h"

#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/layers/LayerComm.h"
#include "kernel/objects/ObjPointDefIntf.h"

#include <limits>

namespace {

// Loading, saving and the page's combo all use this key and must stay in step.
const QString KeyDefNumber = QStringLiteral("DefNumber");
constexpr uint8_t PointDefKind = 134;

} // namespace

QStringList TVidObjPointCfg::ReadPointDefNames(TLayerType LayerType, const QString& Table)
{
    QStringList names;
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    const QString database = asc ? asc->GetDbProxy(LayerType) : QString();
    if (database.isEmpty())
        return names;
    TIdaError error;
    const IGrfFilePtr file = TGrfFile::PublicOpen(LayerType, database, Table, QString(), error);
    if (!file)
        return names;
    const auto close = [&file] { file->Close(); };
    try {
        // The bounds cover every object number of the kind. The callback fills a local list by
        // reference, so the reading has to be over before the function returns.
        file->ReadObjects(pmNone, QString(),
                          TGrfIdt::Make(PointDefKind, 0, 0, std::numeric_limits<int32_t>::min()),
                          TGrfIdt::Make(PointDefKind, 0, 0, std::numeric_limits<int32_t>::max()), QString(),
                          TMapReadProc([&names](const IMapObjectPtr& Obj) {
                              const auto def = std::dynamic_pointer_cast<IObjDef>(Obj);
                              if (!def)
                                  return;
                              // Unnamed definitions are left out, so a position is not a number: 1
                              // "A", 2 without a name and 3 "B" give "1=A" and "3=B", with number
                              // 3 at position 1.
                              const QString name = def->GetDefName();
                              if (!name.isEmpty())
                                  names << QString::number(Obj->GetIdt().Number) + QLatin1Char('=') + name;
                          }));
    } catch (...) {
        // The file is closed on this path too before the exception goes on to the caller.
        close();
        throw;
    }
    close();
    return names;
}

TVidObjPointCfg::TVidObjPointCfg(const TPointCfg& Default, const QString& TableName, TLayerType LayerType)
    : TObjPointCfg(Default, LayerType, TableName)
{
    try {
        // When the read raises, nothing is assigned: the list stays empty and the default position
        // stays -1.
        FDefNames = ReadPointDefNames(LayerType, TableName);
    } catch (const std::exception& e) {
        WriteLogLineFmt(mtErr, QStringLiteral("TVidObjPointCfg.Create: %s"), {LayerExceptionText(e)});
    }
    const QString wanted = QString::number(DefaultDefNumber);
    for (int i = 0; i < FDefNames.size(); ++i)
        if (FDefNames[i].section(QLatin1Char('='), 0, 0) == wanted) {
            FIndexDefNumberDefault = i;
            break;
        }
}

QStringList TVidObjPointCfg::DefNameValues() const
{
    QStringList values;
    // Takes everything after the first equals sign, so a name may contain one itself: "5=A=B"
    // gives "A=B".
    for (const QString& entry : FDefNames)
        values << entry.section(QLatin1Char('='), 1);
    return values;
}

void TVidObjPointCfg::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TObjPointCfg::LoadConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    // With "1=A" and "3=B", a stored 1 selects definition number 3. With no stored value the
    // default position is used, and -1 leaves FDefNumber unchanged.
    FIndexDefNumber = Cfg->ReadInteger(Section, KeyDefNumber, FIndexDefNumberDefault);
    // A position outside the list (definitions deleted since) keeps the
    // definition the mark had.
    if (FIndexDefNumber >= 0 && FIndexDefNumber < FDefNames.size())
        FDefNumber = FDefNames[FIndexDefNumber].section(QLatin1Char('='), 0, 0).toInt();
}

void TVidObjPointCfg::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TObjPointCfg::SaveConfiguration(Cfg, Section);
    // Saves the position, not the number, so a number given through SetDefNumber does not change
    // what is stored.
    if (Cfg)
        Cfg->WriteInteger(Section, KeyDefNumber, FIndexDefNumber);
}

void TVidObjPointCfg::ConfigurationActivated(ICfgUniFrame& UniFrame)
{
    TObjPointCfg::ConfigurationActivated(UniFrame);
    UniFrame.Combo(3, 0, KeyDefNumber, QStringLiteral("Název definice"), QString(), DefNameValues(), 200,
                   FIndexDefNumberDefault);
}
