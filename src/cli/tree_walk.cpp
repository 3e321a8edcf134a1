/*
 * Helpers over a built parameter tree: they split a "NAME" or "NAME:INDEX" reference, count the
 * parameters, and find the first matching parameter or the first branch of a name, both
 * depth-first in member order.
 */
#include "cli/tree_walk.h"

#include "cmdline/numbers.h"

namespace vantor::cli {

bool parseParameterRef(const std::string& text, ParameterRef& ref) {
    // The split is at the last colon, so "a:b:3" gives name "a:b" and index 3. With no colon,
    // substr(0, npos) keeps the whole text as the name.
    const std::size_t colon = text.rfind(':');
    ref.name = text.substr(0, colon);
    ref.index = -1;
    if (colon == std::string::npos) return !ref.name.empty();
    // The index must be a whole number in 0..0x7FFFFFFF. Otherwise false is returned with
    // ref.index still -1, and ":5" fails because its name is empty.
    const auto index = cmdline::parseWhole<int>(text.substr(colon + 1), 0, 0x7FFFFFFF);
    if (index) ref.index = *index;
    return index && !ref.name.empty();
}

int parameterCount(const DescBranch& root) {
    int count = 0;
    root.ForEachParameter([&](Parameter&, const std::string&) { ++count; });
    return count;
}

Parameter* findParameter(const DescBranch& root, const ParameterRef& ref) {
    Parameter* found = nullptr;
    root.ForEachParameter([&](Parameter& p, const std::string&) {
        // ForEachParameter cannot stop early, so every visit after the first match returns at
        // once. An index of -1 takes the first parameter of the name; any other index needs an
        // indexed parameter with an equal data index.
        if (found || p.name != ref.name) return;
        if (ref.index < 0 || (p.indexed && p.dataIndex == ref.index)) found = &p;
    });
    return found;
}

DescBranch* findBranch(DescBranch& root, const std::string& name) {
    // The branch itself is tested before its sub-branches, which are searched in member order.
    if (root.name() == name) return &root;
    DescBranch* found = nullptr;
    root.ForEachMember([](Parameter&) {},
                       [&](DescBranch& b) {
                           if (!found) found = findBranch(b, name);
                       });
    return found;
}

}  // namespace vantor::cli
