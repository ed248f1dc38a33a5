#include "kernel/base/AppServerTypes.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/StringRoutines.h"

const std::array<QString, LayerTypeCount> LayerTypeCodes = {
    QStringLiteral("XXX"), QStringLiteral("DIG"), QStringLiteral("PAR"), QStringLiteral("ADR"),
    QStringLiteral("STN"), QStringLiteral("RDN"), QStringLiteral("GRF"), QStringLiteral("SGF"),
    QStringLiteral("REF"), QStringLiteral("RAS"), QStringLiteral("DST"), QStringLiteral("CAD"),
    QStringLiteral("MSH"), QStringLiteral("WTR"), QStringLiteral("GRN"), QStringLiteral("CNT"),
    QStringLiteral("LGT"), QStringLiteral("SEC"), QStringLiteral("VID"), QStringLiteral("REG"),
    QStringLiteral("TWS"), QStringLiteral("VLG"), QStringLiteral("WMS"), QStringLiteral("DSP"),
    QStringLiteral("SAP")};

const std::array<QString, LayerTypeCount> LayerTypeCaptions = {
    QStringLiteral("Neznámá vrstva"), QStringLiteral("Mapový podklad"), QStringLiteral("Parcely"),
    QStringLiteral("Adresní body"), QStringLiteral("Uliční síť"), QStringLiteral("Silniční síť"),
    QStringLiteral("Aplikační soubory"), QStringLiteral("Sdílené soubory"), QStringLiteral("Referenční soubory"),
    QStringLiteral("Rastrové snímky"), QStringLiteral("Městské části"), QStringLiteral("Katastry"),
    QStringLiteral("Mapové listy"), QStringLiteral("Vodní plochy a toky"), QStringLiteral("Plochy zeleně"),
    QStringLiteral("Zpracovávané území"), QStringLiteral("Světelná zařízení"), QStringLiteral("Oblasti vlivu"),
    QStringLiteral("Videopasport"), QStringLiteral("Kraje"), QStringLiteral("Okresy"), QStringLiteral("Obce"),
    QStringLiteral("WMS"), QStringLiteral("DSPS"), QStringLiteral("Sdílené aplikace")};

const std::array<QString, LayerTypeCount> LayerElementNames = {
    QStringLiteral("Neznámý prvek"),      QStringLiteral("Mapový podklad"),   QStringLiteral("Parcelní"),
    QStringLiteral("Adresa"),             QStringLiteral("Uliční"),           QStringLiteral("Silniční"),
    QStringLiteral("Aplikační objekt"),   QStringLiteral("Sdílený objekt"),   QStringLiteral("Referenční objekt"),
    QStringLiteral("Rastrový snímek"),    QStringLiteral("Městská část"),     QStringLiteral("Katastr"),
    QStringLiteral("Mapový list"),        QStringLiteral("Vodní plocha"),     QStringLiteral("Plocha zeleně"),
    QStringLiteral("Zpracovávané území"), QStringLiteral("Světelné zařízení"), QStringLiteral("Oblast vlivu"),
    QStringLiteral("Úsek s videopasportem"), QStringLiteral("Kraj"),          QStringLiteral("Okres"),
    QStringLiteral("Obec"),               QStringLiteral("WMS"),              QStringLiteral("Akce DSPS"),
    QStringLiteral("Sdílený objekt"),
};

const std::array<QString, AppPlatformCount> AppPlatformNames = {
    QStringLiteral("Map"),  QStringLiteral("IMap"),  QStringLiteral("Portable"),
    QStringLiteral("Tool"), QStringLiteral("Share"), QStringLiteral("Service")};

namespace {

const QString kComma = QStringLiteral(",");

// The names of the members of a set, in order, joined by ",".
template <typename E, unsigned M, size_t N>
QString setToNames(const TSet<E, M>& set, const std::array<QString, N>& names)
{
    QString out;
    for (size_t i = 0; i < N; ++i)
        if (set.Contains(E(i)))
            out = ConcatWithSep(out, names[i], kComma);
    return out;
}

// The members whose name is one of the ","-separated parts of text.
template <typename E, unsigned M, size_t N>
TSet<E, M> namesToSet(const QString& text, const std::array<QString, N>& names)
{
    TSet<E, M> set;
    for (size_t i = 0; i < N; ++i)
        if (TokenExists(names[i], text, kComma))
            set.Include(E(i));
    return set;
}

} // namespace

TLayerType StrToLayerType(const QString& Text)
{
    for (int t = 0; t < LayerTypeCount; ++t)
        if (LayerTypeCodes[t] == Text)
            return TLayerType(t);
    return ltNone;
}

QString LayerTypesToStr(const TLayerSet& Set)
{
    return setToNames(Set, LayerTypeCodes);
}

TLayerSet StrToLayerTypes(const QString& Text)
{
    return namesToSet<TLayerType, 32>(Text, LayerTypeCodes);
}

TLayerArray MakeLayerArray(std::initializer_list<TLayerType> Types)
{
    return TLayerArray(Types);
}

int IndexOfLayerType(TLayerType LayerType, const TLayerArray& Array)
{
    for (size_t i = 0; i < Array.size(); ++i)
        if (Array[i] == LayerType)
            return int(i);
    return -1;
}

TAppPlatforms StrToAppPlatforms(const QString& Text)
{
    return namesToSet<TAppPlatform, 8>(Text, AppPlatformNames);
}

QString AppPlatformsToStr(const TAppPlatforms& Platforms)
{
    return setToNames(Platforms, AppPlatformNames);
}

void StrToNameValueList(const QString& Text, QStringList* List)
{
    if (!List)
        return;
    List->clear();
    for (const QString& part : Tokens(Text, QStringLiteral(";"))) {
        const QStringList pieces = part.split(u'=');
        if (pieces.size() != 2)
            continue;
        bool known = false;
        for (const QString& line : *List)
            known = known || AnsiSameText(line.section(u'=', 0, 0), pieces[0]);
        if (!known)
            List->append(part);
    }
}

QString NameValueListToStr(const QStringList* List)
{
    return List ? List->join(u';') : QString();
}
