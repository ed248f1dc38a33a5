#pragma once
// Raster stores over a real engine: a stand-in application server whose
// client names the configuration database "KarboCfg" and the raster database
// "RasDb" (the database of every layer kind here), tiles made by the tests
// as small PNG or JPEG pictures of one colour, and the clip streams as their
// bytes.
#include "kernel/base/MapInterface.h"
#include "kernel/layers/raster/RasFile.h"
#include "support/StandInWorld.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QtEndian>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace rastertest {

inline QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// A square picture of one colour in the format given ("PNG", "JPG").
inline IStreamPtr TilePicture(QColor Color, int Size = 8, const char* Format = "PNG")
{
    QImage image(Size, Size, QImage::Format_RGB32);
    image.fill(Color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, Format);
    return std::make_shared<TMemoryIStream>(bytes);
}

inline QByteArray StreamBytes(const IStreamPtr& S)
{
    if (!S)
        return {};
    if (TMemoryIStream* m = S->AsMemory())
        return m->Data();
    return {};
}

// Little-endian bytes for clip streams.
class TBytes
{
public:
    TBytes& W(uint16_t V) { return Put(V); }
    TBytes& I(int32_t V) { return Put(V); }
    TBytes& C(uint32_t V) { return Put(V); }
    TBytes& Text(const QByteArray& T)
    {
        I(int32_t(T.size()));
        Bytes += T;
        return *this;
    }
    QByteArray Bytes;

private:
    template <class T>
    TBytes& Put(T V)
    {
        char b[sizeof(T)];
        qToLittleEndian(V, b);
        Bytes.append(b, sizeof(T));
        return *this;
    }
};

inline TRasFileRec Tile(uint8_t Level, int32_t Y, int32_t X, IStreamPtr Picture, int32_t ParentY = 0,
                        int32_t ParentX = 0)
{
    TRasFileRec r;
    r.Level = Level;
    r.Y = Y;
    r.X = X;
    r.ParentY = ParentY;
    r.ParentX = ParentX;
    r.Tile = std::move(Picture);
    return r;
}

using TWorld = karbo::test::TStandInWorld<>;

class RasterWorld : public testing::Test
{
protected:
    static inline const QString CfgDb = QStringLiteral("KarboCfg");
    static inline const QString RasDb = QStringLiteral("RasDb");

    void SetUp() override
    {
        World.App.AppDbName = RasDb;
        ASSERT_TRUE(World.Start({CfgDb, RasDb}));
        ASSERT_TRUE(World.LogIn({{7, QStringLiteral("user7")}}, 7));
        World.Install();
    }
    void TearDown() override { World.Stop(); }

    // A raster table created with these levels and area.
    TRasFilePtr Create(const QString& Table, const TRasLevels& Levels = {},
                       const TMapRectF& Area = {{0, 0}, {1000, 1000}, 0}, const QString& Password = QString())
    {
        TIdaError error;
        TRasFilePtr file = TRasFile::Open(World.Ida, TIdaFullName::Make(RasDb, Table, Password), true, error);
        if (!file) {
            ADD_FAILURE() << "the raster table did not open: " << IdaErrorToStr(error).toStdString();
            return nullptr;
        }
        if (!Levels.isEmpty())
            file->SetLevels(Levels);
        file->SetRect(Area);
        return file;
    }

    bool TableExists(const QString& Table) { return World.Ida->TableExists(World.Session, RasDb, Table); }

    TWorld World{QStringLiteral("Karbolinex"), CfgDb};
};

template <class TCase>
    requires requires(const TCase& c) { std::string(c.Name); }
void PrintTo(const TCase& C, std::ostream* os)
{
    *os << C.Name;
}

template <class TCase>
std::string CaseName(const testing::TestParamInfo<TCase>& Info)
{
    return Info.param.Name;
}

} // namespace rastertest
