#pragma once
// Definition tables for the tests of the NV frame: their NV data are a byte
// count and the bytes, their XML child "bytes" the hex text. TNVTestTable is
// of kind 141; other kinds give classes of other names.
#include "kernel/base/StreamValues.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/NVObject.h"

template <uint8_t K>
class TNVTestTableOf : public TNVObject
{
public:
    static constexpr uint8_t Kind = K;
    QString ClassName() const override
    {
        return K == 141 ? QStringLiteral("TNVTestTable") : QStringLiteral("TNVTestTable") + QString::number(K);
    }
    void Clear() override
    {
        TNVObject::Clear();
        FIdt.Kind = Kind;
        Bytes.clear();
    }
    void Assign(const IMapObject& Source) override
    {
        TNVObject::Assign(Source);
        if (auto* T = dynamic_cast<const TNVTestTableOf*>(&Source))
            Bytes = T->Bytes;
    }
    bool ExistNVData() override { return !Bytes.isEmpty(); }
    void SaveNVData(IStream& Data) override
    {
        TStreamWriter W = DynWriter(Data);
        W.U8(uint8_t(Bytes.size()));
        W.Bytes(Bytes);
        ++Saves;
    }
    void LoadNVData(IStream& Data) override
    {
        TStreamReader R = DynReader(Data);
        const uint8_t Count = R.U8();
        Bytes = R.Bytes(Count);
        ++Loads;
    }
    void InfoNVData(QStringList& Info) override { Info << QStringLiteral("Bajty: ") + QString::fromLatin1(Bytes.toHex()); }
    void SaveToXMLDyn(const IXmlNodePtr& ObjNode) override
    {
        ObjNode->WriteStr(QStringLiteral("bytes"), QString::fromLatin1(Bytes.toHex()), QStringLiteral("bajty"),
                          QStringLiteral("obsah tabulky"));
    }
    void LoadFromXMLDyn(const IXmlNodePtr& ObjNode) override
    {
        Bytes = QByteArray::fromHex(ObjNode->ReadStr(QStringLiteral("bytes"), 0, QString()).toLatin1());
    }

    QByteArray Bytes;
    int Saves = 0;
    int Loads = 0;

protected:
    IMapObjectPtr NewInstance() const override { return NewMapObject<TNVTestTableOf>(); }
};
using TNVTestTable = TNVTestTableOf<141>;
