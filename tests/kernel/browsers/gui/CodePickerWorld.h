#pragma once
// Code books in a real store of the embedded engine, with the code-book
// manager in the thread's code-book reference as the database tools leave it
// while they are active: the world of the code-book picker and code-set tree
// tests. The reference held before is given back at the end.
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/browsers/CodeBookMgr.h"
#include "support/StandInWorld.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace codepicker_world {

struct TItem
{
    int64_t Code;
    int64_t Parent;
    int32_t Order;
    QString Text;
    bool Active = true;
    bool Picture = false;
};

class CodePickerWorld : public karbo::test::TStandInWorld<>
{
public:
    static inline const QString Db = QStringLiteral("AppData");

    CodePickerWorld() : TStandInWorld(QStringLiteral("Karbolinex"), Db), FHeld(CodeBookThreadMgr) {}
    ~CodePickerWorld()
    {
        CodeBookThreadMgr = FHeld;
        Mgr.reset();
        Stop();
    }

    // The store, the registry and the manager in the reference; false, with
    // the test failed, when a step fails.
    bool Open()
    {
        if (!Start({Db}))
            return false;
        Install();
        TIdaError e;
        Mgr = TCodeBookMgr::Open(Db, QStringLiteral("CodeBook"), QString(), true, e);
        if (!Mgr) {
            ADD_FAILURE() << IdaErrorToStr(e).toStdString();
            return false;
        }
        CodeBookThreadMgr = Mgr;
        return true;
    }

    void Put(const QString& Name, const QString& Caption, const std::vector<TItem>& Items)
    {
        for (const TItem& i : Items) {
            TCodeBookRec rec;
            rec.CodeBookName = Name;
            rec.CodeBookCaption = Caption;
            rec.Code = i.Code;
            rec.ParentCode = i.Parent;
            rec.Order = i.Order;
            rec.Text = i.Text;
            rec.Active = i.Active;
            if (i.Picture)
                rec.Picture = NewMemoryIStream(QByteArray("picture"));
            ASSERT_TRUE(Mgr->Write(rec)) << i.Code;
        }
    }

    ICodeBookMgrPtr Mgr;

private:
    std::shared_ptr<IReadCodeBookMgr> FHeld;
};

// Counts the pixels of an image that are clearly red (text drawn in the
// colour of an invalid value).
inline int RedPixels(const QImage& Image)
{
    int n = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x) {
            const QColor c = Image.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 90 && c.blue() < 90)
                ++n;
        }
    return n;
}

} // namespace codepicker_world
