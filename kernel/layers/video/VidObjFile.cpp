/*
 * Opens the track file of a video manager in two stages: the table is opened or created as a
 * graphic file, then EnsureDefinitions adds the objects it lacks. Exceptions of the first stage
 * become a TIdaError for the caller, while those of the second are dropped and the open file is
 * still returned.
 */
#include "kernel/layers/video/VidObjFile.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/definitions/ObjLinkTable.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/layers/video/VideoRoutines.h"

IVidObjFilePtr TVidObjFile::Open(const QString& Database, const QString& Table, bool CanCreate, TIdaError& Error,
                                 bool LocalSession)
{
    // Set in advance so that the early return below already carries its error.
    Error = TIdaError(idaNotImplemented);
    if (!CheckMapInterfaces(QStringLiteral("TVidObjFile.Open"), cmiAsc | cmiIda))
        return nullptr;
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    const IAscPtr asc = Map->GetAsc();
    const QString sessionName = LocalSession ? QStringLiteral("local") : ida->GetDefaultSession();
    TidaTableOpenOptions options = IdaTableChecks({ooCanRestructure});
    // Restructuring is allowed on every open, creation only on request.
    if (CanCreate)
        options.Include(ooCanCreate);
    Error = TIdaError();
    std::shared_ptr<TVidObjFile> file;
    try {
        // Opened as the graphic files' free open opens a file of the
        // layer kind ltGrf, as a file of this class.
        const IidaSessionPtr session = ida->SessionOpen(sessionName);
        if (!session) {
            // The manager may report no error although the session is null; idaSessNotFound then
            // keeps the failure visible to the caller.
            Error = ida->GetLastError().Number != idaNone ? ida->GetLastError() : TIdaError(idaSessNotFound);
            return nullptr;
        }
        file = TGrfFile::Create<TVidObjFile>(ltGrf, session, omOpen, MakeIdaFullName(Database, Table, QString()),
                                             TGrfFile::TableInfo(asc->GetAppOwner(), asc->GetAppName()), options);
    } catch (const std::exception& e) {
        Error = ExceptionToIdaError(e);
        return nullptr;
    }
    if (!file)
        return nullptr;
    try {
        file->EnsureDefinitions(sessionName, Database);
    } catch (const std::exception&) {
        // The definitions are the layer's convenience: the file opened.
    }
    return file;
}

// Relies on Map having been checked by Open. Each object has one fixed identity, so one that
// exists is left as it is. An exception skips the remaining steps, and the next Open tries them
// again.
void TVidObjFile::EnsureDefinitions(const QString& SessionName, const QString& Database)
{
    if (!ObjectExists(TGrfIdt::Make(TObjPalette::Kind, 0, 0, 0))) {
        auto palette = NewMapObject<TObjPalette>();
        palette->LoadDefault();
        palette->SetLayerType(ltVid);
        ObjectInsert(palette, false);
    }
    if (!ObjectExists(TGrfIdt::Make(TObjLevels::Kind, 0, 0, 0))) {
        auto levels = NewMapObject<TObjLevels>();
        levels->AddLevel(1, VidObjLevelName);
        levels->SetLayerType(ltVid);
        ObjectInsert(levels, false);
    }
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    // The table is looked up on every open, so a file first opened before it existed gains the
    // link at a later open.
    if (ida->TableExists(SessionName, Database, VideoDefTableName) &&
        !ObjectExists(TGrfIdt::Make(tObjLinkTable::Kind, 0, 0, 0))) {
        auto links = NewMapObject<tObjLinkTable>();
        links->LinkAdd(VideoLinkName, MakeIdaFullName(Database, VideoDefTableName, QString()));
        links->SetLayerType(ltVid);
        ObjectInsert(links, false);
    }
}
