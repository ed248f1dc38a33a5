/*
 * Runs a toolbar that starts a configured photo program and attaches the pictures that appeared in
 * a folder since then to the one object in work. A_NewPhotoExecute leads the run: it checks the
 * settings, starts and ends the program, waits out a delay, and then calls collectCandidates,
 * keepNewPhotos and storePhotos in this order. These pass the paths on in Fotos, with a list of
 * times that matches it index by index. The waits keep the interface running and give up when the
 * application closes. Register ties the bar's settings to the configuration manager, looking the
 * bar up at each call.
 */
#include "kernel/documents/browsers/TbMgrDoc.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/DbActionTable.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/ArchiveMemory.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/ProgramStart.h"
#include "kernel/controls/SystemRoutines.h"
#include "kernel/documents/store/DocumentRoutines.h"
#include "kernel/documents/store/DocumentSiteFile.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/forms/cfgmgr/CfgMgr.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/grffiles/DocumentLinkFile.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/ida/IdaManager.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QRandomGenerator>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

constexpr int cNewPhotoImage = 139;
constexpr int cSubmenuImage = 137;
constexpr int cBarImage = 625;
// How often the waits for a flag let the interface run.
constexpr int cFlagPollMs = 100;

const QString cShowCaptions = QStringLiteral("ShowCaptions");
// The form the run compares times in: whole seconds, as the user sees them.
const QString cTimeForm = QStringLiteral("d.M.yyyy  hh:mm:ss");

// The layer is looked up at each call and not kept; null without a map or a layer manager.
std::shared_ptr<ILayerGRF> grfLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetGrf() : nullptr;
}

// The lower-case extension with its dot is one of the picture masks'.
bool isPictureFile(const QString& Path)
{
    const QString name = QFileInfo(Path).fileName();
    // The last dot counts, so a.b.JPG is tested as .jpg, and a name without a dot is no picture.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    return DocumentTypeFileMasks()[size_t(dtPicture)].contains(name.mid(dot).toLower());
}

// Both sides of a comparison must go through here: one time zone and one form, which drops the
// milliseconds.
QString timeText(const QDateTime& Time)
{
    return Time.toTimeZone(TimeZone()).toString(cTimeForm);
}

} // namespace

TTbMgrDoc::TTbMgrDoc(QWidget* Owner) : TMapToolBar(Owner)
{
    A_NewPhoto = NewItem(TBActions, "A_NewPhoto", QStringLiteral("Přidat foto"),
                         QStringLiteral("Použít nastavený fotografický software a přidat všechnny nově vytvořené "
                                        "fotofrafie"),
                         cNewPhotoImage);
    A_NewPhoto->setProperty("Category", QStringLiteral("Modul vkládání fotek"));
    connect(A_NewPhoto, &QAction::triggered, this, &TTbMgrDoc::A_NewPhotoExecute);

    SubMenu = new QMenu(ToolBar());
    SubMenu->setObjectName(QStringLiteral("TBXSubmenuItem1Menu"));
    DocNewMnu = SubMenu->addAction(QStringLiteral("Nová"));
    DocNewMnu->setObjectName(QStringLiteral("DocNewMnu"));
    // The item only triggers the action, so the run has a single entry, and a disabled A_NewPhoto
    // stops the item as well.
    connect(DocNewMnu, &QAction::triggered, A_NewPhoto, &QAction::trigger);
    DocEditMnu = SubMenu->addAction(QStringLiteral("Předchozí"));
    DocEditMnu->setObjectName(QStringLiteral("DocEditMnu"));
    // Disabled until Activate finds the layer's command and binds the item to it.
    DocEditMnu->setEnabled(false);

    TBXSubmenuItem1 = new QToolButton(ToolBar());
    TBXSubmenuItem1->setObjectName(QStringLiteral("TBXSubmenuItem1"));
    TBXSubmenuItem1->setText(QStringLiteral("Fotky"));
    TBXSubmenuItem1->setProperty("ImageIndex", cSubmenuImage);
    TBXSubmenuItem1->setMenu(SubMenu);
    TBXSubmenuItem1->setPopupMode(QToolButton::InstantPopup);
    TBXSubmenuItem1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ToolBar()->addWidget(TBXSubmenuItem1);

    ShowCaptionsMnu = new QAction(QStringLiteral("Zobrazit popisky"), this);
    ShowCaptionsMnu->setObjectName(QStringLiteral("ShowCaptionsMnu"));
    ShowCaptionsMnu->setCheckable(true);
    ShowCaptionsMnu->setChecked(true);
    // The signal triggered comes from a press and not from setChecked, so loading the
    // configuration does not run this handler.
    connect(ShowCaptionsMnu, &QAction::triggered, this, [this] { ShowCaptionsMnuClick(); });
    if (QMenu* popup = TBXPopupMenu())
        popup->addAction(ShowCaptionsMnu);

    tmrFiles = new QTimer(this);
    tmrFiles->setObjectName(QStringLiteral("tmrFiles"));
    // The timer fires once per start. The interval set here is replaced by PhotosDelay before each
    // run starts it.
    tmrFiles->setSingleShot(true);
    tmrFiles->setInterval(6000);
    connect(tmrFiles, &QTimer::timeout, this, &TTbMgrDoc::tmrFilesTimer);
}

// The section of the program settings. Loading, saving and the registered configuration frame all
// use it, so they meet on the same keys.
QString TTbMgrDoc::CfgSection()
{
    return JoinPath({QStringLiteral("Layers"), QStringLiteral("GRF"), QStringLiteral("MgrDoc")});
}

void TTbMgrDoc::SetProperties()
{
    TMapToolBar::SetProperties();
    ToolBar()->setWindowTitle(QStringLiteral("Připojování fotek k objektu"));
    FDockPos = 3;
    FDockRow = 1;
    ImageIndex = cBarImage;
    DefaultVisible = false;
    SetCfgFrame(QStringLiteral("Layers\\Grf\\App"));
}

void TTbMgrDoc::UpdateControls()
{
    TMapToolBar::UpdateControls();
    const std::shared_ptr<ILayerGRF> grf = grfLayer();
    // The photos go to the first object in work, so exactly one must be there: with none or with
    // two the action is disabled. A running process disables it too.
    A_NewPhoto->setEnabled(!IsAppState(asProcess) && A_NewPhoto->isVisible() && grf && grf->IsActiveFile() &&
                           grf->WorkCount() == 1);
    DocNewMnu->setEnabled(A_NewPhoto->isEnabled());
    DocNewMnu->setVisible(A_NewPhoto->isVisible());
    TBXSubmenuItem1->setToolButtonStyle(ShowCaptionsMnu->isChecked() ? Qt::ToolButtonTextBesideIcon
                                                                      : Qt::ToolButtonFollowStyle);
}

void TTbMgrDoc::RefreshRights(const IRightsMgrPtr& Rights)
{
    TMapToolBar::RefreshRights(Rights);
    const std::shared_ptr<ILayerGRF> grf = grfLayer();
    const IGrfAppInterfacePtr app = grf ? grf->GetApp() : nullptr;
    // No layer, no application or no right to edit documents hides the action. UpdateControls
    // reads this visibility, so a hidden action is also disabled there.
    A_NewPhoto->setVisible(app && app->GetActionPermited(dbaDocumentsEdit));
}

void TTbMgrDoc::Activate()
{
    TMapToolBar::Activate();
    // The command belongs to the layer and is looked up by its name at each activation; it may be
    // missing.
    QAction* edit = AppAction(DbActionName(dbaDocumentsEdit));
    // The item stands for the layer's command; a press runs that command.
    disconnect(DocEditMnu, &QAction::triggered, nullptr, nullptr);
    // The earlier connection has to go first: after two activations a single press would otherwise
    // run the command twice.
    if (edit) {
        connect(DocEditMnu, &QAction::triggered, edit, &QAction::trigger);
        DocEditMnu->setIcon(edit->icon());
        DocEditMnu->setEnabled(edit->isEnabled());
        // The item follows the command's enabled state from now on. DocEditMnu is the context
        // object, so the connection ends when the item is destroyed.
        connect(edit, &QAction::changed, DocEditMnu, [this, edit] { DocEditMnu->setEnabled(edit->isEnabled()); });
    }
    DocEditMnu->setProperty("BoundAction", edit ? edit->objectName() : QString());
    DocEditMnu->setText(QStringLiteral("Předchozí"));
    DocEditMnu->setShortcut(QKeySequence());
}

// This overload and its saving counterpart keep the look of the bar in the section given by the
// caller; the overloads without a section keep the program settings under CfgSection.
void TTbMgrDoc::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolBar::LoadConfiguration(Cfg, Section);
    ShowCaptionsMnu->setChecked(Cfg->ReadBoolean(Section, cShowCaptions, true));
}

void TTbMgrDoc::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolBar::SaveConfiguration(Cfg, Section);
    Cfg->WriteBoolean(Section, cShowCaptions, ShowCaptionsMnu->isChecked());
}

void TTbMgrDoc::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg)
{
    if (!Cfg)
        return;
    // The registered callback can outlive the bar. The guarded pointer is then null and the
    // callback does nothing.
    const QPointer<TTbMgrDoc> self = this;
    Cfg->RegisterFrame(CfgSection(), QStringLiteral("Mapové vrstvy\\Aplikační soubory\\Připojování fotek k objektu"),
                       TOnActivateCfgUniFrame([self](ICfgUniFrame& Frame) {
                           if (self)
                               self->MgrDocConfigurationActivated(Frame);
                       }),
                       QStringLiteral("Připojování fotek k objektu"));
}

// The names given to the fields are the keys that LoadConfiguration and SaveConfiguration use;
// renaming one here alone would cut the field off from its setting.
void TTbMgrDoc::MgrDocConfigurationActivated(ICfgUniFrame& Frame) const
{
    // This desktop names programs by their files: the program is a file item.
    Frame.Text(0, 0, QStringLiteral("PhotosExe"), QStringLiteral("Fotografický program"), QString(), 1024, 300, false,
               QString());
    Frame.Text(1, 0, QStringLiteral("PhotosProcs"), QStringLiteral("Název procesu"),
               QStringLiteral("Název procesu aplikace, která ovládá fotoaparát"), 255, 200, false, QString());
    Frame.Directory(2, 0, QStringLiteral("PhotosDir"), QStringLiteral("Umístění nových fotografií"), QString(), 300,
                    QString());
    Frame.Check(3, 0, QStringLiteral("PhotosDel"), QStringLiteral("Originalní fotky po uložení mazat"), QString(),
                FCfg.PhotosDel);
    Frame.Numeric(4, 0, QStringLiteral("PhotosDelay"), QStringLiteral("Zpoždění pro zpracování fotek"),
                  QStringLiteral("Zpoždění mezi ukončením foto programu a uložením fotek k objektu"), 1000, 60000, 100,
                  80, QStringLiteral("[ms]"), FCfg.PhotosDelay);
    Frame.Numeric(5, 0, QStringLiteral("AppDelay"), QStringLiteral("Zpoždění volání foto programu"),
                  QStringLiteral("Zpoždění pro vyvolání foto programu"), 50, 20000, 10, 80, QStringLiteral("[ms]"),
                  FCfg.AppDelay);
}

void TTbMgrDoc::LoadConfiguration(const IMapCfgStoragePtr& Cfg)
{
    const QString s = CfgSection();
    // A fresh record supplies the defaults, so a missing key returns to its default and does not
    // keep the value from an earlier load.
    const tMgrDocCfg d;
    FCfg.PhotosExe = Cfg->ReadString(s, QStringLiteral("PhotosExe"), d.PhotosExe);
    FCfg.PhotosProcs = Cfg->ReadString(s, QStringLiteral("PhotosProcs"), d.PhotosProcs);
    FCfg.PhotosDir = Cfg->ReadString(s, QStringLiteral("PhotosDir"), d.PhotosDir);
    FCfg.PhotosDel = Cfg->ReadBoolean(s, QStringLiteral("PhotosDel"), d.PhotosDel);
    FCfg.PhotosDelay = Cfg->ReadWord(s, QStringLiteral("PhotosDelay"), d.PhotosDelay);
    FCfg.AppDelay = Cfg->ReadWord(s, QStringLiteral("AppDelay"), d.AppDelay);
}

void TTbMgrDoc::SaveConfiguration(const IMapCfgStoragePtr& Cfg) const
{
    const QString s = CfgSection();
    Cfg->WriteString(s, QStringLiteral("PhotosExe"), FCfg.PhotosExe);
    Cfg->WriteString(s, QStringLiteral("PhotosProcs"), FCfg.PhotosProcs);
    Cfg->WriteString(s, QStringLiteral("PhotosDir"), FCfg.PhotosDir);
    Cfg->WriteBoolean(s, QStringLiteral("PhotosDel"), FCfg.PhotosDel);
    Cfg->WriteWord(s, QStringLiteral("PhotosDelay"), FCfg.PhotosDelay);
    Cfg->WriteWord(s, QStringLiteral("AppDelay"), FCfg.AppDelay);
}

void TTbMgrDoc::ShowCaptionsMnuClick()
{
    // The action has toggled its own check mark already.
    UpdateControls();
}

// Ends the processing delay, called by the timer or earlier by waitFor. Stopping the timer
// prevents a second call from its timeout when waitFor came first.
void TTbMgrDoc::tmrFilesTimer()
{
    tmrFiles->stop();
    FReady = true;
}

// Flag is a reference because it changes during the loop, through handled events or tmrFilesTimer;
// a copy would never become true. The result is false when the application is closing, even if the
// flag is set by then, and callers must then leave at once.
bool TTbMgrDoc::waitFor(const bool& Flag)
{
    while (!Flag && !IsAppState(asClosing)) {
        if (IntervalElapsed(cFlagPollMs))
            QCoreApplication::processEvents();
        // The processing delay is measured on the clock, so that a test's
        // clock ends it without waiting for the timer.
        if (&Flag == &FReady && tmrFiles->isActive() && Clock()->UtcMSecsSinceEpoch() >= FReadyAt)
            tmrFilesTimer();
        // Sleeps 10 ms per round, so the loop does not take up the processor while events are
        // handled at the slower pace.
        if (!Flag)
            PauseMs(cFlagPollMs / 10);
    }
    return !IsAppState(asClosing);
}

// All checks that can refuse the run come before the program starts, and each ends with its own
// message, except a missing layer, which ends silently. The handling of events lets other code run
// in between, so nothing about the layer is read before the first round of it.
void TTbMgrDoc::A_NewPhotoExecute()
{
    PauseMs(250);
    QCoreApplication::processEvents();
    PauseMs(250);
    const std::shared_ptr<ILayerGRF> grf = grfLayer();
    if (!grf)
        return;
    const IGrfAppInterfacePtr app = grf->GetApp();
    QString message;
    // The button's state may be out of date, so the layer's application is asked again and
    // supplies the text of the refusal.
    if (app && !app->AcceptAction(dbaDocumentsEdit, message)) {
        MessageWarningFmt(QStringLiteral("%s"), {message});
        return;
    }
    if (FCfg.PhotosExe.isEmpty()) {
        MessageError(QStringLiteral("Není zadán program na pořizování fotodokumentace"));
        return;
    }
    // A path that exists but is a folder is refused as well, since only a file can be started.
    const QFileInfo exe(FCfg.PhotosExe);
    if (!exe.isFile()) {
        MessageError(QStringLiteral("Program na pořizování fotodokumentace nebyl nalezen"));
        return;
    }
    if (FCfg.PhotosDir.isEmpty()) {
        MessageError(QStringLiteral("Není zadáno umístění nově pořízené fotodokumentace"));
        return;
    }
    if (!QFileInfo(FCfg.PhotosDir).isDir()) {
        MessageError(QStringLiteral("Zadané umístění pořízených fotografií není platné"));
        return;
    }
    QCoreApplication::processEvents();
    // The folder's access time is not kept current on Linux (relatime,
    // noatime) and would let old photos count as new: the run starts now.
    FStartTime = QDateTime::fromMSecsSinceEpoch(Clock()->UtcMSecsSinceEpoch(), TimeZone());
    // This desktop starts the program itself and is back at once.
    FGisAct = true;
    // Tested before the start, so that no photos are taken without an object to attach them to.
    const TGrfIdt object = grf->WorkFirstIdt();
    if (object.IsNull()) {
        MessageWarning(QStringLiteral("Objekt není vybrán !"));
        return;
    }
    QString error;
    // The program gets no arguments. A null result means it did not start, and nothing has to be
    // ended then.
    const std::unique_ptr<QProcess> program = StartProgramUntilIdle(FCfg.PhotosExe, {}, error);
    if (!program) {
        MessageError(QStringLiteral("Chyba při vykonávání programu: ") + FCfg.PhotosExe);
        return;
    }
    PauseMs(1000);
    // The program we started first, then every other process of ours that
    // runs the program's file.
    EndStartedProgram(*program);
    // The absolute path is used both to find the processes and to end them, so another program
    // with the same file name in a different folder is not meant.
    for (const uint32_t id : GetProgramProcessIds(exe.absoluteFilePath()))
        TerminateProgramProcess(id, exe.absoluteFilePath());
    if (IsAppState(asClosing))
        return;

    // Paths and the flag left from an earlier run are cleared before the timer starts; an old
    // FReady would end the wait at once.
    Fotos.clear();
    FReady = false;
    tmrFiles->setInterval(FCfg.PhotosDelay);
    // The same delay is kept twice, as the timer's interval and as a clock time: with 5000 ms and
    // a clock at 20000 the wait ends at 25000, or earlier if the timer fires first.
    FReadyAt = Clock()->UtcMSecsSinceEpoch() + FCfg.PhotosDelay;
    tmrFiles->start();
    // FGisAct was set before the start, so the second wait normally passes straight through.
    // Either wait ends the run when the application closes.
    if (!waitFor(FReady) || !waitFor(FGisAct))
        return;

    collectCandidates();
    if (Fotos.isEmpty())
        return;
    QList<QDateTime> times;
    // Fills times with one entry per path in Fotos; storePhotos relies on equal indexes.
    keepNewPhotos(times);
    storePhotos(times);
}

// Appends to Fotos, which the caller has cleared. Subfolders are not entered, while hidden and
// system files are taken too.
void TTbMgrDoc::collectCandidates()
{
    const QDir dir(FCfg.PhotosDir);
    for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*")}, QDir::Files | QDir::Hidden | QDir::System,
                                                QDir::NoSort)) {
        const QString path = f.absoluteFilePath();
        if (!path.trimmed().isEmpty() && isPictureFile(path))
            Fotos << path;
    }
}

// Rejected paths are emptied and not removed, and each gets an invalid time, so that Fotos and
// Times keep the same length and order.
void TTbMgrDoc::keepNewPhotos(QList<QDateTime>& Times)
{
    const QString start = timeText(FStartTime);
    Times.clear();
    for (QString& path : Fotos) {
        const QFileInfo f(path);
        const QDateTime written = f.exists() ? f.lastModified() : QDateTime();
        // The text test rejects the whole second of the start, the last test everything older.
        // With a start at 10:00:05.200, a file written at 10:00:05.900 is dropped and one from
        // 10:00:06.100 is kept.
        if (!isPictureFile(path) || !written.isValid() || timeText(written) == start || written <= FStartTime) {
            path.clear();
            Times << QDateTime();
        } else {
            Times << written;
        }
    }
}

// Works in two layers: files already attached to the object are passed over, the others get a free
// name and are loaded through the link file. Times must come from keepNewPhotos, as it is read by
// the index of Fotos.
void TTbMgrDoc::storePhotos(const QList<QDateTime>& Times)
{
    const std::shared_ptr<ILayerGRF> grf = grfLayer();
    const TGrfIdt object = grf->WorkFirstIdt();
    const QString database = grf->WorkDatabaseName();
    // Links and documents are opened under the same name, the work table's with a suffix: Lamps
    // gives Lamps_Doc.
    const QString table = grf->WorkTableName() + QStringLiteral("_Doc");
    const QString password = grf->WorkPassword();
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const QString session = ida ? ida->GetDefaultSession() : QString();
    TIdaError error;
    // Both files must open before anything is stored; a failure of either ends here with its own
    // message and leaves the photos in their folder.
    const IDocumentLinkFilePtr links = TDocumentLinkFile::Open(session, database, table, password, true, error);
    if (!links) {
        MessageOpenError(QStringLiteral("dokumentace (link)"), database, table, error);
        return;
    }
    const IDocumentSiteFilePtr store = TDocumentSiteFile::Open(session, database, table, password, true, error);
    if (!store) {
        MessageOpenError(QStringLiteral("dokumentace (umístění)"), database, table, error);
        return;
    }
    // The object's links are read once, before the loop, and only if it has at least one picture.
    // Photos attached in this run are therefore not among them.
    const TDocumentLinkRecs present =
        links->CountDocs(object, TDocumentTypesMask(1u << dtPicture), QStringLiteral("*")) >= 1
            ? links->ReadDocRecs(object)
            : TDocumentLinkRecs();

    ProgressInit(pmProgress, int(Fotos.size()), QStringLiteral("Ukládání fotodokumentace do databáze"),
                 QStringLiteral("Chcete skutečně přerušit průběh?"));
    // The destructor ends the progress on every way out of the function. As block is declared
    // later, it is destroyed first, while the progress still runs.
    struct TProgressEnd
    {
        ~TProgressEnd() { ProgressDone(); }
    } progressEnd;
    const TArchiveMemoryBlock block(QStringLiteral("Přidávání nové fotodokumentace"), {database});
    int stored = 0;
    for (qsizetype i = 0; i < Fotos.size(); ++i) {
        QString path = Fotos[i];
        if (path.isEmpty())
            continue;
        const QFileInfo file(path);
        const QString name = file.fileName();
        const int64_t size = file.exists() ? file.size() : 0;
        bool attached = false;
        for (const TDocumentLinkRec& r : present) {
            TDocumentSiteRec head;
            // A file counts as attached when a picture has the same name regardless of case, the
            // same size and the same acquisition second. Dividing by 1000 drops the milliseconds:
            // 5200 and 5900 both give 5. A document without an acquisition date never matches.
            if (r.Doc.Site.isEmpty() && store->ReadHead(int32_t(r.Doc.Id), head) && head.DocType == dtPicture &&
                head.SourceName.compare(name, Qt::CaseInsensitive) == 0 && head.Size == size &&
                head.AcquisitionDate != 0 &&
                DateTimeToQDateTime(head.AcquisitionDate).toMSecsSinceEpoch() / 1000 ==
                    Times[i].toMSecsSinceEpoch() / 1000) {
                attached = true;
                break;
            }
        }
        if (!attached) {
            QString target = name;
            TDocumentSiteRec same;
            // Tries names until the store knows none like it. Each try starts from the original
            // name, so the numbers do not pile up: foto.jpg may become foto4821.jpg and then
            // foto7130.jpg.
            while (store->FindDoc(0, target, same)) {
                const QFileInfo t(name);
                const QString ext = t.suffix().isEmpty() ? QString() : QLatin1Char('.') + t.suffix();
                // The upper bound is exclusive, so the number runs from 1000 to 9998.
                // completeBaseName keeps inner dots, as in a.b.jpg.
                target = t.completeBaseName() + QString::number(QRandomGenerator::global()->bounded(1000, 9999)) + ext;
            }
            if (target.compare(name, Qt::CaseInsensitive) != 0) {
                // The file itself is renamed in its folder, because Load is given only a path. If
                // that fails, path still names the existing file and is loaded under its old name.
                const QString renamed = file.absoluteDir().filePath(target);
                if (QFile::rename(path, renamed))
                    path = renamed;
            }
            const TReadResult result =
                links->Load(object, QString(), QString(), path, pmProgress,
                            QStringLiteral("Načtení fotky: ") + QFileInfo(path).fileName(), gcsOverwriteAll,
                            gcsOverwriteAll, gcsOverwriteAll, gcsSkipAll);
            // Only a photo stored in this run is counted and, if so configured, deleted. One that
            // failed to load or was attached before stays in the folder.
            if (result == lrOK) {
                ++stored;
                if (FCfg.PhotosDel)
                    QFile::remove(path);
            }
        }
        ProgressIncrement();
        // Asked between files, so an interruption never cuts the handling of one photo short;
        // those stored so far are still reported below.
        if (ProgressInterrupted())
            break;
    }
    if (stored > 0)
        OptionalInfoMsg(QStringLiteral("Tvorba\\Fotodokumentace"),
                        QStringLiteral("Počet připojených fotek: ") + QString::number(stored));
}

// Registers the bar at most once, since an existing one is searched for first; without a GUI
// nothing happens.
void TTbMgrDoc::RegisterOnGui()
{
    TMapGUI* gui = MapGUI();
    if (gui && !gui->FindToolBar(TTbMgrDoc::staticMetaObject))
        gui->RegisterToolBar<TTbMgrDoc>();
}

void TTbMgrDoc::Register()
{
    // The bar is searched for when a part is called and not when it is registered, so Register may
    // run before the bar exists. Without a bar each of the three parts does nothing.
    const auto bar = [] {
        TMapGUI* gui = MapGUI();
        return gui ? qobject_cast<TTbMgrDoc*>(gui->FindToolBar(TTbMgrDoc::staticMetaObject)) : nullptr;
    };
    TCfgMgr::TCfgPart part;
    part.Enabled = &IsMgrDocEnabled;
    part.Load = [bar](const IMapCfgStoragePtr& Cfg) {
        if (TTbMgrDoc* b = bar())
            b->LoadConfiguration(Cfg);
    };
    part.Save = [bar](const IMapCfgStoragePtr& Cfg) {
        if (TTbMgrDoc* b = bar())
            b->SaveConfiguration(Cfg);
    };
    part.Register = [bar](const ICfgRegPtr& Reg) {
        if (TTbMgrDoc* b = bar())
            b->RegisterConfiguration(Reg);
    };
    TCfgMgr::AddPart(QStringLiteral("TTbMgrDoc"), part);
}
