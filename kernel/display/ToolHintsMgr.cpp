/*
 * Hands out random tips from a list while avoiding recent ones, and keeps the settings for showing
 * them. Activate fills the list and publishes the manager through two globals; Deactivate
 * withdraws them. RandomHint draws an index, checks it against a ring of recent indexes with
 * Remembered and records it there. Loading, saving and the configuration page share one set of
 * keys and one default record, which is how values entered on the page reach the manager.
 */
#include "kernel/display/ToolHintsMgr.h"

#include "kernel/forms/ProgressDlg.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"

#include <QRandomGenerator>
#include <algorithm>
#include <chrono>

namespace {

// The one source of defaults for LoadConfiguration and for the configuration page. FCfg starts
// from the same member initialisers, so a manager that has loaded nothing agrees with both.
const TToolHintsCfg CfgDefault;

// The page registers its controls under these same keys. Renaming one makes values already stored
// under the old name read as the default.
const QString KeyUse = QStringLiteral("Use");
const QString KeyPlace = QStringLiteral("Place");
const QString KeyInterval = QStringLiteral("Interval");
const QString KeyFontName = QStringLiteral("FontName");
const QString KeyFontSize = QStringLiteral("FontSize");

} // namespace

const QStringList& TToolHintsMgr::BuiltInHints()
{
    // Built on the first call and kept for the life of the program. Backslashes separate the parts
    // of a tip: usually topic, title and text, but some entries, such as the one about ending a
    // line with a double click, have only topic and text. Nothing here splits them; RandomHint
    // returns the whole string, so its users must cope with both shapes. The text may contain
    // simple markup such as <b> or <i>.
    static const QStringList hints = {
        // Ovládání pohledu
        QStringLiteral("Ovládání pohledu\\Kolečko myši\\Otáčením kolečka myši se mapa zvětšuje a zmenšuje kolem místa "
                       "pod kurzorem. Stisknuté kolečko posouvá výřez mapy."),
        QStringLiteral("Ovládání pohledu\\Přenos výřezů\\Výřez jednoho mapového okna lze přenést do ostatních oken, "
                       "takže všechna okna ukazují stejné místo."),
        QStringLiteral("Ovládání pohledu\\Měřítko\\Měřítko pohledu lze zadat přímo číslem v panelu pohledu. Mapa se "
                       "překreslí kolem středu okna."),
        QStringLiteral("Ovládání pohledu\\Paměť pohledů\\Program si pamatuje předchozí pohledy. Tlačítky <b>Zpět</b> "
                       "a <b>Vpřed</b> se mezi nimi přechází."),
        QStringLiteral("Ovládání pohledu\\Přesunout výřez\\Kurzorové šipky posouvají výřez mapy o kus okna, s klávesou "
                       "Ctrl o menší krok."),
        QStringLiteral("Ovládání pohledu\\Prostorový pohled\\Mapu lze natočit o libovolný úhel. Natočení se ukládá "
                       "spolu s pohledem."),
        QStringLiteral("Ovládání pohledu\\Uložené pohledy\\Často používaný výřez si uložte pod vlastním názvem a "
                       "vraťte se k němu jediným kliknutím."),
        QStringLiteral("Ovládání pohledu\\Zvětšování\\Tažením obdélníku v režimu zvětšení se zobrazí právě vybraná "
                       "oblast."),
        QStringLiteral("Ovládání pohledu\\Poloha\\Souřadnice místa pod kurzorem ukazuje stavový řádek ve zvoleném "
                       "formátu souřadnic."),
        // Geodetické
        QStringLiteral("Geodetické\\Meridiánová konvergence\\Sever mapy S-JTSK se liší od zeměpisného severu o "
                       "meridiánovou konvergenci, v Česku asi o 5 až 10 stupňů."),
        QStringLiteral("Geodetické\\Magnetická deklinace\\Magnetický sever se liší od zeměpisného o magnetickou "
                       "deklinaci, která se rok od roku mění."),
        QStringLiteral("Geodetické\\Levotočivý systém\\Souřadnicový systém JTSK je <i>levotočivý</i>. Osa Y ukazuje "
                       "doleva a osa X dolů"),
        QStringLiteral("Geodetické\\Y<X\\Na celém území republiky je souřadnice Y menší než souřadnice X. Podle toho "
                       "poznáte zaměněné souřadnice."),
        QStringLiteral("Geodetické\\Úhly\\Úhly se v geodézii měří od osy X ve směru hodinových ručiček."),
        QStringLiteral("Geodetické\\Přesnost\\Souřadnice se ukládají s přesností na milimetry. Přesnost zaměření "
                       "bývá ovšem mnohem menší."),
        QStringLiteral("Geodetické\\Převody\\Zeměpisné souřadnice WGS84 se počítají ze souřadnic S-JTSK; převod je "
                       "přesný asi na metr."),
        // Uliční síť
        QStringLiteral("Uliční síť\\Pasport komunikací\\Z úseků uliční sítě lze sestavit pasport komunikací s délkami "
                       "a třídami úseků."),
        QStringLiteral("Uliční síť\\Nepojmenované ulice\\V konfiguraci je možné vypnout zobrazování názvů "
                       "nepojmenovaných ulic (NN)."),
        // Nastavení zobrazení
        QStringLiteral("Nastavení zobrazení\\Pořadí\\Pořadí kreslení vrstev se mění přetažením vrstvy v panelu "
                       "zobrazení. Horní vrstva se kreslí poslední."),
        QStringLiteral("Nastavení zobrazení\\Hromadné nastavení\\S klávesou Ctrl lze zapnout nebo vypnout zobrazení "
                       "celé větve vrstev najednou."),
        QStringLiteral("Nastavení zobrazení\\Vynucené nastavení\\Vynucené nastavení zobrazení má přednost před "
                       "nastavením jednotlivých objektů."),
        // Tvorba a editace
        QStringLiteral("Tvorba a editace\\Zpět\\Poslední změny lze vrátit klávesami Ctrl+Z, dokud editační režim "
                       "neskončí."),
        QStringLiteral("Tvorba a editace\\Schránka\\Vybrané objekty lze zkopírovat do schránky a vložit do jiného "
                       "grafického souboru."),
        QStringLiteral("Tvorba a editace\\Průhlednost barev\\Každá barva výplně může mít svou průhlednost, takže "
                       "podklad zůstane vidět."),
        QStringLiteral("Tvorba a editace\\Plovoucí nabídka\\Pravým tlačítkem myši se v editačním režimu otevírá "
                       "nabídka s jeho příkazy."),
        QStringLiteral("Tvorba a editace\\Při kreslení čáry ukončí dvojklik zadávání posledního bodu."),
        QStringLiteral("Tvorba a editace\\Klávesa Esc zruší rozpracovaný objekt a režim zůstane připraven na další."),
        QStringLiteral("Tvorba a editace\\S klávesou Shift se nový bod přichytí k nejbližšímu bodu existujícího "
                       "objektu."),
        // Dokumentace
        QStringLiteral("Dokumentace\\Formáty\\K objektům lze připojit obrázky, dokumenty a videa běžných formátů."),
        QStringLiteral("Dokumentace\\Velikost obrázků\\Velké fotografie se před uložením zmenšují. Ušetří se tím "
                       "místo v databázi i čas při prohlížení."),
        // Tisk
        QStringLiteral("Tisk\\Transparentní barvy\\Některé tiskárny neumějí průhledné barvy. Pokud tisk vypadá jinak "
                       "než obrazovka, vypněte průhlednost."),
        // Nastavení
        QStringLiteral("Nastavení\\Hromadné nastavení\\Nastavení lze uložit do šablony a použít je pro další "
                       "uživatele."),
        QStringLiteral("Nastavení\\Uložení\\Nastavení se ukládá při odhlášení. Po výpadku programu se použije "
                       "poslední uložené."),
        QStringLiteral("Nastavení\\Nástrojové panely\\Panely nástrojů lze přetáhnout k libovolnému okraji okna a "
                       "uzamknout na místě."),
        QStringLiteral("Nastavení\\Uložené pohledy\\Uložený pohled si pamatuje i zapnuté vrstvy, nejen výřez mapy."),
        // Výběr
        QStringLiteral("Výběr\\Do hloubky\\Opakovaným kliknutím na stejné místo se vybírají postupně objekty ležící "
                       "pod sebou."),
        QStringLiteral("Výběr\\Kombinace\\Výběry lze sčítat, odečítat a prolínat. Klávesa Shift přidává, Ctrl "
                       "odebírá."),
        QStringLiteral("Výběr\\Vyhledat\\Objekty lze vybrat podle atributů, textu nebo polohy a výsledek ukázat v "
                       "mapě."),
        // Seznamy
        QStringLiteral("Seznamy\\Pozice\\Sloupec se souřadnicemi ukazuje polohu objektu; dvojklik na řádek ukáže "
                       "objekt v mapě."),
        QStringLiteral("Seznamy\\Kódování číselníkových položek\\Ve filtru lze u číselníkových položek zadat kód i "
                       "text položky."),
        QStringLiteral("Seznamy\\Grafický ořez\\Seznam může omezit objekty na ty, které leží ve výřezu mapy nebo ve "
                       "vybrané ploše."),
        QStringLiteral("Seznamy\\Analýza položek\\Analýza spočítá četnosti hodnot zvoleného sloupce a výsledek lze "
                       "vytisknout."),
        // Obecné
        QStringLiteral("Obecné\\Stavový řádek\\Stavový řádek ukazuje souřadnice, měřítko a průběh dlouhých "
                       "operací."),
        QStringLiteral("Obecné\\Křížový test\\Křížový test porovná grafické objekty s databází a nabídne opravu "
                       "nalezených chyb."),
        // Číselníky
        QStringLiteral("Číselníky\\Třídění\\Položky číselníku lze třídit podle kódu, textu nebo vlastního "
                       "pořadí."),
        QStringLiteral("Číselníky\\Pořadí\\Vlastní pořadí položek se mění tlačítky nahoru a dolů v editaci "
                       "číselníku."),
        QStringLiteral("Číselníky\\Větvení\\Položka číselníku může mít podřízené položky, takže číselník tvoří "
                       "strom."),
        // Hesla
        QStringLiteral("Hesla\\Nikomu neříkat\\Své heslo nikomu nesdělujte, ani správci systému."),
        QStringLiteral("Hesla\\Nezapisovat\\Heslo si nikam nezapisujte, zvlášť ne na lísteček u počítače."),
        QStringLiteral("Hesla\\Originální\\Nepoužívejte stejné heslo jako v jiných programech."),
        QStringLiteral("Hesla\\Klávesnice\\Před zadáním hesla zkontrolujte přepnutí klávesnice a klávesu Caps "
                       "Lock."),
        QStringLiteral("Hesla\\Čeština\\Česká písmena v hesle mohou na jiné klávesnici chybět. Raději je "
                       "nepoužívejte."),
        QStringLiteral("Hesla\\Bezpečnost\\Dobré heslo je dlouhé a míchá písmena, číslice a další znaky."),
        QStringLiteral("Hesla\\Nepřenášet\\Heslo neposílejte e-mailem ani zprávou."),
        QStringLiteral("Hesla\\Zapomenuté\\Zapomenuté heslo nelze zjistit; správce systému vám nastaví nové."),
    };
    // Activate appends the contents to the manager's own list, so tips added with AddHint never
    // end up in this shared one.
    return hints;
}

bool TToolHintsMgr::Remembered(int Index, int Window) const
{
    // FMemoryIndex is the slot written next, so the newest entry lies one before it and j walks
    // back in time. With FMemoryIndex 2 and Window 3 the slots read are 1, 0 and 9. The added 2 *
    // MemorySize keeps the operand of % from going negative: the lowest case, 0 - 1 - 9 + 20, is
    // 10 and gives slot 0. Window must not exceed MemorySize, or slots would be read twice. Unused
    // slots hold -1, which no drawn index equals.
    for (int j = 0; j < Window; ++j)
        if (FMemory[size_t((FMemoryIndex - 1 - j + 2 * MemorySize) % MemorySize)] == Index)
            return true;
    return false;
}

QString TToolHintsMgr::RandomHint()
{
    // Counted on each call, because AddHint can lengthen the list at any time. With 4 tips the
    // window below becomes 3, so at least one index stays free; with a single tip it is 0 and that
    // tip may repeat. From 11 tips on, the full ten are kept out. The check for an empty list has
    // to come first, as there would be no index to draw.
    const int count = HintCount();
    if (!FCfg.Use || count == 0)
        return QString();
    // A short list could never offer a tip outside the last ten: then only
    // the last count - 1 are kept out, so that the next draw always ends.
    const int window = std::min(MemorySize, count - 1);
    // A new generator is seeded on each call from the clock and the object's address, so no random
    // state is kept between calls. Variety between neighbouring draws rests on FMemory, not on the
    // seed: even an equal seed cannot return the tip just given while the window is at least 1.
    QRandomGenerator random(
        quint32(std::chrono::steady_clock::now().time_since_epoch().count() ^ quintptr(this)));
    int index;
    // Draws again until the index is outside the window. The worst case is 11 tips with a window
    // of 10: one index is acceptable and it takes 11 draws on average.
    do
        index = int(random.bounded(count));
    while (Remembered(index, window));
    // The ring stores indexes, not texts. They stay valid because the list is only ever appended
    // to; removing or reordering tips would require clearing the memory as well.
    FMemory[size_t(FMemoryIndex)] = index;
    // After slot 9 the index returns to 0, so the next tip overwrites the oldest entry.
    FMemoryIndex = (FMemoryIndex + 1) % MemorySize;
    return FHints.at(index);
}

void TToolHintsMgr::Activate()
{
    // A new activation forgets what was handed out before, so the first tip may be one shown
    // shortly before it.
    FMemory.fill(-1);
    FMemoryIndex = 0;
    // A second activation of the same manager keeps the list it has.
    if (!FBuiltIn) {
        // Appended, not assigned: tips added with AddHint before activation stay in the list and
        // keep the lower indexes.
        FHints.append(BuiltInHints());
        FBuiltIn = true;
    }
    // The tips of the application modules come with the modules' tables; no
    // module has one yet.
    ToolHintsMgr = shared_from_this();
    // The callback holds a weak reference, so it does not keep the manager alive by itself; once
    // the manager is gone it returns an empty string. shared_from_this requires that a shared_ptr
    // already owns the object, so a manager created on the stack cannot be activated.
    std::weak_ptr<TToolHintsMgr> self = shared_from_this();
    ToolHintsRandomHint = [self] {
        const TToolHintsMgrPtr mgr = self.lock();
        return mgr ? mgr->RandomHint() : QString();
    };
}

void TToolHintsMgr::Deactivate()
{
    // Only the manager that is currently published withdraws the globals. If B was activated after
    // A, deactivating A leaves B in service.
    if (ToolHintsMgr.get() == this) {
        // This may release the last reference to the manager, so nothing after it may touch a
        // member; the next line uses only a global.
        ToolHintsMgr.reset();
        ToolHintsRandomHint = nullptr;
    }
}

// The tips have no right of their own; the cast merely marks the parameter as used.
void TToolHintsMgr::RegisterRights(const std::shared_ptr<IRightsReg>& Rights) { (void)Rights; }

void TToolHintsMgr::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    // Without storage the current settings stay as they are, which are the defaults if nothing was
    // loaded before.
    if (!Cfg)
        return;
    FCfg.Use = Cfg->ReadBoolean(Section, KeyUse, CfgDefault.Use);
    // A stored place that the page does not offer reads as the default.
    const uint8_t place = Cfg->ReadByte(Section, KeyPlace, CfgDefault.Place);
    // The byte is checked before the cast, so no value outside the enumeration gets into FCfg. A
    // stored 200, for example, becomes the default place. The test assumes that thpBottomRight is
    // the last place; one added after it would be rejected until the bound moves.
    FCfg.Place = place <= thpBottomRight ? TToolHintsPlace(place) : CfgDefault.Place;
    // The number is taken as stored; the limits for the interval and the font size belong to the
    // fields of the configuration page.
    FCfg.Interval = Cfg->ReadInteger(Section, KeyInterval, CfgDefault.Interval);
    FCfg.FontName = Cfg->ReadString(Section, KeyFontName, CfgDefault.FontName);
    FCfg.FontSize = Cfg->ReadInteger(Section, KeyFontSize, CfgDefault.FontSize);
}

void TToolHintsMgr::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    // Keys and types mirror LoadConfiguration, with the place written as a byte. A new setting has
    // to be added to both methods and to the page.
    Cfg->WriteBoolean(Section, KeyUse, FCfg.Use);
    Cfg->WriteByte(Section, KeyPlace, FCfg.Place);
    Cfg->WriteInteger(Section, KeyInterval, FCfg.Interval);
    Cfg->WriteString(Section, KeyFontName, FCfg.FontName);
    Cfg->WriteInteger(Section, KeyFontSize, FCfg.FontSize);
}

void TToolHintsMgr::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                          const QString& Description)
{
    if (!Cfg)
        return;
    // The lambda captures nothing, so the page can be built whether or not this manager still
    // exists. It does not touch FCfg either: an edited value takes effect when LoadConfiguration
    // next reads its key.
    Cfg->RegisterFrame(Section, Description, TOnActivateCfgUniFrame([](ICfgUniFrame& F) {
                           const TToolHintsCfg& d = CfgDefault;
                           F.Check(0, 0, KeyUse, QStringLiteral("Použít"), QString(), d.Use);
                           // The captions carry no values of their own, so their order has to
                           // follow TToolHintsPlace. A new place needs a caption here and a
                           // matching bound in LoadConfiguration.
                           F.Combo(1, 0, KeyPlace, QStringLiteral("Umístění"), QString(),
                                   {QStringLiteral("uprostřed"), QStringLiteral("vlevo nahoře"),
                                    QStringLiteral("vpravo nahoře"), QStringLiteral("vlevo dole"),
                                    QStringLiteral("vpravo dole")},
                                   150, d.Place);
                           // The field works in seconds, the unit of FCfg.Interval, so the value
                           // needs no conversion. The default of 15 lies within the limits of 3
                           // and 500.
                           F.Numeric(2, 0, KeyInterval, QStringLiteral("Interval"),
                                     QStringLiteral("Po jak dlouhé době nečinnosti se rada zobrazí"), 3, 500, 1, 60,
                                     QStringLiteral("s"), d.Interval);
                           F.FontName(3, 0, KeyFontName, QStringLiteral("Font"), QString(), d.FontName);
                           // The size is in points, from 6 to 16, with the default of 10 inside
                           // that range.
                           F.Numeric(4, 0, KeyFontSize, QStringLiteral("Velikost"), QString(), 6, 16, 1, 60,
                                     QStringLiteral("pt"), d.FontSize);
                       }),
                       QStringLiteral("Rady a tipy"));
}
