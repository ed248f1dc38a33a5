/*
 * Serves template requests by access: private and common templates go to one of two attached
 * tables, factory templates to a list in memory whose texts are loaded from resources. File()
 * turns an access into a table and a user number, and the table calls pass both on. Activate
 * attaches the tables and fills the factory list, so it has to run before the other calls can find
 * anything; Deactivate lets the tables go but keeps the list. Read and Write clear their failure
 * text first and set it when they fail, for ReadFailure and WriteFailure to return.
 */
#include "kernel/forms/templates/Template.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonTypes.h"
#include "kernel/base/IStream.h"
#include "kernel/base/MapInterface.h"
#include "kernel/controls/Resources.h"

namespace {

// The literals go through fromUtf8 because the Czech names hold letters outside ASCII.
TFactoryTemplate Factory(TTemplateMode Mode, const char* GroupName, const char* Name, const char* ResName,
                         bool Default = false)
{
    return TFactoryTemplate{Mode, QString::fromUtf8(GroupName), QString::fromUtf8(Name), QString::fromUtf8(ResName),
                            Default};
}

} // namespace

// The factory templates of the lists travel in this library's resources
// (outside any namespace: the resource's own initialiser is global).
static void initTemplateResources()
{
    // The static's initialiser runs once, on the first call, so ReadFactory can call this before
    // each load at no cost. Qt does not register resources from a static library by itself, hence
    // the explicit macro.
    static const bool done = [] {
        Q_INIT_RESOURCE(templates);
        return true;
    }();
    (void)done;
}

// Built on the first call and shared from then on. Activate copies the list into FFactoryTemplate,
// so templates registered later do not change this one. Entries may share a resource: DOC_LIST
// serves both DocumentLink and DocumentSite.
const TFactoryTemplates& TTemplate::BuiltInFactoryTemplates()
{
    // The names are the program's own, "starndardní" included.
    static const TFactoryTemplates templates = {
        Factory(tmFastReport, "DocumentLink", "standardní výpis A4", "DOC_LIST"),
        Factory(tmFastReport, "DocumentLink", "obrázek A4 na výšku", "DOC_PORTRAIT"),
        Factory(tmFastReport, "DocumentLink", "obrázek A4 na šířku", "DOC_LANDSCAPE"),
        Factory(tmFastReport, "DocumentSite", "standardní výpis A4", "DOC_LIST"),
        Factory(tmFastReport, "DocumentSite", "obrázek A4 na výšku", "DOC_PORTRAIT"),
        Factory(tmFastReport, "DocumentSite", "obrázek A4 na šířku", "DOC_LANDSCAPE"),
        Factory(tmFastReport, "Street", "starndardní výpis A4", "STREET_LIST"),
        Factory(tmFastReport, "StreetLap", "starndardní výpis A4", "STREETLAP_LIST"),
        Factory(tmFastReport, "StreetLap", "dlaždicový výpis A4", "STREETLAP_TILE"),
        Factory(tmFastReport, "Crossing", "starndardní výpis A4", "CROSSING_LIST"),
        Factory(tmFastReport, "Sec", "starndardní výpis A4", "SEC_LIST"),
        Factory(tmFastReport, "Grf", "standardní výpis", "GRF_LIST"),
        Factory(tmFastReport, "CodeBook", "standardní výpis A4", "CODEBOOK_LIST"),
        Factory(tmFastReport, "CodeBook", "výpis s obrázky A4", "CODEBOOK_PICT"),
        Factory(tmFastReport, "ArchiveAct", "standardní výpis A4", "ARCHIVEACT_LIST"),
        Factory(tmFastReport, "ArchiveDb", "výpis akce A4 na výšku", "ARCHIVEDB_GROUP"),
        Factory(tmFastReport, "ArchiveDb", "standardní výpis A4 na šířku", "ARCHIVEDB_LIST"),
        Factory(tmPrintReport, "", "měřítko, růžice", "PRINT_SCALEROSE", true),
    };
    return templates;
}

// RegisterRights and HasRight both take the name from here, so a right is checked under the very
// name it was registered with.
QString TTemplate::RightName(TTemplateMode Mode, TTemplateAccess Access)
{
    return QStringLiteral("Settings\\Templates\\") + TemplateAccessNames[Access] + u'\\' + TemplateModeNames[Mode];
}

void TTemplate::Activate()
{
    // Without Map or an application server both database names stay empty. An attach that yields
    // null is allowed for: the methods below test the table before using it.
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    const QString publicDb = asc ? asc->GetAppModuleProxy(amTemplate) : QString();
    const QString privateDb = asc ? asc->GetCfgDbName() : QString();
    FPublic = TTemplateFile::Attach(publicDb, TTemplateFile::CommonTableName);
    FPrivate = TTemplateFile::Attach(privateDb, TTemplateFile::PrivateTableName);
    // The assignment replaces the whole list, so templates added by RegisterTemplate before an
    // activation are lost and have to be registered after it.
    FFactoryTemplate = BuiltInFactoryTemplates();
}

void TTemplate::Deactivate()
{
    // The loop goes over the addresses of the members, so that reset() empties the members
    // themselves and not copies of the pointers.
    for (ITemplateFilePtr* file : {&FPrivate, &FPublic}) {
        if (*file)
            (*file)->Close();
        file->reset();
    }
}

void TTemplate::RegisterRights(const std::shared_ptr<IRightsReg>& Rights)
{
    if (!Rights)
        return;
    // One right is registered for each pair of mode and access. The factory access gets none,
    // because HasRight grants it without asking.
    for (int mode = 0; mode < TemplateModeCount; ++mode)
        for (TTemplateAccess access : {tacPrivate, tacCommon})
            Rights->RegisterRight(RightName(TTemplateMode(mode), access),
                                  QStringLiteral("Nastavení\\Šablony\\") + TemplateAccessCaptions[access] + u'\\' +
                                      TemplateModeCaptions[mode],
                                  sgUsers);
}

bool TTemplate::HasRight(TTemplateMode Mode, TTemplateAccess Access)
{
    // Granted before the rights manager is looked up, so factory templates stay available when
    // there is none.
    if (Access == tacFactory)
        return true;
    const ISysAdminMgrPtr sysAdmin = Map ? Map->GetSysAdmin() : nullptr;
    const IRightsMgrPtr rights = sysAdmin ? sysAdmin->Rights() : nullptr;
    // The range check has to precede the cache lookup below: FRightCache has TemplateModeCount
    // rows of two entries, for private and common. No rights manager means no right.
    if (!rights || Mode >= TemplateModeCount || Access > tacCommon)
        return false;
    return rights->HasRight(RightName(Mode, Access), FRightCache[Mode][Access]);
}

bool TTemplate::HasRight(TTemplateMode Mode)
{
    // True when at least one of the two stored kinds is permitted; the factory access would make
    // the answer true for every mode and is left out.
    return HasRight(Mode, tacPrivate) || HasRight(Mode, tacCommon);
}

ITemplateFilePtr TTemplate::File(TTemplateAccess Access, uint32_t& User) const
{
    // Common templates are kept under user 0, so this value stands for tacCommon; only the private
    // branch replaces it.
    User = 0;
    switch (Access) {
    case tacPrivate: {
        const ISysAdminMgrPtr sysAdmin = Map ? Map->GetSysAdmin() : nullptr;
        User = sysAdmin ? sysAdmin->ActiveUser() : 0;
        return FPrivate;
    }
    case tacCommon:
        return FPublic;
    default:
        return nullptr;
    }
}

// The result points into FFactoryTemplate, so it must not be kept across RegisterTemplate or
// Activate, which change the list.
const TFactoryTemplate* TTemplate::FindFactory(TTemplateMode Mode, const QString& GroupName,
                                               const QString& Name) const
{
    for (const TFactoryTemplate& factory : FFactoryTemplate)
        if (factory.Mode == Mode && AnsiSameText(factory.GroupName, GroupName) && AnsiSameText(factory.Name, Name))
            return &factory;
    return nullptr;
}

bool TTemplate::ReadFactory(const TFactoryTemplate& Factory, QString& TemplateData)
{
    // The resources must be registered before the load below, or the name would not be found.
    initTemplateResources();
    TMemoryIStream stream;
    if (!LoadResourceToStream(Factory.ResName, stream)) {
        FReadFailure = QStringLiteral("tovární šablona nemá v programu svá data (zdroj %1)").arg(Factory.ResName);
        return false;
    }
    QByteArray bytes = stream.Data();
    // The resource holds the text as ANSI bytes; callers get it as a QString like a text from a
    // table.
    TemplateData = AnsiBytesToStr(bytes);
    return true;
}

bool TTemplate::Exists(TTemplateMode Mode, const QString& GroupName, TTemplateAccess Access, const QString& Name)
{
    if (Access == tacFactory)
        return FindFactory(Mode, GroupName, Name) != nullptr;
    uint32_t user = 0;
    const ITemplateFilePtr file = File(Access, user);
    return file && file->Exists(Mode, GroupName, user, Name);
}

bool TTemplate::Read(TTemplateMode Mode, const QString& GroupName, TTemplateAccess Access, const QString& Name,
                     QString& TemplateData)
{
    // Both are cleared before any branch, so a failed read leaves an empty text and a successful
    // one no old reason.
    TemplateData.clear();
    FReadFailure.clear();
    if (Access == tacFactory) {
        const TFactoryTemplate* factory = FindFactory(Mode, GroupName, Name);
        if (!factory)
            FReadFailure = QStringLiteral("tovární šablona tohoto jména v programu není");
        // When the template is listed but its resource cannot be loaded, ReadFactory has set its
        // own reason.
        return factory && ReadFactory(*factory, TemplateData);
    }
    uint32_t user = 0;
    const ITemplateFilePtr file = File(Access, user);
    if (!file) {
        FReadFailure = QStringLiteral("tabulka šablon není otevřena");
        return false;
    }
    if (!file->Read(Mode, GroupName, user, Name, TemplateData)) {
        FReadFailure = QStringLiteral("šablona tohoto jména v tabulce šablon není");
        return false;
    }
    return true;
}

// Access and Name of Template choose what is read, and its Data receives the text, empty when the
// read fails.
bool TTemplate::Read(TTemplateMode Mode, const QString& GroupName, TTemplateCfg& Template)
{
    Template.Data.clear();
    return Read(Mode, GroupName, Template.Access, Template.Name, Template.Data);
}

bool TTemplate::Write(TTemplateMode Mode, const QString& GroupName, TTemplateAccess Access, const QString& Name,
                      const QString& TemplateData, bool Default)
{
    FWriteFailure.clear();
    // Factory templates are not stored: the call succeeds and leaves the list and both tables as
    // they are.
    if (Access == tacFactory)
        return true;
    uint32_t user = 0;
    const ITemplateFilePtr file = File(Access, user);
    if (!file) {
        FWriteFailure = QStringLiteral("tabulka šablon není otevřena");
        return false;
    }
    if (file->Write(Mode, GroupName, user, Name, TemplateData, Default))
        return true;
    // Copied at once, because the table object keeps only the reason of its own latest write.
    FWriteFailure = file->WriteFailure();
    return false;
}

bool TTemplate::Delete(TTemplateMode Mode, const QString& GroupName, TTemplateAccess Access, const QString& Name)
{
    if (Access == tacFactory)
        return true;
    uint32_t user = 0;
    const ITemplateFilePtr file = File(Access, user);
    return file && file->Delete(Mode, GroupName, user, Name);
}

void TTemplate::ListNames(TTemplateMode Mode, const QString& GroupName, TTemplateAccess Access, QStringList& Names)
{
    if (Access == tacFactory) {
        for (const TFactoryTemplate& factory : FFactoryTemplate)
            if (factory.Mode == Mode && AnsiSameText(factory.GroupName, GroupName))
                Names << factory.Name;
        return;
    }
    uint32_t user = 0;
    if (const ITemplateFilePtr file = File(Access, user))
        file->ListNames(Mode, GroupName, user, Names);
    else
        Names.clear();
}

// Uses the same filter as ListNames, so for the factory access the count equals the number of
// names appended there.
int TTemplate::Count(TTemplateMode Mode, const QString& GroupName, TTemplateAccess Access)
{
    if (Access == tacFactory) {
        int count = 0;
        for (const TFactoryTemplate& factory : FFactoryTemplate)
            if (factory.Mode == Mode && AnsiSameText(factory.GroupName, GroupName))
                ++count;
        return count;
    }
    uint32_t user = 0;
    const ITemplateFilePtr file = File(Access, user);
    return file ? file->Count(Mode, GroupName, user) : 0;
}

// Only the common table is asked, under user 0; a default set in the private table is not
// considered here.
QString TTemplate::Default(TTemplateMode Mode, const QString& GroupName)
{
    return FPublic ? FPublic->Default(Mode, GroupName, 0) : QString();
}

QString TTemplate::DefaultFactory(TTemplateMode Mode, const QString& GroupName)
{
    // The first match in list order wins. Of the built-in entries only the tmPrintReport one with
    // the empty group is a default, so other groups give an empty name until a default is
    // registered for them.
    for (const TFactoryTemplate& factory : FFactoryTemplate)
        if (factory.Default && factory.Mode == Mode && AnsiSameText(factory.GroupName, GroupName))
            return factory.Name;
    return QString();
}

void TTemplate::RegisterTemplate(TTemplateMode Mode, const QString& GroupName, const QString& Name,
                                 const QString& ResName, bool Default)
{
    // A template with the same mode, group and name is kept as it is, so a repeated registration
    // adds nothing and cannot replace a built-in one.
    if (!FindFactory(Mode, GroupName, Name))
        FFactoryTemplate.append(TFactoryTemplate{Mode, GroupName, Name, ResName, Default});
}
