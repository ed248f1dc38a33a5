#pragma once
// Settings templates: named sets of settings that tools save and pick again
// (browser filters and column setups, print templates, analyses, views, SQL
// queries, ...). A template is a text filed under a mode, a group (the
// browser, table or tool it belongs to), a user and a name, in one of three
// kinds of access: private to one user, common to all, or a factory template
// that comes with the program and cannot be changed.
//
// The manager (ITemplateMgr) is created and held by the database tools of the
// service registry and used on the main thread.
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>

class IRightsReg;

enum TTemplateMode : uint8_t {
    tmFilter,
    tmBrowserSetup,
    tmPrintReport,
    tmAnalyse,
    tmAutoCreate,
    tmBrowserReport,
    tmViewManager,
    tmPresetCreate,
    tmDbMask,
    tmPineReport,
    tmAppTemplate,
    tmSqlQuery,
    tmCustomToolbars,
    tmFastReport,
    tmShortCuts
};
constexpr int TemplateModeCount = tmShortCuts + 1;

enum TTemplateAccess : uint8_t { tacPrivate, tacCommon, tacFactory };
constexpr int TemplateAccessCount = tacFactory + 1;

// Indexed by the mode: the name used in right names, the caption, the
// genitive used inside sentences and the extension of an exported template.
inline const std::array<QString, TemplateModeCount> TemplateModeNames = {
    QStringLiteral("Filter"),        QStringLiteral("BrowserSetup"), QStringLiteral("report_file"),
    QStringLiteral("Analyse"),       QStringLiteral("AutoCreate"),   QStringLiteral("BrowserReport"),
    QStringLiteral("ViewManager"),   QStringLiteral("preset-create"), QStringLiteral("db-mask"),
    QStringLiteral("pine-report"),   QStringLiteral("app-template"), QStringLiteral("sql-query"),
    QStringLiteral("CustomToolbars"), QStringLiteral("TfrxReport"),  QStringLiteral("ShortCuts")};
inline const std::array<QString, TemplateModeCount> TemplateModeCaptions = {
    QStringLiteral("Filtry v seznamech"),
    QStringLiteral("Nastavení seznamů"),
    QStringLiteral("Tiskové šablony"),
    QStringLiteral("Analýzy v seznamech"),
    QStringLiteral("Nastavení automatické tvorby"),
    QStringLiteral("Tisk v seznamech"),
    QStringLiteral("Manažer pohledů"),
    QStringLiteral("Přednastavená tvorba"),
    QStringLiteral("Databázové masky"),
    QStringLiteral("Šablony korespondence"),
    QStringLiteral("Aplikační šablony"),
    QStringLiteral("SQL dotaz"),
    QStringLiteral("Uživatelské panely nástrojů"),
    QStringLiteral("Šablony FastReport"),
    QStringLiteral("Horké klávesy")};
inline const std::array<QString, TemplateModeCount> TemplateModeGenitives = {
    QStringLiteral("filtru v seznamech"),
    QStringLiteral("nastavení seznamu"),
    QStringLiteral("tisku"),
    QStringLiteral("analýzy v seznamech"),
    QStringLiteral("nastavení automatické tvorby"),
    QStringLiteral("tisku v seznamech"),
    QStringLiteral("manažeru pohledů"),
    QStringLiteral("přednastavené tvorby"),
    QStringLiteral("databázové masky"),
    QStringLiteral("korespondence"),
    QStringLiteral("aplikace"),
    QStringLiteral("SQL dotazu"),
    QStringLiteral("uživatelských panelů nástrojů"),
    QStringLiteral("FastReport"),
    QStringLiteral("horkých kláves")};
inline const std::array<QString, TemplateModeCount> TemplateModeExtensions = {
    QStringLiteral(".flt"), QStringLiteral(".brw"),  QStringLiteral(".crf"), QStringLiteral(".anl"),
    QStringLiteral(".acr"), QStringLiteral(".rep"),  QStringLiteral(".viw"), QStringLiteral(".psc"),
    QStringLiteral(".mask"), QStringLiteral(".prf"), QStringLiteral(".appt"), QStringLiteral(".sql"),
    QStringLiteral(".cpn"), QStringLiteral(".fr3"),  QStringLiteral(".shc")};

// Indexed by the access: the name used in right names, the caption, the
// genitive and the accusative.
inline const std::array<QString, TemplateAccessCount> TemplateAccessNames = {
    QStringLiteral("Edit"), QStringLiteral("EditCommon"), QStringLiteral("Factory")};
inline const std::array<QString, TemplateAccessCount> TemplateAccessCaptions = {
    QStringLiteral("Soukromá"), QStringLiteral("Společná"), QStringLiteral("Tovární")};
inline const std::array<QString, TemplateAccessCount> TemplateAccessGenitives = {
    QStringLiteral("soukromé"), QStringLiteral("společné"), QStringLiteral("tovární")};
inline const std::array<QString, TemplateAccessCount> TemplateAccessAccusatives = {
    QStringLiteral("soukromou"), QStringLiteral("společnou"), QStringLiteral("tovární")};

// One template as a value.
struct TTemplateCfg
{
    TTemplateAccess Access = tacPrivate;
    QString Name;
    QString Data;

    void Make(TTemplateAccess aAccess, const QString& aName, const QString& aData)
    {
        Access = aAccess;
        Name = aName;
        Data = aData;
    }
    void Null() { Make(tacPrivate, QString(), QString()); }
    bool operator==(const TTemplateCfg&) const = default;
};

// A template that comes with the program: its data is the resource ResName.
struct TFactoryTemplate
{
    TTemplateMode Mode = tmFilter;
    QString GroupName;
    QString Name;
    QString ResName;
    bool Default = false; // the group's default factory template
    bool operator==(const TFactoryTemplate&) const = default;
};
using TFactoryTemplates = QList<TFactoryTemplate>;

// The template manager. Private templates are those of the logged-in user,
// common ones belong to user 0; factory templates are read only (their Write
// and Delete do nothing and answer True). Without a table every operation
// answers False, 0 or the empty text.
class ITemplateMgr
{
public:
    virtual ~ITemplateMgr() = default;

    // Attaches the common and the private table; Deactivate releases them.
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
    virtual void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) = 0;
    // Whether the logged-in user may edit templates of that mode and access
    // (always for factory templates); the second form: of either access.
    virtual bool HasRight(TTemplateMode Mode, TTemplateAccess Access) = 0;
    virtual bool HasRight(TTemplateMode Mode) = 0;
    virtual bool Exists(TTemplateMode Mode, const QString& GroupName, TTemplateAccess Access,
                        const QString& Name) = 0;
    virtual bool Read(TTemplateMode Mode, const QString& GroupName, TTemplateAccess Access, const QString& Name,
                      QString& TemplateData) = 0;
    // Reads Template.Data by Template's access and name (Data emptied first).
    virtual bool Read(TTemplateMode Mode, const QString& GroupName, TTemplateCfg& Template) = 0;
    virtual bool Write(TTemplateMode Mode, const QString& GroupName, TTemplateAccess Access, const QString& Name,
                       const QString& TemplateData, bool Default) = 0;
    virtual bool Delete(TTemplateMode Mode, const QString& GroupName, TTemplateAccess Access,
                        const QString& Name) = 0;
    // Private and common: Names is replaced by the names in key order.
    // Factory: the names are appended to what Names holds.
    virtual void ListNames(TTemplateMode Mode, const QString& GroupName, TTemplateAccess Access,
                           QStringList& Names) = 0;
    virtual int Count(TTemplateMode Mode, const QString& GroupName, TTemplateAccess Access) = 0;
    // The name of the common default template of the group; empty when none.
    virtual QString Default(TTemplateMode Mode, const QString& GroupName) = 0;
    // The name of the group's default factory template; empty when none.
    virtual QString DefaultFactory(TTemplateMode Mode, const QString& GroupName) = 0;
    // Adds a factory template unless one of that mode, group and name exists.
    virtual void RegisterTemplate(TTemplateMode Mode, const QString& GroupName, const QString& Name,
                                  const QString& ResName, bool Default) = 0;
    // Why the last Read that failed found no template ("" when it said
    // nothing more than that there is none).
    virtual QString ReadFailure() const { return QString(); }
    // Why the last Write that failed wrote nothing (the store's own words;
    // "" when it said nothing more).
    virtual QString WriteFailure() const { return QString(); }
};
using ITemplateMgrPtr = std::shared_ptr<ITemplateMgr>;
