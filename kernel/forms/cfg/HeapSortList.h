#pragma once
// A list of name=value items kept sorted by name: binary-search lookups,
// insertion at the sorted place, and a batch mode that appends unsorted and
// sorts once at the end. Names compare by the Czech collation without regard
// to case. The configuration store is built on it.
#include <QString>
#include <QStringList>

#include <memory>

class IHeapSortList
{
public:
    virtual ~IHeapSortList() = default;
    virtual int GetCount() const = 0;
    virtual QString GetItems(int Index) const = 0;
    virtual QString GetNames(int Index) const = 0;
    virtual QString GetValues(const QString& Name) const = 0;
    virtual QString GetValueOfIndex(int Index) const = 0;
    virtual void SetValues(const QString& Name, const QString& Value) = 0;
    virtual void SetText(const QString& Value) = 0;
    virtual QString GetText() const = 0;
    virtual void SetValueOfIndex(int Index, const QString& Value) = 0;
    virtual bool Exists(const QString& Name) const = 0;
    virtual int IndexOfName(const QString& Name) const = 0;
    virtual int Seek(const QString& Text) const = 0;
    virtual void Clear() = 0;
    virtual void Add(const QString& Item) = 0;
    virtual void Delete(int Index) = 0;
    virtual void BeginWrite() = 0;
    virtual void EndWrite(bool IsSorted) = 0;
};
using IHeapSortListPtr = std::shared_ptr<IHeapSortList>;

class THeapSortList : public virtual IHeapSortList
{
public:
    THeapSortList() = default;
    static IHeapSortListPtr Create() { return std::make_shared<THeapSortList>(); }

    int GetCount() const override { return FCount; }
    int Count() const { return FCount; }
    QString GetItems(int Index) const override { return FHeap.at(Index); }
    QString GetNames(int Index) const override;
    QString GetValues(const QString& Name) const override;
    QString GetValueOfIndex(int Index) const override;
    void SetValues(const QString& Name, const QString& Value) override;
    void SetText(const QString& Value) override;
    QString GetText() const override;
    void SetValueOfIndex(int Index, const QString& Value) override;
    bool Exists(const QString& Name) const override { return IndexOfName(Name) >= 0; }
    int IndexOfName(const QString& Name) const override;
    int Seek(const QString& Text) const override;
    void Clear() override;
    void Add(const QString& Item) override;
    void Delete(int Index) override;
    void BeginWrite() override { FBlockWrite = true; }
    void EndWrite(bool IsSorted) override;

    // The next item named Name at or after LastPosition, or -1; LastPosition
    // moves past the item found, so repeated calls walk all items of a name.
    int IndexOfNextName(const QString& Name, int& LastPosition) const;
    void Sort();
    // Keeps the last item of every run of equal names, logging each removed one.
    void RemoveDuplicates();
    void CheckSorted();

    bool Sorted() const { return FSorted; }
    bool BlockWrite() const { return FBlockWrite; }
    int Capacity() const { return static_cast<int>(FHeap.size()); }

    // The name of the item text: before the first "=", or all of it.
    static QString NameOf(const QString& Item);
    static int CompareNames(const QString& A, const QString& B);

protected:
    // The class name that the log lines of failed lookups carry.
    virtual QString ClassName() const { return QStringLiteral("THeapSortList"); }
    // Lookups need the sorted order: false (with a log line) inside a batch.
    bool checkSortedForLookup() const;

    QStringList FHeap;
    int FCount = 0;
    bool FBlockWrite = false;
    bool FSorted = true;
};
