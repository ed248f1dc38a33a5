/*
 * Runs the browser over the area table and turns the chosen rows into logic records. Both choices
 * offer only the columns that the opened table has fields for. A single choice is read from a
 * record buffer the browser fills; a multiple choice is gathered in a temporary table, which is
 * read back after the user confirms.
 */
#include "kernel/layers/parcels/gui/KatuzeSelect.h"

#include "kernel/base/AppServerTypes.h"
#include "kernel/base/MapInterface.h"
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/browsers/gui/BrwMulti.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/parcels/IsknCodebook.h"
#include "kernel/layers/parcels/IsknRecordRead.h"

#include <QScopeGuard>

namespace {

// The KATUZE browser columns that the table's fields have.
TWizardFields KatuzeColumns(const IidaDataSource& T)
{
    const TWizardFields columns = GetIsknColumns(btKATUZE);
    // The last argument is the index of the last column: 5 columns give 4, an empty list gives -1.
    return GetColumnsForTable(T, columns, int(columns.size()) - 1);
}

} // namespace

QString KatuzeBrowserName() { return LayerTypeSigns[ltPar] + QStringLiteral("_KATUZE"); }

QString KatuzeMultiBrowserName() { return LayerTypeSigns[ltPar] + QStringLiteral("_KATUZE_MULTI"); }

bool SelectKatuze(tKatuze& Katuze)
{
    const IidaTablePtr table = OpenIsknTable(btKATUZE, 0, false);
    if (!table)
        return false;
    // Declared after the table and before the record buffer, so on every return the buffer is
    // destroyed first and the table closed after it.
    const auto close = qScopeGuard([&table] { table->Close(); });
    TidaRecordBuffer rec(table);
    if (!TBrowserDlg::Select(table, KatuzeColumns(*table), KatuzeBrowserName(), QString(), KatuzeBrowserCaption,
                             rec.Data()))
        return false;
    // Assigned only after a confirmed choice, so a cancel leaves the caller's record as it was.
    Katuze = tIsknCodebook::GetKatuzeLogicRec(*table, rec.Data());
    return true;
}

bool SelectKatuzes(tKatuzeRecs& Katuzes)
{
    // Emptied before the first step that can fail, so an early false never leaves the areas of a
    // previous call.
    Katuzes.clear();
    // This first opening serves only to learn which fields the stored table has; it is closed
    // before the table is opened again with that list.
    const IidaTablePtr stored = OpenIsknTable(btKATUZE, 0, false);
    if (!stored)
        return false;
    const TidaFields all = GetIsknTableFields(btKATUZE, true);
    const TidaFields fields = GetExistingFields(*stored, all, int(all.size()) - 1);
    stored->Close();

    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    const QString database = IsknDatabaseName();
    const TidaIndices indexes = GetIsknIndexes(btKATUZE);
    // The browser's source: the stored areas with the calculated mark.
    const IidaTablePtr source =
        ida->TableOpen(ida->GetDefaultSession(), database, BlockTypeToStr(btKATUZE), QString(), fields, indexes,
                       TidaTableInfo(), {ooTestFields, ooTestIndices}, nullptr, nullptr);
    if (!source)
        return false;
    const auto closeSource = qScopeGuard([&source] { source->Close(); });
    const IidaSessionPtr session = ida->GetSession(ida->GetDefaultSession());
    const IidaDatabasePtr db = session ? session->DatabaseOpen(database) : nullptr;
    if (!db)
        return false;
    const QString name = db->GetUniqueTableName(QStringLiteral("<") + BlockTypeToStr(btKATUZE), QStringLiteral(">"));
    const IidaTablePtr selection = ida->TableOpen(ida->GetDefaultSession(), database, name, QString(), fields, indexes,
                                                  TidaTableInfo(), {ooInMemory, ooCanCreate, ooTemporary}, nullptr,
                                                  nullptr);
    if (!selection)
        return false;
    // Guards run in reverse order, so the selection table is closed before the source.
    const auto closeSelection = qScopeGuard([&selection] { selection->Close(); });

    const TWizardFields columns = KatuzeColumns(*source);
    if (!TbrwMulti::MultiSelect(source, selection, AddSelectColumn(columns, int(columns.size()) - 1),
                                KatuzeMultiBrowserName(), QString(), KatuzeBrowserCaption))
        return false;
    // The index is set before moving to the first record, because it decides which record is first
    // and the order of the result.
    selection->ActivatePrimaryIndex();
    selection->First();
    return iskn::ReadWhole(*selection, selection->GetRecordCount(),
                           [&](const void* Rec) { Katuzes << tIsknCodebook::GetKatuzeLogicRec(*selection, Rec); });
}
