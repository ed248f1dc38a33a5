#pragma once
// What the imports into the graphic-file layer's active file share around
// their writes: the bracket of a run (the archive's memory of changes under
// the import's caption and the application's action, both open for as long
// as the bracket lives, with the user and the time the imported objects are
// stamped with), and the passage of each imported object through the
// application's hooks. Main thread only.
#include "kernel/base/DateTime.h"
#include "kernel/base/DbActions.h"
#include "kernel/exchange/import/ImportTypes.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/objects/GrfObject.h"

#include <QString>
#include <functional>
#include <memory>

class IArchiveMgr;
class IGrfAppInterface;
class ILayerGRF;

class TActiveFileImport
{
public:
    // Opens the archive's memory of changes of the active database under
    // Caption and begins the application's Action.
    TActiveFileImport(const QString& Caption, TDBAction Action);
    // Ends the action, then the archive's memory.
    ~TActiveFileImport();
    TActiveFileImport(const TActiveFileImport&) = delete;
    TActiveFileImport& operator=(const TActiveFileImport&) = delete;

    // The graphic-file layer; none without a map.
    const std::shared_ptr<ILayerGRF>& Layer() const { return FLayer; }
    // The active file opened for writing; none when there is no such file.
    IGrfFilePtr DestFile() const;
    // The user logged in (0 without one) and the server's time (the local
    // time without a server) the imported objects are stamped with.
    uint32_t User() const;
    TDateTime Time() const;
    // After an import that wrote objects: when they lie outside the active
    // map window's view, or inside it at a scale at which the active file is
    // not drawn, asks whether to show them, and on yes sets the view to them
    // at a scale that draws them (drawn when the step closes, with the
    // imported objects).
    void OfferToShowImported() const;

private:
    TDBAction FAction;
    std::shared_ptr<ILayerGRF> FLayer;
    std::shared_ptr<IGrfAppInterface> FApp;
    std::shared_ptr<IArchiveMgr> FArchive;
};

// Passes an imported object through the application's hooks of Action: it
// must be accepted, the administration hook may replace it (or drop it),
// and its changes must be accepted. False, with the hook's reason shown as a
// warning (the hooks write it into LogText), when it is refused. While the hooks run the object carries
// Method under AppDataName, and it leaves without it, also when a hook
// raises. BeforeAdmin, when given, runs between the acceptance and the
// administration hook. Without the application every object passes.
bool PassImportHooks(TDBAction Action, IGrfObjectPtr& Obj, const QString& AppDataName, TNewIdtMethod Method,
                     QString& LogText, const std::function<void(IGrfObject&)>& BeforeAdmin = {});

// The display of Template copied into Obj when both are points, lines or
// areas of the same kind; nothing without a template.
void CopyTemplateDisplay(const IGrfObjectPtr& Template, IGrfObject& Obj);
