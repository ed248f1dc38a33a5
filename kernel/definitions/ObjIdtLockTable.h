#pragma once
// TObjIdtLock: the identifier lock table of a graphic file (kind 129,
// "Použité identifikátory"). For every kind, level and specif code for
// which the file handed out object numbers without the application server
// it keeps the last number used; the graphic file asks and updates it in the
// same transaction as it stores the new object's number.
//
// Entries stay in the order they were first set and lookups take the first
// entry of a key. The table has no XML form beyond the bare envelope: loading
// it from XML leaves it empty, so that numbers are never taken from a
// definitions file. Stored data are not trusted: the count is checked against
// the bytes left, and a failed load leaves the table as it was.
#include "kernel/grffiles/ObjIdtLock.h"

class TObjIdtLock : public TNVObject, public IObjIdtLock
{
public:
    static constexpr uint8_t Kind = IdtLockKind;
    // The data version written and the only one read.
    static constexpr uint8_t DataVersion = 0;

    QString ClassName() const override { return QStringLiteral("TObjIdtLock"); }
    // Kind 129, no entries.
    void Clear() override;
    // The source must be an identifier lock table (EIntfCastError otherwise,
    // nothing changed).
    void Assign(const IMapObject& Source) override;

    TGrfIdts UsedGrfIdts() const override { return FIdts; }
    uint32_t GetLastUsedNumber(uint8_t Kind, uint16_t Level, int32_t Specif) const override;
    void SetLastUsedNumber(uint8_t Kind, uint16_t Level, int32_t Specif, uint32_t Number) override;

    // ---- NV data ----
    bool ExistNVData() override { return !FIdts.isEmpty(); }
    void SaveNVData(IStream& Data) override;
    void LoadNVData(IStream& Data) override;
    void InfoNVData(QStringList& Info) override;
    // No content in XML: the numbers belong to one graphic file.
    void SaveToXMLDyn(const IXmlNodePtr&) override {}
    void LoadFromXMLDyn(const IXmlNodePtr&) override {}

protected:
    IMapObjectPtr NewInstance() const override;

private:
    int IndexOf(uint8_t Kind, uint16_t Level, int32_t Specif) const;

    TGrfIdts FIdts;
};
