/*
 * Maps the result word to an exit code: bits 1 and 4 set give 201.
 */
#include "platform/run_outcome.h"

namespace vantor {

int RunOutcome::exitCode() const {
    const std::uint32_t flags = resultFlags();
    for (int bit = 0; bit < 32; ++bit)
        if (flags & (1u << bit)) return 200 + bit;
    return 0;
}

}  // namespace vantor
