/*
 * Copies cadastre identifiers onto the stored parcel labels and opens the cadastral information of
 * one label. The update runs in three steps: all labels are read into memory, each is looked up in
 * the cadastre table, and the changed ones are written back under one transaction. Scope guards
 * close both tables and the progress display on every way out, so the commit has to come before
 * the function returns.
 */
#include "kernel/layers/parcels/layer/ParIsknLink.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerCadastre.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/layers/parcels/IsknParFile.h"
#include "kernel/layers/parcels/ParFile.h"

#include <QScopeGuard>

#include <vector>

bool UpdatePlotIsknIds(const QString& Database)
{
    TIdaError error;
    const IPARFilePtr list = TParFile::Open(Database, PlotLstTableName, error, TParFile::AttachOptions());
    if (!list) {
        MessageOpenTableError(Database, PlotLstTableName, error);
        return false;
    }
    const auto closeList = qScopeGuard([&list] { list->Close(); });
    const IIsknParFilePtr par = TIsknParFile::Open3(Database);
    if (!par) {
        MessageError(QStringLiteral("Chyba otevření tabulky: ") + QStringLiteral("PAR"));
        return false;
    }
    const auto closePar = qScopeGuard([&par] { par->Close(); });

    // The labels are read first: a label written must not move the walk.
    std::vector<tPlotRec> labels;
    const int count = list->RecordCount();
    // The test keeps a negative count from turning into a huge size_t in reserve.
    if (count > 0)
        labels.reserve(size_t(count));
    list->First();
    // A failed read ends the walk early; the labels read up to then are still processed.
    for (int i = 0; i < count; ++i) {
        tPlotRec rec;
        if (!list->RecordRead(rec))
            break;
        labels.push_back(std::move(rec));
        list->Next();
    }

    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const IidaSessionPtr session = ida ? ida->GetSession(ida->GetDefaultSession()) : nullptr;
    const IidaDatabasePtr db = session ? session->DatabaseOpen(Database) : nullptr;
    ProgressInit(pmProgress, int(labels.size()), IsknLinkCaption, QStringLiteral("Chcete skutečně přerušit průběh?"));
    const auto done = qScopeGuard([] { ProgressDone(); });
    TWriteTransaction transaction(db);
    bool written = true;
    tPar found;
    for (tPlotRec& label : labels) {
        // found is meaningful only after a successful lookup, so the lookup stands first in the
        // condition. A label that already holds the same ID is not written again: of 100 labels
        // with 3 changed IDs, 3 are written.
        if (par->GetParRec(label.PlotID, found, dcPozemkova, false) && label.ISKN_ID != found.ID) {
            label.ISKN_ID = found.ID;
            if (!list->RecordWrite(label)) {
                written = false;
                break;
            }
        }
        ProgressIncrement(1);
        if (ProgressInterrupted())
            break;
    }
    // What was written stays, also after a failed write: each label is
    // correct on its own.
    const bool committed = transaction.Commit();
    if (!written)
        MessageError(list->GetLastErrorStr());
    return written && committed;
}

bool ShowLabelParInfo(ILayerPar& Layer, const QString& Database, const tPlotRec& Label)
{
    QString id = Label.ISKN_ID.trimmed();
    // The table is opened only for a label without its own identifier. The first kind that matches
    // ends the search, so a land parcel wins over a building parcel of the same number.
    if (id.isEmpty() && Layer.ExistIsknPar())
        if (const IIsknParFilePtr par = TIsknParFile::Open3(Database)) {
            tPar found;
            for (tDruhCislovaniPar kind : {dcPozemkova, dcStavebni})
                if (par->GetParRec(Label.PlotID, found, kind, false)) {
                    id = found.ID;
                    break;
                }
            par->Close();
        }
    if (id.isEmpty()) {
        MessageInfo(NoIsknIdText);
        return false;
    }
    Layer.ShowParInfo(id);
    return true;
}
