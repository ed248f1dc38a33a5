/*
 * Browsing and choosing take the same path: the right is checked, the link table beside the active
 * graphic file is opened, a form built on the stack runs over its data source, and the table is
 * closed. Execute just shows the rows, while Select passes a row in and out through a record
 * buffer. An Exception raised while the form runs is reported here and does not reach the caller.
 */
#include "accidents/dialogs/QxuLapBrw.h"

#include "accidents/data/AppVariants.h"
#include "accidents/data/RedNetRecords.h"
#include "accidents/dialogs/DialogParts.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/ida/IdaRecordBuffer.h"

namespace {

// With no Map, administration or rights manager the pointers come out null, and that counts as not
// having the right: the message appears and the answer is false.
bool MayBrowse()
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const std::shared_ptr<IRightsMgr> rights = admin ? admin->Rights() : nullptr;
    if (rights && rights->HasRight(TQxuLapBrw::RightName))
        return true;
    MessageInfo(TQxuLapBrw::MsgNoRight);
    return false;
}

// The link table of the active graphic file; null after the open error's
// message.
IQxuLapFilePtr OpenLinks()
{
    // Without an active layer the database name is empty and the table name is the bare suffix.
    // Opening is still tried, so a failure is reported through the same message.
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    const QString database = layer ? layer->ActiveDatabaseName() : QString();
    const QString table = (layer ? layer->ActiveTableName() : QString()) + cQxuSuffix;
    TIdaError error;
    IQxuLapFilePtr file = TQxuLapFile::Open(DefaultIdaSession(), database, table, true, error);
    if (!file)
        MessageOpenError(QStringLiteral("seznam úseků"), database, table, error);
    return file;
}

} // namespace

const QString TQxuLapBrw::ClassName = QStringLiteral("TQxuLapBrw");
const QString TQxuLapBrw::RightName = QStringLiteral("Brw\\QxuLap");
const QString TQxuLapBrw::MsgNoRight = QStringLiteral("Nemáte právo prohlížet seznam úseků");

TQxuLapBrw::TQxuLapBrw(QWidget* Owner) : TBrowserDlg(Owner)
{
    setObjectName(QStringLiteral("QxuLapBrw"));
    setWindowTitle(QStringLiteral("Úseky Silníční sítě připojené k úsekům QXU"));
}

QString TQxuLapBrw::Caption()
{
    return AppVariantZefu() ? QStringLiteral("Seznam úseků úplné sítě připojených k úsekům redukované sítě")
                            : QStringLiteral("Úseky silniční sítě připojené k úsekům QXU");
}

void TQxuLapBrw::Execute()
{
    if (!MayBrowse())
        return;
    const IQxuLapFilePtr links = OpenLinks();
    if (!links)
        return;
    // The form lives inside the try block, so it is gone before the table under it is closed.
    try {
        TQxuLapBrw form;
        form.InternalExecute(links->GetDataSource(), tQxuLapDef::Wizards(), QStringLiteral("BreQxuLap"), QString(),
                             Caption());
    } catch (const Exception& e) {
        ShowDialogException(e, ClassName);
    }
    links->Close();
}

bool TQxuLapBrw::Select(TQxuLapRec& Rec)
{
    if (!MayBrowse())
        return false;
    const IQxuLapFilePtr links = OpenLinks();
    const IidaDataSourcePtr source = links ? links->GetDataSource() : nullptr;
    if (!source)
        return false;
    bool chosen = false;
    try {
        // The buffer carries the row both ways: Rec's values go in as the starting position, and
        // the chosen row is read back from the same memory. If Rec cannot be written to it, no
        // form opens and the answer is false.
        TidaRecordBuffer buffer(source);
        const TidaFields fields = source->GetFieldList();
        if (WriteRow(fields, Rec, buffer.Data())) {
            TQxuLapBrw form;
            // Read into a separate record, so that Rec keeps its values when the user cancels or
            // the row cannot be read back.
            TQxuLapRec picked;
            chosen = form.InternalSelect(source, tQxuLapDef::Wizards(), QStringLiteral("BrwQxuLap"), QString(),
                                         Caption(), buffer.Data()) &&
                     ReadRow(fields, buffer.Data(), picked);
            if (chosen)
                Rec = picked;
        }
    } catch (const Exception& e) {
        ShowDialogException(e, ClassName);
        chosen = false;
    }
    links->Close();
    return chosen;
}

void TQxuLapBrw::Register()
{
    // The parameters are ignored, and the creator answers true even when Execute showed nothing
    // but a message.
    RegisterClassCreator(ClassName, [](QVariantMap&) {
        Execute();
        return true;
    });
}
