// Reads arbitrary bytes as the text form of a configuration (what a person may have
// edited by hand): every text must end in a load or in problems that name lines, never
// in a crash, a hang or a runaway allocation.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "document/configuration_text.h"
#include "shipped_models.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static vantor::fuzz::ShippedModels models;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    vantor::PeekConfigurationText(bytes);
    std::vector<vantor::TextProblem> problems;
    const bool loaded = vantor::LoadConfigurationText(bytes, models, problems);
    // A refusal always says why; a load never comes with a problem.
    if (loaded == problems.empty()) return 0;
    std::abort();
}
