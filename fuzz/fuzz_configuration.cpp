// Loads arbitrary bytes as a configuration file, of either form, into the tree of the
// shipped model the file names: damaged files must end in an outcome, never in a
// crash, a hang or a runaway allocation.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "document/configuration_file.h"
#include "shipped_models.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static vantor::fuzz::ShippedModels models;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    vantor::PeekConfigurationModel(bytes);
    vantor::LoadConfiguration(bytes, models);
    return 0;
}
