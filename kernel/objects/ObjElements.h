#pragma once
// The element list that lines and areas share: polylines or rings of map
// points with the operations and index checks both interfaces declare. A bad
// index shows the operation's message (only logged in quiet mode) with the
// class name and the indexes, and changes nothing.
#include "kernel/base/Messages.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjSectionIO.h"

template <typename Base, typename Intf>
class TObjElements : public Base, public virtual Intf
{
public:
    void ClearDescription() override
    {
        Base::ClearDescription();
        // The elements are kept aside for their storage: an object loaded
        // again and again (a redraw loads every row into one object) decodes
        // the next description into it instead of allocating anew.
        if (FSpareElements.isEmpty())
            FDescription.swap(FSpareElements);
        FDescription.clear();
    }

    int GetElementCount() const override { return int(FDescription.size()); }
    void SetElementCount(int Value) override
    {
        if (Value < 0)
            return IndexError("SetElementCount", Value);
        FDescription.resize(Value);
    }
    int GetCoordCount(int ElmInd) const override
    {
        if (!ElementOk(ElmInd)) {
            IndexError("GetCoordCount", ElmInd);
            return 0;
        }
        return int(FDescription[ElmInd].size());
    }
    void SetCoordCount(int ElmInd, int Count) override
    {
        if (!ElementOk(ElmInd) || Count < 0)
            return IndexError("SetCoordCount", ElmInd, Count);
        FDescription[ElmInd].resize(Count);
    }
    TDynCoordFArray GetElementCoords(int ElmInd) const override { return Checked("GetElementCoords", ElmInd); }
    void SetElementCoords(int ElmInd, const TDynCoordFArray& Value) override
    {
        Replace("SetElementCoords", ElmInd, Value);
    }
    TDynCoordFArray GetElement(int ElmInd) const override { return Checked("GetElement", ElmInd); }
    void SetElement(int ElmInd, const TDynCoordFArray& Value) override { Replace("SetElement", ElmInd, Value); }
    int GetTotalCoordCount() const override
    {
        int n = 0;
        for (const TDynCoordFArray& e : FDescription)
            n += int(e.size());
        return n;
    }
    TLines GetElements() const override { return FDescription; }
    void SetElements(const TLines& Value) override { FDescription = Value; }
    void CoordSwapAll(int ElmInd) override
    {
        if (!ElementOk(ElmInd))
            return IndexError("CoordSwapAll", ElmInd);
        FDescription[ElmInd] = ReverseCoords(FDescription[ElmInd]);
    }
    int ElementAdd(const TDynCoordFArray& Coords) override
    {
        FDescription.append(Coords);
        return int(FDescription.size()) - 1;
    }
    void ElementsAdd(const TLines& Elements) override { FDescription = ConcatLines(FDescription, Elements); }
    // Before an existing element; appending is ElementAdd.
    void ElementInsert(int ElmInd, const TDynCoordFArray& Coords) override
    {
        if (!ElementOk(ElmInd))
            return IndexError("ElementInsert", ElmInd);
        FDescription.insert(ElmInd, Coords);
    }
    void ElementDelete(int ElmInd) override
    {
        if (!ElementOk(ElmInd))
            return IndexError("ElementDelete", ElmInd);
        FDescription.removeAt(ElmInd);
    }
    // Before CoordInd; the count appends.
    void CoordInsert(int ElmInd, int CoordInd, const TMapCoordF& Coord) override
    {
        if (!ElementOk(ElmInd) || CoordInd < 0 || CoordInd > FDescription[ElmInd].size())
            return IndexError("CoordInsert", ElmInd, CoordInd);
        FDescription[ElmInd].insert(CoordInd, Coord);
    }

    // The union of the elements' rectangles in the frame turned by Angle;
    // no points give the empty rectangle.
    TMapRectF Rect(float Angle) override
    {
        TMapRectF r;
        r.Angle = Angle;
        bool first = true;
        for (const TDynCoordFArray& e : FDescription) {
            if (e.isEmpty())
                continue;
            const TMapRectF er = CoordsRect(e, Angle);
            r = first ? er : UnionRectF(r, er);
            first = false;
        }
        return r;
    }
    // The labels move with the object, then every point.
    void Transformation(const TTransformation& Tran) override
    {
        Base::Transformation(Tran);
        for (TDynCoordFArray& e : FDescription)
            for (TMapCoordF& p : e)
                p = Tran.T(p);
    }

    // One final overrider for the measures that the graphic object and the
    // class's interface both declare; the classes give their own.
    double LineLength() override { return Base::LineLength(); }
    double AreaSize() override { return Base::AreaSize(); }

protected:
    bool ElementOk(int ElmInd) const { return ElmInd >= 0 && ElmInd < FDescription.size(); }
    bool CoordOk(int ElmInd, int CoordInd) const
    {
        return ElementOk(ElmInd) && CoordInd >= 0 && CoordInd < FDescription[ElmInd].size();
    }
    void IndexError(const char* Operation, int ElmInd) const
    {
        MessageErrorFmt(QStringLiteral("%s: Index out of bounds in %s (%d)"),
                        {this->ClassName(), QString::fromUtf8(Operation), ElmInd});
    }
    void IndexError(const char* Operation, int ElmInd, int Second) const
    {
        MessageErrorFmt(QStringLiteral("%s: Index out of bounds in %s (%d/%d)"),
                        {this->ClassName(), QString::fromUtf8(Operation), ElmInd, Second});
    }
    void EmptyError(const char* Operation, int ElmInd) const
    {
        MessageErrorFmt(QStringLiteral("%s: Element is empty in %s (%d)"),
                        {this->ClassName(), QString::fromUtf8(Operation), ElmInd});
    }

    // The stored element list as the description. Into an empty description
    // (a cleared object, as every record load starts) it is decoded in the
    // storage kept aside, and a failed read leaves it empty; a description
    // that holds elements is replaced only by a list read whole.
    void ReadElements(TSectionReader& R, bool SkipBytePerElement)
    {
        if (FDescription.isEmpty()) {
            ReadElementList(R, SkipBytePerElement, FDescription, FSpareElements);
            return;
        }
        TLines read, none;
        ReadElementList(R, SkipBytePerElement, read, none);
        FDescription = std::move(read);
    }

    TLines FDescription;

private:
    // The elements of the description cleared last, whose point storage the
    // next read takes; empty once read.
    TLines FSpareElements;

    TDynCoordFArray Checked(const char* Operation, int ElmInd) const
    {
        if (!ElementOk(ElmInd)) {
            IndexError(Operation, ElmInd);
            return {};
        }
        return FDescription[ElmInd];
    }
    void Replace(const char* Operation, int ElmInd, const TDynCoordFArray& Value)
    {
        if (!ElementOk(ElmInd))
            return IndexError(Operation, ElmInd);
        FDescription[ElmInd] = Value;
    }
};
