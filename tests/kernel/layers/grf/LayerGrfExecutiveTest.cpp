// The graphic-file layer's executive keeps one object per kind, made on
// first use, and none for kinds outside 1 to 9 or without a class.
#include "kernel/layers/grf/LayerGrfExecutive.h"
#include "kernel/objects/ObjectFactory.h"
#include "kernel/objects/TestObjects.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace layergrfexecutivetest {

namespace {

TEST(GrfExecutive, OneReusableObjectPerKindMadeOnFirstUse)
{
    RegisterMapObjectClass<TTestObj<3>>(3);
    RegisterMapObjectClass(7, QStringLiteral("TThrowingObj"),
                           []() -> IMapObjectPtr { throw Exception(QStringLiteral("třída selhala")); });
    TGrfExecutive exec;
    const IGrfObjectPtr first = exec.GetObj(3);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetIdt().Kind, 3);
    EXPECT_EQ(exec.GetObj(3), first);
    EXPECT_FALSE(exec.GetObj(0));
    EXPECT_FALSE(exec.GetObj(10));
    karbo::test::LogCapture log;
    EXPECT_FALSE(exec.GetObj(7));
    EXPECT_EQ(log.Lines(mtErr), QStringList{QString::fromUtf8("TGrfExecutive.GetObj(7): třída selhala")});
    EXPECT_EQ(exec.GrfObject(), nullptr);
    exec.SetMaskFile(TSelectFile::Create());
    EXPECT_TRUE(exec.MaskFile());
}

} // namespace

} // namespace layergrfexecutivetest
