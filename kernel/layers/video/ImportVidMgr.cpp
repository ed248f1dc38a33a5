/*
 * Copies the videos of one manager, together with the track objects they refer to, into another,
 * and runs the dialog that picks the source. OpenTarget opens the pair of target files and has to
 * succeed before DoImport, which opens the source pair and hands all four to ImportVidManager. The
 * copy walks the records, not the tracks, and keeps record and track in step: both carry the same
 * identifier, and a record whose track cannot be stored does not stay. The dialog remains open
 * between imports, so several sources can be taken in one after another.
 */
#include "kernel/layers/video/ImportVidMgr.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/ida/gui/OpenTableDlg.h"
#include "kernel/layers/video/ImportVidCore.h"
#include "kernel/layers/video/ObjVideo.h"
#include "kernel/layers/video/VidCalibration.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

namespace {

const QString lapWhat = QStringLiteral("Uliční úseky s videopasportem");
const QString trackWhat = QStringLiteral("Grafický soubor videopasportu");
// A manager is a pair of tables: the records under its own name and the track objects under that
// name with this suffix, so "M1" goes with "M1_OBJ".
const QString objSuffix = QStringLiteral("_OBJ");

// Street and road sections lie in different fields of the record, so the layer type picks the one
// to read; junctions 12 and 34 give "12 - 34".
QString sectionText(const tVidFileRec& Rec)
{
    const tVidLap lap = Rec.LayerType == ltRdn ? tVidLap::Of(Rec.RoadLap) : tVidLap::Of(Rec.StreetLap);
    return QStringLiteral("%1 - %2").arg(lap.Node1).arg(lap.Node2);
}

// The text of a progress error for a street or a road section.
QString forNetwork(const tVidFileRec& Rec, const char* Street, const char* Road)
{
    return QString::fromUtf8(Rec.LayerType == ltRdn ? Road : Street);
}

// Tuples compare from left to right, which orders identifiers by kind, level and specification
// first and by number last.
auto idtKey(const TGrfIdt& Idt)
{
    return std::make_tuple(Idt.Kind, Idt.Level, Idt.Specif, Idt.Number);
}

// Null when there is no map or no database manager.
IidaSessionPtr defaultSession()
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    return ida ? ida->GetSession(ida->GetDefaultSession()) : nullptr;
}

} // namespace

bool ImportVidManager(const IVidFilePtr& Source, const IVidObjFilePtr& SourceTrack, const IVidFilePtr& Target,
                      const IVidObjFilePtr& TargetTrack, bool Overwrite)
{
    // RecordToRec is reached through the concrete class, so a source of another class is refused
    // like a missing file, before anything is written.
    auto* source = dynamic_cast<TVidFile*>(Source.get());
    if (!source || !SourceTrack || !Target || !TargetTrack)
        return false;
    // The whole source is listed before the first write, which gives the progress its total and
    // lets the records be sorted. The data of each video is fetched later, one record at a time.
    tVidFileRecs recs;
    Source->ReadRecords(pmNone, QString(), QString(), false, rdForward, [&](void* Rec) {
        tVidFileRec r;
        source->RecordToRec(Rec, r);
        recs << r;
    });
    // Records that share a track end up next to each other, and among themselves keep the order in
    // which they were read.
    std::stable_sort(recs.begin(), recs.end(),
                     [](const tVidFileRec& A, const tVidFileRec& B) { return idtKey(A.Idt) < idtKey(B.Idt); });

    // The transaction belongs to the target's session and database; the source may have been
    // opened in another session.
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const IidaSessionPtr session = ida ? ida->GetSession(Target->GetSessionName()) : nullptr;
    TWriteTransaction transaction(session ? session->DatabaseOpen(Target->GetDatabaseName()) : nullptr);
    ProgressInit(pmProgress, int(recs.size()), QStringLiteral("Čtení importovaného souboru"),
                 QStringLiteral("Chcete skutečně přerušit průběh?"));
    TProgressDoneGuard done;
    // The pairs remember the source identifiers that were renumbered, while the second list holds
    // those that were free in the target when this run first met them.
    QList<tVidIdt> pairs;
    QList<TGrfIdt> placed;
    bool imported = false;
    try {
        for (const tVidFileRec& listed : recs) {
            // A break-off only leaves the loop: what was copied until then is committed below and
            // counts in the result.
            if (ProgressInterrupted())
                break;
            ProgressIncrement(1);
            tVidFileRec rec;
            // The ID from the listing fetches the full record. One that can no longer be found is
            // passed over without an error.
            if (!Source->RecordFind(listed.ID, rec, true))
                continue;
            // The track is read under the source's identifier, so this has to come before the
            // identifier may be changed. Without a track the record is not copied either.
            const IGrfObjectPtr obj = SourceTrack->ObjectReadGrf(rec.Idt);
            if (!obj) {
                ProgressError(forNetwork(rec, "nenalezen gr.objekt %1 uličního úseku %2",
                                         "nenalezen gr.objekt %1 silničního úseku %2")
                                  .arg(rec.Idt.ToString(), sectionText(rec)));
                continue;
            }
            tVidFileRec present;
            // The two managers number their records independently, so an ID cannot tell whether
            // the target has the same video; the network key can.
            const bool exists = VidRecordFindByKey(*Target, rec, present);
            if (exists && !Overwrite)
                continue;
            // The ID belongs to the source table and may stand for a different video in the
            // target.
            rec.ID = 0;
            if (!TargetTrack->ObjectExists(rec.Idt)) {
                // The number is free and stays as it is. Once the first record is written,
                // ObjectExists answers yes for this run's own track; the list then keeps the next
                // record of the same track from being renumbered.
                placed << rec.Idt;
            } else if (!exists && !placed.contains(rec.Idt)) {
                // Say number 5 is taken in the target and 9 is the free one: the first record of
                // source track 5 stores the pair 5 to 9, and the next one finds it and takes 9
                // too, so both directions of a section go on sharing one track.
                const auto seen = std::find_if(pairs.cbegin(), pairs.cend(),
                                               [&](const tVidIdt& P) { return P.Source == rec.Idt; });
                if (seen != pairs.cend()) {
                    rec.Idt = seen->Target;
                } else {
                    TGrfIdt mapped = rec.Idt;
                    mapped.Number = TargetTrack->FreeIdtNumber(mapped);
                    // The pair needs the source's identifier, so it is stored before the record
                    // takes the new one.
                    pairs << tVidIdt{rec.Idt, mapped};
                    rec.Idt = mapped;
                }
            }
            // The record goes first; when it fails, the track is not touched and the run goes on
            // with the next record.
            if (!VidRecordWriteByKey(*Target, rec)) {
                ProgressError(forNetwork(rec, "chyba zápisu záznamu uličního úseku %1",
                                         "chyba zápisu záznamu silničního úseku %1")
                                  .arg(sectionText(rec)));
                continue;
            }
            // The track must bear the identifier the record was written with, renumbered or not,
            // else the record would refer to another object. Its section is set from the record
            // too.
            obj->SetIdt(rec.Idt);
            if (rec.LayerType == ltRdn)
                SetTrackSection(*obj, rec.RoadLap);
            else
                SetTrackSection(*obj, rec.StreetLap);
            if (TargetTrack->ObjectWrite(obj, true)) {
                imported = true;
            } else {
                // The record just written goes again: no video without its track.
                tVidFileRec just;
                // The write took the record as a constant, so its ID here is still 0; the ID to
                // delete has to be looked up by the key.
                if (VidRecordFindByKey(*Target, rec, just))
                    Target->RecordDelete(just.ID);
                ProgressError(forNetwork(rec, "chyba zápisu gr.objektu uličního úseku %1",
                                         "chyba zápisu gr.objektu silničního úseku %1")
                                  .arg(sectionText(rec)));
            }
        }
    } catch (...) {
        // As after a break-off, the records finished before the exception are kept; the caller
        // still gets the exception.
        transaction.Commit();
        throw;
    }
    transaction.Commit();
    return imported;
}

// ---------------------------------------------------------------- the dialog

std::function<bool(QWidget* Parent, QString& Folder, QString& Table)> TfrmImportVidMgr::ChooseFile =
    [](QWidget* Parent, QString& Folder, QString& Table) {
        (void)Parent;
        QString password;
        // The table is picked in the same local session in which DoImport later looks for it.
        return TOpenTableDlg::Execute(CalibrationLocalSession, Folder, Table, password, false,
                                      TidaFileTypes{ftVidMgr}, true, false);
    };

std::function<bool(QWidget* Parent, const QString& Database, const QString& Active, QString& Name)>
    TfrmImportVidMgr::ChooseManager = [](QWidget* Parent, const QString& Database, const QString& Active,
                                         QString& Name) {
        (void)Parent;
        // The manager browser in its selection mode offers every manager
        // but the active one.
        QVariantMap params{{QStringLiteral("Mode"), QStringLiteral("Select")},
                           {QStringLiteral("Database"), Database},
                           {QStringLiteral("Table"), Active}};
        if (!RunClassCreator(QStringLiteral("TfrmBrVidMgr"), params, TfrmImportVidMgr::ClassName))
            return false;
        // The browser answers through the same map it was called with; an empty name counts as no
        // choice.
        Name = params.value(QStringLiteral("VidMgrName")).toString();
        return !Name.isEmpty();
    };

// The widgets are children of the dialog, so Qt deletes them with it. "Import" does not close the
// dialog; only "Konec" is wired to do that.
TfrmImportVidMgr::TfrmImportVidMgr(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmImportVidMgr"));
    auto* layout = new QVBoxLayout(this);
    rbtFile = new QRadioButton(QStringLiteral("Importovaný soubor videopasportu"), this);
    rbtFile->setObjectName(QStringLiteral("rbtFile"));
    layout->addWidget(rbtFile);
    auto* fileRow = new QHBoxLayout();
    edtFile = new QLineEdit(this);
    edtFile->setObjectName(QStringLiteral("edtFile"));
    edtFile->setReadOnly(true);
    btnFile = new QToolButton(this);
    btnFile->setObjectName(QStringLiteral("btnFile"));
    btnFile->setText(QStringLiteral("..."));
    btnFile->setToolTip(QStringLiteral("Soubor videopasportu"));
    fileRow->addWidget(edtFile, 1);
    fileRow->addWidget(btnFile);
    layout->addLayout(fileRow);
    rbtMgr = new QRadioButton(QStringLiteral("Seznam video správců: "), this);
    rbtMgr->setObjectName(QStringLiteral("rbtMgr"));
    layout->addWidget(rbtMgr);
    auto* mgrRow = new QHBoxLayout();
    edtMgr = new QLineEdit(this);
    edtMgr->setObjectName(QStringLiteral("edtMgr"));
    edtMgr->setReadOnly(true);
    btnMgr = new QToolButton(this);
    btnMgr->setObjectName(QStringLiteral("btnMgr"));
    btnMgr->setText(QStringLiteral("..."));
    mgrRow->addWidget(edtMgr, 1);
    mgrRow->addWidget(btnMgr);
    layout->addLayout(mgrRow);
    chbOverwrite = new TcrCheckBox(QStringLiteral("povolit přepsat existující záznamy"), this);
    chbOverwrite->setObjectName(QStringLiteral("chbOverwrite"));
    layout->addWidget(chbOverwrite);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    btnImport = new QPushButton(QStringLiteral("Import"), this);
    btnImport->setObjectName(QStringLiteral("btnImport"));
    btnEnd = new QPushButton(QStringLiteral("Konec"), this);
    btnEnd->setObjectName(QStringLiteral("btnEnd"));
    buttons->addWidget(btnImport);
    buttons->addWidget(btnEnd);
    layout->addLayout(buttons);
    // Checked before the signals are connected, so this raises no update; the call at the end of
    // the constructor sets the first state.
    rbtFile->setChecked(true);

    connect(rbtFile, &QRadioButton::toggled, this, [this] { UpdateEnabled(); });
    connect(rbtMgr, &QRadioButton::toggled, this, [this] { UpdateEnabled(); });
    // The chooser starts in the folder of the last accepted choice. Folder and text change
    // together, and only when a table was really picked, because DoImport combines them.
    connect(btnFile, &QToolButton::clicked, this, [this] {
        QString folder = FFileFolder, table;
        if (ChooseFile && ChooseFile(this, folder, table) && !table.isEmpty()) {
            FFileFolder = folder;
            edtFile->setText(QDir(folder).filePath(table));
        }
    });
    connect(btnMgr, &QToolButton::clicked, this, [this] {
        QString name;
        if (ChooseManager && ChooseManager(this, FDatabase, FTable, name))
            edtMgr->setText(name);
    });
    connect(btnImport, &QPushButton::clicked, this, [this] { DoImport(); });
    connect(btnEnd, &QPushButton::clicked, this, [this] { reject(); });
    UpdateEnabled();
}

TfrmImportVidMgr::~TfrmImportVidMgr() = default;

// The manager button also needs the browser class to be registered; when it is not, the tooltip
// tells why the button stays grey.
void TfrmImportVidMgr::UpdateEnabled()
{
    btnFile->setEnabled(rbtFile->isChecked());
    edtFile->setEnabled(rbtFile->isChecked());
    const bool browser = IsClassRegistered(QStringLiteral("TfrmBrVidMgr"));
    btnMgr->setEnabled(rbtMgr->isChecked() && browser);
    btnMgr->setToolTip(browser ? QString() : MissingClassReason(QStringLiteral("TfrmBrVidMgr")));
    edtMgr->setEnabled(rbtMgr->isChecked());
}

// The names are stored before the files are opened, as the manager chooser and DoImport work with
// them. After false the dialog must not be run: one or both target files are missing.
bool TfrmImportVidMgr::OpenTarget(const QString& Database, const QString& Table)
{
    FDatabase = Database;
    FTable = Table;
    setWindowTitle(QStringLiteral("Import do správce videopasportu : ") + Table);
    TIdaError error;
    FTarget = TVidFile::Open(defaultSession(), Database, Table, QString(), error, false);
    if (!FTarget) {
        MessageOpenError(lapWhat, Database, Table, error);
        return false;
    }
    FTargetTrack = TVidObjFile::Open(Database, Table + objSuffix, false, error);
    if (!FTargetTrack) {
        MessageOpenError(trackWhat, Database, Table + objSuffix, error);
        return false;
    }
    return true;
}

void TfrmImportVidMgr::DoImport()
{
    const bool fromFile = rbtFile->isChecked();
    const QString file = edtFile->text();
    const QString manager = edtMgr->text();
    if ((fromFile && file.isEmpty()) || (!fromFile && manager.isEmpty())) {
        QApplication::beep();
        return;
    }
    // Only the last extension is cut off, so "a.b.dat" gives the table name "a.b".
    const QString name = fromFile ? QFileInfo(file).completeBaseName() : manager;
    const QString folder = fromFile ? FFileFolder : FDatabase;
    TIdaError error;
    // The files of an earlier import are let go first, so that a failed opening cannot leave the
    // old source in use.
    FSource.reset();
    FSourceTrack.reset();
    if (fromFile) {
        const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
        // A table that is not in the chosen folder is no error yet: the source stays null and the
        // same name is tried in the video database.
        if (ida && ida->TableExists(CalibrationLocalSession, folder, name))
            FSource = TVidFile::Open(ida->GetSession(CalibrationLocalSession), folder, name, QString(), error, false);
    }
    if (!FSource) {
        // Compared only on the way to the video database, where the active manager lies; a table
        // opened from a folder may bear the same name.
        if (name.compare(FTable, Qt::CaseInsensitive) == 0) {
            MessageWarning(QStringLiteral("Nelze importovat soubor sám do sebe !"));
            return;
        }
        FSource = TVidFile::Open(defaultSession(), FDatabase, name, QString(), error, false);
    }
    // The tracks are looked for beside the chosen file first, then in the video database.
    if (fromFile)
        FSourceTrack = TVidObjFile::Open(folder, name + objSuffix, false, error, true);
    if (!FSourceTrack)
        FSourceTrack = TVidObjFile::Open(FDatabase, name + objSuffix, false, error);
    if (!FSource) {
        MessageOpenError(lapWhat, folder, name, error);
        return;
    }
    if (!FSourceTrack) {
        MessageOpenError(trackWhat, folder, name + objSuffix, error);
        return;
    }
    // Set but not cleared again, so a later import that copies nothing does not hide an earlier
    // one that did.
    if (ImportVidManager(FSource, FSourceTrack, FTarget, FTargetTrack, chbOverwrite->isChecked()))
        FImported = true;
}

// The way the dialog was closed does not matter: "Konec" rejects it, yet a finished import must
// still be reported.
bool TfrmImportVidMgr::ExecuteResult(int ModalResult)
{
    (void)ModalResult;
    return FImported;
}

bool TfrmImportVidMgr::Execute(const QString& Database, const QString& Table, int* Count)
{
    try {
        TfrmImportVidMgr dialog;
        if (!dialog.OpenTarget(Database, Table))
            return false;
        const bool ok = dialog.DoExecute();
        // Counted on the target that is still open, with the new records included. When the target
        // did not open, the caller's variable stays untouched.
        if (Count)
            *Count = dialog.FTarget->RecordCount();
        return ok;
    } catch (const Exception& e) {
        ShowDialogException(e, ClassName);
        return false;
    }
}
