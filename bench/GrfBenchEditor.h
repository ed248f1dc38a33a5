#pragma once
// The user and the objects in hand of the benchmarks that edit through the
// graphic-file layer of GrfBenchObjects.h: an administrator of the layer's
// application, and the drawn file's objects taken in batches.
#include "GrfBenchObjects.h"
#include "kernel/users/StandInUsers.h"
#include "../tests/support/SysAdminDouble.h"

#include <vector>

namespace grfbench {

// The logged-in user while the object lives, once Login made it the
// administrator of the layer's application: an object passes its acceptance
// only for a user who holds the action's right.
struct TLayerAdmin
{
    std::shared_ptr<TStandInRights> Rights = std::make_shared<TStandInRights>();
    std::shared_ptr<karbo::test::TSysAdminDouble> Admin = std::make_shared<karbo::test::TSysAdminDouble>(1);

    TLayerAdmin() = default;
    ~TLayerAdmin() { Map->SetSysAdmin(nullptr); }
    TLayerAdmin(const TLayerAdmin&) = delete;
    TLayerAdmin& operator=(const TLayerAdmin&) = delete;

    // After the layer's activation, which gives it its application.
    void Login(const TLayerGRFPtr& Grf)
    {
        Grf->GetApp()->RegisterRights(Rights);
        Rights->SetActiveGroup(sgAdministrators);
        Admin->UserRights = Rights;
        Map->SetSysAdmin(Admin);
    }
};

// The identifiers of batch N of Size of Idts (every one once over all
// batches).
inline TGrfIdts BatchOf(const std::vector<TGrfIdt>& Idts, int N, int Size)
{
    TGrfIdts batch;
    for (int i = 0; i < Size; ++i)
        batch << Idts[size_t(N) * size_t(Size) + size_t(i)];
    return batch;
}

} // namespace grfbench
