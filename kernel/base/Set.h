#pragma once
// TSet<E>: a set of the values of a plain enumeration, as small and cheap as a
// bit mask. Values must lie in 0..255.
#include <bitset>
#include <cstdint>
#include <initializer_list>

template <typename E, unsigned N = 256>
class TSet
{
    static_assert(N <= 256, "a set holds at most 256 values");

public:
    constexpr TSet() = default;
    TSet(std::initializer_list<E> values)
    {
        for (E v : values)
            Include(v);
    }

    bool Contains(E v) const { return idx(v) < N && FBits.test(idx(v)); }
    TSet& Include(E v)
    {
        FBits.set(idx(v));
        return *this;
    }
    TSet& Exclude(E v)
    {
        FBits.reset(idx(v));
        return *this;
    }
    bool IsEmpty() const { return FBits.none(); }
    unsigned Count() const { return static_cast<unsigned>(FBits.count()); }
    void Clear() { FBits.reset(); }

    TSet operator+(const TSet& o) const { return TSet(FBits | o.FBits); }
    TSet operator-(const TSet& o) const { return TSet(FBits & ~o.FBits); }
    TSet operator*(const TSet& o) const { return TSet(FBits & o.FBits); }
    TSet& operator+=(const TSet& o) { FBits |= o.FBits; return *this; }
    TSet& operator-=(const TSet& o) { FBits &= ~o.FBits; return *this; }
    TSet& operator*=(const TSet& o) { FBits &= o.FBits; return *this; }
    TSet operator+(E v) const { TSet r(*this); r.Include(v); return r; }
    TSet operator-(E v) const { TSet r(*this); r.Exclude(v); return r; }
    bool operator==(const TSet& o) const { return FBits == o.FBits; }
    // True when every member of this set is in o.
    bool SubsetOf(const TSet& o) const { return (FBits & ~o.FBits).none(); }

    // The low 64 members as a mask (bit K = value K): the stored form of small sets.
    uint64_t ToMask() const
    {
        uint64_t m = 0;
        for (unsigned i = 0; i < 64 && i < N; ++i)
            if (FBits.test(i))
                m |= uint64_t(1) << i;
        return m;
    }
    static TSet FromMask(uint64_t m)
    {
        TSet s;
        for (unsigned i = 0; i < 64 && i < N; ++i)
            if (m & (uint64_t(1) << i))
                s.FBits.set(i);
        return s;
    }

private:
    explicit TSet(const std::bitset<N>& b) : FBits(b) {}
    static unsigned idx(E v) { return static_cast<unsigned>(v); }
    std::bitset<N> FBits;
};
