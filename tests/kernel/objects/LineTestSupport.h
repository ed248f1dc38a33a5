#pragma once
// Helpers of the line, area, point and group tests: byte fields of hand-made
// sections, a section written or read on its own, and quiet mode for a scope.
#include "ObjTestSupport.h"
#include "kernel/base/Messages.h"

#include <cmath>
#include <functional>

namespace objtest {

inline QByteArray U8Field(int v) { return QByteArray(1, char(uint8_t(v))); }
inline QByteArray U16Field(int v)
{
    const uint16_t x = uint16_t(v);
    return QByteArray(reinterpret_cast<const char*>(&x), 2);
}
// A stored size: the 8-byte value and the unit byte.
inline QByteArray SizeField(double v, int Unit) { return DoubleField(v) + U8Field(Unit); }
// A stored point: Y and X in millimetres as unsigned 32-bit values.
inline QByteArray PointField(double Y, double X)
{
    return UInt32Field(uint32_t(std::lround(Y * 1000))) + UInt32Field(uint32_t(std::lround(X * 1000)));
}

// A row of the attribute tables of a display: the change made by hand to a
// display record and the attribute kind with the value that stands for it.
template <class TDisplay>
struct TDisplayAttrCase
{
    const char* name;
    std::function<void(TDisplay&)> set;
    TGrfAttrKind kind;
    QVariant value;
};
template <class TDisplay>
void PrintTo(const TDisplayAttrCase<TDisplay>& c, std::ostream* os)
{
    *os << c.name;
}

inline QByteArray DisplaySectionOf(IGrfObject& o)
{
    auto s = std::make_shared<TMemoryIStream>();
    o.SaveDisplay(*s);
    return s->Data();
}
inline QByteArray DescriptionSectionOf(IGrfObject& o)
{
    auto s = std::make_shared<TMemoryIStream>();
    o.SaveDescription(*s);
    return s->Data();
}
// Bytes read as the section of an object stored at Version.
inline void LoadDisplayOf(IGrfObject& o, const QByteArray& Bytes, TVersion Version = CurrentObjectVersion)
{
    o.SetVersion(Version);
    auto s = NewMemoryIStream(Bytes);
    o.LoadDisplay(*s);
}
inline void LoadDescriptionOf(IGrfObject& o, const QByteArray& Bytes, TVersion Version = CurrentObjectVersion)
{
    o.SetVersion(Version);
    auto s = NewMemoryIStream(Bytes);
    o.LoadDescription(*s);
}

class QuietScope
{
public:
    QuietScope() : FOld(QuietMode) { QuietMode = true; }
    ~QuietScope() { QuietMode = FOld; }
    QuietScope(const QuietScope&) = delete;
    QuietScope& operator=(const QuietScope&) = delete;

private:
    bool FOld;
};

} // namespace objtest

namespace objtest {
// ANSI text after a one-byte or 32-bit byte count.
inline QByteArray Ansi8Field(const QByteArray& t) { return U8Field(int(t.size())) + t; }
inline QByteArray Ansi32Field(const QByteArray& t) { return Int32Field(int32_t(t.size())) + t; }
} // namespace objtest
