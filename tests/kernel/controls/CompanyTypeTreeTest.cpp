// The tree control's check types and the company types live side by side:
// a tree offering the company types to tick, with the unset type given no box.
#include "kernel/base/UserRecords.h"
#include "kernel/controls/VirtualTree.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace companytypetreetest {

namespace {

TEST(CompanyTypeTree, BothNoneValuesMeanTheirOwnThing)
{
    TCustomVirtualStringTree tree;
    std::vector<PVirtualNode> nodes;
    for (size_t i = 0; i < CompanyTypeNames.size(); ++i) {
        PVirtualNode n = tree.AddChild(nullptr);
        n->Data = TCompanyType(i);
        // The unset company type is no choice: its row gets no box.
        tree.SetCheckType(n, TCompanyType(i) == TCompanyType::ctNone ? ctNone : ctCheckBox);
        nodes.push_back(n);
    }
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(tree.CheckType(nodes[0]), ctNone);
    EXPECT_EQ(*tree.GetNodeData<TCompanyType>(nodes[0]), TCompanyType::ctNone);
    for (size_t i = 1; i < nodes.size(); ++i) {
        EXPECT_EQ(tree.CheckType(nodes[i]), ctCheckBox) << i;
        EXPECT_EQ(*tree.GetNodeData<TCompanyType>(nodes[i]), TCompanyType(i));
    }
    EXPECT_EQ(CompanyTypeNames[size_t(*tree.GetNodeData<TCompanyType>(nodes[0]))],
              QString::fromUtf8("Neurčeno"));

    // A cleared company is of the unset type, whatever it was.
    TCompanyRec company;
    company.Type = TCompanyType::ctPO;
    company.Clear();
    EXPECT_EQ(company.Type, TCompanyType::ctNone);
}

} // namespace

} // namespace companytypetreetest
