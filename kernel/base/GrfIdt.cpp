/*
 * Gives graphic identifiers their readable text and their packed byte form. ToString looks the
 * kind up in a name table filled during static initialization, while WriteTo and ReadFrom mirror
 * each other, so an offset changed in one must change in the other. Both work on a caller's buffer
 * of at least StoredSize bytes.
 */
#include "kernel/base/GrfIdt.h"

namespace {
std::array<QString, 256> makeKindNames()
{
    std::array<QString, 256> names;
    const char16_t* maps[] = {u"???", u"Bod", u"Linie", u"Plocha", u"Text", u"Elipsa",
                              u"Kóta", u"Obrázek", u"Skupina", u"Oblouk"};
    for (int i = 0; i < 10; ++i)
        names[i] = QString::fromUtf16(maps[i]);
    const char16_t* defs[] = {u"Vrstvy",
                              u"Použité identifikátory",
                              u"Paleta",
                              u"Font",
                              u"Styly",
                              u"Tabulka připojených souborů",
                              u"Definice bodového objektu",
                              u"Uživatelský styl čáry",
                              u"Uživatelský styl šrafy",
                              u"Tabulka externích databází",
                              u"Přístup k souboru",
                              u"X Systémová entita",
                              u"Témata stylů",
                              u"Témata popisek",
                              u"Tabulka připojených úložišť",
                              u"Dokument"};
    // Entry i names kind 128 + i, so the order matters: defs[6] belongs to kind 134. Kinds 10 to
    // 127 and 144 up keep an empty name.
    for (int i = 0; i < 16; ++i)
        names[128 + i] = QString::fromUtf16(defs[i]);
    return names;
}
} // namespace

const std::array<QString, 256> GrfKindNames = makeKindNames();

const std::array<QString, 3> GrfDefKindPluralNames = {
    QStringLiteral("definic bodového objektu"),
    QStringLiteral("uživatelských stylů čáry"),
    QStringLiteral("uživatelských stylů šrafy"),
};

QString TGrfIdt::ToString() const
{
    const QString& name = GrfKindNames[Kind];
    // Kind 134 with Number 7 reads "Definice bodového objektu 7"; kind 2 with Level 5, Specif 0,
    // Number 12 reads "Linie 5/0/12".
    switch (Kind) {
    case 131: case 132: case 134: case 135: case 136:
        return name + u' ' + QString::number(Number);
    case 128: case 129: case 130: case 133: case 137:
        return name;
    default:
        return name + u' ' + QString::number(Level) + u'/' + QString::number(Specif) + u'/'
               + QString::number(Number);
    }
}

void TGrfIdt::WriteTo(uint8_t* d) const
{
    d[0] = Kind;
    d[1] = uint8_t(Level);
    d[2] = uint8_t(Level >> 8);
    // Shifting unsigned copies keeps the bit pattern of negative values, so -1 is stored as four
    // 0xFF bytes and ReadFrom restores it.
    const uint32_t s = uint32_t(Specif), n = uint32_t(Number);
    for (int i = 0; i < 4; ++i) {
        d[3 + i] = uint8_t(s >> (8 * i));
        d[7 + i] = uint8_t(n >> (8 * i));
    }
}

TGrfIdt TGrfIdt::ReadFrom(const uint8_t* d)
{
    TGrfIdt r;
    r.Kind = d[0];
    // Low byte first: 0x34, 0x12 gives Level 0x1234.
    r.Level = uint16_t(d[1] | (d[2] << 8));
    uint32_t s = 0, n = 0;
    for (int i = 0; i < 4; ++i) {
        s |= uint32_t(d[3 + i]) << (8 * i);
        n |= uint32_t(d[7 + i]) << (8 * i);
    }
    r.Specif = int32_t(s);
    r.Number = int32_t(n);
    return r;
}
