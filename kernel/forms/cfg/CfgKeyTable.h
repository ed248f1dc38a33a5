#pragma once
// A record's settings as one table: for each field its sub-section, its key
// and the member that holds it. Loading and saving walk the same table, so
// each key is written once and the two directions cannot drift apart; the
// stored form follows from the member's type (a byte, a map size, the four
// window switches, ...), as the configuration store writes each of them.
// Header only and QtCore only; call it from the thread that owns the store.
#include "kernel/forms/cfg/MapCfgStorage.h"

#include <QString>
#include <cstdint>
#include <span>
#include <type_traits>
#include <variant>

template <class TRec> struct TCfgKey
{
    using TField = std::variant<bool TRec::*, uint8_t TRec::*, uint16_t TRec::*, int32_t TRec::*, uint32_t TRec::*,
                                float TRec::*, double TRec::*, QString TRec::*, TMapSize TRec::*,
                                TWindowCheck TRec::*, TMapCoordF TRec::*, TMapScaleRange TRec::*>;
    // Below the section given to load and save, after a backslash; empty for
    // the section itself.
    QString SubSection;
    QString Key;
    TField Field;
};

// The section of a key: Section, or Section\SubSection.
inline QString CfgKeySection(const QString& Section, const QString& SubSection)
{
    return SubSection.isEmpty() ? Section : Section + QLatin1Char('\\') + SubSection;
}

namespace CfgKeyTable {

inline bool Read(const IMapCfgStorage& Cfg, const QString& S, const QString& K, bool D)
{
    return Cfg.ReadBoolean(S, K, D);
}
inline uint8_t Read(const IMapCfgStorage& Cfg, const QString& S, const QString& K, uint8_t D)
{
    return Cfg.ReadByte(S, K, D);
}
inline uint16_t Read(const IMapCfgStorage& Cfg, const QString& S, const QString& K, uint16_t D)
{
    return Cfg.ReadWord(S, K, D);
}
inline int32_t Read(const IMapCfgStorage& Cfg, const QString& S, const QString& K, int32_t D)
{
    return Cfg.ReadInteger(S, K, D);
}
// A 32-bit word (a colour with its opacity, a mask) is stored in decimal.
inline uint32_t Read(const IMapCfgStorage& Cfg, const QString& S, const QString& K, uint32_t D)
{
    return Cfg.ReadLongWord(S, K, D);
}
inline float Read(const IMapCfgStorage& Cfg, const QString& S, const QString& K, float D)
{
    return static_cast<float>(Cfg.ReadFloat(S, K, D));
}
inline double Read(const IMapCfgStorage& Cfg, const QString& S, const QString& K, double D)
{
    return Cfg.ReadFloat(S, K, D);
}
inline TMapCoordF Read(const IMapCfgStorage& Cfg, const QString& S, const QString& K, const TMapCoordF& D)
{
    return Cfg.ReadMapCoord(S, K, D);
}
inline TMapScaleRange Read(const IMapCfgStorage& Cfg, const QString& S, const QString& K, const TMapScaleRange& D)
{
    return Cfg.ReadMapScaleRange(S, K, D);
}
inline QString Read(const IMapCfgStorage& Cfg, const QString& S, const QString& K, const QString& D)
{
    return Cfg.ReadString(S, K, D);
}
inline TMapSize Read(const IMapCfgStorage& Cfg, const QString& S, const QString& K, const TMapSize& D)
{
    return Cfg.ReadMapSize(S, K, D);
}
// The store keeps one default for all four windows: the default record's
// switch of the first window stands for them.
inline TWindowCheck Read(const IMapCfgStorage& Cfg, const QString& S, const QString& K, const TWindowCheck& D)
{
    return Cfg.ReadMapWindowCheck(S, K, D[0]);
}

inline void Write(IMapCfgStorage& Cfg, const QString& S, const QString& K, bool V) { Cfg.WriteBoolean(S, K, V); }
inline void Write(IMapCfgStorage& Cfg, const QString& S, const QString& K, uint8_t V) { Cfg.WriteByte(S, K, V); }
inline void Write(IMapCfgStorage& Cfg, const QString& S, const QString& K, uint16_t V) { Cfg.WriteWord(S, K, V); }
inline void Write(IMapCfgStorage& Cfg, const QString& S, const QString& K, int32_t V) { Cfg.WriteInteger(S, K, V); }
inline void Write(IMapCfgStorage& Cfg, const QString& S, const QString& K, uint32_t V)
{
    Cfg.WriteLongWord(S, K, V);
}
inline void Write(IMapCfgStorage& Cfg, const QString& S, const QString& K, float V) { Cfg.WriteFloat(S, K, V); }
inline void Write(IMapCfgStorage& Cfg, const QString& S, const QString& K, double V) { Cfg.WriteFloat(S, K, V); }
inline void Write(IMapCfgStorage& Cfg, const QString& S, const QString& K, const TMapCoordF& V)
{
    Cfg.WriteMapCoord(S, K, V);
}
inline void Write(IMapCfgStorage& Cfg, const QString& S, const QString& K, const TMapScaleRange& V)
{
    Cfg.WriteMapScaleRange(S, K, V);
}
inline void Write(IMapCfgStorage& Cfg, const QString& S, const QString& K, const QString& V)
{
    Cfg.WriteString(S, K, V);
}
inline void Write(IMapCfgStorage& Cfg, const QString& S, const QString& K, const TMapSize& V)
{
    Cfg.WriteMapSize(S, K, V);
}
inline void Write(IMapCfgStorage& Cfg, const QString& S, const QString& K, const TWindowCheck& V)
{
    Cfg.WriteMapWindowCheck(S, K, V);
}

} // namespace CfgKeyTable

// Reads every key of Keys under Section into Rec, in table order; a key the
// store lacks takes the value of Default.
template <class TRec>
void LoadCfgKeys(const IMapCfgStorage& Cfg, const QString& Section, std::span<const TCfgKey<TRec>> Keys,
                 const TRec& Default, TRec& Rec)
{
    for (const TCfgKey<TRec>& k : Keys) {
        const QString section = CfgKeySection(Section, k.SubSection);
        std::visit([&](auto Member) { Rec.*Member = CfgKeyTable::Read(Cfg, section, k.Key, Default.*Member); },
                   k.Field);
    }
}

// Writes every key of Keys under Section from Rec, in table order.
template <class TRec>
void SaveCfgKeys(IMapCfgStorage& Cfg, const QString& Section, std::span<const TCfgKey<TRec>> Keys, const TRec& Rec)
{
    for (const TCfgKey<TRec>& k : Keys) {
        const QString section = CfgKeySection(Section, k.SubSection);
        std::visit([&](auto Member) { CfgKeyTable::Write(Cfg, section, k.Key, Rec.*Member); }, k.Field);
    }
}
