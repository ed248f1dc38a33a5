#include "accidents/import/PolDetailBatch.h"

#include "accidents/import/ImportStoreFailure.h"

#include <unordered_map>
#include <utility>

namespace {

// Moves a counted row's number down by Places; a vehicle keeps its own.
void numberDown(TSouborPolRow& Row, int Places)
{
    if (auto* c = std::get_if<TChodciNeh>(&Row))
        c->Id_Chod = uint8_t(c->Id_Chod - Places);
    else if (auto* n = std::get_if<TNasledkyNeh>(&Row))
        n->ID_Nasl = uint8_t(n->ID_Nasl - Places);
}

} // namespace

void TPolDetailBatch::Reset(const INehodaPolPtr& Table)
{
    FTable = Table;
    FRows.clear();
    FGroups.clear();
    if (FTable) {
        FRows.reserve(Capacity);
        FGroups.reserve(Capacity);
    }
}

void TPolDetailBatch::Add(TSouborPolRow&& Row, int64_t Group)
{
    FRows.push_back(std::move(Row));
    FGroups.push_back(Group);
}

bool TPolDetailBatch::Flush(const TRefused& Refused)
{
    if (FRows.empty() || !FTable)
        return true;
    TSouborPolRows rows = std::exchange(FRows, {});
    std::vector<int64_t> groups = std::exchange(FGroups, {});
    FRows.reserve(Capacity);
    FGroups.reserve(Capacity);
    if (FTable->AddRecs(rows))
        return true;
    // All of the batch or nothing of it went in.
    if (IsStoreFailure(FTable->GetLastError().DbResult))
        return false;
    // The rows refused so far in each group.
    std::unordered_map<int64_t, int> refused;
    for (size_t k = 0; k < rows.size(); ++k) {
        if (const auto before = refused.find(groups[k]); before != refused.end())
            numberDown(rows[k], before->second);
        if (FTable->AddRec(rows[k]))
            continue;
        ++refused[groups[k]];
        if (Refused)
            Refused(rows[k], groups[k]);
    }
    return true;
}
