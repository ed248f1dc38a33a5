/*
 * Checks that EnableChildren switches a widget's direct children or, with its last argument true,
 * deeper descendants too, while the root stays enabled.
 */
#include "kernel/controls/Controls.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace controlstest {

namespace {

TEST(EnableChildren, DirectChildrenOrTheWholeTree)
{
    QWidget root;
    auto* a = new QWidget(&root);
    auto* b = new QWidget(&root);
    auto* a1 = new QWidget(a);
    // Explicitly disabled widgets carry WA_ForceDisabled; inherited state does not.
    auto explicitlyOff = [](QWidget* w) { return w->testAttribute(Qt::WA_ForceDisabled); };

    EnableChildren(&root, false, false);
    EXPECT_TRUE(explicitlyOff(a));
    EXPECT_TRUE(explicitlyOff(b));
    // a1 is off only through its parent, so the shallow call must leave its own flag clear.
    EXPECT_FALSE(explicitlyOff(a1));
    EXPECT_TRUE(root.isEnabled());

    EnableChildren(&root, false, true);
    EXPECT_TRUE(explicitlyOff(a1));

    EnableChildren(&root, true, true);
    for (QWidget* w : {a, b, a1})
        EXPECT_TRUE(w->isEnabled());

    EnableChildren(nullptr, true, true);  // nothing to do
}

} // namespace

} // namespace controlstest
