// The statistics submenu of the accident action module: its items, the
// report templates of each kind, the locality, the report runs and the two
// settings the module keeps of them.
#include "accidents/app/KarbolinexActions.h"

#include "accidents/app/KarbolinexGrfAppInterface.h"
#include "accidents/data/Statistika.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/TemplateDlg.h"
#include "kernel/ida/IdaIntf.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

// Builds the statistics submenu and runs its reports. One index from 0 to 4 ties the parts of a
// kind together: its caption, its template group, its popup items, its last template and the
// number passed to Statistika. Opening a kind's popup lists the templates afresh. Picking one
// reads it, fetches the kind's table, filters it by the locality and previews it, while the edit
// and new items go through the designer. FStatTemplates and FStatLokalita carry the choices
// between these calls and are what LoadConfiguration and SaveConfiguration keep.
const std::array<QString, 5> TKarbolinexActions::StatKindCaptions = {
    QStringLiteral("základní"), QStringLiteral("časová"), QStringLiteral("účastník"), QStringLiteral("situace"),
    QStringLiteral("křižovatky, úseky")};
// Keys and not captions: the same name is used to list, read, design and load the templates of a
// kind. A changed spelling would no longer match what is stored under the old one.
const std::array<QString, 5> TKarbolinexActions::StatTemplateGroups = {
    QStringLiteral("stat-zakladni"), QStringLiteral("stat-casova"), QStringLiteral("stat-ucstnik"),
    QStringLiteral("stat-situace"), QStringLiteral("stat-red")};
// The position is the value the Lokalita field is filtered by: entry 1 gives the filter Lokalita=1
// and the caption "mimo obec". Reordering the entries would put a wrong heading over the rows.
const std::array<QString, 3> TKarbolinexActions::StatLokalitaCaptions = {
    QStringLiteral("v obci"), QStringLiteral("mimo obec"), QStringLiteral("pro celý okres")};

namespace {

const QString cCategory = QStringLiteral("Statistika");
// The dynamic property with an item's number. Its meaning depends on the handler: a bare kind, a
// locality, or an access level plus ten times the kind.
const char* const cTag = "Tag";
// The template's name: the caption may differ where a name holds "&".
const char* const cTemplateName = "TemplateName";

constexpr int cImageClear = 39;
constexpr int cImageCommon = 127;
constexpr int cImagePrivate = 126;
constexpr int cImageEdit = 133;
constexpr int cImageNew = 132;

// Null when a link of the chain is missing, so callers have one check to make. The popup then
// still offers the items that need no list of templates.
ITemplateMgrPtr Templates()
{
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    return tools ? tools->GetTemplate() : nullptr;
}

// The cast gives null for an application interface of another class, so callers treat a foreign
// layer like a missing one.
std::shared_ptr<IDaradGrfAppInterface> DaradApp()
{
    const ILayerGRFPtr layer = GrfLayer();
    return layer ? std::dynamic_pointer_cast<IDaradGrfAppInterface>(layer->GetApp()) : nullptr;
}

// Minus one stands for no sender. A sender without the property reads as 0, which is a valid kind
// and locality, so each action handled through this function has to be tagged.
int Tag(const QObject* Sender)
{
    return Sender ? Sender->property(cTag).toInt() : -1;
}

bool ValidKind(int Kind)
{
    return Kind >= 0 && Kind < StatKindCount;
}

// The report service, or one information line that there is none.
IFastReportPtr Report()
{
    const IFastReportPtr report = FastReport();
    if (!report)
        WriteLogLine(mtInf, TKarbolinexActions::ClassName +
                                QStringLiteral(": sestavy nejsou v programu k dispozici, statistika se nezobrazí"));
    return report;
}

} // namespace

// The kind items get their contents from a callback at opening time, because the list of templates
// can change between two openings. Browsers is used unchecked and must be set.
void TKarbolinexActions::BuildStatMenu(const IMapMenuItemPtr& Browsers)
{
    const IMapMenuItemPtr stat = Browsers->Add(mikItem, QStringLiteral("Statistika"), -1);
    stat->SetCaption(QStringLiteral("Statistika"));
    // The actions of the submenu stay the module's own: the kinds have no
    // name by which the GUI registry could keep them apart.
    const auto made = [](QAction* A) { return A; };
    for (int k = 0; k < StatKindCount; ++k) {
        QAction* a = made(AddAction(QString(), cCategory, StatKindCaptions[size_t(k)], QString(), -1, 0));
        a->setProperty(cTag, k);
        connect(a, &QAction::triggered, this, [this] { StatKindExecute(); });
        A_StatKind[size_t(k)] = a;
        const IMapMenuItemPtr item = stat->Add(mikItem, QStringLiteral("Stat") + QString::number(k), -1);
        item->SetAction(a);
        item->SetOnPopup([this, k](QMenu* Menu) { StatKindPopup(Menu, k); });
    }
    stat->Add(mikSeparator);
    auto* group = new QActionGroup(this);
    // Exclusive, so checking one locality unchecks the others. StatLokalitaExecute and
    // LoadConfiguration rely on it and set the new one alone.
    group->setExclusive(true);
    for (int l = 0; l < StatLokalitaCount; ++l) {
        QAction* a = made(AddAction(QStringLiteral("A_StatLokalita") + QString::number(l), cCategory,
                                    StatLokalitaCaptions[size_t(l)], QString(), -1, 0));
        a->setProperty(cTag, l);
        a->setProperty("GroupIndex", 1);
        a->setCheckable(true);
        // Shows a locality that was loaded before the menu was built; one loaded later is checked
        // by LoadConfiguration.
        a->setChecked(FStatLokalita == l);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, a] { StatLokalitaExecute(a); });
        A_StatLokalita[size_t(l)] = a;
        stat->Add(mikItem)->SetAction(a);
    }
    stat->Add(mikSeparator);
    A_StatClear = made(AddAction(QStringLiteral("A_StatClear"), cCategory,
                                 QStringLiteral("vymazat zapamatované výsledky"), QString(), cImageClear, 0));
    A_StatClear->setProperty(cTag, 0);
    connect(A_StatClear, &QAction::triggered, this, [this] { StatClearExecute(); });
    stat->Add(mikItem)->SetAction(A_StatClear);
}

void TKarbolinexActions::StatKindPopup(QMenu* Menu, int Kind)
{
    if (!Menu || !ValidKind(Kind))
        return;
    Menu->clear();
    // The menu that showed them is closed: the last opening's actions go.
    for (QAction* old : FStatItems[size_t(Kind)])
        delete old;
    // Emptied along with the deletes, or the next opening would delete the same pointers again.
    FStatItems[size_t(Kind)].clear();
    const QFont font = Menu->menuAction()->font();
    const auto item = [&](const QString& Caption, int ItemTag, int Image, void (TKarbolinexActions::*Handler)(QAction*)) {
        // Qt takes a single ampersand in an action's text as a shortcut mark, so the name "A & B"
        // has to be passed as "A && B" to be shown right. The unchanged name goes into the
        // property for the later lookup.
        auto* a = new QAction(QString(Caption).replace(QLatin1Char('&'), QStringLiteral("&&")), this);
        a->setProperty(cTag, ItemTag);
        a->setProperty(cTemplateName, Caption);
        a->setProperty("Category", cCategory);
        if (Image >= 0)
            SetActionImage(a, Image);
        a->setFont(font);
        connect(a, &QAction::triggered, this, [this, a, Handler] { (this->*Handler)(a); });
        FStatItems[size_t(Kind)] << a;
        Menu->addAction(a);
    };
    if (const ITemplateMgrPtr templates = Templates()) {
        const std::pair<TTemplateAccess, int> levels[] = {
            {tacFactory, -1}, {tacCommon, cImageCommon}, {tacPrivate, cImagePrivate}};
        for (const auto& [access, image] : levels) {
            QStringList names;
            templates->ListNames(tmFastReport, StatTemplateGroups[size_t(Kind)], access, names);
            // Access and kind share one tag, which StatTemplateExecute splits again: access 2 of
            // kind 3 gives 32, then 32 / 10 = 3 and 32 % 10 = 2. This needs access values below
            // 10.
            for (const QString& name : names)
                item(name, int(access) + 10 * Kind, image, &TKarbolinexActions::StatTemplateExecute);
            Menu->addSeparator()->setFont(font);
        }
    }
    const TTemplateCfg& stored = FStatTemplates[size_t(Kind)];
    // Data is emptied when a template cannot be read, so a failed choice is not offered for
    // editing.
    if (!stored.Data.isEmpty() && stored.Access != tacFactory)
        item(QStringLiteral("upravit sestavu ") + stored.Name + QStringLiteral(" ..."), Kind, cImageEdit,
             &TKarbolinexActions::StatTemplateEdit);
    item(QStringLiteral("nová sestava ..."), Kind, cImageNew, &TKarbolinexActions::StatTemplateNew);
}

void TKarbolinexActions::StatLokalitaExecute(QAction* Sender)
{
    const int l = Tag(Sender);
    if (l < 0 || l >= StatLokalitaCount)
        return;
    // Takes effect at the next StatReportArgs call; a preview already shown is not touched.
    FStatLokalita = uint8_t(l);
    Sender->setChecked(true);
}

// Gets the kind's table, restricts it to the chosen locality and passes the locality's caption
// along for the report. Args is left as it was when the result is false.
bool TKarbolinexActions::StatReportArgs(int Kind, TfrReportArgs& Args)
{
    const auto app = DaradApp();
    IidaDataSourcePtr data;
    if (!app || !app->Statistika(Kind, data) || !data)
        return false;
    data->FilterApply(QStringLiteral("Lokalita"), QStringLiteral("Lokalita=") + QString::number(FStatLokalita));
    Args.DataSource = data;
    Args.AppVariables = {{QStringLiteral("Filtr"), QStringLiteral("Lokalita"),
                          StatLokalitaCaptions[size_t(FStatLokalita)]}};
    return true;
}

void TKarbolinexActions::StatTemplateExecute(QAction* Sender)
{
    const ITemplateMgrPtr templates = Templates();
    const int tag = Tag(Sender);
    const int kind = tag / 10;
    const int access = tag % 10;
    if (!templates || !ValidKind(kind) || access >= TemplateAccessCount)
        return;
    TTemplateCfg& stored = FStatTemplates[size_t(kind)];
    const QString name = Sender->property(cTemplateName).toString();
    // Make comes before Read, which takes what to look up from the same record. The choice stays
    // recorded even if the statistic then fails, so the edit item can still appear.
    stored.Make(TTemplateAccess(access), name, QString());
    if (!templates->Read(tmFastReport, StatTemplateGroups[size_t(kind)], stored)) {
        stored.Data.clear();
        MessageError(QStringLiteral("Chyba při čtení záznamu šablony ") + name);
        return;
    }
    // Asked for after the template was read, as this may cost a whole pass over the accidents.
    TfrReportArgs args;
    if (!StatReportArgs(kind, args))
        return;
    if (const IFastReportPtr report = Report())
        report->Preview(StatTemplateGroups[size_t(kind)], stored, args);
}

void TKarbolinexActions::StatDesign(int Kind)
{
    TfrReportArgs args;
    // The result does not decide here: without data the designer still opens, with the arguments
    // left empty.
    StatReportArgs(Kind, args);
    const IFastReportPtr report = Report();
    if (!report)
        return;
    TTemplateCfg& stored = FStatTemplates[size_t(Kind)];
    const QString& group = StatTemplateGroups[size_t(Kind)];
    // A design the user did not save under a name is shown at once.
    if (report->Design(group, stored, args) && stored.Name.isEmpty())
        report->Preview(group, stored, args);
}

void TKarbolinexActions::StatTemplateEdit(QAction* Sender)
{
    // With no sender the tag is -1, which the mask turns into 255, and ValidKind refuses that.
    const int kind = Tag(Sender) & 0xFF;
    if (ValidKind(kind))
        StatDesign(kind);
}

void TKarbolinexActions::StatTemplateNew(QAction* Sender)
{
    const int kind = Tag(Sender) & 0xFF;
    if (!ValidKind(kind))
        return;
    // The empty name marks a template not yet saved, which is what StatDesign tests after the
    // designer closes. The kind's earlier choice is replaced before the designer opens.
    FStatTemplates[size_t(kind)].Make(tacPrivate, QString(), QString());
    StatDesign(kind);
}

void TKarbolinexActions::StatClearExecute()
{
    if (const auto app = DaradApp())
        app->StatClear();
}

void TKarbolinexActions::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    const uint8_t l = Cfg->ReadByte(Section, QStringLiteral("StatLokalita"), 0);
    // The number indexes captions and actions, so a stored value out of range, such as 7, becomes
    // 0.
    FStatLokalita = l < StatLokalitaCount ? l : 0;
    if (QAction* a = A_StatLokalita[FStatLokalita])
        a->setChecked(true);
    // Each kind has a subsection of its own, StatTemplate0 to StatTemplate4 under Section.
    // SaveConfiguration builds the same names, and the two must stay alike.
    for (int k = 0; k < StatKindCount; ++k)
        FStatTemplates[size_t(k)] =
            TTemplateDlg::LoadCfg(Cfg, Section + QStringLiteral("\\StatTemplate") + QString::number(k), tmFastReport,
                                  StatTemplateGroups[size_t(k)]);
}

void TKarbolinexActions::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    Cfg->WriteByte(Section, QStringLiteral("StatLokalita"), FStatLokalita);
    for (int k = 0; k < StatKindCount; ++k)
        TTemplateDlg::SaveCfg(Cfg, Section + QStringLiteral("\\StatTemplate") + QString::number(k),
                              FStatTemplates[size_t(k)]);
}
