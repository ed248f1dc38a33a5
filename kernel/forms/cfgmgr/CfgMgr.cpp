/*
 * Moves one user's settings between the configuration record, this manager's own fields and the
 * services reached through Map. A load reads the record into a temporary storage, takes the
 * environment and document settings from it and passes the same storage to each present service; a
 * save collects in the other direction into a new storage and writes it for the logged-in user.
 * The window layout travels apart, in FDyn, which lives as long as the manager. Reading, writing
 * and the dialog pages meet only through equal section and key names, so a key has to change in
 * all three. Activate must run before change notices lead to delayed saves or server messages to
 * reloads, and Deactivate ends both.
 */
#include "kernel/forms/cfgmgr/CfgMgr.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/forms/cfgdb/MapCfgFile.h"

#include <QMainWindow>
#include <QScopeGuard>

#include <algorithm>
#include <initializer_list>

// The backslash nests one section in another. Loading, saving and page registration all use these
// constants, so a new name here leaves values stored under the old one unread, and the defaults
// apply.
const QString TCfgMgr::SectionEnvironment = QStringLiteral("Environment");
const QString TCfgMgr::SectionDocuments = QStringLiteral("Environment\\Documents");
const QString TCfgMgr::SectionCollisions = QStringLiteral("Environment\\Documents\\Collisions");
const QString TCfgMgr::SectionAutoPreview = QStringLiteral("Environment\\Documents\\AutoPreview");

namespace {

// One list for the whole process, not one per manager. Being a local static, it is built at the
// first call, so a part may be added even while other global objects are still being constructed.
// The order of the list is the order in which parts load, save and register.
QList<std::pair<QString, TCfgMgr::TCfgPart>>& cfgParts()
{
    static QList<std::pair<QString, TCfgMgr::TCfgPart>> parts;
    return parts;
}

// The parts whose condition holds now, copied so that a part may add or
// remove parts while it runs.
QList<TCfgMgr::TCfgPart> enabledParts()
{
    QList<TCfgMgr::TCfgPart> result;
    // A part without an Enabled function counts as enabled. Enabled is asked while the live list
    // is being walked, so unlike Load, Save and Register it must not add or remove parts itself.
    for (const auto& p : cfgParts())
        if (!p.second.Enabled || p.second.Enabled())
            result << p.second;
    return result;
}

const QString SectionApp = QStringLiteral("App");

// Shared by all managers and empty until SetDialogExecute fills it; EditCfg tests for the empty
// function before calling.
TCfgDialogExecute& DialogExecute()
{
    static TCfgDialogExecute execute;
    return execute;
}

// The automatic preview of one kind of documents: its key, page caption and
// default, in the order of the kinds.
struct TPreviewKind
{
    // Key is the name under which the value is stored, so changing it loses the users' choice;
    // Caption is only shown and may change freely.
    const char* Key;
    const char* Caption;
};
// The position is the document kind's ordinal and also the index into TDocumentCfg::AutoPreview. A
// kind added to the enumeration needs its row at the same position here: a row too many does not
// compile, but a missing one compiles and leaves null texts.
constexpr TPreviewKind PreviewKinds[DocumentKindCount] = {
    {"None", "Nepodporovaný dokument"}, {"Picture", "Obrázek"},       {"Doc", "Dokument aplikace Word"},
    {"Xls", "Soubor aplikace Excel"},   {"Pdf", "Soubor Adobe PDF"},   {"Video", "Video soubor"},
    {"Txt", "Textový soubor"},          {"Rtf", "Soubor RTF"},         {"Html", "Soubor Html"},
    {"Calibration", "Kalibrace videa"}, {"Url", "Odkaz na adresu url"}, {"Audio", "Audio soubor"}};

// One question of the documents with its preset answers: key, caption, hint
// lines, the texts of the answers in the order of the enumeration, and the
// setting it fills.
struct TCollisionItem
{
    const char* Key;
    const char* Caption;
    // An initializer_list only refers to its array and does not own it. The arrays here last as
    // long as the table because each item is braced in place within a static table; an item
    // assembled elsewhere and kept would refer to an array already gone.
    std::initializer_list<const char*> Hint;
    // The number of texts is also the limit for a stored answer in readDocuments, and the position
    // of a text is the ordinal that is saved. Texts may be added at the end, but reordering them
    // changes the meaning of the stored answers.
    std::initializer_list<const char*> Choices;
    // A pointer to member, so that one loop can read, write or show every question without naming
    // its field.
    TTriStateCollision TDocumentCfg::*Field;
};

const char* const UsedOnAdd = "Použití: V obou seznamech dokumentace při přidávání nebo vkládání nového souboru.";

// The order of the items sets only their rows on the page, as values are found by key. The limits
// differ by item: LoadOverwrite has four answers and accepts 0 to 3, while ModifyPictures has two,
// so a stored 2 there reads as the default.
const TCollisionItem CollisionItems[] = {
    {"LoadOverwrite",
     "Přepsat načítaný dokument",
     {UsedOnAdd, "- Pokud existuje dokument se stejným jménem a cestou může být přepsán nebo ponechán v původní podobě"},
     {"Dotázat se", "Přepsat vždy", "Připojit původní vždy", "Přidat nový vždy"},
     &TDocumentCfg::LoadOverwrite},
    {"LoadResize",
     "Zmenšit načítaný obrázek",
     {UsedOnAdd, "- Pokud je nový dokument obrázek větší než \"maximální velikost obrázku\" z konfigurace,",
      "  může být obrázek převzorkován na menší rozměr, a nebo zachován v původní velikosti."},
     {"Dotázat se", "Zmenšit vždy", "Nechat vždy"},
     &TDocumentCfg::LoadResize},
    {"LoadAllowDuplicity",
     "Načítaný dokument je duplicitní",
     {UsedOnAdd, "- Pokud existuje dokument se stejným obsahem, ale jiného jména než nový dokument",
      "  Může být ignorován a připojen znovu nebo může být použit již existující dokument."},
     {"Dotázat se", "Původní vždy", "Přeskočit vždy", "Zdvojit vždy"},
     &TDocumentCfg::LoadAllowDuplicity},
    {"LoadDeleteSource",
     "Smazat načítaný dokument",
     {UsedOnAdd,
      "- Pokud je nový soubor přidán do dokumentace, může být v původním umístění vymazán a nebo ponechán."},
     {"Dotázat se", "Smazat vždy", "Nechat vždy"},
     &TDocumentCfg::LoadDeleteSource},
    {"SaveOverwrite",
     "Přepsat ukládaný dokument",
     {"Použití: V obou seznamech dokumentace při ukládání nebo exportu dokumentu do souboru.",
      "- Pokud ukládaný dokument existuje může být přepsán, přeskočen nebo uložen pod změněným jménem."},
     {"Dotázat se", "Přepsat vždy", "Přeskočit vždy", "Přejmenovat vždy"},
     &TDocumentCfg::SaveOverwrite},
    {"ModifyPictures",
     "Změny obrázků",
     {"Použití: V obou seznamech dokumentace při úpravě obrázků.", "- Povolit změnu (převzorkování) obrázku."},
     {"Dotázat se", "Provést vždy"},
     &TDocumentCfg::ModifyPictures},
    {"PasteOverwrite",
     "Přepsat vkládaný dokument",
     {"Použití: V obou seznamech dokumentace při vkládání dokumentů z jiného úložiště nebo ze souboru.",
      "- Pokud vkládaný dokument existuje, může jej nový dokument přepsat nebo operaci přeskočit",
      "  a nechat v úlořišti původní dokument."},
     {"Dotázat se", "Přepsat vždy", "Přeskočit vždy"},
     &TDocumentCfg::PasteOverwrite},
    {"PasteCopy",
     "Zkopírovat dokument vkládaného odkazu",
     {"Použití: V seznamu vazeb dokumentace při vkládání vazeb, nebo při vkládání objektu ve funcki \"Vložit\".",
      "- Pokud vkládaný odkaz na dokument odkazuje na dokument, který ještě není v primárním",
      "  úložišti ani v připojených úložištích, musí se dokument zkopírovat do primárního úložiště,",
      "  nebo se odkaz nevloží"},
     {"Dotázat se", "Zkopírovat vždy", "Přeskočit vždy"},
     &TDocumentCfg::PasteCopy},
    {"PasteLink",
     "Připojit dokumenty vkládaného objektu",
     {"Použití: Ve funci \"Vložit\" nebo \"Vložit do aktivní vrstvy\".",
      "- Pokud vkládaný objekt obsahuje odkazy na dokumenty, mohou se tyto",
      "  připojit k novému objektu nebo nechat objekt bez dokumentů."},
     {"Dotázat se", "Připojit vždy", "Přeskočit vždy"},
     &TDocumentCfg::PasteLink}};

// The literals are converted as UTF-8, which the accented Czech letters need.
QStringList Texts(std::initializer_list<const char*> List)
{
    QStringList result;
    for (const char* text : List)
        result << QString::fromUtf8(text);
    return result;
}

// The lines of a hint, one under the other in the tool tip.
QString HintLines(std::initializer_list<const char*> Lines) { return Texts(Lines).join(QLatin1Char('\n')); }

// A stored choice: its ordinal when one of the Count choices, else Default
// (a stored byte is read as a whole number, so that 256 is no 0).
template <class E>
E ReadChoice(const IMapCfgStoragePtr& Cfg, const QString& Section, const QString& Key, E Default, int Count)
{
    // The range is tested on the whole number before the cast to E, so E needs ordinals running
    // from 0 without gaps. With a Count of 4, a stored 3 is accepted, while 4 and -1 give Default.
    // Default itself is not checked.
    const int32_t value = Cfg->ReadInteger(Section, Key, int32_t(Default));
    return value >= 0 && value < Count ? E(value) : Default;
}

// A stored unsigned number; Default for a text that is none.
uint32_t ReadUnsigned(const IMapCfgStoragePtr& Cfg, const QString& Section, const QString& Key, uint32_t Default)
{
    // Only Exception is caught here; other kinds of error pass on to the caller.
    try {
        return Cfg->ReadCardinal(Section, Key, Default);
    } catch (const Exception&) {
        return Default;
    }
}

uint32_t LoggedInUser()
{
    // Returns 0 both when nobody is logged in and when Map or the administration service does not
    // exist. As 0 is also the number of the default record, callers must test for it before they
    // read or write a record.
    const ISysAdminMgrPtr sysAdmin = Map ? Map->GetSysAdmin() : nullptr;
    return sysAdmin ? sysAdmin->ActiveUser() : 0;
}

IMapMainForm* MainForm()
{
    // The local reference to the GUI ends on return and the form comes back as a plain pointer, so
    // callers use it at once and do not keep it. Null stands for a missing Map, GUI or form.
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    return gui ? gui->GetMainForm() : nullptr;
}

} // namespace

// How long after a change of the configuration it is stored: the changes of
// one action (a dialog's several files) go together.
constexpr int cChangedSaveDelayMs = 400;

// FDyn is created once and never replaced, only filled or cleared. Activate publishes its INI
// object and Deactivate recognises it by comparing the pointers, which relies on this.
TCfgMgr::TCfgMgr() : FDyn(TMapCfgStorage::Create()) {}

// The test matters for a manager that was never activated: Deactivate clears the global change
// hook without asking whose it is, and would cut off another manager that is active.
TCfgMgr::~TCfgMgr()
{
    // The reload handler and the published INI view point into this manager.
    if (FActive)
        Deactivate();
}

TCfgDialogExecute TCfgMgr::SetDialogExecute(TCfgDialogExecute Execute)
{
    // After the swap the parameter holds the former function, which the caller can keep and
    // install again later.
    std::swap(DialogExecute(), Execute);
    return Execute;
}

// Changes the value in memory only; it reaches the record with the next SaveConfiguration, as no
// delayed save is started from here.
void TCfgMgr::SetJpegQuality(TJpegQuality Value) { FJpegQuality = std::min<TJpegQuality>(Value, 100); }

void TCfgMgr::Activate()
{
    DesktopIniFile = FDyn->GetIniFileObject();
    FActive = true;
    // Created at the first activation only. A later Activate reuses the timer, since connecting
    // again would run saveChanged twice for each timeout.
    if (!FSaveTimer) {
        FSaveTimer = std::make_unique<QTimer>();
        // Starting a running single-shot timer begins its wait again, so changes at 0, 300 and 600
        // ms lead to one save at 1000 ms.
        FSaveTimer->setSingleShot(true);
        FSaveTimer->setInterval(cChangedSaveDelayMs);
        // The lambda holds a plain this pointer, which is enough because the manager owns the
        // timer and the connection dies with it.
        QObject::connect(FSaveTimer.get(), &QTimer::timeout, [this] { saveChanged(); });
    }
    // A single global hook: the manager activated last receives the change notices.
    ConfigurationChangedHook = [this] {
        if (FActive)
            FSaveTimer->start();
    };
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    // Held weakly, so the manager does not keep the client alive, yet Deactivate can unregister
    // from the very client used here even if Map offers another by then.
    FAsc = asc;
    FGui = Map ? Map->GetGUI() : nullptr;
    // The message number and text are ignored; its arrival alone causes a full reload.
    if (asc)
        asc->SetReceiveMessage(mtUpdateCfg, [this](uint32_t, const QString&) { reloadFromServer(); });
}

void TCfgMgr::Deactivate()
{
    // If the client is already gone, there is no handler left to remove. Otherwise the handler
    // must go, as it holds a plain pointer to this manager.
    if (const IAscPtr asc = FAsc.lock())
        asc->SetReceiveMessage(mtUpdateCfg, {});
    FAsc.reset();
    // Cleared only while it is still this manager's object, so that a view published by another
    // one in the meantime stays in place.
    if (DesktopIniFile == FDyn->GetIniFileObject())
        DesktopIniFile = nullptr;
    FActive = false;
    ConfigurationChangedHook = nullptr;
    // A save still waiting is dropped, not carried out. Whoever needs the last changes calls
    // SaveConfiguration before deactivating.
    if (FSaveTimer)
        FSaveTimer->stop();
}

void TCfgMgr::saveChanged()
{
    if (!FActive || LoggedInUser() == 0)
        return;
    // A logout or the program's close stores the configuration itself; a
    // login in progress and a tracked process are waited for.
    if (IsAppState(asClosing))
        return;
    // The definition editor's world keeps its own settings; what the
    // program's windows and tools hold is stored once they are back.
    const IMapGUIPtr own = FGui.lock();
    // False when the GUI remembered at activation no longer exists or was never there; the save is
    // then not held back for this reason.
    const bool standIn = own && Map && Map->GetGUI() != own;
    // Starting the timer again turns the wait into a repeated check, every 400 ms, until none of
    // the three conditions holds. The change is therefore postponed and not lost.
    if (IsAppState(asStarting) || IsAppState(asProcess) || standIn) {
        FSaveTimer->start();
        return;
    }
    SaveConfiguration(true);
}

void TCfgMgr::reloadFromServer()
{
    // Runs from the message poll: an error is shown, never thrown into it.
    try {
        // Loads without the desktop, so the window layout held in FDyn stays as the user has it.
        // When the table cannot be opened, the error comes before any setting is read, and the
        // former settings remain in force.
        LoadConfiguration(false);
    } catch (const Exception& e) {
        MessageError(e.Message());
        return;
    }
    // Reached only after a successful load, so that the program refreshes from the new values.
    if (Map)
        Map->RefreshCfg();
}

void TCfgMgr::RegisterRights(const IRightsRegPtr& Rights)
{
    if (!Rights)
        return;
    Rights->RegisterRight({QStringLiteral("Settings"), QStringLiteral("Cfg"), QStringLiteral("SaveDefault")},
                          sgAdministrators,
                          {QStringLiteral("Nastavení"), QStringLiteral("Konfigurace"), QStringLiteral("Ulož standard")});
    // EditCfg asks for this right by the same three names; a change here has to be made there too.
    Rights->RegisterRight({QStringLiteral("Settings"), QStringLiteral("Cfg"), QStringLiteral("Edit")}, sgUsers,
                          {QStringLiteral("Nastavení"), QStringLiteral("Konfigurace"), QStringLiteral("Editace")});
}

void TCfgMgr::readEnvironment(const IMapCfgStoragePtr& Cfg)
{
    const QString& env = SectionEnvironment;
    // The defaults of the environment stand in three places: here, in FillEnvironmentPage and at
    // the fields in the class. They must agree, or the dialog would show another value for a
    // missing key than the program uses.
    FDesktopSave = Cfg->ReadBoolean(env, QStringLiteral("Save"), true);
    FDesktopDeleteOnce = Cfg->ReadBoolean(env, QStringLiteral("DeleteOnce"), false);
    FAngleFormat = Cfg->ReadMapAngleFormat(env, QStringLiteral("AngleFormat"), afDeg);
    // The limit is the last format's ordinal plus one. A format added behind cfWGSsec reads as the
    // default until this limit and the list of texts on the page are extended.
    FCoordFormat = ReadChoice(Cfg, env, QStringLiteral("CoordFormat"), cfJTSKmm, cfWGSsec + 1);
    // Clamped, not replaced by the default: a stored 150 becomes 100 and -5 becomes 0, while only
    // a missing key gives 85.
    FJpegQuality = TJpegQuality(std::clamp(Cfg->ReadInteger(env, QStringLiteral("JpegQuality"), 85), 0, 100));
    // Written back as one byte: a size outside 50..200 would not survive
    // the next save (300 would come back as 44).
    FControlSize = std::clamp(Cfg->ReadInteger(env, QStringLiteral("ControlSize"), 100), 50, 200);
}

void TCfgMgr::readDocuments(const IMapCfgStoragePtr& Cfg)
{
    // The fallbacks come from a fresh object and not from the current FDoc, so a key missing at a
    // reload returns to its default instead of keeping the earlier value.
    const TDocumentCfg defaults;
    // Zero is a valid value, described on the page as no size limit, so it is not treated as
    // missing.
    FDoc.MaxDocumentSize = ReadUnsigned(Cfg, SectionDocuments, QStringLiteral("MaxDocumentSize"), defaults.MaxDocumentSize);
    FDoc.MaxPictureSize = ReadUnsigned(Cfg, SectionDocuments, QStringLiteral("MaxPictureSize"), defaults.MaxPictureSize);
    FDoc.VideoPlugin = ReadChoice(Cfg, SectionDocuments, QStringLiteral("VideoPlugin"), defaults.VideoPlugin,
                                  VideoPluginCount);
    FDoc.VideoAutoStart = Cfg->ReadBoolean(SectionDocuments, QStringLiteral("VideoAutoStart"), defaults.VideoAutoStart);
    FDoc.UseInternalFLVPlayer =
        Cfg->ReadBoolean(SectionDocuments, QStringLiteral("UseInternalFLVPlayer"), defaults.UseInternalFLVPlayer);
    FDoc.NewDocumentDlg = Cfg->ReadBoolean(SectionCollisions, QStringLiteral("NewDocumentDlg"), defaults.NewDocumentDlg);
    // An answer is valid only when its page offers it: a two-way question's
    // page may offer fewer answers than its type has.
    for (const TCollisionItem& item : CollisionItems)
        FDoc.*item.Field = ReadChoice(Cfg, SectionCollisions, QString::fromUtf8(item.Key), defaults.*item.Field,
                                      int(item.Choices.size()));
    // The default is taken per kind, at the same index as the key.
    for (int i = 0; i < DocumentKindCount; ++i)
        FDoc.AutoPreview[i] =
            Cfg->ReadBoolean(SectionAutoPreview, QString::fromUtf8(PreviewKinds[i].Key), defaults.AutoPreview[i]);
}

// Counterpart of readEnvironment, with the same keys and matching types. The false that
// LoadConfiguration puts into FDesktopDeleteOnce after emptying the desktop enters the record
// here.
void TCfgMgr::writeEnvironment(const IMapCfgStoragePtr& Cfg) const
{
    const QString& env = SectionEnvironment;
    Cfg->WriteBoolean(env, QStringLiteral("Save"), FDesktopSave);
    Cfg->WriteBoolean(env, QStringLiteral("DeleteOnce"), FDesktopDeleteOnce);
    Cfg->WriteMapAngleFormat(env, QStringLiteral("AngleFormat"), FAngleFormat);
    Cfg->WriteByte(env, QStringLiteral("CoordFormat"), uint8_t(FCoordFormat));
    Cfg->WriteByte(env, QStringLiteral("JpegQuality"), FJpegQuality);
    // The cast loses nothing, because the field is set only by its initial 100 and by the clamp to
    // 50..200, and a byte reaches 255.
    Cfg->WriteByte(env, QStringLiteral("ControlSize"), uint8_t(FControlSize));
}

void TCfgMgr::writeDocuments(const IMapCfgStoragePtr& Cfg) const
{
    Cfg->WriteCardinal(SectionDocuments, QStringLiteral("MaxDocumentSize"), FDoc.MaxDocumentSize);
    Cfg->WriteCardinal(SectionDocuments, QStringLiteral("MaxPictureSize"), FDoc.MaxPictureSize);
    Cfg->WriteByte(SectionDocuments, QStringLiteral("VideoPlugin"), uint8_t(FDoc.VideoPlugin));
    Cfg->WriteBoolean(SectionDocuments, QStringLiteral("VideoAutoStart"), FDoc.VideoAutoStart);
    Cfg->WriteBoolean(SectionDocuments, QStringLiteral("UseInternalFLVPlayer"), FDoc.UseInternalFLVPlayer);
    Cfg->WriteBoolean(SectionCollisions, QStringLiteral("NewDocumentDlg"), FDoc.NewDocumentDlg);
    // Stores the ordinal of the answer, which readDocuments checks against the number of texts of
    // the same item.
    for (const TCollisionItem& item : CollisionItems)
        Cfg->WriteByte(SectionCollisions, QString::fromUtf8(item.Key), uint8_t(FDoc.*item.Field));
    for (int i = 0; i < DocumentKindCount; ++i)
        Cfg->WriteBoolean(SectionAutoPreview, QString::fromUtf8(PreviewKinds[i].Key), FDoc.AutoPreview[i]);
}

void TCfgMgr::LoadConfiguration(bool Dyn)
{
    // A separate storage for the settings; the desktop goes into FDyn. It starts empty, so
    // whatever the record does not supply is read as a default by those who take their parts from
    // it.
    const IMapCfgStoragePtr cfg = TMapCfgStorage::Create();
    IMapCfgFilePtr file;
    TMapCfgFile::Open(false, file);
    // Closed when done: the table is not left to its release.
    const auto closeFile = qScopeGuard([&file] {
        if (file)
            file->Close();
    });
    // Raised before any field or service is touched, so a failed opening leaves the running
    // configuration as it was.
    if (!file)
        RaiseMsg(QStringLiteral("Chyba při otevření souboru konfigurace"));

    // Nobody logged in has no record; the default record (user 0) is the
    // configuration dialog's, never the running program's.
    const uint32_t user = LoggedInUser();
    if (user != 0) {
        try {
            // Null in place of the desktop storage when only the settings are wanted, so FDyn is
            // left alone.
            file->Read(user, cfg, Dyn ? FDyn : nullptr);
        } catch (const Exception& e) {
            // The login goes on with the defaults.
            WriteLogLineFmt(mtErr, QStringLiteral("TCfgMgr.LoadConfiguration: configuration of user %d not read: %s"),
                            {int64_t(user), e.Message()});
            // Drops whatever was read before the error, so that the defaults apply throughout and
            // are not mixed with half a record.
            cfg->Clear();
        }
    }
    // Called also when there is no user or no readable record, then with an empty storage.
    if (FOnLoad)
        FOnLoad(cfg, SectionApp);
    // Has to come before the next test, which acts on the DeleteOnce value just read.
    readEnvironment(cfg);

    if (FDesktopDeleteOnce && Dyn) {
        FDyn->Clear();
        // Passes null for the settings, as only the emptied desktop is to be stored. A failure is
        // logged and the login continues with the desktop already empty in memory.
        if (user != 0 && !file->Write(user, nullptr, FDyn))
            WriteLogLineFmt(mtErr, QStringLiteral("TCfgMgr.LoadConfiguration: emptied desktop of user %d not stored: %s"),
                            {int64_t(user), file->GetLastErrorStr()});
        // Lowered in memory, so that a second load does not empty the desktop again on account of
        // this field; a load still takes the flag from the record first.
        FDesktopDeleteOnce = false;
        // With its layout cleared, the window is opened maximised. The flag is added to the
        // present state, so other window states are kept.
        if (IMapMainForm* form = MainForm())
            if (QMainWindow* window = form->GetForm())
                window->setWindowState(window->windowState() | Qt::WindowMaximized);
    }
    file.reset();
    readDocuments(cfg);

    // Without Map the manager's own settings are loaded all the same; only the services are left
    // out.
    if (!Map)
        return;
    // A generic lambda, because the services have unrelated pointer types. A service that does not
    // exist is skipped.
    const auto load = [&cfg](const auto& Service, const QString& Section) {
        if (Service)
            Service->LoadConfiguration(cfg, Section);
    };
    // The section names from here on are repeated in SaveConfiguration and RegisterConfiguration.
    // They must be equal in all three, or a service would look for its values where they were not
    // written.
    load(Map->GetGRFCache(), QStringLiteral("Environment\\GrfCache"));
    if (const ILayerMgrPtr layers = Map->GetLayers())
        layers->LoadConfiguration(cfg);
    load(Map->GetViewControl(), QStringLiteral("Modes\\ViewControl"));
    load(Map->GetPaint(), QStringLiteral("Paint"));
    load(Map->GetIdent(), QStringLiteral("Modes\\Ident"));
    load(Map->GetLocalization(), QStringLiteral("Modes\\Localization"));
    // The database tools and the main form share this section with the manager, so their keys must
    // not coincide with its own, such as Save or ControlSize.
    load(Map->GetDbTools(), SectionEnvironment);
    load(Map->GetArchive(), QStringLiteral("Environment\\Archive"));
    if (IMapMainForm* form = MainForm())
        form->LoadConfiguration(cfg, SectionEnvironment);
    load(Map->GetPrint(), QStringLiteral("Modes\\Print"));
    load(Map->GetSound(), QStringLiteral("Environment\\Sound"));
    load(Map->GetSnap(), QStringLiteral("Modes\\Snap"));
    load(Map->GetOMD(), QStringLiteral("Modes"));
    // Enabled is asked at this point, after the services above have loaded. A part that is
    // disabled now gets nothing later either, until the next load.
    for (const TCfgPart& part : enabledParts())
        if (part.Load)
            part.Load(cfg);
    const IMapGUIPtr gui = Map->GetGUI();
    if (gui)
        gui->LoadCfgToolBars(cfg);
    // The desktop is applied last, once the services and tool bars have their settings.
    if (Dyn) {
        if (gui)
            gui->LoadDesktop(FDyn);
        if (const IDbToolsMgrPtr tools = Map->GetDbTools())
            tools->LoadCodeBookDesktop(FDyn);
    }
}

void TCfgMgr::SaveConfiguration(bool Dyn)
{
    // Starts empty, so it holds only what is written below; a disabled part or an absent service
    // adds nothing.
    const IMapCfgStoragePtr cfg = TMapCfgStorage::Create();
    // All writing into the storage lies between this call and EndWrite, which must come before the
    // storage is handed to the file.
    cfg->BeginWrite();
    if (FOnSave)
        FOnSave(cfg, SectionApp);
    writeEnvironment(cfg);
    writeDocuments(cfg);
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    if (Map) {
        const auto save = [&cfg](const auto& Service, const QString& Section) {
            if (Service)
                Service->SaveConfiguration(cfg, Section);
        };
        if (const ILayerMgrPtr layers = Map->GetLayers())
            layers->SaveConfiguration(cfg);
        save(Map->GetPaint(), QStringLiteral("Paint"));
        save(Map->GetGRFCache(), QStringLiteral("Environment\\GrfCache"));
        save(Map->GetLocalization(), QStringLiteral("Modes\\Localization"));
        save(Map->GetIdent(), QStringLiteral("Modes\\Ident"));
        save(Map->GetViewControl(), QStringLiteral("Modes\\ViewControl"));
        save(Map->GetDbTools(), SectionEnvironment);
        save(Map->GetArchive(), QStringLiteral("Environment\\Archive"));
        if (IMapMainForm* form = MainForm())
            form->SaveConfiguration(cfg, SectionEnvironment);
        save(Map->GetPrint(), QStringLiteral("Modes\\Print"));
        save(Map->GetSound(), QStringLiteral("Environment\\Sound"));
        save(Map->GetSnap(), QStringLiteral("Modes\\Snap"));
        save(Map->GetOMD(), QStringLiteral("Modes"));
        for (const TCfgPart& part : enabledParts())
            if (part.Save)
                part.Save(cfg);
        if (gui)
            gui->SaveCfgToolBars(cfg);
    }
    cfg->EndWrite(false);
    // The current layout is gathered into FDyn even when the user does not want it stored;
    // FDesktopSave decides only about the write to the record further down.
    if (Dyn) {
        if (gui)
            gui->SaveDesktop(FDyn);
        if (const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr)
            tools->SaveCodeBookDesktop(FDyn);
    }

    // Without a logged-in user the record would be the default one of every
    // user: nothing is written.
    const uint32_t user = LoggedInUser();
    // Tested only after gathering, so FDyn is brought up to date even when nothing goes into the
    // table.
    if (user == 0) {
        WriteLogLine(mtWrn, QStringLiteral("TCfgMgr.SaveConfiguration: nobody is logged in; nothing stored"));
        return;
    }
    IMapCfgFilePtr file;
    TMapCfgFile::Open(true, file);
    // Closed when done: the table is not left to its release.
    const auto closeFile = qScopeGuard([&file] {
        if (file)
            file->Close();
    });
    if (!file)
        return;
    // The condition groups as (Dyn and FDesktopSave): the desktop is passed only when both are
    // true, otherwise null.
    if (!file->Write(user, cfg, Dyn && FDesktopSave ? FDyn : nullptr))
        // One record: the write lands whole or not at all.
        MessageError(QStringLiteral("Chyba při zápisu záznamu konfigurace ") + file->GetLastErrorStr() +
                     QStringLiteral("<br>Nastavení uložené dříve zůstává beze změny."));
}

void TCfgMgr::RegisterConfiguration(const ICfgRegPtr& Reg)
{
    if (!Reg)
        return;
    // Called first, so the application's own pages are registered ahead of the kernel's.
    if (FOnRegister)
        FOnRegister(Reg, SectionApp, QStringLiteral("Aplikace"));
    // The first text is the storage section and the second the path of captions, nested in the
    // same way. The fill functions are static and get only the frame, so a page does not depend on
    // the values this manager holds.
    Reg->RegisterFrame(SectionEnvironment, QStringLiteral("Prostředí"), TOnActivateCfgUniFrame(&FillEnvironmentPage),
                       QStringLiteral("Prostředí"));
    Reg->RegisterFrame(SectionDocuments, QStringLiteral("Prostředí\\Dokumentace"),
                       TOnActivateCfgUniFrame(&FillDocumentsPage), QStringLiteral("Dokumentace"));
    Reg->RegisterFrame(SectionCollisions, QStringLiteral("Prostředí\\Dokumentace\\Dotazy"),
                       TOnActivateCfgUniFrame(&FillCollisionsPage), QStringLiteral("Dotazy"));
    Reg->RegisterFrame(SectionAutoPreview, QStringLiteral("Prostředí\\Dokumentace\\Automatický náhled"),
                       TOnActivateCfgUniFrame(&FillAutoPreviewPage), QStringLiteral("Automatický náhled"));
    if (!Map)
        return;
    const auto reg = [&Reg](const auto& Service, const QString& Section, const QString& Description) {
        if (Service)
            Service->RegisterConfiguration(Reg, Section, Description);
    };
    if (const ILayerMgrPtr layers = Map->GetLayers())
        layers->RegisterConfiguration(Reg);
    reg(Map->GetPaint(), QStringLiteral("Paint"), QStringLiteral("Kreslení"));
    reg(Map->GetLocalization(), QStringLiteral("Modes\\Localization"), QStringLiteral("Režimy\\Vyhledání"));
    reg(Map->GetGRFCache(), QStringLiteral("Environment\\GrfCache"), QStringLiteral("Prostředí\\Vyrovnávací paměť"));
    reg(Map->GetDbTools(), SectionEnvironment, QStringLiteral("Prostředí"));
    reg(Map->GetArchive(), QStringLiteral("Environment\\Archive"), QStringLiteral("Prostředí\\Krok zpět"));
    reg(Map->GetViewControl(), QStringLiteral("Modes\\ViewControl"), QStringLiteral("Režimy\\Ovládání pohledu"));
    reg(Map->GetIdent(), QStringLiteral("Modes\\Ident"), QStringLiteral("Režimy\\Identifikace"));
    if (IMapMainForm* form = MainForm())
        form->RegisterConfiguration(Reg, SectionEnvironment, QStringLiteral("Prostředí"));
    reg(Map->GetPrint(), QStringLiteral("Modes\\Print"), QStringLiteral("Režimy\\Tisk"));
    reg(Map->GetSound(), QStringLiteral("Environment\\Sound"), QStringLiteral("Prostředí\\Zvuky"));
    reg(Map->GetSnap(), QStringLiteral("Modes\\Snap"), QStringLiteral("Režimy\\Příchyt"));
    reg(Map->GetOMD(), QStringLiteral("Modes"), QStringLiteral("Režimy"));
    // Follows the parts enabled at the time of registration; one enabled later appears only when
    // the pages are registered again.
    for (const TCfgPart& part : enabledParts())
        if (part.Register)
            part.Register(Reg);
    if (const IMapGUIPtr gui = Map->GetGUI())
        gui->RegisterCfgToolBars(Reg);
}

void TCfgMgr::AddPart(const QString& Name, const TCfgPart& Part)
{
    // Removing first keeps names unique. A replaced part goes to the end of the list, and so
    // loads, saves and registers after the others.
    RemovePart(Name);
    cfgParts().append({Name, Part});
}

void TCfgMgr::RemovePart(const QString& Name)
{
    // An unknown name changes nothing, which AddPart relies on for a new part.
    cfgParts().removeIf([&Name](const auto& p) { return p.first == Name; });
}

bool TCfgMgr::EditCfg(const TCardinalDynArray& Users, const QString& StartFrame)
{
    const ISysAdminMgrPtr sysAdmin = Map ? Map->GetSysAdmin() : nullptr;
    const IRightsMgrPtr rights = sysAdmin ? sysAdmin->Rights() : nullptr;
    // A missing administration or rights service is treated like a missing right, so editing is
    // refused.
    if (!rights || !rights->HasRight({QStringLiteral("Settings"), QStringLiteral("Cfg"), QStringLiteral("Edit")})) {
        MessageWarning(QStringLiteral("Nemáte oprávnění k editaci konfigurace"));
        return false;
    }
    // A copy, so that the function stays alive while its dialog runs, even if another one is
    // installed meanwhile.
    const TCfgDialogExecute execute = DialogExecute();
    if (!execute) {
        WriteLogLine(mtWrn, QStringLiteral("TCfgMgr.EditCfg: no configuration dialog is installed"));
        return false;
    }
    // When the dialog does not end with OK, nobody is told to reload.
    if (!execute(Users, StartFrame))
        return false;
    // The programs of the other edited users take the new configuration.
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    // The edit has succeeded even without a server client; there is just no way to tell the other
    // programs.
    if (!asc)
        return true;
    const uint32_t self = sysAdmin->ActiveUser();
    TCardinalDynArray told;
    // Each user is told once and the editing user not at all: with user 7 editing 5, 7, 5 and 9,
    // messages go to 5 and 9 at most.
    for (const uint32_t user : Users) {
        if (user == self || told.contains(user))
            continue;
        told << user;
        const TClientData client = asc->FindClient(user);
        // A client number of 0 means that no running program was found for the user, who gets the
        // new values at the next load.
        if (client.CID != 0)
            asc->PostMessage(client.CID, mtUpdateCfg, QStringLiteral("0"));
    }
    return true;
}

// ---- pages ----------------------------------------------------------------------------

void TCfgMgr::FillEnvironmentPage(ICfgUniFrame& Frame)
{
    Frame.Check(0, 0, QStringLiteral("Save"), QStringLiteral("Ukládat nastavení pracovní plochy"), QString(), true);
    Frame.Check(1, 0, QStringLiteral("DeleteOnce"),
                QStringLiteral("Při příštím spuštění vymazat nastavení pracovní plochy"), QString(), false);
    // The place of a text in the list is the ordinal stored for it, so the texts follow the order
    // of TMapAngleFormat.
    Frame.Combo(2, 0, QStringLiteral("AngleFormat"), QStringLiteral("Formát úhlů"), QString(),
                Texts({"ve stupních", "v radiánech", "v gradech"}), 100, afDeg);
    Frame.Combo(3, 0, QStringLiteral("CoordFormat"), QStringLiteral("Formát souřadnic"), QString(),
                Texts({"JTSK na milimetry", "JTSK na centimetry", "JTSK na decimetry", "JTSK na metry",
                       "WGS84 ve stupních", "WGS84 v minutách", "WGS84 ve vteřinách"}),
                160, cfJTSKmm);
    Frame.Numeric(4, 0, QStringLiteral("JpegQuality"), QStringLiteral("Komprese formátu JPG"),
                  HintLines({"    0 .. úsporný", "100 .. kvalitní"}), 0, 100, 10, 100, QStringLiteral("%"), 85);
    // The limits 50 and 200 repeat the clamp in readEnvironment; a wider range here would offer
    // sizes that are cut back at the next load.
    Frame.Numeric(5, 0, QStringLiteral("ControlSize"), QStringLiteral("Velikost ovládacích prvků"), QString(), 50, 200,
                  10, 80, QStringLiteral("%"), 100);
}

void TCfgMgr::FillDocumentsPage(ICfgUniFrame& Frame)
{
    // The same default object as in readDocuments, so the page and the program agree on a missing
    // value without repeating numbers here.
    const TDocumentCfg defaults;
    const QString noLimit = QStringLiteral("0 - velikost bez omezení");
    Frame.Numeric(0, 0, QStringLiteral("MaxDocumentSize"), QStringLiteral("Maximální velikost připojovaného dokumentu"),
                  noLimit, 0, 1000000, 10, 80, QStringLiteral("kB"), int(defaults.MaxDocumentSize));
    Frame.Numeric(1, 0, QStringLiteral("MaxPictureSize"),
                  QStringLiteral("Maximální velikost obrázku pro automatickou úpravu"), noLimit, 0, 100000, 10, 80,
                  QStringLiteral("px"), int(defaults.MaxPictureSize));
    // The texts must match the ordinals of the plugin type, and their number VideoPluginCount,
    // which readDocuments uses as its limit.
    Frame.Combo(2, 0, QStringLiteral("VideoPlugin"), QStringLiteral("Video plugin"), QString(),
                Texts({"Windows Media Player", "RealPlayer", "QuickTime Player"}), 180, defaults.VideoPlugin);
    Frame.Check(3, 0, QStringLiteral("VideoAutoStart"), QStringLiteral("Automatické přehrávání video souborů"),
                QString(), defaults.VideoAutoStart);
    Frame.Check(4, 0, QStringLiteral("UseInternalFLVPlayer"),
                QStringLiteral("Použít interní přehrávač videosouborů FLV"), QString(), defaults.UseInternalFLVPlayer);
}

void TCfgMgr::FillCollisionsPage(ICfgUniFrame& Frame)
{
    const TDocumentCfg defaults;
    Frame.Check(0, 0, QStringLiteral("NewDocumentDlg"), QStringLiteral("Hlavičkový dialog pro nový dokument"),
                HintLines({UsedOnAdd,
                           "- Před tvorbou nového dokumentu se vyvolá hlavičkový dialog, který umožní změnit téma,",
                           "  popis, datum zpracování a poznámku nových dokumentů."}),
                defaults.NewDocumentDlg);
    // Row 0 belongs to the check box above, so the nine questions take rows 1 to 9.
    int row = 1;
    for (const TCollisionItem& item : CollisionItems)
        Frame.Combo(row++, 0, QString::fromUtf8(item.Key), QString::fromUtf8(item.Caption), HintLines(item.Hint),
                    Texts(item.Choices), 150, defaults.*item.Field);
}

void TCfgMgr::FillAutoPreviewPage(ICfgUniFrame& Frame)
{
    const TDocumentCfg defaults;
    // The kind's ordinal serves as the row, the index of the key and caption, and the index of the
    // default.
    for (int i = 0; i < DocumentKindCount; ++i)
        Frame.Check(i, 0, QString::fromUtf8(PreviewKinds[i].Key), QString::fromUtf8(PreviewKinds[i].Caption),
                    QString(), defaults.AutoPreview[i]);
}
