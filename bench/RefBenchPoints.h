#pragma once
// The points of the reference shapefile imports' benchmarks: a shapefile
// written through shapelib, each point with five attribute fields.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <random>
#include <shapefil.h>

namespace grfbench {

// Points in the file's S-JTSK metres around the middle of the national
// grid, each with its name, code, length, kind and year.
inline bool WriteRefPoints(const QString& Path, int Count, std::mt19937& Random)
{
    const SHPHandle h = SHPCreate(QFile::encodeName(Path).constData(), SHPT_POINT);
    QString base = Path;
    base.chop(4);
    const DBFHandle d = DBFCreateEx(QFile::encodeName(base + QStringLiteral(".dbf")).constData(), "LDID/87");
    if (!h || !d)
        return false;
    DBFAddField(d, "Nazev", FTString, 30, 0);
    DBFAddField(d, "Kod", FTInteger, 9, 0);
    DBFAddField(d, "Delka", FTDouble, 12, 2);
    DBFAddField(d, "Typ", FTString, 10, 0);
    DBFAddField(d, "Rok", FTInteger, 4, 0);
    std::uniform_real_distribution<double> at(0, 60000);
    bool ok = true;
    for (int i = 0; i < Count && ok; ++i) {
        double x = -760000 + at(Random), y = -1080000 + at(Random);
        SHPObject* o = SHPCreateSimpleObject(SHPT_POINT, 1, &x, &y, nullptr);
        ok = SHPWriteObject(h, -1, o) >= 0;
        SHPDestroyObject(o);
        const QByteArray name = QByteArray("bod ") + QByteArray::number(i);
        ok = ok && DBFWriteStringAttribute(d, i, 0, name.constData()) && DBFWriteIntegerAttribute(d, i, 1, i) &&
             DBFWriteDoubleAttribute(d, i, 2, at(Random) / 100) && DBFWriteStringAttribute(d, i, 3, i % 2 ? "A" : "B") &&
             DBFWriteIntegerAttribute(d, i, 4, 1990 + i % 30);
    }
    SHPClose(h);
    DBFClose(d);
    return ok;
}

} // namespace grfbench
