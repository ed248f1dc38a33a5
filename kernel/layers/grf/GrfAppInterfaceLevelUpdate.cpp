// The level table of the active file kept in line with the levels the
// application synchronises: whenever the active file changes, the user is
// offered the update, which adds, renames and removes synchronised levels
// by the sections the file holds (asked first when the table has none).
#include "kernel/layers/grf/GrfAppInterface.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/display/TwLayerDisplay.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/layers/grf/GrfAppInterfaceStore.h"
#include "platform/engine/EngineTypes.h"

#include <memory>

namespace {

// Whether the level is out of line with the table: missing or named
// otherwise where the table has its section, present where it has not.
bool OutOfLine(const TGrfAppLevelRec& Level, const IObjLevels& Table)
{
    if (Table.SectionExists(Level.Section))
        return !Table.GetLevelExists(Level.Number) || Table.GetLevelName(Level.Number) != Level.Name;
    return Table.GetLevelExists(Level.Number);
}

} // namespace

void TGrfAppInterface::UpdateFileLevels()
{
    const ILayerGRFPtr layer = GrfLayer();
    if (!layer || !layer->IsActiveFile() || GetLevelCount() == 0)
        return;
    const QString database = layer->ActiveDatabaseName();
    const QString table = layer->ActiveTableName();
    if (!GrfAppTableWritable(database, table))
        return;
    const auto cached = std::dynamic_pointer_cast<IObjLevels>(
        GrfAppCachedDefinition(database, table, layer->ActivePassword(), TObjLevels::Kind, 0, 0));
    if (!cached)
        return;
    TGrfAppLevelRecs synchronised;
    TGrfAppLevelRec level;
    bool needed = cached->DynVersion() == 0;
    for (int i = 0; i < GetLevelCount(); ++i)
        if (GetLevelRec(i, level) && level.LevelSync) {
            synchronised.append(level);
            needed = needed || OutOfLine(level, *cached);
        }
    // A level table that a damaged store could not give back reads as one
    // without the levels; offered then, the update would write the
    // application's levels over the file's own.
    if (!needed || StoreDamageMet() ||
        !MessageQuestionFmt(QStringLiteral("Aktualizovat vrstvy v souboru %s?"), {table}))
        return;

    const IGrfFilePtr file = layer->ActiveFile(true);
    if (!file)
        return;
    const TGrfIdt idt = TGrfIdt::Make(TObjLevels::Kind, 0, 0, 0);
    IObjLevelsPtr levels =
        file->ObjectExists(idt) ? std::dynamic_pointer_cast<IObjLevels>(file->ObjectRead(idt)) : nullptr;
    if (!levels) {
        levels = NewMapObject<TObjLevels>();
        levels->SetLayerType(ltGrf);
        levels->SetIdt(idt);
    }
    if (levels->DynVersion() == 0) {
        // A table without sections: the user chooses them, none offered.
        const TGrfAppLevelSectionRecs sections = LevelSections();
        const auto checked = std::make_unique<bool[]>(size_t(sections.size()));
        TInputEditDlg dlg;
        for (int i = 0; i < sections.size(); ++i)
            dlg.AddCheck(sections.at(i).Name, checked[size_t(i)], 0);
        if (!dlg.Execute(QStringLiteral("Vyberte oddíly vrstev")))
            return;
        for (int i = 0; i < sections.size(); ++i)
            if (checked[size_t(i)])
                levels->SectionAdd(sections.at(i).Section);
    }
    for (const TGrfAppLevelRec& l : synchronised) {
        if (!levels->SectionExists(l.Section)) {
            if (levels->GetLevelExists(l.Number))
                levels->RemoveLevel(l.Number);
            continue;
        }
        if (!levels->GetLevelExists(l.Number))
            levels->AddLevel(l.Number, l.Name);
        if (levels->GetLevelName(l.Number) != l.Name)
            levels->SetLevelName(l.Number, l.Name);
    }
    {
        const TGrfAppArchiveChange change(QStringLiteral("Automatická aktualizace vrstev"), file->GetDatabaseName());
        if (!GrfAppWriteDefinition(*file, levels))
            return;
    }
    TTwLayerDisplay::Redefine();
    if (const auto& refresh = LayerGrfToolBarHooks().ActiveLevelUpdateData)
        refresh();
}

void TGrfAppInterface::AfterActiveFileChange()
{
    UpdateFileLevels();
    if (const auto cfg = GrfAppLayerCfg()) {
        cfg->UpdateActiveLevel();
        cfg->UpdateActiveStyleTheme();
        cfg->UpdateActiveLabelTheme();
    }
}
