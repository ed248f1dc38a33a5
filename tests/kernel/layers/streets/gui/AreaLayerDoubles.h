#pragma once
// The district, cadastre and area-of-influence layers of the record dialog
// tests: names by number, the intersections and the area a located object
// lies in as the test sets them (each question recorded), and the number a
// pick answers.
#include "kernel/base/services/LayerBackground.h"

#include <QList>
#include <QMap>
#include <QString>

#include <memory>

namespace area_layer_doubles {

// What the three area layers share.
struct TAreas
{
    QMap<int32_t, QString> Names;
    TIntersections Items;
    QList<TLines> Asked;
    int32_t Pick = 0;
    // The area any object lies in (0: none), and the objects and shares asked.
    int32_t Located = 0;
    QList<std::pair<std::shared_ptr<IGrfObject>, double>> LocateAsked;

    QString Name(int32_t Number, const QString& Default) const { return Names.value(Number, Default); }
    TIntersections Intersect(const TLines& Lines)
    {
        Asked << Lines;
        return Items;
    }
    bool Select(int32_t& Number) const
    {
        if (Pick == 0)
            return false;
        Number = Pick;
        return true;
    }
    int32_t Locate(const std::shared_ptr<IGrfObject>& Obj, double Share)
    {
        LocateAsked << std::make_pair(Obj, Share);
        return Located;
    }
};

class TDistricts : public ILayerDst, public TAreas
{
public:
    TLayerType GetLayerType() override { return ltDst; }
    QString GetName(int32_t Number, const QString& Default) override { return Name(Number, Default); }
    bool MultiSelect(QList<uint32_t>&) override { return false; }
    QString GetWardName(int16_t, const QString& Default) override { return Default; }
    bool MultiSelectWard(QList<int16_t>&) override { return false; }
    bool Select(int32_t& Number) override { return TAreas::Select(Number); }
    TIntersections LineIntersection(const TLines& Lines) override { return Intersect(Lines); }
    int32_t Locate(const std::shared_ptr<IGrfObject>& Obj, double Share) override { return TAreas::Locate(Obj, Share); }
};

class TCadastres : public ILayerCad, public TAreas
{
public:
    TLayerType GetLayerType() override { return ltCad; }
    QString GetName(int32_t Number, const QString& Default) override { return Name(Number, Default); }
    bool MultiSelect(QList<uint32_t>&) override { return false; }
    int32_t GetNumber(const QString&) override { return 0; }
    bool Select(int32_t& Number) override { return TAreas::Select(Number); }
    bool ExistsDataFile() override { return true; }
    TIntersections LineIntersection(const TLines& Lines) override { return Intersect(Lines); }
    int32_t Locate(const std::shared_ptr<IGrfObject>& Obj, double Share) override { return TAreas::Locate(Obj, Share); }
};

class TSectors : public ILayerSec, public TAreas
{
public:
    TLayerType GetLayerType() override { return ltSec; }
    QString Name(int32_t Sector, const QString& Default) override { return TAreas::Name(Sector, Default); }
    bool MultiSelect(QList<uint32_t>&) override { return false; }
    TIntersections LineIntersection(const TLines& Lines) override { return Intersect(Lines); }
    int32_t Locate(const std::shared_ptr<IGrfObject>& Obj, double Share) override { return TAreas::Locate(Obj, Share); }
};

} // namespace area_layer_doubles
