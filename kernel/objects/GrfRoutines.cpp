#include "kernel/objects/GrfRoutines.h"

QString GrfIdtToStr(const TGrfIdt& Idt)
{
    const QString& name = GrfKindNames[Idt.Kind];
    switch (Idt.Kind) {
    case 131: case 132: case 134: case 135: case 136: case 143:
        return name + u' ' + QString::number(Idt.Number);
    case 128: case 129: case 130: case 133: case 137: case 142:
        return name;
    default:
        return name + u' ' + QString::number(Idt.Level) + u'/' + QString::number(Idt.Specif) + u'/'
               + QString::number(Idt.Number);
    }
}

bool SameGrfIdt(const TGrfIdt& A, const TGrfIdt& B) { return A == B; }

namespace {
template <typename T>
int Sign(T a, T b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}
} // namespace

int CompareGrfIdt(const TGrfIdt& A, const TGrfIdt& B)
{
    if (int c = Sign(A.Kind, B.Kind))
        return c;
    if (int c = Sign(A.Level, B.Level))
        return c;
    if (int c = Sign(A.Specif, B.Specif))
        return c;
    return Sign(A.Number, B.Number);
}
