/*
 * Decides whether a parameter takes part by mode. A positive mode takes every parameter, zero
 * takes only those with a change mark, and a negative mode takes only those holding a
 * configuration value.
 */
#include "document/participation.h"

#include "description/desc_branch.h"

namespace vantor {

bool TakesPart(const Parameter& parameter, int mode) {
    if (mode > 0) return true;
    if (mode == 0) return parameter.valueChanged || parameter.editableChanged || parameter.ownerChanged;
    return !parameter.configurationValue.empty();
}

int CountParticipants(const DescBranch& branch, int mode) {
    int count = 0;
    branch.ForEachParameter(
        [&](Parameter& parameter, const std::string&) { count += TakesPart(parameter, mode) ? 1 : 0; });
    return count;
}

}  // namespace vantor
