#pragma once
// The district and cadastre layers as the record dialogs ask them: a name
// for each number of a fixed list, the caller's default for any other.
#include "kernel/base/services/LayerBackground.h"

#include <QMap>
#include <QString>

namespace karbo::test {

class TNamedDistricts : public ILayerDst
{
public:
    explicit TNamedDistricts(QMap<int32_t, QString> Names) : FNames(std::move(Names)) {}
    QString GetName(int32_t Number, const QString& Default) override { return FNames.value(Number, Default); }
    bool MultiSelect(QList<uint32_t>&) override { return false; }
    QString GetWardName(int16_t, const QString& Default) override { return Default; }
    bool MultiSelectWard(QList<int16_t>&) override { return false; }

private:
    QMap<int32_t, QString> FNames;
};

class TNamedCadasters : public ILayerCad
{
public:
    explicit TNamedCadasters(QMap<int32_t, QString> Names) : FNames(std::move(Names)) {}
    QString GetName(int32_t Number, const QString& Default) override { return FNames.value(Number, Default); }
    bool MultiSelect(QList<uint32_t>&) override { return false; }
    int32_t GetNumber(const QString&) override { return 0; }
    bool Select(int32_t&) override { return false; }
    bool ExistsDataFile() override { return true; }

private:
    QMap<int32_t, QString> FNames;
};

} // namespace karbo::test
