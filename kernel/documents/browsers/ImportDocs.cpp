/*
 * Shows a dialog that imports the files of a chosen folder, optionally with its subfolders, into a
 * document store under a given topic. Execute hands the topic and store to the form, and the
 * button click validates the input and walks the folder, passing each entry to importItem, which
 * works out the topic path and leaves the storing to importFile. The click handler and these two
 * share the mask of wanted types, the target topic, the store and the saved and error counters, so
 * the handler must set the mask and reset the counters before the walk. Interruption travels
 * through the progress window: a failed step or the user raises it, and importItem stops the walk
 * at the next entry.
 */
#include "kernel/documents/browsers/ImportDocs.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Format.h"
#include "kernel/base/IniFile.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Paths.h"
#include "kernel/base/StreamAdapters.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/base/services/ArchiveMarks.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/documents/store/DocumentRoutines.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/forms/msg/MapMsg.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString Section = QStringLiteral("TfrmImportDocs");
// Date values count days, so one second is 1/86400 of a day; importFile uses it as the tolerance
// when comparing file times.
constexpr double OneSecond = 1.0 / 86400.0;

// Turns a folder below Root into the backslash-separated form used in topic names. With Root
// "C:/docs" and Folder "C:/docs/a/b" the relative path is "a/b" and the result "a\b".
QString TopicPath(const QString& Root, const QString& Folder)
{
    QString relative = QDir(Root).relativeFilePath(Folder);
    // Root relative to itself is ".", which must not become a topic level, so files lying directly
    // in Root get an empty path.
    if (relative == QStringLiteral("."))
        relative.clear();
    return relative.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

} // namespace

// When set, it replaces the system's folder dialog; an empty result counts as cancelled.
std::function<QString(const QString& Start)> TfrmImportDocs::FolderPicker;

TfrmImportDocs::TfrmImportDocs(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmImportDocs"));
    setWindowTitle(QStringLiteral("Dávkové připojení dokumentů"));
    FormStorage.Section = Section;
    resize(460, 480);
    auto* main = new QVBoxLayout(this);

    main->addWidget(new QLabel(QStringLiteral("Cesta k dokumentům :"), this));
    dreInput = new TcrComboEdit(this);
    dreInput->setObjectName(QStringLiteral("dreInput"));
    dreInput->SetAllowUserInput(true);
    dreInput->OnButtonClick = [this](QObject*) {
        const QString start = dreInput->text();
        const QString chosen =
            FolderPicker ? FolderPicker(start) : QFileDialog::getExistingDirectory(this, QString(), start);
        // Cancelling the choice leaves the typed path as it was.
        if (!chosen.isEmpty())
            dreInput->setText(QDir::toNativeSeparators(chosen));
    };
    main->addWidget(dreInput);

    const auto check = [this, main](const char* Name, const QString& Caption) {
        auto* c = new QCheckBox(Caption, this);
        c->setObjectName(QLatin1String(Name));
        main->addWidget(c);
        return c;
    };
    chbDir = check("chbDir", QStringLiteral("zpracovávat podadresáře"));
    chbSubDir = check("chbSubDir", QStringLiteral("ukládat včetně podadresářů"));
    chbFreeSubDir = check("chbFreeSubDir", QStringLiteral("i prázdné adresáře"));
    connect(chbDir, &QCheckBox::toggled, this, &TfrmImportDocs::UpdateControls);
    connect(chbSubDir, &QCheckBox::toggled, this, &TfrmImportDocs::UpdateControls);

    main->addWidget(new QLabel(QStringLiteral("Typ dokumetů :"), this));
    lstTypDoc = new QListWidget(this);
    lstTypDoc->setObjectName(QStringLiteral("lstTypDoc"));
    // The row of a caption is also its bit number in the type mask, so the order of
    // DocumentTypeCaptions has to agree with the bits importFile tests through DocumentTypeBit.
    for (const QString& caption : DocumentTypeCaptions()) {
        auto* item = new QListWidgetItem(caption, lstTypDoc);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    main->addWidget(lstTypDoc, 1);

    main->addWidget(new QLabel(QStringLiteral("Poznámka připojená ke každému dokumentu :"), this));
    memPozn = new TcrMemo(this);
    memPozn->setObjectName(QStringLiteral("memPozn"));
    main->addWidget(memPozn);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    btnAdd = new QPushButton(QStringLiteral("Připojit dokumenty"), this);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnAdd->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Zavřít"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(btnAdd);
    buttons->addWidget(CancelBtn);
    main->addLayout(buttons);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmImportDocs::btnAddClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Sec) {
        dreInput->setText(Ini.ReadString(Sec, QStringLiteral("dreInput"), dreInput->text()));
        chbDir->setChecked(Ini.ReadBool(Sec, QStringLiteral("chbDir"), false));
        chbSubDir->setChecked(Ini.ReadBool(Sec, QStringLiteral("chbSubDir"), false));
        chbFreeSubDir->setChecked(Ini.ReadBool(Sec, QStringLiteral("chbFreeSubDir"), false));
        SetCheckedTypes(TDocumentTypesMask(Ini.ReadInteger(Sec, QStringLiteral("lstTypDoc"), 0)));
        // setChecked emits toggled only when the state changes, so the enabled states are
        // refreshed here whatever was restored.
        UpdateControls();
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Sec) {
        Ini.WriteString(Sec, QStringLiteral("dreInput"), dreInput->text());
        Ini.WriteBool(Sec, QStringLiteral("chbDir"), chbDir->isChecked());
        Ini.WriteBool(Sec, QStringLiteral("chbSubDir"), chbSubDir->isChecked());
        Ini.WriteBool(Sec, QStringLiteral("chbFreeSubDir"), chbFreeSubDir->isChecked());
        // The types are stored as one integer by row position; reordering the captions would
        // change the meaning of saved settings.
        Ini.WriteInteger(Sec, QStringLiteral("lstTypDoc"), int(CheckedTypes()));
    };
    UpdateControls();
}

TfrmImportDocs::~TfrmImportDocs() = default;

bool TfrmImportDocs::Execute(int32_t Topic, const QString& TopicName, const IDocumentSiteFilePtr& DocSite)
{
    return ExecuteWith<TfrmImportDocs>(
        [&](TfrmImportDocs& F) {
            // The target is set before the dialog runs, because btnAddClick does nothing without a
            // store.
            F.SetTarget(Topic, DocSite);
            F.setWindowTitle(F.windowTitle() + QStringLiteral(" k \"") + TopicName + QLatin1Char('"'));
        },
        [](TfrmImportDocs&) {});
}

void TfrmImportDocs::SetTarget(int32_t Topic, const IDocumentSiteFilePtr& DocSite)
{
    FTopic = Topic;
    FDocSiteFile = DocSite;
}

bool TfrmImportDocs::DoExecute()
{
    BeforeExecute();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

// Keeps the chain of dependent options: the second box needs the first, the third needs the
// second. Disabling a box doesn't clear its check mark, so code that reads these two options must
// test isEnabled as well as isChecked.
void TfrmImportDocs::UpdateControls()
{
    chbSubDir->setEnabled(chbDir->isChecked());
    chbFreeSubDir->setEnabled(chbSubDir->isEnabled() && chbSubDir->isChecked());
}

// Packs the checked rows into a mask, one bit per row and at most sixteen rows. Rows 0 and 2
// checked give 1 | 4 = 5; nothing checked gives 0, which btnAddClick refuses.
TDocumentTypesMask TfrmImportDocs::CheckedTypes() const
{
    TDocumentTypesMask types = 0;
    for (int i = 0; i < lstTypDoc->count() && i < 16; ++i)
        if (lstTypDoc->item(i)->checkState() == Qt::Checked)
            types |= TDocumentTypesMask(1u << i);
    return types;
}

void TfrmImportDocs::SetCheckedTypes(TDocumentTypesMask Types)
{
    // The test i < 16 comes before the shift, so rows beyond the mask are simply unchecked.
    for (int i = 0; i < lstTypDoc->count(); ++i)
        lstTypDoc->item(i)->setCheckState(i < 16 && (Types & (1u << i)) ? Qt::Checked : Qt::Unchecked);
}

// Checks the folder and the types, runs the whole import and closes the dialog. A failed check
// puts the focus on the control concerned and leaves the dialog open.
void TfrmImportDocs::btnAddClick()
{
    const QString folder = dreInput->text().trimmed();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        dreInput->setFocus();
        MessageWarningFmt(QStringLiteral("Cesta k dokumentům není platná !"), {});
        return;
    }
    // Taken once here; importFile filters against this copy for the whole run.
    FDocTypes = CheckedTypes();
    if (FDocTypes == 0) {
        lstTypDoc->setFocus();
        MessageWarningFmt(QStringLiteral("Nejsou vybrány žádné typy dokumentů!"), {});
        return;
    }
    if (!FDocSiteFile)
        return;
    FSavedCount = 0;
    FErrorCount = 0;
    // Made absolute so that TopicPath can relate each visited folder to the same root.
    const QString root = QFileInfo(folder).absoluteFilePath();
    ProgressInit(pmProgress, 0, QStringLiteral("Import dokumentace"), QStringLiteral("Chcete skutečně přerušit průběh?"));
    ForEachFile(
        root + QStringLiteral("/*.*"), chbDir->isChecked(),
        [&](const QString& Folder, const QFileInfo& Entry, bool& Stop) { importItem(root, Folder, Entry, Stop); },
        chbFreeSubDir->isEnabled() && chbFreeSubDir->isChecked());
    // The closing lines stand apart from the documents' lines.
    ProgressMessage(QStringLiteral(" "));
    ProgressInfo(QStringLiteral("Import ") +
                 (ProgressInterrupted() ? QStringLiteral("přerušen") : QStringLiteral("dokončen")));
    if (FSavedCount > 0)
        ProgressInfo(QStringLiteral("Uloženo: ") + FloatToStrGrouped(3, false, FSavedCount) +
                     QStringLiteral(" dokumentů"));
    if (FErrorCount > 0)
        ProgressWarning(QStringLiteral("Nalezeno chyb: ") + FloatToStrGrouped(3, false, FErrorCount));
    ProgressDone();
    // The dialog closes as accepted even when the import was interrupted or had errors; the
    // progress lines carry the outcome.
    accept();
}

void TfrmImportDocs::importItem(const QString& Root, const QString& Folder, const QFileInfo& Entry, bool& Stop)
{
    ProgressIncrement();
    // Checked before each entry is handled, so an interruption raised while storing the previous
    // file ends the walk here through Stop.
    if (ProgressInterrupted()) {
        Stop = true;
        return;
    }
    // The target topic's own path is the prefix of every subtopic.
    const QString base = FDocSiteFile->ReadTopic(FTopic, QStringLiteral("???"));
    const auto sep = QStringLiteral("\\");
    if (Entry.isDir()) {
        // An empty folder's subtopic is the folder's own path.
        FDocSiteFile->WriteTopic(ConcatWithSep(base, TopicPath(Root, Entry.absoluteFilePath()), sep));
        return;
    }
    importFile(ConcatWithSep(base, TopicPath(Root, Folder), sep), Entry);
}

// Stores one file: a file with the same source name in the topic is offered for overwriting,
// otherwise a new document is written and then compared by content with the rest of the store.
// Files of unwanted types are passed over without a message or a count.
void TfrmImportDocs::importFile(const QString& TopicName, const QFileInfo& Entry)
{
    const TDocumentType type = DocumentTypeOfFile(Entry.fileName());
    if (!(FDocTypes & DocumentTypeBit(type)))
        return;
    TDocumentSiteRec head;
    head.DocId = FDocSiteFile->UniqueDocId();
    // The topic is settled before FindDoc, which searches by its number. With subfolders kept,
    // WriteTopic supplies the number for the path; otherwise all files go straight into the target
    // topic.
    head.Topic = chbSubDir->isEnabled() && chbSubDir->isChecked() ? FDocSiteFile->WriteTopic(TopicName) : FTopic;
    head.DocType = type;
    head.SourceName = DocumentSourceName(Entry.fileName());
    head.Caption = Entry.completeBaseName();
    head.AcquisitionDate = QDateTimeToDateTime(Entry.lastModified());
    head.Comment = memPozn->toPlainText();
    head.History.CreationTime = Now();
    head.History.CreationUser = Map && Map->GetSysAdmin() ? Map->GetSysAdmin()->ActiveUser() : 0;

    // Opens the file only when its data is needed, so a skipped file is never opened. The returned
    // adapter owns the QFile; on a failed open the file is deleted here and null is returned,
    // which both callers turn into lrError.
    const auto content = [&]() -> IStreamPtr {
        auto* file = new QFile(Entry.absoluteFilePath());
        if (!file->open(QIODevice::ReadOnly)) {
            delete file;
            return nullptr;
        }
        return std::make_shared<TStreamAdapter2>(file, TStreamAdapter2::soOwned);
    };
    const QString name = TopicName + QLatin1Char('\\') + head.SourceName;

    TDocumentSiteRec found;
    if (FDocSiteFile->FindDoc(head.Topic, head.SourceName, found)) {
        // Times less than a second apart mean the file is taken as unchanged, and the question
        // isn't asked. An unchanged or declined file counts neither as saved nor as an error.
        if (CompareFloat(found.AcquisitionDate, head.AcquisitionDate, OneSecond) == 0 ||
            !ShowOptionalQuestion(QStringLiteral("Dokumentace\\Přepsat dokument"),
                                  QStringLiteral("Přepsat dokument ") + found.SourceName + QLatin1Char('?'), false))
            return;
        const IStreamPtr data = content();
        const TReadResult r = data ? FDocSiteFile->ModifyDoc(found, data, pmNone, head.SourceName) : lrError;
        if (r == lrOK) {
            ProgressInfo(QStringLiteral("Přepsán dokumnet ") + name);
            ++FSavedCount;
        } else if (r == lrAbort) {
            // An abort isn't counted as an error; it marks the progress as interrupted, which
            // importItem sees at the next entry.
            ProgressInterrupt();
        } else {
            ProgressError(QStringLiteral("Chyba při přepisu ") + name + QStringLiteral(" - ") +
                          FDocSiteFile->GetLastErrorStr());
            ++FErrorCount;
        }
        return;
    }

    const IStreamPtr data = content();
    const TReadResult r = data ? FDocSiteFile->WriteDoc(head, data, pmNone, head.SourceName) : lrError;
    if (r == lrAbort) {
        ProgressInterrupt();
        return;
    }
    if (r != lrOK) {
        ProgressError(QStringLiteral("Chyba při zápisu ") + name + QStringLiteral(" - ") +
                      FDocSiteFile->GetLastErrorStr());
        ++FErrorCount;
        return;
    }
    TDocumentSiteRec written = head;
    // The checksum is read back from the store, since head was filled in without one and the
    // duplicate search needs it.
    FDocSiteFile->ReadHead(head.DocId, written);
    TDocumentSiteRec twin;
    // The search runs after the write, so a duplicate found here is already stored and has to be
    // taken out again.
    if (FDocSiteFile->FindDuplicate(head.DocId, written.Crc, twin)) {
        const QString other =
            FDocSiteFile->ReadTopic(twin.Topic, QStringLiteral("???")) + QLatin1Char('\\') + twin.SourceName;
        ProgressWarning(Format(QStringLiteral("Obsah dokumentu %s je shodný s %s (%s)!"),
                               {TVarRec(head.SourceName), TVarRec(other),
                                TVarRec(FloatToStrGrouped(3, false, twin.DocId))}));
        // The cast gives null when there is no map or the archive has no marks, and then this step
        // is skipped.
        if (auto* marks = dynamic_cast<IArchiveMarks*>(Map ? Map->GetArchive().get() : nullptr))
            marks->MemoryBackToMark();
        FDocSiteFile->ClearDoc(head.DocId);
        // A rejected duplicate is included in the error total shown at the end.
        ++FErrorCount;
        return;
    }
    ProgressInfo(QStringLiteral("Přidán dokumnet ") + name);
    ++FSavedCount;
}
